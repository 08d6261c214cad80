// The player frame with scripted decisions, as a program for end-to-end tests: it starts,
// connects, plays and ends exactly as the team's player does, with the commands of
// ScriptedAgent's default script.

#include <memory>

#include "support/ScriptedAgent.h"

int main(int argc, char** argv)
{
    const auto agent = std::make_unique<ScriptedAgent>(argc, argv);
    agent->run();
    return agent->exitStatus();
}
