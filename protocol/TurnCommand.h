#ifndef PROTOCOL_TURNCOMMAND_H
#define PROTOCOL_TURNCOMMAND_H

#include "protocol/Command.h"

// Turns the agent's body.
class TurnCommand : public Command
{
public:
    TurnCommand(ActionType creator, float moment)
        : Command(creator), direction(moment)
    {
    }

    std::string toString() const override;

    float getDirection() const { return direction; }

private:
    float direction;  // the moment in degrees, program's frame
};

#endif
