/*
 * Chooses between two complete texts by the on flag.
 */
#include "protocol/EyeCommand.h"

std::string EyeCommand::toString() const
{
    return on ? "(eye on)" : "(eye off)";
}
