// The one executable: with "--coach" first it is the team's online coach (or the trainer,
// as its configuration says), otherwise a player (the goalkeeper with "--goalie").

#include <cstring>
#include <memory>

#include "coach/AdvancedCoach.h"
#include "decision/AdvancedAgent.h"

int main(int argc, char** argv)
{
    std::unique_ptr<SignalHandled> role;
    if (argc >= 2 && std::strcmp(argv[1], "--coach") == 0)
        role = std::make_unique<AdvancedCoach>(argc, argv);
    else
        role = std::make_unique<AdvancedAgent>(argc, argv);
    role->run();
    return 0;
}
