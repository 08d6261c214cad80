/*
 * Checks when DribbleIntercept takes a straight dash along the current body direction and when it
 * refuses. The tests place agent, stamina and ball in the shared world model, build a behaviour on
 * it and call getValue, which returns 800 with a dash prepared or -65535 with none. After execute,
 * getCommand gives out the dash and nothing stays prepared. The scene must therefore be set before
 * getValue, and getValue must come before execute.
 */
#include <memory>

#include <gtest/gtest.h>

#include "WithoutBallScene.h"
#include "decision/Form.h"
#include "decision/Library.h"
#include "withoutball/DribbleIntercept.h"

namespace
{

using wobtest::WithoutBallScene;

class DribbleInterceptTest : public WithoutBallScene
{
protected:
    void SetUp() override
    {
        WithoutBallScene::SetUp();
        library = std::make_unique<Library>(wm.get(), CONFIGS_DIR "/Formation.conf");
    }

    // Stamina below which the dash only spends what a cycle recovers.
    float staminaThreshold() const
    {
        // The larger of the two fractions counts, so the result lies 150 above the higher of the
        // two stamina limits.
        const Body& body = wm->getBody();
        return body.getStaminaMax() * std::max(body.getEffortDecThr(), body.getRecoverDecThr()) +
               150.0f;
    }

    std::unique_ptr<Library> library;
    Form form;
};

TEST_F(DribbleInterceptTest, TakesTheStraightDashAtOnceOnlyWhenItBringsTheBallBack)
{
    // The agent at the centre facing +x; the ball placed relative to it.
    struct Case
    {
        const char* name;
        float ballAhead;   // metres along the body direction
        float ballBeside;  // metres to the left
        Vector ballVel;
        bool lowStamina;
        float value;
    };
    // The rows bracket the decision: a resting ball is taken at 20 m but not at 40 m, and a ball 3
    // m ahead is taken at speed 1 but not at 2.5.
    const Case cases[] = {
        {"kickable now", 0.5f, 0.0f, Vector(0.0f, 0.0f), false, 800.0f},
        {"dribbled ball rolling ahead", 3.0f, 0.0f, Vector(1.0f, 0.0f), false, 800.0f},
        {"ball at rest 20 m ahead", 20.0f, 0.0f, Vector(0.0f, 0.0f), false, 800.0f},
        {"ball at rest 40 m ahead", 40.0f, 0.0f, Vector(0.0f, 0.0f), false, -65535.0f},
        {"ball behind", -3.0f, 0.0f, Vector(0.0f, 0.0f), false, -65535.0f},
        {"ball escaping fast", 3.0f, 0.0f, Vector(2.5f, 0.0f), false, -65535.0f},
        {"ball beside, rolling away", 0.0f, 3.0f, Vector(0.0f, 1.0f), true, -65535.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeAgent(Point(0.0f, 0.0f), 0.0f);
        setStamina(c.lowStamina ? staminaThreshold() - 1.0f : 8000.0f);
        placeBall(Point(c.ballAhead, c.ballBeside), c.ballVel);

        DribbleIntercept behaviour(wm.get());
        EXPECT_FLOAT_EQ(behaviour.getValue(*library), c.value);
        if (c.value == 800.0f)
        {
            ASSERT_NE(behaviour.peekPreparedCommand(), nullptr);
            // The accepted rows all run on stamina 8000, so full power is expected here; reduced
            // power has its own test.
            const DashCommand expected(AT_INTERCEPT, 100.0f);
            EXPECT_TRUE(wobtest::sameCommand(behaviour.peekPreparedCommand(), &expected));
        }
        else
            EXPECT_EQ(behaviour.peekPreparedCommand(), nullptr) << "a refused dash is kept";
        // Run after a refusal too: execute must then hand over nothing.
        behaviour.execute(form, *library);
        const std::unique_ptr<Command> handed = behaviour.getCommand();
        EXPECT_EQ(handed != nullptr, c.value == 800.0f);
        EXPECT_EQ(behaviour.peekPreparedCommand(), nullptr);
    }
}

TEST_F(DribbleInterceptTest, DashPowerDropsToTheRecoveryBelowTheStaminaThreshold)
{
    const float threshold = staminaThreshold();
    struct Case
    {
        float stamina;
        bool recoveryOnly;
    };
    // The limit is strict: one unit below it the power drops, exactly on it the dash still gets
    // 100.
    const Case cases[] = {{threshold - 1.0f, true}, {threshold, false}, {8000.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stamina);
        placeAgent(Point(0.0f, 0.0f), 0.0f);
        setStamina(c.stamina);
        // A ball 0.5 m ahead is accepted at either power, so the rows differ in dash power alone.
        placeBall(Point(0.5f, 0.0f), Vector(0.0f, 0.0f));
        DribbleIntercept behaviour(wm.get());
        ASSERT_FLOAT_EQ(behaviour.getValue(*library), 800.0f);
        const DashCommand* dash = wobtest::asDash(behaviour.peekPreparedCommand());
        ASSERT_NE(dash, nullptr);
        EXPECT_FLOAT_EQ(dash->getPower(),
                        c.recoveryOnly ? wm->getBody().getStaminaIncMax() : 100.0f);
    }
}

TEST_F(DribbleInterceptTest, TwoCyclesWithinTheWiderReachAlsoCount)
{
    // The ball beside the agent, just outside the kickable distance and never nearer while
    // the agent dashes on: a slow dash keeps it within the wider reach for the next cycle
    // too, a full dash does not.
    struct Case
    {
        bool lowStamina;
        float value;
    };
    const Case cases[] = {{true, 800.0f}, {false, -65535.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lowStamina);
        placeAgent(Point(0.0f, 0.0f), 0.0f);
        setStamina(c.lowStamina ? staminaThreshold() - 1.0f : 8000.0f);
        // The dash runs along x while the ball lies on y, so after d metres the distance is the
        // root of (kickable + 0.1) squared plus d squared. It grows with d, which is why the
        // slower dash stays within reach longer.
        placeBall(Point(0.0f, kickable() + 0.1f), Vector(0.0f, 0.0f));
        DribbleIntercept behaviour(wm.get());
        EXPECT_FLOAT_EQ(behaviour.getValue(*library), c.value);
    }
}

TEST_F(DribbleInterceptTest, ANewEvaluationReplacesAnUnusedDash)
{
    placeAgent(Point(0.0f, 0.0f), 0.0f);
    placeBall(Point(0.5f, 0.0f), Vector(0.0f, 0.0f));
    DribbleIntercept behaviour(wm.get());
    ASSERT_FLOAT_EQ(behaviour.getValue(*library), 800.0f);
    // The same object is asked again on purpose: the refusal has to clear the dash left by the
    // first call.
    placeBall(Point(-10.0f, 0.0f), Vector(-1.0f, 0.0f));
    EXPECT_FLOAT_EQ(behaviour.getValue(*library), -65535.0f);
    EXPECT_EQ(behaviour.peekPreparedCommand(), nullptr);
    behaviour.execute(form, *library);
    EXPECT_EQ(behaviour.getCommand(), nullptr);
}

} // namespace
