/*
 * Turns text log lines into match figures step by step, a step being a run of lines with the same
 * cycle and stop. Referee lines move the play mode and the single set play that can be open;
 * player lines add to the step's body commands, which are folded into the players' figures when
 * the next step begins. The last step and a set play still open are therefore counted only by
 * finish(), which has to follow the last add(). Line order matters, since mode, last call and last
 * turns carry over from earlier lines.
 */
#include "tools/match/MatchTally.h"

#include <cmath>
#include <memory>
#include <utility>

#include "foundation/SExpression.h"

namespace
{

// Referee calls that announce something without changing the play mode.
bool isAnnouncement(std::string_view kind)
{
    return kind == "yellow_card" || kind == "red_card";
}

bool isBodyCommand(std::string_view head)
{
    return head == "turn" || head == "dash" || head == "kick" || head == "tackle" || head == "catch"
           || head == "move";
}

// A turn's moment must exceed this, in degrees, to count in a back-to-back reversal.
constexpr double REVERSAL_DEGREES = 45.0;

} // namespace

const char* MatchTally::setPlayName(int kind)
{
    // The order must follow SetPlayKind, whose values index this table.
    static const char* const names[SET_PLAY_KINDS] = {"kick-in",   "free kick", "indirect free kick",
                                                     "corner kick", "goal kick", "goalie free kick"};
    return kind >= 0 && kind < SET_PLAY_KINDS ? names[kind] : "?";
}

MatchTally::MatchTally(std::string leftName, std::string rightName) : names{std::move(leftName), std::move(rightName)}
{
    // Steps count from 0, so NO_STEP can never equal step - 1 and a player's first turn has no
    // predecessor.
    for (std::array<int, 12>& side : lastTurnStep)
        side.fill(NO_STEP);
}

int MatchTally::sideOf(std::string_view team) const
{
    // Left is tested first, so equal names resolve to the left team. Another name gives -1, and
    // add() drops the line.
    if (team == names[LEFT])
        return LEFT;
    if (team == names[RIGHT])
        return RIGHT;
    return -1;
}

void MatchTally::add(const TextLogLine& line)
{
    if (!anyStep || line.cycle != currentCycle || line.stop != currentStop)
    {
        // The old step has to be folded in first: startStep() clears the counts and the fixed mode
        // that endStep() reads.
        if (anyStep)
            endStep();
        startStep(line);
    }
    if (line.kind == TextLogLine::Kind::Referee)
    {
        referee(line.text, line.cycle);
        return;
    }
    const int side = sideOf(line.team);
    if (side < 0)
        return;
    if (line.kind == TextLogLine::Kind::Coach)
    {
        teams[side].coachSeen = true;
        return;
    }
    // A step counts as play_on when that is the mode in force as the first client's
    // commands of the step arrive: calls later in the step (a foul) change the next one.
    if (!stepModeFixed)
    {
        stepIsPlayOn = mode == "play_on";
        stepModeFixed = true;
    }
    // The uniform number indexes arrays of 12 directly, so it must already lie in 0 to 11.
    // endStep() reads 1 to 11.
    teams[side].playerSeen[line.number] = true;
    commands(side, line.number, line.text);
}

void MatchTally::finish()
{
    if (anyStep)
        endStep();
    anyStep = false;
    if (setPlayOpen)
    {
        ++teams[setPlaySide].setPlays[setPlayKind].other;
        setPlayOpen = false;
    }
}

void MatchTally::startStep(const TextLogLine& line)
{
    anyStep = true;
    currentCycle = line.cycle;
    currentStop = line.stop;
    ++step;
    stepModeFixed = false;
    for (std::array<int, 12>& side : stepBody)
        side.fill(0);
}

void MatchTally::endStep()
{
    // No player line fixed the mode in this step, so the mode after its last referee call decides.
    if (!stepModeFixed)
        stepIsPlayOn = mode == "play_on";
    for (int side = LEFT; side <= RIGHT; ++side)
    {
        Team& team = teams[side];
        for (int number = 1; number <= 11; ++number)
        {
            // Steps before a player's first line are not charged to it as steps without a command.
            if (!team.playerSeen[number])
                continue;
            const int count = stepBody[side][number];
            // Counted per player: two players with two commands each in one step add 2.
            if (count > 1)
                ++team.moreInAnyMode;
            if (!stepIsPlayOn)
                continue;
            BodyCommands& player = team.players[number];
            if (count == 0)
                ++player.none;
            else if (count == 1)
                ++player.one;
            else
                ++player.more;
        }
    }
}

void MatchTally::referee(std::string_view call, int cycle)
{
    // "kick_in_l" is kind "kick_in" of the left team; "goal_l_2" and "yellow_card_r_5"
    // carry a number behind the side.
    std::string_view kind = call;
    int side = NEITHER;
    // Searches the tokens from the back for a lone "l" or "r". In "goal_l_2" the token "2" is
    // passed over, then "l" gives kind "goal" and LEFT. "play_on" has no such token, so the whole
    // call stays the kind, under NEITHER.
    for (std::size_t end = call.size(); end > 0;)
    {
        const std::size_t start = call.rfind('_', end - 1);
        const std::string_view token =
            start == std::string_view::npos ? call.substr(0, end) : call.substr(start + 1, end - start - 1);
        if (start != std::string_view::npos && start > 0 && (token == "l" || token == "r"))
        {
            kind = call.substr(0, start);
            side = token == "l" ? LEFT : RIGHT;
            break;
        }
        if (start == std::string_view::npos)
            break;
        end = start;
    }
    ++calls[std::string(kind)][side];

    if (call == "time_over" && timeOver < 0)
        timeOver = cycle;
    // Returning here keeps mode, lastCall and an open set play untouched: a card between
    // "free_kick_l" and "play_on" does not end the free kick.
    if (isAnnouncement(kind))
        return;

    if (call == "play_on")
    {
        if (firstPlayOn < 0)
            firstPlayOn = cycle;
        if (setPlayOpen)
        {
            SetPlays& plays = teams[setPlaySide].setPlays[setPlayKind];
            ++plays.taken;
            // A set play called at cycle 100 with play_on at 130 adds 30.
            plays.takenCycles += cycle - setPlayStartCycle;
            setPlayOpen = false;
        }
    }
    else if (call == "drop_ball")
    {
        if (setPlayOpen)
            ++teams[setPlaySide].setPlays[setPlayKind].dropped;
        setPlayOpen = false;
    }
    else
    {
        int setKind = -1;
        if (side != NEITHER)
        {
            if (kind == "kick_in")
                setKind = KICK_IN;
            else if (kind == "free_kick")
                setKind = FREE_KICK;
            else if (kind == "indirect_free_kick")
                setKind = INDIRECT_FREE_KICK;
            else if (kind == "corner_kick")
                setKind = CORNER_KICK;
            else if (kind == "goal_kick")
                setKind = GOAL_KICK;
        }
        // The same call again continues the set play under way.
        if (!(setPlayOpen && setKind >= 0 && call == setPlayMode))
        {
            // Whatever else is called, be it a goal or another set play, ends the open one as
            // other. A repeated call skips this block, so the start cycle stays that of the first
            // call.
            if (setPlayOpen)
                ++teams[setPlaySide].setPlays[setPlayKind].other;
            setPlayOpen = setKind >= 0;
            if (setPlayOpen)
            {
                // After a catch the server gives the goalkeeper's team a free kick.
                const bool afterCatch = setKind == FREE_KICK
                                        && lastCall == (side == LEFT ? "goalie_catch_ball_l" : "goalie_catch_ball_r");
                setPlaySide = side;
                setPlayKind = afterCatch ? GOALIE_FREE_KICK : setKind;
                setPlayMode = std::string(call);
                setPlayStartCycle = cycle;
            }
        }
    }
    // Must come after the catch test above, which needs the call before this one.
    mode = std::string(call);
    lastCall = mode;
}

void MatchTally::commands(int side, int number, std::string_view text)
{
    Team& team = teams[side];
    unsigned int pos = 0;
    while (pos < text.size())
    {
        if (text[pos] == ' ' || text[pos] == '\t')
        {
            ++pos;
            continue;
        }
        // Text that does not parse ends the reading of this line; the commands before it stay
        // counted.
        const std::unique_ptr<SExpression> command = SExpression::parse(text, pos);
        if (!command)
            break;
        ++pos;
        const SExpAtomic* head = command->atomAt(0);
        if (head == nullptr || !isBodyCommand(head->asString()))
            continue;
        // Counted before the mode is checked, because moreInAnyMode needs the number in every
        // mode.
        ++stepBody[side][number];
        if (!stepIsPlayOn)
            continue;
        const std::string_view name = head->asString();
        const std::optional<float> value = command->floatAt(1);
        // A command without a finite first argument still counts as a body command, but not as a
        // turn or dash to judge.
        if (!value || !std::isfinite(*value))
            continue;
        if (name == "turn")
        {
            const double moment = *value;
            const double previous = lastTurnMoment[side][number];
            // Only play_on turns are remembered, so both turns lie in play_on and in adjoining
            // steps. Moments 60 then -50 count; 60 then -45 do not, as the limit must be exceeded.
            // A second turn in the same step is not compared with the first, but replaces it for
            // the next step.
            if (lastTurnStep[side][number] == step - 1 && std::fabs(previous) > REVERSAL_DEGREES
                && std::fabs(moment) > REVERSAL_DEGREES && (previous > 0) != (moment > 0))
                ++team.oppositeTurns;
            lastTurnStep[side][number] = step;
            lastTurnMoment[side][number] = moment;
        }
        else if (name == "dash")
        {
            // Backwards: a negative power, or a power towards the back.
            const std::optional<float> direction = command->floatAt(2);
            // One dash adds at most 1, even with both conditions true; a direction of exactly 90
            // is not backward.
            if (*value < 0 || (direction && std::fabs(*direction) > 90))
                ++team.backwardDashes;
        }
    }
}
