#include "skills/KickToPointCycles.h"

#include <cmath>

#include "foundation/Vector.h"
#include "skills/KickToDirectionVelocity.h"
#include "worldmodel/Ball.h"

KickToPointCycles::KickToPointCycles(ActionType creator, const Point& target, float cycles,
                                     const Ball& ball, const Body& body, float extra)
    : BasicKick(creator)
{
    // The ball needs at least one cycle to get anywhere; fewer (down to 0, where the
    // series below has no sum) would ask for more than the whole distance in one cycle.
    if (!(cycles >= 1.0f))
        cycles = 1.0f;
    const Vector toTarget = Vector(target) - ball.getPos();
    const float decay = ball.getDecay();
    // The first term of the geometric series of `cycles` terms that sums to the distance.
    const float startSpeed =
        toTarget.getMagnitude() * (decay - 1.0f) / (std::pow(decay, cycles) - 1.0f);
    KickToDirectionVelocity kick(creator, toTarget.getDirection(), startSpeed, ball, body, extra);
    takeOver(kick);
}

KickToPointCycles::~KickToPointCycles() = default;
