#include "withoutball/GoalieCatch.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "decision/Library.h"
#include "protocol/CatchCommand.h"
#include "protocol/KickCommand.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/KickModel.h"
#include "worldmodel/SituationJudge.h"
#include "worldmodel/WorldModel.h"

namespace
{

constexpr float GOAL_LINE_X = -52.5f;
// The most steps of the ball's run looked at.
constexpr int MAX_RUN_STEPS = 50;
// Steps the ball must stay in play after the agent can first kick it for the kick away to be
// sure: a turn, the kick, and another should the first miss.
constexpr int KICK_SPARE_STEPS = 5;

// Whether the agent can reach the ball to kick it away in time before it crosses our goal
// line: at some step the ball lies within its kickable distance (the agent running to it at
// its top speed from the step after, a turn first), and stays in play for KICK_SPARE_STEPS
// more.
bool kickableBeforeTheLine(const WorldModel& wm)
{
    const Body& body = wm.getBody();
    Ball ball = wm.getBall();
    const float kickable = KickModel::getKickableDistance(ball, body);
    int firstKickable = -1;
    for (int step = 0; step < MAX_RUN_STEPS; ++step)
    {
        if (ball.getPos().getX() < GOAL_LINE_X)
            return firstKickable >= 0 && firstKickable + KICK_SPARE_STEPS <= step;
        const float run = static_cast<float>(std::max(0, step - 1)) * body.getSpeedMax();
        if (firstKickable < 0 && body.getPos().getDistanceTo(ball.getPos()) <= kickable + run)
            firstKickable = step;
        ball.simulateByDynamics(body, 0, BS_NONE, Ball::FORWARD_SIMULATION);
    }
    // Still in play after all the steps looked at.
    return firstKickable >= 0;
}

} // namespace

bool GoalieCatch::isInBox(const Point& p)
{
    return p.x < BOX_X && std::fabs(p.y) < BOX_HALF_WIDTH;
}

GoalieCatch::GoalieCatch(const WorldModel* worldModel) : AdvancedAction(worldModel) {}

GoalieCatch::~GoalieCatch() = default;

float GoalieCatch::getValue(const Library& library)
{
    const WorldModel& wm = *worldModel;
    const int cycle = static_cast<int>(wm.getCurCycle());
    // The ban runs from the catch sent in the cycle before (the body command the agent sent,
    // or a catch the cycle's sense_body counts, one that arrived late too); a catch prepared
    // but never sent (a decision made again when the see came) starts none. Every catch sent
    // starts it, one the server refuses or that misses too.
    const Command* last = library.lastBodyCycleCommand;
    if (dynamic_cast<const CatchCommand*>(last) != nullptr || wm.getBody().isCatchCountChanged())
        lastCatchCycle = cycle - 1;
    catchFrom = std::max(0, lastCatchCycle + wm.getBody().getCatchBanCycle() - cycle);
    catchReady = false;
    keepCommand = false;
    if (!isInBox(wm.getBall().getPos()) || !isInBox(wm.getBody().getPos()))
        return AD_MIN_VALUE;
    // Right after its own pass kick the goalkeeper does not catch the ball it played.
    if (last != nullptr && last->getCreator() == AT_PASS)
        return AD_MIN_VALUE;
    // A ball a teammate played last is a back pass: the server punishes its catch with an
    // indirect free kick in our box, so the goalkeeper clears or plays it instead. A ball an
    // opponent near it could be playing is caught, and so is one running into our goal's mouth
    // (within a metre of a post, for the prediction's error) that the goalkeeper cannot reach
    // to kick away before the line, a free kick costing less than a goal; one going wide costs
    // neither.
    Point crossing;
    if (wm.isBackPass() && !SituationJudge::isOpponentNearBall(wm) &&
        !(wm.isOppBallShootedToTir(wm.getBall(), GOAL_POST_Y, -GOAL_POST_Y, crossing) && !kickableBeforeTheLine(wm)))
        return AD_MIN_VALUE;
    if (catchFrom > 0)
        return AD_MIN_VALUE;
    const std::optional<float> direction = KickModel::getCatchDirection(wm.getBall(), wm.getBody());
    if (!direction)
        return AD_MIN_VALUE;
    catchDirection = *direction;
    catchReady = true;
    return AD_TAKE_AT_ONCE;
}

void GoalieCatch::execute(Form&, const Library&)
{
    if (catchReady)
        command = std::make_unique<CatchCommand>(AT_GOALIE_CATCH, catchDirection);
    else if (!keepCommand)
        command = std::make_unique<KickCommand>(AT_GOALIE_INTERCEPT, 100.0f, 0.0f);
}
