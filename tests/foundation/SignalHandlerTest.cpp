#include "foundation/SignalHandled.h"
#include "foundation/SignalHandler.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

// Signal dispatch changes process-wide state, so every case runs in a forked
// child. The child reports through a page of shared memory and its exit status;
// the parent never waits longer than a few seconds for it.
namespace {

// Results a child writes for the parent to check.
struct Report
{
    volatile int count[8];
    volatile int flag[8];
    volatile long value[8];
};

// Shared with every child; reset before each fork.
Report* report()
{
    static Report* shared = static_cast<Report*>(mmap(nullptr, sizeof(Report),
        PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    return shared;
}

struct ChildOutcome
{
    bool timedOut = false;
    int status = 0;
    bool exitedWith(int code) const
    {
        return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == code;
    }
};

// Runs `body` in a child that ends with its result; kills it after `limitMS`.
ChildOutcome runInChild(const std::function<int()>& body, int limitMS = 5000)
{
    Report* shared = report();
    *const_cast<Report*>(shared) = Report{};
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    ChildOutcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMS);
    while (waitpid(pid, &outcome.status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            kill(pid, SIGKILL);
            waitpid(pid, &outcome.status, 0);
            outcome.timedOut = true;
            break;
        }
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
    return outcome;
}

// Exit codes of a child whose own check failed (the parent names the check).
#define CHILD_CHECK(condition, code) \
    do { if (!(condition)) return (code); } while (0)

sighandler_t currentHandler(int signo)
{
    struct sigaction action{};
    sigaction(signo, nullptr, &action);
    return action.sa_handler;
}

void sendSelf(int signo) { kill(getpid(), signo); }

// Handles the signals of `mask`; its alarm hook ends the loop after `alarmsToRun`.
class CountingHandled : public SignalHandled
{
public:
    CountingHandled(int mask, int alarmsToRun) : mask(mask), alarmsToRun(alarmsToRun) {}
    int signalsMask() override { return mask; }
    bool sigAlrmHandler() override { return ++report()->count[0] < alarmsToRun; }

private:
    int mask;
    int alarmsToRun;
};

}  // namespace

TEST(SignalDispatch, AlarmLoopRunsEveryTenMillisecondsUntilItsHookAsksToStop)
{
    const ChildOutcome outcome = runInChild([] {
        CountingHandled handled(SB_ALRM, 5);
        const auto start = std::chrono::steady_clock::now();
        handled.run();
        const auto elapsed = std::chrono::steady_clock::now() - start;
        report()->value[0] =
            std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
        report()->value[1] = report()->count[0];
        // Nothing more arrives once the loop has ended.
        const timespec pause{0, 50000000};
        nanosleep(&pause, nullptr);
        return 0;
    });
    ASSERT_TRUE(outcome.exitedWith(0)) << "timed out: " << outcome.timedOut;
    // The loop ends after the fifth alarm; a sixth may have been pending by then
    // on a loaded machine and reaches the hook before the shutdown.
    EXPECT_GE(report()->value[1], 5);
    EXPECT_LE(report()->value[1], 6);
    EXPECT_EQ(report()->count[0], report()->value[1]);
    // The fifth alarm comes 50 ms after installation; a loaded machine may be late.
    EXPECT_GE(report()->value[0], 49000);
    EXPECT_LT(report()->value[0], 2000000);
}

TEST(SignalDispatch, InterruptRaisedInsideAlarmHookWaitsForItAndEndsTheLoop)
{
    // count[0] alarms, count[1] interrupts; flag[0] interrupt pending inside the
    // alarm hook, flag[1] interrupt hook ran while the alarm hook was running.
    class Handled : public SignalHandled
    {
    public:
        int signalsMask() override { return 0x7f; }
        bool sigAlrmHandler() override
        {
            if (++report()->count[0] > 1)
                return true;  // a later alarm, pending when the loop ended
            inAlarm = true;
            sendSelf(SIGINT);
            sigset_t pending;
            sigpending(&pending);
            report()->flag[0] = sigismember(&pending, SIGINT) == 1 && report()->count[1] == 0;
            inAlarm = false;
            return true;
        }
        bool sigIntHandler() override
        {
            ++report()->count[1];
            report()->flag[1] = inAlarm;
            return SignalHandled::sigIntHandler();
        }

    private:
        volatile bool inAlarm = false;
    };
    const ChildOutcome outcome = runInChild([] {
        Handled handled;
        handled.run();
        return 0;
    });
    ASSERT_TRUE(outcome.exitedWith(0)) << "timed out: " << outcome.timedOut;
    EXPECT_GE(report()->count[0], 1);
    EXPECT_EQ(report()->count[1], 1);
    EXPECT_TRUE(report()->flag[0]) << "SIGINT was not held back during the alarm hook";
    EXPECT_FALSE(report()->flag[1]);
}

TEST(SignalDispatch, StopRequestSurvivesALaterHookThatReturnsTrue)
{
    // One alarm raises SIGINT; the interrupt hook asks to stop and raises an
    // alarm: the stop holds, and that alarm's hook never runs.
    class Handled : public SignalHandled
    {
    public:
        int signalsMask() override { return SB_ALRM | SB_INT; }
        void sigAlrmTiming(long& firstMS, long& periodMS) override
        {
            firstMS = 10;
            periodMS = 0;  // a single alarm from the timer
        }
        bool sigAlrmHandler() override
        {
            if (++report()->count[0] == 1)
                sendSelf(SIGINT);
            return true;
        }
        bool sigIntHandler() override
        {
            ++report()->count[1];
            sendSelf(SIGALRM);
            return false;
        }
    };
    const ChildOutcome outcome = runInChild([] {
        Handled handled;
        SignalHandler::initSignalHandlers(&handled);
        SignalHandler::run();
        // The alarm raised after the stop request is held back: no hook runs
        // once the loop has ended.
        CHILD_CHECK(report()->count[0] == 1, 10);
        CHILD_CHECK(SignalHandler::finished, 11);
        // Hooks called one after the other, as a nested handler would be.
        SignalHandler::sigIntHandler(SIGINT);
        SignalHandler::sigAlrmHandler(SIGALRM);
        SignalHandler::sigIOHandler(SIGIO);
        CHILD_CHECK(SignalHandler::finished, 12);
        SignalHandler::finalSignalHandlers();
        return 0;
    }, 3000);
    EXPECT_TRUE(outcome.exitedWith(0)) << "failed check " << WEXITSTATUS(outcome.status)
                                       << ", timed out: " << outcome.timedOut;
    EXPECT_EQ(report()->count[1], 2);
}

TEST(SignalDispatch, HookThatReturnsFalseEndsTheLoopAfterItsSignal)
{
    struct Case
    {
        const char* name;
        int bit;
        int signo;
    };
    const Case cases[] = {
        {"SIGINT", SB_INT, SIGINT},
        {"SIGIO", SB_IO, SIGIO},
        {"SIGQUIT", SB_QUIT, SIGQUIT},
        {"SIGTERM", SB_TERM, SIGTERM},
        {"SIGABRT", SB_ABRT, SIGABRT},
    };
    // The alarm hook raises the case's signal four times; its hook returns true
    // the first three times, then what the base hook of a stop signal returns.
    // count[0] alarms, count[1] hook calls, count[2] signals raised.
    class Handled : public SignalHandled
    {
    public:
        explicit Handled(const Case& c) : c(c) {}
        int signalsMask() override { return SB_ALRM | c.bit; }
        bool sigAlrmHandler() override
        {
            ++report()->count[0];
            // One at a time: two raised before the first is handled would merge.
            if (report()->count[2] == report()->count[1] && report()->count[2] < 4)
            {
                ++report()->count[2];
                sendSelf(c.signo);
            }
            return true;
        }
        bool sigIntHandler() override { return hook(SignalHandled::sigIntHandler()); }
        bool sigIOHandler() override { return hook(false); }  // its base hook returns true
        bool sigQuitHandler() override { return hook(SignalHandled::sigQuitHandler()); }
        bool sigTermHandler() override { return hook(SignalHandled::sigTermHandler()); }
        bool sigAbrtHandler() override { return hook(SignalHandled::sigAbrtHandler()); }

    private:
        bool hook(bool lastResult) { return ++report()->count[1] <= 3 ? true : lastResult; }
        const Case& c;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ChildOutcome outcome = runInChild([&c] {
            Handled handled(c);
            handled.run();
            return 0;
        });
        ASSERT_TRUE(outcome.exitedWith(0)) << "timed out: " << outcome.timedOut;
        EXPECT_GE(report()->count[0], 4);
        EXPECT_EQ(report()->count[1], 4);
        EXPECT_EQ(report()->count[2], 4);
    }
}

TEST(SignalDispatch, MaskSelectsTheSignalsAndTheirBlockedSets)
{
    const ChildOutcome outcome = runInChild([] {
        CountingHandled onlyAlarmAndIO(SB_ALRM | SB_IO, 1000);
        SignalHandler::initSignalHandlers(&onlyAlarmAndIO);
        CHILD_CHECK(currentHandler(SIGALRM) == &SignalHandler::sigAlrmHandler, 10);
        CHILD_CHECK(currentHandler(SIGIO) == &SignalHandler::sigIOHandler, 11);
        CHILD_CHECK(currentHandler(SIGINT) == SIG_DFL, 12);
        CHILD_CHECK(currentHandler(SIGTERM) == SIG_DFL, 13);
        itimerval timer{};
        getitimer(ITIMER_REAL, &timer);
        CHILD_CHECK(timer.it_interval.tv_sec == 0 && timer.it_interval.tv_usec == 10000, 14);
        CHILD_CHECK(timer.it_value.tv_sec == 0 && timer.it_value.tv_usec <= 10000, 15);
        SignalHandler::finalSignalHandlers();

        // Every bit, SIGKILL's included: SIGKILL is skipped without harm.
        CountingHandled all(0xff, 1000);
        SignalHandler::initSignalHandlers(&all);
        CHILD_CHECK(!SignalHandler::finished, 20);
        CHILD_CHECK(currentHandler(SIGINT) == &SignalHandler::sigIntHandler, 21);
        CHILD_CHECK(currentHandler(SIGQUIT) == &SignalHandler::sigQuitHandler, 22);
        CHILD_CHECK(currentHandler(SIGSEGV) == &SignalHandler::sigSegVHandler, 23);
        CHILD_CHECK(currentHandler(SIGTERM) == &SignalHandler::sigTermHandler, 24);
        CHILD_CHECK(currentHandler(SIGABRT) == &SignalHandler::sigAbrtHandler, 25);
        CHILD_CHECK(currentHandler(SIGKILL) == SIG_DFL, 26);
        struct sigaction alarm{};
        sigaction(SIGALRM, nullptr, &alarm);
        for (int held : {SIGALRM, SIGINT, SIGIO, SIGQUIT, SIGTERM, SIGABRT})
            CHILD_CHECK(sigismember(&alarm.sa_mask, held) == 1, 27);
        // A memory fault must reach its hook even inside another handler.
        CHILD_CHECK(sigismember(&alarm.sa_mask, SIGSEGV) == 0, 28);
        sigset_t current;
        sigprocmask(SIG_BLOCK, nullptr, &current);
        CHILD_CHECK(sigismember(&current, SIGINT) == 0 && sigismember(&current, SIGALRM) == 0, 29);
        SignalHandler::finalSignalHandlers();
        return 0;
    });
    EXPECT_TRUE(outcome.exitedWith(0)) << "failed check " << WEXITSTATUS(outcome.status)
                                       << ", timed out: " << outcome.timedOut;
}

TEST(SignalDispatch, AlarmTimingIsSplitIntoSecondsAndMicroseconds)
{
    class Handled : public SignalHandled
    {
    public:
        int signalsMask() override { return SB_ALRM; }
        void sigAlrmTiming(long& firstMS, long& periodMS) override
        {
            firstMS = 1500;
            periodMS = 1500;
        }
    };
    const ChildOutcome outcome = runInChild([] {
        Handled handled;
        SignalHandler::initSignalHandlers(&handled);
        itimerval timer{};
        getitimer(ITIMER_REAL, &timer);
        report()->value[0] = timer.it_interval.tv_sec;
        report()->value[1] = timer.it_interval.tv_usec;
        report()->value[2] = timer.it_value.tv_sec * 1000000L + timer.it_value.tv_usec;
        SignalHandler::finalSignalHandlers();
        return 0;
    });
    ASSERT_TRUE(outcome.exitedWith(0));
    EXPECT_EQ(report()->value[0], 1);
    EXPECT_EQ(report()->value[1], 500000);
    EXPECT_LE(report()->value[2], 1500000);
    EXPECT_GT(report()->value[2], 1000000);
}

// An object that asks for its alarms gets one alarm at each asked moment instead of the
// periodic one: asked at installation, then after every alarm and I/O hook.
TEST(SignalDispatch, AlarmComesOnlyAtTheMomentTheObjectAsksFor)
{
    // count[0] alarms, count[1] I/O hooks; value[0] microseconds asked for.
    class Asking : public SignalHandled
    {
    public:
        int signalsMask() override { return SB_ALRM | SB_IO; }
        long long nextAlarmDelayUS() override { return report()->value[0]; }
        bool sigAlrmHandler() override { return ++report()->count[0] < 3; }
        bool sigIOHandler() override
        {
            ++report()->count[1];
            report()->value[0] = 30000;
            return true;
        }
    };
    const ChildOutcome outcome = runInChild([] {
        report()->value[0] = 1500000;
        Asking handled;
        SignalHandler::initSignalHandlers(&handled);
        itimerval timer{};
        getitimer(ITIMER_REAL, &timer);
        // One alarm, 1.5 s ahead, in place of the 10 ms period.
        CHILD_CHECK(timer.it_interval.tv_sec == 0 && timer.it_interval.tv_usec == 0, 10);
        const long ahead = timer.it_value.tv_sec * 1000000L + timer.it_value.tv_usec;
        CHILD_CHECK(ahead > 1400000 && ahead <= 1500000, 11);

        // The I/O hook asks for 30 ms: the alarm moves there, and every alarm after it
        // comes 30 ms after the one before.
        const auto start = std::chrono::steady_clock::now();
        sendSelf(SIGIO);
        CHILD_CHECK(report()->count[1] == 1, 12);
        getitimer(ITIMER_REAL, &timer);
        CHILD_CHECK(timer.it_value.tv_sec == 0 && timer.it_value.tv_usec <= 30000, 13);
        SignalHandler::run();
        const auto elapsed = std::chrono::steady_clock::now() - start;
        report()->value[1] = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
        SignalHandler::finalSignalHandlers();
        return 0;
    });
    ASSERT_TRUE(outcome.exitedWith(0)) << "failed check " << WEXITSTATUS(outcome.status)
                                       << ", timed out: " << outcome.timedOut;
    EXPECT_EQ(report()->count[0], 3);
    EXPECT_GE(report()->value[1], 90000);
}

// An object that asks for its alarms gets none before the moment it asks for, however long
// the installation takes: no periodic alarm is set meanwhile. The slow answer stands for a
// loaded machine.
TEST(SignalDispatch, AskingObjectGetsNoAlarmWhileTheHandlersAreInstalled)
{
    class SlowAsking : public SignalHandled
    {
    public:
        int signalsMask() override { return SB_ALRM; }
        long long nextAlarmDelayUS() override
        {
            usleep(30000);
            return 1000000;
        }
        bool sigAlrmHandler() override
        {
            ++report()->count[0];
            return true;
        }
    };
    const ChildOutcome outcome = runInChild([] {
        SlowAsking handled;
        SignalHandler::initSignalHandlers(&handled);
        SignalHandler::finalSignalHandlers();
        return 0;
    });
    ASSERT_TRUE(outcome.exitedWith(0));
    EXPECT_EQ(report()->count[0], 0);
}

TEST(SignalDispatch, WithoutHandledObjectNothingChanges)
{
    const ChildOutcome outcome = runInChild([] {
        SignalHandler::initSignalHandlers(nullptr);
        CHILD_CHECK(SignalHandler::sh == nullptr, 10);
        CHILD_CHECK(currentHandler(SIGINT) == SIG_DFL, 11);
        CHILD_CHECK(currentHandler(SIGALRM) == SIG_DFL, 12);
        itimerval timer{};
        getitimer(ITIMER_REAL, &timer);
        CHILD_CHECK(timer.it_value.tv_sec == 0 && timer.it_value.tv_usec == 0, 13);
        // Handlers called while no object is set do nothing, not even end the
        // process for a fault.
        SignalHandler::sigIntHandler(SIGINT);
        SignalHandler::sigSegVHandler(SIGSEGV);
        CHILD_CHECK(!SignalHandler::finished, 14);
        // No hook could ever end the loop: it does not wait.
        SignalHandler::run();
        return 0;
    }, 3000);
    EXPECT_TRUE(outcome.exitedWith(0)) << "failed check " << WEXITSTATUS(outcome.status)
                                       << ", timed out: " << outcome.timedOut;
}

TEST(SignalDispatch, MemoryFaultInsideAlarmHookEndsWithStatusOneAfterItsHook)
{
    class Handled : public SignalHandled
    {
    public:
        explicit Handled(volatile char* forbidden) : forbidden(forbidden) {}
        int signalsMask() override { return 0x7f; }
        bool sigAlrmHandler() override
        {
            ++report()->count[0];
            *forbidden = 1;  // a real fault, inside the alarm handler
            ++report()->count[2];
            return true;
        }
        bool sigSegVHandler() override
        {
            ++report()->count[1];
            return SignalHandled::sigSegVHandler();
        }

    private:
        volatile char* forbidden;
    };
    const ChildOutcome outcome = runInChild([] {
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        Handled handled(static_cast<volatile char*>(page));
        handled.run();
        return 0;
    });
    EXPECT_TRUE(outcome.exitedWith(1)) << "status " << outcome.status
                                       << ", timed out: " << outcome.timedOut;
    EXPECT_EQ(report()->count[0], 1);
    EXPECT_EQ(report()->count[1], 1);
    EXPECT_EQ(report()->count[2], 0);
}

TEST(SignalDispatch, ShutdownSurvivesALateDatagramAndLeavesNoAlarm)
{
    const ChildOutcome outcome = runInChild([] {
        CountingHandled handled(0x7f, 3);
        handled.run();
        CHILD_CHECK(currentHandler(SIGIO) == SIG_IGN, 10);
        CHILD_CHECK(currentHandler(SIGALRM) == SIG_DFL, 11);
        CHILD_CHECK(currentHandler(SIGINT) == SIG_DFL, 12);
        CHILD_CHECK(currentHandler(SIGSEGV) == SIG_DFL, 13);
        itimerval timer{};
        getitimer(ITIMER_REAL, &timer);
        CHILD_CHECK(timer.it_value.tv_sec == 0 && timer.it_value.tv_usec == 0, 14);

        // A socket that raises SIGIO for this process, as the connection's does.
        const int receiver = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(receiver, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(receiver, reinterpret_cast<sockaddr*>(&address), &length);
        fcntl(receiver, F_SETOWN, getpid());
        fcntl(receiver, F_SETFL, fcntl(receiver, F_GETFL) | O_ASYNC | O_NONBLOCK);
        const int sender = socket(AF_INET, SOCK_DGRAM, 0);
        const char text[] = "(sense_body 1)";
        sendto(sender, text, sizeof text, 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // Time for the datagram's SIGIO and for an alarm, had the timer stayed armed.
        const timespec pause{0, 60000000};
        nanosleep(&pause, nullptr);
        char buffer[64];
        CHILD_CHECK(recv(receiver, buffer, sizeof buffer, 0) == static_cast<ssize_t>(sizeof text), 15);
        return 0;
    });
    EXPECT_TRUE(outcome.exitedWith(0)) << "status " << outcome.status
                                       << ", timed out: " << outcome.timedOut;
    EXPECT_EQ(report()->count[0], 3);
}
