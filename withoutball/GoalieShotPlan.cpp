#include "withoutball/GoalieShotPlan.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/Degree.h"
#include "protocol/DashCommand.h"
#include "protocol/TurnCommand.h"
#include "skills/BasicTurn.h"
#include "withoutball/GoalieCatch.h"
#include "worldmodel/KickModel.h"

namespace
{

constexpr float GOAL_LINE_X = -52.5f;
// Below this stamina the goalkeeper dashes no harder than the stamina it recovers a cycle.
constexpr float LOW_STAMINA = 2800.0f;
// A body within this many degrees of its direction dashes without turning first.
constexpr float TURN_DONE = 1.0f;
// A ball slower than this (metres per cycle) has stopped: its flight ends there.
constexpr float STOPPED_SPEED = 0.05f;
// A catch is the surer the farther the ball may be off its place and the body off its
// direction with the ball still in the box: up to so many steps of so many metres and degrees
// (the sight, the server's noise and a turn's noise put them about a step off).
constexpr int SURE_STEPS = 2;
constexpr float SURE_BALL_OFFSET = 0.1f;
constexpr float SURE_BODY_OFFSET = 3.0f;

float dashPower(const Body& body, bool backward)
{
    const float power = body.getStamina() < LOW_STAMINA ? body.getStaminaIncMax() : 100.0f;
    return backward ? -power : power;
}

} // namespace

// The ball's places from now (index 0) until it crosses the goal line or stops.
struct GoalieShotPlan::Flight
{
    std::array<Point, MAX_CYCLES + 1> at;
    int last = 0; // the last index the ball is still in play at
    bool intoGoal = false; // the step after `last` crosses the goal line
    Point beyond;          // then the ball's place after that step, behind the line
};

GoalieShotPlan::Result GoalieShotPlan::plan(const Body& body, const Ball& ball, int catchFrom)
{
    Flight flight;
    {
        Ball copy = ball;
        const float goalX = GOAL_LINE_X - copy.getSize();
        flight.at[0] = copy.getPos();
        for (int t = 1; t <= MAX_CYCLES; ++t)
        {
            copy.simulateByDynamics(body, 0, BS_NONE, Ball::FORWARD_SIMULATION);
            if (copy.getPos().getX() < goalX)
            {
                flight.intoGoal = true;
                flight.beyond = copy.getPos();
                break;
            }
            flight.at[t] = copy.getPos();
            flight.last = t;
            if (copy.getVel().getMagnitude() < STOPPED_SPEED)
                break;
        }
    }

    const float catchLength = KickModel::getSureCatchLength(body);
    const float catchWidth = body.getCatchableAreaW();
    const float catchRadius = KickModel::getCatchableDistance(body);
    const int firstCheck = std::max(1, catchFrom);
    // The box holds the ball (in the body's frame) also with it and the body `steps` steps off.
    auto holdsWhenOff = [&](const Vector& inBodyFrame, float steps) {
        const float off = steps * SURE_BALL_OFFSET;
        const Vector offsets[] = {Vector(off, 0.0f), Vector(-off, 0.0f), Vector(0.0f, off), Vector(0.0f, -off)};
        for (const Vector& offset : offsets)
            if (!KickModel::getCatchDirection(inBodyFrame + offset, catchLength, catchWidth))
                return false;
        for (const float turn : {steps * SURE_BODY_OFFSET, -steps * SURE_BODY_OFFSET})
        {
            Vector turned = inBodyFrame;
            turned.rotate(turn);
            if (!KickModel::getCatchDirection(turned, catchLength, catchWidth))
                return false;
        }
        return true;
    };

    // One motion: `direction` is where the body turns to before it dashes (ignored for the
    // others). Returns the first cycle the ball is catchable (or -1), the distance then, the
    // nearest pass otherwise and the first command. Without a catch, `late` is the distance
    // at which the ball would be caught were it still before the line a cycle after it
    // crosses (-1: not caught then either).
    struct Trial
    {
        Move first = GSP_STAND;
        float power = 0.0f;
        float moment = 0.0f;
        int cycle = -1;
        float distance = 0.0f;
        // How many steps off the ball and the body may be with the catch holding.
        int sure = 0;
        float pass = 1e9f;
        float late = -1.0f;
        Point where;
    };
    enum Kind
    {
        STAND,
        FORWARD,
        BACKWARD,
        TURN_THEN_DASH
    };
    const float forward = dashPower(body, false);
    const float backward = dashPower(body, true);
    auto simulate = [&](Kind kind, float direction) {
        Trial trial;
        Body k = body;
        DashCommand dash(AT_GOALIE_INTERCEPT, kind == BACKWARD ? backward : forward);
        const int end = flight.intoGoal ? flight.last + 1 : flight.last;
        Point keeperBefore = k.getPos();
        for (int t = 1; t <= end; ++t)
        {
            Move move = GSP_STAND;
            float moment = 0.0f;
            if (kind == FORWARD || kind == BACKWARD)
                move = GSP_DASH;
            else if (kind == TURN_THEN_DASH)
            {
                const float rel = Degree::normalizeAngle(direction - k.getBodyDir());
                if (std::fabs(rel) > TURN_DONE)
                {
                    move = GSP_TURN;
                    moment = std::clamp(BasicTurn::getTurnMoment(rel, k), k.getMinMoment(), k.getMaxMoment());
                }
                else
                    move = GSP_DASH;
            }
            if (t == 1)
            {
                trial.first = move;
                trial.power = move == GSP_DASH ? dash.getPower() : 0.0f;
                trial.moment = moment;
            }
            if (move == GSP_DASH)
                k.simulateByAction(&dash, false);
            else if (move == GSP_TURN)
            {
                const TurnCommand turn(AT_GOALIE_INTERCEPT, moment);
                k.simulateByAction(&turn, false);
            }
            k.simulateByDynamics(false);

            const Point keeper = k.getPos();
            // Both move through the step: the nearest they come is the ball's path relative
            // to the body's. A body that reaches the ball's place only after the ball has
            // left it blocks nothing.
            const Point from(flight.at[t - 1].x - keeperBefore.x, flight.at[t - 1].y - keeperBefore.y);
            keeperBefore = keeper;
            const bool beyond = t > flight.last;
            const Point& b = beyond ? flight.beyond : flight.at[t];
            if (!beyond)
            {
                const Point to(b.x - keeper.x, b.y - keeper.y);
                trial.pass = std::min(trial.pass, Point(0.0f, 0.0f).getDistanceToSegment(from, to));
                trial.where = keeper;
            }
            if (t < firstCheck || keeper.getDistance(b) > catchRadius || !GoalieCatch::isInBox(keeper) ||
                !GoalieCatch::isInBox(b))
                continue;
            Vector inBodyFrame(b.x - keeper.x, b.y - keeper.y);
            inBodyFrame.rotate(-k.getBodyDir());
            if (KickModel::getCatchDirection(inBodyFrame, catchLength, catchWidth))
            {
                if (beyond)
                {
                    trial.late = keeper.getDistance(b);
                    break;
                }
                trial.cycle = t;
                trial.distance = keeper.getDistance(b);
                while (trial.sure < SURE_STEPS && holdsWhenOff(inBodyFrame, static_cast<float>(trial.sure + 1)))
                    ++trial.sure;
                return trial;
            }
        }
        return trial;
    };

    // A trial is better when it catches sooner, or as soon and more surely (the ball farther
    // inside the box's edges), or as surely with the ball nearer. Without a
    // catch: a ball that runs into the body, then one that would be caught were it still
    // before the line a cycle later, then the ball passing nearer. A ball first seen a few
    // metres away may be placed a few decimetres further along its path than it is and so
    // cross the line a cycle later than simulated; the motion it passes nearest may run
    // alongside its path, out of reach at every cycle. Ties keep the simpler motion tried
    // first.
    const float blockDistance = body.getSize() + ball.getSize();
    auto missRank = [blockDistance](const Trial& trial) {
        if (trial.pass < blockDistance)
            return std::make_pair(0, trial.pass);
        if (trial.late >= 0.0f)
            return std::make_pair(1, trial.late);
        return std::make_pair(2, trial.pass);
    };
    Trial best = simulate(STAND, 0.0f);
    auto consider = [&](const Trial& trial) {
        if (trial.cycle >= 0)
        {
            if (best.cycle < 0 || trial.cycle < best.cycle ||
                (trial.cycle == best.cycle &&
                 (trial.sure != best.sure ? trial.sure > best.sure : trial.distance < best.distance)))
                best = trial;
        }
        else if (best.cycle < 0 && missRank(trial) < missRank(best))
            best = trial;
    };
    consider(simulate(FORWARD, 0.0f));
    consider(simulate(BACKWARD, 0.0f));
    for (int i = 0; i < DIRECTIONS; ++i)
    {
        const float direction = Degree::normalizeAngle(360.0f * i / DIRECTIONS);
        if (std::fabs(Degree::normalizeAngle(direction - body.getBodyDir())) > TURN_DONE)
            consider(simulate(TURN_THEN_DASH, direction));
    }

    Result result;
    result.first = best.first;
    result.dashPower = best.power;
    result.turnMoment = best.moment;
    result.catches = best.cycle >= 0;
    result.cycle = best.cycle;
    result.passDistance = best.cycle >= 0 ? best.distance : best.pass;
    result.where = best.where;
    return result;
}
