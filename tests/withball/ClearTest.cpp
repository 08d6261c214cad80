#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "skills/FastKickToPoint.h"
#include "support/MainLogCapture.h"
#include "support/WithBallScene.h"
#include "withball/Clear.h"

namespace
{

using withballtest::WithBallScene;

class ClearTest : public WithBallScene
{
protected:
    void SetUp() override
    {
        WithBallScene::SetUp();
        clear = std::make_unique<Clear>(wm.get());
    }

    // Expects the prepared command to be the full-power kick FastKickToPoint builds now
    // towards `target`.
    void expectKickTo(Point target) const
    {
        FastKickToPoint kick(AT_CLEAR, target, wm->getBall(), wm->getBody());
        const std::unique_ptr<KickCommand> expected(kick.getCommand());
        const KickCommand* actual = asKick(clear->peekPreparedCommand());
        ASSERT_NE(actual, nullptr);
        EXPECT_EQ(actual->getCreator(), AT_CLEAR);
        EXPECT_FLOAT_EQ(actual->getPower(), expected->getPower());
        EXPECT_FLOAT_EQ(actual->getDirection(), expected->getDirection());
    }

    // Expects the prepared command to be the plain kick of power 100 at `direction`.
    void expectSideKick(float direction) const
    {
        const KickCommand* actual = asKick(clear->peekPreparedCommand());
        ASSERT_NE(actual, nullptr);
        EXPECT_EQ(actual->getCreator(), AT_CLEAR);
        EXPECT_EQ(actual->getPower(), 100.0f);
        EXPECT_EQ(actual->getDirection(), direction);
    }

    std::unique_ptr<Clear> clear;
};

TEST_F(ClearTest, ClearanceRatesTheNinePointsByWhoReachesTheBall)
{
    struct Case
    {
        const char* name;
        Point agent;        // the ball 0.5 m ahead of it
        bool goalie;
        bool oppNear;       // an opponent 2 m behind the agent
        int selected;       // -1: any of points 0 to 4
        float expected;
    };
    const Case cases[] = {
        // Out of the field nobody reaches the ball: every weight 20, the first point wins;
        // W = 20 + 20 (ball x at or below -53).
        {"alone behind the goal line", Point(-60.5f, 0.0f), false, false, 0, 40.0f},
        {"the same as goalkeeper", Point(-60.5f, 0.0f), true, false, 0, AD_TAKE_AT_ONCE},
        // An opponent 2 m away adds reRate(2, 0, 9, 1, 4) descending = 4 - 3 * 2 / 9.
        {"alone behind the goal line, opponent near", Point(-60.5f, 0.0f), false, true, 0,
         40.0f + 4.0f - 3.0f * 2.0f / 9.0f},
        // The agent itself (a teammate) is first at x 0 or beyond: 70 + 25 = 95 when
        // compared, then 95 - 15 + 2 = 82 > 75.
        {"alone at x -20", Point(-20.0f, 0.0f), false, false, -1, AD_TAKE_AT_ONCE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        placeAgentAndBall(c.agent, 0.0f, Point(c.agent.x + 0.5f, c.agent.y), BS_KICKABLE_BODY);
        wm->setBody().setGoalie(c.goalie);
        if (c.oppNear)
            placeFull(TI_OPP, 7, Point(c.agent.x - 2.0f, c.agent.y), 0.0f);
        MainLogCapture log;
        EXPECT_NEAR(clear->getValue(*library), c.expected, 0.001f);
        EXPECT_TRUE(log.contains("Clear::defense")) << log.str();
        if (c.selected >= 0)
        {
            for (unsigned i = 0; i < Clear::CLEAR_POINTS; ++i)
                EXPECT_EQ(clear->getPointWeight(i), 20.0f) << "point " << i;
            EXPECT_EQ(clear->getSelectedPoint(), c.selected);
        }
        else
        {
            EXPECT_GE(clear->getSelectedPoint(), 0);
            EXPECT_LE(clear->getSelectedPoint(), 4);
            EXPECT_NEAR(clear->getPointWeight(clear->getSelectedPoint()), 95.0f, 0.01f);
        }
        const Point points[] = {Point(0, 20), Point(0, 10), Point(0, 0), Point(0, -10), Point(0, -20)};
        expectKickTo(points[clear->getSelectedPoint()]);
        EXPECT_EQ(clear->getReceiverNumber(), 0);
    }
}

TEST_F(ClearTest, ClearanceIntoAnOpponentWeighsLess)
{
    // Opponents waiting on the way to the middle take the balls kicked there; the points
    // out wide stay with the agent.
    placeAgentAndBall(Point(-40.0f, 0.0f), 0.0f, Point(-39.5f, 0.0f), BS_KICKABLE_BODY);
    placeFull(TI_OPP, 9, Point(-30.0f, 0.0f), 180.0f);
    placeFull(TI_OPP, 10, Point(-30.0f, 6.0f), 180.0f);
    placeFull(TI_OPP, 11, Point(-30.0f, -6.0f), 180.0f);
    clear->getValue(*library);
    // Reached first by an opponent short of x -25: below 5.
    EXPECT_LT(clear->getPointWeight(2), 5.0f);
    EXPECT_NE(clear->getSelectedPoint(), 2);
    EXPECT_NE(clear->getSelectedPoint(), 7);
}

TEST_F(ClearTest, NoPossibleClearanceKicksSidewaysAtMinusSixty)
{
    // A ball behind the body racing sideways: no full-power kick can turn it to any point.
    struct Case
    {
        const char* name;
        float agentY;
        float direction;
    };
    const Case cases[] = {{"agent at y 0", 0.0f, 50.0f}, {"agent at y -5", -5.0f, -50.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        placeAgentAndBall(Point(-40.0f, c.agentY), 0.0f, Point(-41.0f, c.agentY), BS_KICKABLE_BODY);
        Vector fast;
        fast.setAsPolar(5.0f, 110.0f);
        wm->setBall().setVel() = fast;
        MainLogCapture log;
        EXPECT_EQ(clear->getValue(*library), -60.0f);
        EXPECT_TRUE(log.contains("Clear: all not possible")) << log.str();
        for (unsigned i = 0; i < Clear::CLEAR_POINTS; ++i)
            EXPECT_EQ(clear->getPointWeight(i), AD_MIN_VALUE) << "point " << i;
        expectSideKick(c.direction);
    }
}

TEST_F(ClearTest, ContestedBallNearTheirGoalIsShotBesideTheKeeper)
{
    struct Case
    {
        const char* name;
        bool keeperSeen;
        float keeperY;
        float ballY;
        float targetY;
    };
    const Case cases[] = {
        {"keeper at y 3", true, 3.0f, 0.0f, -5.5f},
        {"keeper at y 0", true, 0.0f, 2.0f, 5.5f},
        {"keeper at y -3", true, -3.0f, 2.0f, 5.5f},
        {"no keeper, ball at y 2", false, 0.0f, 2.0f, 5.5f},
        {"no keeper, ball at y -2", false, 0.0f, -2.0f, -5.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        // The ball 10 m from the goal's centre, an opponent at it too.
        const Point ball(42.5f + 0.5f, c.ballY);
        placeAgentAndBall(Point(42.5f, c.ballY), 0.0f, ball, BS_KICKABLE_BODY_OPP);
        placeFull(TI_OPP, 4, Point(ball.x + 0.6f, ball.y), 180.0f);
        if (c.keeperSeen)
            placeFull(TI_OPP, 1, Point(51.0f, c.keeperY), 180.0f, true);
        MainLogCapture log;
        EXPECT_EQ(clear->getValue(*library), AD_TAKE_AT_ONCE);
        EXPECT_TRUE(log.contains("Clear::TwoKickable model 1")) << log.str();
        expectKickTo(Point(52.5f, c.targetY));
    }
}

TEST_F(ClearTest, ContestedBallElsewhereGoesQuicklyToTheBestTeammate)
{
    placeAgentAndBall(Point(0.0f, 0.0f), 0.0f, Point(0.5f, 0.0f), BS_KICKABLE_OPP);
    placeFull(TI_OPP, 8, Point(1.0f, 0.3f), 180.0f); // touching the ball: multiplier about 1
    // Teammate 7 far ahead beats teammate 3 close behind.
    placeFull(TI_TMM, 3, Point(-3.0f, 1.0f), 0.0f);
    placeFull(TI_TMM, 7, Point(15.0f, -5.0f), 0.0f);
    MainLogCapture log;
    EXPECT_EQ(clear->getValue(*library), AD_TAKE_AT_ONCE);
    EXPECT_TRUE(log.contains("Clear::TwoKickable model 2")) << log.str();
    EXPECT_TRUE(log.contains("Clear:addPlayer 3")) << log.str();
    EXPECT_TRUE(log.contains("Clear:addPlayer 7")) << log.str();
    EXPECT_EQ(clear->getReceiverNumber(), 7);

    // The kick leads the receiver by 8 m times the pressure multiplier, 1 - the opponent's
    // reach ratio.
    const Player& opp = wm->getFullPlayer(TI_OPP, 7);
    const float rate = (opp.getDistance(wm->getBall()) - opp.getSize() - wm->getBall().getSize()) /
                       opp.getKickableMargin();
    ASSERT_LE(rate, 1.0f);
    expectKickTo(Point(15.0f + 8.0f * (1.0f - rate), -5.0f));

    clear->execute(form, *library);
    EXPECT_TRUE(form.sayDecisionForm.beforePass);
    EXPECT_EQ(form.sayDecisionForm.receiverNum, 7u);
    std::unique_ptr<Command> command = clear->getCommand();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getCreator(), AT_CLEAR);
    EXPECT_EQ(clear->getCommand(), nullptr);
}

TEST_F(ClearTest, ContestedBallWithNobodyToKickToIsKickedSideways)
{
    // No teammate, and the forward kick impossible: the ball behind the body races
    // sideways across the kick's direction.
    placeAgentAndBall(Point(0.0f, 0.0f), 0.0f, Point(-1.0f, 0.0f), BS_KICKABLE_OPP);
    placeFull(TI_OPP, 8, Point(-1.5f, 0.3f), 0.0f);
    wm->setBall().setVel() = Vector(0.0f, 2.0f);
    MainLogCapture log;
    EXPECT_EQ(clear->getValue(*library), AD_TAKE_AT_ONCE);
    EXPECT_TRUE(log.contains("Clear:not possible")) << log.str();
    EXPECT_TRUE(log.contains("Clear::all not possible =")) << log.str();
    expectSideKick(50.0f);
    EXPECT_EQ(clear->getReceiverNumber(), 0);
}

TEST_F(ClearTest, NotKickableIsImpossibleAndExecuteAfterAClearanceNamesNobody)
{
    placeAgentAndBall(Point(-40.0f, 0.0f), 0.0f, Point(-37.0f, 0.0f), BS_FREE_BALL_BODY);
    EXPECT_EQ(clear->getValue(*library), AD_MIN_VALUE);
    EXPECT_EQ(clear->peekPreparedCommand(), nullptr);

    placeAgentAndBall(Point(-20.0f, 0.0f), 0.0f, Point(-19.5f, 0.0f), BS_KICKABLE_BODY);
    form.sayDecisionForm.receiverNum = 9;
    ASSERT_NE(clear->getValue(*library), AD_MIN_VALUE);
    MainLogCapture log;
    clear->execute(form, *library);
    EXPECT_TRUE(log.contains("Clear::execute"));
    EXPECT_TRUE(form.sayDecisionForm.beforePass);
    EXPECT_EQ(form.sayDecisionForm.receiverNum, 0u);
    EXPECT_NE(clear->getCommand(), nullptr);
}

} // namespace
