#ifndef TESTS_SUPPORT_RECORDEDCLIENTCOMMANDS_H
#define TESTS_SUPPORT_RECORDEDCLIENTCOMMANDS_H

#include <memory>

#include "support/BodyCommandSource.h"

// The commands of the recorded client of tests/fixtures (player-v13, goalie-v13): one
// move after the init reply, then after every sense_body "(turn 30)" when its cycle number
// is even, else "(dash 60)". A command counts as executed when its counter rose.
class RecordedClientCommands : public BodyCommandSource
{
public:
    // The move target in the program's frame: (-10, 0) for the field player, (-50, 0)
    // for the goalkeeper.
    RecordedClientCommands(float moveX, float moveY);
    ~RecordedClientCommands() override;

    const Command* lastBodyCommand(const Body& body) override;

private:
    std::unique_ptr<Command> move;
    std::unique_ptr<Command> turn;
    std::unique_ptr<Command> dash;
    // The command sent after the previous sense_body; the move before the first one.
    const Command* pending = nullptr;
};

#endif
