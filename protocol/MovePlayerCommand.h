#ifndef PROTOCOL_MOVEPLAYERCOMMAND_H
#define PROTOCOL_MOVEPLAYERCOMMAND_H

#include "protocol/Command.h"

#include <string>
#include <utility>

// The trainer's placing of one player with a direction and a velocity.
class MovePlayerCommand : public Command
{
public:
    MovePlayerCommand(ActionType creator, std::string teamName, int uniformNum, float x, float y,
                      float direction, float velX, float velY)
        : Command(creator), teamName(std::move(teamName)), uniformNum(uniformNum), x(x), y(y),
          direction(direction), velX(velX), velY(velY)
    {
    }

    std::string toString() const override;

private:
    std::string teamName;  // written as it is
    int uniformNum;
    float x;  // metres; the trainer's values go out unchanged
    float y;
    float direction;  // degrees
    float velX;  // metres per cycle
    float velY;
};

#endif
