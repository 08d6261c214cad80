/*
 * Runs short log texts through TrainerActions and compares the actions and play modes that come
 * out. A helper adds the text log's lines first and reads the game log afterwards, so the moves
 * are already known when the shows that place them arrive. One test uses well-formed logs, the
 * other broken ones.
 */
#include "tools/trainer/TrainerActions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

TrainerActions fromLogs(const std::vector<const char*>& textLog, const std::string& gameLog)
{
    TrainerActions trainer;
    for (const char* text : textLog)
    {
        TextLogLine line;
        // A line the reader refuses never reaches the trainer.
        if (TextLogLine::read(text, line))
            trainer.add(line);
    }
    std::istringstream in(gameLog);
    trainer.readGameLog(in);
    return trainer;
}

// The trainer's moves, play-mode change, recovery and type change are kept, its other
// commands and everyone else's passed over; each move is placed where the first later
// cycle of the game log shows the object, a player by its team's side.
TEST(TrainerActions, KeepsWhatTheTrainerDidAndWhereTheGameLogShowsIt)
{
    // The team line names Them first, so its player 4 is looked up as (l 4) and Ours 1 as (r 1).
    // The move of cycle 201 passes over show 1, although (l 4) is in it, and takes its place from
    // show 202.
    const TrainerActions trainer = fromLogs(
        {
            "0,360\tRecv Coach: (init (version 13.1))",
            "0,360\tRecv Coach: (eye on)(team_names)",
            "0,369\tRecv Coach: (move (player Ours 1) 10 10 20 0.5 0.5)",
            "0,369\tRecv Coach: (change_mode play_on)(move (ball) 0.00 0.00 0.00 1.00 1.00)",
            "0,369\tRecv Ours_1: (move -44.00 -0.00)(turn_neck 49.48)",
            "0,370\t(referee play_on)",
            "3,0\tRecv Coach: (change_player_type Ours 2 7)",
            "200,0\tRecv Coach: (recover)",
            "201,0\tRecv Coach: (move (player Them 4) -5 3)(move (player Nobody 4) 1 1)",
        },
        "ULG6\n"
        "(team 1 Them Ours 0 0)\n"
        "(playmode 1 play_on)\n"
        "(show 1 ((b) 0.9664 1.0546 0.9084 0.9913) ((l 4) 0 0x1 -3 2 0 0 0 0) "
        "((r 1) 0 0x9 10.5059 10.519 0.2 0.2 20 51.31 (c 0 0)))\n"
        "(show 202 ((b) 1 1 0 0) ((l 4) 0 0x1 -5.01 3.02 0 0 0 0) ((r 1) 0 0x9 1 1 0 0 0 0))\n"
        "(playmode 300 time_over)\n");

    const std::vector<TrainerActions::Action>& actions = trainer.getActions();
    // Must stop the test on a mismatch, since the loop below indexes the seven rows of the table
    // by action.
    ASSERT_EQ(actions.size(), 7u);
    // The place is the shown position rounded to two decimals, not the commanded one: 10 10 became
    // 10.5059 10.519, hence (10.51, 10.52). It stays empty for commands other than moves and for a
    // team the game log doesn't name.
    const char* expected[][2] = {
        {"(move (player Ours 1) 10 10 20 0.5 0.5)", "Ours 1 at (10.51, 10.52) in cycle 1"},
        {"(change_mode play_on)", ""},
        {"(move (ball) 0.00 0.00 0.00 1.00 1.00)", "ball at (0.97, 1.05) in cycle 1"},
        {"(change_player_type Ours 2 7)", ""},
        {"(recover)", ""},
        {"(move (player Them 4) -5 3)", "Them 4 at (-5.01, 3.02) in cycle 202"},
        {"(move (player Nobody 4) 1 1)", ""},
    };
    for (std::size_t i = 0; i < actions.size(); ++i)
    {
        EXPECT_EQ(actions[i].command, expected[i][0]) << i;
        EXPECT_EQ(actions[i].placed, expected[i][1]) << i;
    }
    EXPECT_EQ(actions[0].cycle, 0);
    EXPECT_EQ(actions[4].cycle, 200);
    // Only the game log's two playmode lines count; the trainer's change_mode and the referee's
    // play_on add none.
    ASSERT_EQ(trainer.getPlayModes().size(), 2u);
    EXPECT_EQ(trainer.getPlayModes()[0].cycle, 1);
    EXPECT_EQ(trainer.getPlayModes()[1].mode, "time_over");
}

TEST(TrainerActions, DamagedLinesAreSkipped)
{
    const TrainerActions trainer = fromLogs(
        {"0,1\tRecv Coach: (move (ball) 1 2", "0,1\tRecv Coach: (move)(move (player) 1 1)(move (ball) 1 2)"},
        "(team 1 A B 0 0)\n(show\n(show x)\n(show 1 ((b) 1)\n(show 1 ((b) a b) ((b)\n(playmode)\n(show 2 ((b) 1 2 0 0))\n");
    const std::vector<TrainerActions::Action>& actions = trainer.getActions();
    // The second text line's three closed commands remain. The two moves without a complete object
    // are kept but get no place.
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[0].placed, "");
    EXPECT_EQ(actions[1].placed, "");
    // The broken shows of cycle 1 give no ball position, so the first whole one, in cycle 2,
    // places it.
    EXPECT_EQ(actions[2].placed, "ball at (1.00, 2.00) in cycle 2");
    EXPECT_TRUE(trainer.getPlayModes().empty());
}

} // namespace
