/*
 * Turns the world model's current picture of players and ball into judgements. Nothing is stored
 * here: the position histories and the marker set belong to the caller, who has to pass the same
 * histories to updateMarkingPlayers each time, because a marker shows only over several calls. The
 * ball status puts the kick tests first and falls back on the intercept race, so it is as current
 * as the race it is given. Ball ownership rests on distances alone, and the two back-pass
 * functions hand their arguments to BackPassJudge unchanged.
 */
#include "worldmodel/SituationJudge.h"

#include <algorithm>

#include "foundation/Logger.h"
#include "worldmodel/BackPassJudge.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/InterceptCalculate.h"
#include "worldmodel/KickModel.h"
#include "worldmodel/Player.h"
#include "worldmodel/WorldModel.h"

namespace
{
// Table index i holds uniform number i + 1, and the histories and markers below are keyed by that
// number.
constexpr unsigned int FULL_PLAYERS = 11;
// A pair of positions nearer than this many kickable distances counts as marking.
constexpr float MARKING_PAIR_RATE = 2.75f;
// Weight of each older pair relative to the next newer one.
constexpr float MARKING_WEIGHT_DECAY = 0.8f;
// A weighted sum above this makes a marker: at least three close pairs.
constexpr float MARKING_SUM = 2.0f;
} // namespace

// Decides in order of precedence: a race without a fastest player, then who can kick now, then who
// is among the race's catchers. The three kick tests are independent, so several can hold at once.
BallStatus SituationJudge::getBallStatus(const WorldModel& worldModel,
                                         const InterceptCalculate& race)
{
    const Ball& ball = worldModel.getBall();
    const Body& body = worldModel.getBody();
    const bool bodyKicks = KickModel::isBallKickable(ball, body, ball.getSize());
    const bool tmmKicks = KickModel::isBallInTmmKickable(worldModel, ball);
    const bool oppKicks = KickModel::isBallInOppKickable(worldModel, ball);

    BallStatus status = BS_NONE;
    // This comes before the kick tests count, so the result is BS_FreeBall here even when someone
    // can kick the ball.
    if (!race.existFastestPlayer())
        status = BS_FreeBall;
    else if (bodyKicks)
    {
        // An opponent outranks a teammate: with the agent and both others in reach, the status is
        // BS_KICKABLE_BODY_OPP and the teammate goes unreported.
        if (oppKicks)
            status = BS_KICKABLE_BODY_OPP;
        else if (tmmKicks)
            status = BS_KICKABLE_BODY_TMM;
        else
            status = BS_KICKABLE_BODY;
    }
    else if (tmmKicks)
        status = oppKicks ? BS_KICKABLE_TMM_OPP : BS_KICKABLE_TMM;
    else if (oppKicks)
        status = BS_KICKABLE_OPP;
    else
    {
        // Nobody can kick it: who is among the catchers. The agent counts as a teammate.
        const unsigned int teammates = race.getTmmCheckedPlayersNum();
        const unsigned int opponents = race.getOppCheckedPlayersNum();
        if (race.getCheckedListNum(body) != InterceptCalculate::NONE)
        {
            // The agent itself is one of the counted teammates, so only a count above 1 means that
            // another one can reach the ball too.
            if (opponents > 0)
                status = BS_FREE_BALL_BODY_OPP;
            else if (teammates > 1)
                status = BS_FREE_BALL_BODY_TMM;
            else
                status = BS_FREE_BALL_BODY;
        }
        else if (teammates == 0)
            status = BS_FREE_BALL_OPP;
        else if (opponents > 0)
            status = BS_FREE_BALL_TMM_OPP;
        else
            status = BS_FREE_BALL_TMM;
    }
    *logger.mainLog << "ballStatus: " << status << std::endl;
    return status;
}

void SituationJudge::record(std::vector<Vector>& history, const Vector& pos)
{
    // Erases enough of the front to leave MAX_HISTORY - 1 entries, so the push below brings the
    // size to MAX_HISTORY at most. With 10 held, 10 - 10 + 1 = 1 entry goes.
    if (history.size() >= MAX_HISTORY)
        history.erase(history.begin(), history.begin() + (history.size() - MAX_HISTORY + 1));
    history.push_back(pos);
}

// Marking is judged from closeness over time: each call adds one position per near opponent and
// one for the agent, then compares the two tracks backwards from the newest. The set is rebuilt
// from nothing, so an opponent that moves away stops being a marker at once.
void SituationJudge::updateMarkingPlayers(const WorldModel& worldModel, unsigned int curCycle,
                                          PosHistories& oppPosHistories,
                                          std::vector<Vector>& bodyPosHistory,
                                          std::set<unsigned int>& markers)
{
    markers.clear();
    const Body& body = worldModel.getBody();
    const Point bodyPos = body.getPos().asPoint();
    for (unsigned int i = 0; i < FULL_PLAYERS; ++i)
    {
        const Player& opponent = worldModel.getFullPlayer(TI_OPP, i);
        if (!opponent.isValid() || opponent.getDistance(bodyPos) > MARKING_DISTANCE)
            continue;
        PosHistory& entry = oppPosHistories[i + 1];
        // The stamp is what the sweep below tests. `curCycle` has to differ from the previous
        // call's, or opponents that were not recorded this time would keep their history.
        entry.second = curCycle;
        record(entry.first, opponent.getPos());
    }
    // Opponents not near the agent in this cycle lose their history.
    for (auto it = oppPosHistories.begin(); it != oppPosHistories.end();)
        it = it->second.second != curCycle ? oppPosHistories.erase(it) : std::next(it);
    // Recorded even with no opponent near, so that the agent's newest entry belongs to the same
    // call as each opponent's newest entry.
    record(bodyPosHistory, body.getPos());

    LogStream& log = *logger.mainLog;
    const float closeDistance = MARKING_PAIR_RATE * (body.getKickableMargin() + body.getSize());
    for (const auto& [number, entry] : oppPosHistories)
    {
        const std::vector<Vector>& positions = entry.first;
        if (positions.size() < 2)
        {
            log << "Not enough data to decide about statistics..." << std::endl;
            continue;
        }
        // The opponent's positions are those of the latest consecutive sightings, so they
        // pair with the agent's latest positions: newest with newest, weight 1, each older
        // pair weighing less.
        float weight = 1.0f;
        // The last three pairs close give 1 + 0.8 + 0.64 = 2.44 and pass the threshold; two give
        // 1.8 and do not. If the newest pair is not close, the next three give only 1.952, so a
        // fourth is needed.
        float sum = 0.0f;
        // Taking the shorter track keeps both `size() - j` indices from running below zero.
        const std::size_t pairs = std::min(positions.size(), bodyPosHistory.size());
        for (std::size_t j = 1; j <= pairs; ++j)
        {
            const Vector& agentPos = bodyPosHistory[bodyPosHistory.size() - j];
            if (positions[positions.size() - j].getDistanceTo(agentPos) <= closeDistance)
                sum += weight;
            weight *= MARKING_WEIGHT_DECAY;
        }
        if (sum > MARKING_SUM)
        {
            markers.insert(number);
            log << "Adding " << number << " to markers..." << std::endl;
        }
    }
}

bool SituationJudge::isBallMotionChanged(const Vector& before, const Vector& now, float distance)
{
    return (now - before).getMagnitude() >
           MOTION_CHANGE_SPEED + MOTION_CHANGE_PER_METRE * distance + MOTION_CHANGE_RATE * before.getMagnitude();
}

bool SituationJudge::getBackPass(const WorldModel& worldModel, bool backPass)
{
    return BackPassJudge::afterSenseBody(worldModel, backPass);
}

bool SituationJudge::getBackPassAfterSee(const WorldModel& worldModel, bool backPass,
                                         const Vector& velocityBefore, unsigned int velocityGap,
                                         const BackPassJudge::HeardKick& heard,
                                         const BackPassJudge::MarkedKick& markedKick)
{
    return BackPassJudge::afterSee(worldModel, backPass, velocityBefore, velocityGap, heard, markedKick);
}

bool SituationJudge::isOpponentNearBall(const WorldModel& worldModel)
{
    return BackPassJudge::nearestKnownTo(worldModel, worldModel.getBall().getPos(), TI_OPP, true) <
           BALL_CLOSE_DISTANCE;
}

// The nearer of the two closest players owns the ball, provided it is less than
// BALL_CLOSE_DISTANCE away. With the opponent at 0.8 m and the teammate at 1.0 m, the opponent is
// returned.
const Player* SituationJudge::getBallOwner(const WorldModel& worldModel)
{
    const Ball& ball = worldModel.getBall();
    const Player* opponent = worldModel.getNearestOppToBall();
    const Player* teammate = worldModel.getNearestTmmToPoint(ball.getPos().asPoint());
    // The 0 for a missing teammate is only a filler; the comparisons that use it check the pointer
    // first.
    const float tmmDist = teammate != nullptr ? teammate->getDistance(ball) : 0.0f;
    if (opponent == nullptr)
        return (teammate != nullptr && tmmDist < BALL_CLOSE_DISTANCE) ? teammate : nullptr;
    const float oppDist = opponent->getDistance(ball);
    if (teammate != nullptr && tmmDist > oppDist && oppDist < BALL_CLOSE_DISTANCE)
        return opponent;
    if (teammate == nullptr && oppDist < BALL_CLOSE_DISTANCE)
        return opponent;
    if (teammate != nullptr && tmmDist < oppDist && tmmDist < BALL_CLOSE_DISTANCE)
        return teammate;
    // Reached when the nearer player is too far from the ball, and also when both are exactly
    // equally far, since neither strict comparison then holds.
    return nullptr;
}
