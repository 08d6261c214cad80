#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "coach/BasicCoach.h"
#include "coach/CoachWorldModelHistory.h"
#include "support/MainLogCapture.h"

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

    MainLogCapture log;
    saveUpTo(101);
    EXPECT_TRUE(log.contains("Saving WorldModel time= 101\n"));
    EXPECT_TRUE(log.contains("Shifting history\n"));
    EXPECT_TRUE(log.contains("Now history size is 100\n"));
    EXPECT_FALSE(log.contains("insert to history"));
    EXPECT_EQ(history.getSize(), 100);
    EXPECT_EQ(history.getStartTime(), 2);
    EXPECT_EQ(history.getCurTime(), 101);
    EXPECT_EQ(history[101], oldest);
    EXPECT_EQ(history[101]->getCurTime(), 101u);
    EXPECT_EQ(history[2]->getCurTime(), 2u);
    EXPECT_EQ(history[-99]->getCurTime(), 2u);
    EXPECT_EQ(history[-1]->getCurTime(), 100u);
    EXPECT_DEATH(history[1], "time >= startTime");
    EXPECT_DEATH(history[-100], "-time <= size - 1");

    saveUpTo(350);
    EXPECT_EQ(history.getStartTime(), 251);
    for (int time = 251; time <= 350; ++time)
        ASSERT_EQ(history[time]->getCurTime(), static_cast<unsigned int>(time));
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
    ASSERT_GE(lines.size(), expectedTail.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(expectedTail.size()), lines.end()),
              expectedTail);
}

} // namespace
