#ifndef PROTOCOL_CHANGEPLAYMODECOMMAND_H
#define PROTOCOL_CHANGEPLAYMODECOMMAND_H

#include "protocol/Command.h"

#include <string>
#include <utility>

// The trainer's change of the referee's play mode.
class ChangePlayModeCommand : public Command
{
public:
    ChangePlayModeCommand(ActionType creator, std::string playMode)
        : Command(creator), playMode(std::move(playMode))
    {
    }

    std::string toString() const override;

    const std::string& getPlayMode() const { return playMode; }

private:
    std::string playMode;  // the server's play-mode word, written as it is
};

#endif
