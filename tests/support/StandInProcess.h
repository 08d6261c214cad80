#ifndef TESTS_SUPPORT_STANDINPROCESS_H
#define TESTS_SUPPORT_STANDINPROCESS_H

#include <sys/types.h>

#include <string>
#include <vector>

// Runs the StandInServer program (built as build/tests/StandInServer; tests
// name it as BUILD_DIR "/tests/StandInServer") as a child process for
// end-to-end tests. The destructor ends a program still running (SIGTERM, then
// SIGKILL after a second) and reaps it, so no test leaves one behind.
class StandInProcess
{
public:
    StandInProcess() = default;
    StandInProcess(const StandInProcess&) = delete;
    StandInProcess& operator=(const StandInProcess&) = delete;
    ~StandInProcess();

    // Starts `program` with `arguments`; true once it has printed its port,
    // within `timeoutMS`.
    bool start(const std::string& program, const std::vector<std::string>& arguments,
               int timeoutMS = 5000);
    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    // Waits up to `timeoutMS` for the program to end; true with its wait status.
    bool wait(int timeoutMS, int& status);
    // Asks the program to stop (SIGTERM) and waits for it, killing it after `timeoutMS`.
    void stop(int timeoutMS = 1000);

private:
    pid_t pid_ = -1;
    int port_ = 0;
    int output_ = -1;
};

#endif
