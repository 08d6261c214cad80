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
constexpr float OWN_GOAL_LINE_X = -52.5f; // metres
} // namespace

bool GoalieCatch::isInBox(const Point& p)
{
    return p.x < BOX_X && std::fabs(p.y) < BOX_HALF_WIDTH;
}

bool GoalieCatch::canKickAwayInTime(const WorldModel& wm)
{
    if (wm.isBallKickable())
        return true;
    const Body& body = wm.getBody();
    const Ball& ball = wm.getBall();
    const float kickable = KickModel::getKickableDistance(ball, body);
    // The keeper's run, kept short of what it can do: a cycle to turn, then dashes at full
    // power from standing.
    const float accel = body.getDashPowerRate() * body.getEffort() * body.getMaxPower();
    float speed = 0.0f;
    float run = 0.0f;
    Vector pos = ball.getPos();
    Vector vel = ball.getVel();
    // Step by step along the ball's run: the keeper kicks it away where it first reaches it
    // slow enough, unless the ball would be over the line a step on (the kick takes that step).
    for (int step = 1; step <= MAX_KICK_AWAY_STEPS; ++step)
    {
        pos += vel;
        vel *= ball.getDecay();
        if (pos.getX() < OWN_GOAL_LINE_X)
            return false;
        if (step > 1)
        {
            speed = std::min(body.getSpeedMax(), speed * body.getDecay() + accel);
            run += speed;
        }
        const Vector next = pos + vel;
        if (body.getPos().getDistanceTo(pos) <= kickable + run && vel.getMagnitude() <= KICK_AWAY_SPEED &&
            next.getX() >= OWN_GOAL_LINE_X)
            return true;
    }
    return false;
}

bool GoalieCatch::mayHoldBall(const WorldModel& wm)
{
    // A ball a teammate played last is a back pass: the server punishes its catch with an
    // indirect free kick in our box, so the goalkeeper clears or plays it instead. A ball an
    // opponent near it could be playing is caught, and so is one running into our goal's mouth
    // (within a metre of a post, for the prediction's error) that the goalkeeper cannot kick
    // away; one going wide costs neither.
    if (!wm.isBackPass() || SituationJudge::isOpponentNearBall(wm))
        return true;
    Point crossing;
    return wm.isOppBallShootedToTir(wm.getBall(), GOAL_POST_Y, -GOAL_POST_Y, crossing) && !canKickAwayInTime(wm);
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
    if (!mayHoldBall(wm))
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
