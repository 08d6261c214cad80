#include "skills/KickToDirectionVelocity.h"

#include <optional>

#include "foundation/Degree.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"

namespace
{
// The power limit of a possible kick, before the caller's extra; a fixed number, not the
// server's maxpower.
constexpr float POWER_LIMIT = 100.0f;
} // namespace

KickToDirectionVelocity::KickToDirectionVelocity(ActionType creator, float direction,
                                                 float speed, const Ball& ball,
                                                 const Body& body, float extra)
    : BasicKick(creator)
{
    Vector wanted;
    wanted.setAsPolar(speed, direction);
    trajVec = wanted;
    // The needed change of the ball's velocity, in the body's frame.
    Vector change = wanted - ball.getVel();
    change.rotate(-body.getBodyDir());
    const float travel = change.getMagnitude() / (1.0f - ball.getDecay());

    const float factor = getPositionFactor(body, ball);
    kickVec.setAsPolar(change.getMagnitude() / factor, change.getDirection());
    kickVec.setAsPolar(kickVec.getMagnitude() / ball.getKickPowerRate(), kickVec.getDirection());
    const float power = kickVec.getMagnitude();
    // A factor of 0 or less (the ball beyond reach) gives an infinite or negative power
    // that must not pass for a possible one.
    possible = factor > 0.0f && power <= POWER_LIMIT + extra;

    trajVec.setAsPolar(travel, trajVec.getDirection());

    float sentPower = power;
    float sentDirection = kickVec.getDirection();
    if (!(factor > 0.0f) || !(power <= body.getMaxPower()))
    {
        // The server cuts a power above maxpower and the ball then leaves off the wanted
        // velocity. Send the most it gives towards the same aim instead: full power, with
        // the ball along the wanted direction at the nearest speed it can have; where no
        // such kick exists, full power along the needed change (the nearest velocity).
        sentPower = body.getMaxPower();
        sentDirection = change.getDirection();
        // Built from its coordinates: a negative speed points the other way.
        const Vector aim(wanted.getX(), wanted.getY());
        if (const std::optional<float> along =
                directionOfKickAlong(aim.getDirection(), aim.getMagnitude(), body, ball, sentPower))
            sentDirection = *along - body.getBodyDir();
    }
    command = std::make_unique<KickCommand>(creator, sentPower,
                                            Degree::normalizeAngle(sentDirection));
}

KickToDirectionVelocity::~KickToDirectionVelocity() = default;
