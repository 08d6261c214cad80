#ifndef PROTOCOL_SYNCHSEECOMMAND_H
#define PROTOCOL_SYNCHSEECOMMAND_H

#include "protocol/Command.h"

// Asks the server for see messages in step with its cycles.
class SynchSeeCommand : public Command
{
public:
    explicit SynchSeeCommand(ActionType creator) : Command(creator) {}

    std::string toString() const override;
};

#endif
