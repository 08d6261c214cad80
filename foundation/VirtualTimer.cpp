/*
 * Restarts a replayed cycle: the base timer first, then the clock at 0.
 */
#include "foundation/VirtualTimer.h"

void VirtualTimer::resetCycle(long cycle)
{
    Timer::resetCycle(cycle);
    currentMS = 0;
}
