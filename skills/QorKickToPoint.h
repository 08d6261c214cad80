#ifndef SKILLS_QORKICKTOPOINT_H
#define SKILLS_QORKICKTOPOINT_H

#include "foundation/Point.h"
#include "skills/BasicKick.h"

class Ball;
class Body;

// Kicks the ball to a point so that it arrives with a given speed (metres per cycle),
// changing the speed when the ball's next position would fall on the agent's own body,
// and kicking with full power towards the point when the power limit does not allow it.
class QorKickToPoint : public BasicKick
{
public:
    QorKickToPoint(ActionType creator, const Point& target, float endSpeed, const Ball& ball,
                   const Body& body);
    ~QorKickToPoint() override;

    KickCommand* getCommand() override { return command.release(); }
};

#endif
