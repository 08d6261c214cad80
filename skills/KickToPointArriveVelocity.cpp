/*
 * Works back from the wanted arrival speed to the start speed and leaves the kick itself to
 * KickToDirectionVelocity.
 */
#include "skills/KickToPointArriveVelocity.h"

#include "foundation/Vector.h"
#include "skills/KickToDirectionVelocity.h"
#include "worldmodel/Ball.h"

KickToPointArriveVelocity::KickToPointArriveVelocity(ActionType creator, const Point& target,
                                                     float endSpeed, const Ball& ball,
                                                     const Body& body, float extra)
    : BasicKick(creator)
{
    const Vector toTarget = Vector(target) - ball.getPos();
    const float decay = ball.getDecay();
    // Sum of a decaying series whose last step is endSpeed: decay 0.94, distance 10 and endSpeed 1
    // give 0.94 + 0.6 = 1.54.
    const float startSpeed = decay * endSpeed + toTarget.getMagnitude() * (1.0f - decay);
    KickToDirectionVelocity kick(creator, toTarget.getDirection(), startSpeed, ball, body, extra);
    takeOver(kick);
}

KickToPointArriveVelocity::~KickToPointArriveVelocity() = default;
