#ifndef TESTS_SUPPORT_CHILDPROCESS_H
#define TESTS_SUPPORT_CHILDPROCESS_H

#include <sys/types.h>

#include <string>
#include <vector>

// Runs a program as a child process in a working folder of its own, with its standard
// output and standard error written to files there, for end-to-end tests of the team's
// programs. The destructor kills a child still running and reaps it, so no test leaves one
// behind.
class ChildProcess
{
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Starts `program` with `arguments` in `workingFolder`; its output goes to
    // <workingFolder>/stdout.txt and stderr.txt. False when it could not be started.
    bool start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workingFolder);
    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0 && !reaped; }
    // Sends `signo` to the child; false when it is no longer running.
    bool signal(int signo) const;
    // Waits up to `timeoutMS` for the child to end; true with its wait status.
    bool wait(int timeoutMS, int& status);
    // Waits up to `timeoutMS` for `text` to appear in its standard output.
    bool waitForOutput(const std::string& text, int timeoutMS) const;

    std::string output() const;
    std::string errors() const;

private:
    pid_t pid_ = -1;
    bool reaped = false;
    std::string outputPath;
    std::string errorPath;
};

#endif
