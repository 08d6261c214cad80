#ifndef RUNTIME_LOGCLOCK_H
#define RUNTIME_LOGCLOCK_H

#include "foundation/Timer.h"

// The clock of the player's logs: the world model's timer, except while a time is held.
// A received message's line is written with the time at which the message was taken, and an
// emergency tick's with the time the tick acted on, so that the offline log carries exactly
// the milliseconds the player used and its replay acts at the same ones.
class LogClock : public Timer
{
public:
    explicit LogClock(const Timer& source);

    int now() const override;
    long long microsecondsUntil(int ms) const override;
    int getCycle() const override;

    void hold(int ms) { heldMS = ms; }
    void release() { heldMS = -1; }

private:
    const Timer* source;
    int heldMS = -1;
};

#endif
