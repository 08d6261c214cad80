#include "withoutball/InterceptPlanner.h"

#include <cmath>

#include "foundation/Degree.h"
#include "foundation/Line.h"
#include "foundation/Logger.h"
#include "protocol/DashCommand.h"
#include "skills/BasicTurn.h"
#include "skills/TurnAngle.h"
#include "withoutball/PlanPair.h"
#include "worldmodel/WorldModel.h"

namespace
{

// Below this stamina the planner dashes no harder than the stamina recovered per cycle.
constexpr float LOW_STAMINA = 2800.0f;
constexpr int FORWARD_ITERATIONS = 200;
// Iterations a dash stage goes on from the first that reached the ball (that one included).
constexpr int ITERATIONS_AFTER_FIRST_HIT = 4;
constexpr int WAIT_CYCLES = 3;
constexpr int LAST_RUN_CYCLE = 300;
// The turn-once stage records only while fewer plans than this exist.
constexpr int TURN_STAGE_PLAN_LIMIT = 30;
// A turn this small (degrees) is left out: the plan dashes at once.
constexpr float SMALL_TURN = 8.0f;

float dashPowerOf(const Body& body, bool backward)
{
    if (body.getStamina() < LOW_STAMINA)
        return backward ? -0.5f * body.getStaminaIncMax() : body.getStaminaIncMax();
    return backward ? -100.0f : 100.0f;
}

bool isFinite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Extra reach (metres) of a dash plan whose running line meets the ball's line at V from
// the runner, with beta (degrees) between the running direction and the ball's motion.
float dashExtra(float crossingDistance, float beta, float fullAngle, float smallAngle)
{
    const float absBeta = std::fabs(beta);
    const float c = Degree::cos(absBeta);
    if (crossingDistance >= 8.0f || absBeta < fullAngle)
        return 1.5f * c;
    if (absBeta < smallAngle)
        return 0.2f * c;
    return 0.4f * c;
}

// Extra reach of a turn-and-run plan towards a ball at distance `distance`, gamma degrees
// between the way to the ball and the ball's motion: only a ball coming towards the runner.
float runExtra(float distance, float gamma, float fromAngle)
{
    const float absGamma = std::fabs(gamma);
    if (absGamma < fromAngle)
        return 0.0f;
    return distance < 10.0f ? Degree::cos(absGamma) : 1.8f * Degree::cos(absGamma);
}

} // namespace

InterceptPlanner::InterceptPlanner(const WorldModel* worldModel, const Tuning& tuning)
    : AdvancedAction(worldModel), tuning(tuning)
{
    planTime.fill(999.0f);
    planBallDist.fill(0.0f);
    planWait.fill(0.0f);
    planBallTravel.fill(0.0f);
    planScore.fill(0.0f);
    planTarget.fill(Point(0.0f, 0.0f));
    planCommand.fill(PlannedCommand::none());
}

InterceptPlanner::~InterceptPlanner() = default;

void InterceptPlanner::notePlan(int, InterceptPlanKind, float) {}

void InterceptPlanner::simulatePlans(float reach, float dashTolerance)
{
    const WorldModel& wm = *worldModel;
    const Body& agent = wm.getBody();
    const Ball& worldBall = wm.getBall();
    const Point agentPos = agent.getPos();
    const Point ballPos = worldBall.getPos();
    const float forwardPower = dashPowerOf(agent, false);
    const float backwardPower = dashPowerOf(agent, true);

    planCount = 0;
    bestPlan = 0;
    preparedCommand.reset();
    planTime.fill(999.0f);
    planBallDist.fill(reach);
    planWait.fill(0.0f);
    planScore.fill(0.0f);
    planCommand.fill(tuning.waitCommand);

    auto record = [&](const PlanPair& pair, InterceptPlanKind kind, float wait, float cycles,
                      float time, float ballDist, bool bonus, PlannedCommand first) {
        const int i = planCount++;
        planTarget[i] = pair.body.getPos();
        notePlan(i, kind, cycles);
        planWait[i] = wait;
        planTime[i] = time;
        planBallDist[i] = ballDist;
        planBallTravel[i] = pair.ball.getPos().getDistanceTo(worldBall.getPos());
        if (bonus)
            planScore[i] += 10.0f * std::fmin(reach - ballDist, 0.3f);
        planCommand[i] = first;
    };

    // Stage 1: the ball comes to the agent.
    {
        PlanPair pair(wm);
        for (int k = 0; k <= WAIT_CYCLES; ++k)
        {
            const float d = pair.ballDistance();
            if (d <= reach - 0.15f)
            {
                record(pair, IPK_WAIT, k, k, k / tuning.waitTimeDivisor, d, true,
                       tuning.waitCommand);
                planScore[planCount - 1] -= tuning.waitPenalty;
            }
            pair.advance(nullptr);
        }
    }

    DashCommand dash(tuning.creator, 0.0f);

    // Stage 2: dash forward, then wait. Where the heading meets the ball's path stays fixed.
    bool crossingAhead = false;
    float crossingDistance = 0.0f;
    {
        Line heading;
        heading.setBySourceDir(agentPos, agent.getBodyDir());
        Line ballPath;
        ballPath.setBySourceDir(ballPos, worldBall.getVel().getDirection());
        Point crossing;
        heading.getLineIntersect(ballPath, crossing);
        if (isFinite(crossing))
        {
            Vector toCrossing;
            toCrossing.setByPoints(agentPos, crossing);
            crossingDistance = toCrossing.getMagnitude();
            crossingAhead = std::fabs(Degree::normalizeAngle(toCrossing.getDirection() -
                                                             agent.getBodyDir())) < 2.0f;
        }
    }
    PlanPair dashing(wm);
    // One iteration of a dash stage: the dashing pair takes one more dash and a plan is
    // recorded for each cycle of waiting after it that ends with the ball within reach.
    // True when one was recorded.
    auto dashIteration = [&](bool backward, int iteration, InterceptPlanKind kind,
                             float waitDivisor, PlannedCommand planned) {
        PlanPair waiting = dashing;
        const float p = dashPowerOf(dashing.body, backward);
        planCommand[planCount] = PlannedCommand::dash(p);
        dash.setPower(p);
        dashing.advance(&dash);

        float tolerance = dashTolerance;
        float extra = 0.0f;
        if (!backward)
        {
            if (crossingAhead)
                extra = dashExtra(crossingDistance,
                                  Degree::normalizeAngle(dashing.body.getBodyDir() -
                                                         dashing.ball.getVel().getDirection()),
                                  tuning.dashFullAngle, tuning.dashSmallAngle);
            else
                tolerance *= 0.5f;
        }
        else
        {
            const float back = dashing.body.getBodyDir() + 180.0f;
            Line backLine;
            backLine.setBySourceDir(dashing.body.getPos(), Degree::normalizeAngle(back));
            Line ballPath;
            ballPath.setBySourceDir(dashing.ball.getPos(), worldBall.getVel().getDirection());
            Point crossing;
            backLine.getLineIntersect(ballPath, crossing);
            bool behind = false;
            Vector toCrossing;
            if (isFinite(crossing))
            {
                toCrossing.setByPoints(dashing.body.getPos(), crossing);
                behind = std::fabs(Degree::normalizeAngle(toCrossing.getDirection() - back)) < 2.0f;
            }
            if (behind)
                extra = dashExtra(toCrossing.getMagnitude(),
                                  Degree::normalizeAngle(back - dashing.ball.getVel().getDirection()),
                                  tuning.dashFullAngle, tuning.dashSmallAngle);
            else
                tolerance /= tuning.backToleranceDivisor;
        }

        bool hit = false;
        for (int w = 0; w <= WAIT_CYCLES; ++w)
        {
            const float d = waiting.ballDistance();
            if (d <= reach + tolerance + extra)
            {
                record(waiting, kind, w, iteration + w, iteration + w / waitDivisor, d, true,
                       planned);
                hit = true;
            }
            waiting.advance(nullptr);
        }
        return hit;
    };
    // A dash stage ends after its last iteration, or after the fourth counted from the
    // first that recorded a plan (that one included).
    auto dashStage = [&](bool backward, int iterations, InterceptPlanKind kind,
                         float waitDivisor, PlannedCommand planned) {
        int firstHit = 0;
        for (int c = 1; c <= iterations; ++c)
        {
            const bool hit = dashIteration(backward, c, kind, waitDivisor, planned);
            if (hit && firstHit == 0)
                firstHit = c;
            if (firstHit != 0 && c - firstHit + 1 >= ITERATIONS_AFTER_FIRST_HIT)
                break;
        }
    };
    dashStage(false, FORWARD_ITERATIONS, IPK_DASH_WAIT, tuning.waitTimeDivisor,
              PlannedCommand::dash(forwardPower));

    // Stage 3: dash backward, then wait.
    dashing = PlanPair(wm);
    dashStage(true, tuning.backwardIterations, IPK_BACK_DASH_WAIT, 2.0f,
              PlannedCommand::dash(backwardPower));

    // Stages 4 and 5: turn for one or two cycles while the ball drifts, then run at it.
    // The runner only gathers speed; the reach grows by its speed each cycle.
    const float oneCycleTurn = BasicTurn::getTurnAngle(179.0f, agent);
    auto runStage = [&](Body runner, int turnCycles, InterceptPlanKind kind, int planLimit,
                        bool limitTurn) -> Body {
        runner.setVel() = Vector(0.0f, 0.0f);
        PlanPair drifting(wm);
        for (int i = 0; i < turnCycles; ++i)
            drifting.advance(nullptr);
        float runReach = reach;
        for (int t = turnCycles + 1; t <= LAST_RUN_CYCLE && planCount < planLimit; ++t)
        {
            dash.setPower(dashPowerOf(runner, false));
            runner.simulateByAction(&dash, false);
            runReach += runner.getVel().getMagnitude();
            const float margin = -0.045f * t - 0.45f;
            drifting.advance(nullptr);
            Vector toBall;
            toBall.setByPoints(drifting.body.getPos(), drifting.ball.getPos());
            const float distance = toBall.getMagnitude();
            const float turn =
                Degree::normalizeAngle(toBall.getDirection() - drifting.body.getBodyDir());
            const float gamma = Degree::normalizeAngle(toBall.getDirection() -
                                                       drifting.ball.getVel().getDirection());
            const float extra = runExtra(distance, gamma, tuning.runExtraAngle);
            if (runReach + margin + extra >= distance &&
                (!limitTurn || std::fabs(turn) <= oneCycleTurn))
            {
                const PlannedCommand first = std::fabs(turn) <= SMALL_TURN
                                                 ? PlannedCommand::dash(forwardPower)
                                                 : PlannedCommand::turnAngle(turn);
                record(drifting, kind, 0.0f, t, t, distance - runReach + reach, false, first);
            }
        }
        return drifting.body;
    };
    const Body turnedOnce = runStage(dashing.body, 1, IPK_TURN_DASH, TURN_STAGE_PLAN_LIMIT, true);
    if (planCount < MAX_PLANS)
        runStage(turnedOnce, 2, IPK_TWO_TURNS_DASH, MAX_PLANS, false);
}

void InterceptPlanner::chooseBestPlan()
{
    for (int i = 0; i < planCount; ++i)
        if (planScore[i] > planScore[bestPlan])
            bestPlan = i;
}

void InterceptPlanner::prepareCommand(const PlannedCommand& chosen)
{
    if (chosen.kind == PlannedCommand::PC_DASH)
        preparedCommand = std::make_unique<DashCommand>(tuning.creator, chosen.value);
    else if (chosen.kind == PlannedCommand::PC_TURN_ANGLE)
        preparedCommand.reset(
            TurnAngle(tuning.creator, chosen.value, worldModel->getBody(), 0.0f).getCommand());
}

void InterceptPlanner::execute(Form&, const Library&)
{
    LogStream& log = *logger.mainLog;
    if (log.isOutValid())
        log << tuning.executeLine << std::endl;
    command = std::move(preparedCommand);
}
