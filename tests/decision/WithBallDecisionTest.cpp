#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "decision/AdvancedAction.h"
#include "decision/WithBallDecision.h"
#include "support/MainLogCapture.h"
#include "support/WithBallScene.h"

namespace
{

constexpr float NO = AD_MIN_VALUE;

TEST(WithBallDecisionRules, FirstRuleThatHoldsChoosesTheBehaviour)
{
    struct Case
    {
        const char* name;
        float pass, shoot, srp, dribble;
        float agentX;
        bool ownThird;
        WithBallChoice expected;
    };
    const Case cases[] = {
        {"shot at 800 beats pass at 800", 800, 800, NO, NO, 0, false, WBC_SHOOT},
        {"pass at 800 beats a shot of 799", 800, 799, 900, 900, 0, false, WBC_PASS},
        {"weak pass, nothing else, own third", 10, NO, NO, NO, -30, true, WBC_PASS},
        {"weak pass, nothing else, midfield", 10, NO, NO, NO, 0, false, WBC_PASS},
        {"weak pass, dribble 9.99", 10, NO, 9.99f, NO, 0, false, WBC_PASS},
        {"weak pass beats dribble 10 beyond x 38", 10, 5, 3, 10, 40, false, WBC_PASS},
        {"weak pass loses to dribble 10 at x 38", 10, 5, 3, 10, 38, false, WBC_DRIBBLE},
        {"weak pass loses to dribble 10 at x 30", 10, 5, 3, 10, 30, false, WBC_DRIBBLE},
        {"weak pass loses to dribble 10.5 beyond x 38", 10, 5, 3, 10.5f, 40, false, WBC_DRIBBLE},
        {"weak shot stops the weak pass", 10, 10, NO, 5, 0, false, WBC_SHOOT},
        {"weak shot before the clearing rule", 10, 10, 9, NO, -30, true, WBC_SHOOT},
        {"shot 10, better dribble 9", NO, 10, 9, 2, -30, true, WBC_SHOOT},
        {"shot 10 loses to dribble 10", NO, 10, NO, 10, 0, false, WBC_DRIBBLE},
        {"nothing at all, own third", NO, NO, NO, NO, -30, true, WBC_CLEAR},
        {"nothing at all, midfield", NO, NO, NO, NO, 0, false, WBC_DRIBBLE},
        {"all weak below 10, own third", 9.9f, 9, 5, 5, -30, true, WBC_CLEAR},
        {"dribble 10 in own third", NO, NO, NO, 10, -30, true, WBC_DRIBBLE},
        {"equal dribbles go to dribble", NO, NO, 50, 50, 0, false, WBC_DRIBBLE},
        {"SRP dribble higher", NO, NO, 50.5f, 50, 0, false, WBC_SRP_DRIBBLE},
        {"SRP dribble higher, nothing else, midfield", NO, NO, 5, NO, 0, false, WBC_SRP_DRIBBLE},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(WithBallDecision::choose(c.pass, c.shoot, c.srp, c.dribble, c.agentX, c.ownThird),
                  c.expected)
            << c.name;
    }
}

class WithBallDecisionTest : public withballtest::WithBallScene
{
protected:
    // The agent at (x, 0) facing forward with the ball, four opponents crowding it and
    // their keeper far away: no pass, no shot, both dribbles below 10.
    void crowdedScene(float x)
    {
        placeAgentAndBall(Point(x, 0.0f), 0.0f, Point(x + 0.5f, 0.0f), BS_KICKABLE_BODY_OPP);
        placeFull(TI_OPP, 1, Point(50.0f, 0.0f), 180.0f, true);
        placeFull(TI_OPP, 2, Point(x + 1.2f, 0.5f), 180.0f);
        placeFull(TI_OPP, 3, Point(x + 1.5f, -1.5f), 180.0f);
        placeFull(TI_OPP, 4, Point(x, 1.5f), 180.0f);
        placeFull(TI_OPP, 5, Point(x - 0.5f, -1.5f), 180.0f);
        wm->updateCurInterCalculate();
        wm->updateCurKickCalculate();
    }
};

// No opponent seen: the shot answers 800 and is taken before everything else.
TEST_F(WithBallDecisionTest, TakesTheShotWhenNoOpponentIsSeen)
{
    placeAgentAndBall(Point(20.0f, 0.0f), 0.0f, Point(20.5f, 0.0f), BS_KICKABLE_BODY);
    WithBallDecision decision(wm.get());
    decision.decide(form, *library);
    ASSERT_NE(decision.peekCommand(), nullptr);
    EXPECT_EQ(decision.peekCommand()->getCreator(), AT_SHOOT);
    std::unique_ptr<Command> command = decision.getCommand();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(decision.getCommand(), nullptr) << "handed over twice";
}

TEST_F(WithBallDecisionTest, CrowdedInTheOwnThirdClearsAndElsewhereDribbles)
{
    struct Case
    {
        const char* name;
        float x;
        bool ownThird;
    };
    const Case cases[] = {{"own third", -40.0f, true}, {"midfield", 0.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        crowdedScene(c.x);
        MainLogCapture log;
        WithBallDecision decision(wm.get());
        decision.decide(form, *library);
        const std::unique_ptr<Command> command = decision.getCommand();
        if (c.ownThird)
        {
            ASSERT_NE(command, nullptr);
            EXPECT_EQ(command->getCreator(), AT_CLEAR);
            EXPECT_TRUE(form.sayDecisionForm.beforePass);
        }
        else
        {
            // Both dribbles below 10 outside the own third: the better one, the dribble,
            // is taken; the clear only when the dribble left no command.
            EXPECT_TRUE(log.contains("Dribble::execute")) << log.str();
            if (log.contains("Clear::getValue"))
            {
                ASSERT_NE(command, nullptr);
                EXPECT_EQ(command->getCreator(), AT_CLEAR);
            }
            else
            {
                ASSERT_NE(command, nullptr);
                EXPECT_EQ(command->getCreator(), AT_DRIBBLE);
            }
        }
    }
}

// The self-match's back pass: their kick sent the ball at our goal; our #7 got it behind
// its back, at the edge of its reach, and its full-power kick only slowed it: the keeper's
// catch of it was called a back pass. A ball on its way to our keeper is let go, and no pass
// is announced for it (the keeper would take the heard pass for our touch); one the kick
// turns away from our goal, one going wide, and one our keeper does not reach before it
// crosses the goal line are kicked.
TEST_F(WithBallDecisionTest, ABallRunningToOurKeeperIsLetGoWhenNoKickTurnsItAway)
{
    struct Case
    {
        const char* name;
        float ballDirection; // degrees from the body direction, ball 1.0 m from the agent
        float ballDistance;
        float velocityDirection; // degrees, the ball's motion at 3.0 m a cycle
        std::optional<Point> keeper;
        Point agent;
        bool hemmedIn; // opponents close round the kicker: no dribble, the clear is chosen
        bool kicked;
    };
    const Point inGoal(-48.0f, -1.0f);
    const Point midway(-25.1f, -0.6f);
    // Nearer our goal than the clear can turn the ball wide of it.
    const Point nearGoal(-40.0f, -0.6f);
    const Point aside(-40.0f, 17.0f);
    const Case cases[] = {
        {"at our goal, behind the kicker at the edge of its reach", 180, 1.0f, 181, inGoal, midway,
         false, false},
        {"at our goal, behind the kicker, slightly aside", 160, 1.05f, 181, inGoal, midway, false, false},
        {"at our goal, behind the hemmed-in kicker near it", 180, 1.0f, 181, inGoal, nearGoal, true,
         false},
        {"at our goal, in front of the kicker", 0, 0.7f, 181, inGoal, midway, false, true},
        {"wide of our goal", 180, 1.0f, 200, inGoal, midway, false, true},
        {"at our goal, our keeper far out at the side", 180, 1.0f, 181, aside, midway, false, true},
        {"at our goal, our keeper not known", 180, 1.0f, 181, std::nullopt, midway, false, true},
    };
    for (const Case& c : cases)
    {
        const Point& agent = c.agent;
        SCOPED_TRACE(c.name);
        makeWorldModel(SIDE_LEFT, 7);
        scene().setPlayMode(PLAY_ON);
        library = std::make_unique<Library>(wm.get(), CONFIGS_DIR "/Formation.conf");
        form.reset();
        Vector offset;
        offset.setAsPolar(c.ballDistance, c.ballDirection);
        placeAgentAndBall(agent, 0.0f, Point(agent.x + offset.getX(), agent.y + offset.getY()),
                          BS_KICKABLE_BODY);
        Vector vel;
        vel.setAsPolar(3.0f, c.velocityDirection);
        wm->setBall().setVel() = vel;
        placeFull(TI_OPP, 1, Point(50.0f, 0.0f), 180.0f, true);
        placeFull(TI_OPP, 9, Point(-21.5f, -1.3f), 180.0f);
        placeFull(TI_OPP, 10, Point(-18.0f, 8.0f), 180.0f);
        placeFull(TI_OPP, 11, Point(-17.0f, -9.0f), 180.0f);
        if (c.keeper)
            placeFull(TI_TMM, 1, *c.keeper, 0.0f, true);
        if (c.hemmedIn)
        {
            placeFull(TI_OPP, 2, Point(agent.x + 1.2f, agent.y + 0.5f), 180.0f);
            placeFull(TI_OPP, 3, Point(agent.x + 1.5f, agent.y - 1.5f), 180.0f);
            placeFull(TI_OPP, 4, Point(agent.x, agent.y + 1.5f), 180.0f);
            placeFull(TI_OPP, 5, Point(agent.x - 0.5f, agent.y - 1.5f), 180.0f);
        }
        placeFull(TI_TMM, 4, Point(-35.0f, 8.0f), 0.0f);
        placeFull(TI_TMM, 5, Point(-35.0f, -8.0f), 0.0f);
        wm->updateCurInterCalculate();
        wm->updateCurKickCalculate();

        WithBallDecision decision(wm.get());
        decision.decide(form, *library);
        const std::unique_ptr<Command> command = decision.getCommand();
        ASSERT_NE(command, nullptr);
        const bool kick = dynamic_cast<const KickCommand*>(command.get()) != nullptr;
        EXPECT_EQ(kick, c.kicked) << command->toString();
        EXPECT_FALSE(WithBallDecision::givesCatchAway(*wm, command.get())) << command->toString();
        if (!kick)
        {
            EXPECT_FALSE(form.sayDecisionForm.beforePass);
            EXPECT_FALSE(form.sayDecisionForm.throughPass);
        }
    }
}

// The let-go leaves the ball to our keeper only where the keeper takes it: in its box, before
// the ball crosses the goal line (with a cycle to spare), or where the ball stops in the box.
// Where the ball enters the box or lies at the start is no answer.
TEST_F(WithBallDecisionTest, ARunToOurGoalIsOurKeepersWhereItTakesTheBallInItsBox)
{
    struct Case
    {
        const char* name;
        Point ball;
        Vector vel; // metres per cycle
        std::optional<Point> keeper;
        bool keepers;
    };
    const Case cases[] = {
        {"fast at the keeper in its goal", {-30, 0}, {-3, 0}, Point(-50, 0), true},
        {"fast at the goal, the keeper far out at the side", {-30, 0}, {-3, 0}, Point(-40, 18), false},
        {"in the box at the start, the keeper too far to meet it", {-45, 3}, {-2, 0}, Point(-40, -15),
         false},
        {"at the goal, no keeper known", {-30, 0}, {-3, 0}, std::nullopt, false},
        {"stops in the box, the keeper walks to it", {-30, 0}, {-1, 0}, Point(-40, 15), true},
        {"stops short of the box", {-20, 0}, {-0.8f, 0}, Point(-50, 0), false},
        {"wide of the goal", {-30, 0}, {-3, -1.5f}, Point(-50, -10), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        makeWorldModel(SIDE_LEFT, 4);
        placeAgentAndBall(Point(-10.0f, 20.0f), 0.0f, Point(-9.0f, 20.0f), BS_NONE);
        if (c.keeper)
            placeFull(TI_TMM, 1, *c.keeper, 0.0f, true);
        EXPECT_EQ(WithBallDecision::runsToOurKeeper(*wm, ballAt(c.ball, c.vel)), c.keepers);
    }
}

// The dribble's kick would only slow a ball on its way into our goal, for our keeper to catch
// (the keeper, off to the side, cannot reach it as it runs now), and so would the clear's: the
// dribble's kick stays, and the clear tried in between leaves no announcement of its own.
TEST_F(WithBallDecisionTest, AClearTriedAndLeftLeavesNoAnnouncement)
{
    const Point agent(-36.0f, -0.6f);
    placeAgentAndBall(agent, 0.0f, Point(agent.x - 0.9f, agent.y), BS_KICKABLE_BODY);
    Vector vel;
    vel.setAsPolar(3.0f, 175.0f);
    wm->setBall().setVel() = vel;
    placeFull(TI_OPP, 1, Point(50.0f, 0.0f), 180.0f, true);
    placeFull(TI_OPP, 9, Point(agent.x + 3.5f, -1.3f), 180.0f);
    placeFull(TI_TMM, 1, Point(-51.0f, -6.0f), 0.0f, true);
    wm->updateCurInterCalculate();
    wm->updateCurKickCalculate();
    ASSERT_FALSE(WithBallDecision::runsToOurKeeper(*wm, wm->getBall()));

    MainLogCapture log;
    WithBallDecision decision(wm.get());
    decision.decide(form, *library);
    ASSERT_TRUE(log.contains("Clear::execute")) << log.str();
    const std::unique_ptr<Command> command = decision.getCommand();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getCreator(), AT_DRIBBLE) << command->toString();
    EXPECT_FALSE(form.sayDecisionForm.beforePass);
    EXPECT_EQ(form.sayDecisionForm.receiverNum, 0u);
}

} // namespace
