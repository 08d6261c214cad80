#ifndef TESTS_RUNTIME_RUNTIMETESTSUPPORT_H
#define TESTS_RUNTIME_RUNTIMETESTSUPPORT_H

// Helpers of the player-runtime tests: a working folder with Configs/Agent.conf, a scripted
// agent driven by hand through a recording connection and the virtual timer, and the texts
// of the server messages it is fed.

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/VirtualTimer.h"
#include "support/ConfigFolder.h"
#include "support/RecordedParameters.h"
#include "support/RecordingConnection.h"
#include "support/ScriptedAgent.h"
#include "support/TextFiles.h"
#include "worldmodel/WorldModel.h"

namespace runtimetest
{

// One line of Configs/Agent.conf.
using Setting = ConfigFolder::Setting;
using ::RecordingConnection;
using textfiles::readText;
using textfiles::splitLines;
using textfiles::writeText;

// A temporary working folder holding Configs/Agent.conf; the test runs inside it and the
// folder is removed afterwards.
class AgentFolder : public ConfigFolder
{
public:
    explicit AgentFolder(const std::vector<Setting>& settings = {}, bool withDrawKeys = true)
        : ConfigFolder("runtime-test", "Agent.conf", withRequiredKeys(settings, withDrawKeys)), drawKeys(withDrawKeys)
    {
    }

    // Writes Configs/Agent.conf: the drawing-log keys the file must hold, then `settings`.
    void writeConfig(const std::vector<Setting>& settings) const
    {
        writeSettings(withRequiredKeys(settings, drawKeys));
    }

private:
    static std::vector<Setting> withRequiredKeys(const std::vector<Setting>& settings, bool drawKeys)
    {
        std::vector<Setting> all;
        if (drawKeys)
            all = {{"AgentLog", "DrawLogToFile", "False"}, {"AgentLog", "DrawLogAddress", "."}};
        all.insert(all.end(), settings.begin(), settings.end());
        return all;
    }

    bool drawKeys;
};

// The texts sent in each cycle, from the "SendStr: " lines of a main log.
inline std::map<int, std::string> sentByCycle(const std::string& mainLog)
{
    std::map<int, std::string> sent;
    int cycle = -1;
    for (const std::string& line : splitLines(mainLog))
    {
        if (line.size() == 6 && line[0] == '[')
            cycle = std::stoi(line.substr(1, 4));
        const std::size_t at = line.find(". SendStr: ");
        if (at != std::string::npos && cycle >= 0)
            sent[cycle] += line.substr(at + 11);
    }
    return sent;
}

// The server's parameter messages, from the recorded stream.
inline const std::vector<std::string>& parameterMessages()
{
    static const RecordedParameters recorded;
    return recorded.messages();
}

// The counters and state a generated sense_body reports.
struct Counters
{
    int kick = 0;
    int dash = 0;
    int turn = 0;
    int turnNeck = 0;
    int catchCount = 0;
    int move = 0;
    int tackle = 0;
    int focus = 0;
    int tackleExpires = 0;
    const char* width = "normal";
    float speed = 0.0f; // metres per cycle, straight ahead of the head
};

inline std::string senseBodyText(int cycle, const Counters& c = Counters())
{
    char text[600];
    std::snprintf(text, sizeof text,
                  "(sense_body %d (view_mode high %s) (stamina 8000 1 130600) (speed %g 0) (head_angle 0) "
                  "(kick %d) (dash %d) (turn %d) (say 0) (turn_neck %d) (catch %d) (move %d) "
                  "(change_view 0) (arm (movable 0) (expires 0) (target 0 0) (count 0)) "
                  "(focus (target none) (count %d)) (tackle (expires %d) (count %d)) (collision none))",
                  cycle, c.width, static_cast<double>(c.speed), c.kick, c.dash, c.turn, c.turnNeck, c.catchCount, c.move, c.focus,
                  c.tackleExpires, c.tackle);
    return text;
}

inline std::string seeText(int cycle)
{
    return "(see " + std::to_string(cycle)
           + " ((f r t) 54.6 -39) ((f r b) 54.6 39) ((f g r b) 42.9 9) ((g r) 42.5 0) ((f g r t) 42.9 -9)"
             " ((f p r c) 26 0 0 0) ((f r 0) 47.5 0) ((b) 12.2 5 0 0) ((l r) 42.5 90))";
}

inline std::vector<char*> argvOf(std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

// A scripted agent built in the current folder with the offline timer, whose connection
// records what it sends; messages and timer ticks are handed to it by hand.
class Driver
{
public:
    explicit Driver(std::vector<std::string> extraArguments = {})
    {
        std::vector<std::string> arguments = {"player", "--offline-player"};
        arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
        std::vector<char*> argv = argvOf(arguments);
        agent = std::make_unique<ScriptedAgent>(static_cast<int>(arguments.size()), argv.data());
        auto recording = std::make_unique<RecordingConnection>();
        connection = recording.get();
        agent->connection = std::move(recording);
        agent->serverAddress = "127.0.0.1:6000";
        timer = dynamic_cast<VirtualTimer*>(&agent->world().setTimer());
        EXPECT_NE(timer, nullptr);
    }

    // One burst at `ms` into the cycle: the messages are queued, then the SIGIO hook runs;
    // the hook's result.
    bool deliver(int ms, const std::vector<std::string>& messages)
    {
        timer->setCurMS(ms);
        for (const std::string& message : messages)
            connection->addMessage(message);
        return agent->sigIOHandler();
    }
    // One timer tick at `ms` into the cycle; the hook's result.
    bool tick(int ms)
    {
        timer->setCurMS(ms);
        return agent->sigAlrmHandler();
    }
    // The init reply and the parameter messages, as the server sends them after the init.
    void connect(const std::string& reply = "(init l 1 before_kick_off)")
    {
        std::vector<std::string> messages = {reply};
        messages.insert(messages.end(), parameterMessages().begin(), parameterMessages().end());
        deliver(0, messages);
    }
    // The datagrams sent since the last call.
    std::vector<std::string> takeSent()
    {
        std::vector<std::string> sent;
        sent.swap(connection->sent);
        return sent;
    }

    std::unique_ptr<ScriptedAgent> agent;
    RecordingConnection* connection = nullptr;  // owned by the agent
    VirtualTimer* timer = nullptr;              // owned by the agent's world model
};

} // namespace runtimetest

#endif
