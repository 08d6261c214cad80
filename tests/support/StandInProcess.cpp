/*
 * Runs a child program with its standard output tied to a pipe, from which start reads the port.
 * The methods share pid_: it is positive while a child still has to be reaped, and wait resets it
 * to -1 once that is done. stop relies on wait, first after SIGTERM and then after SIGKILL.
 */
#include "support/StandInProcess.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>

namespace {

long long nowMS()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

StandInProcess::~StandInProcess()
{
    stop();
}

bool StandInProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                           int timeoutMS)
{
    if (pid_ > 0)
        return false;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ == 0)
    {
        // The program starts with the signal state of a fresh process.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int signo : {SIGINT, SIGTERM, SIGIO, SIGALRM, SIGPIPE})
            signal(signo, SIG_DFL);
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // The parent must drop its write end, or read would never report end of file when the child
    // dies.
    close(pipeEnds[1]);
    if (pid_ < 0)
    {
        close(pipeEnds[0]);
        return false;
    }
    output_ = pipeEnds[0];

    // The first line of its output is its port.
    std::string line;
    const long long deadline = nowMS() + timeoutMS;
    while (line.find('\n') == std::string::npos)
    {
        const long long left = deadline - nowMS();
        pollfd readable{output_, POLLIN, 0};
        // A failure from here on leaves pid_ set, so stop or the destructor still ends the child.
        if (left <= 0 || poll(&readable, 1, static_cast<int>(left)) <= 0)
            return false;
        char bytes[64];
        const ssize_t size = read(output_, bytes, sizeof bytes);
        if (size <= 0)
            return false;
        line.append(bytes, static_cast<std::size_t>(size));
    }
    // atoi stops at the line end, so "6000\n" gives 6000; text without a leading number gives 0
    // and start fails.
    port_ = std::atoi(line.c_str());
    return port_ > 0;
}

bool StandInProcess::wait(int timeoutMS, int& status)
{
    if (pid_ <= 0)
        return false;
    const long long deadline = nowMS() + timeoutMS;
    while (true)
    {
        const pid_t ended = waitpid(pid_, &status, WNOHANG);
        if (ended == pid_ || ended < 0)
        {
            pid_ = -1;
            if (output_ >= 0)
                close(output_);
            output_ = -1;
            // A waitpid error also forgets the child, but returns false.
            return ended > 0;
        }
        if (nowMS() >= deadline)
            return false;
        const timespec pause{0, 2000000};
        nanosleep(&pause, nullptr);
    }
}

void StandInProcess::stop(int timeoutMS)
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    int status = 0;
    // wait also fails after clearing pid_; without the second test, kill(-1, SIGKILL) would reach
    // every process the user may signal.
    if (!wait(timeoutMS, status) && pid_ > 0)
    {
        kill(pid_, SIGKILL);
        wait(5000, status);
    }
}
