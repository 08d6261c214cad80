/*
 * Moves the agent to a point in one of three ways per cycle: nothing when it is already there, a
 * dash when the target lies in the cone, else a turn. GotoChoice picks the step, setDashPower
 * finds the power by simulating trial dashes on copies of the body, and TurnAngle builds the turn.
 */
#include "skills/PreciseGotoPoint.h"

#include "foundation/LogStream.h"
#include "foundation/Logger.h"
#include "protocol/DashCommand.h"
#include "skills/GotoChoice.h"
#include "skills/TurnAngle.h"
#include "worldmodel/Body.h"

namespace
{
// Trial powers 0, 5, ... 100 (or their negatives).
constexpr int TRIAL_COUNT = 21;
constexpr float TRIAL_STEP = 5.0f;
// Farther than this (metres) from the target the agent dashes with full power.
constexpr float NEAR_DISTANCE = 2.0f;
constexpr float FULL_POWER = 100.0f;
} // namespace

PreciseGotoPoint::PreciseGotoPoint(ActionType creator, Point target, float tolerance,
                                   const Body& body, bool backward, float angleTolerance)
    : BasicAction(creator)
{
    // Inside the tolerance the command stays null and the mode GM_NONE, so a caller must expect a
    // null command.
    if (body.getPos().asPoint().getDistance(target) < tolerance)
        return;
    const GotoChoice choice =
        GotoChoice::choose(target, body, backward, angleTolerance, 0.5f * angleTolerance);
    if (choice.isDash())
    {
        const bool forward = choice.step == GotoChoice::DASH_FORWARD;
        float power = 0.0f;
        setDashPower(body, target, forward ? FULL_POWER : -FULL_POWER, power);
        LogStream& log = *logger.mainLog;
        if (log.isOutValid())
            log << (forward ? "Plivex2005 : PreciseGTP1 : dashPower : "
                            : "Plivex2005 : PreciseGTP2 : dashPower : ")
                << power << std::endl;
        command = std::make_unique<DashCommand>(creator, power);
        mode = GM_DASH;
        return;
    }
    // The zero tolerance does not weaken the turn; it only affects the turn's own
    // isOneTurnPossible, which is not read here.
    command.reset(TurnAngle(creator, choice.turnAngle(), body, 0.0f).getCommand());
    mode = GM_TURN;
}

PreciseGotoPoint::~PreciseGotoPoint() = default;

void PreciseGotoPoint::setDashPower(const Body& body, Point target, float sign, float& power)
{
    const float step = sign >= 0.0f ? TRIAL_STEP : -TRIAL_STEP;
    DashCommand trial(creator, 0.0f);
    float best = 1000.0f;
    float bestPower = 0.0f;
    for (int i = 0; i < TRIAL_COUNT; ++i)
    {
        // "+ 0" keeps the first trial at +0, not -0, when stepping backwards.
        const float trialPower = step * static_cast<float>(i) + 0.0f;
        // Each trial needs a fresh copy, because simulating changes the body and one dash would
        // otherwise add to the next.
        Body copy = body;
        trial.setPower(trialPower);
        copy.simulateByAction(&trial, false);
        copy.simulateByDynamics(false);
        const float d = copy.getPos().asPoint().getDistance(target);
        // Strictly nearer: a tie keeps the weaker power.
        if (d < best)
        {
            best = d;
            bestPower = trialPower;
        }
    }
    // Far away the trial result is overridden by a full dash in the direction given by the sign.
    if (body.getPos().asPoint().getDistance(target) > NEAR_DISTANCE)
        bestPower = sign >= 0.0f ? FULL_POWER : -FULL_POWER;
    // The stamina cap comes last so that it also holds for the full dash.
    power = GotoChoice::limitByStamina(bestPower, sign >= 0.0f, body);
}
