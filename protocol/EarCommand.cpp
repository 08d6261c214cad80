/*
 * Chooses between two complete texts by the on flag.
 */
#include "protocol/EarCommand.h"

std::string EarCommand::toString() const
{
    return on ? "(ear on)" : "(ear off)";
}
