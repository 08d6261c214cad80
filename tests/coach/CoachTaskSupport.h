#ifndef TESTS_COACH_COACHTASKSUPPORT_H
#define TESTS_COACH_COACHTASKSUPPORT_H

// Helpers of the task-layer tests: a coach world model with its history fed by hand
// (recorded parameters, hand-made global views), the texts of global-view entries, and an
// AdvancedCoach whose connection records what it sends.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoachTestSupport.h"
#include "coach/AdvancedCoach.h"
#include "coach/BasicCoach.h"
#include "coach/CoachWorldModel.h"
#include "coach/CoachWorldModelHistory.h"
#include "foundation/SExpression.h"
#include "support/RecordedParameters.h"

namespace coachtasks
{

inline std::unique_ptr<SExpression> parsed(const std::string& text)
{
    std::unique_ptr<SExpression> message = SExpression::parse(text);
    EXPECT_NE(message, nullptr) << text;
    return message;
}

// "((p "TEAM" N[ goalie]) x y vx vy body neck[ extra])" in the server's frame.
inline std::string playerEntry(const std::string& team, int number, double x, double y, double vx, double vy,
                               double body, const std::string& extra = "", bool goalie = false)
{
    char text[256];
    std::snprintf(text, sizeof text, "((p \"%s\" %d%s) %.9g %.9g %.9g %.9g %.9g 0%s%s)", team.c_str(), number,
                  goalie ? " goalie" : "", x, y, vx, vy, body, extra.empty() ? "" : " ", extra.c_str());
    return text;
}

inline std::string ballEntry(double x, double y, double vx, double vy)
{
    char text[128];
    std::snprintf(text, sizeof text, "((b) %.9g %.9g %.9g %.9g)", x, y, vx, vy);
    return text;
}

// A global view of `cycle` with both goals and the given entries.
inline std::string globalView(int cycle, const std::vector<std::string>& entries)
{
    std::string text = "(see_global " + std::to_string(cycle) + " ((g l) -52.5 0) ((g r) 52.5 0)";
    for (const std::string& entry : entries)
        text += " " + entry;
    return text + ")";
}

// A coach world model (team "Zelvan", the default) with the recorded server parameters,
// player parameters and all 18 player types, and its history; global views are read and
// saved the way the coach frame does it.
class CoachScene
{
public:
    explicit CoachScene(bool withPlayerTypes = true)
    {
        BasicCoach::setConfigDefaults();
        model = std::make_unique<CoachWorldModel>();
        const RecordedParameters recorded("coach-v13.txt");
        for (const std::string& message : recorded.messages())
            if (withPlayerTypes || message.compare(0, 13, "(player_type ") != 0)
                apply(message);
    }

    // A server_param, player_param or player_type message (may override earlier values).
    void apply(const std::string& text)
    {
        const std::unique_ptr<SExpression> message = parsed(text);
        if (!message)
            return;
        const SExpAtomic* header = message->atomAt(0);
        ASSERT_NE(header, nullptr);
        if (header->asString() == "server_param")
        {
            EXPECT_TRUE(model->initServerParam(*message)) << text;
        }
        else if (header->asString() == "player_param")
        {
            EXPECT_TRUE(model->initPlayerParam(*message)) << text;
        }
        else if (header->asString() == "player_type")
        {
            EXPECT_TRUE(model->initPlayerType(*message)) << text;
        }
    }

    void hear(const std::string& text)
    {
        const std::unique_ptr<SExpression> message = parsed(text);
        if (message)
        {
            EXPECT_TRUE(model->parseHear(*message)) << text;
        }
    }

    // One global view: own time + 1, objects read, copy saved in the history.
    void view(int cycle, const std::vector<std::string>& entries)
    {
        const std::unique_ptr<SExpression> message = parsed(globalView(cycle, entries));
        ASSERT_NE(message, nullptr);
        model->setCurTime(model->getCurTime() + 1);
        model->resetObjects();
        ASSERT_TRUE(model->parseSeeGlobal(*message));
        model->setCurCycle(static_cast<unsigned int>(cycle));
        history.saveWorldModel(model.get(), model->getCurTime());
    }

    std::unique_ptr<CoachWorldModel> model;
    CoachWorldModelHistory history;
};

// The online coach (or trainer) built in the current folder, with a recording connection;
// messages are handed to its receive hook by hand.
class TaskCoach : public AdvancedCoach
{
public:
    TaskCoach(int argc, char** argv) : AdvancedCoach(argc, argv) {}

    using AdvancedCoach::createTrainer;
    using AdvancedCoach::isFreeFormAllowed;
    using BasicCoach::changePlayerCycleCommand;
    using BasicCoach::connection;
    using BasicCoach::freeFormCycleCommand;
    using BasicCoach::worldModel;
};

class TaskCoachDriver
{
public:
    TaskCoachDriver()
    {
        std::vector<std::string> arguments = {"coach", "--coach"};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        coach = std::make_unique<TaskCoach>(static_cast<int>(arguments.size()), argv.data());
        auto recording = std::make_unique<coachtest::RecordingConnection>();
        connection = recording.get();
        coach->connection = std::move(recording);
    }

    // The messages are queued, then the receive hook runs once.
    void deliver(const std::vector<std::string>& messages)
    {
        for (const std::string& message : messages)
            connection->addMessage(message);
        coach->sigIOHandler();
    }
    void deliver(const std::string& message) { deliver(std::vector<std::string>{message}); }

    // The recorded server_param, player_param and player types.
    void deliverParameters()
    {
        const RecordedParameters recorded("coach-v13.txt");
        deliver(recorded.messages());
    }

    std::vector<std::string> takeSent()
    {
        std::vector<std::string> sent;
        sent.swap(connection->sent);
        return sent;
    }

    CoachWorldModel& world() { return *coach->worldModel; }

    std::unique_ptr<TaskCoach> coach;
    coachtest::RecordingConnection* connection = nullptr; // owned by the coach
};

} // namespace coachtasks

#endif
