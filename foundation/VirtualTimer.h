#ifndef FOUNDATION_VIRTUALTIMER_H
#define FOUNDATION_VIRTUALTIMER_H

#include <cstdint>

#include "foundation/Timer.h"

// Cycle timer of the offline replay: reports the milliseconds it was last given.
class VirtualTimer : public Timer
{
public:
    VirtualTimer() = default;
    VirtualTimer(const VirtualTimer&) = default;
    VirtualTimer& operator=(const VirtualTimer&) = default;

    int now() const override { return currentMS; }
    long long microsecondsUntil(int ms) const override
    {
        return (static_cast<long long>(ms) - currentMS) * 1000;
    }
    // Starts cycle `cycle` at 0 ms.
    void resetCycle(long cycle) override;
    // Sets the milliseconds that now() reports.
    void setCurMS(long ms) { currentMS = static_cast<std::int32_t>(ms); }

private:
    std::int32_t currentMS = 0;
};

#endif
