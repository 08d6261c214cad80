// The one executable: with "--coach" first it is the team's online coach (or the trainer,
// as its configuration says), otherwise a player (the goalkeeper with "--goalie"). It ends
// with status 0 after a match or replay, 1 when it could not play (bad options or settings,
// no reply to its init or a refused init, a replay without its input).

#include <cstring>
#include <memory>

#include "coach/AdvancedCoach.h"
#include "decision/AdvancedAgent.h"
#include "foundation/CommandLine.h"
#include "foundation/ConfigFile.h"

int main(int argc, char** argv)
{
    // The command line is checked before any configuration file is read, so that "--help"
    // and a mistyped option are answered in any folder.
    ConfigFile options;
    options.addGroup("Public");
    options.addGroup("Server");
    switch (CommandLine::read(options, argc, argv))
    {
    case CommandLine::Outcome::Applied:
        break;
    case CommandLine::Outcome::HelpShown:
        return 0;
    case CommandLine::Outcome::Rejected:
        return 1;
    }

    std::unique_ptr<ProcessFrame> role;
    if (argc >= 2 && std::strcmp(argv[1], "--coach") == 0)
        role = std::make_unique<AdvancedCoach>(argc, argv);
    else
        role = std::make_unique<AdvancedAgent>(argc, argv);
    role->run();
    // 1 when the process never got into a match (or its replay could not run).
    return role->exitStatus();
}
