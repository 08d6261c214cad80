#ifndef PROTOCOL_DONECOMMAND_H
#define PROTOCOL_DONECOMMAND_H

#include "protocol/Command.h"

// Tells a synchronous server that the client's cycle is done.
class DoneCommand : public Command
{
public:
    explicit DoneCommand(ActionType creator) : Command(creator) {}

    std::string toString() const override;
};

#endif
