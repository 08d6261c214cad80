#include "skills/FastKickToDir.h"

#include <cmath>

#include "foundation/Degree.h"
#include "foundation/Vector.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"

FastKickToDir::FastKickToDir(ActionType creator, float direction, const Ball& ball,
                             const Body& body)
    : BasicKick(creator)
{
    const float factor = getPositionFactor(body, ball);
    const float full = body.getMaxPower() * ball.getKickPowerRate() * factor;
    // The ball's velocity in the frame of the kick direction: y is the sideways speed.
    Vector vel = ball.getVel();
    vel.rotate(-direction);
    const float across = vel.getY();
    Vector accel;
    if (std::fabs(across) <= full && factor > 0.0f)
    {
        possible = true;
        accel.setAsCartesian(std::sqrt(full * full - across * across), -across);
    }
    else
    {
        // All of it against the sideways speed.
        possible = false;
        accel.setAsCartesian(0.0f, across >= 0.0f ? -full : full);
    }
    accel.rotate(direction);
    command = std::make_unique<KickCommand>(
        creator, body.getMaxPower(),
        Degree::normalizeAngle(accel.getDirection() - body.getBodyDir()));
}

FastKickToDir::~FastKickToDir() = default;
