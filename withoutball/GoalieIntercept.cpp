#include "withoutball/GoalieIntercept.h"

#include <cmath>

#include "foundation/Logger.h"
#include "protocol/DashCommand.h"
#include "protocol/TurnCommand.h"
#include "withoutball/GoalieCatch.h"
#include "withoutball/GoalieShotPlan.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/KickModel.h"
#include "worldmodel/WorldModel.h"

namespace
{

// The chosen plan must end in this box before the own goal (metres, bounds included).
constexpr float BOX_X = -35.5f;
constexpr float BOX_HALF_WIDTH = 19.5f;
// A ball faster than this (metres per cycle) on its way into the own goal is a shot.
constexpr float SHOT_SPEED = 0.4f;

} // namespace

InterceptPlanner::Tuning GoalieIntercept::tuning()
{
    Tuning t;
    t.creator = AT_GOALIE_INTERCEPT;
    t.executeLine = "GoalieIntercept::execute";
    // A waiting plan sends no command: it is taken only when nothing else reaches the ball.
    t.waitCommand = PlannedCommand::none();
    t.waitPenalty = 1000.0f;
    t.waitTimeDivisor = 1.2f;
    t.backwardIterations = 200;
    t.backToleranceDivisor = 1.2f;
    t.dashFullAngle = 120.0f;
    t.dashSmallAngle = 180.0f;
    // Only a ball coming nearly head-on lengthens a run.
    t.runExtraAngle = 120.0f;
    return t;
}

GoalieIntercept::GoalieIntercept(const WorldModel* worldModel, const GoalieCatch* catchRule)
    : InterceptPlanner(worldModel, tuning()), catchRule(catchRule)
{
}

GoalieIntercept::~GoalieIntercept() = default;

int GoalieIntercept::catchFrom() const
{
    return catchRule != nullptr ? catchRule->getCatchFrom() : 0;
}

void GoalieIntercept::prepareShotCommand(const GoalieShotPlan::Result& plan)
{
    if (plan.first == GoalieShotPlan::GSP_DASH)
        preparedCommand = std::make_unique<DashCommand>(AT_GOALIE_INTERCEPT, plan.dashPower);
    else if (plan.first == GoalieShotPlan::GSP_TURN)
        preparedCommand = std::make_unique<TurnCommand>(AT_GOALIE_INTERCEPT, plan.turnMoment);
    else
        preparedCommand.reset();
}

float GoalieIntercept::getValue(const Library&)
{
    LogStream& log = *logger.mainLog;
    if (log.isOutValid())
        log << "GoalieIntercept::getValue" << std::endl;

    const WorldModel& wm = *worldModel;
    const Body& agent = wm.getBody();
    const Ball& worldBall = wm.getBall();
    const Point agentPos = agent.getPos();
    const Point ballPos = worldBall.getPos();

    // A shot at the own goal: the motion that catches it soonest, as it will be sent.
    if (worldBall.getVel().getMagnitude() > SHOT_SPEED && wm.isOppBallShooted(worldBall))
    {
        planCount = 0;
        bestPlan = 0;
        prepareShotCommand(GoalieShotPlan::plan(agent, worldBall, catchFrom()));
        return AD_TAKE_AT_ONCE;
    }

    // The catch radius of the world model's catchable test.
    simulatePlans(KickModel::getCatchableDistance(agent),
                  0.12f * agentPos.getDistance(ballPos) + 0.3f);

    for (int i = 0; i < planCount; ++i)
        planScore[i] -= planTime[i];
    chooseBestPlan();
    prepareCommand(planCommand[bestPlan]);

    if (planCount == 0)
        return AD_MIN_VALUE;
    const Point end = planTarget[bestPlan];
    if (end.x > BOX_X || std::fabs(end.y) > BOX_HALF_WIDTH)
        return AD_MIN_VALUE;
    // A ball the goalkeeper may hold is met with the motion that brings it into the catch
    // box soonest. The plans above reach it within the catch radius all round, and a ball
    // passing the keeper's side may be reached only behind the body, where no catch holds.
    if (GoalieCatch::mayHoldBall(wm))
    {
        const GoalieShotPlan::Result passing = GoalieShotPlan::plan(agent, worldBall, catchFrom());
        if (passing.catches)
            prepareShotCommand(passing);
    }
    return AD_TAKE_AT_ONCE;
}
