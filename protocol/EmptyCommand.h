#ifndef PROTOCOL_EMPTYCOMMAND_H
#define PROTOCOL_EMPTYCOMMAND_H

#include "protocol/Command.h"

// Stands for no command this cycle: its text is empty.
class EmptyCommand : public Command
{
public:
    explicit EmptyCommand(ActionType creator) : Command(creator) {}

    std::string toString() const override;
};

#endif
