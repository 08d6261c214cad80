#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "protocol/TackleCommand.h"
#include "support/MainLogCapture.h"
#include "support/WithBallScene.h"
#include "withball/Tackle.h"

namespace
{

using withballtest::WithBallScene;

class TackleTest : public WithBallScene
{
protected:
    void SetUp() override
    {
        WithBallScene::SetUp();
        tackle = std::make_unique<Tackle>(wm.get());
    }

    // The agent at `agent` facing `bodyDir`, the ball at `rel` in its body frame (x ahead,
    // y to the left), with the ball status `status`.
    void placeBallInBodyFrame(Point agent, float bodyDir, Vector rel, BallStatus status)
    {
        Vector offset = rel;
        offset.rotate(bodyDir);
        placeAgentAndBall(agent, bodyDir, (Vector(agent) + offset).asPoint(), status);
    }

    // The command handed over by execute: a tackle, handed over once.
    std::string executedText()
    {
        tackle->execute(form, *library);
        const std::unique_ptr<Command> command = tackle->getCommand();
        EXPECT_NE(dynamic_cast<TackleCommand*>(command.get()), nullptr);
        EXPECT_EQ(tackle->getCommand(), nullptr) << "handed over twice";
        if (command)
        {
            EXPECT_EQ(command->getCreator(), AT_TACKLE);
        }
        return command ? command->toString() : std::string();
    }

    std::unique_ptr<Tackle> tackle;
};

// The recorded parameters: tackle_dist 2, tackle_back_dist 0, tackle_width 1.25,
// tackle_exponent 6; the tackle needs a failure chance below 0.1.
TEST_F(TackleTest, TacklesOnlyAboveNinetyPercentSuccess)
{
    struct Case
    {
        const char* name;
        Vector rel; // ball in the body frame, metres
        float expected;
    };
    const Case cases[] = {
        {"straight ahead at 1.0: success 0.984", Vector(1.0f, 0.0f), AD_TAKE_AT_ONCE},
        {"straight ahead at 1.8: success 0.47", Vector(1.8f, 0.0f), AD_MIN_VALUE},
        {"at 1.35: success 0.905, just above", Vector(1.35f, 0.0f), AD_TAKE_AT_ONCE},
        {"at 1.38: success 0.892, just below", Vector(1.38f, 0.0f), AD_MIN_VALUE},
        {"x 0.06 exactly uses the back reach 0", Vector(0.06f, 0.0f), AD_MIN_VALUE},
        {"x 0.07 uses the forward reach", Vector(0.07f, 0.0f), AD_TAKE_AT_ONCE},
        {"ahead and to the side within the width", Vector(1.0f, 0.6f), AD_TAKE_AT_ONCE},
        {"too far to the side", Vector(0.6f, 1.0f), AD_MIN_VALUE},
        {"behind the body", Vector(-0.5f, 0.1f), AD_MIN_VALUE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeBallInBodyFrame(Point(0.0f, 0.0f), 0.0f, c.rel, BS_KICKABLE_OPP);
        EXPECT_EQ(tackle->getValue(*library), c.expected);
    }
}

TEST_F(TackleTest, RefusesWithoutAnOpponentAtTheBallOrInPenalties)
{
    struct Case
    {
        const char* name;
        PlayMode mode;
        BallStatus status;
        float bodyDirOfBall; // ball direction off the body, degrees
        float expected;
        const char* logLine;
    };
    const Case cases[] = {
        {"opponent kicks", PLAY_ON, BS_KICKABLE_OPP, 0.0f, AD_TAKE_AT_ONCE, nullptr},
        {"opponent reaches the free ball first", PLAY_ON, BS_FREE_BALL_OPP, 0.0f, AD_TAKE_AT_ONCE,
         nullptr},
        {"the agent kicks", PLAY_ON, BS_KICKABLE_BODY, 0.0f, AD_MIN_VALUE, "TACKLE : AD_MIN_VALUE"},
        {"the agent and an opponent kick", PLAY_ON, BS_KICKABLE_BODY_OPP, 0.0f, AD_MIN_VALUE,
         "TACKLE : AD_MIN_VALUE"},
        {"ball 86 degrees off the body", PLAY_ON, BS_KICKABLE_OPP, 86.0f, AD_MIN_VALUE,
         "TACKLE : AD_MIN_VALUE"},
        {"ball 84 degrees off the body", PLAY_ON, BS_KICKABLE_OPP, 84.0f, AD_TAKE_AT_ONCE, nullptr},
        {"penalty setup", PENALTY_SETUP, BS_KICKABLE_OPP, 0.0f, AD_MIN_VALUE,
         "TACKLE : penalty AD_MIN_VALUE"},
        {"their penalty setup", PENALTY_SETUP_OPP, BS_KICKABLE_OPP, 0.0f, AD_MIN_VALUE,
         "TACKLE : penalty AD_MIN_VALUE"},
        {"penalty ready", PENALTY_READY, BS_KICKABLE_OPP, 0.0f, AD_MIN_VALUE,
         "TACKLE : penalty AD_MIN_VALUE"},
        {"their penalty ready", PENALTY_READY_OPP, BS_KICKABLE_OPP, 0.0f, AD_MIN_VALUE,
         "TACKLE : penalty AD_MIN_VALUE"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Vector rel;
        rel.setAsPolar(0.8f, c.bodyDirOfBall);
        placeBallInBodyFrame(Point(10.0f, 5.0f), 20.0f, rel, c.status);
        scene().setPlayMode(c.mode);
        MainLogCapture log;
        EXPECT_EQ(tackle->getValue(*library), c.expected);
        if (c.logLine)
            EXPECT_TRUE(log.contains(c.logLine)) << log.str();
        else
            EXPECT_FALSE(log.contains("TACKLE")) << log.str();
    }
}

TEST_F(TackleTest, AimsTowardsTheNearestOpponent)
{
    struct Case
    {
        const char* name;
        bool opponent;      // an opponent at (11, 1), 45 degrees left of the agent
        bool teammate;      // teammate 2 nearer to the ball, facing 90
        const char* angle;  // the tackle's wire text
    };
    const Case cases[] = {
        // The agent at (10, 0) facing 0: towards the opponent 45 off its own body (the wire
        // carries the direction in the server's frame, mirrored in y).
        {"opponent, agent nearest", true, false, "(tackle -45.00 true)"},
        // A teammate nearer to the ball changes nothing: the angle is the agent's own.
        {"opponent, teammate nearest", true, true, "(tackle -45.00 true)"},
        // No opponent: (52, 0) stands in, straight ahead of the agent.
        {"no opponent", false, false, "(tackle -0.00 true)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        placeAgentAndBall(Point(10.0f, 0.0f), 0.0f, Point(10.8f, 0.0f), BS_KICKABLE_OPP);
        if (c.opponent)
            placeFull(TI_OPP, 5, Point(11.0f, 1.0f), 180.0f);
        if (c.teammate)
            placeFull(TI_TMM, 2, Point(11.0f, -0.2f), 90.0f);
        wm->updateCurInterCalculate();
        ASSERT_EQ(tackle->getValue(*library), AD_TAKE_AT_ONCE);
        EXPECT_EQ(executedText(), c.angle);
    }
}

// The server pushes the ball along the tackler's own body direction plus the argument, so a
// teammate nearer to the ball, whatever it faces, must not change where the ball goes.
TEST_F(TackleTest, PushesTowardsTheOpponentWhateverTheNearerTeammateFaces)
{
    struct Case
    {
        float agentFacing;    // degrees
        float teammateFacing; // degrees
        float opponentBearing; // the opponent seen from the ball, off the agent's facing
        const char* text;     // the wire text where it is known exactly, else null
    };
    const Case cases[] = {
        {0.0f, 180.0f, 0.0f, "(tackle -0.00 true)"}, // before: "(tackle 180.00 true)"
        {0.0f, 0.0f, 40.0f, nullptr},
        {0.0f, 90.0f, 40.0f, nullptr},
        {0.0f, -90.0f, -40.0f, nullptr},
        {45.0f, 180.0f, 30.0f, nullptr},
        {90.0f, -90.0f, -60.0f, nullptr},
        {-120.0f, 60.0f, 20.0f, nullptr},
        {180.0f, 0.0f, -30.0f, nullptr},
    };
    for (const Case& c : cases)
    {
        std::ostringstream row;
        row << "agent facing " << c.agentFacing << ", teammate facing " << c.teammateFacing
            << ", opponent " << c.opponentBearing << " off";
        SCOPED_TRACE(row.str());
        SetUp();
        const Point agent(0.0f, 20.0f);
        Vector ahead;
        ahead.setAsPolar(1.0f, c.agentFacing);
        const Point ball = (Vector(agent) + ahead).asPoint();
        placeAgentAndBall(agent, c.agentFacing, ball, BS_KICKABLE_OPP);
        Vector side;
        side.setAsPolar(0.5f, c.agentFacing + 90.0f);
        placeFull(TI_TMM, 2, (Vector(ball) + side).asPoint(), c.teammateFacing);
        Vector toOpp;
        toOpp.setAsPolar(0.6f, c.agentFacing + c.opponentBearing);
        const Point opponent = (Vector(ball) + toOpp).asPoint();
        placeFull(TI_OPP, 5, opponent, c.agentFacing + 180.0f);
        wm->updateCurInterCalculate();
        ASSERT_NE(wm->getNearestTmmToBall(), &wm->getBody());
        ASSERT_EQ(tackle->getValue(*library), AD_TAKE_AT_ONCE);
        const std::string text = executedText();
        if (c.text)
        {
            EXPECT_EQ(text, c.text);
        }
        float argument = 0.0f;
        ASSERT_EQ(std::sscanf(text.c_str(), "(tackle %f true)", &argument), 1) << text;
        // The server's push direction (its frame: the program's mirrored in y), brought back.
        const float pushed = -(-c.agentFacing + argument);
        const float toOpponent =
            std::atan2(opponent.y - agent.y, opponent.x - agent.x) * 180.0f / 3.14159265f;
        EXPECT_NEAR(std::remainder(pushed - toOpponent, 360.0f), 0.0f, 0.5f) << text;
    }
}

// Tackles recorded against a strong team, as the server reads the wire text: it pushes the
// ball along its own body direction plus the argument, in its frame (the program's mirrored
// in y). The ball must go where the tackle aims, towards the opponent nearest to it; sent
// unmirrored, the first row's ball went 20 m towards our own goal instead.
TEST_F(TackleTest, TheServerPushesTheBallTowardsTheNearestOpponent)
{
    struct Case
    {
        const char* name;
        Point agent;
        float bodyDir;
        Point ball;
        Point opponent;
    };
    const Case cases[] = {
        {"facing the touch line, opponent ahead on the left", {-19.46f, 32.06f}, -89.0f,
         {-19.92f, 30.79f}, {-18.93f, 30.83f}},
        {"facing our goal, opponent on the right", {-30.0f, 5.0f}, 170.0f, {-31.2f, 5.0f},
         {-31.4f, 6.2f}},
        {"facing their goal, opponent 45 degrees left", {10.0f, 0.0f}, 0.0f, {10.8f, 0.0f},
         {11.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        placeAgentAndBall(c.agent, c.bodyDir, c.ball, BS_KICKABLE_OPP);
        placeFull(TI_OPP, 5, c.opponent, 180.0f);
        wm->updateCurInterCalculate();
        ASSERT_EQ(tackle->getValue(*library), AD_TAKE_AT_ONCE);
        const std::string text = executedText();
        float argument = 0.0f;
        ASSERT_EQ(std::sscanf(text.c_str(), "(tackle %f true)", &argument), 1) << text;
        // The server's push direction, brought back into the program's frame.
        const float pushed = -(-c.bodyDir + argument);
        const float toOpponent = std::atan2(c.opponent.y - c.agent.y, c.opponent.x - c.agent.x) * 180.0f / 3.14159265f;
        EXPECT_NEAR(std::remainder(pushed - toOpponent, 360.0f), 0.0f, 0.5f) << text;
    }
}

TEST_F(TackleTest, FacingOwnGoalTacklesOnlyWhenTheBallEscapesOrGoesWide)
{
    // The agent faces its own goal (180) with the ball 1.3 m ahead, out of its kick reach
    // and rolling towards an opponent; the tackle would push the ball 2.7 m further
    // towards the goal line, along the line y = ball y.
    struct Case
    {
        const char* name;
        float y;            // the agent's and the ball's y
        Point oppOffset;    // the opponent relative to the ball
        bool oppReachesT;   // the fastest opponent stands within reach of the pushed ball
        float expected;
    };
    const Case cases[] = {
        {"line meets the goal at y 3, opponent reaches the ball", 3.0f, Point(-2.4f, 0.4f), true,
         AD_MIN_VALUE},
        {"line meets the goal at y 12, wide of it", 12.0f, Point(-2.4f, 0.4f), true, AD_TAKE_AT_ONCE},
        {"line meets the goal at y -8.5, within 9 of its centre", -8.5f, Point(-2.4f, 0.4f), true,
         AD_MIN_VALUE},
        {"line meets the goal at y -9.5, wide of it", -9.5f, Point(-2.4f, 0.4f), true,
         AD_TAKE_AT_ONCE},
        {"line meets the goal at y 3, ball out of the opponent's reach", 3.0f, Point(-1.2f, 1.2f),
         false, AD_TAKE_AT_ONCE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        const Point ball(-31.3f, c.y);
        placeAgentAndBall(Point(-30.0f, c.y), 180.0f, ball, BS_FREE_BALL_OPP);
        wm->setBall().setVel() = Vector(-1.5f, 0.0f);
        placeFull(TI_OPP, 9, Point(ball.x + c.oppOffset.x, ball.y + c.oppOffset.y), 0.0f);
        wm->updateCurInterCalculate();
        const Player* fastest = wm->getCurInterCalculate().getFastestOppPlayer();
        ASSERT_NE(fastest, nullptr);
        ASSERT_EQ(fastest->getUniNum(), 9u);
        const Point pushed(ball.x - 2.7f, ball.y);
        ASSERT_EQ(fastest->getDistance(pushed) <= 0.3f + 0.7f + 0.085f + 0.1f, c.oppReachesT);
        EXPECT_EQ(tackle->getValue(*library), c.expected);
    }
}

TEST_F(TackleTest, ExecuteHandsOverThePreparedTackleOnlyOnce)
{
    placeBallInBodyFrame(Point(0.0f, 0.0f), 0.0f, Vector(1.0f, 0.0f), BS_KICKABLE_OPP);
    ASSERT_EQ(tackle->getValue(*library), AD_TAKE_AT_ONCE);
    MainLogCapture log;
    EXPECT_FALSE(executedText().empty());
    EXPECT_TRUE(log.contains("Tackle::execute"));

    // A refusal after that leaves nothing to hand over, not the earlier tackle again.
    placeBallInBodyFrame(Point(0.0f, 0.0f), 0.0f, Vector(1.8f, 0.0f), BS_KICKABLE_OPP);
    ASSERT_EQ(tackle->getValue(*library), AD_MIN_VALUE);
    tackle->execute(form, *library);
    EXPECT_EQ(tackle->getCommand(), nullptr);
}

} // namespace
