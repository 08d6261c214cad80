/*
 * Converts between a turn's moment and the body angle it yields through one speed-dependent
 * factor, and steps that forward to count the cycles a larger turn takes. These calculations are
 * static and keep no state; takeOver instead fills the object's fields from another turn.
 */
#include "skills/BasicTurn.h"

#include <cmath>

#include "foundation/Assert.h"
#include "foundation/Degree.h"
#include "worldmodel/Player.h"

namespace
{
// The server divides a turn's moment by this: the faster the player, the less it turns.
float inertiaFactor(const Player& player)
{
    return 1.0f + player.getInertiaMoment() * player.getVel().getMagnitude();
}
} // namespace

BasicTurn::~BasicTurn() = default;

float BasicTurn::getTurnAngle(float moment, const Player& player)
{
    ASSERT(moment <= player.getMaxMoment() && moment >= player.getMinMoment());
    return moment / inertiaFactor(player);
}

float BasicTurn::getTurnMoment(float angle, const Player& player)
{
    return Degree::normalizeAngle(angle) * inertiaFactor(player);
}

int BasicTurn::actionsToTurnAngle(float angle, const Player& player, float tolerance)
{
    // Angle -90 with tolerance 10 leaves 80 degrees to cover; the maximum moment stands for both
    // directions.
    const float rest = std::fabs(angle) - tolerance;
    if (rest <= 0.0f)
        return 0;
    Player copy = player;
    float sum = 0.0f;
    for (int i = 0;; ++i)
    {
        // Ten full-moment turns cover any folded angle unless the speed barely decays.
        ASSERT(i < 10);
        sum += getTurnAngle(copy.getMaxMoment(), copy);
        // With a decay below 1 the copy slows, so later turns rotate further; the caller's player
        // stays unchanged.
        copy.setVel() *= player.getDecay();
        if (sum >= rest)
            return i + 1;
    }
}

void BasicTurn::takeOver(BasicTurn& inner, TurnCommand* innerCommand)
{
    deltaAngle = inner.deltaAngle;
    necessaryTurnAngle = inner.necessaryTurnAngle;
    requestedTargetAngle = inner.requestedTargetAngle;
    performedTurnAngle = inner.performedTurnAngle;
    performedTurnMoment = inner.performedTurnMoment;
    oneTurnPossible = inner.oneTurnPossible;
    // Ownership passes here: inner must have released this pointer already, or it would be deleted
    // twice.
    command.reset(innerCommand);
}
