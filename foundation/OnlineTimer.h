#ifndef FOUNDATION_ONLINETIMER_H
#define FOUNDATION_ONLINETIMER_H

#include <chrono>

#include "foundation/Timer.h"

// Cycle timer of live play: counts milliseconds on the monotonic clock.
class OnlineTimer : public Timer
{
public:
    using Clock = std::chrono::steady_clock;

    // Counts from construction until the first resetCycle.
    OnlineTimer();
    OnlineTimer(const OnlineTimer&) = default;
    OnlineTimer& operator=(const OnlineTimer&) = default;

    // Milliseconds since the cycle began, rounded to the nearest, halves up.
    int now() const override;
    long long microsecondsUntil(int ms) const override;
    void resetCycle(long cycle) override;

    // Whole milliseconds from `start` to `end` by the rule of now(): the elapsed
    // microseconds rounded to the nearest millisecond, halves up.
    static int elapsedMS(Clock::time_point start, Clock::time_point end);

private:
    Clock::time_point cycleStart;
};

#endif
