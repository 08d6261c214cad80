/*
 * Works out which player type each opponent has, mainly by elimination. Every cycle the current
 * model is compared with earlier copies in the history to detect turns, dashes and kicks; a
 * candidate type that could not have done what was seen is excluded, and types for which an action
 * looks maximal gain score. The best remaining type is then chosen, and a change in any choice
 * produces a new freeform text. The current cycle must already be saved in the history when
 * execute runs, because -1 is taken as the previous cycle and the tests look up the cycle after it
 * by time.
 */
#include "coach/OppTypes.h"

#include <cmath>

#include "coach/CoachWorldModel.h"
#include "coach/CoachWorldModelHistory.h"
#include "foundation/ConfigGroup.h"
#include "foundation/Degree.h"
#include "foundation/Logger.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Player.h"

namespace
{

// Exact comparison of two body directions; a value that is not a number never matches.
bool sameDirection(float a, float b)
{
    // A mismatch is what checkForTurns calls a turn, while checkForDashes demands a match, so one
    // step between two cycles is never taken for both.
    return a == b;
}

} // namespace

// Every opponent starts as type 0 and sure, which keeps it out of all observation. Watching begins
// once informOppChangePlayerType reopens that player.
OppTypes::OppTypes(const CoachWorldModel* worldModel, const CoachWorldModelHistory& history)
    : Task(worldModel, history)
{
    // The resets below cover only the candidate types; this loop gives every slot a defined value.
    for (int i = 0; i < OPPONENTS; ++i)
        for (int type = 0; type < TYPE_SLOTS; ++type)
        {
            typeExcluded[i][type] = false;
            typeScore[i][type] = 0;
        }
    for (int i = 0; i < OPPONENTS; ++i)
        resetPlayerForFirstTime(i);
}

OppTypes::~OppTypes() = default;

bool OppTypes::execute(bool)
{
    LogStream& log = *logger.mainLog;
    log << "OppTypes execute" << std::endl;
    // The tests need the parameters of the candidate types: until the server has announced
    // them all nothing is observed (the cycle is not stopped on a missing type).
    if (!initialized && candidateTypesReceived())
        initialize();
    for (int i = 0; i < OPPONENTS; ++i)
    {
        const Player& opponent = worldModel->getFullPlayer(TI_OPP, static_cast<unsigned int>(i));
        // A goalkeeper is pinned to type 0 again each cycle, even after a reported change. This
        // has to precede the checks, which skip players marked as sure.
        if (opponent.isAlive() && opponent.isGoalie())
            resetPlayerForFirstTime(i);
    }
    if (initialized)
    {
        checkForTurns();
        checkForDashes();
        checkForKicks();
    }
    else
        log << "OppTypes: waiting for the player types" << std::endl;
    // Runs also before initialisation, when the flags set by the resets are all it needs. The text
    // is rebuilt only when some choice changed.
    if (find())
        setFreeForm();
    return true;
}

// Writes one character per opponent in order of uniform number, which gives a digit for types 0 to
// 9. If only number 2 has type 3, the text is "(T 03000000000)".
void OppTypes::setFreeForm()
{
    freeFormString = "(T ";
    for (int i = 0; i < OPPONENTS; ++i)
        freeFormString += static_cast<char>('0' + foundOppType[i]);
    freeFormString += ')';
    freeFormReady = true;
}

// Numbers outside the team are ignored; 0 has to be refused before 1 is subtracted for the index.
void OppTypes::informOppChangePlayerType(unsigned int uniformNumber)
{
    if (uniformNumber >= 1 && uniformNumber <= OPPONENTS)
        resetPlayer(static_cast<int>(uniformNumber) - 1);
}

bool OppTypes::candidateTypesReceived() const
{
    for (int type = 0; type < CANDIDATE_TYPES; ++type)
        if (!worldModel->isPlayerTypeReceived(static_cast<unsigned int>(type)))
            return false;
    return true;
}

// Copies what the tests need from the server and player type parameters. It is run once, after all
// candidate types are known, because the two maxima are taken over all of them.
void OppTypes::initialize()
{
    const ConfigGroup& server = worldModel->getServerParam();
    serverValues = TypeInfo::ServerValues(server);
    ballDecay = server["ball_decay"].asFloat();
    tackleDist = server["tackle_dist"].asFloat();
    const float ballSize = serverValues.ballSize;
    maxPlayerDecay = 0;
    maxKickableDistance = 0;
    for (int type = 0; type < CANDIDATE_TYPES; ++type)
    {
        TypeInfo& info = typeInfos[type];
        info.setByPlayerType(worldModel->getPlayerType(static_cast<unsigned int>(type)));
        if (info.playerDecay > maxPlayerDecay)
            maxPlayerDecay = info.playerDecay;
        // Distance between the centres of player and ball at which a kick is still possible: size
        // 0.3, margin 0.7 and ball size 0.085 would give 1.085.
        const float kickable = info.playerSize + info.kickableMargin + ballSize;
        if (kickable > maxKickableDistance)
            maxKickableDistance = kickable;
    }
    initialized = true;
}

void OppTypes::resetPlayerForFirstTime(int i)
{
    *logger.mainLog << "OppTypes: resetPlayerForFirstTime " << i << std::endl;
    typeExcluded[i][0] = false;
    // A small lead that makes type 0 the choice while no type has evidence, since the others start
    // at 0 and find needs a strictly higher score.
    typeScore[i][0] = 0.01f;
    for (int type = 1; type < CANDIDATE_TYPES; ++type)
    {
        typeExcluded[i][type] = true;
        typeScore[i][type] = 0;
    }
    // With the other types excluded only one candidate remains, so find keeps this flag true.
    foundSure[i] = true;
    foundOppType[i] = 0;
}

// Makes every candidate possible again and forgets all evidence, so that the player is observed
// from scratch. Used for a reported type change and when find has no candidate left.
void OppTypes::resetPlayer(int i)
{
    *logger.mainLog << "OppTypes: resetPlayer " << i << std::endl;
    typeExcluded[i][0] = false;
    typeScore[i][0] = 0.01f;
    for (int type = 1; type < CANDIDATE_TYPES; ++type)
    {
        typeExcluded[i][type] = false;
        typeScore[i][type] = 0;
    }
    foundSure[i] = false;
    foundOppType[i] = 0;
}

// `t` is an absolute own time, not a distance; a time outside the stored range stops the process.
const Player& OppTypes::opponentAt(int i, unsigned int t) const
{
    return history[static_cast<int>(t)]->getFullPlayer(TI_OPP, static_cast<unsigned int>(i));
}

// Needs the cycle after `t` to be saved as well.
const Player& OppTypes::opponentAfter(int i, unsigned int t) const
{
    return opponentAt(i, t + 1);
}

// Calls `visit` for each opponent whose type is still open and who is alive in all compared
// cycles. With `back` 1 the oldest player passed is null; with 2 it comes from history[-2].
// Callers must check the history size first, since a missing copy stops the process.
template <typename Visit>
void OppTypes::forEachWatched(int back, Visit visit) const
{
    const CoachWorldModel& before = *history[-1];
    const CoachWorldModel* earlier = back >= 2 ? history[-2] : nullptr;
    for (int i = 0; i < OPPONENTS; ++i)
    {
        const unsigned int index = static_cast<unsigned int>(i);
        const Player& now = worldModel->getFullPlayer(TI_OPP, index);
        const Player& then = before.getFullPlayer(TI_OPP, index);
        const Player* first = earlier ? &earlier->getFullPlayer(TI_OPP, index) : nullptr;
        if (!foundSure[i] && now.isAlive() && then.isAlive() && (!first || first->isAlive()))
            visit(i, first, then, now);
    }
}

bool OppTypes::isIgnoredByPlayMode(unsigned int refereeWindow, const char* check) const
{
    const PlayMode playMode = worldModel->getPlayMode();
    // With a window of 2 and a referee call at time 50, times 50 to 52 are ignored and 53 is the
    // first to be checked. The listed play modes are ignored however old the call is.
    if (worldModel->getCurTime() - worldModel->getRefereeHearTime() <= refereeWindow
        || playMode == BEFORE_KICK_OFF || playMode == GOAL || playMode == GOAL_OPP)
    {
        *logger.mainLog << "OppTypes: Ignoring " << check << " because of playmode" << std::endl;
        return true;
    }
    *logger.mainLog << "OppTypes: checking " << std::endl;
    return false;
}

void OppTypes::checkForTurns()
{
    LogStream& log = *logger.mainLog;
    log << "OppTypes: checkForTurns " << std::endl;
    if (history.getSize() <= 2)
        return;
    const CoachWorldModel& before = *history[-1];
    // Turns have their own condition instead of isIgnoredByPlayMode: both play modes must be the
    // same in the two cycles.
    if (before.getPlayMode() != worldModel->getPlayMode()
        || before.getVirtualPlayMode() != worldModel->getVirtualPlayMode())
        return;
    log << "OppTypes: checking " << std::endl;
    const unsigned beforeTime = before.getCurTime();
    forEachWatched(1, [&](int i, const Player*, const Player& then, const Player& now) {
        // The turn is filed under the earlier cycle, because informTurn compares that time with
        // the one after it.
        if (!sameDirection(then.getBodyDir(), now.getBodyDir()))
            informTurn(i, beforeTime);
    });
    if (history.getSize() <= 3)
        return;
    const unsigned earlierTime = history[-2]->getCurTime();
    // The first of two turns in consecutive cycles is tested as a maximal turn.
    forEachWatched(2, [&](int i, const Player* first, const Player& then, const Player& now) {
        // Both steps must be turns, but only the first, from `first` to `then`, is passed on for
        // scoring.
        if (!sameDirection(then.getBodyDir(), now.getBodyDir()) && !sameDirection(first->getBodyDir(), then.getBodyDir()))
            informMaxTurn(i, earlierTime);
    });
}

void OppTypes::checkForDashes()
{
    *logger.mainLog << "OppTypes: checkForDashes " << std::endl;
    // The size is tested first, so a short history returns without a play mode message in the log.
    if (history.getSize() <= 3 || isIgnoredByPlayMode(2, "checkForDashes"))
        return;
    // With no decay known no velocity change can be told a dash.
    if (maxPlayerDecay == 0)
        return;
    // A dash: no turn in that cycle and a change of velocity above what decay explains.
    auto dashed = [this](const Player& later, const Player& earlier) {
        // Dividing by the decay gives the velocity before it was applied, and subtracting the
        // earlier velocity leaves the acceleration. With decay 0.4, coasting from 0.4 to 0.16
        // gives 0, while going from 0.4 to 0.36 gives 0.9 - 0.4 = 0.5, a dash. The type is still
        // unknown, so the largest decay of all candidates stands in.
        return sameDirection(earlier.getBodyDir(), later.getBodyDir())
               && (later.getVel() * (1 / maxPlayerDecay) - earlier.getVel()).getMagnitude() > 0.3f;
    };
    const unsigned beforeTime = history[-1]->getCurTime();
    forEachWatched(1, [&](int i, const Player*, const Player& then, const Player& now) {
        if (dashed(now, then))
            informDash(i, beforeTime);
    });
    if (history.getSize() <= 4)
        return;
    const unsigned earlierTime = history[-2]->getCurTime();
    // The first of two dashes in consecutive cycles is tested as a full-power dash.
    forEachWatched(2, [&](int i, const Player* first, const Player& then, const Player& now) {
        if (dashed(now, then) && dashed(then, *first))
            informMaxDash(i, earlierTime);
    });
}

void OppTypes::checkForKicks()
{
    *logger.mainLog << "OppTypes: checkForKicks " << std::endl;
    if (history.getSize() <= 2 || isIgnoredByPlayMode(1, "checkForKicks"))
        return;
    LogStream& log = *logger.mainLog;
    if (ballDecay == 0)
        return;
    const CoachWorldModel& before = *history[-1];
    // The same reckoning for the ball: with decay 0.94, rolling from 1.0 to 0.94 gives 0, while
    // 1.88 gives an acceleration of 1.0.
    const Vector accel = worldModel->getBall().getVel() * (1 / ballDecay) - before.getBall().getVel();
    // Written as a negation so that a result that is not a number also ends the check.
    if (!(accel.getMagnitude() > 0.2f))
        return;
    log << "OppTypes::Ball is kicked" << std::endl;

    // Counts possibilities, not players: someone within reach who also starts a tackle counts
    // twice. `kicker` is meaningful only when the count is exactly 1.
    int count = 0;
    int kicker = -1;
    for (TeamId team : {TI_OPP, TI_TMM})
    {
        const char* name = team == TI_OPP ? "   Opp " : "   Tmm ";
        for (int j = 0; j < OPPONENTS; ++j)
        {
            const Player& then = before.getFullPlayer(team, static_cast<unsigned int>(j));
            const Player& now = worldModel->getFullPlayer(team, static_cast<unsigned int>(j));
            if (!then.isAlive() || !now.isAlive())
                continue;
            const float distance = then.getDistance(before.getBall());
            // The widest reach of all candidates is used, so that no possible kicker is missed
            // while types are unknown.
            if (distance <= maxKickableDistance)
            {
                log << name << j + 1 << " is able to kick" << std::endl;
                ++count;
                if (team == TI_OPP)
                    kicker = j;
            }
            if (distance < tackleDist && !then.isTackling() && now.isTackling())
            {
                log << name << j + 1 << " is able to kick(tackle)" << std::endl;
                ++count;
                if (team == TI_OPP)
                    kicker = -1;
            }
        }
    }

    // A kick is evidence only when a single opponent can have made it by an ordinary kick. The
    // test of foundSure is needed here because this path does not go through forEachWatched.
    if (count == 0)
        log << "OppTypes: WHAT!!!!! ball kicked without kicker" << std::endl;
    else if (count > 1)
        log << "OppTypes: many kickers" << std::endl;
    else if (kicker == -1)
        log << "only teammate kickers or opponents tacklers" << std::endl;
    else if (foundSure[kicker])
        log << "foundSure = true" << std::endl;
    else
        informKick(kicker, before.getCurTime(), accel);
}

void OppTypes::informTurn(int i, unsigned int t)
{
    const Player& then = opponentAt(i, t);
    const Player& next = opponentAfter(i, t);
    const float angle = std::fabs(Degree::normalizeAngle(then.getBodyDir() - next.getBodyDir()));
    for (int type = 0; type < CANDIDATE_TYPES; ++type)
        if (!typeExcluded[i][type]
            && typeInfos[type].isAbleToTurn(then.getVel(), angle, serverValues) == 0)
            typeExcluded[i][type] = true;
}

// Raises scores but excludes nothing, as a turn below the maximum proves nothing against a type.
// Each hit closes a fifth of the gap to 100: from 0 the score goes to 20, 36 and 48.8, and never
// passes 100.
void OppTypes::informMaxTurn(int i, unsigned int t)
{
    const Player& then = opponentAt(i, t);
    const Player& next = opponentAfter(i, t);
    const float angle = std::fabs(Degree::normalizeAngle(then.getBodyDir() - next.getBodyDir()));
    for (int type = 0; type < CANDIDATE_TYPES; ++type)
        if (!typeExcluded[i][type] && typeInfos[type].isMaxTurn(then.getVel(), angle, serverValues))
            typeScore[i][type] += (100 - typeScore[i][type]) * 0.2f;
}

void OppTypes::informDash(int i, unsigned int t)
{
    const Player& then = opponentAt(i, t);
    const Player& next = opponentAfter(i, t);
    for (int type = 0; type < CANDIDATE_TYPES; ++type)
        if (!typeExcluded[i][type]
            && typeInfos[type].isAbleToDash(next.getVel(), then.getVel(), then.getBodyDir(), serverValues) == 0)
            typeExcluded[i][type] = true;
}

// Works like informMaxTurn with a tenth of the weight: from 0 the score goes to 2 and then 3.96,
// so it takes about eleven such dashes to match one maximal turn.
void OppTypes::informMaxDash(int i, unsigned int t)
{
    const Player& then = opponentAt(i, t);
    const Player& next = opponentAfter(i, t);
    for (int type = 0; type < CANDIDATE_TYPES; ++type)
        if (!typeExcluded[i][type]
            && typeInfos[type].isMaxDash(next.getVel(), then.getVel(), then.getBodyDir(), serverValues))
            typeScore[i][type] += (100 - typeScore[i][type]) * 0.02f;
}

// Ball and kicker both come from the cycle before the kick, since the acceleration was measured
// from that cycle to the next.
void OppTypes::informKick(int i, unsigned int t, Vector ballAccel)
{
    const CoachWorldModel& then = *history[static_cast<int>(t)];
    const Player& kicker = then.getFullPlayer(TI_OPP, static_cast<unsigned int>(i));
    for (int type = 0; type < CANDIDATE_TYPES; ++type)
        if (!typeExcluded[i][type]
            && typeInfos[type].isAbleToKick(kicker.getPos(), then.getBall().getPos(), kicker.getBodyDir(), ballAccel,
                                            worldModel->getFieldSide(), serverValues)
                   == 0)
            typeExcluded[i][type] = true;
}

bool OppTypes::find()
{
    LogStream& log = *logger.mainLog;
    bool changed = false;
    for (int i = 0; i < OPPONENTS; ++i)
    {
        int candidates = 0;
        // Lies below every possible score, so a value still negative after the loop means that no
        // candidate was left.
        float best = -1;
        int chosen = 0;
        for (int type = 0; type < CANDIDATE_TYPES; ++type)
        {
            if (typeExcluded[i][type])
                continue;
            ++candidates;
            // Strictly greater, so among equal scores the lowest type wins.
            if (typeScore[i][type] > best)
            {
                best = typeScore[i][type];
                chosen = type;
            }
        }
        // Every type excluded: the observations contradict each other, start again.
        if (best < 0)
        {
            resetPlayer(i);
            chosen = 0;
        }
        // Once true, the player is no longer observed until a reset. After a contradiction
        // `candidates` is 0, so the player stays open.
        foundSure[i] = candidates == 1;
        if (chosen != foundOppType[i])
        {
            foundOppType[i] = chosen;
            changed = true;
        }
    }
    // Eleven lines every cycle: built only when the log is written somewhere.
    for (int i = 0; i < OPPONENTS && log.isOutValid(); ++i)
    {
        log << "foundOppType p " << i + 1 << (foundSure[i] ? " =  " : " = (") << foundOppType[i]
            << (foundSure[i] ? "  <" : ") <") << typeScore[i][foundOppType[i]] << "> info:";
        // One letter per candidate type in order: Y still possible, N excluded.
        for (int type = 0; type < CANDIDATE_TYPES; ++type)
            log << (typeExcluded[i][type] ? 'N' : 'Y');
        log << std::endl;
    }
    return changed;
}
