#ifndef PROTOCOL_FREEFORMCOMMAND_H
#define PROTOCOL_FREEFORMCOMMAND_H

#include "protocol/Command.h"

#include <string>
#include <utility>

// The coach's freeform advice to its players.
class FreeFormCommand : public Command
{
public:
    FreeFormCommand(ActionType creator, std::string message)
        : Command(creator), message(std::move(message))
    {
    }

    std::string toString() const override;

    const std::string& getMessage() const { return message; }

private:
    std::string message;  // written between double quotes as it is
};

#endif
