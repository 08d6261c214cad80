#ifndef PROTOCOL_MOVECOMMAND_H
#define PROTOCOL_MOVECOMMAND_H

#include "protocol/Command.h"
#include "foundation/Point.h"

// Places the agent on the field before a kick-off or after a goal.
class MoveCommand : public Command
{
public:
    MoveCommand(ActionType creator, const Point& target);
    MoveCommand(ActionType creator, float x, float y)
        : Command(creator), x(x), y(y)
    {
    }

    std::string toString() const override;

    float getX() const { return x; }
    float getY() const { return y; }

private:
    float x;  // metres
    float y;  // metres, program's frame
};

#endif
