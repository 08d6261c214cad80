#ifndef PROTOCOL_TACKLECOMMAND_H
#define PROTOCOL_TACKLECOMMAND_H

#include "protocol/Command.h"

// Tackles the ball with a power.
class TackleCommand : public Command
{
public:
    // A tackle of power 0.
    explicit TackleCommand(ActionType creator)
        : Command(creator), power(0.0f), flag(false)
    {
    }
    TackleCommand(ActionType creator, float power, bool flag)
        : Command(creator), power(power), flag(flag)
    {
    }

    std::string toString() const override;

private:
    float power;
    [[maybe_unused]] bool flag;  // kept, but the text always says "true"
};

#endif
