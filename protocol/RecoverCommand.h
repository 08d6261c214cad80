#ifndef PROTOCOL_RECOVERCOMMAND_H
#define PROTOCOL_RECOVERCOMMAND_H

#include "protocol/Command.h"

// The trainer's reset of every player's stamina.
class RecoverCommand : public Command
{
public:
    explicit RecoverCommand(ActionType creator) : Command(creator) {}

    std::string toString() const override;
};

#endif
