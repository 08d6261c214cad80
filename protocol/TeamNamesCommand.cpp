/*
 * Returns the fixed text "(team_names)", which carries no argument.
 */
#include "protocol/TeamNamesCommand.h"

std::string TeamNamesCommand::toString() const
{
    return "(team_names)";
}
