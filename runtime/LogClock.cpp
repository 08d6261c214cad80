/*
 * A held time replaces only now(); the cycle and the microsecond delay still come live from the
 * source.
 */
#include "runtime/LogClock.h"

LogClock::LogClock(const Timer& source) : source(&source)
{
}

int LogClock::now() const
{
    return heldMS >= 0 ? heldMS : source->now();
}

long long LogClock::microsecondsUntil(int ms) const
{
    return source->microsecondsUntil(ms);
}

int LogClock::getCycle() const
{
    return source->getCycle();
}
