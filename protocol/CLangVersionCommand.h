/*
 * Carries a pair of version bounds from the constructor to toString(), which writes them in the
 * same order. There are no setters, so another range needs another command.
 */
#ifndef PROTOCOL_CLANGVERSIONCOMMAND_H
#define PROTOCOL_CLANGVERSIONCOMMAND_H

#include "protocol/Command.h"

// Tells the server which coach-language versions the client understands.
class CLangVersionCommand : public Command
{
public:
    CLangVersionCommand(ActionType creator, int minVer, int maxVer)
        : Command(creator), minVer(minVer), maxVer(maxVer)
    {
    }

    std::string toString() const override;

    int getMinVer() const { return minVer; }
    int getMaxVer() const { return maxVer; }

private:
    int minVer;
    int maxVer;
};

#endif
