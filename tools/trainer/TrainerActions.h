#ifndef TOOLS_TRAINERACTIONS_H
#define TOOLS_TRAINERACTIONS_H

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "tools/common/TextLogLine.h"

// What a trainer did on the server (tools/trainer/run-trainer.sh): the commands that place players
// and the ball, change the play mode, restore the players or change a player's type, as the
// text log records them; where the game log shows each moved player or the ball in the first
// cycle after its move; and the play-mode changes of the game log.
class TrainerActions
{
public:
    struct Action
    {
        int cycle = 0;
        std::string command;
        // "TEAM N at (X, Y) in cycle C" or "ball at (X, Y) in cycle C" for a move the game log
        // shows; empty otherwise.
        std::string placed;
    };
    struct PlayMode
    {
        int cycle = 0;
        std::string mode;
    };

    // Takes the acting commands of a trainer's line of the text log; other lines are passed
    // over.
    void add(const TextLogLine& line);
    // Reads the game log for the places after the moves and the play-mode changes.
    void readGameLog(std::istream& gameLog);

    bool empty() const { return actions.empty(); }
    const std::vector<Action>& getActions() const { return actions; }
    const std::vector<PlayMode>& getPlayModes() const { return playModes; }

    void print(std::ostream& out) const;

private:
    std::vector<Action> actions;
    std::vector<PlayMode> playModes;
};

#endif
