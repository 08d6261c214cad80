#ifndef TESTS_SUPPORT_RUNOUTCOME_H
#define TESTS_SUPPORT_RUNOUTCOME_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

// How a process frame (player or coach) driven by a test driver ends: the server's replies
// arrive in one burst, then, unless the frame ended at once, the server stays silent past
// its 9990 ms limit.
struct RunOutcome
{
    bool endedAtOnce = false;
    int status = -1;
    std::string errors; // standard error
};

// `Driver` has deliver(ms, messages) and tick(ms), each the hook's result; `Frame` is its
// frame, with exitStatus().
template <typename Driver, typename Frame>
RunOutcome runUntilSilence(Driver& driver, const Frame& frame, const std::vector<std::string>& replies)
{
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    RunOutcome outcome;
    outcome.endedAtOnce = !replies.empty() && !driver.deliver(0, replies);
    if (!outcome.endedAtOnce)
    {
        EXPECT_FALSE(driver.tick(9991));
    }
    testing::internal::GetCapturedStdout();
    outcome.errors = testing::internal::GetCapturedStderr();
    outcome.status = frame.exitStatus();
    return outcome;
}

#endif
