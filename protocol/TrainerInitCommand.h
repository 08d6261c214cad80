#ifndef PROTOCOL_TRAINERINITCOMMAND_H
#define PROTOCOL_TRAINERINITCOMMAND_H

#include "protocol/Command.h"

#include <string>
#include <utility>

// Announces the trainer to the server.
class TrainerInitCommand : public Command
{
public:
    TrainerInitCommand(ActionType creator, std::string version)
        : Command(creator), version(std::move(version))
    {
    }

    std::string toString() const override;

private:
    std::string version;  // protocol version, written as it is
};

#endif
