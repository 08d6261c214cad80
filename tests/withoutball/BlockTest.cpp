// The blocker's point on the dribble of the player who reaches the ball first.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "PositioningScene.h"
#include "decision/Form.h"
#include "protocol/EmptyCommand.h"
#include "support/MainLogCapture.h"
#include "withoutball/Block.h"

namespace
{

using postest::text;

class BlockTest : public postest::PositioningScene
{
protected:
    // The agent wearing `number` at `agent` facing `bodyDir`; opponent 9 next to the ball at
    // `ball`, facing our goal; the race of the world model run.
    void blockScene(unsigned int number, Point agent, float bodyDir, Point ball,
                    Point oppOffset = Point(0.3f, 0.0f))
    {
        makeScene(number, agent, bodyDir, PLAY_ON, ball);
        setOppOffsideLine(30.0f);
        fastest = &placeFull(TI_OPP, 9, Point(ball.x + oppOffset.x, ball.y + oppOffset.y), 180.0f);
        wm->updateCurInterCalculate();
        wm->updateBallStatus();
        positioning().setHomePoints();
        block = std::make_unique<Block>(wm.get());
    }

    std::unique_ptr<Command> executed()
    {
        Form form;
        block->execute(form, *library);
        return block->getCommand();
    }

    const Player* fastest = nullptr;
    std::unique_ptr<Block> block;
};

TEST_F(BlockTest, NobodyOnTheBallIsNoBlock)
{
    makeScene(4, Point(-25.0f, 0.0f), 0.0f, PLAY_ON, Point(-10.0f, 0.0f));
    block = std::make_unique<Block>(wm.get());
    ASSERT_FALSE(wm->getCurInterCalculate().existFastestPlayer());
    MainLogCapture log;
    EXPECT_EQ(block->getValue(*library), AD_MIN_VALUE);
    EXPECT_TRUE(log.contains("BLOCK AD_MIN_VALUE 1"));
    EXPECT_FALSE(log.contains("latest blockPoint"));
    // Nothing prepared: execute hands over an empty block command.
    const std::unique_ptr<Command> command = executed();
    ASSERT_NE(command, nullptr);
    EXPECT_NE(dynamic_cast<const EmptyCommand*>(command.get()), nullptr);
    EXPECT_EQ(command->getCreator(), AT_BLOCK);
}

TEST_F(BlockTest, BlockPointLiesOnTheDribbleAndBacksStayNearHome)
{
    // Number 4 between the ball and our goal; their dribble runs along y 0.
    blockScene(4, Point(-25.0f, 0.0f), 0.0f, Point(-10.0f, 0.0f));
    ASSERT_EQ(wm->getCurInterCalculate().getFastestPlayer(), fastest);
    EXPECT_EQ(block->getValue(*library), AD_TAKE_AT_ONCE);
    const Point point = block->getBlockPoint();
    const Point home = positioning().getHomePoint(4);
    EXPECT_NEAR(point.y, 0.0f, 0.5f) << text(point);
    EXPECT_LT(point.x, -10.0f) << text(point);
    EXPECT_GE(point.x, -25.0f) << text(point);
    // A back does not go more than 5 m ahead of its home point.
    EXPECT_LE(point.x, home.x + 5.0f + 1e-4f) << text(point) << " home " << text(home);

    std::unique_ptr<Command> command = executed();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getCreator(), AT_BLOCK);
    // Handed over once: a second execute hands an empty block command.
    command = executed();
    ASSERT_NE(command, nullptr);
    EXPECT_NE(dynamic_cast<const EmptyCommand*>(command.get()), nullptr);
}

TEST_F(BlockTest, UnreachableDribbleIsNoBlock)
{
    // Their player on the ball in front of our goal, the agent at the far corner.
    blockScene(4, Point(50.0f, 30.0f), 0.0f, Point(-50.0f, 0.0f));
    MainLogCapture log;
    EXPECT_EQ(block->getValue(*library), AD_MIN_VALUE);
    EXPECT_TRUE(log.contains("BLOCK RETURN AD_MIN_VALUE 2 "));
    const std::unique_ptr<Command> command = executed();
    ASSERT_NE(command, nullptr);
    EXPECT_NE(dynamic_cast<const EmptyCommand*>(command.get()), nullptr);
}

// A back chasing the dribbler from behind meets the straight dribble only past our goal line
// (the race lets the ball run on 4 m outside the field); that is no meeting, and a slower
// dribble is tried, as when the agent meets none.
TEST_F(BlockTest, AMeetingOnOrBehindOurGoalLineIsNoMeeting)
{
    struct Case
    {
        const char* name;
        Point agent;
        Point ball;
        Point expected; // the block point, within 0.3 m
    };
    const Case cases[] = {
        // Before: (-56.45, 25), 4 m behind the goal line.
        {"on the wing", Point(-22.0f, 22.0f), Point(-25.0f, 25.0f), Point(-47.4f, 25.0f)},
        // Before: (-55.74, -3.71), inside the goal.
        {"towards the goal's centre", Point(-32.0f, 20.0f), Point(-35.0f, 20.0f),
         Point(-48.4f, 4.7f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        blockScene(2, c.agent, 180.0f, c.ball);
        ASSERT_EQ(wm->getCurInterCalculate().getFastestPlayer(), fastest);
        EXPECT_EQ(block->getValue(*library), AD_TAKE_AT_ONCE);
        const Point point = block->getBlockPoint();
        EXPECT_GT(point.x, -52.5f) << text(point);
        EXPECT_LT(point.getDistance(c.expected), 0.3f) << text(point);
    }
}

TEST_F(BlockTest, CloseToTheBlockPointTheAgentGoesForTheOpponent)
{
    struct Case
    {
        const char* name;
        unsigned int number;
        bool onOpponent;
    };
    // The agent 2 m goal-side of their player on the ball at x 3.
    const Case cases[] = {
        {"midfielder goes for the opponent", 7, true},
        {"back stays when the opponent is in their half", 2, false},
    };
    for (const Case& c : cases)
    {
        blockScene(c.number, Point(1.0f, 0.0f), 0.0f, Point(3.0f, 0.0f));
        ASSERT_EQ(wm->getBallStatus(), BS_KICKABLE_OPP) << c.name;
        MainLogCapture log;
        EXPECT_EQ(block->getValue(*library), AD_TAKE_AT_ONCE) << c.name;
        const Point point = block->getBlockPoint();
        const bool onOpponent = point.getDistance(fastest->getPos().asPoint()) < 1e-4f;
        EXPECT_EQ(onOpponent, c.onOpponent) << c.name << ": " << text(point);
        EXPECT_EQ(log.contains("Plivex2005 blockPoint is changed to enemy position"), c.onOpponent)
            << c.name;
    }
}

} // namespace
