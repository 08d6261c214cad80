/*
 * Checks the reader of single text log lines against two tables, one of lines it must take apart
 * and one of lines it must refuse. An accepted line gives its kind, cycle, stop, team, number and
 * the remaining text; fields that a kind does not have are expected empty or 0.
 */
#include "tools/common/TextLogLine.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(TextLogLine, ReadsRefereeCallsAndClientCommands)
{
    using Kind = TextLogLine::Kind;
    struct Case
    {
        const char* line;
        Kind kind;
        int cycle;
        int stop;
        const char* team;
        int number;
        const char* text;
    };
    // The team ends at the last underscore: "my_team_2_11" is player 11 of my_team_2. A coach
    // without a team in front is the trainer.
    const Case cases[] = {
        {"185,0\t(referee goal_kick_r)", Kind::Referee, 185, 0, "", 0, "goal_kick_r"},
        {"0,162\t(referee kick_off_l)", Kind::Referee, 0, 162, "", 0, "kick_off_l"},
        {"14,0\tRecv Left_6: (kick 100.00 -60.78)(turn_neck 155.00)", Kind::Player, 14, 0, "Left", 6,
         "(kick 100.00 -60.78)(turn_neck 155.00)"},
        {"3,0\tRecv my_team_2_11: (dash 100)", Kind::Player, 3, 0, "my_team_2", 11, "(dash 100)"},
        {"19,0\tRecv Right_Coach: (say (freeform \"(T 00000010000)\"))", Kind::Coach, 19, 0, "Right", 0,
         "(say (freeform \"(T 00000010000)\"))"},
        {"0,369\tRecv Coach: (move (player Ours 1) 10 10 20 0.5 0.5)", Kind::Trainer, 0, 369, "", 0,
         "(move (player Ours 1) 10 10 20 0.5 0.5)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        TextLogLine line;
        // The fields mean nothing after a refused line, so the test stops here instead of
        // comparing them.
        ASSERT_TRUE(TextLogLine::read(c.line, line));
        EXPECT_EQ(line.kind, c.kind);
        EXPECT_EQ(line.cycle, c.cycle);
        EXPECT_EQ(line.stop, c.stop);
        EXPECT_EQ(line.team, c.team);
        EXPECT_EQ(line.number, c.number);
        EXPECT_EQ(line.text, c.text);
    }
}

TEST(TextLogLine, RejectsLinesOfNeitherForm)
{
    // Near misses: a space for the tab, no stop, a ten-digit cycle, an unclosed or wordless call,
    // and player numbers 0 and 12 just outside 1 to 11.
    const char* lines[] = {
        "",
        "185,0 (referee goal_kick_r)",
        "185\t(referee goal_kick_r)",
        "-1,0\t(referee play_on)",
        "1234567890,0\t(referee play_on)",
        "5,0\t(referee play_on",
        "5,0\t(referee )",
        "5,0\t(referee a b)",
        "5,0\tRecv Left_12: (dash 100)",
        "5,0\tRecv Left_0: (dash 100)",
        "5,0\tRecv Left_x: (dash 100)",
        "5,0\tRecv _3: (dash 100)",
        "5,0\tRecv Left3: (dash 100)",
        "5,0\tRecv Left_3 (dash 100)",
        "5,0\tSend Left_3: (dash 100)",
    };
    for (const char* text : lines)
    {
        TextLogLine line;
        EXPECT_FALSE(TextLogLine::read(text, line)) << "'" << text << "'";
    }
}

} // namespace
