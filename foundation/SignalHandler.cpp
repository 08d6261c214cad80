#include "foundation/SignalHandler.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <initializer_list>
#include <sys/time.h>
#include <unistd.h>

static_assert(std::atomic<bool>::is_always_lock_free,
              "the stop flag is written from signal handlers");

SignalHandled* SignalHandler::sh = nullptr;
std::atomic<bool> SignalHandler::finished{false};
int SignalHandler::installedMask = 0;
sigset_t SignalHandler::maskBeforeRun;
bool SignalHandler::runMaskHeld = false;
long long SignalHandler::armedDueUS = -1;

namespace {

struct SignalEntry
{
    int bit;
    int signo;
    void (*handler)(int);
};

// Installation and restoration order.
const SignalEntry kSignals[] = {
    {SB_ALRM, SIGALRM, &SignalHandler::sigAlrmHandler},
    {SB_INT, SIGINT, &SignalHandler::sigIntHandler},
    {SB_IO, SIGIO, &SignalHandler::sigIOHandler},
    {SB_KILL, SIGKILL, &SignalHandler::sigKillHandler},
    {SB_QUIT, SIGQUIT, &SignalHandler::sigQuitHandler},
    {SB_SEGV, SIGSEGV, &SignalHandler::sigSegVHandler},
    {SB_TERM, SIGTERM, &SignalHandler::sigTermHandler},
    {SB_ABRT, SIGABRT, &SignalHandler::sigAbrtHandler},
};

// The handled signals that are held back while a handler runs and while the
// main loop tests its flag. SIGSEGV stays out: a real memory fault with SIGSEGV
// blocked would kill the process without running its hook. SIGKILL cannot be
// blocked at all.
sigset_t deferrableSet(int mask)
{
    sigset_t set;
    sigemptyset(&set);
    for (const SignalEntry& entry : kSignals)
        if ((mask & entry.bit) != 0 && entry.signo != SIGSEGV && entry.signo != SIGKILL)
            sigaddset(&set, entry.signo);
    return set;
}

// Two requested moments this close are the same: the alarm set for one stays.
constexpr long long SAME_MOMENT_US = 50;

timeval fromMilliseconds(long ms)
{
    timeval time{};
    time.tv_sec = ms / 1000;
    time.tv_usec = (ms % 1000) * 1000;
    return time;
}

// The clock of the real-time interval timer.
long long monotonicMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void setAction(int signo, void (*handler)(int))
{
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(signo, &action, nullptr);
}

// Calls one hook; errno is kept for the code the signal interrupted.
void dispatch(bool (SignalHandled::*hook)())
{
    const int savedErrno = errno;
    SignalHandled* handled = SignalHandler::sh;
    if (handled != nullptr && !(handled->*hook)())
        SignalHandler::finished = true;
    errno = savedErrno;
}

}  // namespace

void SignalHandler::initSignalHandlers(SignalHandled* handled)
{
    if (handled == nullptr)
        return;
    sh = handled;
    installedMask = handled->signalsMask();
    // Cleared before any handler can run, so an early stop request stands.
    finished = false;
    armedDueUS = -1;

    const sigset_t blocked = deferrableSet(installedMask);
    for (const SignalEntry& entry : kSignals)
    {
        if ((installedMask & entry.bit) == 0 || entry.signo == SIGKILL)
            continue;
        struct sigaction action{};
        action.sa_handler = entry.handler;
        action.sa_mask = blocked;
        sigaddset(&action.sa_mask, entry.signo);
        action.sa_flags = 0;  // interrupted system calls are not restarted
        sigaction(entry.signo, &action, nullptr);

        sigset_t own;
        sigemptyset(&own);
        sigaddset(&own, entry.signo);
        sigprocmask(SIG_UNBLOCK, &own, nullptr);

        // An object that asks for its alarms gets no periodic one even for a moment: under
        // load its first period could pass before scheduleAlarm below replaces it, and its
        // alarm hook would run before anything was due.
        if (entry.signo == SIGALRM && handled->nextAlarmDelayUS() < 0)
        {
            long firstMS = 0;
            long periodMS = 0;
            handled->sigAlrmTiming(firstMS, periodMS);
            itimerval timer{};
            timer.it_value = fromMilliseconds(firstMS);
            timer.it_interval = fromMilliseconds(periodMS);
            setitimer(ITIMER_REAL, &timer, nullptr);
        }
    }
    // Held back meanwhile: an alarm or I/O hook sets the alarm as well.
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &blocked, &previous);
    scheduleAlarm();
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void SignalHandler::scheduleAlarm()
{
    SignalHandled* handled = sh;
    if (handled == nullptr || (installedMask & SB_ALRM) == 0 || finished)
        return;
    const long long requested = handled->nextAlarmDelayUS();
    if (requested < 0)
        return;
    const long long delay = std::max(requested, MIN_ALARM_DELAY_US);
    const long long due = monotonicMicroseconds() + delay;
    // A message that changes nothing due (a hear later in the cycle) costs no new setting.
    if (armedDueUS >= 0 && due - armedDueUS < SAME_MOMENT_US && armedDueUS - due < SAME_MOMENT_US)
        return;
    itimerval timer{};
    timer.it_value.tv_sec = static_cast<time_t>(delay / 1000000);
    timer.it_value.tv_usec = static_cast<suseconds_t>(delay % 1000000);
    setitimer(ITIMER_REAL, &timer, nullptr);
    armedDueUS = due;
}

void SignalHandler::run()
{
    if (sh == nullptr)
        return;
    // The flag is tested with the handled signals held back and sigsuspend
    // releases them atomically, so a stop request that arrives between the
    // test and the wait is not left waiting for the next signal.
    const sigset_t blocked = deferrableSet(installedMask);
    sigprocmask(SIG_BLOCK, &blocked, &maskBeforeRun);
    runMaskHeld = true;
    while (!finished)
        sigsuspend(&maskBeforeRun);
    // The signals stay blocked: an alarm or datagram already pending must not
    // reach a hook after the stop. finalSignalHandlers drops them.
}

void SignalHandler::finalSignalHandlers()
{
    sigset_t all;
    sigfillset(&all);
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &all, &previous);

    const itimerval disarmed{};
    setitimer(ITIMER_REAL, &disarmed, nullptr);
    armedDueUS = -1;
    // Ignoring drops an alarm still pending, which the default action would
    // turn into the end of the process.
    setAction(SIGALRM, SIG_IGN);
    setAction(SIGIO, SIG_IGN);
    for (const SignalEntry& entry : kSignals)
        if (entry.signo != SIGKILL && entry.signo != SIGIO)
            setAction(entry.signo, SIG_DFL);

    // A pending interrupt or termination would now take its default action when
    // unblocked; the loop has ended already, so it is dropped.
    sigset_t pending;
    sigpending(&pending);
    for (int signo : {SIGINT, SIGTERM, SIGQUIT})
        if (sigismember(&pending, signo))
        {
            setAction(signo, SIG_IGN);
            setAction(signo, SIG_DFL);
        }

    sigprocmask(SIG_SETMASK, runMaskHeld ? &maskBeforeRun : &previous, nullptr);
    runMaskHeld = false;
}

void SignalHandler::sigAlrmHandler(int)
{
    // A single alarm has fired and is set no more.
    armedDueUS = -1;
    dispatch(&SignalHandled::sigAlrmHandler);
    const int savedErrno = errno;
    scheduleAlarm();
    errno = savedErrno;
}

void SignalHandler::sigIntHandler(int) { dispatch(&SignalHandled::sigIntHandler); }
void SignalHandler::sigIOHandler(int)
{
    dispatch(&SignalHandled::sigIOHandler);
    const int savedErrno = errno;
    scheduleAlarm();
    errno = savedErrno;
}

void SignalHandler::sigKillHandler(int) { dispatch(&SignalHandled::sigKillHandler); }
void SignalHandler::sigQuitHandler(int) { dispatch(&SignalHandled::sigQuitHandler); }
void SignalHandler::sigTermHandler(int) { dispatch(&SignalHandled::sigTermHandler); }
void SignalHandler::sigAbrtHandler(int) { dispatch(&SignalHandled::sigAbrtHandler); }

void SignalHandler::sigSegVHandler(int)
{
    if (sh == nullptr)
        return;
    dispatch(&SignalHandled::sigSegVHandler);
    // Returning would run the faulting instruction again; no destructor may
    // run on a damaged heap either.
    _exit(1);
}
