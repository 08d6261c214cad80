// Through passes: which teammates get a grid, the grid's order, the cheap refusals and
// the parts of the rating, the interceptor test, and the room the agent has to run.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "PassScene.h"
#include "withball/Pass.h"

namespace
{
using passtest::PassScene;

// Checks how Pass builds through-pass targets for a receiver, how it rates one target, and whether
// the agent has a free lane to run. Each grid or rating check places the players first, then
// builds a Pass on the world model and calls prepareCycle before asking for a grid or a rate. A
// rating also leaves its separate parts in the Pass, where the tests read them back. The tables
// mostly put rows on both sides of a limit, so a changed threshold or comparison shows up as one
// failing row.
class ThroughPass : public PassScene
{
protected:
    // A through candidate for teammate 7 aiming at `target`.
    static PassPoint candidateFor(const Player& receiver, Point target)
    {
        PassPoint candidate;
        candidate.type = PT_THROUGH_PASS;
        // Only the address is kept, so the player must outlive the candidate.
        candidate.receiver = &receiver;
        candidate.target = target;
        return candidate;
    }

    // Reads what the last getThroughPassRate call left in `pass`, so it means something only after
    // a rating. Comparing it with the returned rate shows that nothing is added outside the parts.
    float partSum(const Pass& pass) const
    {
        float sum = 0.0f;
        for (unsigned int i = 0; i < Pass::THROUGH_PART_COUNT; ++i)
            sum += pass.getThroughPart(i);
        return sum;
    }
};

// The grid is three x steps by four y steps, with x changing slowest. For the ball below the
// receiver, target 6 takes xOffsets[1] = 13 and yOffsets[2] = -2, which gives (33, 3) from the
// receiver at (20, 5).
TEST_F(ThroughPass, GridHasTwelveTargetsLeaningTowardsTheBallsSide)
{
    struct Case
    {
        const char* name;
        float ballY;
        // Three offsets are symmetric about the receiver; the fourth, 4 m out, lies on the ball's
        // side. The order starts on the side away from the ball. A ball exactly level counts as
        // above, which the middle row pins down.
        float yOffsets[4];
    };
    const Case cases[] = {
        {"ball below the receiver", -3.0f, {2.0f, 0.0f, -2.0f, -4.0f}},
        {"ball level with the receiver", 5.0f, {-2.0f, 0.0f, 2.0f, 4.0f}},
        {"ball above the receiver", 12.0f, {-2.0f, 0.0f, 2.0f, 4.0f}},
    };
    const float xOffsets[3] = {7.0f, 13.0f, 20.5f};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // gtest runs SetUp once per test, so each row calls it again to keep the players of the
        // row before out of its scene.
        SetUp();
        placeAgentWithBall(Point(10.0f, c.ballY));
        defendersAt(30.0f);
        const Player& receiver = teammate(7, Point(20.0f, 5.0f));
        Pass pass(wm.get());
        pass.prepareCycle();
        std::vector<PassPoint> grid;
        pass.addThroughPassPointFor(&receiver, &grid);
        ASSERT_EQ(grid.size(), 12u);
        for (unsigned int i = 0; i < 12; ++i)
        {
            SCOPED_TRACE(testing::Message() << "target " << i);
            EXPECT_FLOAT_EQ(grid[i].target.x, 20.0f + xOffsets[i / 4]);
            EXPECT_FLOAT_EQ(grid[i].target.y, 5.0f + c.yOffsets[i % 4]);
            EXPECT_EQ(grid[i].type, PT_THROUGH_PASS);
            EXPECT_EQ(grid[i].receiver, &receiver);
            EXPECT_FALSE(grid[i].hasCommand());
            EXPECT_EQ(grid[i].cycleMargin, 10u);
            EXPECT_EQ(grid[i].oppDist, 4000.0f);
            // Only the sign matters here; the tests below check how a rate is made up.
            EXPECT_GE(grid[i].rate, 0.0f);
        }
    }
}

// The limits themselves are accepted: 10 - 2 = 8 for the receiver behind the agent, 30 - 0.5 =
// 29.5 at their line, and -15 for the agent. These values are exact in a float, so rounding in the
// table does not blur the edge.
TEST_F(ThroughPass, NoGridForReceiversOutOfPlaceOrAnAgentTooDeep)
{
    struct Case
    {
        const char* name;
        Point agent;
        Point receiver;
        bool receiverIsAgent;
        bool receiverValid;
        bool grid;
    };
    // Their line is at x = 30.
    const Case cases[] = {
        {"receiver level with the agent", {10, 0}, {10, 8}, false, true, true},
        {"receiver 2 m behind the agent", {10, 0}, {8, 8}, false, true, true},
        {"receiver 2.1 m behind the agent", {10, 0}, {7.9f, 8}, false, true, false},
        {"receiver 0.5 m behind their line", {10, 0}, {29.5f, 8}, false, true, true},
        {"receiver 0.4 m behind their line", {10, 0}, {29.6f, 8}, false, true, false},
        {"receiver not valid", {10, 0}, {20, 8}, false, false, false},
        {"receiver is the agent", {10, 0}, {10, 0}, true, true, false},
        {"agent at x = -15", {-15, 0}, {-10, 8}, false, true, true},
        {"agent behind x = -15", {-15.1f, 0}, {-10, 8}, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        placeAgentWithBall(c.agent);
        defendersAt(30.0f);
        Player& other = teammate(7, c.receiver);
        // The row's position (20, 8) lies between the agent and their line, so only the lost
        // validity can refuse it.
        if (!c.receiverValid)
            other.setValidPosDeviation(20.0f);
        // Level with itself, the agent would pass the position limits, so this row tests the
        // refusal of the passer as receiver.
        const Player* receiver = c.receiverIsAgent ? &wm->getBody() : &other;
        Pass pass(wm.get());
        pass.prepareCycle();
        // The rows at 29.5 and 29.6 test the 0.5 m limit only if the line really is at 30.
        ASSERT_FLOAT_EQ(pass.getOppOffsideLine(), 30.0f);
        std::vector<PassPoint> grid;
        pass.addThroughPassPointFor(receiver, &grid);
        EXPECT_EQ(grid.size(), c.grid ? 12u : 0u);
    }
}

TEST_F(ThroughPass, CheapRefusalsComeBeforeTheRating)
{
    struct Case
    {
        const char* name;
        Point agent;
        Point target;
        bool goalieNear;   // their number 1 stands `goalieGap` beyond the target
        float goalieGap;
        bool rated;
    };
    // The receiver stands 1 m short of the target, so it wins the race to it by far.
    const Case cases[] = {
        {"their number 1 at 1.9 m", {0, 0}, {20, 10}, true, 1.9f, false},
        {"their number 1 at 2.0 m", {0, 0}, {20, 10}, true, 2.0f, true},
        {"goal front at (39, 10)", {30, 5}, {39, 10}, false, 0, false},
        {"beside the goal front at (39, 20)", {30, 15}, {39, 20}, false, 0, true},
        {"beyond x = 44", {38, 25}, {44.5f, 25}, false, 0, false},
        {"at x = 44", {38, 25}, {44.0f, 25}, false, 0, true},
        {"beyond |y| = 30", {10, 25}, {18, 30.5f}, false, 0, false},
        {"agent 6 m ahead of the receiver", {30, 0}, {25, 5}, false, 0, false},
        {"agent 5 m ahead of the receiver", {29, 0}, {25, 5}, false, 0, true},
        {"target within 1 m of the agent", {20, 0}, {20.9f, 0}, false, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        placeAgentWithBall(c.agent);
        // Their goalkeeper faces away from the target: it needs two turns to get there.
        if (c.goalieNear)
            placeFull(TI_OPP, 1, Point(c.target.x + c.goalieGap, c.target.y), 0.0f, true);
        else
            placeFull(TI_OPP, 1, Point(-50.0f, 30.0f), 0.0f, true);
        // This also sets the "agent ahead" rows: for a target at x 25 the receiver is at 24, so an
        // agent at 30 is 6 m ahead and one at 29 is 5 m ahead. The rating tolerates 5 m, while the
        // grid above already stops beyond 2 m.
        const Player& receiver = teammate(7, Point(c.target.x - 1.0f, c.target.y));
        Pass pass(wm.get());
        pass.prepareCycle();
        const float rate = pass.getThroughPassRate(candidateFor(receiver, c.target));
        // A refusal returns exactly 0, hence the exact comparison; a rated pass must beat the
        // minimum and equal the sum of its parts.
        if (c.rated)
        {
            EXPECT_GT(rate, Pass::THROUGH_PASS_MIN_RATE);
            EXPECT_FLOAT_EQ(rate, partSum(pass));
        }
        else
            EXPECT_EQ(rate, 0.0f);
    }
}

TEST_F(ThroughPass, PartsOfAnOpenPass)
{
    // Nobody near the pass line or the box: the full crowding part, the default lead and
    // the largest race part; length and width from the geometry.
    placeAgentWithBall(Point(0.0f, 0.0f));
    placeFull(TI_OPP, 1, Point(-50.0f, 30.0f), 0.0f, true);
    const Point target(30.0f, 12.0f);
    const Player& receiver = teammate(7, Point(29.0f, 12.0f));
    Pass pass(wm.get());
    pass.prepareCycle();
    const float rate = pass.getThroughPassRate(candidateFor(receiver, target));

    // Measured from the agent: the root of 30² + 12² is about 32.31, so the length part is about
    // 0.046 and the whole rate about 0.676.
    const float length = Point(target).getDistance(wm->getBody().getPos().asPoint());
    EXPECT_FLOAT_EQ(pass.getThroughPart(Pass::TP_WIDTH), 12.0f / 150.0f);
    EXPECT_FLOAT_EQ(pass.getThroughPart(Pass::TP_CROWDING), 0.25f);
    EXPECT_FLOAT_EQ(pass.getThroughPart(Pass::TP_LENGTH), length / 700.0f);
    EXPECT_FLOAT_EQ(pass.getThroughPart(Pass::TP_LEAD), 0.05f);
    EXPECT_FLOAT_EQ(pass.getThroughPart(Pass::TP_RACE), 0.25f);
    EXPECT_FLOAT_EQ(rate, partSum(pass));
}

// The rows fit 0.25 less 0.04 per opponent: two leave 0.25 - 0.08 = 0.17, while seven would give
// 0.25 - 0.28 = -0.03 and are held at 0.
TEST_F(ThroughPass, OpponentsInTheBoxCrowdThePass)
{
    struct Case
    {
        const char* name;
        // Numbers are handed out from 2, since 1 is already placed far away; seven opponents take
        // 2 to 8 and stand at x 14 to 17.
        unsigned int inside;
        float crowding;
    };
    const Case cases[] = {
        {"nobody", 0, 0.25f},
        {"two opponents", 2, 0.17f},
        {"seven opponents: never below 0", 7, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        placeAgentWithBall(Point(0.0f, 0.0f));
        placeFull(TI_OPP, 1, Point(-50.0f, 30.0f), 0.0f, true);
        const Player& receiver = teammate(7, Point(10.0f, 10.0f));
        // Deep inside the box (x from -2 to 10 + |10 - line| + 10, y from -5 to 15), away
        // from the pass line.
        for (unsigned int k = 0; k < c.inside; ++k)
            opponent(2 + k, Point(14.0f + 0.5f * static_cast<float>(k), -4.0f));
        Pass pass(wm.get());
        pass.prepareCycle();
        // Called for the parts it stores; the rate itself is not checked.
        pass.getThroughPassRate(candidateFor(receiver, Point(17.0f, 12.0f)));
        EXPECT_NEAR(pass.getThroughPart(Pass::TP_CROWDING), c.crowding, 1e-5f);
    }
}

// Agent, receiver and target are those of PartsOfAnOpenPass, which gets a positive rate, so the
// added opponent alone decides the result.
TEST_F(ThroughPass, OpponentWhoReachesThePathInTimeKillsThePass)
{
    struct Case
    {
        const char* name;
        Point opponentPos;
        bool rated;
    };
    // The path runs from (0, 0) to (30, 12) and passes (15, 6), where the first opponent stands.
    // The second is about 1.4 m from it at right angles, the third more than 21 m.
    const Case cases[] = {
        {"opponent on the path", {15.0f, 6.0f}, false},
        {"opponent just off the path", {15.0f, 7.5f}, false},
        {"opponent far off the path", {12.0f, 28.0f}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        placeAgentWithBall(Point(0.0f, 0.0f));
        placeFull(TI_OPP, 1, Point(-50.0f, 30.0f), 0.0f, true);
        opponent(5, c.opponentPos);
        const Player& receiver = teammate(7, Point(29.0f, 12.0f));
        Pass pass(wm.get());
        pass.prepareCycle();
        const float rate = pass.getThroughPassRate(candidateFor(receiver, Point(30.0f, 12.0f)));
        if (c.rated)
            EXPECT_GT(rate, 0.0f);
        else
            EXPECT_EQ(rate, 0.0f);
    }
}

// An opponent blocks the lane at 9 m ahead but not at 11 m, and at 3.4 m aside but not at 3.5 m.
// Those behind the agent and their number 1 are ignored, even 5 m straight ahead.
TEST_F(ThroughPass, RoomToRunNeedsAnEmptyLaneAheadBeforeTheGoalArea)
{
    struct Case
    {
        const char* name;
        Point agent;
        bool withOpponent;
        // Number and position are placeholders in the rows without an opponent.
        unsigned int number;
        Point opponentPos;
        bool room;
    };
    const Case cases[] = {
        {"agent at x = 45", {45, 0}, false, 0, {}, false},
        {"agent at x = 44, lane empty", {44, 0}, false, 0, {}, true},
        {"nearest opponent 11 m ahead", {30, 0}, true, 5, {41, 0}, true},
        {"opponent 9 m ahead in the lane", {30, 0}, true, 5, {39, 0}, false},
        {"opponent 3.4 m aside", {30, 0}, true, 5, {35, 3.4f}, false},
        {"opponent 3.5 m aside", {30, 0}, true, 5, {35, 3.5f}, true},
        {"their number 1 in the lane does not count", {30, 0}, true, 1, {35, 0}, true},
        {"opponent 1 m behind", {30, 0}, true, 5, {29, 0}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        placeAgentWithBall(c.agent);
        if (c.withOpponent)
            opponent(c.number, c.opponentPos);
        // runAway is asked without prepareCycle, so it must work from the world model alone.
        Pass pass(wm.get());
        EXPECT_EQ(pass.runAway(), c.room);
    }
}

} // namespace
