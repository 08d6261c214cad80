#ifndef FOUNDATION_SIGNALHANDLED_H
#define FOUNDATION_SIGNALHANDLED_H

// Bits of SignalHandled::signalsMask(), one per signal the process may handle.
enum SignalBit : int
{
    SB_ALRM = 0x01,
    SB_INT = 0x02,
    SB_IO = 0x04,
    SB_KILL = 0x08,  // cannot be caught: skipped when handlers are installed
    SB_QUIT = 0x10,
    SB_SEGV = 0x20,
    SB_TERM = 0x40,
    SB_ABRT = 0x80
};

// Base of the process frames (player and coach): receives the process's
// signals as virtual hooks. A hook returns true to keep the main loop going
// and false to ask it to stop.
class SignalHandled
{
public:
    SignalHandled() = default;
    SignalHandled(const SignalHandled&) = delete;
    SignalHandled& operator=(const SignalHandled&) = delete;
    virtual ~SignalHandled();

    virtual bool sigAlrmHandler();
    virtual bool sigIntHandler();
    virtual bool sigIOHandler();
    virtual bool sigKillHandler();
    virtual bool sigQuitHandler();
    // A segmentation fault always ends the process with status 1 once this
    // hook has returned (returning to the faulting code would fault again).
    virtual bool sigSegVHandler();
    virtual bool sigTermHandler();
    virtual bool sigAbrtHandler();

    // The signals to handle: an OR of SignalBit values.
    virtual int signalsMask() = 0;
    // Milliseconds until the first alarm and between alarms; 10 and 10 here.
    virtual void sigAlrmTiming(long& firstMS, long& periodMS);
    // Microseconds from now until the alarm hook is next due, asked when the handlers are
    // installed and after every alarm and I/O hook. 0 or more replaces the periodic alarm
    // by a single one at that moment, set anew after each of those hooks, so the process
    // wakes only when something is due; negative (here) keeps the periodic alarm.
    virtual long long nextAlarmDelayUS();

    // Installs the handlers for this object, waits in the main loop until a
    // hook asks to stop, then restores the default handling.
    virtual void run();
};

#endif
