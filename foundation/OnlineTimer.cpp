#include "foundation/OnlineTimer.h"

#include <climits>

OnlineTimer::OnlineTimer() : cycleStart(Clock::now())
{
}

int OnlineTimer::now() const
{
    return elapsedMS(cycleStart, Clock::now());
}

long long OnlineTimer::microsecondsUntil(int ms) const
{
    const long long elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - cycleStart).count();
    // now() rounds halves up: it reads `ms` from half a millisecond before.
    return static_cast<long long>(ms) * 1000 - 500 - elapsed;
}

void OnlineTimer::resetCycle(long cycle)
{
    Timer::resetCycle(cycle);
    cycleStart = Clock::now();
}

int OnlineTimer::elapsedMS(Clock::time_point start, Clock::time_point end)
{
    const long long micros = std::chrono::duration_cast<std::chrono::microseconds>(end - start).count();
    // Rounding by adding half a millisecond and truncating toward zero, as for a float.
    const long long halfUp = micros + 500;
    const long long ms = halfUp >= 0 ? halfUp / 1000 : -((-halfUp) / 1000);
    if (ms > INT_MAX)
        return INT_MAX;
    if (ms < INT_MIN)
        return INT_MIN;
    return static_cast<int>(ms);
}
