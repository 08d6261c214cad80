#ifndef PROTOCOL_SAYCOMMAND_H
#define PROTOCOL_SAYCOMMAND_H

#include "protocol/Command.h"

#include <string>
#include <utility>

// Says a message that teammates near the agent hear.
class SayCommand : public Command
{
public:
    SayCommand(ActionType creator, std::string message)
        : Command(creator), message(std::move(message))
    {
    }

    std::string toString() const override;

    const std::string& getMessage() const { return message; }

private:
    std::string message;  // written between double quotes as it is
};

#endif
