/*
 * Returns an empty string, so no action can be handled as a command.
 */
#include "protocol/EmptyCommand.h"

std::string EmptyCommand::toString() const
{
    return std::string();
}
