#include "worldmodel/BackPassJudge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "foundation/Degree.h"
#include "foundation/Geometry.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/PlayMode.h"
#include "worldmodel/Player.h"
#include "worldmodel/SituationJudge.h"
#include "worldmodel/WorldModel.h"

namespace
{
constexpr unsigned int FULL_PLAYERS = 11;
constexpr float NOBODY_NEAR = std::numeric_limits<float>::infinity();
// No player could have given the push with a tackle.
constexpr float NO_TACKLE = std::numeric_limits<float>::infinity();
// A push at most this far (degrees) off an unmarked opponent's body, which could give it, was
// its foul tackle: in matches their foul tackles pushed the ball along the body, ours up to 65
// degrees off it.
constexpr float ALONG_BODY_ANGLE = 30.0f;
// A tackle reaches this much (metres) farther than a kick.
constexpr float TACKLE_EXTRA_REACH = 1.0f;
// Our tackle reaches the ball at most this far (metres) ahead of the tackler, the server's
// tackle_dist. A teammate held farther from a place did not tackle there, however coarse the
// sight: from afar their dribbler's next kick beside our defender otherwise looked like it.
constexpr float TACKLE_DISTANCE = 2.0f;
// The least our tackle pushes the ball (m/cycle): full power with the ball 90 degrees off the
// tackler's body. A smaller change is no tackle of ours.
constexpr float MIN_TACKLE_PUSH = 1.0f;
// The least speed (m/cycle) a ball has after our tackle. A ball a player ran into comes off it
// at a tenth of its speed, a change as strong as a tackle's with no touch by anyone.
constexpr float MIN_TACKLE_SPEED = 0.5f;
// A ball seen running at least this fast (m/cycle), unturned, ran past the players by it: a
// player that stops or dribbles it turns it.
constexpr float RUNNING_PAST_SPEED = 1.0f;
// A ball seen rolling at least this fast (m/cycle), unturned since a step before, was touched
// by nobody in that step; slower, the player at it may be holding it still.
constexpr float ROLLING_SPEED = 0.3f;
// An opponent this near the ball (metres) as our pass left it kicked it in the same step: in
// matches nearly every one did. Seen from afar, the player and the ball are each placed up to a
// tenth of the distance off (SituationJudge::SIGHT_ERROR_RATE), which widens it.
constexpr float PASS_DUEL_DISTANCE = 1.0f;
// Seen from farther than this (metres), the players' places alone name no toucher of ours: the
// see places each a few metres off, and in replays of matches the flag set from there was
// wrong about as often as right. Our kick marks, tackle marks and kicks heard still name it.
constexpr float FAR_PLACES_DISTANCE = 25.0f;
// The ball's velocity seen within this many cycles of a kick heard beside their player still
// shows whether it runs as the kick said: the see and the ball's noise drift apart over longer.
constexpr unsigned int SAID_RUN_STEPS = 15;
// A ball seen running within this (m/cycle) of the velocity a kick said, besides the larger of
// the see's velocity error (SituationJudge::MOTION_CHANGE_PER_METRE a metre off) and the ball's
// own noise in a step, runs as said. In replays of matches a wider margin passed their
// dribbler's weak kick in our kick's step for none.
constexpr float SAID_RUN_ERROR = 0.05f;
// The server moves the ball with a random push of up to its noise rate times its speed on each
// axis: this many times that in all.
constexpr float NOISE_AXES_FACTOR = 1.4142f;
// A ball seen running off what our tackle beside their player said by more than this many times
// the margin of a run as said was kicked by theirs too. In replays of matches the tackle's own
// reckoning and the sight put the ball it alone touched up to twice that margin off, rarely
// more; two in three of the tackles that their kick in the same step joined ran off by more.
constexpr float TACKLE_JOINED_FACTOR = 2.5f;
// A kick beside their player runs as it said within the margin of a run as said widened by this
// much (m/cycle) per metre of the sight: seen from afar the see's velocity is off by more than
// the change of distance's rounding alone. In a match our kick's ball, seen 27 m off, ran
// 0.38 m/cycle off what the kick said, which it alone had touched, and a back pass followed.
constexpr float KICK_SAID_SIGHT_PER_METRE = 0.005f;
// A ball seen within this (metres) of where the kicker's report put it, besides the see's error
// (SituationJudge::SIGHT_ERROR_RATE of its distance), went as the kick sent it: the kick's
// noise, the ball's and the report's rounding.
constexpr float REPORT_ERROR = 0.5f;
// A ball turned into our penalty area at least this fast (m/cycle) was kicked or tackled there:
// a player it runs into leaves it at a tenth of its speed. Our player's kick or tackle that
// sends it there is said as such, not in a routine report, its course reckoned as the kicker
// saw the ball: up to this much (metres) off the area's lines.
constexpr float SENT_INTO_AREA_SPEED = 1.0f;
constexpr float SAID_INTO_AREA_MARGIN = 1.0f;
// Our penalty area's bounds (metres).
constexpr float OUR_GOAL_X = -52.5f;
constexpr float OUR_PENALTY_AREA_X = -36.0f;
constexpr float PENALTY_AREA_HALF_WIDTH = 20.16f;
// A player seen at most this many cycles ago stands about where the model holds it.
constexpr unsigned int SEEN_LATELY = 3;
// A ball the model holds at most this coarsely (metres) stands where a report or the last
// sight put it.
constexpr float UNSEEN_BALL_DEVIATION = 1.0f;
// A ball running at least this fast (m/cycle) runs faster than a dribble keeps it: a kick on
// it turns it by more than the see's error.
constexpr float UNDRIBBLED_SPEED = 1.5f;
// A ball that left a place at least this fast (m/cycle) was kicked off from there: a dribble's
// kick, or one that stops it, leaves it slower by the feet of the players there, one of whom
// may touch it next (in matches our tackle right after their dribbler's kick).
constexpr float LAUNCH_SPEED = 2.0f;

// The opponents restart play: the server forgets our side's last touch.
bool theyRestart(PlayMode mode)
{
    return isOpponentsSetPlay(mode) || mode == GOAL_KICK_OPP || mode == KICK_OFF_OPP;
}

enum class Toucher
{
    NOBODY,
    TEAMMATE,
    OPPONENT,
    // Both sides touched it in one step: the server forgets the back passer.
    BOTH
};

// Where the ball may have been touched: `count` places, the first `firstStepBack` cycles
// before now, each next one a cycle earlier; a player touched it from within `reach`
// (metres) of one, or `markReach` when seen with a kick or tackle mark. `push` is the turn of
// its velocity as seen now (metres per cycle), `decay` the ball's: a turn at the place i
// cycles back pushed it by `push` / `decay` to the i.
struct Places
{
    std::array<Vector, BackPassJudge::MAX_UNSEEN_GAP> spots;
    unsigned int count = 0;
    unsigned int firstStepBack = 0;
    float reach = 0.0f;
    float markReach = 0.0f;
    Vector push;
    float decay = 1.0f;
    // The see time of the ball's velocity sighting before the turn (now at the ball).
    unsigned int turnedSince = 0;
    // Seen from so far that the players' places alone name no toucher of ours.
    bool far = false;
    // Teammates (bit i for number i + 1) known not to have turned the ball: left out of the
    // players by the places. Their marks still count.
    unsigned int leftOut = 0;
};

// Distances (metres) from a spot to the nearest player of a side seen in this see with each
// kind of mark, with its number or without (the see gives the mark to both); infinity for
// nobody.
struct Marks
{
    // A kick mark: a kick in the step before the see.
    float kicking = NOBODY_NEAR;
    // A tackle mark: it stays while the tackler is frozen.
    float tackling = NOBODY_NEAR;
    // A tackle mark not seen on that player in an earlier see: it may date the step before
    // this see, as a kick mark does.
    float newTackling = NOBODY_NEAR;
    // A tackle mark on a player seen unmarked since the ball's velocity before the turn: its
    // tackle came within the gap.
    float tacklingInGap = NOBODY_NEAR;

    void takeNearer(const Marks& other)
    {
        kicking = std::min(kicking, other.kicking);
        tackling = std::min(tackling, other.tackling);
        newTackling = std::min(newTackling, other.newTackling);
        tacklingInGap = std::min(tacklingInGap, other.tacklingInGap);
    }
};

// What one see shows of who stood by the places: distances (metres) to the nearest player of
// each kind, infinity for nobody. Our number 1 (the agent) is never among them.
struct Evidence
{
    // Teammates 2 to 11 and every opponent whose position is known, where each stood then (one
    // seen running taken back along its pace).
    float teammateThen = NOBODY_NEAR;
    float opponentThen = NOBODY_NEAR;
    // Teammates 2 to 11 and opponents seen in this see, where they stand now.
    float teammateSeen = NOBODY_NEAR;
    float opponentSeen = NOBODY_NEAR;
    // Teammates and opponents seen in this see with each kind of mark.
    Marks ours;
    Marks theirs;
    // Every player of that side within mark reach (teammates) or reach (opponents) of a place
    // was seen in this see with its team named, and so with any mark it had.
    bool teammateMarksSeen = true;
    bool opponentMarksSeen = true;
    // Of the players seen with their bodies that stood within a tackle's reach of a place,
    // facing it, with the turn there a push their tackle could give: the least angle (degrees)
    // between that push and such a player's body on each side, NO_TACKLE for none. Both sides'
    // foul tackles show no mark.
    float teammateTacklePush = NO_TACKLE;
    float opponentTacklePush = NO_TACKLE;
    // The agent stood alone nearest to a place, within reach of it.
    bool agentAlone = false;
};

// Where `player` stood `stepsBack` cycles before now. A player seen moving has run on since:
// taken back at the pace it runs now (a chaser that runs on past a kicker that stopped is not
// the kicker).
Vector placeThen(const WorldModel& worldModel, const Player& player, unsigned int stepsBack)
{
    if (stepsBack != 0 && player.getVelSeeTime() == worldModel.getCurTime() && player.getDecay() > 0.0f)
        return player.getPos() - player.getVel() * (static_cast<float>(stepsBack) / player.getDecay());
    return player.getPos();
}

// The marks of `team`'s players seen in this see by `spot`; `turnedSince` the see time of the
// ball's velocity before the turn. Our player numbered `skipped` (0: none) is left out.
Marks marksNear(const WorldModel& worldModel, const Vector& spot, TeamId team, unsigned int turnedSince,
                unsigned int skipped = 0)
{
    Marks marks;
    const unsigned int now = worldModel.getCurTime();
    const auto note = [&](const Player& player) {
        if (player.getSeeTime() != now || !(player.isKicking() || player.isTackling()))
            return;
        const float distance = player.getPos().getDistanceTo(spot);
        if (player.isKicking())
            marks.kicking = std::min(marks.kicking, distance);
        if (!player.isTackling())
            return;
        marks.tackling = std::min(marks.tackling, distance);
        if (player.getTackleSeenSince() == now)
            marks.newTackling = std::min(marks.newTackling, distance);
        if (player.getUnmarkedSeenTime() != 0 && player.getUnmarkedSeenTime() >= turnedSince)
            marks.tacklingInGap = std::min(marks.tacklingInGap, distance);
    };
    for (unsigned int n = team == TI_TMM ? 1 : 0; n < FULL_PLAYERS; ++n)
        if (!worldModel.getFullPlayer(team, n).isBody() && !(team == TI_TMM && n + 1 == skipped))
            note(worldModel.getFullPlayer(team, n));
    // A teammate seen without its number may be the one left out.
    if (team == TI_TMM && skipped != 0)
        return marks;
    for (unsigned int n = 0; n < WorldModel::HALF_PLAYERS_PER_TEAM; ++n)
        note(worldModel.getHalfPlayer(team, n));
    return marks;
}

// Whether `team`'s player at index `i` (number i + 1) is one of our players in `leftOut` (bit i
// for number i + 1).
bool isLeftOut(TeamId team, unsigned int i, unsigned int leftOut)
{
    return team == TI_TMM && (leftOut >> i & 1u) != 0;
}

// BackPassJudge::nearestKnownTo, our players in `leftOut` (bit i for number i + 1) aside.
float nearestKnown(const WorldModel& worldModel, const Vector& spot, TeamId team, bool withGoalie,
                   unsigned int stepsBack, unsigned int leftOut)
{
    float nearest = NOBODY_NEAR;
    for (unsigned int i = withGoalie ? 0 : 1; i < FULL_PLAYERS; ++i)
    {
        const Player& player = worldModel.getFullPlayer(team, i);
        // A player never seen or lost stands at the origin at first, which says nothing.
        if (player.isBody() || !(player.getPosDeviation() < Object::UNKNOWN_POS_DEVIATION) ||
            isLeftOut(team, i, leftOut))
            continue;
        nearest = std::min(nearest, placeThen(worldModel, player, stepsBack).getDistanceTo(spot));
    }
    // A player seen in this see without its number (too far for it) stands there too.
    for (unsigned int i = 0; i < WorldModel::HALF_PLAYERS_PER_TEAM; ++i)
    {
        const Player& player = worldModel.getHalfPlayer(team, i);
        if (player.isValid() && player.getSeeTime() == worldModel.getCurTime())
            nearest = std::min(nearest, placeThen(worldModel, player, stepsBack).getDistanceTo(spot));
    }
    return nearest;
}

// Whether every player by `spot` (within `reach`) that may be of `team` was seen in this see
// with its team named: the see marks every such player, numbered or not, so none of them
// played the ball unseen. A player seen without its team shows no mark.
bool allMarksSeen(const WorldModel& worldModel, TeamId team, const Vector& spot, float reach)
{
    const unsigned int now = worldModel.getCurTime();
    const auto near = [&](const Player& player) { return player.getPos().getDistanceTo(spot) < reach; };
    for (unsigned int n = team == TI_TMM ? 1 : 0; n < FULL_PLAYERS; ++n)
    {
        const Player& player = worldModel.getFullPlayer(team, n);
        if (player.isBody() || player.getPosDeviation() >= Object::UNKNOWN_POS_DEVIATION || !near(player))
            continue;
        if (player.getSeeTime() != now || !player.isMarkShown())
            return false;
    }
    for (unsigned int n = 0; n < WorldModel::HALF_PLAYERS_PER_TEAM; ++n)
    {
        const Player& player = worldModel.getHalfPlayer(team, n);
        if (player.isValid() && near(player) && (player.getSeeTime() != now || !player.isMarkShown()))
            return false;
    }
    for (unsigned int n = 0; n < WorldModel::QUARTER_PLAYER_COUNT; ++n)
        if (worldModel.getQuarterPlayer(n).isValid() && near(worldModel.getQuarterPlayer(n)))
            return false;
    return true;
}

// Of `team`'s players seen in this see with their bodies (our agent aside) that stood within
// `reach` of `spot` with it ahead (a tackle reaches forward only) `stepsBack` cycles before now,
// and could have given the ball the push `push` (metres per cycle) there, the least angle
// (degrees) between the push and such a player's body; NO_TACKLE for none. A tackle pushes the
// ball along the tackler's body turned by the command's angle, with less power the more it
// turns it (to half straight back; in a match our foul tackle pushed the ball at 2.3 m/cycle
// 95 degrees off the tackler's body).
float tacklePushAngle(const WorldModel& worldModel, TeamId team, const Vector& spot, float reach,
                      unsigned int stepsBack, const Vector& push, unsigned int leftOut)
{
    const float most = worldModel.getBall().getAccelMax();
    // The turn as seen is off by the sight of a moving ball and the server's noise.
    const float least = push.getMagnitude() * (1.0f - SituationJudge::MOTION_CHANGE_RATE) -
                        SituationJudge::MOTION_CHANGE_SPEED;
    float leastAngle = NO_TACKLE;
    for (unsigned int n = team == TI_TMM ? 1 : 0; n < FULL_PLAYERS; ++n)
    {
        const Player& player = worldModel.getFullPlayer(team, n);
        if (player.isBody() || player.getSeeTime() != worldModel.getCurTime() ||
            player.getRelativeBodyDir() == Object::NO_VALUE || isLeftOut(team, n, leftOut))
            continue;
        // An opponent seen with a mark is judged by it: a tackler is frozen since.
        if (team == TI_OPP && (player.isKicking() || player.isTackling()))
            continue;
        const Vector toSpot = spot - placeThen(worldModel, player, stepsBack);
        const float ballAngle = std::fabs(Degree::getDeltaAngle(toSpot.getDirection(), player.getBodyDir()));
        if (!(toSpot.getMagnitude() < reach) || !(ballAngle < 90.0f))
            continue;
        const float pushAngle = std::fabs(Degree::getDeltaAngle(push.getDirection(), player.getBodyDir()));
        if (least <= most * (1.0f - 0.5f * pushAngle / 180.0f))
            leastAngle = std::min(leastAngle, pushAngle);
    }
    return leastAngle;
}

// The distance (metres) from `spot` of the nearest of `team`'s players (with its number or
// without) seen from the see time `seenSince` on, the agent aside and any frozen by its
// tackle in the step `frozenAt` (0: none left out); infinity when there is none.
float nearestSeenTo(const WorldModel& worldModel, const Vector& spot, TeamId team, unsigned int seenSince,
                    unsigned int frozenAt = 0, unsigned int leftOut = 0)
{
    float nearest = NOBODY_NEAR;
    const unsigned int now = worldModel.getCurTime();
    // A tackle mark first seen before the step `frozenAt` and still shown a step before it: the
    // tackler stays frozen and kicks nothing in that step.
    const auto frozen = [&](const Player& player) {
        return frozenAt != 0 && player.isTackling() && player.getTackleSeenSince() != 0 &&
               player.getTackleSeenSince() < frozenAt && player.getSeeTime() + 1 >= frozenAt;
    };
    const auto seenLately = [&](const Player& player) {
        return player.getSeeTime() >= seenSince && player.getSeeTime() <= now && !frozen(player);
    };
    for (unsigned int n = 0; n < FULL_PLAYERS; ++n)
    {
        const Player& player = worldModel.getFullPlayer(team, n);
        if (!player.isBody() && seenLately(player) && !isLeftOut(team, n, leftOut))
            nearest = std::min(nearest, player.getPos().getDistanceTo(spot));
    }
    for (unsigned int n = 0; n < WorldModel::HALF_PLAYERS_PER_TEAM; ++n)
    {
        const Player& player = worldModel.getHalfPlayer(team, n);
        if (player.isValid() && seenLately(player))
            nearest = std::min(nearest, player.getPos().getDistanceTo(spot));
    }
    return nearest;
}

// Whether one of their players seen lately (and seen at all: a see time of 0 is never), not
// frozen by a tackle seen before this step, stands within `reach` metres of `spot`, widened by
// the sight's error at the spot's distance from the agent.
bool theirsSeenLatelyWithin(const WorldModel& worldModel, const Vector& spot, float reach)
{
    const unsigned int now = worldModel.getCurTime();
    const unsigned int seenSince = now > SEEN_LATELY ? now - SEEN_LATELY : 1u;
    const float distance = worldModel.getBody().getPos().getDistanceTo(spot);
    return nearestSeenTo(worldModel, spot, TI_OPP, seenSince, now) <
           reach + SituationJudge::SIGHT_ERROR_RATE * distance;
}

Evidence gather(const WorldModel& worldModel, const Places& places)
{
    Evidence evidence;
    const Vector& agent = worldModel.getBody().getPos();
    const unsigned int now = worldModel.getCurTime();
    for (unsigned int i = 0; i < places.count; ++i)
    {
        const Vector& spot = places.spots[i];
        const unsigned int stepsBack = places.firstStepBack + i;
        const float teammate = nearestKnown(worldModel, spot, TI_TMM, false, stepsBack, places.leftOut);
        const float opponent = BackPassJudge::nearestKnownTo(worldModel, spot, TI_OPP, true, stepsBack);
        const float agentThen = agent.getDistanceTo(spot);
        evidence.agentAlone = evidence.agentAlone || (agentThen < SituationJudge::BALL_CLOSE_DISTANCE &&
                                                      agentThen < teammate && agentThen < opponent);
        evidence.teammateThen = std::min(evidence.teammateThen, teammate);
        evidence.opponentThen = std::min(evidence.opponentThen, opponent);
        evidence.teammateSeen =
            std::min(evidence.teammateSeen, nearestSeenTo(worldModel, spot, TI_TMM, now, 0, places.leftOut));
        evidence.opponentSeen = std::min(evidence.opponentSeen, nearestSeenTo(worldModel, spot, TI_OPP, now));
        evidence.ours.takeNearer(marksNear(worldModel, spot, TI_TMM, places.turnedSince));
        evidence.theirs.takeNearer(marksNear(worldModel, spot, TI_OPP, places.turnedSince));
        evidence.teammateMarksSeen =
            evidence.teammateMarksSeen && allMarksSeen(worldModel, TI_TMM, spot, places.markReach);
        evidence.opponentMarksSeen = evidence.opponentMarksSeen && allMarksSeen(worldModel, TI_OPP, spot, places.reach);
        const Vector pushThen = places.push / std::pow(places.decay, static_cast<float>(stepsBack));
        const float tackleReach = std::min(places.reach, TACKLE_DISTANCE);
        evidence.teammateTacklePush = std::min(evidence.teammateTacklePush,
                                               tacklePushAngle(worldModel, TI_TMM, spot, tackleReach, stepsBack, pushThen,
                                                               places.leftOut));
        evidence.opponentTacklePush = std::min(evidence.opponentTacklePush,
                                               tacklePushAngle(worldModel, TI_OPP, spot, tackleReach, stepsBack, pushThen, 0));
    }
    return evidence;
}

// The side whose player stood nearest to a place, within the places' reach; a teammate wins a
// tie, and names nobody from afar.
Toucher nearestSide(const Evidence& evidence, const Places& places)
{
    if (evidence.teammateThen < places.reach && evidence.teammateThen <= evidence.opponentThen)
        return places.far ? Toucher::NOBODY : Toucher::TEAMMATE;
    if (evidence.opponentThen < places.reach)
        return Toucher::OPPONENT;
    return Toucher::NOBODY;
}

// Who a kind of mark names, seen `teammate` and `opponent` metres from a place at the nearest:
// both sides marked, nobody's ball; a teammate alone, ours; an opponent alone with every
// teammate by it seen unmarked, theirs (a tackle reaches farther than a kick, so a teammate
// nearer the ball need not have touched it); else NOBODY, no verdict.
Toucher byMarks(float teammate, float opponent, const Evidence& evidence, float markReach)
{
    if (teammate < markReach)
        return opponent < markReach ? Toucher::BOTH : Toucher::TEAMMATE;
    if (opponent < markReach && evidence.teammateMarksSeen)
        return Toucher::OPPONENT;
    return Toucher::NOBODY;
}

// Who turned the ball at one of the places traced back over `gap` cycles; `tackleLike`: as
// strong a change as our tackles give, the ball sent on as fast.
Toucher judgeChange(const Evidence& evidence, const Places& places, unsigned int gap, bool tackleLike)
{
    const float markReach = places.markReach;
    // Turned in the one step this see shows: kick marks and new tackle marks both date that
    // step, so one side's kick and the other's tackle in it are both sides' touches.
    if (gap == 1)
    {
        const Toucher toucher =
            byMarks(std::min(evidence.ours.kicking, evidence.ours.newTackling),
                    std::min(evidence.theirs.kicking, evidence.theirs.newTackling), evidence, markReach);
        if (toucher != Toucher::NOBODY)
            return toucher;
    }
    // Kick marks date the step before the see.
    const Toucher kicker = byMarks(evidence.ours.kicking, evidence.theirs.kicking, evidence, markReach);
    if (kicker != Toucher::NOBODY)
        return kicker;
    // A tackle mark stays while the tackler is frozen: it names the touch when the change came
    // in the one step this see shows. Over more steps, ours still shows a touch of ours that
    // may be the turn (a back pass costs more than a catch refused); theirs clears nothing.
    const Toucher tackler = byMarks(evidence.ours.tackling, evidence.theirs.tackling, evidence, markReach);
    if (gap == 1 && tackler != Toucher::NOBODY)
        return tackler;
    if (evidence.ours.tackling < markReach)
        return Toucher::TEAMMATE;
    // Their tackle came within the gap: it turned the ball, and a tackle sends it off out of
    // our player's reach at once. Our player beside it, though nearer, did not touch it last.
    if (gap <= BackPassJudge::MAX_MOTION_GAP && evidence.theirs.tacklingInGap < markReach)
        return Toucher::OPPONENT;
    // Turned at the agent: its bounce off the agent, nobody's touch (the agent's own kicks
    // count at the sense_body).
    if (evidence.agentAlone)
        return Toucher::NOBODY;
    // Both sides' tackles go out as fouls, which show no mark. A push along their unmarked
    // player's body, and nearer it than to the body of any of ours that could have tackled, was
    // their tackle: a tackle loses power as it turns the ball off the tackler's body.
    const bool theirTackle = tackleLike && evidence.opponentTacklePush <= ALONG_BODY_ANGLE &&
                             evidence.opponentTacklePush < evidence.teammateTacklePush;
    // A teammate facing a place within reach may have tackled it, though an opponent stood
    // nearer, when its tackle could give that push, unless an opponent by it shows a mark or
    // faced along the push. Seen in the one step after, an opponent seen unmarked did not kick
    // it; over more steps a kick's mark is gone by the see. Seen from afar, no verdict.
    if (tackleLike && !(std::min(evidence.theirs.kicking, evidence.theirs.tackling) < markReach) &&
        evidence.teammateTacklePush < NO_TACKLE && !theirTackle && (gap > 1 || evidence.opponentMarksSeen))
        return places.far ? Toucher::NOBODY : Toucher::TEAMMATE;
    // Both sides at a place, their marks gone or unseen: in a duel both kick the ball they
    // reach, and the referee then forgets the back passer, however long ago the see shows.
    // Not beside their tackler, frozen while ours may kick. A teammate's pass heard as it kicks
    // sets the flag, and the ball running on as the pass said shows no turn.
    const bool marksKnown = gap == 1 && evidence.teammateMarksSeen && evidence.opponentMarksSeen;
    if (!marksKnown && !(evidence.theirs.tackling < markReach) &&
        evidence.teammateThen < SituationJudge::BALL_CLOSE_DISTANCE &&
        evidence.opponentThen < SituationJudge::BALL_CLOSE_DISTANCE)
        return Toucher::BOTH;
    // Not both at it: their tackle, though ours stood nearer.
    if (theirTackle)
        return Toucher::OPPONENT;
    // Else the players' places at the time decide; from afar, only theirs.
    return nearestSide(evidence, places);
}

// The most steps before the see that a kick can have been, the ball seen `distance` metres off
// running at `speed` (metres per cycle): no kick leaves it faster than its top speed, and it
// slows by its decay each step. 0 when a kick further back can have left it so fast.
unsigned int stepsSinceKick(const Ball& ball, float speed, float distance)
{
    // The see's speed may be off by half what a change must exceed.
    const float least = speed - 0.5f * (SituationJudge::MOTION_CHANGE_SPEED +
                                        SituationJudge::MOTION_CHANGE_PER_METRE * distance);
    float earlier = ball.getSpeedMax() * ball.getDecay();
    for (unsigned int steps = 1; steps <= BackPassJudge::MAX_MOTION_GAP; ++steps)
    {
        earlier *= ball.getDecay();
        if (earlier < least)
            return steps;
    }
    return 0;
}

// Who plays the ball where it is now, with no turn of its motion seen. `runsPast`: seen running
// fast, unturned since its velocity was seen a few cycles before, or rolling since a cycle
// before; `kickHeard`: a teammate's kick announced as it kicked, the ball running on as
// it said.
Toucher judgeAtBall(const Evidence& evidence, const Places& places, bool velocitySeen, bool runsPast,
                    bool kickHeard)
{
    // One seen with a kick mark played it in the step before this see; a tackle mark may be
    // older than that, and the ball shows no tackle.
    const Toucher kicker = byMarks(evidence.ours.kicking, evidence.theirs.kicking, evidence, places.markReach);
    if (kicker != Toucher::NOBODY)
        return kicker;
    // It ran past the players by it: their pass running by our defender is still theirs.
    if (runsPast)
        return Toucher::NOBODY;
    // Else only a player seen within reach counts: one seen metres off from afar is most
    // often running by. No kick seen although its velocity was (a kick that hardly turns it
    // is lost in the noise): an opponent merely near it need not be playing it. From afar a
    // teammate by it names nobody.
    const Toucher nearest = nearestSide(evidence, places);
    if (velocitySeen)
        return nearest == Toucher::OPPONENT ? Toucher::NOBODY : nearest;
    // A ball too far for the see to give its velocity shows no kick at all: the side at it is
    // playing it, or the flag would outlive every kick of theirs out there. Both sides seen at
    // it contest it, and in a duel both kick the ball they reach; a pass heard runs past them.
    if (!kickHeard && evidence.teammateSeen < places.reach && evidence.opponentSeen < places.reach)
        return Toucher::BOTH;
    return nearest;
}

// A player's reach (metres) of a spot `distance` metres from the agent, as the agent sees
// them: seen from afar, the ball and the players by it may each be off by a few metres.
float sightReach(float distance)
{
    return SituationJudge::BALL_CLOSE_DISTANCE + SituationJudge::SIGHT_ERROR_RATE * distance;
}

// The ball's speed (metres per cycle) as far as this see tells: its velocity seen now, else as
// fast as a ball runs.
float seenSpeed(const Ball& ball)
{
    return ball.getVelSeeTime() == ball.getSeeTime() ? ball.getVel().getMagnitude() : ball.getSpeedMax();
}

// The ball where it is now, as the one place, `speed` its speed (metres per cycle). A mark seen
// now dates to the step before the see, and the ball has run a step on since.
Places placesAtBall(const WorldModel& worldModel, float speed)
{
    const float distance = worldModel.getBody().getPos().getDistanceTo(worldModel.getBall().getPos());
    const float reach = sightReach(distance);
    Places atBall;
    atBall.spots[0] = worldModel.getBall().getPos();
    atBall.count = 1;
    atBall.turnedSince = worldModel.getCurTime();
    atBall.reach = SituationJudge::BALL_CLOSE_DISTANCE;
    atBall.markReach = reach + TACKLE_EXTRA_REACH + speed;
    atBall.far = distance > FAR_PLACES_DISTANCE;
    return atBall;
}

// Who the kick marks seen by the ball at `atBall` name, gathered alone: the sees that judge by
// them alone run often.
Toucher kickerByMarks(const WorldModel& worldModel, const Places& atBall)
{
    const Vector& spot = atBall.spots[0];
    Evidence evidence;
    evidence.ours = marksNear(worldModel, spot, TI_TMM, atBall.turnedSince);
    evidence.theirs = marksNear(worldModel, spot, TI_OPP, atBall.turnedSince);
    evidence.teammateMarksSeen = allMarksSeen(worldModel, TI_TMM, spot, atBall.markReach);
    return byMarks(evidence.ours.kicking, evidence.theirs.kicking, evidence, atBall.markReach);
}

// Whether the ball, seen `distance` metres off, ran on unturned from where an earlier see
// placed it `steps` cycles before, sent off from there by a kick: traced back along its
// motion now, it comes within both sightings' error of that place and the velocity's error
// over those steps, and it left that place at least at LAUNCH_SPEED.
bool runsOnFrom(const WorldModel& worldModel, const Vector& earlier, unsigned int steps, float distance)
{
    const Ball& ball = worldModel.getBall();
    const float decay = ball.getDecay() > 0.0f ? ball.getDecay() : 1.0f;
    Vector spot = ball.getPos();
    Vector back = ball.getVel();
    for (unsigned int i = 0; i < steps; ++i)
    {
        back = back / decay;
        spot = spot - back;
    }
    if (back.getMagnitude() < LAUNCH_SPEED)
        return false;
    const float earlierDistance = worldModel.getBody().getPos().getDistanceTo(earlier);
    const float tolerance =
        SituationJudge::SIGHT_ERROR_RATE * std::max(distance, earlierDistance) +
        static_cast<float>(steps) * (SituationJudge::MOTION_CHANGE_SPEED + SituationJudge::MOTION_CHANGE_PER_METRE * distance);
    return spot.getDistanceTo(earlier) <= tolerance;
}

// Whether the ball seen `distance` metres off, turned `gap` steps back, was sent into our
// penalty area (up to SAID_INTO_AREA_MARGIN inside its lines) by a kick or tackle, which the
// teammate that gave it would have said.
bool runsSaidIntoOurArea(const Ball& ball, unsigned int gap, float distance)
{
    const Vector& vel = ball.getVel();
    const float speed = vel.getMagnitude();
    const float decay = ball.getDecay();
    if (gap == 0 || !(decay > 0.0f && decay < 1.0f))
        return false;
    // Its speed a step after the turn, less what the see may add.
    const float launched = speed / std::pow(decay, static_cast<float>(gap - 1)) -
                           (SituationJudge::MOTION_CHANGE_SPEED + SituationJudge::MOTION_CHANGE_PER_METRE * distance);
    if (!(launched >= SENT_INTO_AREA_SPEED))
        return false;
    return BackPassJudge::rollsIntoOurArea(ball, SAID_INTO_AREA_MARGIN);
}

// Our players 2 to 11 (bit i for number i + 1) whose routine reports were heard for each of
// the last `gap` steps: none of them sent the ball into our area in them.
unsigned int reportedElsewhere(const WorldModel& worldModel, unsigned int gap)
{
    const unsigned int now = worldModel.getCurTime();
    unsigned int reported = 0;
    if (now <= gap)
        return reported;
    for (unsigned int i = 1; i < FULL_PLAYERS; ++i)
    {
        const BackPassJudge::RoutineRun& run = worldModel.getRoutineRun(i);
        if (run.since != 0 && run.since <= now - gap && run.until + 1 >= now)
            reported |= 1u << i;
    }
    return reported;
}

// The flag after a judgement that named `toucher`: our side's touch sets it, theirs or both
// sides' clear it, nobody leaves it as it was.
bool flagAfter(Toucher toucher, bool backPass)
{
    switch (toucher)
    {
    case Toucher::TEAMMATE:
        return true;
    case Toucher::OPPONENT:
    case Toucher::BOTH:
        return false;
    case Toucher::NOBODY:
        break;
    }
    return backPass;
}

// How far (m/cycle) the ball seen now runs off the velocity `said` by our kick `steps` cycles
// ago, and the margin within which it runs as said; none when the sight cannot tell: too late,
// so slow that a dribble's touch hides in it, or turned by a bounce off the agent.
struct SaidRun
{
    float off = 0.0f;
    float margin = 0.0f;
};

std::optional<SaidRun> saidRun(const WorldModel& worldModel, const Vector& said, unsigned int steps)
{
    const Ball& ball = worldModel.getBall();
    if (steps > SAID_RUN_STEPS || ball.getVel().getMagnitude() < RUNNING_PAST_SPEED ||
        worldModel.getBody().isBallCollided())
        return std::nullopt;
    const Vector expected = said * std::pow(ball.getDecay(), static_cast<float>(steps));
    const float distance = worldModel.getBody().getPos().getDistanceTo(ball.getPos());
    // Seen near, the velocity is as exact as the ball's noise lets it be (in a match our foul
    // tackle by our keeper, their kick voided, ran 0.18 m/cycle off what it said); seen from
    // afar, the see's error covers that noise.
    const float noise = NOISE_AXES_FACTOR * ball.getRand() * expected.getMagnitude();
    SaidRun run;
    run.off = (ball.getVel() - expected).getMagnitude();
    run.margin = SAID_RUN_ERROR + std::max(noise, SituationJudge::MOTION_CHANGE_PER_METRE * distance);
    return run;
}

} // namespace

bool BackPassJudge::rollsIntoOurArea(const Ball& ball, float inset)
{
    const Vector& pos = ball.getPos();
    const Vector& vel = ball.getVel();
    const float speed = vel.getMagnitude();
    // Metres along its course, from here to as far as it still rolls; a ball at rest stays.
    double enter = 0.0;
    double leave = speed > 0.0f ? speed / (1.0f - ball.getDecay()) : 0.0;
    const Vector along = speed > 0.0f ? vel / speed : Vector(0.0f, 0.0f);
    const float halfWidth = PENALTY_AREA_HALF_WIDTH - inset;
    return clipToSlab(pos.getX(), along.getX(), OUR_GOAL_X, OUR_PENALTY_AREA_X - inset, enter, leave) &&
           clipToSlab(pos.getY(), along.getY(), -halfWidth, halfWidth, enter, leave);
}

BackPassJudge::RoutineRun BackPassJudge::afterRoutineReport(const RoutineRun& run, unsigned int step)
{
    if (run.until != 0 && (run.until == step || run.until + 1 == step))
        return RoutineRun{run.since, step};
    return RoutineRun{step, step};
}

float BackPassJudge::nearestKnownTo(const WorldModel& worldModel, const Vector& spot, TeamId team, bool withGoalie,
                                    unsigned int stepsBack)
{
    return nearestKnown(worldModel, spot, team, withGoalie, stepsBack, 0);
}

bool BackPassJudge::isBesideThem(const WorldModel& worldModel, const Vector& kickedFrom)
{
    return theirsSeenLatelyWithin(worldModel, kickedFrom, PASS_DUEL_DISTANCE);
}

bool BackPassJudge::afterKickHeard(bool besideThem, bool tackle)
{
    return tackle || !besideThem;
}

bool BackPassJudge::isUnchallenged(const WorldModel& worldModel, const Vector& kickedFrom)
{
    if (theirsSeenLatelyWithin(worldModel, kickedFrom, TACKLE_DISTANCE))
        return false;
    const float distance = worldModel.getBody().getPos().getDistanceTo(kickedFrom);
    const float tackleReach = TACKLE_DISTANCE + SituationJudge::SIGHT_ERROR_RATE * distance;
    for (unsigned int n = 0; n < FULL_PLAYERS; ++n)
    {
        const Player& player = worldModel.getFullPlayer(TI_OPP, n);
        if (player.getPosDeviation() < Object::UNKNOWN_POS_DEVIATION &&
            player.getPos().getDistanceTo(kickedFrom) - player.getPosDeviation() < tackleReach)
            return false;
    }
    return true;
}

bool BackPassJudge::afterKickBesideThem(const WorldModel& worldModel, bool backPass, const Vector& said,
                                        unsigned int steps)
{
    if (theyRestart(worldModel.getPlayMode()))
        return false;
    const std::optional<SaidRun> run = saidRun(worldModel, said, steps);
    const float distance = worldModel.getBody().getPos().getDistanceTo(worldModel.getBall().getPos());
    return (run && run->off <= run->margin + KICK_SAID_SIGHT_PER_METRE * distance) || backPass;
}

bool BackPassJudge::afterTackleBesideThem(const WorldModel& worldModel, bool backPass, const Vector& said,
                                          unsigned int steps)
{
    if (theyRestart(worldModel.getPlayMode()))
        return false;
    const std::optional<SaidRun> run = saidRun(worldModel, said, steps);
    return !(run && run->off > TACKLE_JOINED_FACTOR * run->margin) && backPass;
}

bool BackPassJudge::afterKickReported(const WorldModel& worldModel, bool backPass, const ReportedBall& report)
{
    if (!backPass || report.reporter < 2 || report.reporter > FULL_PLAYERS)
        return backPass;
    const Player& kicker = worldModel.getFullPlayer(TI_TMM, report.reporter - 1);
    const unsigned int now = worldModel.getCurTime();
    if (kicker.isBody() || kicker.getSeeTime() != now || !kicker.isKicking())
        return backPass;
    const Ball& ball = worldModel.getBall();
    const Vector& agent = worldModel.getBody().getPos();
    const float distance = agent.getDistanceTo(ball.getPos());
    const float kickerDistance = agent.getDistanceTo(kicker.getPos());
    // The kicker stood at the ball: its mark is that kick.
    if (!(kicker.getPos().getDistanceTo(ball.getPos()) <
          sightReach(std::max(distance, kickerDistance)) + ball.getVel().getMagnitude()))
        return backPass;
    const float off = ball.getPos().getDistanceTo(report.ball);
    if (!(off > REPORT_ERROR + SituationJudge::SIGHT_ERROR_RATE * distance))
        return backPass;
    const float tackleReach = TACKLE_DISTANCE + SituationJudge::SIGHT_ERROR_RATE * kickerDistance;
    return !(nearestKnownTo(worldModel, kicker.getPos(), TI_OPP, true, 1) < tackleReach);
}

bool BackPassJudge::afterSeeWithoutBall(const WorldModel& worldModel, bool backPass)
{
    if (theyRestart(worldModel.getPlayMode()))
        return false;
    const Ball& ball = worldModel.getBall();
    if (!(ball.getPosDeviation() < UNSEEN_BALL_DEVIATION))
        return backPass;
    return flagAfter(kickerByMarks(worldModel, placesAtBall(worldModel, ball.getVel().getMagnitude())), backPass);
}

bool BackPassJudge::isKickMarkedAtBall(const WorldModel& worldModel)
{
    return kickerByMarks(worldModel, placesAtBall(worldModel, seenSpeed(worldModel.getBall()))) != Toucher::NOBODY;
}

bool BackPassJudge::afterSenseBody(const WorldModel& worldModel, bool backPass)
{
    if (theyRestart(worldModel.getPlayMode()))
        return false;
    // The agent's own kick or tackle the sense_body counts was carried out: the server counts
    // a goalkeeper's own kick as one by its side, and calls a back pass on its catch.
    const Body& body = worldModel.getBody();
    if (body.isKickCountChanged() || body.isTackleCountChanged())
        return true;
    return backPass;
}

bool BackPassJudge::afterSee(const WorldModel& worldModel, bool backPass, const Vector& velocityBefore,
                             unsigned int velocityGap, const HeardKick& heard, const MarkedKick& markedKick)
{
    const bool announced = heard.kicker != 0;
    if (theyRestart(worldModel.getPlayMode()))
        return false;
    // The ball ran into the agent in the step before: the turn seen is its bounce, which the
    // referee takes for no touch and which hides any turn before it. Judged by the players by
    // it, the bounce beside a teammate would pass for that teammate's touch.
    if (worldModel.getBody().isBallCollided())
        return backPass;
    const Ball& ball = worldModel.getBall();
    const Vector& pos = ball.getPos();
    const Vector& vel = ball.getVel();
    const float distance = worldModel.getBody().getPos().getDistanceTo(pos);
    const float reach = sightReach(distance);
    const bool velocitySeen = ball.getVelSeeTime() == ball.getSeeTime();
    // With no velocity seen lately to set against, a ball running faster than a kick further
    // back leaves it was kicked within those steps (one seen running past the players by it
    // now was not kicked by them).
    unsigned int gap = velocityGap;
    Vector before = velocityBefore;
    if (velocitySeen && !announced && (velocityGap == 0 || velocityGap > MAX_UNSEEN_GAP))
    {
        const unsigned int steps = stepsSinceKick(ball, vel.getMagnitude(), distance);
        if (steps != 0)
        {
            gap = steps;
            before = Vector(0.0f, 0.0f);
        }
    }
    // A kick seen by its mark within the gap, already judged, turned the ball, which has run on
    // from where that see placed it: a touch after it would have turned it again. Traced back
    // over the whole gap, the turn would come out at the places of the players by the kick.
    const bool kickSeenInGap = markedKick.gap != 0 && markedKick.gap < gap &&
                               runsOnFrom(worldModel, markedKick.ball, markedKick.gap, distance);
    const bool changed = velocitySeen && gap != 0 && gap <= MAX_UNSEEN_GAP && !kickSeenInGap &&
                         SituationJudge::isBallMotionChanged(before, vel, distance);
    const Places atBall = placesAtBall(worldModel, seenSpeed(ball));
    // A teammate's kick heard as it kicked, the ball seen running otherwise than it said. With
    // none of theirs by the kick, the kicker's own reckoning of the ball was off, and its mark
    // names the touch. Beside their player the kick was not the step's only touch, and both
    // sides' touches in one step leave the ball nobody's: the kicker's own mark is the kick
    // heard, and only the agent's own kick or tackle in that step, another teammate's kick
    // mark or our player at the ball now makes it ours.
    if (changed && announced)
    {
        // Seen in the kick's own step running on as before the message, which told of a turn:
        // the kick missed the ball (in a match their tackle had just sent it off), and the flag
        // stands as it stood before.
        if (heard.inKickStep && heard.runKnown && !SituationJudge::isBallMotionChanged(heard.runBefore, vel, distance) &&
            SituationJudge::isBallMotionChanged(heard.runBefore, velocityBefore, distance))
            return heard.flagBefore;
        // Seen in the kick's own step with none of theirs within a tackle of it, nobody else
        // touched the ball: the kicker reckoned it wrongly (in a match the ball had just run
        // into it), unseen or not, and the kick was ours.
        if (heard.unchallenged && heard.inKickStep)
            return true;
        const Body& body = worldModel.getBody();
        if (heard.beside && (body.isKickCountChanged() || body.isTackleCountChanged()))
            return true;
        Evidence evidence = gather(worldModel, atBall);
        if (heard.beside)
            evidence.ours.kicking =
                marksNear(worldModel, atBall.spots[0], TI_TMM, atBall.turnedSince, heard.kicker).kicking;
        return judgeAtBall(evidence, atBall, velocitySeen, false, false) == Toucher::TEAMMATE;
    }
    if (changed)
    {
        // Turned within the gap: where the ball was at each cycle of it, traced back along its
        // new motion (the turn's place is one of them).
        Places places;
        places.count = gap;
        places.firstStepBack = 1;
        places.reach = reach;
        places.markReach = reach + TACKLE_EXTRA_REACH;
        places.push = vel - before;
        places.turnedSince = worldModel.getCurTime() - gap;
        places.far = distance > FAR_PLACES_DISTANCE;
        // Sent into our area: not by a teammate whose reports of those steps were routine.
        if (runsSaidIntoOurArea(ball, gap, distance))
            places.leftOut = reportedElsewhere(worldModel, gap);
        Vector spot = pos;
        Vector back = vel;
        const float decay = ball.getDecay() > 0.0f ? ball.getDecay() : 1.0f;
        places.decay = decay;
        for (unsigned int i = 0; i < gap; ++i)
        {
            back = back / decay;
            spot = spot - back;
            places.spots[i] = spot;
        }
        const float sinceKick = std::pow(decay, static_cast<float>(gap - 1));
        const bool tackleLike = (vel - before).getMagnitude() >= MIN_TACKLE_PUSH * sinceKick &&
                                vel.getMagnitude() >= MIN_TACKLE_SPEED * sinceKick;
        const Toucher toucher = judgeChange(gather(worldModel, places), places, gap, tackleLike);
        if (toucher == Toucher::TEAMMATE)
            return true;
        // The marks date the step before this see, however long the gap.
        if (toucher == Toucher::BOTH)
            return false;
        if (gap <= MAX_MOTION_GAP)
            return toucher != Toucher::OPPONENT && backPass;
        // Unseen longer, one of ours may have touched it after their player: the ball is
        // judged as it is now, as when no change is seen.
    }
    // Rolling on unturned since its velocity was seen a step before, the ball was touched by
    // nobody in that step: the player nearest it now need not be playing it (their dribbler's
    // ball between two touches, our defender by it).
    const float speed = vel.getMagnitude();
    const bool runsPast = velocitySeen && !changed && gap != 0 && gap <= MAX_MOTION_GAP &&
                          (speed >= RUNNING_PAST_SPEED || (gap == 1 && speed >= ROLLING_SPEED));
    Evidence evidence = gather(worldModel, atBall);
    // Running on unturned faster than a dribble keeps it, since its velocity was seen (not as
    // a teammate announced it) a few steps before: a kick mark by it is a kick that missed the
    // ball, which the see marks too.
    if (runsPast && !announced && speed >= UNDRIBBLED_SPEED)
        evidence.ours.kicking = evidence.theirs.kicking = NOBODY_NEAR;
    return flagAfter(judgeAtBall(evidence, atBall, velocitySeen, runsPast, announced), backPass);
}
