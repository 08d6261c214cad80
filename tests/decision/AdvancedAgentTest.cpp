// The player's top level driven message by message: which decision class answers in
// which situation, and the follow-ups of referee and teammate messages.

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decision/AdvancedAgent.h"
#include "foundation/SExpression.h"
#include "protocol/MoveCommand.h"
#include "protocol/SayLayout.h"
#include "protocol/TurnCommand.h"
#include "protocol/VirtualConnection.h"
#include "support/RecordedParameters.h"
#include "support/ShippedConfigFolder.h"
#include "worldmodel/WorldModel.h"

namespace
{

// The top level with its runtime slots within reach of the test.
class TestAgent : public AdvancedAgent
{
public:
    using AdvancedAgent::AdvancedAgent;

    void connectOffline() { connection = std::make_unique<VirtualConnection>(); }
    WorldModel& world() { return *worldModel; }
    const Command* body() const { return bodyCycleCommand.get(); }
};

std::string senseBody(int cycle)
{
    return "(sense_body " + std::to_string(cycle)
           + " (view_mode high normal) (stamina 8000 1 130600) (speed 0 0) (head_angle 0) (kick 0) (dash 0)"
             " (turn 0) (say 0) (turn_neck 0) (catch 0) (move 0) (change_view 0)"
             " (arm (movable 0) (expires 0) (target 0 0) (count 0)) (focus (target none) (count 0))"
             " (tackle (expires 0) (count 0)) (collision none))";
}

// Flags around the agent standing near (-20, 0) facing the opponents' goal, and the ball
// `ballDistance` metres straight ahead.
std::string see(int cycle, float ballDistance)
{
    char ball[64];
    std::snprintf(ball, sizeof ball, "((b) %.1f 0 0 0)", ballDistance);
    return "(see " + std::to_string(cycle)
           + " ((f r t) 78.3 -25.7) ((f r b) 78.3 25.7) ((g r) 72.5 0) ((f c) 20 0)"
             " ((f p r c) 56 0) ((f t 0) 40 -30) ((f b 0) 40 30) " + ball + " ((l r) 72.5 90))";
}

class AdvancedAgentTest : public ::testing::Test
{
protected:
    void SetUp() override { makeAgent(false); }

    // Player 7, or with `goalie` the goalkeeper (number 1), with the recorded parameters.
    void makeAgent(bool goalie)
    {
        std::vector<std::string> arguments = {"player", "--offline-player"};
        if (goalie)
            arguments.push_back("--goalie");
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        agent = std::make_unique<TestAgent>(static_cast<int>(arguments.size()), argv.data());
        agent->connectOffline();
        handle(goalie ? "(init l 1 before_kick_off)" : "(init l 7 before_kick_off)");
        static const RecordedParameters recorded;
        for (const std::string& message : recorded.messages())
            handle(message);
    }

    void handle(const std::string& text)
    {
        const std::unique_ptr<SExpression> message = SExpression::parse(text);
        ASSERT_NE(message, nullptr) << text;
        const std::string_view kind = message->atomAt(0)->asString();
        if (kind == "init")
            agent->init(*message);
        else if (kind == "server_param")
            agent->serverParam(*message);
        else if (kind == "player_param")
            agent->playerParam(*message);
        else if (kind == "player_type")
            agent->playerType(*message);
        else if (kind == "sense_body")
            agent->senseBody(*message);
        else if (kind == "see")
            agent->see(*message);
        else if (kind == "hear")
            agent->hear(*message);
    }

    // One cycle's sense_body and, when `ballDistance` is given, its see.
    void cycle(int number, float ballDistance = -1)
    {
        handle(senseBody(number));
        if (ballDistance >= 0)
            handle(see(number, ballDistance));
    }

    ShippedConfigFolder folder{"advanced-agent", CONFIGS_DIR};
    std::unique_ptr<TestAgent> agent;
};

TEST_F(AdvancedAgentTest, PlayModeChoosesTheDecisionClass)
{
    // Before kick-off the set-play decision sends player 7 to its kick-off place.
    cycle(0, 20.0f);
    EXPECT_FALSE(agent->bodyDecide(0));
    const MoveCommand* move = dynamic_cast<const MoveCommand*>(agent->body());
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->getX(), -5.0f);
    EXPECT_FLOAT_EQ(move->getY(), -9.0f);

    // Our kick-off is decided by the play-on classes: no move to the kick-off place.
    handle("(hear 0 referee kick_off_l)");
    ASSERT_EQ(agent->world().getPlayMode(), KICK_OFF);
    cycle(0, 5.0f);
    EXPECT_TRUE(agent->bodyDecide(0)); // the ball is within 7.5 m
    ASSERT_NE(agent->body(), nullptr);
    EXPECT_EQ(dynamic_cast<const MoveCommand*>(agent->body()), nullptr);

    // The opponents' kick-off is a set play again.
    handle("(hear 0 referee kick_off_r)");
    cycle(0, 5.0f);
    agent->bodyDecide(0);
    EXPECT_NE(dynamic_cast<const MoveCommand*>(agent->body()), nullptr);
}

// A body command decided before the see of its cycle is decided again once the see has
// come when the ball is near; the goalkeeper's always is: a shot it met from the last
// cycle's picture would be met a cycle late.
TEST_F(AdvancedAgentTest, TheGoalkeeperDecidesAgainWhenTheSeeComesWhereverTheBallIs)
{
    struct Row { bool goalie; float ballDistance; bool again; };
    const Row rows[] = {{false, 5.0f, true}, {false, 20.0f, false}, {true, 5.0f, true}, {true, 20.0f, true},
                        {true, 40.0f, true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.goalie ? "goalkeeper" : "player") + ", ball " + std::to_string(row.ballDistance));
        makeAgent(row.goalie);
        ASSERT_EQ(agent->world().getBody().isGoalie(), row.goalie);
        handle("(hear 0 referee play_on)");
        cycle(1, row.ballDistance);
        EXPECT_EQ(agent->bodyDecide(0), row.again);
    }
}

// An emergency sending decides the head commands after a new sense_body and before any
// body decision of that cycle: the library must not point at the deleted command of the
// cycle before (the sanitizer build reports such a read).
TEST_F(AdvancedAgentTest, HeadDecisionsBeforeTheCyclesBodyDecisionReadTheCurrentLastCommand)
{
    handle("(hear 0 referee play_on)");
    cycle(1, 20.0f);
    agent->bodyDecide(0);
    const ActionType decided = agent->body()->getCreator();
    cycle(2, 20.0f);
    agent->headDecide();
    agent->sayDecide();
    agent->pointToDecide();
    ASSERT_NE(agent->getLibrary().lastBodyCycleCommand, nullptr);
    EXPECT_EQ(agent->getLibrary().lastBodyCycleCommand->getCreator(), decided);
}

TEST_F(AdvancedAgentTest, WithoutTheBallInPlayOnThePlayerTurnsToFindIt)
{
    handle("(hear 0 referee play_on)");
    cycle(1);
    ASSERT_FALSE(agent->world().getBall().isValid());
    agent->bodyDecide(0);
    const TurnCommand* turn = dynamic_cast<const TurnCommand*>(agent->body());
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->getCreator(), AT_NONE);
}

TEST_F(AdvancedAgentTest, TeammateOnesPassMarksOurGoalKickTakenAfterItsFirstTwoCycles)
{
    std::string pass;
    ASSERT_TRUE(SayLayout::writeBeforePass(Point(-45.0f, 5.0f), 1.5f, 30.0f, 7, pass));
    struct Row { int cyclesAfterReferee; bool taken; };
    const Row rows[] = {{0, false}, {1, false}, {2, true}};
    for (const Row& row : rows)
    {
        handle("(hear 0 referee goal_kick_l)");
        ASSERT_EQ(agent->world().getPlayMode(), GOAL_KICK);
        for (int i = 1; i <= row.cyclesAfterReferee; ++i)
            cycle(i);
        handle("(hear 2 30 our 1 \"" + pass + "\")");
        EXPECT_EQ(agent->world().getVirtualPlayMode() == GOAL_KICK_TAKEN, row.taken)
            << row.cyclesAfterReferee << " cycles after the referee, " << agent->world().getPlayModeRemainCycle()
            << " remaining";
    }
}

} // namespace
