/*
 * Checks two timers behind one base interface: one reports the milliseconds it is handed, the
 * other measures them on a real clock. Both start at cycle -1, and resetCycle sets the cycle
 * number and restarts the milliseconds. The real clock is tested with loose bounds, its rounding
 * with fixed time points.
 */
#include "foundation/OnlineTimer.h"
#include "foundation/VirtualTimer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{

TEST(VirtualTimerTest, ReportsTheMillisecondsItWasGiven)
{
    VirtualTimer timer;
    EXPECT_EQ(timer.getCycle(), -1);
    EXPECT_EQ(timer.now(), 0);

    timer.resetCycle(57);
    EXPECT_EQ(timer.getCycle(), 57);
    EXPECT_EQ(timer.now(), 0);
    timer.setCurMS(83);
    EXPECT_EQ(timer.now(), 83);
    EXPECT_EQ(timer.now(), 83);

    // The copy has its own state: resetting the original below must leave it at 83.
    VirtualTimer copy = timer;
    EXPECT_EQ(copy.now(), 83);
    EXPECT_EQ(copy.getCycle(), 57);

    timer.resetCycle(58);
    EXPECT_EQ(timer.getCycle(), 58);
    EXPECT_EQ(timer.now(), 0);
    EXPECT_EQ(copy.now(), 83);
}

TEST(OnlineTimerTest, RoundsElapsedTimeToTheNearestMillisecondHalvesUp)
{
    using std::chrono::microseconds;
    struct Row
    {
        long long micros;
        int ms;
    };
    const Row rows[] = {
        {0, 0},       {499, 0},     {500, 1},       {1490, 1},      {1500, 2},
        {2499, 2},    {2500, 3},    {99999, 100},   {1000000, 1000}, {12345678, 12346},
    };
    // Fixed time points keep the rounding independent of the running clock; 1490 us gives 1 ms and
    // 1500 us gives 2.
    const OnlineTimer::Clock::time_point start{};
    for (const Row& row : rows)
        EXPECT_EQ(OnlineTimer::elapsedMS(start, start + microseconds(row.micros)), row.ms) << row.micros << " us";
}

TEST(OnlineTimerTest, CountsFromConstructionAndFromEachReset)
{
    OnlineTimer timer;
    EXPECT_EQ(timer.getCycle(), -1);
    EXPECT_GE(timer.now(), 0);
    EXPECT_LT(timer.now(), 50);

    timer.resetCycle(4);
    EXPECT_EQ(timer.getCycle(), 4);
    const int elapsed = timer.now();
    EXPECT_GE(elapsed, 0);
    EXPECT_LT(elapsed, 50);

    // A copy keeps the cycle start, so it reads the same clock of the cycle.
    const OnlineTimer copy = timer;
    EXPECT_EQ(copy.getCycle(), 4);
    // The two clock reads happen at slightly different moments and may fall on either side of a
    // millisecond step, hence the tolerance of 1.
    EXPECT_LE(copy.now() - timer.now(), 1);
}

TEST(TimerTest, UsableThroughTheBase)
{
    VirtualTimer virtualTimer;
    OnlineTimer onlineTimer;
    Timer* timers[] = {&virtualTimer, &onlineTimer};
    for (Timer* timer : timers)
    {
        timer->resetCycle(2999);
        EXPECT_EQ(timer->getCycle(), 2999);
        EXPECT_GE(timer->now(), 0);
    }
}

} // namespace
