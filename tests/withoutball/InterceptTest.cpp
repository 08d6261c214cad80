/*
 * Checks how Intercept rates its ways of reaching the ball and turns the best one into a body
 * command. A test first places the agent and ball, then builds an Intercept on that world model,
 * so a changed scene gets a fresh object. getValue fills a table of scored plans, which the tests
 * read by index, and execute followed by getCommand yields the command for the winning plan. The
 * library shared through the fixture also carries the previous body command, which changes the
 * scores of forward dashes.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "WithoutBallScene.h"
#include "decision/Form.h"
#include "decision/Library.h"
#include "skills/TurnAngle.h"
#include "skills/TurnToPoint.h"
#include "withoutball/Intercept.h"
#include "worldmodel/InterceptCalculate.h"
#include "worldmodel/InterceptPlayer.h"

namespace
{

using wobtest::WithoutBallScene;

class InterceptTest : public WithoutBallScene
{
protected:
    // The base set-up must run first, because the library is built on the world model it provides.
    // The previous command starts with creator AT_NONE, so no dribble penalty applies unless a
    // test installs another command.
    void SetUp() override
    {
        WithoutBallScene::SetUp();
        library = std::make_unique<Library>(wm.get(), CONFIGS_DIR "/Formation.conf");
        library->lastBodyCycleCommand = &lastCommand;
    }

    // The table's invariants after any evaluation.
    void expectSaneTable(const Intercept& intercept) const
    {
        // A fatal failure here leaves only this helper, and the calling test goes on. A completely
        // full table is allowed, since the limit is compared with a count and not with an index.
        ASSERT_LE(intercept.getPlanCount(), Intercept::MAX_PLANS);
        for (int i = 0; i < intercept.getPlanCount(); ++i)
        {
            // The turn-once stage records only while fewer than 30 plans exist.
            if (intercept.getPlanKind(i) == IPK_TURN_DASH)
            {
                // The index equals the number of plans stored before this one, so 29 is the last
                // place a turn-once plan may take.
                EXPECT_LT(i, 30) << "plan " << i;
            }
            EXPECT_LE(intercept.getPlanScore(i), intercept.getPlanScore(intercept.getBestPlan()))
                << "plan " << i;
            // Exact float equality is intended, since both sides are scores read from the same
            // table. The best plan must be the first of the highest ones: with scores 1, 3, 3 it
            // is index 1, not 2.
            if (intercept.getPlanScore(i) == intercept.getPlanScore(intercept.getBestPlan()))
            {
                EXPECT_GE(i, intercept.getBestPlan()) << "an equal earlier plan loses";
            }
        }
    }

    std::unique_ptr<Library> library;
    // The library holds a pointer to this command, so it lives in the fixture and not in a local
    // of SetUp.
    EmptyCommand lastCommand{AT_NONE};
    Form form;
};

TEST_F(InterceptTest, BallAtTheFeetWaitsAndTurnsTowardTheDefaultTarget)
{
    // The ball at rest well within reach: the waiting plan at 0 cycles scores the full
    // bonus 3 and prepares the turn toward the default target.
    struct Case
    {
        Point agent;
        Point target;
    };
    // The second and third rows lie on either side of a switch in the default target: from x 32 it
    // is 10 m straight ahead, from x 32.5 it is the point (52, 0).
    const Case cases[] = {
        {Point(0.0f, 5.0f), Point(10.0f, 5.0f)},
        {Point(32.0f, -10.0f), Point(42.0f, -10.0f)},
        {Point(32.5f, -10.0f), Point(52.0f, 0.0f)},
        {Point(-40.0f, 20.0f), Point(-30.0f, 20.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "agent x " << c.agent.x);
        // Facing 135 degrees, the agent looks away from all four targets, so a real turn has to be
        // prepared.
        placeAgent(c.agent, 135.0f);
        // The ball lies 0.4 m inside the kickable distance. The bonus is 10 times that margin
        // capped at 0.3, so it comes to 3, and the extra 0.1 m keeps rounding from lowering it.
        placeBall(Point(c.agent.x + kickable() - 0.4f, c.agent.y), Vector(0.0f, 0.0f));

        Intercept intercept(wm.get());
        EXPECT_FLOAT_EQ(intercept.getValue(*library), 10.0f);
        expectSaneTable(intercept);
        ASSERT_GT(intercept.getPlanCount(), 0);
        EXPECT_EQ(intercept.getBestPlan(), 0);
        EXPECT_EQ(intercept.getPlanKind(0), IPK_WAIT);
        EXPECT_FLOAT_EQ(intercept.getPlanScore(0), 3.0f);

        intercept.execute(form, *library);
        const std::unique_ptr<Command> handed = intercept.getCommand();
        const std::unique_ptr<Command> expected(
            TurnToPoint(AT_INTERCEPT, c.target, wm->getBody(), 0.0f).getCommand());
        EXPECT_TRUE(wobtest::sameCommand(handed.get(), expected.get()));
        // A second execute without a new getValue must not prepare the command again, so the next
        // getCommand gives null.
        intercept.execute(form, *library);
        EXPECT_EQ(intercept.getCommand(), nullptr) << "handed over twice";
    }
}

TEST_F(InterceptTest, WaitingPlansWeighTheFastestOpponent)
{
    // The ball rolls to the agent's feet; an opponent somewhere on its path. Every waiting
    // plan gains 5 for each cycle the opponent needs beyond the plan's own.
    struct Case
    {
        const char* name;
        Point opponent;
    };
    // The position in the first row is a placeholder: no opponent is placed for it.
    const Case cases[] = {
        {"no opponent", Point(0.0f, 0.0f)},
        {"opponent close to the ball", Point(3.0f, 0.5f)},
        {"opponent beside the ball", Point(2.0f, 1.5f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new world model for each case keeps the opponent of the previous row out of this one.
        // The stamina and the library, which was built on the old model, have to be set up again
        // after it.
        makeWorldModel(SIDE_LEFT, 5);
        setStamina(8000.0f);
        library = std::make_unique<Library>(wm.get(), CONFIGS_DIR "/Formation.conf");
        library->lastBodyCycleCommand = &lastCommand;
        placeAgent(Point(0.0f, 0.0f), 0.0f);
        placeBall(Point(2.0f, 0.0f), Vector(-0.6f, 0.0f));
        // The row is recognised by its text, so renaming it would put an opponent at (0, 0).
        const bool withOpponent = std::string(c.name) != "no opponent";
        if (withOpponent)
            placeFull(TI_OPP, 9, c.opponent, 180.0f);
        // The race is computed after all players are placed, so the opponent's time read below
        // belongs to this scene.
        wm->updateCurInterCalculate();
        const InterceptCalculate& race = wm->getCurInterCalculate();
        float opponentTime = 0.0f;
        if (withOpponent)
        {
            ASSERT_TRUE(race.existFastestOppPlayer());
            opponentTime = static_cast<float>(race.getFastestOppInterPlayer()->getInterTime());
        }

        Intercept intercept(wm.get());
        intercept.getValue(*library);
        expectSaneTable(intercept);
        int waiting = 0;
        for (int i = 0; i < intercept.getPlanCount(); ++i)
        {
            if (intercept.getPlanKind(i) != IPK_WAIT)
                continue;
            ++waiting;
            const float k = intercept.getPlanCycles(i);
            const float bonus = 10.0f * std::fmin(kickable() - intercept.getPlanBallDist(i), 0.3f);
            // With a ball 0.3 m inside reach, a plan of 4 cycles and an opponent needing 6, this
            // gives 3 - 2 + 10 = 11. An opponent faster than the plan makes the last term
            // negative.
            const float expected = bonus - 0.5f * k + (withOpponent ? 5.0f * (opponentTime - k) : 0.0f);
            EXPECT_NEAR(intercept.getPlanScore(i), expected, 1e-4f) << "plan " << i;
        }
        // Without this check the test would pass on a table holding no waiting plan at all.
        EXPECT_GT(waiting, 0);
    }
}

TEST_F(InterceptTest, AfterTheOwnDribbleForwardDashesArePenalised)
{
    // The ball at rest 4 m ahead: forward dash plans exist. After a dribble by the agent
    // (any of the three dribble creators) each loses exactly 10000; other creators change
    // nothing.
    placeAgent(Point(0.0f, 0.0f), 0.0f);
    placeBall(Point(4.0f, 0.0f), Vector(0.0f, 0.0f));
    Intercept plain(wm.get());
    // This baseline is taken while the previous command still has creator AT_NONE, so its scores
    // hold no penalty.
    plain.getValue(*library);
    ASSERT_EQ(plain.getPlanKind(plain.getBestPlan()), IPK_DASH_WAIT);

    struct Case
    {
        ActionType creator;
        bool penalised;
    };
    const Case cases[] = {{AT_DRIBBLE, true},        {AT_SRP_DRIBBLE, true}, {AT_DRIBBLE_EXTRA, true},
                          {AT_PASS, false},          {AT_INTERCEPT, false},  {AT_NONE, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.creator);
        const DashCommand last(c.creator, 50.0f);
        // The library now points at a local of this iteration. The next iteration replaces the
        // pointer before evaluating, and it is set to null after the loop.
        library->lastBodyCycleCommand = &last;
        Intercept intercept(wm.get());
        intercept.getValue(*library);
        expectSaneTable(intercept);
        // The penalty changes scores but removes no plan, which is what allows the two tables to
        // be compared index by index.
        ASSERT_EQ(intercept.getPlanCount(), plain.getPlanCount());
        for (int i = 0; i < intercept.getPlanCount(); ++i)
        {
            const bool dash = intercept.getPlanKind(i) == IPK_DASH_WAIT;
            // The tolerance is wider than in the waiting test because floats near 10000 are about
            // 0.001 apart, so taking off the penalty loses the finer digits.
            EXPECT_NEAR(intercept.getPlanScore(i),
                        plain.getPlanScore(i) - (dash && c.penalised ? 10000.0f : 0.0f), 1e-2f)
                << "plan " << i;
        }
        if (c.penalised)
        {
            EXPECT_NE(intercept.getPlanKind(intercept.getBestPlan()), IPK_DASH_WAIT);
        }
        else
            EXPECT_EQ(intercept.getBestPlan(), plain.getBestPlan());
    }
    // With no previous command at all, the choice must be the same as after one that was not a
    // dribble.
    library->lastBodyCycleCommand = nullptr;
    Intercept noCommand(wm.get());
    noCommand.getValue(*library);
    EXPECT_EQ(noCommand.getBestPlan(), plain.getBestPlan());
}

TEST_F(InterceptTest, DashPowerFollowsTheStamina)
{
    // The ball at rest ahead: a forward dash; rolling to a point behind the agent: a
    // backward dash. Below 2800 stamina the powers are the recovery per cycle (forward)
    // and half of it backwards.
    struct Case
    {
        const char* name;
        float stamina;
        bool backward;
    };
    // The pairs sit on both sides of the limit: 2800 itself still counts as rested and gives full
    // power, while 2799 already saves stamina.
    const Case cases[] = {
        {"forward, rested", 2800.0f, false},
        {"forward, tired", 2799.0f, false},
        {"backward, rested", 2800.0f, true},
        {"backward, tired", 2799.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeAgent(Point(0.0f, 0.0f), 0.0f);
        setStamina(c.stamina);
        if (c.backward)
            placeBall(Point(-1.8f, 0.0f), Vector(0.0f, 0.0f));
        else
            placeBall(Point(4.0f, 0.0f), Vector(0.0f, 0.0f));

        Intercept intercept(wm.get());
        EXPECT_FLOAT_EQ(intercept.getValue(*library), 10.0f);
        expectSaneTable(intercept);
        EXPECT_EQ(intercept.getPlanKind(intercept.getBestPlan()),
                  c.backward ? IPK_BACK_DASH_WAIT : IPK_DASH_WAIT);
        const float incMax = wm->getBody().getStaminaIncMax();
        // If the recovery were 40 per cycle, a tired agent would dash with 40 forwards or -20
        // backwards. The negative sign makes it move backwards without turning.
        const float expectedPower = c.stamina < 2800.0f ? (c.backward ? -0.5f * incMax : incMax)
                                                        : (c.backward ? -100.0f : 100.0f);
        intercept.execute(form, *library);
        const std::unique_ptr<Command> handed = intercept.getCommand();
        const DashCommand expected(AT_INTERCEPT, expectedPower);
        EXPECT_TRUE(wobtest::sameCommand(handed.get(), &expected));
    }
}

TEST_F(InterceptTest, BallBehindIsReachedByTurningFirst)
{
    // The ball at rest behind and beside the agent. Standing, one turn does: the turn-once
    // plans win. Running fast, no turn of one cycle is wide enough: only the two-cycle
    // plans are recorded, and the prepared turn uses the largest moment.
    struct Case
    {
        const char* name;
        Vector agentVel;
        InterceptPlanKind kind;
    };
    // Speed reduces how far a turn command rotates the body, so the same ball needs one turn from
    // standing but two at 0.9 m per cycle.
    const Case cases[] = {
        {"standing", Vector(0.0f, 0.0f), IPK_TURN_DASH},
        {"running", Vector(0.9f, 0.0f), IPK_TWO_TURNS_DASH},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeAgent(Point(0.0f, 0.0f), 0.0f, c.agentVel);
        Vector offset;
        // The offset is about (-5.1, 6.1): behind the agent and on its left, which is why the turn
        // must be positive.
        offset.setAsPolar(8.0f, 130.0f);
        placeBall(offset.asPoint(), Vector(0.0f, 0.0f));

        Intercept intercept(wm.get());
        EXPECT_FLOAT_EQ(intercept.getValue(*library), 10.0f);
        expectSaneTable(intercept);
        ASSERT_GT(intercept.getPlanCount(), 0);
        const int best = intercept.getBestPlan();
        EXPECT_EQ(intercept.getPlanKind(best), c.kind);
        // Here the score is simply the negative time, so a plan taking 7 cycles scores -7 and the
        // quickest one wins.
        EXPECT_FLOAT_EQ(intercept.getPlanScore(best), -intercept.getPlanTime(best));
        if (c.kind == IPK_TWO_TURNS_DASH)
        {
            // The whole table is searched, because a turn-once plan that was recorded but scored
            // lower would not show in the best plan.
            for (int i = 0; i < intercept.getPlanCount(); ++i)
            {
                EXPECT_NE(intercept.getPlanKind(i), IPK_TURN_DASH) << "plan " << i;
            }
        }

        intercept.execute(form, *library);
        const std::unique_ptr<Command> handed = intercept.getCommand();
        const TurnCommand* turn = wobtest::asTurn(handed.get());
        ASSERT_NE(turn, nullptr);
        EXPECT_EQ(turn->getCreator(), AT_INTERCEPT);
        EXPECT_GT(turn->getDirection(), 0.0f) << "turns to the left, toward the ball";
        if (c.kind == IPK_TWO_TURNS_DASH)
        {
            EXPECT_FLOAT_EQ(turn->getDirection(), wm->getBody().getMaxMoment());
        }
    }
}

TEST_F(InterceptTest, PlanTableStaysWithinItsLimits)
{
    // Scenes that record many plans: balls rolling past at various angles and speeds.
    struct Case
    {
        Point ball;
        Vector vel;
    };
    const Case cases[] = {
        {Point(10.0f, 10.0f), Vector(0.0f, -2.0f)},  {Point(-5.0f, 3.0f), Vector(1.5f, 0.0f)},
        {Point(20.0f, 0.0f), Vector(-2.5f, 0.0f)},   {Point(0.5f, 0.5f), Vector(0.3f, 0.3f)},
        {Point(30.0f, -30.0f), Vector(2.0f, 2.0f)},  {Point(3.0f, 0.0f), Vector(1.0f, 0.0f)},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        placeAgent(Point(0.0f, 0.0f), 0.0f);
        placeBall(cases[i].ball, cases[i].vel);
        Intercept intercept(wm.get());
        EXPECT_FLOAT_EQ(intercept.getValue(*library), 10.0f);
        expectSaneTable(intercept);
        intercept.execute(form, *library);
        // Whichever kind of plan wins in these scenes, execute must leave a command ready.
        EXPECT_NE(intercept.getCommand(), nullptr);
    }
}

} // namespace
