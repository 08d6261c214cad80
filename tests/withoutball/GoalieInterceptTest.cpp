/*
 * Drives GoalieIntercept through keeper and ball scenes and checks both the value it gives a scene
 * and the first body command it hands out. Each test places the keeper and ball in the shared
 * world model, builds a GoalieIntercept on it and calls getValue, which fills the plan table or,
 * for a shot at our goal, leaves it empty. Where the command matters, execute and then getCommand
 * follow, in that order. The expected command comes from the table, from a literal power or from
 * GoalieShotPlan run on the same world state. Loops reuse one world, so each pass places keeper
 * and ball anew.
 */
#include <cmath>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "WithoutBallScene.h"
#include "decision/Form.h"
#include "decision/Library.h"
#include "protocol/CatchCommand.h"
#include "withoutball/GoalieCatch.h"
#include "withoutball/GoalieIntercept.h"
#include "withoutball/GoalieShotPlan.h"

namespace
{

using wobtest::WithoutBallScene;

// Adds a Library and an empty Form to the scene, as getValue needs the first and execute needs
// both, and holds the checks that several tests share.
class GoalieInterceptTest : public WithoutBallScene
{
protected:
    // The base set-up runs first because the Library is built on the world model pointer taken
    // from wm.
    void SetUp() override
    {
        WithoutBallScene::SetUp();
        library = std::make_unique<Library>(wm.get(), CONFIGS_DIR "/Formation.conf");
    }

    // Call this after getValue, which fills the table. An empty table passes: the loop does not
    // run, so the best index is never used to read a plan. A failed ASSERT here leaves only this
    // helper, and the calling test goes on.
    void expectSaneTable(const GoalieIntercept& intercept) const
    {
        ASSERT_LE(intercept.getPlanCount(), GoalieIntercept::MAX_PLANS);
        const int best = intercept.getBestPlan();
        for (int i = 0; i < intercept.getPlanCount(); ++i)
        {
            EXPECT_LE(intercept.getPlanScore(i), intercept.getPlanScore(best)) << "plan " << i;
            // Among equal scores the lowest index must win. With scores 5, 9, 9 the best plan has
            // to be 1; if it were 2, plan 1 would fail here.
            if (intercept.getPlanScore(i) == intercept.getPlanScore(best))
            {
                EXPECT_GE(i, best) << "an equal earlier plan loses";
            }
        }
    }

    // The value the chosen plan's end point gives.
    static float boxValue(Point end)
    {
        // Both limits are inclusive, and y counts the same on either side. An end at (-50, 8)
        // gives 800; one at (-45, 25) gives -65535 because 25 exceeds 19.5, and one at (-25, 0)
        // because it lies in front of x = -35.5.
        return end.x <= -35.5f && std::fabs(end.y) <= 19.5f ? 800.0f : -65535.0f;
    }

    // `handed` is the first command of the shot plan's motion (none for standing).
    static void expectFirstCommandOf(const GoalieShotPlan::Result& plan, const Command* handed)
    {
        // Standing is expressed by no command at all, so a null pointer is the expected result
        // here and not a failure to plan.
        if (plan.first == GoalieShotPlan::GSP_STAND)
        {
            EXPECT_EQ(handed, nullptr);
        }
        else if (plan.first == GoalieShotPlan::GSP_DASH)
        {
            const DashCommand expected(AT_GOALIE_INTERCEPT, plan.dashPower);
            EXPECT_TRUE(wobtest::sameCommand(handed, &expected));
        }
        else
        {
            // Any first motion other than standing or dashing is taken as a turn, so a new kind of
            // motion in the shot plan would need its own branch.
            const TurnCommand expected(AT_GOALIE_INTERCEPT, plan.turnMoment);
            EXPECT_TRUE(wobtest::sameCommand(handed, &expected));
        }
    }

    // As a member of the derived fixture it is destroyed before the members of the base fixture.
    std::unique_ptr<Library> library;
    Form form;
};

TEST_F(GoalieInterceptTest, ValueFollowsWhereTheChosenPlanEnds)
{
    struct Case
    {
        const char* name;
        Point agent;
        float bodyDir;
        Point ball;
        Vector ballVel;
        float value;
    };
    const Case cases[] = {
        {"ball rolling to the keeper", Point(-45.0f, 0.0f), 0.0f, Point(-38.0f, 2.0f),
         Vector(-1.0f, -0.2f), 800.0f},
        {"ball at rest before the box", Point(-40.0f, 0.0f), 0.0f, Point(-25.0f, 0.0f),
         Vector(0.0f, 0.0f), -65535.0f},
        {"ball wide of the box", Point(-45.0f, 15.0f), 90.0f, Point(-45.0f, 25.0f),
         Vector(0.0f, 0.5f), -65535.0f},
        {"ball on the goal line beside the post", Point(-50.0f, 5.0f), 90.0f,
         Point(-50.0f, 8.0f), Vector(0.0f, 0.0f), 800.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeAgent(c.agent, c.bodyDir);
        placeBall(c.ball, c.ballVel);
        GoalieIntercept intercept(wm.get());
        const float value = intercept.getValue(*library);
        expectSaneTable(intercept);
        // Stops the row before the best index is used to read a plan from an empty table.
        ASSERT_GT(intercept.getPlanCount(), 0);
        // The first check ties the value to the end of the plan really chosen; the second fixes
        // what this scene must give. Without the second, a wrong choice of plan with a matching
        // value would pass.
        EXPECT_FLOAT_EQ(value, boxValue(intercept.getPlanTarget(intercept.getBestPlan())));
        EXPECT_FLOAT_EQ(value, c.value);
    }
}

TEST_F(GoalieInterceptTest, AWaitingPlanLosesToAnyPlanThatSendsACommand)
{
    // The ball at rest within the catch radius: waiting plans are recorded first, each
    // 1000 down, so a dash plan is chosen.
    placeAgent(Point(-45.0f, 0.0f), 0.0f);
    // The ball is about 0.58 from the keeper: the root of 0.5 squared plus 0.3 squared.
    placeBall(Point(-45.0f + 0.5f, 0.3f), Vector(0.0f, 0.0f));
    GoalieIntercept intercept(wm.get());
    EXPECT_FLOAT_EQ(intercept.getValue(*library), 800.0f);
    expectSaneTable(intercept);
    // A second plan has to exist, or plan 0 would be the best for want of a rival.
    ASSERT_GT(intercept.getPlanCount(), 1);
    EXPECT_EQ(intercept.getPlanCommand(0).kind, PlannedCommand::PC_NONE);
    const float d = intercept.getPlanBallDist(0);
    // The margin inside the catch radius counts at most 0.3, so it adds at most 3 points and this
    // plan cannot score above -997. A margin of 0.1 would give 1 - 1000 = -999.
    EXPECT_NEAR(intercept.getPlanScore(0), 10.0f * std::fmin(catchRadius() - d, 0.3f) - 1000.0f,
                1e-3f);
    EXPECT_NE(intercept.getBestPlan(), 0);
    intercept.execute(form, *library);
    const std::unique_ptr<Command> handed = intercept.getCommand();
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(handed->getCreator(), AT_GOALIE_INTERCEPT);
}

TEST_F(GoalieInterceptTest, DashPowerFollowsTheStamina)
{
    struct Case
    {
        float stamina;
        float power; // 0: the recovery per cycle
    };
    // 2799 and 2800 lie on either side of the threshold, which itself belongs to the full-power
    // side.
    const Case cases[] = {{2799.0f, 0.0f}, {2800.0f, 100.0f}, {8000.0f, 100.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stamina);
        placeAgent(Point(-45.0f, 0.0f), 0.0f);
        setStamina(c.stamina);
        // The ball lies 4 m straight ahead of a body facing 0 degrees, so no turn is needed and
        // the rows differ only in dash power.
        placeBall(Point(-41.0f, 0.0f), Vector(0.0f, 0.0f));
        GoalieIntercept intercept(wm.get());
        EXPECT_FLOAT_EQ(intercept.getValue(*library), 800.0f);
        intercept.execute(form, *library);
        const std::unique_ptr<Command> handed = intercept.getCommand();
        // Zero in the table stands for a power read from the body, so the row follows the player's
        // own recovery rather than a fixed number.
        const DashCommand expected(AT_GOALIE_INTERCEPT,
                                   c.power == 0.0f ? wm->getBody().getStaminaIncMax() : c.power);
        EXPECT_TRUE(wobtest::sameCommand(handed.get(), &expected));
    }
}

TEST_F(GoalieInterceptTest, AShotAtOurGoalGetsTheFirstCommandOfTheSoonestCatch)
{
    // A ball on its way into our goal: the plan table is not used; the command is the first
    // of the shot plan's motion (worth 800 whatever it finds: the keeper goes for the shot).
    // A ball passing wide of the goal keeps the table.
    struct Case
    {
        const char* name;
        Point agent;
        float bodyDir;
        Point ball;
        Vector ballVel;
        bool shot;
    };
    // Followed in a straight line to x = -52.5, the far-corner shot moves 12.5 in x and half that
    // in y, arriving at y = 6.25. The wide ball moves 14.5 in both and arrives at y = 14.5.
    const Case cases[] = {
        {"shot crossing ahead", Point(-48.0f, -0.5f), 90.0f, Point(-38.0f, 0.0f), Vector(-2.5f, 0.0f), true},
        {"shot crossing behind", Point(-48.0f, 0.3f), 90.0f, Point(-38.0f, 0.0f), Vector(-2.5f, 0.0f), true},
        {"shot at the far corner", Point(-48.0f, 0.0f), 0.0f, Point(-40.0f, 0.0f), Vector(-2.4f, 1.2f), true},
        {"ball passing wide of the goal", Point(-48.0f, -1.5f), 90.0f, Point(-38.0f, 0.0f),
         Vector(-1.5f, 1.5f), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeAgent(c.agent, c.bodyDir);
        placeBall(c.ball, c.ballVel);
        // Confirms that the world model classes the ball as the row says; otherwise the checks
        // below would test the wrong branch.
        ASSERT_EQ(wm->isOppBallShooted(wm->getBall()), c.shot);
        GoalieIntercept intercept(wm.get());
        const float value = intercept.getValue(*library);
        intercept.execute(form, *library);
        const std::unique_ptr<Command> handed = intercept.getCommand();
        if (!c.shot)
        {
            EXPECT_GT(intercept.getPlanCount(), 0);
            continue;
        }
        EXPECT_FLOAT_EQ(value, 800.0f);
        // The value 800 can come from the table too, so the empty table is what shows that the
        // shot plan was used.
        EXPECT_EQ(intercept.getPlanCount(), 0);
        // The planner is run again on the unchanged world, so this checks that its first motion is
        // handed on, not whether the motion is a good one. The 0 means catching is allowed from
        // the start, as this intercept was given no GoalieCatch.
        expectFirstCommandOf(GoalieShotPlan::plan(wm->getBody(), wm->getBall(), 0), handed.get());
    }
}

// Right after a catch sent (missed or refused) the server bans the next one: the shot plan
// looks for the motion that catches once the ban has run out, not for one that catches
// during it.
TEST_F(GoalieInterceptTest, AShotRightAfterACatchIsPlannedForTheCatchAfterTheBan)
{
    struct Case
    {
        const char* name;
        Point agent;
        float bodyDir;
        Point ball;
        Vector ballVel;
    };
    const Case cases[] = {
        {"shot straight at the keeper", Point(-50.0f, 0.0f), 0.0f, Point(-44.0f, 0.0f), Vector(-2.0f, 0.0f)},
        {"shot beside the keeper", Point(-49.0f, 1.5f), 0.0f, Point(-43.0f, 0.0f), Vector(-2.2f, 0.3f)},
    };
    // Declared outside the loop because the library keeps only a pointer to it, which has to stay
    // valid through every pass.
    const CatchCommand sent(AT_GOALIE_CATCH, 0.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeAgent(c.agent, c.bodyDir);
        placeBall(c.ball, c.ballVel);
        ASSERT_TRUE(wm->isOppBallShooted(wm->getBall()));
        // The sent catch must be in the library before goalieCatch.getValue is called with it,
        // since the start of catching is read from goalieCatch right afterwards.
        library->lastBodyCycleCommand = &sent;
        GoalieCatch goalieCatch(wm.get());
        goalieCatch.getValue(*library);
        // A ban count of 5, for example, lets the plan catch from 4 on.
        const int catchFrom = wm->getBody().getCatchBanCycle() - 1;
        ASSERT_EQ(goalieCatch.getCatchFrom(), catchFrom);
        const GoalieShotPlan::Result banned = GoalieShotPlan::plan(wm->getBody(), wm->getBall(), catchFrom);
        const GoalieShotPlan::Result free = GoalieShotPlan::plan(wm->getBody(), wm->getBall(), 0);
        ASSERT_TRUE(free.catches);
        // The two plans must differ in their first motion, or handing out the unbanned one would
        // pass unnoticed.
        ASSERT_TRUE(banned.first != free.first || banned.dashPower != free.dashPower ||
                    banned.turnMoment != free.turnMoment)
            << "the ban changes nothing here";

        // goalieCatch has already been evaluated and is declared earlier, so it outlives the
        // intercept that is given its address.
        GoalieIntercept intercept(wm.get(), &goalieCatch);
        EXPECT_FLOAT_EQ(intercept.getValue(*library), 800.0f);
        intercept.execute(form, *library);
        const std::unique_ptr<Command> handed = intercept.getCommand();
        expectFirstCommandOf(banned, handed.get());
    }
}

// A ball passing the keeper's side, not at the goal (from a match: the table's plan backed
// off with the ball and let it pass behind the body, where no catch holds). A ball the
// keeper may hold is met with the catch plan's first motion; a back pass, which the keeper
// only kicks, keeps the table's.
TEST_F(GoalieInterceptTest, ABallPassingByThatMayBeHeldGetsTheFirstCommandOfTheSoonestCatch)
{
    // The pass without a back pass comes first, before the teammate and the back-pass state are
    // put into the shared world.
    const bool backPasses[] = {false, true};
    for (const bool backPass : backPasses)
    {
        SCOPED_TRACE(backPass ? "back pass" : "may be held");
        placeAgent(Point(-47.58f, 1.74f), 87.0f, Vector(0.14f, 0.3f));
        // Each pass moves the clock on one cycle and stamps the ball's position and velocity as
        // seen in that new cycle.
        const unsigned int now = wm->getCurTime() + 1;
        wm->setCurTime(now);
        Ball& ball = placeBall(Point(-45.81f, 4.17f), Vector(-0.75f, -1.72f));
        ball.setSeeTime(now);
        ball.setVelSeeTime(now);
        if (backPass)
        {
            // Seen starting to move beside our #4, no opponent near: his kick.
            placeFull(TI_TMM, 4, Point(-45.3f, 4.6f), -110.0f);
            wm->setBackPassAfterSee(Vector(0.0f, 0.0f));
            ASSERT_TRUE(wm->isBackPass());
        }
        ASSERT_FALSE(wm->isOppBallShooted(wm->getBall()));
        const GoalieShotPlan::Result catching = GoalieShotPlan::plan(wm->getBody(), wm->getBall(), 0);
        ASSERT_TRUE(catching.catches);

        GoalieIntercept intercept(wm.get());
        EXPECT_FLOAT_EQ(intercept.getValue(*library), 800.0f);
        // Unlike a shot at the goal, this ball leaves the table filled, so its choice can be
        // compared with the command handed out later.
        const PlannedCommand table = intercept.getPlanCommand(intercept.getBestPlan());
        ASSERT_EQ(table.kind, PlannedCommand::PC_DASH);
        // A negative power is a dash backwards. Both passes are worth 800, so only the command
        // shows whether the table or the catch plan was followed.
        ASSERT_LT(table.value, 0.0f) << "the table no longer backs off here";
        intercept.execute(form, *library);
        const std::unique_ptr<Command> handed = intercept.getCommand();
        if (backPass)
        {
            const DashCommand expected(AT_GOALIE_INTERCEPT, table.value);
            EXPECT_TRUE(wobtest::sameCommand(handed.get(), &expected));
        }
        else
            expectFirstCommandOf(catching, handed.get());
    }
}

TEST_F(GoalieInterceptTest, PlanTableStaysWithinItsLimits)
{
    struct Case
    {
        Point ball;
        Vector vel;
    };
    const Case cases[] = {
        {Point(-30.0f, 10.0f), Vector(-2.0f, -0.5f)}, {Point(-44.0f, 0.0f), Vector(0.0f, 0.0f)},
        {Point(-20.0f, 0.0f), Vector(-2.7f, 0.0f)},   {Point(-47.0f, 8.0f), Vector(0.0f, -1.0f)},
        {Point(-50.0f, -3.0f), Vector(0.0f, 0.0f)},   {Point(0.0f, 0.0f), Vector(0.0f, 0.0f)},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        placeAgent(Point(-47.0f, 0.0f), 0.0f);
        placeBall(cases[i].ball, cases[i].vel);
        GoalieIntercept intercept(wm.get());
        const float value = intercept.getValue(*library);
        expectSaneTable(intercept);
        // No value between the two is allowed, whichever branch produced it.
        EXPECT_TRUE(value == 800.0f || value == -65535.0f) << value;
        // A ball at rest fails the speed test and is judged by the table. One moving at (-2, -0.5)
        // has speed 2.06 and passes it, but must also count as a shot. When neither the shot plan
        // nor any table entry applies, the value has to be -65535.
        if (wm->getBall().getVel().getMagnitude() > 0.4f && wm->isOppBallShooted(wm->getBall()))
        {
            // A shot at our goal: the shot plan, not the table.
            EXPECT_EQ(intercept.getPlanCount(), 0);
            EXPECT_FLOAT_EQ(value, 800.0f);
        }
        else if (intercept.getPlanCount() > 0)
        {
            EXPECT_FLOAT_EQ(value, boxValue(intercept.getPlanTarget(intercept.getBestPlan())));
        }
        else
            EXPECT_FLOAT_EQ(value, -65535.0f);
    }
}

} // namespace
