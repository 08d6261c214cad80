#include "withoutball/GoalieIntercept.h"

#include <cmath>

#include "decision/Library.h"
#include "foundation/Degree.h"
#include "foundation/Line.h"
#include "foundation/Logger.h"
#include "protocol/DashCommand.h"
#include "skills/BasicTurn.h"
#include "skills/PreciseGotoPoint.h"
#include "skills/TurnAngle.h"
#include "withoutball/PlanPair.h"
#include "worldmodel/WorldModel.h"

namespace
{

// Below this stamina the planner dashes no harder than the stamina recovered per cycle.
constexpr float LOW_STAMINA = 2800.0f;
constexpr int DASH_ITERATIONS = 200;
// Iterations a dash stage goes on from the first that reached the ball (that one included).
constexpr int ITERATIONS_AFTER_FIRST_HIT = 4;
constexpr int WAIT_CYCLES = 3;
constexpr int LAST_RUN_CYCLE = 300;
// The turn-once stage records only while fewer plans than this exist.
constexpr int TURN_STAGE_PLAN_LIMIT = 30;
// A turn this small (degrees) is left out: the plan dashes at once.
constexpr float SMALL_TURN = 8.0f;
// A waiting plan sends no command: it is taken only when nothing else reaches the ball.
constexpr float WAIT_PENALTY = 1000.0f;
// The chosen plan must end in this box before the own goal (metres, bounds included).
constexpr float BOX_X = -35.5f;
constexpr float BOX_HALF_WIDTH = 19.5f;
// A shot faster than this (metres per cycle) is met on the goalkeeper's heading line.
constexpr float SHOT_SPEED = 0.4f;

float dashPowerOf(const Body& body, bool backward)
{
    if (body.getStamina() < LOW_STAMINA)
        return backward ? -0.5f * body.getStaminaIncMax() : body.getStaminaIncMax();
    return backward ? -100.0f : 100.0f;
}

bool isFinite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Extra reach (metres) of a dash plan whose running line meets the ball's line at V from
// the runner, with beta (degrees) between the running direction and the ball's motion.
float dashExtra(float crossingDistance, float beta)
{
    const float absBeta = std::fabs(beta);
    const float c = Degree::cos(absBeta);
    if (crossingDistance >= 8.0f || absBeta < 120.0f)
        return 1.5f * c;
    if (absBeta < 180.0f)
        return 0.2f * c;
    return 0.4f * c;
}

// Extra reach of a turn-and-run plan: only for a ball coming nearly head-on.
float runExtra(float distance, float gamma)
{
    const float absGamma = std::fabs(gamma);
    if (absGamma < 120.0f)
        return 0.0f;
    return distance < 10.0f ? Degree::cos(absGamma) : 1.8f * Degree::cos(absGamma);
}

} // namespace

GoalieIntercept::GoalieIntercept(const WorldModel* worldModel) : AdvancedAction(worldModel)
{
    planTime.fill(999.0f);
    planBallDist.fill(0.0f);
    planWait.fill(0.0f);
    planBallTravel.fill(0.0f);
    planScore.fill(0.0f);
    planTarget.fill(Point(0.0f, 0.0f));
    planCommand.fill(PlannedCommand::none());
}

GoalieIntercept::~GoalieIntercept() = default;

float GoalieIntercept::getValue(const Library&)
{
    LogStream& log = logger["MainLog"];
    if (log.isOutValid())
        log << "GoalieIntercept::getValue" << std::endl;

    const WorldModel& wm = *worldModel;
    const Body& agent = wm.getBody();
    const Ball& worldBall = wm.getBall();
    const Point agentPos = agent.getPos();
    const Point ballPos = worldBall.getPos();

    // The catch radius, as the world model's catchable test uses it.
    const float halfWidth = 0.5f * agent.getCatchableAreaW();
    const float catchRadius = std::sqrt(halfWidth * halfWidth +
                                        agent.getCatchableAreaL() * agent.getCatchableAreaL());
    const float forwardPower = dashPowerOf(agent, false);
    const float backwardPower = dashPowerOf(agent, true);

    planCount = 0;
    bestPlan = 0;
    preparedCommand.reset();
    planTime.fill(999.0f);
    planBallDist.fill(catchRadius);
    planWait.fill(0.0f);
    planScore.fill(0.0f);
    planCommand.fill(PlannedCommand::none());

    auto record = [&](const PlanPair& pair, float wait, float time, float ballDist, bool bonus,
                      PlannedCommand first) {
        const int i = planCount++;
        planTarget[i] = pair.body.getPos();
        planWait[i] = wait;
        planTime[i] = time;
        planBallDist[i] = ballDist;
        planBallTravel[i] = pair.ball.getPos().getDistanceTo(worldBall.getPos());
        if (bonus)
            planScore[i] += 10.0f * std::fmin(catchRadius - ballDist, 0.3f);
        planCommand[i] = first;
    };

    // Stage 1: the ball comes to the goalkeeper.
    {
        PlanPair pair(wm);
        for (int k = 0; k <= WAIT_CYCLES; ++k)
        {
            const float d = pair.ballDistance();
            if (d <= catchRadius - 0.15f)
            {
                record(pair, k, k / 1.2f, d, true, PlannedCommand::none());
                planScore[planCount - 1] -= WAIT_PENALTY;
            }
            pair.advance(nullptr);
        }
    }

    DashCommand dash(AT_GOALIE_INTERCEPT, 0.0f);
    const float margin = 0.12f * agentPos.getDistance(ballPos) + 0.3f;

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
    {
        int firstHit = 0;
        for (int c = 1; c <= DASH_ITERATIONS; ++c)
        {
            PlanPair waiting = dashing;
            const float p = dashPowerOf(dashing.body, false);
            planCommand[planCount] = PlannedCommand::dash(p);
            dash.setPower(p);
            dashing.advance(&dash);

            float tolerance = margin;
            float extra = 0.0f;
            if (crossingAhead)
                extra = dashExtra(crossingDistance,
                                  Degree::normalizeAngle(dashing.body.getBodyDir() -
                                                         dashing.ball.getVel().getDirection()));
            else
                tolerance *= 0.5f;

            bool hit = false;
            for (int w = 0; w <= WAIT_CYCLES; ++w)
            {
                const float d = waiting.ballDistance();
                if (d <= catchRadius + tolerance + extra)
                {
                    record(waiting, w, c + w / 1.2f, d, true, PlannedCommand::dash(forwardPower));
                    hit = true;
                }
                waiting.advance(nullptr);
            }
            if (hit && firstHit == 0)
                firstHit = c;
            if (firstHit != 0 && c - firstHit + 1 >= ITERATIONS_AFTER_FIRST_HIT)
                break;
        }
    }

    // Stage 3: dash backward, then wait.
    dashing = PlanPair(wm);
    {
        int firstHit = 0;
        for (int r = 1; r <= DASH_ITERATIONS; ++r)
        {
            PlanPair waiting = dashing;
            const float p = dashPowerOf(dashing.body, true);
            planCommand[planCount] = PlannedCommand::dash(p);
            dash.setPower(p);
            dashing.advance(&dash);

            float tolerance = margin;
            float extra = 0.0f;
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
                                  Degree::normalizeAngle(back - dashing.ball.getVel().getDirection()));
            else
                tolerance /= 1.2f;

            bool hit = false;
            for (int w = 0; w <= WAIT_CYCLES; ++w)
            {
                const float d = waiting.ballDistance();
                if (d <= catchRadius + tolerance + extra)
                {
                    record(waiting, w, r + 0.5f * w, d, true, PlannedCommand::dash(backwardPower));
                    hit = true;
                }
                waiting.advance(nullptr);
            }
            if (hit && firstHit == 0)
                firstHit = r;
            if (firstHit != 0 && r - firstHit + 1 >= ITERATIONS_AFTER_FIRST_HIT)
                break;
        }
    }

    // Stages 4 and 5: one or two cycles spent (turning) while the ball drifts, then a run
    // at it. The runner only gathers speed; the reach grows by its speed each cycle.
    const float oneCycleTurn = BasicTurn::getTurnAngle(179.0f, agent);
    auto runStage = [&](Body runner, int turnCycles, int planLimit, bool limitTurn) -> Body {
        runner.setVel() = Vector(0.0f, 0.0f);
        PlanPair drifting(wm);
        for (int i = 0; i < turnCycles; ++i)
            drifting.advance(nullptr);
        float reach = catchRadius;
        for (int t = turnCycles + 1; t <= LAST_RUN_CYCLE && planCount < planLimit; ++t)
        {
            dash.setPower(dashPowerOf(runner, false));
            runner.simulateByAction(&dash, false);
            reach += runner.getVel().getMagnitude();
            const float runMargin = -0.045f * t - 0.45f;
            drifting.advance(nullptr);
            Vector toBall;
            toBall.setByPoints(drifting.body.getPos(), drifting.ball.getPos());
            const float distance = toBall.getMagnitude();
            const float turn =
                Degree::normalizeAngle(toBall.getDirection() - drifting.body.getBodyDir());
            const float gamma = Degree::normalizeAngle(toBall.getDirection() -
                                                       drifting.ball.getVel().getDirection());
            if (reach + runMargin + runExtra(distance, gamma) >= distance &&
                (!limitTurn || std::fabs(turn) <= oneCycleTurn))
            {
                const PlannedCommand first = std::fabs(turn) <= SMALL_TURN
                                                 ? PlannedCommand::dash(forwardPower)
                                                 : PlannedCommand::turnAngle(turn);
                record(drifting, 0.0f, t, distance - reach + catchRadius, false, first);
            }
        }
        return drifting.body;
    };
    const Body turnedOnce = runStage(dashing.body, 1, TURN_STAGE_PLAN_LIMIT, true);
    if (planCount < MAX_PLANS)
        runStage(turnedOnce, 2, MAX_PLANS, false);

    for (int i = 0; i < planCount; ++i)
        planScore[i] -= planTime[i];
    for (int i = 0; i < planCount; ++i)
        if (planScore[i] > planScore[bestPlan])
            bestPlan = i;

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
    {
        if (chosen.kind == PlannedCommand::PC_DASH)
            preparedCommand = std::make_unique<DashCommand>(AT_GOALIE_INTERCEPT, chosen.value);
        else if (chosen.kind == PlannedCommand::PC_TURN_ANGLE)
            preparedCommand.reset(
                TurnAngle(AT_GOALIE_INTERCEPT, chosen.value, agent, 0.0f).getCommand());
    }

    if (planCount == 0)
        return AD_MIN_VALUE;
    const Point end = planTarget[bestPlan];
    return end.x <= BOX_X && std::fabs(end.y) <= BOX_HALF_WIDTH ? AD_TAKE_AT_ONCE : AD_MIN_VALUE;
}

void GoalieIntercept::execute(Form&, const Library&)
{
    LogStream& log = logger["MainLog"];
    if (log.isOutValid())
        log << "GoalieIntercept::execute" << std::endl;
    command = std::move(preparedCommand);
}
