/*
 * Fills the coach's model from the server's global view and from hear messages, and copies and
 * logs that model. A global view passes through twice: the first pass checks the form of every
 * entry, and only when all of them pass does the second store goals, ball and players. Both passes
 * tell entries apart with the same helper, so a new kind of entry needs a case in each. Stored
 * objects and the referee hear time are stamped with curTime, which therefore has to be set before
 * a message is parsed.
 */
#include "coach/CoachWorldModel.h"

#include <cstdio>
#include <optional>

#include "foundation/Logger.h"
#include "foundation/SExpression.h"
#include "worldmodel/Ball.h"
#include "worldmodel/FieldGoal.h"
#include "worldmodel/Object.h"
#include "worldmodel/Player.h"

namespace
{

// Numbers after the name of each kind of entry.
constexpr unsigned int GOAL_VALUES = 2;
// Position and velocity, two numbers each.
constexpr unsigned int BALL_VALUES = 4;
// Position, velocity, body and neck direction; whatever follows these in a player entry is not
// required.
constexpr unsigned int PLAYER_VALUES = 6;

// The numbers read are thrown away, since only their readability counts. Values beyond the first
// `count` are not looked at, so a longer entry still passes.
bool hasValues(const SExpression& entry, unsigned int count)
{
    float value = 0.0f;
    for (unsigned int k = 0; k < count; ++k)
        if (!Object::entryValue(entry, k, value))
            return false;
    return true;
}

// The first character of an entry's name: 'g', 'p' or 'b' for the entries the global view
// holds; 0 when the entry is no list headed by a name list headed by an atom.
char entryKind(const SExpElement* element)
{
    if (element == nullptr || element->type() != SEXP_LIST)
        return 0;
    // The cast is valid only because the type was tested just above.
    const auto& entry = static_cast<const SExpression&>(*element);
    const SExpression* name = entry.listAt(0);
    const SExpAtomic* head = name ? name->atomAt(0) : nullptr;
    if (head == nullptr || head->asString().empty())
        return 0;
    return head->asString()[0];
}

// The player name's parts: team atom, uniform number 1..11, goalkeeper flag.
struct PlayerName
{
    // Points into the message being parsed and owns nothing, so a PlayerName must not outlive that
    // message.
    const SExpAtomic* team = nullptr;
    unsigned int number = 0;
    bool goalie = false;
};

// `out` is written only after every check has passed; a failure leaves it as the caller had it.
// Number 12, for example, returns false with the defaults still in place.
bool readPlayerName(const SExpression& entry, PlayerName& out)
{
    const SExpression* name = entry.listAt(0);
    if (name == nullptr)
        return false;
    const SExpAtomic* team = name->atomAt(1);
    const SExpAtomic* numberAtom = name->atomAt(2);
    if (team == nullptr || numberAtom == nullptr)
        return false;
    const std::optional<int> number = numberAtom->asInt();
    if (!number || *number < 1 || *number > static_cast<int>(WorldModel::TEAM_SIZE))
        return false;
    bool goalie = false;
    // The fourth part is optional, but when present it must be an atom. One that does not begin
    // with 'g' is accepted and simply means no goalkeeper.
    if (name->size() > 3)
    {
        const SExpAtomic* fourth = name->atomAt(3);
        if (fourth == nullptr)
            return false;
        goalie = !fourth->asString().empty() && fourth->asString()[0] == 'g';
    }
    out.team = team;
    out.number = static_cast<unsigned int>(*number);
    out.goalie = goalie;
    return true;
}

} // namespace

const char* const CoachWorldModel::UNKNOWN_TEAM_NAME = "NULL";

CoachWorldModel::CoachWorldModel() : leftTeam(UNKNOWN_TEAM_NAME), rightTeam(UNKNOWN_TEAM_NAME)
{
}

// The base copy has to be named here, or the inherited part would start out as a fresh model. A
// new member must be added both here and in copyFrom, because the history uses the constructor
// while it grows and copyFrom once it is full.
CoachWorldModel::CoachWorldModel(const CoachWorldModel& other)
    : WorldModel(other), leftTeam(other.leftTeam), rightTeam(other.rightTeam),
      playOnStartCycle(other.playOnStartCycle)
{
    *logger.mainLog << "CoachWorldModel copied." << std::endl;
}

CoachWorldModel::~CoachWorldModel() = default;

void CoachWorldModel::copyFrom(const CoachWorldModel& other, bool deleteOld)
{
    // Copying onto itself ends before the base class could work with `deleteOld` on objects that
    // are also the source.
    if (&other == this)
        return;
    WorldModel::copyFrom(other, deleteOld);
    leftTeam = other.leftTeam;
    rightTeam = other.rightTeam;
    playOnStartCycle = other.playOnStartCycle;
}

// ---------------------------------------------------------------------------------------------
// Global view

bool CoachWorldModel::isSeeGlobalReadable(const SExpression& message) const
{
    // Index 0 is the header and index 1 the time, so entries start at 2. A view without entries is
    // readable and changes no object.
    if (!message.isAtomAt(0, "see_global") || message.atomAt(1) == nullptr)
        return false;
    for (int i = 2; i < message.size(); ++i)
    {
        const SExpElement* element = message[static_cast<unsigned int>(i)];
        const char kind = entryKind(element);
        if (kind == 0)
            return false;
        const auto& entry = static_cast<const SExpression&>(*element);
        switch (kind)
        {
        case 'g':
            // Dereferencing the name is possible because entryKind returned a kind, which it does
            // only when the entry starts with a list. A goal must also be one that the field data
            // knows.
            if (fieldData.getGoalId(*entry.listAt(0)) == FieldData::NO_ID || !hasValues(entry, GOAL_VALUES))
                return false;
            break;
        case 'b':
            if (!hasValues(entry, BALL_VALUES))
                return false;
            break;
        case 'p':
        {
            PlayerName name;
            if (!readPlayerName(entry, name) || !hasValues(entry, PLAYER_VALUES))
                return false;
            break;
        }
        // One entry of an unknown kind makes the whole view unreadable, not just that entry.
        default:
            return false;
        }
    }
    return true;
}

bool CoachWorldModel::parseSeeGlobal(const SExpression& message)
{
    // Checked whole first, so that a message that cannot be read leaves the model as it was.
    if (!isSeeGlobalReadable(message))
        return false;
    for (int i = 2; i < message.size(); ++i)
    {
        const SExpElement* element = message[static_cast<unsigned int>(i)];
        // No check is needed before this cast, since the first pass has already refused anything
        // that is not a list.
        const auto& entry = static_cast<const SExpression&>(*element);
        switch (entryKind(element))
        {
        case 'g':
            // The result is dropped on purpose of the slot rule: a surplus goal returns false
            // here, yet the view still counts as read.
            parseGoal(entry);
            break;
        case 'p':
            parsePlayer(entry);
            break;
        case 'b':
            parseBall(entry);
            break;
        default:
            break;
        }
    }
    return true;
}

bool CoachWorldModel::parseGoal(const SExpression& entry)
{
    const SExpression* name = entry.listAt(0);
    // The model has two goal slots, filled in the order of the message; more are ignored.
    if (name == nullptr || goalsNum >= GOAL_COUNT)
        return false;
    if (!fieldGoals[goalsNum]->parseFullState(fieldData.getGoalId(*name), entry, curTime))
        return false;
    // A slot is taken only after its goal was parsed, so a failed entry leaves it for the next
    // one. The count only grows here; unless it is set back between views, later goals find no
    // slot.
    ++goalsNum;
    return true;
}

bool CoachWorldModel::parseBall(const SExpression& entry)
{
    return ball->parseFullState(entry, curTime);
}

bool CoachWorldModel::parsePlayer(const SExpression& entry)
{
    PlayerName name;
    if (!readPlayerName(entry, name))
        return false;
    // The atom's text still carries its quotes, hence the comparison with the quoted name. Any
    // other name makes the player an opponent.
    const TeamId team = name.team->asString() == quotedTeamName ? TI_TMM : TI_OPP;
    // Slots follow the uniform number, number 1 in slot 0, so a second entry for the same player
    // overwrites the first.
    return fullPlayer(team, name.number - 1).parseFullState(team, name.number, name.goalie, entry, curTime);
}

// ---------------------------------------------------------------------------------------------
// Hear

bool CoachWorldModel::parseHear(const SExpression& message)
{
    if (!message.isAtomAt(0, "hear") || message.atomAt(1) == nullptr)
        return false;
    const bool referee = message.isAtomAt(2, "referee");
    // A referee message names the play mode; a player's say names its sender in a list.
    if (referee ? message.atomAt(3) == nullptr : message.listAt(2) == nullptr)
        return false;

    // Comes after the form checks so that a rejected message keeps the values heard before.
    resetHearedVarsBeforeHear();
    if (!referee)
        return true;
    parseRefereeHear(message);
    // OppTypes measures its pause after a referee call from this time.
    refereeHearTime = curTime;
    if (message.isAtomAt(3, "play_on"))
    {
        // A time that is no cycle number counts as the cycle of the last global view.
        const std::optional<int> time = message.intAt(1);
        // "(hear 120 referee play_on)" gives 120. A negative time also falls back to curCycle, so
        // the cast to unsigned never sees one.
        playOnStartCycle = time && *time >= 0 ? static_cast<unsigned int>(*time) : curCycle;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Log

void CoachWorldModel::logObjects()
{
    // Leaves before any formatting when the log goes nowhere.
    LogStream& log = *logger.mainLog;
    if (!log.isOutValid())
        return;
    // Formatted into a buffer so that the log's own number format stays untouched.
    char line[512];
    std::snprintf(line, sizeof line, "Ball Pos(%.2f,%.2f) Vel(%.2f,%.2f)", ball->getPos().getX(),
                  ball->getPos().getY(), ball->getVel().getX(), ball->getVel().getY());
    log << line << std::endl;

    // Shares the one buffer with the ball line, so each text must be written to the log before the
    // next is formatted. snprintf cuts a text that is too long instead of running past the end.
    const auto playerLine = [&log, &line](const char* label, unsigned int number, const Player& player) {
        std::snprintf(line, sizeof line,
                      "%s%u Pos(%.2f,%.2f) Vel(%.2f,%.2f) Bod%.2f Hed%.2f Nec%.2f Tac%d%s", label, number,
                      player.getPos().getX(), player.getPos().getY(), player.getVel().getX(),
                      player.getVel().getY(), player.getBodyDir(), player.getHeadDir(),
                      player.getPointingDir(), player.isTackling() ? 1 : 0, player.isGoalie() ? " G" : "");
        log << line << std::endl;
    };
    for (unsigned int i = 0; i < TEAM_SIZE; ++i)
        if (fullPlayer(TI_TMM, i).isValid())
            playerLine("OurF", i + 1, fullPlayer(TI_TMM, i));
    for (unsigned int i = 0; i < TEAM_SIZE; ++i)
        if (fullPlayer(TI_OPP, i).isValid())
            playerLine("OppF", i + 1, fullPlayer(TI_OPP, i));
}
