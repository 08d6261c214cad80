/*
 * Checks how the history of saved world models is indexed, bounded and filled. The fixture saves
 * one model again and again under rising times, so the time stored in a copy tells which save it
 * came from. The tests look copies up by absolute and relative time, with refused times ending the
 * process, then push the history past 100 entries and check that copies share parameter objects
 * until the model gets new ones.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "coach/BasicCoach.h"
#include "coach/CoachWorldModelHistory.h"
#include "foundation/SExpression.h"
#include "support/MainLogCapture.h"
#include "support/RecordedParameters.h"

namespace
{

// A coach world model whose own time marks which cycle a copy was taken from.
class CoachWorldModelHistoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        BasicCoach::setConfigDefaults();
        model = std::make_unique<CoachWorldModel>();
    }

    // Goes on from the newest saved time, or from 1 while the history is empty and reports -1. A
    // later call therefore adds only the missing times: after saveUpTo(100), saveUpTo(101) saves
    // once.
    void saveUpTo(int last)
    {
        for (int time = history.getCurTime() < 0 ? 1 : history.getCurTime() + 1; time <= last; ++time)
        {
            model->setCurTime(static_cast<unsigned int>(time));
            history.saveWorldModel(model.get(), static_cast<unsigned int>(time));
        }
    }

    std::unique_ptr<CoachWorldModel> model;
    CoachWorldModelHistory history;
};

using CoachWorldModelHistoryDeathTest = CoachWorldModelHistoryTest;

TEST_F(CoachWorldModelHistoryDeathTest, EmptyHistoryRefusesEveryTime)
{
    EXPECT_EQ(history.getSize(), 0);
    EXPECT_EQ(history.getCurTime(), -1);
    EXPECT_EQ(history.getStartTime(), -1);
    // Zero is an absolute time and a negative value counts steps back, so the two lookups stop at
    // different assertions: 0 <= -1 fails for the first, and 1 <= -1 (size 0) for the second.
    EXPECT_DEATH(history[0], "time <= curTime.*CoachWorldModel");
    EXPECT_DEATH(history[-1], "-time <= size - 1.*CoachWorldModel.*operator\\[\\]");
}

TEST_F(CoachWorldModelHistoryDeathTest, OneSaveGivesOnlyItsOwnTime)
{
    saveUpTo(1);
    EXPECT_EQ(history[1]->getCurTime(), 1u);
    EXPECT_NE(history[1], model.get());
    EXPECT_DEATH(history[0], "time >= startTime");
    EXPECT_DEATH(history[2], "time <= curTime");
    EXPECT_DEATH(history[-1], "-time <= size - 1");
    // The smallest int has no positive counterpart, so a plain negation would overflow; it has to
    // be refused like any other step too far back.
    EXPECT_DEATH(history[-2147483647 - 1], "-time <= size - 1");
}

TEST_F(CoachWorldModelHistoryDeathTest, RelativeTimesCountBackFromTheNewest)
{
    saveUpTo(5);
    struct Case
    {
        int time;
        unsigned int copyOf;
    };
    // With 5 as the newest time, -1 gives 4 and -4 gives 1, the oldest. A step of -5 would need
    // time 0 and is refused because 5 <= 4 fails.
    const Case cases[] = {{-1, 4}, {-2, 3}, {-4, 1}, {5, 5}, {1, 1}, {3, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(history[c.time]->getCurTime(), c.copyOf) << "time " << c.time;
    EXPECT_DEATH(history[-5], "-time <= size - 1");
}

TEST_F(CoachWorldModelHistoryDeathTest, FullHistoryDropsTheOldestAndReusesItsObject)
{
    saveUpTo(100);
    EXPECT_EQ(history.getSize(), 100);
    EXPECT_EQ(history.getStartTime(), 1);
    EXPECT_EQ(history.getCurTime(), 100);
    const CoachWorldModel* oldest = history[1];

    // The capture starts after the first 100 saves, so the missing "insert to history" line speaks
    // for the 101st save alone, which shifts instead.
    MainLogCapture log;
    saveUpTo(101);
    EXPECT_TRUE(log.contains("Saving WorldModel time= 101\n"));
    EXPECT_TRUE(log.contains("Shifting history\n"));
    EXPECT_TRUE(log.contains("Now history size is 100\n"));
    EXPECT_FALSE(log.contains("insert to history"));
    EXPECT_EQ(history.getSize(), 100);
    EXPECT_EQ(history.getStartTime(), 2);
    EXPECT_EQ(history.getCurTime(), 101);
    // The same address as the former oldest copy: its object was filled anew for time 101, so a
    // pointer kept from an earlier lookup may later show another cycle.
    EXPECT_EQ(history[101], oldest);
    EXPECT_EQ(history[101]->getCurTime(), 101u);
    EXPECT_EQ(history[2]->getCurTime(), 2u);
    // The farthest step back is size - 1: 101 - 99 = 2, the new start time.
    EXPECT_EQ(history[-99]->getCurTime(), 2u);
    EXPECT_EQ(history[-1]->getCurTime(), 100u);
    EXPECT_DEATH(history[1], "time >= startTime");
    EXPECT_DEATH(history[-100], "-time <= size - 1");

    // Shifts well over two more full rounds, to see that times and objects stay matched; the start
    // becomes 350 - 100 + 1 = 251.
    saveUpTo(350);
    EXPECT_EQ(history.getStartTime(), 251);
    for (int time = 251; time <= 350; ++time)
        ASSERT_EQ(history[time]->getCurTime(), static_cast<unsigned int>(time));
}

// The copies share the parameters instead of copying them; a parameter message that comes
// later gives the model new values and leaves the saved copies theirs.
TEST_F(CoachWorldModelHistoryTest, CopiesShareTheParametersAndKeepThoseOfTheirCycle)
{
    const RecordedParameters recorded("coach-v13.txt");
    for (const std::string& text : recorded.messages())
    {
        const std::unique_ptr<SExpression> message = SExpression::parse(text);
        ASSERT_NE(message, nullptr);
        const bool read = message->isAtomAt(0, "server_param")   ? model->initServerParam(*message)
                          : message->isAtomAt(0, "player_param") ? model->initPlayerParam(*message)
                                                                 : model->initPlayerType(*message);
        ASSERT_TRUE(read) << text;
    }
    ASSERT_EQ(model->getPlayerTypesNum(), 18u);
    saveUpTo(3);
    for (int time = 1; time <= 3; ++time)
    {
        SCOPED_TRACE("time " + std::to_string(time));
        // Addresses are compared, not values, because equal values would not prove that the
        // parameters are shared.
        EXPECT_EQ(&history[time]->getServerParam(), &model->getServerParam());
        EXPECT_EQ(&history[time]->getPlayerParam(), &model->getPlayerParam());
        EXPECT_EQ(&history[time]->getPlayerType(17), &model->getPlayerType(17));
        EXPECT_TRUE(history[time]->isPlayerTypeReceived(17));
    }

    struct Change
    {
        const char* message;
        const char* value; // of the key, in the model afterwards
    };
    const Change changes[] = {
        {"(server_param (ball_decay 0.9))", "0.9"},
        {"(player_param (player_types 18) (pt_max 5))", "5"},
        {"(player_type (id 17) (player_speed_max 1.3))", "1.3"},
    };
    const auto valueOf = [](const CoachWorldModel& world, int change) {
        const ConfigGroup& group = change == 0   ? world.getServerParam()
                                   : change == 1 ? world.getPlayerParam()
                                                 : world.getPlayerType(17);
        const char* key = change == 0 ? "ball_decay" : change == 1 ? "pt_max" : "player_speed_max";
        const auto found = group.values.find(key);
        return found == group.values.end() ? std::string("missing") : found->second.asString();
    };
    std::string before[3];
    for (int c = 0; c < 3; ++c)
        before[c] = valueOf(*history[3], c);
    for (int c = 0; c < 3; ++c)
    {
        SCOPED_TRACE(changes[c].message);
        const std::unique_ptr<SExpression> message = SExpression::parse(changes[c].message);
        ASSERT_NE(message, nullptr);
        const bool read = c == 0   ? model->initServerParam(*message)
                          : c == 1 ? model->initPlayerParam(*message)
                                   : model->initPlayerType(*message);
        ASSERT_TRUE(read);
        EXPECT_EQ(valueOf(*model, c), changes[c].value);
        // Makes sure the message really changes the value; otherwise the later comparison of old
        // and new copies would prove nothing.
        EXPECT_NE(before[c], changes[c].value);
    }
    // Only this save comes after the changes, so time 4 must show the new values while times 1 to
    // 3 keep theirs.
    saveUpTo(4);
    for (int c = 0; c < 3; ++c)
    {
        SCOPED_TRACE(changes[c].message);
        for (int time = 1; time <= 3; ++time)
            EXPECT_EQ(valueOf(*history[time], c), before[c]) << "time " << time;
        EXPECT_EQ(valueOf(*history[4], c), changes[c].value);
    }
}

TEST_F(CoachWorldModelHistoryTest, SavingLogsTheCounters)
{
    MainLogCapture log;
    saveUpTo(2);
    const std::vector<std::string> lines = log.lines();
    const std::vector<std::string> expectedTail = {"Saving WorldModel time= 2", "insert to history",
                                                   "WorldModel copying 2", "WorldModel copied.",
                                                   "CoachWorldModel copied.", "Now history size is 2",
                                                   "curTime 2", "startTime 1"};
    // The capture also holds the lines of the first save, so only the tail is compared. This size
    // check must come first, or the iterator below could point before the start.
    ASSERT_GE(lines.size(), expectedTail.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(expectedTail.size()), lines.end()),
              expectedTail);
}

} // namespace
