/*
 * Returns the fixed text "(start)"; the stored creator plays no part.
 */
#include "protocol/StartCommand.h"

std::string StartCommand::toString() const
{
    return "(start)";
}
