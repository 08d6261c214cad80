#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "skills/FastKickToPoint.h"
#include "skills/KickToPointVelocity.h"
#include "support/MainLogCapture.h"
#include "support/WithBallScene.h"
#include "withball/Shoot.h"

namespace
{

using withballtest::WithBallScene;

class ShootTest : public WithBallScene
{
protected:
    void SetUp() override
    {
        WithBallScene::SetUp();
        shoot = std::make_unique<Shoot>(wm.get());
    }

    // The kick FastKickToPoint would build now towards `target`.
    std::unique_ptr<KickCommand> fastKickTo(Point target) const
    {
        FastKickToPoint kick(AT_SHOOT, target, wm->getBall(), wm->getBody());
        return std::unique_ptr<KickCommand>(kick.getCommand());
    }

    static void expectSameKick(const KickCommand* actual, const KickCommand& expected)
    {
        ASSERT_NE(actual, nullptr);
        EXPECT_EQ(actual->getCreator(), AT_SHOOT);
        EXPECT_FLOAT_EQ(actual->getPower(), expected.getPower());
        EXPECT_FLOAT_EQ(actual->getDirection(), expected.getDirection());
    }

    std::unique_ptr<Shoot> shoot;
};

// The keeper (opponent 1) near the right post facing the field, the agent on the left
// half of the goal with the ball just ahead: only targets on the left half can be scored.
TEST_F(ShootTest, AimsAtTheBestGoalLineTarget)
{
    placeAgentAndBall(Point(40.0f, 3.0f), 0.0f, Point(40.5f, 3.0f), BS_KICKABLE_BODY);
    placeFull(TI_OPP, 1, Point(51.0f, -3.0f), 180.0f, true);
    wm->updateCurInterCalculate();
    ASSERT_LT(wm->getKickRand(100), 0.5);

    EXPECT_EQ(shoot->getValue(*library), 10.0f); // keeper 12.5 away: no urgency

    const std::vector<shootStr>& candidates = shoot->getCandidates();
    ASSERT_EQ(candidates.size(), 27u);
    for (unsigned i = 1; i < candidates.size(); ++i)
        EXPECT_LE(candidates[i - 1].score, candidates[i].score) << "row " << i;
    for (const shootStr& c : candidates)
    {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(c.x, 52.5f);
        EXPECT_GE(c.score, 0.0);
        EXPECT_LE(c.score, 0.4);
        // A target whose line passes the keeper within 1.28 m is never scored.
        if (c.goalkeeperDistance < 1.28)
        {
            EXPECT_EQ(c.score, 0.0);
        }
    }
    // The farthest target from the keeper on the agent's side wins; a noise bound below
    // 0.5 leaves the aim on it.
    EXPECT_EQ(candidates.back().y, 6.5f);
    EXPECT_GT(candidates.back().score, 0.0);
    expectSameKick(asKick(shoot->peekPreparedCommand()), *fastKickTo(Point(52.5f, 6.5f)));
}

TEST_F(ShootTest, FullPowerTowardsTheGoalCentreWithoutBallOrOpponents)
{
    struct Case
    {
        const char* name;
        Point ball;
        bool opponentSeen;
    };
    const Case cases[] = {
        {"ball not kickable, opponent seen", Point(35.0f, 0.0f), true},
        {"ball kickable, no opponent seen", Point(30.6f, 0.0f), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        placeAgentAndBall(Point(30.0f, 0.0f), 20.0f, c.ball, BS_KICKABLE_BODY);
        if (c.opponentSeen)
            placeFull(TI_OPP, 4, Point(45.0f, 10.0f), 180.0f);
        EXPECT_EQ(shoot->getValue(*library), AD_TAKE_AT_ONCE);
        const std::unique_ptr<KickCommand> expected = fastKickTo(Point(52.5f, 0.0f));
        EXPECT_EQ(expected->getPower(), 100.0f);
        expectSameKick(asKick(shoot->peekPreparedCommand()), *expected);
    }
}

// With no opponent known the shot is taken at once only where the kicked ball can roll over
// the goal line. At our kick-off the taker has not seen the other half yet; a "shot" from the
// centre stopped at their forward (10 of 15 kick-offs in a match against a strong team).
TEST_F(ShootTest, WithNoOpponentKnownShootsOnlyWhereTheBallReachesTheGoal)
{
    struct Case
    {
        const char* name;
        Point agent;
        float bodyDir;
        Point ball;
        float expected;
    };
    const Case cases[] = {
        // Before: 800, a full-power kick of the ball behind the taker (in matches it left at
        // about 1.5 m a cycle).
        {"kick-off, the taker facing our goal", Point(-1.0f, 0.01f), 180.0f, Point(0.0f, 0.0f),
         AD_MIN_VALUE},
        // 52.5 m: more than any kick rolls on this server (before: 800).
        {"kick-off, the taker facing their goal", Point(-0.6f, 0.0f), 0.0f, Point(0.0f, 0.0f),
         AD_MIN_VALUE},
        {"35 m out", Point(17.0f, 0.0f), 0.0f, Point(17.5f, 0.0f), AD_TAKE_AT_ONCE},
        {"22 m out", Point(30.0f, 0.0f), 20.0f, Point(30.6f, 0.0f), AD_TAKE_AT_ONCE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        placeAgentAndBall(c.agent, c.bodyDir, c.ball, BS_KICKABLE_BODY);
        ASSERT_TRUE(wm->isBallKickable());
        EXPECT_EQ(shoot->getValue(*library), c.expected);
        if (c.expected == AD_MIN_VALUE)
        {
            EXPECT_EQ(shoot->peekPreparedCommand(), nullptr);
        }
        else
        {
            expectSameKick(asKick(shoot->peekPreparedCommand()), *fastKickTo(Point(52.5f, 0.0f)));
        }
    }
}

TEST_F(ShootTest, ValueByKeeperDistanceRushAndPlace)
{
    // The keeper on the goal line at y - 4 below the agent's, facing the field: shots to
    // the far side are possible.
    struct Case
    {
        const char* name;
        Point agent;
        bool oppInRushArea;  // opponent 5 ahead of the agent, inside |y| < 10
        float expected;
    };
    const Case cases[] = {
        {"keeper 9 away, nobody ahead", Point(43.94f, 0.0f), false, 10.0f},
        {"keeper 9 away, an opponent ahead", Point(43.94f, 0.0f), true, AD_TAKE_AT_ONCE},
        {"keeper 7.9 away", Point(45.2f, 0.0f), false, AD_TAKE_AT_ONCE},
        {"keeper 7.9 away, agent at y 10.5", Point(45.2f, 10.5f), false, 10.0f},
        {"keeper 10.5 away, an opponent ahead", Point(42.29f, 0.0f), true, 10.0f},
        {"keeper 7.9 away, agent at x 33", Point(33.0f, 0.0f), false, 10.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        placeAgentAndBall(c.agent, 0.0f, Point(c.agent.x + 0.5f, c.agent.y), BS_KICKABLE_BODY);
        // Beside the agent at x 33 (still 7.9 away), else on the goal line.
        const Point keeper = c.agent.x < 34.0f ? Point(c.agent.x + 6.8f, c.agent.y - 4.0f)
                                               : Point(52.0f, c.agent.y - 4.0f);
        placeFull(TI_OPP, 1, keeper, 180.0f, true);
        if (c.oppInRushArea)
            placeFull(TI_OPP, 5, Point(c.agent.x + 1.0f, c.agent.y - 8.0f), 180.0f);
        wm->updateCurInterCalculate();
        EXPECT_EQ(shoot->getValue(*library), c.expected);
        ASSERT_GT(shoot->getCandidates().back().score, 0.0) << "no shot possible in this scene";
        EXPECT_NE(asKick(shoot->peekPreparedCommand()), nullptr);
    }
}

// Every target's line passes within 1.28 m of the keeper, who stands 2.6 m behind the
// ball or 3.3 m in front of it: no target scores.
TEST_F(ShootTest, WithoutAShotTurnsTheBallOrGivesUp)
{
    struct Case
    {
        const char* name;
        Point agent;
        Point keeper;
        bool oppInFront;  // an opponent at (40, 0)
        float expected;
    };
    const Case cases[] = {
        {"keeper 2 away behind, nobody in front", Point(36.0f, 2.0f), Point(34.0f, 2.0f), false,
         AD_TAKE_AT_ONCE},
        {"an opponent in front of the goal", Point(36.0f, 2.0f), Point(34.0f, 2.0f), true,
         AD_MIN_VALUE},
        {"keeper 3.9 away in front, agent at x 30", Point(30.0f, 2.0f), Point(33.9f, 2.0f), false,
         10.0f},
        {"keeper 4 away in front", Point(30.0f, 2.0f), Point(34.0f, 2.0f), false, AD_MIN_VALUE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        placeAgentAndBall(c.agent, 0.0f, Point(c.agent.x + 0.6f, c.agent.y), BS_KICKABLE_BODY);
        placeFull(TI_OPP, 1, c.keeper, 0.0f, true);
        if (c.oppInFront)
            placeFull(TI_OPP, 6, Point(40.0f, 0.0f), 180.0f);
        wm->updateCurInterCalculate();
        EXPECT_EQ(shoot->getValue(*library), c.expected);
        EXPECT_EQ(shoot->getCandidates().back().score, 0.0);
        if (c.expected == AD_MIN_VALUE)
        {
            EXPECT_EQ(shoot->peekPreparedCommand(), nullptr);
            continue;
        }
        // The ball pushed to the agent's left, 0.6 m from it, at speed 6: more than full power
        // gives, so full power towards that point.
        KickToPointVelocity turn(AT_SHOOT, Point(c.agent.x, c.agent.y + 0.6f), 6.0f, wm->getBall(),
                                 wm->getBody(), 0.0f);
        EXPECT_FALSE(turn.isPossible());
        const std::unique_ptr<KickCommand> expected(turn.getCommand());
        EXPECT_FLOAT_EQ(expected->getPower(), 100.0f);
        expectSameKick(asKick(shoot->peekPreparedCommand()), *expected);
    }
}

TEST_F(ShootTest, PenaltyReadyNeedsTheKeeperNearAndTheAgentForward)
{
    struct Case
    {
        const char* name;
        Point agent;
        Point keeper;
        bool refused;
    };
    const Case cases[] = {
        // The keeper level with the agent, far to its side: the shot itself is possible.
        {"agent at x 24", Point(24.0f, 0.0f), Point(24.0f, 10.0f), true},
        {"keeper 16 away", Point(30.0f, 0.0f), Point(30.0f, 16.0f), true},
        {"keeper 15 away, agent at x 30", Point(30.0f, 0.0f), Point(30.0f, 15.0f), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        placeAgentAndBall(c.agent, 0.0f, Point(c.agent.x + 0.5f, c.agent.y), BS_KICKABLE_BODY);
        placeFull(TI_OPP, 1, c.keeper, 180.0f, true);
        scene().setPlayMode(PENALTY_READY);
        wm->updateCurInterCalculate();
        EXPECT_EQ(shoot->getValue(*library) == AD_MIN_VALUE, c.refused);
        // Outside the penalty the same scene is never refused for these reasons.
        scene().setPlayMode(PLAY_ON);
        EXPECT_NE(shoot->getValue(*library), AD_MIN_VALUE);
    }
}

TEST_F(ShootTest, ExecuteHandsOverThePreparedKickOnce)
{
    placeAgentAndBall(Point(30.0f, 0.0f), 0.0f, Point(30.5f, 0.0f), BS_KICKABLE_BODY);
    ASSERT_EQ(shoot->getValue(*library), AD_TAKE_AT_ONCE); // no opponent seen
    MainLogCapture log;
    shoot->execute(form, *library);
    EXPECT_TRUE(log.contains("Shoot::execute"));
    EXPECT_EQ(shoot->peekPreparedCommand(), nullptr);
    std::unique_ptr<Command> command = shoot->getCommand();
    ASSERT_NE(asKick(command.get()), nullptr);
    EXPECT_EQ(command->getCreator(), AT_SHOOT);
    EXPECT_EQ(shoot->getCommand(), nullptr);

    // After a refusal nothing is handed over, not a kick of an earlier cycle.
    placeAgentAndBall(Point(24.0f, 0.0f), 0.0f, Point(24.5f, 0.0f), BS_KICKABLE_BODY);
    placeFull(TI_OPP, 1, Point(30.0f, 0.0f), 180.0f, true);
    scene().setPlayMode(PENALTY_READY);
    ASSERT_EQ(shoot->getValue(*library), AD_MIN_VALUE);
    shoot->execute(form, *library);
    EXPECT_EQ(shoot->getCommand(), nullptr);
}

} // namespace
