// The rule-based decisions outside play-on (set plays, kick-off, the goalkeeper's walk
// after a catch, the penalty shoot-out) and the goalkeeper's choice between intercepting
// and keeping its place.

#include <memory>

#include <gtest/gtest.h>

#include "decision/GoalieDecision.h"
#include "decision/NonPlayOnDecision.h"
#include "decision/PenaltyDecision.h"
#include "protocol/DashCommand.h"
#include "protocol/EmptyCommand.h"
#include "protocol/MoveCommand.h"
#include "protocol/TackleCommand.h"
#include "protocol/TurnCommand.h"
#include "support/WithBallScene.h"

namespace
{

using withballtest::WithBallScene;

class PlayModeDecisions : public WithBallScene
{
protected:
    // Our player `number` (the goalkeeper for 1) at `agent`, the ball still at `ball`.
    void setUpPlayer(unsigned number, Point agent, Point ball, PlayMode mode)
    {
        makeWorldModel(SIDE_LEFT, number);
        scene().setPlayMode(mode);
        wm->setBody().setGoalie(number == 1);
        library = std::make_unique<Library>(wm.get(), CONFIGS_DIR "/Formation.conf");
        placeAgentAndBall(agent, 0.0f, ball, BS_NONE);
        wm->setCurCycle(100);
    }

    const MoveCommand* asMove(const Command* command) { return dynamic_cast<const MoveCommand*>(command); }
};

TEST_F(PlayModeDecisions, DesignatedKickerFollowsTheBallsPlace)
{
    struct Row { Point ball; unsigned kicker; };
    const Row rows[] = {
        {{-40.0f, 10.0f}, 1}, {{-40.0f, 16.0f}, 4}, {{-36.0f, -15.0f}, 1}, {{0.0f, 0.0f}, 4},
        {{0.1f, -0.1f}, 7},   {{0.1f, 0.0f}, 6},    {{-10.0f, 21.0f}, 5},  {{-10.0f, 20.9f}, 4},
        {{-10.0f, -21.0f}, 3}, {{-10.0f, -21.1f}, 2},
    };
    for (const Row& row : rows)
        EXPECT_EQ(NonPlayOnDecision::designatedKicker(row.ball), row.kicker)
            << "ball " << row.ball.x << ", " << row.ball.y;
}

TEST_F(PlayModeDecisions, KickOffPlacesAndLookingAroundNearTheBall)
{
    setUpPlayer(9, Point(-20.0f, 0.0f), Point(0.0f, 0.0f), BEFORE_KICK_OFF);
    NonPlayOnDecision decision(wm.get());
    EmptyCommand none(AT_NONE);
    library->lastBodyCycleCommand = &none;
    decision.decide(form, *library);
    const MoveCommand* move = asMove(decision.peekCommand());
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->getX(), -1.0f);
    EXPECT_FLOAT_EQ(move->getY(), 0.01f);
    EXPECT_EQ(move->getCreator(), AT_NONE);

    // Within a metre of the ball the player turns to look around instead.
    placeAgentAndBall(Point(-0.5f, 0.0f), 90.0f, Point(0.0f, 0.0f), BS_NONE);
    wm->setCurCycle(101);
    decision.decide(form, *library);
    EXPECT_NE(dynamic_cast<const TurnCommand*>(decision.peekCommand()), nullptr);
}

TEST_F(PlayModeDecisions, SetPlayCountRestartsAfterAGapOfThreeCycles)
{
    setUpPlayer(9, Point(-20.0f, 0.0f), Point(0.0f, 0.0f), BEFORE_KICK_OFF);
    NonPlayOnDecision decision(wm.get());
    const unsigned cycles[] = {100, 101, 103, 106};
    const int counts[] = {1, 2, 3, 1};
    for (unsigned i = 0; i < 4; ++i)
    {
        wm->setCurCycle(cycles[i]);
        decision.decide(form, *library);
        EXPECT_EQ(decision.getSetPlayCount(), counts[i]) << "cycle " << cycles[i];
    }
}

TEST_F(PlayModeDecisions, GoalkeeperWalksThroughItsSequenceAfterACatch)
{
    setUpPlayer(1, Point(-45.0f, 0.0f), Point(-44.5f, 0.0f), FREE_KICK);
    NonPlayOnDecision decision(wm.get());
    // Past the first 139 decisions the look-around no longer holds a player near the ball.
    MoveCommand caught(AT_GOALIE_CATCH, Point(0, 0));
    library->lastBodyCycleCommand = &caught;
    decision.decide(form, *library);
    const MoveCommand* move = asMove(decision.peekCommand());
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->getCreator(), AT_GOALIE_MOVE);
    EXPECT_FLOAT_EQ(move->getX(), -40.0f);
    EXPECT_FLOAT_EQ(move->getY(), 15.0f);
    EXPECT_EQ(decision.getGoalieHoldCount(), 0);

    TurnCommand walking(AT_GOALIE_MOVE, 0.0f);
    library->lastBodyCycleCommand = &walking;
    for (int count = 1; count <= 171; ++count)
    {
        wm->setCurCycle(100 + count);
        decision.decide(form, *library);
        const Command* command = decision.peekCommand();
        ASSERT_NE(command, nullptr) << "count " << count;
        if (count <= 162)
            EXPECT_NE(dynamic_cast<const TurnCommand*>(command), nullptr) << "count " << count;
        else if (count <= 170)
            EXPECT_NE(asMove(command), nullptr) << "count " << count;
        else
            EXPECT_TRUE(command->getCreator() == AT_PASS || command->getCreator() == AT_CLEAR)
                << "creator " << command->getCreator();
    }
}

TEST_F(PlayModeDecisions, GoalKickIsTakenByThreeOrFour)
{
    setUpPlayer(3, Point(-40.0f, -5.0f), Point(-47.0f, 0.0f), GOAL_KICK);
    NonPlayOnDecision decision(wm.get());
    EmptyCommand none(AT_NONE);
    library->lastBodyCycleCommand = &none;
    decision.decide(form, *library);
    const DashCommand* run = dynamic_cast<const DashCommand*>(decision.peekCommand());
    const TurnCommand* turn = dynamic_cast<const TurnCommand*>(decision.peekCommand());
    EXPECT_TRUE(run || turn);
    EXPECT_EQ(decision.peekCommand()->getCreator(), AT_NONE);
}

TEST_F(PlayModeDecisions, PenaltyKickerOrderFollowsKickRandomness)
{
    setUpPlayer(6, Point(0.0f, 0.0f), Point(10.0f, 0.0f), PENALTY_SETUP);
    PenaltyDecision decision(wm.get());
    // All of one type: the exchange order gives 11, 10, ..., 2.
    for (unsigned index = 0; index < 10; ++index)
        EXPECT_EQ(decision.selectPlayerkicker(index), 11 - index) << "index " << index;

    // Player 6 of the type with the least kick randomness goes first, the rest keep their order.
    unsigned steadiest = 0;
    for (unsigned type = 1; type < wm->getPlayerTypesNum(); ++type)
        if (wm->getPlayerType(type)["kick_rand"].asFloat()
            < wm->getPlayerType(steadiest)["kick_rand"].asFloat())
            steadiest = type;
    ASSERT_NE(steadiest, 0u);
    wm->setFullPlayer(TI_TMM, 5).setType(static_cast<int>(steadiest), wm->getPlayerType(steadiest));
    const unsigned expected[] = {6, 11, 10, 9, 8, 7, 5, 4, 3, 2};
    for (unsigned index = 0; index < 10; ++index)
        EXPECT_EQ(decision.selectPlayerkicker(index), expected[index]) << "index " << index;
}

TEST_F(PlayModeDecisions, PenaltyRoundsAndPlaces)
{
    // With one type, the first round of ours is kicked by position 1: player 10.
    setUpPlayer(10, Point(0.3f, 0.0f), Point(0.0f, 0.0f), PENALTY_SETUP);
    PenaltyDecision decision(wm.get());
    EXPECT_EQ(decision.selectBallKicker(), 2);
    EXPECT_EQ(decision.getKickerRound(), 1);
    // Standing at the ball the kicker sends no body command.
    decision.decide(0, form, *library);
    EXPECT_EQ(decision.peekCommand(), nullptr);
    EXPECT_EQ(form.headDecisionForm.tnMode, TNM_LOOK_CAREFULLY_TO_OPP_GOALIE);

    // Player 7 waits on the circle around the centre spot: it walks towards (-4.951, -0.696).
    setUpPlayer(7, Point(-4.951f, -0.696f), Point(0.0f, 0.0f), PENALTY_SETUP_OPP);
    PenaltyDecision waiting(wm.get());
    waiting.decide(0, form, *library);
    EXPECT_NE(dynamic_cast<const EmptyCommand*>(waiting.peekCommand()), nullptr);
}

TEST_F(PlayModeDecisions, PenaltyGoalkeeperTacklesACatchableBall)
{
    setUpPlayer(1, Point(-48.0f, 0.0f), Point(-47.5f, 0.0f), PENALTY_READY_OPP);
    PenaltyDecision decision(wm.get());
    ASSERT_TRUE(wm->isBallCatchable());
    decision.decide(0, form, *library);
    const TackleCommand* tackle = dynamic_cast<const TackleCommand*>(decision.peekCommand());
    ASSERT_NE(tackle, nullptr);
    EXPECT_EQ(tackle->toString(), "(tackle 100.00 true)");
    EXPECT_EQ(form.headDecisionForm.tnMode, TNM_LOOK_CAREFULLY_TO_BALL);
}

TEST_F(PlayModeDecisions, GoalkeeperWatchesTheBallByItsDistance)
{
    struct Row { float ballX; TurnNeckMode mode; };
    const Row rows[] = {{-40.0f, TNM_LOOK_GOALIE_NORMALLY_TO_BALL},
                        {-40.01f, TNM_LOOK_CAREFULLY_TO_BALL},
                        {-20.0f, TNM_LOOK_GOALIE_WIDLLY_TO_BALL}};
    for (const Row& row : rows)
    {
        setUpPlayer(1, Point(-50.0f, 0.0f), Point(row.ballX, 0.0f), PLAY_ON);
        GoalieDecision decision(wm.get());
        decision.decide(0, form, *library);
        EXPECT_EQ(form.headDecisionForm.tnMode, row.mode) << "ball x " << row.ballX;
    }
}

TEST_F(PlayModeDecisions, OpponentReachUsesAMarginGrowingWithItsDistance)
{
    setUpPlayer(1, Point(-50.0f, 0.0f), Point(-40.0f, 0.0f), PLAY_ON);
    const float radius = wm->getBall().getSize() + wm->getBody().getKickableMargin()
                         + wm->getBody().getSize() + 0.2f;
    struct Row { float beyond; bool reaches; };
    // The opponent stands 10 m from the agent (beyond the ball): margin 0.8.
    const Row rows[] = {{0.79f, true}, {0.81f, false}};
    for (const Row& row : rows)
    {
        const float x = -40.0f + radius + row.beyond;
        setUpPlayer(1, Point(x - 10.0f, 0.0f), Point(-40.0f, 0.0f), PLAY_ON);
        GoalieDecision fresh(wm.get());
        placeFull(TI_OPP, 9, Point(x, 0.0f), 180.0f);
        EXPECT_EQ(fresh.isBallOppKickable(0.2f, 1.5f), row.reaches) << "beyond " << row.beyond;
    }
}

} // namespace
