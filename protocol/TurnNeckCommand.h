#ifndef PROTOCOL_TURNNECKCOMMAND_H
#define PROTOCOL_TURNNECKCOMMAND_H

#include "protocol/Command.h"

// Turns the agent's head relative to its body.
class TurnNeckCommand : public Command
{
public:
    TurnNeckCommand(ActionType creator, float angle)
        : Command(creator), direction(angle)
    {
    }

    std::string toString() const override;

    float getDirection() const { return direction; }

private:
    float direction;  // degrees, program's frame
};

#endif
