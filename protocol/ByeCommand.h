#ifndef PROTOCOL_BYECOMMAND_H
#define PROTOCOL_BYECOMMAND_H

#include "protocol/Command.h"

// Tells the server that the client leaves.
class ByeCommand : public Command
{
public:
    explicit ByeCommand(ActionType creator) : Command(creator) {}

    std::string toString() const override;
};

#endif
