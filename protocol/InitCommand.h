#ifndef PROTOCOL_INITCOMMAND_H
#define PROTOCOL_INITCOMMAND_H

#include "protocol/Command.h"

#include <string>
#include <utility>

// Announces a player or the online coach to the server.
class InitCommand : public Command
{
public:
    InitCommand(ActionType creator, std::string teamName, std::string version, bool isGoalie)
        : Command(creator), teamName(std::move(teamName)), version(std::move(version)),
          isGoalie(isGoalie)
    {
    }

    std::string toString() const override;

    const std::string& getTeamName() const { return teamName; }
    const std::string& getVersion() const { return version; }
    bool getIsGoalie() const { return isGoalie; }

private:
    std::string teamName;  // written as it is
    std::string version;  // protocol version, written as it is
    bool isGoalie;
};

#endif
