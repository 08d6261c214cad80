/*
 * Returns the fixed text "(synch_see)", which carries no argument.
 */
#include "protocol/SynchSeeCommand.h"

std::string SynchSeeCommand::toString() const
{
    return "(synch_see)";
}
