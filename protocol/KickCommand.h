#ifndef PROTOCOL_KICKCOMMAND_H
#define PROTOCOL_KICKCOMMAND_H

#include "protocol/Command.h"

// Kicks the ball with a power towards a direction relative to the body.
class KickCommand : public Command
{
public:
    KickCommand(ActionType creator, float power, float direction)
        : Command(creator), power(power), direction(direction)
    {
    }

    std::string toString() const override;

    float getPower() const { return power; }
    float getDirection() const { return direction; }
    // The kick calculator re-aims one command.
    void setPower(float newPower) { power = newPower; }
    void setDirection(float newDirection) { direction = newDirection; }

private:
    float power;
    float direction;  // degrees relative to the body, program's frame
};

#endif
