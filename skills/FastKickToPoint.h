#ifndef SKILLS_FASTKICKTOPOINT_H
#define SKILLS_FASTKICKTOPOINT_H

#include "foundation/Point.h"
#include "skills/BasicKick.h"

class Ball;
class Body;

// The full-power kick of FastKickToDir in the direction from the ball to a point.
class FastKickToPoint : public BasicKick
{
public:
    FastKickToPoint(ActionType creator, const Point& target, const Ball& ball, const Body& body);
    ~FastKickToPoint() override;

    KickCommand* getCommand() override { return command.release(); }
};

#endif
