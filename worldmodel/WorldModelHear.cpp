// The world model: hear processing (referee play modes, teammates, the coach).

#include "worldmodel/WorldModel.h"

#include <cstring>
#include <iostream>

#include "foundation/Assert.h"
#include "foundation/SExpression.h"
#include "foundation/TextConversion.h"
#include "worldmodel/BackPassJudge.h"
#include "worldmodel/Body.h"
#include "worldmodel/WorldModelDetail.h"

namespace
{
// Length of "online_coach".
constexpr std::size_t COACH_PREFIX_LENGTH = 12;
// The coach's player-type advice holds one digit per opponent.
constexpr std::size_t TYPE_ADVICE_LENGTH = 11;
// One row of the referee table. `paired` rows are written with "_l" or "_r" after `text`
// and take the first value of a pair when that side is ours; `prefix` rows match any text
// that begins with theirs (the side letter included).
enum RefereeEffect
{
    RE_NONE,
    RE_PLAY_ON,
    RE_KICK_OFF,
    RE_PENALTY_ONFIELD,
    RE_PENALTY_SETUP,
    RE_DROP_BALL,
    RE_FOUL_CHARGE,
    RE_CARD
};
constexpr int KEEP = -1;
struct RefereeRow
{
    const char* text;
    bool paired;
    bool prefix;
    int playMode;        // value for our side, KEEP to leave it
    int virtualPlayMode; // value for our side, KEEP to leave it
    unsigned int remainCycles;
    RefereeEffect effect;
};
// For paired rows the opponents' value is the next one.
constexpr RefereeRow REFEREE_TABLE[] = {
    {"before_kick_off", false, false, BEFORE_KICK_OFF, KEEP, 0, RE_NONE},
    {"play_on", false, false, PLAY_ON, NO_VIRTUAL_PLAY_MODE, 0, RE_PLAY_ON},
    {"kick_off", true, false, KICK_OFF, KEEP, 200, RE_KICK_OFF},
    {"free_kick", true, false, FREE_KICK, KEEP, 200, RE_NONE},
    {"indirect_free_kick", true, false, FREE_KICK, INDIRECT_FREE_KICK, 200, RE_NONE},
    {"kick_in", true, false, KICK_IN, KEEP, 200, RE_NONE},
    {"offside", true, false, OFFSIDE, KEEP, 30, RE_NONE},
    {"goal_kick", true, false, GOAL_KICK, NO_VIRTUAL_PLAY_MODE, 200, RE_NONE},
    {"corner_kick", true, false, CORNER_KICK, KEEP, 200, RE_NONE},
    {"free_kick_fault", true, false, FREE_KICK_FAULT, KEEP, 30, RE_NONE},
    {"catch_fault", true, false, CATCH_FAULT, KEEP, 30, RE_NONE},
    {"penalty_setup", true, false, PENALTY_SETUP, NO_VIRTUAL_PLAY_MODE, 100, RE_PENALTY_SETUP},
    {"penalty_ready", true, false, PENALTY_READY, NO_VIRTUAL_PLAY_MODE, 50, RE_NONE},
    {"goal", true, true, GOAL, KEEP, 50, RE_NONE},
    {"drop_ball", false, false, KEEP, DROP_BALL, 0, RE_DROP_BALL},
    {"time_up_without_a_team", false, false, TIME_UP_WITHOUT_A_TEAM, KEEP, 0, RE_NONE},
    {"time_up", false, false, TIME_UP, KEEP, 0, RE_NONE},
    {"time_over", false, false, TIME_UP, KEEP, 0, RE_NONE},
    {"half_time", false, false, KEEP, HALF_TIME, 0, RE_NONE},
    {"time_extended", false, false, KEEP, TIME_EXTENDED, 0, RE_NONE},
    {"penalty_draw", false, false, KEEP, PENALTY_DRAW, 0, RE_NONE},
    {"goalie_catch_ball", true, false, KEEP, GOALIE_CATCH_BALL, 0, RE_NONE},
    {"foul", true, false, KEEP, FOUL, 0, RE_NONE},
    {"back_pass", true, false, BACK_PASS, KEEP, 0, RE_NONE},
    {"penalty_onfield", true, false, KEEP, PENALTY_ONFIELD, 0, RE_PENALTY_ONFIELD},
    {"penalty_miss", true, false, KEEP, PENALTY_MISS, 0, RE_NONE},
    {"penalty_score", true, false, KEEP, PENALTY_SCORE, 0, RE_NONE},
    {"penalty_winner", true, false, KEEP, PENALTY_WINNER, 0, RE_NONE},
    {"penalty_foul", true, false, KEEP, PENALTY_FOUL, 0, RE_NONE},
    {"penalty_taken", true, false, KEEP, PENALTY_TAKEN, 0, RE_NONE},
    {"foul_charge", true, false, FOUL_CHARGE, KEEP, 200, RE_FOUL_CHARGE},
    {"yellow_card", false, true, KEEP, KEEP, 0, RE_CARD},
    {"red_card", false, true, KEEP, KEEP, 0, RE_CARD},
};

// The set plays the server drops after "drop_ball_time" cycles. Its restart referee handles
// the kick-off as it handles the free kicks (a kick-off nobody takes ends in "drop_ball"),
// and the goalkeeper's free kick after a catch is a free kick. Before the kick-off, after a
// goal and in the short calls (offside, back pass, free-kick fault), which the server ends
// itself, it never drops the ball.
bool isDroppedSetPlay(PlayMode mode)
{
    switch (mode)
    {
    case KICK_OFF:
    case KICK_OFF_OPP:
    case FREE_KICK:
    case FREE_KICK_OPP:
    case KICK_IN:
    case KICK_IN_OPP:
    case GOAL_KICK:
    case GOAL_KICK_OPP:
    case CORNER_KICK:
    case CORNER_KICK_OPP:
        return true;
    default:
        return false;
    }
}

// Whether `text` matches `row`; `side` receives the side letter of a paired row.
bool matchesReferee(std::string_view text, const RefereeRow& row, char& side)
{
    const std::size_t length = std::strlen(row.text);
    if (text.compare(0, length, row.text) != 0 || text.size() < length)
        return false;
    if (!row.paired)
        return row.prefix || text.size() == length;
    if (text.size() < length + 2 || text[length] != '_' ||
        (text[length + 1] != 'l' && text[length + 1] != 'r'))
        return false;
    if (!row.prefix && text.size() != length + 2)
        return false;
    side = text[length + 1];
    return true;
}
} // namespace

using worldmodel_detail::mainLog;

// ---------------------------------------------------------------------------------------
// Hear processing

bool WorldModel::parseHear(const SExpression& message)
{
    resetHearedVarsBeforeHear();
    hearedPlanInfo.clear();

    const SExpAtomic* speakerAtom = message.atomAt(2);
    if (!message.isAtomAt(0, "hear") || !message.intAt(1) || speakerAtom == nullptr)
        return false;
    const std::string_view speaker = speakerAtom->asString();

    if (speaker == "referee")
    {
        if (message.atomAt(3) == nullptr)
            return false;
        // Every referee message counts as heard, an unknown text too.
        const bool known = parseRefereeHear(message);
        refereeHearTime = curTime;
        return known;
    }
    if (speaker.compare(0, COACH_PREFIX_LENGTH, "online_coach") == 0)
    {
        if (speaker.size() <= COACH_PREFIX_LENGTH)
            return false;
        const SExpression* content = message.listAt(3);
        if (content == nullptr)
            return false;
        // The character after "online_coach" is not examined.
        const bool ours =
            (fieldSide == SIDE_LEFT && speaker.compare(COACH_PREFIX_LENGTH + 1, 4, "left") == 0) ||
            (fieldSide == SIDE_RIGHT && speaker.compare(COACH_PREFIX_LENGTH + 1, 5, "right") == 0);
        if (ours)
            return parseTeammateCoachHear(*content);
        return true;
    }
    if (speaker == "self")
    {
        const SExpElement* said = message[3];
        if (said == nullptr)
            return false;
        if (said->type() == SEXP_ATOMIC)
            selfHear(std::string(static_cast<const SExpAtomic*>(said)->asString()));
        else
            selfHear(said->toString());
        return true;
    }

    // A player's voice: direction, "our" with the sender's number and the text, or "opp".
    const std::optional<int> direction = speakerAtom->asInt();
    if (!direction)
        return false;
    if (message.isAtomAt(3, "opp"))
        return message[4] != nullptr;
    if (!message.isAtomAt(3, "our"))
        return false;
    // In a shoot-out the field is mirrored for our field players or for our goalkeeper, never
    // for both (the decision layer's rule), so a teammate's positions may be in the other
    // frame: the goalkeeper's ball near its own goal would be taken for a ball near the other
    // one. The shoot-out needs none of them; the ball lies in sight.
    if (isShootOut())
        return message[5] != nullptr;
    const std::optional<int> sender = message.intAt(4);
    const SExpElement* said = message[5];
    // A teammate's number indexes the say handlers' tables: only 1 to 11 is heard.
    if (!sender || *sender < 1 || *sender > 11 || said == nullptr)
        return false;
    if (said->type() == SEXP_ATOMIC)
        teammateHear(static_cast<float>(*direction), static_cast<unsigned int>(*sender),
                     std::string(static_cast<const SExpAtomic*>(said)->asString()));
    else
        teammateHear(static_cast<float>(*direction), static_cast<unsigned int>(*sender),
                     said->toString());
    return true;
}

bool WorldModel::isSetPlayDropped() const
{
    return dropBallTime > 0 && isDroppedSetPlay(playMode);
}

unsigned int WorldModel::getDroppedSetPlayCycles() const
{
    if (!isSetPlayDropped())
        return 0;
    return curTime - refereeHearTime;
}

bool WorldModel::parseRefereeHear(const SExpression& message)
{
    const SExpAtomic* textAtom = message.atomAt(3);
    if (textAtom == nullptr)
        return false;
    const std::string_view text = textAtom->asString();
    playModeRemainCycle = 0;

    for (const RefereeRow& row : REFEREE_TABLE)
    {
        char side = 0;
        if (!matchesReferee(text, row, side))
            continue;
        // The pair's second value when the named side is the opponents'.
        const int theirs = side != 0 && !((side == 'l' && fieldSide == SIDE_LEFT) ||
                                          (side == 'r' && fieldSide == SIDE_RIGHT))
                               ? 1
                               : 0;
        if (row.playMode != KEEP)
        {
            playMode = static_cast<PlayMode>(row.playMode + theirs);
            setPlayTaker.playModeChanged(playMode);
        }
        if (row.virtualPlayMode != KEEP)
            virtualPlayMode = static_cast<VirtualPlayMode>(
                row.virtualPlayMode == NO_VIRTUAL_PLAY_MODE ? NO_VIRTUAL_PLAY_MODE
                                                            : row.virtualPlayMode + theirs);
        // A set play the server drops lasts no longer than its drop time.
        playModeRemainCycle =
            isDroppedSetPlay(playMode) ? boundBySetPlayDrop(row.remainCycles) : row.remainCycles;
        switch (row.effect)
        {
        case RE_PLAY_ON:
            playOnStartTime = curTime;
            break;
        case RE_KICK_OFF:
            ball->updateByHear(0.0f, 0.0f, 0.0f, 0.0f, *body);
            break;
        case RE_PENALTY_ONFIELD:
            shootOutGoal = side;
            break;
        case RE_PENALTY_SETUP:
            layBallOnPenaltySpot();
            break;
        case RE_DROP_BALL:
            ball->setPosDeviation(Object::UNKNOWN_POS_DEVIATION);
            ball->setSeePosDeviation(Object::UNKNOWN_POS_DEVIATION);
            ball->setValidPosDeviation(Object::UNKNOWN_POS_DEVIATION);
            break;
        case RE_FOUL_CHARGE:
        case RE_CARD:
            // One write a line: the team's processes share a console.
            std::cerr << TextConversion::toPrintable(text) + '\n';
            break;
        case RE_NONE:
            break;
        }
        return true;
    }
    std::cout << TextConversion::toPrintable(text) << std::endl;
    return false;
}

bool WorldModel::parseTeammateCoachHear(const SExpression& content)
{
    mainLog() << "WorldModel::parseTeammateCoachHear" << std::endl;
    if (!content.isAtomAt(0, "freeform"))
        return true;
    const SExpAtomic* textAtom = content.atomAt(1);
    if (textAtom == nullptr || textAtom->asString().size() < 2)
        return false;
    const std::string_view quoted = textAtom->asString();
    std::string enclosed;
    enclosed.reserve(quoted.size());
    enclosed += '(';
    enclosed.append(quoted, 1, quoted.size() - 2);
    enclosed += ')';
    const std::unique_ptr<SExpression> advice = SExpression::parse(enclosed);
    if (advice == nullptr)
        return false;

    for (int e = 0; e < advice->size(); ++e)
    {
        const SExpression* entry = advice->listAt(static_cast<unsigned int>(e));
        if (entry == nullptr || !entry->isAtomAt(0, "T"))
            continue;
        const SExpAtomic* digits = entry->atomAt(1);
        if (digits == nullptr || digits->asString().size() != TYPE_ADVICE_LENGTH)
            continue;
        for (unsigned int k = 0; k < TYPE_ADVICE_LENGTH; ++k)
        {
            const char c = digits->asString()[k];
            if (c < '0' || c > '9')
                continue;
            const unsigned int type = static_cast<unsigned int>(c - '0');
            if (!isPlayerTypeReceived(type))
                continue;
            fullPlayer(TI_OPP, k).setType(static_cast<int>(type), getPlayerType(type));
            mainLog() << "\tAOTR: Opp Num " << k + 1 << " setted to type " << type << std::endl;
        }
    }
    return true;
}

void WorldModel::layBallOnPenaltySpot()
{
    if (shootOutGoal == 0)
        return;
    // The server lays the ball there at every setup: whatever was seen or heard of it
    // before (the last round's ball, or a ball seen before the field was mirrored) is gone.
    const Point goal = fieldData.getGoalPos(shootOutGoal == 'l' ? 0 : 1);
    const float spotX = goal.x > 0.0f ? goal.x - penDistX : goal.x + penDistX;
    ball->updateByHear(spotX, goal.y, 0.0f, 0.0f, *body);
}

void WorldModel::selfHear(const std::string& message)
{
    sayHandler.selfHear(*this, message);
}

void WorldModel::teammateHear(float, unsigned int sender, const std::string& message)
{
    const Vector ballPos = ball->getPos();
    const Vector ballVel = ball->getVel();
    const bool runSeen = ball->getVelSeeTime() != 0 && ball->getVelSeeTime() + 1 >= curTime;
    const bool read = sayHandler.teammateHear(*this, sender, message);
    const auto moved = [](const Vector& a, const Vector& b) { return a.getX() != b.getX() || a.getY() != b.getY(); };
    if (moved(ball->getPos(), ballPos) || moved(ball->getVel(), ballVel))
        ballHeardTime = curTime;
    // A teammate announces its pass or clear as it kicks.
    const bool kickSaid = hearedHeader == 'A' || hearedHeader == 'B' || hearedHeader == 'T';
    if (read && kickSaid && sender != body->getUniNum())
    {
        setPlayTaker.touchedByOther();
        // Our side played the ball last: our keeper's catch of it would be a back pass, unless
        // their player at the ball kicked it too.
        const bool before = backPass;
        const bool theirsBy = BackPassJudge::isBesideThem(*this, ballPos);
        backPass = BackPassJudge::afterKickHeard(theirsBy, hearedTackle);
        LogStream& log = worldmodel_detail::mainLog();
        if (backPass != before && log.isOutValid())
            log << "Back pass " << (backPass ? "set" : "cleared") << " by our " << sender << "'s kick heard"
                << std::endl;
        kickAnnouncedTime = curTime;
        kickAnnounced.kicker = sender;
        kickAnnounced.beside = theirsBy && !hearedTackle;
        kickAnnounced.tackledBeside = theirsBy && hearedTackle;
        kickAnnounced.unchallenged = BackPassJudge::isUnchallenged(*this, ballPos);
        kickAnnounced.flagBefore = before;
        kickAnnounced.runKnown = runSeen;
        kickAnnounced.runBefore = ballVel;
        // The ball it announced, if the message gave one, tells later whether theirs kicked too.
        kickAnnouncedBall = ballHeardTime == curTime;
        kickAnnouncedVel = ball->getVel();
    }
}
