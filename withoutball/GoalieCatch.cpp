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
    // (within a metre of a post, for the prediction's error) that the goalkeeper cannot kick
    // away, a free kick costing less than a goal; one going wide costs neither.
    Point crossing;
    if (wm.isBackPass() && !SituationJudge::isOpponentNearBall(wm) &&
        !(wm.isOppBallShootedToTir(wm.getBall(), GOAL_POST_Y, -GOAL_POST_Y, crossing) && !wm.isBallKickable()))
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
