/*
 * Checks how a task hands over its two results, a freeform text and a player type change, each
 * with its own ready mark. A small derived task publishes what the test sets, and the test then
 * reads, takes and marks the results as sent in the order a caller would. The plain base task
 * serves as the case with nothing to offer.
 */
#include <memory>

#include <gtest/gtest.h>

#include "coach/BasicCoach.h"
#include "coach/Task.h"
#include "protocol/ChangePlayerCommand.h"

namespace
{

// A task that publishes what the test tells it to.
class PublishingTask : public Task
{
public:
    using Task::Task;
    using Task::execute;

    // This override would hide the base's execute() without an argument; the using-declaration
    // above keeps it callable.
    bool execute(bool) override
    {
        // A null text leaves the earlier freeform state as it is instead of clearing it.
        if (text)
        {
            freeFormString = text;
            freeFormReady = true;
        }
        if (changeType >= 0)
        {
            changePlayerCommand = std::make_unique<ChangePlayerCommand>(AT_ADVANCED_COACH, 7, changeType);
            changePlayerCommandReady = true;
        }
        return true;
    }

    const char* text = nullptr;
    // Negative means no change, since 0 counts as a type to publish.
    int changeType = -1;
};

class TaskTest : public testing::Test
{
protected:
    void SetUp() override
    {
        BasicCoach::setConfigDefaults();
        world = std::make_unique<CoachWorldModel>();
    }

    // Held by pointer so that it can be built in SetUp, after the configuration defaults are set.
    std::unique_ptr<CoachWorldModel> world;
    CoachWorldModelHistory history;
};

TEST_F(TaskTest, BaseTaskRunsOffersNothingAndIgnoresTypeChanges)
{
    Task task(world.get(), history);
    EXPECT_TRUE(task.execute());
    EXPECT_TRUE(task.execute(true));
    EXPECT_TRUE(task.execute(false));
    task.informOppChangePlayerType(7);
    EXPECT_FALSE(task.isFreeFormReady());
    EXPECT_EQ(task.getFreeFormString(), "");
    EXPECT_FALSE(task.hasChangePlayerCommand());
    EXPECT_EQ(task.getChangePlayerCommand(), nullptr);
}

TEST_F(TaskTest, ResultsAreHandedOverOnceAndThenForgotten)
{
    PublishingTask task(world.get(), history);
    task.text = "(T 00000000000)";
    task.changeType = 3;
    ASSERT_TRUE(task.execute(false));
    EXPECT_TRUE(task.isFreeFormReady());
    EXPECT_EQ(task.getFreeFormString(), "(T 00000000000)");
    ASSERT_TRUE(task.hasChangePlayerCommand());
    ASSERT_NE(task.peekChangePlayerCommand(), nullptr);

    // Taking moves ownership to the caller, so a second call returns null.
    const std::unique_ptr<Command> taken = task.getChangePlayerCommand();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->toString(), "(change_player_type 7 3)");
    EXPECT_EQ(task.getChangePlayerCommand(), nullptr);
    task.setChangePlayerCommandSent();
    EXPECT_FALSE(task.hasChangePlayerCommand());
    EXPECT_EQ(task.peekChangePlayerCommand(), nullptr);

    task.setFreeFormSent();
    EXPECT_FALSE(task.isFreeFormReady());
    EXPECT_EQ(task.getFreeFormString(), "");

    // A new run publishes a new command; one marked sent without being taken is released.
    task.text = nullptr;
    // The freeform stays not ready in this run because it was marked sent above and the null text
    // publishes no new one.
    task.changeType = 5;
    ASSERT_TRUE(task.execute(true));
    EXPECT_TRUE(task.hasChangePlayerCommand());
    EXPECT_FALSE(task.isFreeFormReady());
    task.setChangePlayerCommandSent();
    EXPECT_EQ(task.peekChangePlayerCommand(), nullptr);
}

} // namespace
