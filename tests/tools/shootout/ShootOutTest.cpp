/*
 * Checks how the referee's penalty calls in a server text log become a shoot-out: which goal is
 * used, the rounds, the winner and each team's figures. The tests hand a string of calls to one
 * helper, which wraps it in player commands and reads it as a stream. The three logs cover a match
 * without a shoot-out, one played to a winner, and one that breaks off inside a round.
 */
#include "tools/shootout/ShootOut.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{

// Calls as the server writes them in match.rcl, around two commands that do not count.
ShootOut shootOutOf(const std::string& calls)
{
    // The calls must end in a newline, or the last one would run into the command appended after
    // it.
    std::istringstream in("199,0\tRecv Left_1: (dash 100.00)\n" + calls + "1500,0\tRecv Right_Coach: (say (freeform \"x\"))\n");
    return ShootOut::read(in);
}

TEST(ShootOut, AMatchWithoutOneHasNoRounds)
{
    const ShootOut shootOut = shootOutOf("0,0\t(referee kick_off_l)\n1200,0\t(referee time_over)\n");
    EXPECT_FALSE(shootOut.held());
    // -1 stands for no side, both for the goal and for the winner.
    EXPECT_EQ(shootOut.goalSide(), -1);
    EXPECT_TRUE(shootOut.rounds().empty());
    EXPECT_EQ(shootOut.winner(), -1);
}

// The rounds of the shoot-outs: one not kicked (miss 11 cycles after ready, no
// taken), goals given away by the keeper's foul, a miss by the taker's own foul.
TEST(ShootOut, RoundsAndFoulsByTheKickingAndTheDefendingTeam)
{
    const ShootOut shootOut = shootOutOf(
        "200,0\t(referee penalty_onfield_l)\n"
        "200,0\t(referee penalty_setup_l)\n"
        "270,0\t(referee penalty_ready_l)\n"
        "281,0\t(referee penalty_miss_l)\n"
        "292,0\t(referee penalty_setup_r)\n"
        "363,0\t(referee penalty_ready_r)\n"
        "364,0\t(referee penalty_taken_r)\n"
        "390,0\t(referee penalty_foul_l)\n"
        "390,0\t(referee penalty_score_r)\n"
        "401,0\t(referee penalty_setup_l)\n"
        "472,0\t(referee penalty_ready_l)\n"
        "472,0\t(referee penalty_taken_l)\n"
        "495,0\t(referee penalty_foul_l)\n"
        "495,0\t(referee penalty_miss_l)\n"
        "506,0\t(referee penalty_setup_r)\n"
        "577,0\t(referee penalty_ready_r)\n"
        "578,0\t(referee penalty_taken_r)\n"
        "600,0\t(referee penalty_score_r)\n"
        "600,0\t(referee penalty_winner_r)\n");
    ASSERT_TRUE(shootOut.held());
    EXPECT_EQ(shootOut.goalName(), "left");
    EXPECT_EQ(shootOut.winner(), ShootOut::RIGHT);
    ASSERT_EQ(shootOut.rounds().size(), 4u);
    EXPECT_EQ(shootOut.rounds()[0].setupCycle, 200);
    EXPECT_FALSE(shootOut.rounds()[0].taken);
    // penalty_foul_l at 390 falls in a round the right team kicks, so it counts against the
    // defender; the same call at 495, in a left round, counts against the kicker.
    EXPECT_EQ(shootOut.rounds()[1].defenderFouls, 1);

    struct Row
    {
        int side;
        ShootOut::Figures expected;
    };
    // rounds, taken, scored, missed, not taken, fouls kicking, fouls keeping
    const Row rows[] = {{ShootOut::LEFT, {2, 1, 0, 2, 1, 1, 1}}, {ShootOut::RIGHT, {2, 2, 2, 0, 0, 0, 0}}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.side == ShootOut::LEFT ? "left team" : "right team");
        // The left team's rounds are set up at 200 and 401, both missed, and one of them taken at
        // 472. The unkicked round counts as missed and as not taken, so scored plus missed gives
        // the rounds, and so does taken plus not taken.
        const ShootOut::Figures figures = shootOut.figures(row.side);
        EXPECT_EQ(figures.rounds, row.expected.rounds);
        EXPECT_EQ(figures.taken, row.expected.taken);
        EXPECT_EQ(figures.scored, row.expected.scored);
        EXPECT_EQ(figures.missed, row.expected.missed);
        EXPECT_EQ(figures.notTaken, row.expected.notTaken);
        EXPECT_EQ(figures.foulsKicking, row.expected.foulsKicking);
        EXPECT_EQ(figures.foulsDefending, row.expected.foulsDefending);
    }
}

TEST(ShootOut, ARoundCutByTheEndOfTheLogIsNeitherScoredNorMissed)
{
    const ShootOut shootOut = shootOutOf("200,0\t(referee penalty_onfield_r)\n"
                                         "200,0\t(referee penalty_setup_r)\n"
                                         "270,0\t(referee penalty_ready_r)\n");
    EXPECT_EQ(shootOut.goalSide(), ShootOut::RIGHT);
    ASSERT_EQ(shootOut.rounds().size(), 1u);
    EXPECT_EQ(shootOut.rounds()[0].result, ShootOut::Result::Open);
    const ShootOut::Figures figures = shootOut.figures(ShootOut::RIGHT);
    EXPECT_EQ(figures.rounds, 1);
    // No penalty_taken came, but a round still open is not counted as not taken.
    EXPECT_EQ(figures.notTaken, 0);
    EXPECT_EQ(figures.missed, 0);
}

} // namespace
