/*
 * Supplies the constant, argument-free text of the stamina reset.
 */
#include "protocol/RecoverCommand.h"

std::string RecoverCommand::toString() const
{
    return "(recover)";
}
