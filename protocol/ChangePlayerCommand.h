#ifndef PROTOCOL_CHANGEPLAYERCOMMAND_H
#define PROTOCOL_CHANGEPLAYERCOMMAND_H

#include "protocol/Command.h"

// The coach's choice of a heterogeneous type for one of its players.
class ChangePlayerCommand : public Command
{
public:
    ChangePlayerCommand(ActionType creator, int uniformNum, int playerType)
        : Command(creator), uniformNum(uniformNum), playerType(playerType)
    {
    }

    std::string toString() const override;

    int getUniformNum() const { return uniformNum; }
    int getPlayerType() const { return playerType; }

private:
    int uniformNum;
    int playerType;
};

#endif
