#ifndef PROTOCOL_TEAMNAMESCOMMAND_H
#define PROTOCOL_TEAMNAMESCOMMAND_H

#include "protocol/Command.h"

// The coach's request for the teams' names and sides.
class TeamNamesCommand : public Command
{
public:
    explicit TeamNamesCommand(ActionType creator) : Command(creator) {}

    std::string toString() const override;
};

#endif
