// The player's top level driven message by message: which decision class answers in
// which situation, and the follow-ups of referee and teammate messages.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decision/AdvancedAgent.h"
#include "foundation/SExpression.h"
#include "protocol/KickCommand.h"
#include "protocol/MoveCommand.h"
#include "protocol/TackleCommand.h"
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

// The agent's kicks and dashes as the server has counted them.
std::string senseBody(int cycle, int kicks = 0, int dashes = 0)
{
    return "(sense_body " + std::to_string(cycle)
           + " (view_mode high normal) (stamina 8000 1 130600) (speed 0 0) (head_angle 0) (kick "
           + std::to_string(kicks) + ") (dash " + std::to_string(dashes) + ")"
             " (turn 0) (say 0) (turn_neck 0) (catch 0) (move 0) (change_view 0)"
             " (arm (movable 0) (expires 0) (target 0 0) (count 0)) (focus (target none) (count 0))"
             " (tackle (expires 0) (count 0)) (collision none))";
}

// Flags around the agent standing near (-20, 0) facing the opponents' goal, and the ball
// `ballDistance` metres straight ahead, going away at `ballDistChange` metres a cycle (no
// velocity given with `ballVelocity` false: too far for the see); `others` are further entries
// (players).
std::string see(int cycle, float ballDistance, float ballDistChange = 0.0f, const std::string& others = "",
                bool ballVelocity = true)
{
    char ball[64];
    if (ballVelocity)
        std::snprintf(ball, sizeof ball, "((b) %.1f 0 %.1f 0)", ballDistance, ballDistChange);
    else
        std::snprintf(ball, sizeof ball, "((b) %.1f 0)", ballDistance);
    return "(see " + std::to_string(cycle)
           + " ((f r t) 78.3 -25.7) ((f r b) 78.3 25.7) ((g r) 72.5 0) ((f c) 20 0)"
             " ((f p r c) 56 0) ((f t 0) 40 -30) ((f b 0) 40 30) " + ball + " " + others + " ((l r) 72.5 90))";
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

// The player who took our set play may finish a kick in several parts; once it has dashed
// after its kick it leaves the ball to the others (the server calls its next kick or tackle
// a free-kick fault) until another player has touched the ball or the referee calls a new
// play mode. Every set play of ours alike, the goalkeeper's free kick after its catch too:
// the call, a run-up of three dashes (sense_body 1), the taker's kick (sense_body 2), then
// what the rows say.
TEST_F(AdvancedAgentTest, SetPlayTakerKicksAgainOnlyWithoutADashOrAfterAnotherTouch)
{
    struct SetPlay
    {
        const char* calls;
        bool goalie;
    };
    const SetPlay setPlays[] = {
        {"kick_off_l", false},        {"free_kick_l", false},  {"kick_in_l", false},
        {"corner_kick_l", false},     {"goal_kick_l", false},  {"offside_r", false},
        {"free_kick_fault_r", false}, {"back_pass_r", false},  {"foul_charge_r", false},
        {"goalie_catch_ball_l free_kick_l", true},
    };
    enum Then
    {
        NOTHING,
        OPPONENT_KICKS,
        // Seen three cycles after the last sighting, as the wide view sees.
        OPPONENT_KICKS_SEEN_LATER,
        // Seen away from where it lay, too far for the see to give its velocity.
        TEAMMATE_TRAPS_IT_AWAY,
        TEAMMATE_PASSES,
        NEW_PLAY_MODE
    };
    struct Row
    {
        const char* name;
        int kicks;  // counted at sense_body 3
        int dashes; // since the run-up
        Then then;
        bool mayKick;
    };
    const Row rows[] = {
        {"kick, dash, the ball at its feet", 1, 1, NOTHING, false},
        {"kick, kick: one kick in two parts", 2, 0, NOTHING, true},
        {"kick, dash, an opponent kicks the ball", 1, 1, OPPONENT_KICKS, true},
        {"kick, dash, an opponent's kick seen three cycles on", 1, 1, OPPONENT_KICKS_SEEN_LATER, true},
        {"kick, dash, a teammate has it away from its place", 1, 1, TEAMMATE_TRAPS_IT_AWAY, true},
        {"kick, dash, a teammate passes", 1, 1, TEAMMATE_PASSES, true},
        {"kick, dash, the referee calls their kick-in", 1, 1, NEW_PLAY_MODE, true},
    };
    constexpr int RUN_UP = 3;
    std::string pass;
    ASSERT_TRUE(SayLayout::writeBeforePass(Point(-10.0f, 5.0f), 1.5f, 30.0f, 9, pass));
    for (const SetPlay& setPlay : setPlays)
        for (const Row& row : rows)
        {
            SCOPED_TRACE(std::string(setPlay.calls) + ": " + row.name);
            makeAgent(setPlay.goalie);
            std::istringstream calls(setPlay.calls);
            for (std::string call; calls >> call;)
                handle("(hear 0 referee " + call + ")");
            handle(senseBody(1, 0, RUN_UP));
            handle(see(1, 0.5f));
            handle("(hear 1 referee play_on)");
            handle(senseBody(2, 1, RUN_UP));
            handle(see(2, 0.5f));
            ASSERT_FALSE(agent->world().isSecondTouchBanned()) << "the run-up came before the kick";
            handle(senseBody(3, row.kicks, RUN_UP + row.dashes));
            handle(see(3, 0.5f));
            if (row.then == OPPONENT_KICKS)
            {
                handle(senseBody(4, row.kicks, RUN_UP + row.dashes));
                handle(see(4, 3.0f, 1.5f, "((p \"Opp\" 5) 2.5 0)"));
            }
            else if (row.then == OPPONENT_KICKS_SEEN_LATER || row.then == TEAMMATE_TRAPS_IT_AWAY)
            {
                handle(senseBody(4, row.kicks, RUN_UP + row.dashes));
                handle(senseBody(5, row.kicks, RUN_UP + row.dashes));
                handle(senseBody(6, row.kicks, RUN_UP + row.dashes));
                if (row.then == OPPONENT_KICKS_SEEN_LATER)
                    handle(see(6, 4.5f, 1.5f, "((p \"Opp\" 5) 2.5 0)"));
                else
                    handle(see(6, 5.0f, 0.0f, "((p \"Zelvan\" 9) 5.8 0)", false));
            }
            else if (row.then == TEAMMATE_PASSES)
                handle("(hear 3 30 our 8 \"" + pass + "\")");
            else if (row.then == NEW_PLAY_MODE)
                handle("(hear 3 referee kick_in_r)");
            EXPECT_EQ(agent->world().isSecondTouchBanned(), !row.mayKick);
            if (row.mayKick)
                continue;
            ASSERT_TRUE(agent->world().isBallKickable());
            agent->bodyDecide(0);
            ASSERT_NE(agent->body(), nullptr);
            EXPECT_EQ(dynamic_cast<const KickCommand*>(agent->body()), nullptr) << agent->body()->toString();
            EXPECT_EQ(dynamic_cast<const TackleCommand*>(agent->body()), nullptr) << agent->body()->toString();
        }
}

} // namespace
