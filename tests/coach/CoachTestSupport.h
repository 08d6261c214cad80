#ifndef TESTS_COACH_COACHTESTSUPPORT_H
#define TESTS_COACH_COACHTESTSUPPORT_H

// Helpers of the coach tests: a working folder with Configs/Coach.conf, a coach whose task
// processing follows a script and whose connection records what it sends, driven by hand
// with the virtual timer, and the lines of the recorded coach streams.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "coach/SyncedCoach.h"
#include "foundation/Config.h"
#include "foundation/VirtualTimer.h"
#include "protocol/Command.h"
#include "support/ConfigFolder.h"
#include "support/RecordingConnection.h"
#include "support/TextFiles.h"

namespace coachtest
{

// One line of Configs/Coach.conf.
using Setting = ConfigFolder::Setting;
using ::RecordingConnection;
using textfiles::readText;
using textfiles::splitLines;

// The lines of a file of tests/fixtures.
inline std::vector<std::string> fixtureLines(const std::string& name)
{
    return splitLines(readText(std::string(FIXTURE_DIR) + "/" + name));
}

inline bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

inline std::size_t countOf(const std::vector<std::string>& lines, const std::string& line)
{
    std::size_t count = 0;
    for (const std::string& each : lines)
        count += each == line ? 1 : 0;
    return count;
}

// The lines of a coach's main log (./ZelvanC.log by default) without their time prefix.
inline std::vector<std::string> mainLogLines(const std::string& path = "./ZelvanC.log")
{
    std::vector<std::string> lines;
    for (const std::string& line : splitLines(readText(path)))
        lines.push_back(line.size() >= 8 && line[6] == '.' ? line.substr(8) : line);
    return lines;
}

// A temporary working folder holding Configs/Coach.conf; the test runs inside it and the
// folder is removed afterwards. "IsTrainer" and "TrainerPort" are written unless
// `requiredKeys` is false; `settings` follow them.
class CoachFolder : public ConfigFolder
{
public:
    explicit CoachFolder(const std::vector<Setting>& settings = {}, bool requiredKeys = true)
        : ConfigFolder("coach-test", "Coach.conf", withRequiredKeys(settings, requiredKeys))
    {
        // The configuration outlives a coach: keys without a default that an earlier test
        // read must not hide their absence here.
        if (!requiredKeys && Config::configFiles != nullptr && Config::configFiles->files.count("Agent") != 0)
        {
            config["Agent"].addGroup("Public");
            config["Agent"].addGroup("Server");
            config["Agent"]["Public"].values.erase("IsTrainer");
            config["Agent"]["Server"].values.erase("TrainerPort");
        }
    }

private:
    static std::vector<Setting> withRequiredKeys(const std::vector<Setting>& settings, bool requiredKeys)
    {
        std::vector<Setting> all;
        if (requiredKeys)
            all = {{"Public", "IsTrainer", "False"}, {"Server", "TrainerPort", "6001"}};
        all.insert(all.end(), settings.begin(), settings.end());
        return all;
    }
};

// A coach whose task processing is a script: it fills the two cycle commands from
// `tasks` (null commands stand for empty ones). It records how the frame called it and
// can stop its signal loop after a number of accepted global views.
class TestCoach : public SyncedCoach
{
public:
    // The cycle's freeform and change commands (either may be null: nothing to send).
    using TaskScript = std::function<std::pair<Command*, Command*>(const CoachWorldModel& world)>;

    TestCoach(int argc, char** argv) : SyncedCoach(argc, argv) {}

    using BasicCoach::changePlayerCycleCommand;
    using BasicCoach::connection;
    using BasicCoach::freeFormCycleCommand;
    using BasicCoach::lastReceiveMS;
    using BasicCoach::serverAddress;

    bool processTasks() override;
    bool decide() override
    {
        ++decideCount;
        return SyncedCoach::decide();
    }
    void seeGlobal(const SExpression& message) override
    {
        SyncedCoach::seeGlobal(message);
        if (isLastSeeGlobalAccepted())
            ++acceptedSeeGlobals;
    }
    bool synchronize() override
    {
        if (stopAfterSeeGlobals > 0 && acceptedSeeGlobals >= stopAfterSeeGlobals)
            return false;
        return SyncedCoach::synchronize();
    }
    // Once it should stop, at the next tick.
    int nextSynchronizeMS() const override
    {
        if (stopAfterSeeGlobals > 0 && acceptedSeeGlobals >= stopAfterSeeGlobals)
            return worldModel->getTimer().now() + 1;
        return SyncedCoach::nextSynchronizeMS();
    }

    CoachWorldModel& world() { return *worldModel; }

    TaskScript tasks;
    int processTasksCount = 0;
    int decideCount = 0;
    int acceptedSeeGlobals = 0;
    // 0: never stop on its own.
    int stopAfterSeeGlobals = 0;
};

// A test coach built in the current folder with the offline (virtual) timer, whose
// connection records what it sends; messages and timer ticks are handed to it by hand.
class CoachDriver
{
public:
    explicit CoachDriver(std::vector<std::string> extraArguments = {});

    // One burst at `ms` into the cycle: the messages are queued, then the SIGIO hook runs;
    // the hook's result.
    bool deliver(int ms, const std::vector<std::string>& messages);
    bool deliver(const std::string& message) { return deliver(0, {message}); }
    // One timer tick at `ms` since the last global view; the hook's result.
    bool tick(int ms);
    // The datagrams sent since the last call.
    std::vector<std::string> takeSent();

    std::unique_ptr<TestCoach> coach;
    RecordingConnection* connection = nullptr;  // owned by the coach
    VirtualTimer* timer = nullptr;              // owned by the coach's world model
};

// A global view of cycle `cycle` with both goals, the ball at (bx, by) and our goalkeeper
// and player 2 of the opponents ("Opp").
std::string seeGlobalText(int cycle, double bx = 0.0, double by = 0.0);

} // namespace coachtest

#endif
