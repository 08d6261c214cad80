#ifndef SKILLS_KICKTOPOINTVELOCITY_H
#define SKILLS_KICKTOPOINTVELOCITY_H

#include "foundation/Point.h"
#include "skills/BasicKick.h"

class Ball;
class Body;

// Kicks the ball towards a point with a given start speed (metres per cycle).
class KickToPointVelocity : public BasicKick
{
public:
    KickToPointVelocity(ActionType creator, const Point& target, float startSpeed, const Ball& ball,
                        const Body& body, float extra);
    ~KickToPointVelocity() override;

    KickCommand* getCommand() override { return command.release(); }
};

#endif
