/*
 * Returns a constant text that depends on no field.
 */
#include "protocol/LookCommand.h"

std::string LookCommand::toString() const
{
    return "(look)";
}
