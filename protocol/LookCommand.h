#ifndef PROTOCOL_LOOKCOMMAND_H
#define PROTOCOL_LOOKCOMMAND_H

#include "protocol/Command.h"

// The coach's request for one global view.
class LookCommand : public Command
{
public:
    explicit LookCommand(ActionType creator) : Command(creator) {}

    std::string toString() const override;
};

#endif
