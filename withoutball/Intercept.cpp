/*
 * Rates the ways a field player can reach the ball and prepares the first command of the best one.
 * getValue has the base class fill the plan table through simulatePlans, which reports each
 * recorded plan to notePlan, then adjusts the scores by time, plan kind and the race for the ball
 * before chooseBestPlan picks. The prepared command stays in the object until execute hands it
 * over, so getValue has to run first.
 */
#include "withoutball/Intercept.h"

#include "decision/Library.h"
#include "foundation/Logger.h"
#include "skills/TurnToPoint.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/InterceptCalculate.h"
#include "worldmodel/InterceptPlayer.h"
#include "worldmodel/KickModel.h"
#include "worldmodel/WorldModel.h"

namespace
{

bool isDribbleCreator(const Command* command)
{
    if (command == nullptr)
        return false;
    const ActionType creator = command->getCreator();
    return creator == AT_DRIBBLE || creator == AT_SRP_DRIBBLE || creator == AT_DRIBBLE_EXTRA;
}

} // namespace

InterceptPlanner::Tuning Intercept::tuning()
{
    Tuning t;
    t.creator = AT_INTERCEPT;
    t.executeLine = "Intercept::execute";
    // A waiting plan turns toward the default target; its cycles count half.
    t.waitCommand = PlannedCommand::turnToPoint();
    t.waitPenalty = 0.0f;
    t.waitTimeDivisor = 2.0f;
    t.backwardIterations = 5;
    t.backToleranceDivisor = 2.0f;
    t.dashFullAngle = 90.0f;
    t.dashSmallAngle = 120.0f;
    t.runExtraAngle = 90.0f;
    return t;
}

Intercept::Intercept(const WorldModel* worldModel) : InterceptPlanner(worldModel, tuning())
{
    // simulatePlans does not clear these two arrays, so entries from planCount on may hold values
    // of older evaluations.
    planKind.fill(IPK_WAIT);
    planCycles.fill(0.0f);
}

Intercept::~Intercept() = default;

void Intercept::notePlan(int i, InterceptPlanKind kind, float cycles)
{
    planKind[i] = kind;
    planCycles[i] = cycles;
}

float Intercept::getValue(const Library& library)
{
    LogStream& log = *logger.mainLog;
    if (log.isOutValid())
        log << "Intercept::getValue" << std::endl;

    const WorldModel& wm = *worldModel;
    const Body& agent = wm.getBody();
    const Ball& worldBall = wm.getBall();
    const Point agentPos = agent.getPos();

    // Kickable distance: also the goalkeeper's, the catch area plays no part here.
    const float kickable = KickModel::getKickableDistance(worldBall, agent);
    // The dash tolerance is 7 cm per metre to the ball, so 1.4 m at 20 m, before the dash stages
    // scale it.
    simulatePlans(kickable, 0.07f * agentPos.getDistance(worldBall.getPos()));

    // Scoring.
    const InterceptCalculate& race = wm.getCurInterCalculate();
    const bool opponentRuns = race.existFastestOppPlayer();
    const float opponentTime =
        opponentRuns ? static_cast<float>(race.getFastestOppInterPlayer()->getInterTime()) : 0.0f;
    const bool afterDribble = isDribbleCreator(library.lastBodyCycleCommand);
    // While an opponent runs, a wait of 2 cycles against its 5 loses 1 for time and gains -5 * (2
    // - 5) = 15; a wait longer than the opponent's time loses points instead. After a dribble the
    // 10000 leaves a forward dash only when no other kind of plan was recorded.
    for (int i = 0; i < planCount; ++i)
    {
        planScore[i] -= planTime[i];
        if (planKind[i] == IPK_WAIT && opponentRuns)
            planScore[i] += -5.0f * (planCycles[i] - opponentTime);
        else if (planKind[i] == IPK_DASH_WAIT && afterDribble)
            planScore[i] -= 10000.0f;
    }
    chooseBestPlan();

    // Only the chosen plan's first command is built.
    const PlannedCommand chosen = planCommand[bestPlan];
    if (chosen.kind == PlannedCommand::PC_TURN_TO_POINT)
    {
        const Point target =
            agentPos.x <= 32.0f ? Point(agentPos.x + 10.0f, agentPos.y) : Point(52.0f, 0.0f);
        preparedCommand.reset(TurnToPoint(AT_INTERCEPT, target, agent, 0.0f).getCommand());
    }
    else
        prepareCommand(chosen);
    return 10.0f;
}
