/*
 * Runs a program as a child process with its output sent to two files in the working folder, which
 * the parent reads back while or after the child runs. start() must come first, as it sets the pid
 * and the file paths that the other methods use. wait() collects the exit status once, and the
 * destructor kills and reaps a child that is still running.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

namespace
{

// A file that cannot be opened gives an empty string, so output may be asked for before the child
// has created it.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

ChildProcess::~ChildProcess()
{
    if (running())
    {
        kill(pid_, SIGKILL);
        int status = 0;
        // Can block without a timeout because SIGKILL cannot be caught or ignored; it also keeps a
        // zombie from being left behind.
        waitpid(pid_, &status, 0);
    }
}

bool ChildProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingFolder)
{
    // The pid stays set after the child is reaped, so one object starts one child.
    if (pid_ > 0)
        return false;
    outputPath = workingFolder + "/stdout.txt";
    errorPath = workingFolder + "/stderr.txt";
    // Everything the child needs is prepared before the fork: after it, only calls that are
    // safe in a copy of a threaded process.
    std::vector<char*> argv;
    // The array only points into the caller's strings, which outlive the fork; execv needs the
    // closing null.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ == 0)
    {
        // A blocked mask and ignored signals would survive execv, so both are reset for the new
        // program.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int signo : {SIGINT, SIGTERM, SIGQUIT, SIGIO, SIGALRM, SIGPIPE})
            ::signal(signo, SIG_DFL);
        // Opened before chdir, so that a relative folder names the same files here as in the
        // parent.
        const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        // _exit skips the exit handlers and stdio buffers copied from the parent.
        if (out < 0 || err < 0 || in < 0 || chdir(workingFolder.c_str()) != 0)
            _exit(127);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // A relative program path is resolved from the working folder by now.
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // Only tells that the fork worked; a failed setup or execv shows up later as exit code 127
    // from wait().
    return pid_ > 0;
}

bool ChildProcess::signal(int signo) const
{
    return running() && kill(pid_, signo) == 0;
}

// Fills in the raw waitpid status, to be read with WIFEXITED and the like. Returns false on a
// timeout, and also once the child has been reaped.
bool ChildProcess::wait(int timeoutMS, int& status)
{
    if (pid_ <= 0 || reaped)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMS);
    while (true)
    {
        // Polled before the deadline is checked, so a timeout of 0 still looks once.
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_)
        {
            reaped = true;
            return true;
        }
        if (done < 0 || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool ChildProcess::waitForOutput(const std::string& text, int timeoutMS) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMS);
    // Searches the whole output each time, so text written before the call counts too. The child
    // must have flushed it.
    while (output().find(text) == std::string::npos)
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string ChildProcess::output() const
{
    return readFile(outputPath);
}

std::string ChildProcess::errors() const
{
    return readFile(errorPath);
}
