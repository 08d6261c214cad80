#include "worldmodel/PlayMode.h"
#include "worldmodel/SetPlayTaker.h"
#include "worldmodel/VirtualPlayMode.h"

#include <gtest/gtest.h>

namespace {

// Readers of referee texts and set-play code find the opponents' mode as our
// mode plus one: every pair must stay adjacent, ours on the even value.
TEST(PlayModeTest, OpponentsModeFollowsOursInEveryPair)
{
    struct Row
    {
        const char* name;
        PlayMode ours;
        PlayMode opponents;
    };
    const Row rows[] = {
        {"KICK_OFF", KICK_OFF, KICK_OFF_OPP},
        {"FREE_KICK", FREE_KICK, FREE_KICK_OPP},
        {"KICK_IN", KICK_IN, KICK_IN_OPP},
        {"OFFSIDE", OFFSIDE, OFFSIDE_OPP},
        {"GOAL", GOAL, GOAL_OPP},
        {"GOAL_KICK", GOAL_KICK, GOAL_KICK_OPP},
        {"CORNER_KICK", CORNER_KICK, CORNER_KICK_OPP},
        {"FREE_KICK_FAULT", FREE_KICK_FAULT, FREE_KICK_FAULT_OPP},
        {"CATCH_FAULT", CATCH_FAULT, CATCH_FAULT_OPP},
        {"BACK_PASS", BACK_PASS, BACK_PASS_OPP},
        {"PENALTY_SETUP", PENALTY_SETUP, PENALTY_SETUP_OPP},
        {"PENALTY_READY", PENALTY_READY, PENALTY_READY_OPP},
        {"FOUL_CHARGE", FOUL_CHARGE, FOUL_CHARGE_OPP},
    };
    int expectedOurs = KICK_OFF;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(expectedOurs, static_cast<int>(row.ours));
        EXPECT_EQ(row.ours + 1, static_cast<int>(row.opponents));
        expectedOurs += 2;
    }
    // The pairs end the set: 30 values in all.
    EXPECT_EQ(29, static_cast<int>(FOUL_CHARGE_OPP));
}

// The keeper waits for their restart where our taker would take ours: both read one list of
// set plays, each from its own side. Their goal kick and kick-off are left out (the ball is
// far off or in the middle).
TEST(PlayModeTest, TheirSetPlaysAreTheTakersSetPlaysWithTheSidesSwapped)
{
    for (int value = TIME_UP_WITHOUT_A_TEAM; value <= FOUL_CHARGE_OPP; ++value)
    {
        const PlayMode mode = static_cast<PlayMode>(value);
        SCOPED_TRACE(value);
        if (mode == GOAL_KICK_OPP || mode == KICK_OFF_OPP)
        {
            EXPECT_FALSE(isOpponentsSetPlay(mode));
            continue;
        }
        const bool takerCountsIt = mode >= KICK_OFF && SetPlayTaker::isOurSetPlay(withSidesSwapped(mode));
        EXPECT_EQ(isOpponentsSetPlay(mode), takerCountsIt);
        EXPECT_EQ(isOurSetPlay(mode), SetPlayTaker::isOurSetPlay(mode));
    }
    // Our foul's pause before their free kick is theirs; their foul's is ours.
    EXPECT_TRUE(isOpponentsSetPlay(FOUL_CHARGE));
    EXPECT_FALSE(isOpponentsSetPlay(FOUL_CHARGE_OPP));
}

TEST(VirtualPlayModeTest, OpponentsModeFollowsOursInEveryPair)
{
    struct Row
    {
        const char* name;
        VirtualPlayMode ours;
        VirtualPlayMode opponents;
        int oursValue;
    };
    const Row rows[] = {
        {"GOALIE_CATCH_BALL", GOALIE_CATCH_BALL, GOALIE_CATCH_BALL_OPP, 5},
        {"FOUL", FOUL, FOUL_OPP, 8},
        {"PENALTY_ONFIELD", PENALTY_ONFIELD, PENALTY_ONFIELD_OPP, 10},
        {"PENALTY_MISS", PENALTY_MISS, PENALTY_MISS_OPP, 12},
        {"PENALTY_SCORE", PENALTY_SCORE, PENALTY_SCORE_OPP, 14},
        {"PENALTY_WINNER", PENALTY_WINNER, PENALTY_WINNER_OPP, 16},
        {"PENALTY_FOUL", PENALTY_FOUL, PENALTY_FOUL_OPP, 18},
        {"PENALTY_TAKEN", PENALTY_TAKEN, PENALTY_TAKEN_OPP, 20},
        {"INDIRECT_FREE_KICK", INDIRECT_FREE_KICK, INDIRECT_FREE_KICK_OPP, 22},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.oursValue, static_cast<int>(row.ours));
        EXPECT_EQ(row.ours + 1, static_cast<int>(row.opponents));
    }
    // The single state between the first pair and the rest.
    EXPECT_EQ(7, static_cast<int>(GOAL_KICK_TAKEN));
    EXPECT_EQ(23, static_cast<int>(INDIRECT_FREE_KICK_OPP));
}

}  // namespace
