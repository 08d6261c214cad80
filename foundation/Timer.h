#ifndef FOUNDATION_TIMER_H
#define FOUNDATION_TIMER_H

#include <cstdint>

// Clock of the simulation cycle: the cycle number and the milliseconds since it began.
class Timer
{
public:
    Timer() = default;
    virtual ~Timer() = default;

    // Milliseconds since the current cycle began.
    virtual int now() const = 0;
    // Microseconds until now() first reads `ms`; 0 or less when it does already.
    virtual long long microsecondsUntil(int ms) const = 0;
    // The current cycle number; -1 before the first cycle.
    virtual int getCycle() const { return cycle; }
    // Starts cycle `cycle`.
    virtual void resetCycle(long cycle) { this->cycle = static_cast<std::int32_t>(cycle); }

protected:
    Timer(const Timer&) = default;
    Timer& operator=(const Timer&) = default;

    std::int32_t cycle = -1;
};

#endif
