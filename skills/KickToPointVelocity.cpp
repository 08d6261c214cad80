/*
 * Reduces a kick at a point to a kick in a direction: the target only supplies the direction from
 * the ball's current position, and the start speed passes through unchanged whatever the distance.
 */
#include "skills/KickToPointVelocity.h"

#include "foundation/Vector.h"
#include "skills/KickToDirectionVelocity.h"
#include "worldmodel/Ball.h"

KickToPointVelocity::KickToPointVelocity(ActionType creator, const Point& target,
                                         float startSpeed, const Ball& ball, const Body& body,
                                         float extra)
    : BasicKick(creator)
{
    const Vector toTarget = Vector(target) - ball.getPos();
    KickToDirectionVelocity kick(creator, toTarget.getDirection(), startSpeed, ball, body, extra);
    takeOver(kick);
}

KickToPointVelocity::~KickToPointVelocity() = default;
