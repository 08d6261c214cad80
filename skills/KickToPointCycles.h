#ifndef SKILLS_KICKTOPOINTCYCLES_H
#define SKILLS_KICKTOPOINTCYCLES_H

#include "foundation/Point.h"
#include "skills/BasicKick.h"

class Ball;
class Body;

// Kicks the ball so that it reaches a point in a given number of cycles (fractional
// allowed; fewer than one counts as one).
class KickToPointCycles : public BasicKick
{
public:
    KickToPointCycles(ActionType creator, const Point& target, float cycles, const Ball& ball,
                      const Body& body, float extra);
    ~KickToPointCycles() override;

    KickCommand* getCommand() override { return command.release(); }
};

#endif
