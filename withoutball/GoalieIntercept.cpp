#include "withoutball/GoalieIntercept.h"

#include <cmath>

#include "foundation/Degree.h"
#include "foundation/Line.h"
#include "foundation/Logger.h"
#include "skills/PreciseGotoPoint.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/KickModel.h"
#include "worldmodel/WorldModel.h"

namespace
{

// The chosen plan must end in this box before the own goal (metres, bounds included).
constexpr float BOX_X = -35.5f;
constexpr float BOX_HALF_WIDTH = 19.5f;
// A shot faster than this (metres per cycle) is met on the goalkeeper's heading line.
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

GoalieIntercept::GoalieIntercept(const WorldModel* worldModel)
    : InterceptPlanner(worldModel, tuning())
{
}

GoalieIntercept::~GoalieIntercept() = default;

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

    // The catch radius of the world model's catchable test.
    simulatePlans(KickModel::getCatchableDistance(agent),
                  0.12f * agentPos.getDistance(ballPos) + 0.3f);

    for (int i = 0; i < planCount; ++i)
        planScore[i] -= planTime[i];
    chooseBestPlan();

    // Only the chosen plan's first command is built. A dash against a shot at the own goal
    // becomes a precise run to where the shot crosses the goalkeeper's heading.
    const PlannedCommand chosen = planCommand[bestPlan];
    bool shotAdjusted = false;
    if (chosen.kind == PlannedCommand::PC_DASH && worldBall.getVel().getMagnitude() > SHOT_SPEED &&
        wm.isOppBallShooted(worldBall))
    {
        const float across = std::fabs(
            Degree::normalizeAngle(worldBall.getVel().getDirection() - agent.getBodyDir()));
        if (across > 10.0f && across < 170.0f)
        {
            Line ballPath;
            ballPath.setBySourceDir(ballPos, worldBall.getVel().getDirection());
            Line heading;
            heading.setBySourceDir(agentPos, agent.getBodyDir());
            Point crossing;
            ballPath.getLineIntersect(heading, crossing);
            preparedCommand.reset(
                PreciseGotoPoint(AT_GOALIE_INTERCEPT, crossing, 0.2f, agent, true, 20.0f).getCommand());
            shotAdjusted = true;
        }
    }
    if (!shotAdjusted)
        prepareCommand(chosen);

    if (planCount == 0)
        return AD_MIN_VALUE;
    const Point end = planTarget[bestPlan];
    return end.x <= BOX_X && std::fabs(end.y) <= BOX_HALF_WIDTH ? AD_TAKE_AT_ONCE : AD_MIN_VALUE;
}
