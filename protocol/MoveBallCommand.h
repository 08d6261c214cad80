#ifndef PROTOCOL_MOVEBALLCOMMAND_H
#define PROTOCOL_MOVEBALLCOMMAND_H

#include "protocol/Command.h"

// The trainer's placing of the ball with a velocity.
class MoveBallCommand : public Command
{
public:
    MoveBallCommand(ActionType creator, float x, float y, float direction, float velX, float velY)
        : Command(creator), x(x), y(y), direction(direction), velX(velX), velY(velY)
    {
    }

    std::string toString() const override;

private:
    float x;  // metres; the trainer's values go out unchanged
    float y;
    float direction;  // degrees
    float velX;  // metres per cycle
    float velY;
};

#endif
