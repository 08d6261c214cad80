/*
 * Kicks the ball to a point with a wanted arrival speed while keeping it off the agent's own body.
 * The speed is first computed from the distance, then changed if the ball's next position would
 * overlap the agent's, and finally tried as an exact kick, with FastKickToDir as the fallback.
 */
#include "skills/QorKickToPoint.h"

#include <cmath>

#include "foundation/Line.h"
#include "foundation/Vector.h"
#include "skills/FastKickToDir.h"
#include "skills/KickToDirectionVelocity.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"

QorKickToPoint::QorKickToPoint(ActionType creator, const Point& target, float endSpeed,
                               const Ball& ball, const Body& body)
    : BasicKick(creator)
{
    const Vector toTarget = Vector(target) - ball.getPos();
    const float direction = toTarget.getDirection();
    float speed = getKickSpeedToTravel(toTarget.getMagnitude(), endSpeed, ball);

    Vector wanted;
    wanted.setAsPolar(speed, direction);
    const Point ballNext = (ball.getPos() + wanted).asPoint();
    const Point agentNext = (body.getPos() + body.getVel()).asPoint();
    const float touching = body.getSize() + ball.getSize();
    // Both positions are one cycle ahead, the agent's by its present velocity; overlap means the
    // centres are closer than the two radii together.
    if (ballNext.getDistance(agentNext) < touching)
    {
        // The ball would end on the agent: put it two radii beyond or before its closest
        // approach to the agent along the same line (a negative speed points back).
        Line path;
        path.setByPoints(ball.getPos().asPoint(), ballNext);
        const Point closest = path.getPointOnLineClosestTo(body.getPos().asPoint());
        const double approach = std::hypot(static_cast<double>(closest.x) - ball.getPos().getX(),
                                           static_cast<double>(closest.y) - ball.getPos().getY());
        // With approach 1.0 and touching 0.4, a speed of 1.2 already passes the agent and grows to
        // 1.4, while 0.8 stops short and drops to 0.6.
        speed = static_cast<float>(approach <= speed ? approach + touching : approach - touching);
        wanted.setAsPolar(speed, direction);
    }

    KickToDirectionVelocity kick(creator, direction, wanted.getMagnitude(), ball, body, 0.0f);
    if (kick.isPossible())
        command.reset(kick.getCommand());
    else
        command.reset(FastKickToDir(creator, direction, ball, body).getCommand());
}

QorKickToPoint::~QorKickToPoint() = default;
