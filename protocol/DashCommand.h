#ifndef PROTOCOL_DASHCOMMAND_H
#define PROTOCOL_DASHCOMMAND_H

#include "protocol/Command.h"

// Accelerates the agent along its body direction.
class DashCommand : public Command
{
public:
    DashCommand(ActionType creator, float power)
        : Command(creator), power(power)
    {
    }

    std::string toString() const override;

    float getPower() const { return power; }
    // One dash is re-simulated with several powers.
    void setPower(float newPower) { power = newPower; }

private:
    float power;
};

#endif
