#ifndef PROTOCOL_ATTENTIONTOCOMMAND_H
#define PROTOCOL_ATTENTIONTOCOMMAND_H

#include "protocol/Command.h"
#include "worldmodel/TeamId.h"

// Asks the server to make the agent hear one player above all others.
class AttentionToCommand : public Command
{
public:
    AttentionToCommand(ActionType creator, TeamId teamId, int uniformNum)
        : Command(creator), teamId(teamId), uniformNum(uniformNum)
    {
    }

    std::string toString() const override;

    TeamId getTeamId() const { return teamId; }
    int getUniformNum() const { return uniformNum; }

private:
    TeamId teamId;  // any team but our own is written as the opponents
    int uniformNum;
};

#endif
