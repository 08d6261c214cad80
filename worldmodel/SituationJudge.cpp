#include "worldmodel/SituationJudge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "foundation/Degree.h"
#include "foundation/Logger.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/InterceptCalculate.h"
#include "worldmodel/KickModel.h"
#include "worldmodel/PlayMode.h"
#include "worldmodel/Player.h"
#include "worldmodel/WorldModel.h"

namespace
{
constexpr unsigned int FULL_PLAYERS = 11;
// A pair of positions nearer than this many kickable distances counts as marking.
constexpr float MARKING_PAIR_RATE = 2.75f;
// Weight of each older pair relative to the next newer one.
constexpr float MARKING_WEIGHT_DECAY = 0.8f;
// A weighted sum above this makes a marker: at least three close pairs.
constexpr float MARKING_SUM = 2.0f;
} // namespace

BallStatus SituationJudge::getBallStatus(const WorldModel& worldModel,
                                         const InterceptCalculate& race)
{
    const Ball& ball = worldModel.getBall();
    const Body& body = worldModel.getBody();
    const bool bodyKicks = KickModel::isBallKickable(ball, body, ball.getSize());
    const bool tmmKicks = KickModel::isBallInTmmKickable(worldModel, ball);
    const bool oppKicks = KickModel::isBallInOppKickable(worldModel, ball);

    BallStatus status = BS_NONE;
    if (!race.existFastestPlayer())
        status = BS_FreeBall;
    else if (bodyKicks)
    {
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
    if (history.size() >= MAX_HISTORY)
        history.erase(history.begin(), history.begin() + (history.size() - MAX_HISTORY + 1));
    history.push_back(pos);
}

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
        entry.second = curCycle;
        record(entry.first, opponent.getPos());
    }
    // Opponents not near the agent in this cycle lose their history.
    for (auto it = oppPosHistories.begin(); it != oppPosHistories.end();)
        it = it->second.second != curCycle ? oppPosHistories.erase(it) : std::next(it);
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
        float sum = 0.0f;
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

namespace
{
// Where `player` stood `stepsBack` cycles before now. A player seen moving has run on since:
// taken back at the pace it runs now (a chaser that runs on past a kicker that stopped is not
// the kicker).
Vector placeThen(const WorldModel& worldModel, const Player& player, unsigned int stepsBack)
{
    if (stepsBack != 0 && player.getVelSeeTime() == worldModel.getCurTime() && player.getDecay() > 0.0f)
        return player.getPos() - player.getVel() * (static_cast<float>(stepsBack) / player.getDecay());
    return player.getPos();
}

// The distance (metres) from `spot`, where the ball was `stepsBack` cycles before now, of the
// nearest of a team's players 2 to 11 (every number with `withGoalie`) whose position is
// known, valid or not; infinity when there is none. A player never seen or lost stands at the
// origin at first, which says nothing.
float nearestKnownTo(const WorldModel& worldModel, const Vector& spot, TeamId team, bool withGoalie,
                     unsigned int stepsBack = 0)
{
    float nearest = std::numeric_limits<float>::infinity();
    for (unsigned int i = withGoalie ? 0 : 1; i < FULL_PLAYERS; ++i)
    {
        const Player& player = worldModel.getFullPlayer(team, i);
        if (player.isBody() || !(player.getPosDeviation() < Object::UNKNOWN_POS_DEVIATION))
            continue;
        nearest = std::min(nearest, placeThen(worldModel, player, stepsBack).getDistanceTo(spot));
    }
    return nearest;
}

float nearestKnownToBall(const WorldModel& worldModel, TeamId team, bool withGoalie)
{
    return nearestKnownTo(worldModel, worldModel.getBall().getPos(), team, withGoalie);
}

// A tackle reaches this much (metres) farther than a kick.
constexpr float TACKLE_EXTRA_REACH = 1.0f;
// The least our tackle pushes the ball (m/cycle): full power with the ball 90 degrees off the
// tackler's body. A smaller change is no tackle of ours.
constexpr float MIN_TACKLE_PUSH = 1.0f;
// The least speed (m/cycle) a ball has after our tackle. A ball a player ran into comes off it
// at a tenth of its speed, a change as strong as a tackle's with no touch by anyone.
constexpr float MIN_TACKLE_SPEED = 0.5f;

// Which marks of an opponent's touch the judgement takes.
enum class OpponentMarks
{
    NONE,
    // A kick mark shows a kick in the step before the see: the last touch, were the ball
    // kicked several times since its velocity was seen.
    KICKS,
    // A tackle mark stays while the tackler is frozen: it names the touch only when the
    // ball's motion changed in the one step before the see.
    KICKS_AND_TACKLES
};

// Distance (metres) from `spot` to the nearest player of `team` seen in this see kicking (or
// tackling too, with `tackles`), with its number or without (the see gives the mark to both);
// our number 1 (the agent) left out.
float nearestActingTo(const WorldModel& worldModel, const Vector& spot, TeamId team, bool tackles)
{
    const auto acting = [&](const Player& player) {
        return player.getSeeTime() == worldModel.getCurTime() &&
               (player.isKicking() || (tackles && player.isTackling()));
    };
    float nearest = std::numeric_limits<float>::infinity();
    for (unsigned int n = team == TI_TMM ? 1 : 0; n < FULL_PLAYERS; ++n)
    {
        const Player& player = worldModel.getFullPlayer(team, n);
        if (!player.isBody() && acting(player))
            nearest = std::min(nearest, player.getPos().getDistanceTo(spot));
    }
    for (unsigned int n = 0; n < WorldModel::HALF_PLAYERS_PER_TEAM; ++n)
    {
        const Player& player = worldModel.getHalfPlayer(team, n);
        if (acting(player))
            nearest = std::min(nearest, player.getPos().getDistanceTo(spot));
    }
    return nearest;
}

// Whether every player by `spot` (within `reach`) that may be of `team` was seen in this see
// with its body, and so with the kick or tackle mark the see gives it: none of them played the
// ball unseen. Our number 1 (the agent) left out.
bool allMarksSeen(const WorldModel& worldModel, TeamId team, const Vector& spot, float reach)
{
    const auto near = [&](const Player& player) { return player.getPos().getDistanceTo(spot) < reach; };
    for (unsigned int n = team == TI_TMM ? 1 : 0; n < FULL_PLAYERS; ++n)
    {
        const Player& player = worldModel.getFullPlayer(team, n);
        if (player.isBody() || player.getPosDeviation() >= Object::UNKNOWN_POS_DEVIATION || !near(player))
            continue;
        if (player.getSeeTime() != worldModel.getCurTime() || player.getRelativeBodyDir() == Object::NO_VALUE)
            return false;
    }
    for (unsigned int n = 0; n < WorldModel::HALF_PLAYERS_PER_TEAM; ++n)
        if (worldModel.getHalfPlayer(team, n).isValid() && near(worldModel.getHalfPlayer(team, n)))
            return false;
    for (unsigned int n = 0; n < WorldModel::QUARTER_PLAYER_COUNT; ++n)
        if (worldModel.getQuarterPlayer(n).isValid() && near(worldModel.getQuarterPlayer(n)))
            return false;
    return true;
}

// Whether a teammate seen in this see with its body, and so with no mark, stood within `reach`
// of `spot` with it ahead (a tackle reaches forward only) `stepsBack` cycles before now.
bool unmarkedTeammateFacing(const WorldModel& worldModel, const Vector& spot, float reach, unsigned int stepsBack)
{
    for (unsigned int n = 1; n < FULL_PLAYERS; ++n)
    {
        const Player& player = worldModel.getFullPlayer(TI_TMM, n);
        if (player.isBody() || player.getSeeTime() != worldModel.getCurTime() ||
            player.getRelativeBodyDir() == Object::NO_VALUE)
            continue;
        const Vector toSpot = spot - placeThen(worldModel, player, stepsBack);
        if (toSpot.getMagnitude() < reach &&
            std::fabs(Degree::getDeltaAngle(toSpot.getDirection(), player.getBodyDir())) < 90.0f)
            return true;
    }
    return false;
}

// Who of the two sides could have kicked the ball at one of `spots` (where it was
// `firstStepBack` cycles before now, each next one a cycle earlier): a teammate seen
// kicking or tackling within `markReach` (the server may have taken its touch after an
// opponent's in the same step); an opponent seen so (the marks `opponentMarks` names) while
// every teammate by it shows no mark; tracing a change, nobody when the agent alone is
// nearest (a bounce off it); for a change as strong as our tackles give (`tackleLike`), over
// one step a teammate facing it unmarked beside unmarked opponents, over more steps (the kick
// marks gone) with no opponent by them seen tackling a teammate facing one of them; else the
// side whose player is nearest to one of them, within `reach` (metres); a teammate wins a tie.
enum class Toucher
{
    NOBODY,
    TEAMMATE,
    OPPONENT
};

Toucher nearestToucher(const WorldModel& worldModel, const Vector* spots, unsigned int count,
                       unsigned int firstStepBack, float reach, float markReach,
                       OpponentMarks opponentMarks, bool tackleLike = false)
{
    float teammate = std::numeric_limits<float>::infinity();
    float opponent = std::numeric_limits<float>::infinity();
    float acting = std::numeric_limits<float>::infinity();
    float opponentActing = std::numeric_limits<float>::infinity();
    // An opponent seen with either mark, a tackle's one however old: it may have played it.
    float opponentMarked = std::numeric_limits<float>::infinity();
    // The agent alone nearest to where the ball was: it bounced off the agent.
    bool bounced = false;
    for (unsigned int i = 0; i < count; ++i)
    {
        const float teammateThen = nearestKnownTo(worldModel, spots[i], TI_TMM, false, firstStepBack + i);
        const float opponentThen = nearestKnownTo(worldModel, spots[i], TI_OPP, true, firstStepBack + i);
        const float agentThen = worldModel.getBody().getPos().getDistanceTo(spots[i]);
        bounced = bounced || (agentThen < SituationJudge::BALL_CLOSE_DISTANCE && agentThen < teammateThen &&
                              agentThen < opponentThen);
        teammate = std::min(teammate, teammateThen);
        opponent = std::min(opponent, opponentThen);
        acting = std::min(acting, nearestActingTo(worldModel, spots[i], TI_TMM, true));
        if (tackleLike)
            opponentMarked = std::min(opponentMarked, nearestActingTo(worldModel, spots[i], TI_OPP, true));
        if (opponentMarks != OpponentMarks::NONE)
            opponentActing =
                std::min(opponentActing, nearestActingTo(worldModel, spots[i], TI_OPP,
                                                         opponentMarks == OpponentMarks::KICKS_AND_TACKLES));
    }
    if (acting < markReach)
        return Toucher::TEAMMATE;
    // A tackle reaches farther than a kick: a teammate nearer the ball need not have touched
    // it, and its own mark would show if it had.
    if (opponentActing < markReach)
    {
        bool marksSeen = true;
        for (unsigned int i = 0; i < count && marksSeen; ++i)
            marksSeen = allMarksSeen(worldModel, TI_TMM, spots[i], markReach);
        if (marksSeen)
            return Toucher::OPPONENT;
    }
    // A change of its motion at the agent is its bounce off the agent, nobody's kick (the
    // agent's own kicks count at the sense_body): the last touch stays whose it was.
    if (opponentMarks != OpponentMarks::NONE && bounced)
        return Toucher::NOBODY;
    // Our tackles go out as fouls, and a foul tackle beside an opponent shows no mark: a
    // teammate facing a place within reach may have tackled it, though an opponent stood
    // nearer. Changed in the one step before this see, an opponent by the place seen with its
    // body and no mark did not kick it, but one not seen so may have; over more steps a kick's
    // mark is gone by the see, so an unmarked opponent may have played it all the same. A
    // tackle's mark stays while the tackler is frozen: one seen by the place may have
    // tackled it, so the players' places decide.
    if (tackleLike && !(opponentMarked < markReach))
        for (unsigned int i = 0; i < count; ++i)
            if (unmarkedTeammateFacing(worldModel, spots[i], reach, firstStepBack + i) &&
                (count > 1 || allMarksSeen(worldModel, TI_OPP, spots[i], reach)))
                return Toucher::TEAMMATE;
    if (teammate < reach && teammate <= opponent)
        return Toucher::TEAMMATE;
    if (opponent < reach)
        return Toucher::OPPONENT;
    return Toucher::NOBODY;
}
} // namespace

bool SituationJudge::getBackPass(const WorldModel& worldModel, bool backPass)
{
    // The opponents restart play: the ball is theirs to kick.
    const PlayMode mode = worldModel.getPlayMode();
    if (isOpponentsSetPlay(mode) || mode == GOAL_KICK_OPP || mode == KICK_OFF_OPP)
        return false;
    // The agent's own kick or tackle the sense_body counts was carried out: the server counts
    // a goalkeeper's own kick as one by its side, and calls a back pass on its catch.
    const Body& body = worldModel.getBody();
    if (body.isKickCountChanged() || body.isTackleCountChanged())
        return true;
    return backPass;
}

bool SituationJudge::getBackPassAfterSee(const WorldModel& worldModel, bool backPass,
                                         const Vector& velocityBefore, unsigned int velocityGap)
{
    const PlayMode mode = worldModel.getPlayMode();
    if (isOpponentsSetPlay(mode) || mode == GOAL_KICK_OPP || mode == KICK_OFF_OPP)
        return false;
    const Ball& ball = worldModel.getBall();
    const Vector& pos = ball.getPos();
    // Seen from afar, the ball and the players by it may each be off by a few metres.
    const float reach = BALL_CLOSE_DISTANCE +
                        SIGHT_ERROR_RATE * worldModel.getBody().getPos().getDistanceTo(pos);
    const Vector& vel = ball.getVel();
    const bool velocitySeen = ball.getVelSeeTime() == ball.getSeeTime();
    const bool changed = velocitySeen && velocityGap != 0 && velocityGap <= MAX_UNSEEN_GAP &&
                         (vel - velocityBefore).getMagnitude() >
                             MOTION_CHANGE_SPEED + MOTION_CHANGE_RATE * velocityBefore.getMagnitude();
    if (changed)
    {
        // Kicked within the gap: where the ball was at each cycle of it, traced back along its
        // new motion (the kick's place is one of them).
        std::array<Vector, MAX_UNSEEN_GAP> spots;
        Vector spot = pos;
        Vector back = vel;
        const float decay = ball.getDecay() > 0.0f ? ball.getDecay() : 1.0f;
        for (unsigned int i = 0; i < velocityGap; ++i)
        {
            back = back / decay;
            spot = spot - back;
            spots[i] = spot;
        }
        // As strong a change as our tackles give, the ball sent on as fast: one of ours may
        // have tackled it unmarked.
        const float sinceKick = std::pow(decay, static_cast<float>(velocityGap - 1));
        const bool tackleLike = (vel - velocityBefore).getMagnitude() >= MIN_TACKLE_PUSH * sinceKick &&
                                vel.getMagnitude() >= MIN_TACKLE_SPEED * sinceKick;
        const Toucher toucher =
            nearestToucher(worldModel, spots.data(), velocityGap, 1, reach, reach + TACKLE_EXTRA_REACH,
                           velocityGap == 1 ? OpponentMarks::KICKS_AND_TACKLES : OpponentMarks::KICKS, tackleLike);
        if (toucher == Toucher::TEAMMATE)
            return true;
        if (velocityGap <= MAX_MOTION_GAP)
            return toucher != Toucher::OPPONENT && backPass;
        // Unseen longer, one of ours may have touched it after their player: the ball is
        // judged as it is now, as when no change is seen.
    }
    // Without a kick to go by, only a player seen within reach counts: one seen metres off
    // from afar is most often running by. One seen with a kick or tackle mark played it in the
    // step before this see: the ball has run a step on since.
    const float step = velocitySeen ? vel.getMagnitude() : ball.getSpeedMax();
    const Toucher atBall = nearestToucher(worldModel, &pos, 1, 0, BALL_CLOSE_DISTANCE,
                                          reach + TACKLE_EXTRA_REACH + step, OpponentMarks::NONE);
    if (atBall == Toucher::TEAMMATE)
        return true;
    // No kick seen although its velocity was (a kick that hardly turns it is lost in the
    // noise): an opponent merely near it need not be playing it. A ball too far for the see
    // to give its velocity shows no kick at all: the side at it is playing it, or the flag
    // would outlive every kick of theirs out there.
    if (atBall == Toucher::OPPONENT && !velocitySeen)
        return false;
    return backPass;
}

bool SituationJudge::isOpponentNearBall(const WorldModel& worldModel)
{
    return nearestKnownToBall(worldModel, TI_OPP, true) < BALL_CLOSE_DISTANCE;
}

const Player* SituationJudge::getBallOwner(const WorldModel& worldModel)
{
    const Ball& ball = worldModel.getBall();
    const Player* opponent = worldModel.getNearestOppToBall();
    const Player* teammate = worldModel.getNearestTmmToPoint(ball.getPos().asPoint());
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
    return nullptr;
}
