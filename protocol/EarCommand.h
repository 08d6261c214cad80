#ifndef PROTOCOL_EARCOMMAND_H
#define PROTOCOL_EARCOMMAND_H

#include "protocol/Command.h"

// Switches the coach's aural messages on or off.
class EarCommand : public Command
{
public:
    EarCommand(ActionType creator, bool on)
        : Command(creator), on(on)
    {
    }

    std::string toString() const override;

private:
    bool on;
};

#endif
