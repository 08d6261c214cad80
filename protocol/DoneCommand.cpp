/*
 * Returns a constant text that depends on no field.
 */
#include "protocol/DoneCommand.h"

std::string DoneCommand::toString() const
{
    return "(done)";
}
