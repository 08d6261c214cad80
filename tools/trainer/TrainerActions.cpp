/*
 * Gathers the commands by which a trainer changed the game from the text log, then looks up in the
 * game log where each moved object stood afterwards. The text log's lines must all go through add
 * first, because readGameLog places only the moves already gathered and goes through them once. It
 * walks both in step, in the order of their cycles, and picks up the play-mode changes on the way.
 * print then writes out what the two passes have left.
 */
#include "tools/trainer/TrainerActions.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include "foundation/SExpression.h"
#include "tools/common/BoundedLineReader.h"

namespace
{

// Takes the command's first word without its parenthesis. Commands that only set up the trainer's
// own session, such as init or eye, are not among these and are dropped.
bool isActing(std::string_view head)
{
    return head == "move" || head == "change_mode" || head == "recover" || head == "change_player_type";
}

// The object a move names: the ball, or a player as its team and number; false for
// anything else.
bool movedObject(const SExpression& move, bool& ball, std::string& team, int& number)
{
    // In "(move (player Ours 1) -50 0 0 0 0)" item 0 is the word move and item 1 the object's
    // list, from which the kind, the team and the number are read.
    const SExpression* object = move.listAt(1);
    const SExpAtomic* kind = object ? object->atomAt(0) : nullptr;
    if (kind == nullptr)
        return false;
    ball = kind->asString() == "ball";
    // Team and number stay as they were for the ball; the caller reads them only for a player.
    if (ball)
        return true;
    const SExpAtomic* name = object->atomAt(1);
    const std::optional<int> uniform = object->intAt(2);
    if (kind->asString() != "player" || name == nullptr || !uniform)
        return false;
    team = name->asString();
    number = *uniform;
    return true;
}

// For "Ours 1", -50, 0 and 12 this gives "Ours 1 at (-50.00, 0.00) in cycle 12". The name is
// joined outside the fixed buffer, so a long team name is not cut.
std::string placeText(const std::string& what, float x, float y, int cycle)
{
    char text[96];
    std::snprintf(text, sizeof text, " at (%.2f, %.2f) in cycle %d", x, y, cycle);
    return what + text;
}

} // namespace

void TrainerActions::add(const TextLogLine& line)
{
    if (line.kind != TextLogLine::Kind::Trainer)
        return;
    // One datagram may hold several commands: "(a ...)(b ...)".
    std::string_view rest = line.text;
    std::string_view command;
    while (TextLogLine::nextCommand(rest, command))
    {
        // The search starts behind the opening parenthesis and stops at a space or a closing one,
        // so "(recover)" yields "recover" just as "(move (ball) ...)" yields "move".
        const std::size_t headEnd = command.find_first_of(" )", 1);
        if (isActing(command.substr(1, headEnd - 1)))
            actions.push_back({line.cycle, std::string(command), std::string()});
    }
}

void TrainerActions::readGameLog(std::istream& gameLog)
{
    std::string left;
    std::string right;
    // Index of the first action not yet dealt with. It only moves forward, which relies on the
    // actions and the show lines both being in ascending order of cycle.
    std::size_t nextMove = 0;
    BoundedLineReader reader(gameLog);
    std::string_view text;
    while (reader.next(text))
    {
        // The cheap test of the prefix comes first, so that only the three kinds of line used here
        // are parsed.
        const bool isShow = text.rfind("(show ", 0) == 0;
        if (!isShow && text.rfind("(playmode ", 0) != 0 && text.rfind("(team ", 0) != 0)
            continue;
        const std::unique_ptr<SExpression> line = SExpression::parse(text);
        const std::optional<int> cycle = line ? line->intAt(1) : std::nullopt;
        if (!cycle)
            continue;
        if (!isShow)
        {
            const SExpAtomic* first = line->atomAt(2);
            if (first == nullptr)
                continue;
            // Only playmode and team lines get here, so the letter after the parenthesis tells
            // them apart.
            if (text[1] == 'p')
                playModes.push_back({*cycle, std::string(first->asString())});
            else if (const SExpAtomic* second = line->atomAt(3))
            {
                left = first->asString();
                right = second->asString();
            }
            continue;
        }
        // Each move that came before this cycle is placed as the game log shows it now.
        for (; nextMove < actions.size() && actions[nextMove].cycle < *cycle; ++nextMove)
        {
            // A move of cycle 12 is passed over by the show of cycle 12, as 12 < 12 is false, and
            // is looked up in the next later one, usually 13.
            Action& action = actions[nextMove];
            const std::unique_ptr<SExpression> move = SExpression::parse(action.command);
            bool ball = false;
            std::string team;
            int number = 0;
            const SExpAtomic* head = move ? move->atomAt(0) : nullptr;
            // Acting commands other than moves end here and keep an empty place.
            if (head == nullptr || head->asString() != "move" || !movedObject(*move, ball, team, number))
                continue;
            // Show lines name players by side, not by team, so the names from the last team line
            // translate. A team that matches neither gets '?', and its move stays without a place.
            const char side = team == left ? 'l' : team == right ? 'r' : '?';
            // Items 0 and 1 are the word show and the cycle; what follows without a leading id
            // list is skipped.
            for (int i = 2; i < line->size(); ++i)
            {
                const SExpression* object = line->listAt(static_cast<unsigned int>(i));
                const SExpression* id = object ? object->listAt(0) : nullptr;
                const SExpAtomic* idHead = id ? id->atomAt(0) : nullptr;
                if (idHead == nullptr)
                    continue;
                // Ball: ((b) X Y VX VY); player: ((SIDE N) TYPE STATE X Y ...).
                const bool isBall = idHead->asString() == "b";
                const bool isPlayer = !ball && idHead->asString().size() == 1 && idHead->asString()[0] == side
                                      && id->intAt(1) == number;
                if (ball ? !isBall : !isPlayer)
                    continue;
                const unsigned int at = ball ? 1u : 3u;
                const std::optional<float> x = object->floatAt(at);
                const std::optional<float> y = object->floatAt(at + 1);
                // A missing coordinate, or an object absent from this show, leaves the place empty
                // for good, since no later show is tried for this move.
                if (x && y)
                    action.placed = placeText(ball ? "ball" : team + " " + std::to_string(number), *x, *y, *cycle);
                break;
            }
        }
    }
}

void TrainerActions::print(std::ostream& out) const
{
    out << "\nTrainer: the commands the server took, and where the game log shows a moved object next\n";
    for (const Action& action : actions)
    {
        char cycle[24];
        std::snprintf(cycle, sizeof cycle, "  cycle %5d  ", action.cycle);
        out << cycle << action.command;
        // Empty for commands that are not moves and for moves the game log could not place; the
        // line then ends after the command.
        if (!action.placed.empty())
            out << "  ->  " << action.placed;
        out << "\n";
    }
    out << "Play-mode changes in the game log\n";
    if (playModes.empty())
        out << "  none\n";
    for (const PlayMode& change : playModes)
    {
        char cycle[24];
        std::snprintf(cycle, sizeof cycle, "  cycle %5d  ", change.cycle);
        out << cycle << change.mode << "\n";
    }
}
