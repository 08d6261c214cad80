/*
 * Feeds short logs of referee calls and player commands through the line reader into a tally and
 * checks the counts: set plays by how they ended, referee calls by kind and team, body commands
 * per player and cycle, turns and dashes in play. One helper reads the lines in order, adds them
 * and closes the tally before the tests look at it. The order of the lines matters, because a
 * referee call sets the mode in which the commands after it are counted. Side 0 is the left team,
 * side 1 the right.
 */
#include "tools/match/MatchTally.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

MatchTally tallyOf(const std::vector<std::string>& lines)
{
    MatchTally tally("L", "R");
    for (const std::string& text : lines)
    {
        TextLogLine line;
        // EXPECT, because gtest's ASSERT macros need a function returning void. A line that fails
        // to read is reported with its text and the loop goes on.
        EXPECT_TRUE(TextLogLine::read(text, line)) << text;
        tally.add(line);
    }
    // Must come after the last line: a set play still open there, such as a goal_kick_l at 590
    // with nothing after it, is expected under other once the tally is closed.
    tally.finish();
    return tally;
}

TEST(MatchTally, SetPlaysEndTakenDroppedOrOtherwise)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> lines;
        int side;
        int kind;
        int taken;
        int dropped;
        int other;
        // Cycles from the call to play_on, for plays that were taken: 25 - 10 = 15 in the first
        // row. The goal kick dropped after 100 cycles expects 0.
        long takenCycles;
    };
    // A repeated call keeps the first start, so the corner called at 10 and 12 and played at 20
    // lasts 10 cycles, not 8. The call just before decides the kind: free_kick_l is a
    // GOALIE_FREE_KICK after goalie_catch_ball_l, but a FREE_KICK after a foul.
    const Case cases[] = {
        {"kick-in taken", {"10,0\t(referee kick_in_l)", "25,0\t(referee play_on)"}, 0, MatchTally::KICK_IN, 1, 0, 0, 15},
        {"goal kick dropped",
         {"10,0\t(referee goal_kick_r)", "110,0\t(referee drop_ball)", "110,0\t(referee play_on)"},
         1, MatchTally::GOAL_KICK, 0, 1, 0, 0},
        {"free kick after a catch",
         {"50,0\t(referee goalie_catch_ball_l)", "50,0\t(referee free_kick_l)", "53,0\t(referee play_on)"},
         0, MatchTally::GOALIE_FREE_KICK, 1, 0, 0, 3},
        {"free kick after a foul, called in stopped time",
         {"411,0\t(referee foul_charge_r)", "411,31\t(referee free_kick_l)", "420,0\t(referee play_on)"},
         0, MatchTally::FREE_KICK, 1, 0, 0, 9},
        {"the same call again continues the set play",
         {"10,0\t(referee corner_kick_r)", "12,0\t(referee corner_kick_r)", "20,0\t(referee play_on)"},
         1, MatchTally::CORNER_KICK, 1, 0, 0, 10},
        {"a card does not end it",
         {"10,0\t(referee kick_in_l)", "11,0\t(referee yellow_card_r_4)", "12,0\t(referee play_on)"},
         0, MatchTally::KICK_IN, 1, 0, 0, 2},
        {"indirect free kick after offside",
         {"30,0\t(referee offside_l)", "30,0\t(referee indirect_free_kick_r)", "31,0\t(referee play_on)"},
         1, MatchTally::INDIRECT_FREE_KICK, 1, 0, 0, 1},
        {"ended by the end of the half", {"590,0\t(referee kick_in_l)", "600,0\t(referee time_up)"}, 0,
         MatchTally::KICK_IN, 0, 0, 1, 0},
        {"still open at the end of the log", {"590,0\t(referee goal_kick_l)"}, 0, MatchTally::GOAL_KICK, 0, 0, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const MatchTally tally = tallyOf(c.lines);
        // Walks both sides and the whole range of kinds, expecting zero outside the row's own
        // cell, so a play counted twice or for the wrong team fails too.
        for (int side = 0; side < 2; ++side)
        {
            for (int kind = 0; kind < MatchTally::SET_PLAY_KINDS; ++kind)
            {
                const MatchTally::SetPlays& plays = tally.team(side).setPlays[kind];
                const bool expected = side == c.side && kind == c.kind;
                EXPECT_EQ(plays.taken, expected ? c.taken : 0) << side << " " << MatchTally::setPlayName(kind);
                EXPECT_EQ(plays.dropped, expected ? c.dropped : 0) << side << " " << MatchTally::setPlayName(kind);
                EXPECT_EQ(plays.other, expected ? c.other : 0) << side << " " << MatchTally::setPlayName(kind);
                EXPECT_EQ(plays.takenCycles, expected ? c.takenCycles : 0) << side << " " << MatchTally::setPlayName(kind);
            }
        }
    }
}

TEST(MatchTally, RefereeCallsByKindAndTeam)
{
    const MatchTally tally = tallyOf({"0,5\t(referee kick_off_l)", "0,5\t(referee play_on)", "80,0\t(referee goal_l_1)",
                                      "80,51\t(referee kick_off_r)", "81,0\t(referee play_on)",
                                      "90,0\t(referee yellow_card_r_4)", "95,0\t(referee drop_ball)"});
    using Counts = std::array<int, 3>;
    // Counts stand in the order left, right, no side. The side letter is found before a trailing
    // number as well: goal_l_1 goes to the left slot of goal, yellow_card_r_4 to the right slot of
    // yellow_card.
    const std::map<std::string, Counts> expected = {
        {"kick_off", Counts{1, 1, 0}}, {"play_on", Counts{0, 0, 2}},     {"goal", Counts{1, 0, 0}},
        {"yellow_card", Counts{0, 1, 0}}, {"drop_ball", Counts{0, 0, 1}},
    };
    EXPECT_EQ(tally.refereeCalls(), expected);
    EXPECT_EQ(tally.firstPlayOnCycle(), 0);
}

TEST(MatchTally, BodyCommandsPerPlayerInPlayOnCycles)
{
    const MatchTally tally = tallyOf({
        "0,5\t(referee kick_off_l)",
        "0,5\tRecv L_1: (move -10 0)(move -10 0)",
        "0,5\t(referee play_on)",
        "1,0\tRecv L_1: (dash 100)(turn_neck 10)",
        "1,0\tRecv R_2: (turn_neck 10)(say \"(a)\")",
        "2,0\tRecv L_1: (kick 50 0)",
        "2,0\tRecv L_1: (tackle 30)",
        "2,0\tRecv R_2: (catch 10)",
        "3,0\t(referee kick_in_r)",
        "3,0\tRecv L_1: (dash 100)",
        "3,0\tRecv R_2: (turn 10)",
    });
    const MatchTally::BodyCommands& left1 = tally.team(0).players[1];
    const MatchTally::BodyCommands& right2 = tally.team(1).players[2];
    // Left 1 has one body command in cycle 1, since turn_neck does not count, and two in cycle 2,
    // kick and tackle, though they come on separate lines. Cycle 3 is left out because kick_in_r
    // comes before its dash.
    EXPECT_EQ((std::array<int, 3>{left1.none, left1.one, left1.more}), (std::array<int, 3>{0, 1, 1}));
    EXPECT_EQ((std::array<int, 3>{right2.none, right2.one, right2.more}), (std::array<int, 3>{1, 1, 0}));
    // The two moves before kick-off count too, outside play_on.
    EXPECT_EQ(tally.team(0).moreInAnyMode, 2);
    EXPECT_EQ(tally.team(1).moreInAnyMode, 0);
    EXPECT_FALSE(tally.team(0).playerSeen[2]);
}

TEST(MatchTally, OppositeTurnsAndBackwardDashesInPlayOn)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> lines;
        int oppositeTurns;
        int backwardDashes;
    };
    // A reversal needs turns of opposite sign by one player in neighbouring cycles, and the second
    // must not be too small: -50 passes, -30 does not. Turns of 60, -60 and 180 give 2, as the
    // middle one belongs to two pairs. A dash is backward with negative power or a direction
    // beyond 90 degrees either way: -91 counts, 90 does not.
    const Case cases[] = {
        {"reversal in consecutive cycles", {"1,0\tRecv L_3: (turn 60)", "2,0\tRecv L_3: (turn -50)"}, 1, 0},
        {"second turn too small", {"1,0\tRecv L_3: (turn 60)", "2,0\tRecv L_3: (turn -30)"}, 0, 0},
        {"same direction", {"1,0\tRecv L_3: (turn 60)", "2,0\tRecv L_3: (turn 90)"}, 0, 0},
        {"not consecutive cycles",
         {"1,0\tRecv L_3: (turn 60)", "2,0\tRecv L_3: (dash 50)", "3,0\tRecv L_3: (turn -60)"}, 0, 0},
        {"two players", {"1,0\tRecv L_3: (turn 60)", "2,0\tRecv L_4: (turn -60)"}, 0, 0},
        {"second cycle not play_on",
         {"1,0\tRecv L_3: (turn 60)", "2,0\t(referee kick_in_r)", "2,0\tRecv L_3: (turn -60)"}, 0, 0},
        {"back and forth three times",
         {"1,0\tRecv L_3: (turn 60)", "2,0\tRecv L_3: (turn -60)", "3,0\tRecv L_3: (turn 180)"}, 2, 0},
        {"backward dash", {"1,0\tRecv L_3: (dash -100)", "2,0\tRecv L_3: (dash -20 30)", "3,0\tRecv L_3: (dash 0)"}, 0, 2},
        {"dash towards the back", {"1,0\tRecv L_3: (dash 100 180)", "2,0\tRecv L_3: (dash 100 -91)", "3,0\tRecv L_3: (dash 100 90)"}, 0, 2},
        {"backward dash outside play_on", {"1,0\t(referee kick_in_l)", "2,0\tRecv L_3: (dash -100)"}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = {"0,1\t(referee play_on)"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        const MatchTally tally = tallyOf(lines);
        EXPECT_EQ(tally.team(0).oppositeTurns, c.oppositeTurns);
        EXPECT_EQ(tally.team(0).backwardDashes, c.backwardDashes);
    }
}

} // namespace
