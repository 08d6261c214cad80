#ifndef PROTOCOL_EYECOMMAND_H
#define PROTOCOL_EYECOMMAND_H

#include "protocol/Command.h"

// Switches the coach's global view messages on or off.
class EyeCommand : public Command
{
public:
    EyeCommand(ActionType creator, bool on)
        : Command(creator), on(on)
    {
    }

    std::string toString() const override;

    bool isOn() const { return on; }

private:
    bool on;
};

#endif
