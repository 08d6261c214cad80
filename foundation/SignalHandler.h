#ifndef FOUNDATION_SIGNALHANDLER_H
#define FOUNDATION_SIGNALHANDLER_H

#include <atomic>
#include <csignal>

#include "foundation/SignalHandled.h"

// Dispatches the process's POSIX signals to the hooks of one SignalHandled
// object, keeps the alarm timer (periodic, or set for the moment the object asks
// for) and runs the signal-driven main loop.
// Static members only: a process has one set of signal handlers.
class SignalHandler
{
public:
    SignalHandler() = delete;

    // The object whose hooks are called; null until initSignalHandlers sets it.
    static SignalHandled* sh;
    // Stop flag of the main loop. Handlers only ever set it (a stop request is
    // never withdrawn); initSignalHandlers clears it.
    static std::atomic<bool> finished;

    // Shortest delay of an alarm set for a requested moment, microseconds: a
    // moment already past still leaves the I/O hook of a waiting datagram its turn.
    static constexpr long long MIN_ALARM_DELAY_US = 100;

    // Installs a handler for each signal of handled->signalsMask() and arms the
    // interval timer when SIGALRM is among them (then at once the requested
    // moment instead, when the object asks for one). While any of these handlers
    // runs, every handled signal but SIGSEGV is blocked, so no hook interrupts
    // another. Null does nothing.
    static void initSignalHandlers(SignalHandled* handled);
    // Sleeps until a hook asks to stop; returns at once when no object is set.
    // The handled signals stay blocked when it returns, so no hook runs after
    // the stop; finalSignalHandlers releases them.
    static void run();
    // Disarms the timer, leaves SIGIO ignored (a datagram arriving during the
    // shutdown must not end the process), restores the default action of the
    // other signals, then the signal mask from before run. Signals still
    // pending from the loop are dropped, not handled.
    static void finalSignalHandlers();

    // The operating-system handlers: each calls the hook of the same name and
    // sets `finished` when the hook returns false. Nothing happens while `sh`
    // is null. sigSegVHandler then ends the process with status 1.
    static void sigAlrmHandler(int);
    static void sigIntHandler(int);
    static void sigIOHandler(int);
    static void sigKillHandler(int);
    static void sigQuitHandler(int);
    static void sigSegVHandler(int);
    static void sigTermHandler(int);
    static void sigAbrtHandler(int);

private:
    // Sets the alarm for the moment the object asks for, if it asks for one.
    static void scheduleAlarm();

    // The signalsMask() read by the last initSignalHandlers.
    static int installedMask;
    // The signal mask from before run, while run has left its signals blocked.
    static sigset_t maskBeforeRun;
    static bool runMaskHeld;
    // The moment, on the monotonic clock in microseconds, the single alarm is set
    // for; negative when none is set (the periodic alarm, or after it has fired).
    static long long armedDueUS;
};

#endif
