/*
 * Simulates the agent and the ball under one repeated dash and keeps that dash as the action once
 * the ball comes within kicking reach. getValue must run before execute, because it alone fills
 * preparedCommand, which execute then moves into command. A second execute without a new
 * evaluation would hand over null.
 */
#include "withoutball/DribbleIntercept.h"

#include <algorithm>

#include "foundation/Logger.h"
#include "protocol/DashCommand.h"
#include "withoutball/PlanPair.h"
#include "worldmodel/KickModel.h"
#include "worldmodel/WorldModel.h"

namespace
{

// Dashes simulated ahead (the base pair after 0 to 31 dashes).
constexpr int LAST_DASH = 31;
// The wider reach that two consecutive cycles must both keep the ball within (metres).
constexpr float WIDE_REACH_MARGIN = 0.2f;

} // namespace

DribbleIntercept::DribbleIntercept(const WorldModel* worldModel) : AdvancedAction(worldModel) {}

DribbleIntercept::~DribbleIntercept() = default;

float DribbleIntercept::getValue(const Library&)
{
    LogStream& log = *logger.mainLog;
    if (log.isOutValid())
        log << "DribbleIntercept::getValue" << std::endl;

    const WorldModel& wm = *worldModel;
    const Body& agent = wm.getBody();
    PlanPair base(wm);
    // Runs one dash ahead of base, so in round k the two pairs give the ball distance after k and
    // after k + 1 dashes.
    PlanPair leading(wm);

    const float reach = KickModel::getKickableDistance(wm.getBall(), agent);
    const float wideReach = reach + WIDE_REACH_MARGIN;
    // Stay above the stamina at which effort and recovery start to fall.
    const float staminaThreshold =
        agent.getStaminaMax() * std::max(agent.getEffortDecThr(), agent.getRecoverDecThr()) + 150.0f;
    const float power = agent.getStamina() < staminaThreshold ? agent.getStaminaIncMax() : 100.0f;

    auto dash = std::make_unique<DashCommand>(AT_INTERCEPT, power);
    leading.advance(dash.get());
    for (int k = 0; k <= LAST_DASH; ++k)
    {
        const float baseDistance = base.ballDistance();
        // A single cycle inside the wider ring is not enough: the ball must be within it after
        // both k and k + 1 dashes, unless it is already inside the plain reach.
        if (baseDistance < reach ||
            (baseDistance < wideReach && leading.ballDistance() < wideReach))
        {
            preparedCommand = std::move(dash);
            return AD_TAKE_AT_ONCE;
        }
        if (k != LAST_DASH)
        {
            base.advance(dash.get());
            leading.advance(dash.get());
        }
    }
    // Drops the dash of an earlier evaluation, which execute would otherwise still send.
    preparedCommand.reset();
    return AD_MIN_VALUE;
}

void DribbleIntercept::execute(Form&, const Library&)
{
    LogStream& log = *logger.mainLog;
    if (log.isOutValid())
        log << "DribbleIntercept::execute" << std::endl;
    command = std::move(preparedCommand);
}
