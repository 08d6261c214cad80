#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "WithoutBallScene.h"
#include "decision/Form.h"
#include "decision/Library.h"
#include "withoutball/GoalieCatch.h"

namespace
{

using wobtest::WithoutBallScene;

class GoalieCatchTest : public WithoutBallScene
{
protected:
    void SetUp() override
    {
        WithoutBallScene::SetUp();
        library = std::make_unique<Library>(wm.get(), CONFIGS_DIR "/Formation.conf");
    }

    std::unique_ptr<Library> library;
    Form form;
};

// The creator of the previous body command, or none.
enum class Last { NONE, EMPTY, DASH, PASS };

std::unique_ptr<Command> lastCommand(Last last)
{
    switch (last)
    {
    case Last::EMPTY: return std::make_unique<EmptyCommand>(AT_NONE);
    case Last::DASH: return std::make_unique<DashCommand>(AT_GOALIE_POSITIONING, 100.0f);
    case Last::PASS: return std::make_unique<KickCommand>(AT_PASS, 80.0f, 10.0f);
    case Last::NONE: break;
    }
    return nullptr;
}

TEST_F(GoalieCatchTest, CatchesOnlyInsideTheBoxWithinReachAndNotAfterItsOwnPass)
{
    const float inside = 0.9f;  // times the catch radius
    const float outside = 1.01f;
    struct Case
    {
        const char* name;
        Point agent;
        float ballDistance; // times the catch radius
        float ballDirection; // degrees from the body direction
        Last last;
        float value;
    };
    const Case cases[] = {
        {"in the box, within reach", Point(-45.0f, 0.0f), inside, 30.0f, Last::EMPTY, 800.0f},
        {"own dash before", Point(-45.0f, 5.0f), inside, -60.0f, Last::DASH, 800.0f},
        {"no previous command", Point(-45.0f, 5.0f), inside, 0.0f, Last::NONE, 800.0f},
        {"just out of reach", Point(-45.0f, 0.0f), outside, 30.0f, Last::EMPTY, -65535.0f},
        {"after its own pass", Point(-45.0f, 0.0f), inside, 30.0f, Last::PASS, -65535.0f},
        // The ball stays inside the box while the agent stands on or beyond its edges.
        {"agent x on the edge", Point(-36.4f, 0.0f), inside, 180.0f, Last::EMPTY, -65535.0f},
        {"agent y on the edge", Point(-40.0f, 19.6f), inside, -90.0f, Last::EMPTY, -65535.0f},
        {"agent outside", Point(-36.0f, 0.0f), 0.6f, 180.0f, Last::EMPTY, -65535.0f},
        // The agent inside, the ball on or beyond the edges.
        {"agent y negative edge", Point(-40.0f, -19.6f), inside, 90.0f, Last::EMPTY, -65535.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeAgent(c.agent, 0.0f);
        Vector offset;
        offset.setAsPolar(c.ballDistance * catchRadius(), c.ballDirection);
        placeBall(Point(c.agent.x + offset.getX(), c.agent.y + offset.getY()), Vector(0.0f, 0.0f));
        const std::unique_ptr<Command> last = lastCommand(c.last);
        library->lastBodyCycleCommand = last.get();

        GoalieCatch behaviour(wm.get());
        EXPECT_FLOAT_EQ(behaviour.getValue(*library), c.value);
        behaviour.execute(form, *library);
        const std::unique_ptr<Command> handed = behaviour.getCommand();
        ASSERT_NE(handed, nullptr);
        if (c.value == 800.0f)
        {
            const auto* catchCommand = dynamic_cast<const CatchCommand*>(handed.get());
            ASSERT_NE(catchCommand, nullptr) << handed->toString();
            EXPECT_EQ(catchCommand->getCreator(), AT_GOALIE_CATCH);
            EXPECT_NEAR(catchCommand->getDirection(), c.ballDirection, 0.01f);
        }
        else
        {
            // Executed without a catch decision: the straight full kick.
            const KickCommand straight(AT_GOALIE_INTERCEPT, 100.0f, 0.0f);
            EXPECT_TRUE(wobtest::sameCommand(handed.get(), &straight));
        }
        EXPECT_EQ(behaviour.getCommand(), nullptr) << "handed over twice";
    }
}

TEST_F(GoalieCatchTest, BallOnTheBoxEdgeIsNotCaught)
{
    // The ball exactly on x = -36.4 or |y| = 19.6, within reach of an agent inside.
    struct Case
    {
        Point agent;
        Point ball;
    };
    const Case cases[] = {
        {Point(-37.0f, 0.0f), Point(-36.4f, 0.0f)},
        {Point(-40.0f, 19.0f), Point(-40.0f, 19.6f)},
        {Point(-40.0f, -19.0f), Point(-40.0f, -19.6f)},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        placeAgent(cases[i].agent, 0.0f);
        placeBall(cases[i].ball, Vector(0.0f, 0.0f));
        ASSERT_TRUE(wm->isBallCatchable());
        GoalieCatch behaviour(wm.get());
        EXPECT_FLOAT_EQ(behaviour.getValue(*library), -65535.0f);
    }
}

TEST_F(GoalieCatchTest, CatchDirectionIsMirroredOnTheWire)
{
    placeAgent(Point(-45.0f, 0.0f), 20.0f);
    Vector offset;
    offset.setAsPolar(0.8f, 50.0f); // 30 degrees left of the body
    placeBall(Point(-45.0f + offset.getX(), offset.getY()), Vector(0.0f, 0.0f));
    GoalieCatch behaviour(wm.get());
    ASSERT_FLOAT_EQ(behaviour.getValue(*library), 800.0f);
    behaviour.execute(form, *library);
    const std::unique_ptr<Command> handed = behaviour.getCommand();
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(handed->toString(), "(catch -30.00)");
}

} // namespace
