#include "skills/FastKickToPoint.h"

#include "foundation/Vector.h"
#include "skills/FastKickToDir.h"
#include "worldmodel/Ball.h"

FastKickToPoint::FastKickToPoint(ActionType creator, const Point& target, const Ball& ball,
                                 const Body& body)
    : BasicKick(creator)
{
    // From the ball, which starts from where it lies, not from the agent's centre.
    const Vector toTarget = Vector(target) - ball.getPos();
    FastKickToDir kick(creator, toTarget.getDirection(), ball, body);
    command.reset(kick.getCommand());
    possible = kick.isPossible();
}

FastKickToPoint::~FastKickToPoint() = default;
