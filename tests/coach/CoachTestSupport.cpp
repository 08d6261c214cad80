/*
 * Runs a coach inside a test without sockets or signals. The driver builds the coach from made-up
 * arguments, gives it a recording connection and looks up the virtual timer in its world model.
 * From then on each call sets the timer and runs one of the coach's hooks by hand, and what the
 * coach sends gathers in the connection until it is taken.
 */
#include "CoachTestSupport.h"

#include <cstdio>

namespace coachtest
{

bool TestCoach::processTasks()
{
    ++processTasksCount;
    std::pair<Command*, Command*> commands{nullptr, nullptr};
    if (tasks)
        commands = tasks(*worldModel);
    // The holders take over the script's raw pointers, so a script has to hand out commands that
    // nobody else deletes. With no script both are null and the last cycle's commands go away.
    freeFormCycleCommand.reset(commands.first);
    changePlayerCycleCommand.reset(commands.second);
    return true;
}

CoachDriver::CoachDriver(std::vector<std::string> extraArguments)
{
    std::vector<std::string> arguments = {"coach", "--coach", "--offline-player"};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    coach = std::make_unique<TestCoach>(static_cast<int>(arguments.size()), argv.data());
    auto recording = std::make_unique<RecordingConnection>();
    // The raw pointer is taken before the move, which leaves the unique_ptr empty.
    connection = recording.get();
    coach->connection = std::move(recording);
    coach->serverAddress = "127.0.0.1:6002";
    timer = dynamic_cast<VirtualTimer*>(&coach->world().setTimer());
    EXPECT_NE(timer, nullptr);
}

bool CoachDriver::deliver(int ms, const std::vector<std::string>& messages)
{
    timer->setCurMS(ms);
    for (const std::string& message : messages)
        connection->addMessage(message);
    return coach->sigIOHandler();
}

bool CoachDriver::tick(int ms)
{
    timer->setCurMS(ms);
    return coach->sigAlrmHandler();
}

std::vector<std::string> CoachDriver::takeSent()
{
    std::vector<std::string> sent;
    sent.swap(connection->sent);
    return sent;
}

std::string seeGlobalText(int cycle, double bx, double by)
{
    char text[512];
    std::snprintf(text, sizeof text,
                  "(see_global %d ((g r) 52.5 0) ((g l) -52.5 0) ((b) %g %g 0.5 -0.25) "
                  "((p \"Zelvan\" 1 goalie) 50 0 0 0 180 0) ((p \"Opp\" 2) -10 5 0.1 0.2 90 -30))",
                  cycle, bx, by);
    return text;
}

} // namespace coachtest
