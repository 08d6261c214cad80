#ifndef PROTOCOL_CATCHCOMMAND_H
#define PROTOCOL_CATCHCOMMAND_H

#include "protocol/Command.h"

// The goalkeeper's catch towards a direction.
class CatchCommand : public Command
{
public:
    CatchCommand(ActionType creator, float direction)
        : Command(creator), direction(direction)
    {
    }

    std::string toString() const override;

    float getDirection() const { return direction; }

private:
    float direction;  // degrees relative to the body, program's frame
};

#endif
