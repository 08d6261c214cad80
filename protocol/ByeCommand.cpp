/*
 * Returns a fixed text; the creator tag is not part of it.
 */
#include "protocol/ByeCommand.h"

std::string ByeCommand::toString() const
{
    return "(bye)";
}
