#ifndef PROTOCOL_TACKLECOMMAND_H
#define PROTOCOL_TACKLECOMMAND_H

#include "protocol/Command.h"

// Tackles the ball towards a direction relative to the body (degrees, program's frame).
class TackleCommand : public Command
{
public:
    // A tackle straight ahead.
    explicit TackleCommand(ActionType creator)
        : Command(creator), direction(0.0f), flag(false)
    {
    }
    TackleCommand(ActionType creator, float direction, bool flag)
        : Command(creator), direction(direction), flag(flag)
    {
    }

    std::string toString() const override;

private:
    float direction;
    [[maybe_unused]] bool flag;  // kept, but the text always says "true"
};

#endif
