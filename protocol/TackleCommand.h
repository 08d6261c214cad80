#ifndef PROTOCOL_TACKLECOMMAND_H
#define PROTOCOL_TACKLECOMMAND_H

#include "protocol/Command.h"

// Tackles the ball towards a direction relative to the body (degrees, program's frame),
// as an intentional foul or not.
class TackleCommand : public Command
{
public:
    // A tackle straight ahead, no foul.
    explicit TackleCommand(ActionType creator)
        : Command(creator), direction(0.0f), foul(false)
    {
    }
    // `foul`: an intentional foul, "(tackle DIR true)", which the referee sees with the
    // server's "foul_detect_probability"; otherwise "(tackle DIR)". In play a foul seen
    // costs a free kick, in a penalty shoot-out a goal.
    TackleCommand(ActionType creator, float direction, bool foul)
        : Command(creator), direction(direction), foul(foul)
    {
    }

    std::string toString() const override;
    float getDirection() const { return direction; }
    bool isFoul() const { return foul; }

private:
    float direction;
    bool foul;
};

#endif
