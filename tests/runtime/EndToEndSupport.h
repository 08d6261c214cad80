#ifndef TESTS_RUNTIME_ENDTOENDSUPPORT_H
#define TESTS_RUNTIME_ENDTOENDSUPPORT_H

// Helpers of the end-to-end tests that start a player program in a working folder of its
// own against the server stand-in: the folder, exit statuses, and the sendings that the
// player's main log records.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "RuntimeTestSupport.h"
#include "support/ChildProcess.h"
#include "support/StandInServer.h"

namespace endtoend
{

using runtimetest::readText;
using runtimetest::sentByCycle;
using runtimetest::splitLines;
using runtimetest::writeText;

inline bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A working folder of the program: Configs/Agent.conf and whatever the program writes.
class ProgramFolder
{
public:
    // `withData` also copies the shipped data files (formation and net files).
    explicit ProgramFolder(const std::string& settings, bool withData = false)
    {
        char pattern[] = "/tmp/scripted-player-XXXXXX";
        const char* made = mkdtemp(pattern);
        folder = made ? made : "/tmp";
        std::filesystem::create_directories(folder + "/Configs");
        writeText(folder + "/Configs/Agent.conf",
                  "[Server]\nHostName = 127.0.0.1\n[AgentLog]\nDrawLogToFile = False\nDrawLogAddress = .\n" + settings);
        if (withData)
            for (const char* name : {"Formation.conf", "BlockPriorityWeights", "DFSensitivityWeights"})
            {
                std::error_code ignored;
                std::filesystem::copy_file(std::string(CONFIGS_DIR) + "/" + name,
                                           folder + "/Configs/" + name, ignored);
            }
    }
    ~ProgramFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::string& path() const { return folder; }
    std::string read(const std::string& name) const { return readText(folder + "/" + name); }

private:
    std::string folder;
};

inline std::string portSetting(int port)
{
    return "[Server]\nPlayerPort = " + std::to_string(port) + "\n";
}

// Waits for the child to end; its exit status, or -1 when it did not end normally in time.
inline int exitStatus(ChildProcess& child, int timeoutMS)
{
    int status = 0;
    if (!child.wait(timeoutMS, status) || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Sanitizer reports in a program's standard error.
inline bool hasSanitizerReport(const std::string& errors)
{
    return contains(errors, "AddressSanitizer") || contains(errors, "LeakSanitizer")
           || contains(errors, "runtime error:");
}

// The datagrams the stand-in received from the player after its init, by cycle.
inline std::map<int, std::vector<StandInServer::Datagram>> byCycle(const std::vector<StandInServer::Datagram>& datagrams)
{
    std::map<int, std::vector<StandInServer::Datagram>> cycles;
    for (const StandInServer::Datagram& datagram : datagrams)
        cycles[datagram.cycle].push_back(datagram);
    return cycles;
}

// One datagram as the player's main log records it.
struct LoggedSending
{
    int ownCycle;     // sense_body messages handled before it (the world model's own count)
    int serverCycle;  // the cycle of the latest of them
    std::string text;
};

inline std::vector<LoggedSending> loggedSendings(const std::string& mainLog)
{
    std::vector<LoggedSending> sendings;
    int ownCycle = 0;
    int serverCycle = -1;
    for (const std::string& line : splitLines(mainLog))
    {
        if (line.size() == 6 && line[0] == '[')
        {
            ++ownCycle;
            serverCycle = std::stoi(line.substr(1, 4));
        }
        const std::size_t at = line.find(". SendStr: ");
        if (at != std::string::npos && ownCycle > 0)
            sendings.push_back({ownCycle, serverCycle, line.substr(at + 11)});
    }
    return sendings;
}

} // namespace endtoend

#endif
