#ifndef PROTOCOL_STARTCOMMAND_H
#define PROTOCOL_STARTCOMMAND_H

#include "protocol/Command.h"

// The trainer's start of the match.
class StartCommand : public Command
{
public:
    explicit StartCommand(ActionType creator) : Command(creator) {}

    std::string toString() const override;
};

#endif
