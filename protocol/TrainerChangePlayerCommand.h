#ifndef PROTOCOL_TRAINERCHANGEPLAYERCOMMAND_H
#define PROTOCOL_TRAINERCHANGEPLAYERCOMMAND_H

#include "protocol/Command.h"

#include <string>
#include <utility>

// The trainer's choice of a heterogeneous type for a player of either team.
class TrainerChangePlayerCommand : public Command
{
public:
    TrainerChangePlayerCommand(ActionType creator, std::string teamName, int uniformNum, int playerType)
        : Command(creator), uniformNum(uniformNum), playerType(playerType), teamName(std::move(teamName))
    {
    }

    std::string toString() const override;

    int getUniformNum() const { return uniformNum; }
    int getPlayerType() const { return playerType; }
    const std::string& getTeamName() const { return teamName; }

private:
    int uniformNum;
    int playerType;
    std::string teamName;  // written as it is
};

#endif
