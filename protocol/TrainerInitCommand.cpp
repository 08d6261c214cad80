/*
 * Wraps the stored version, unchecked, into the form "(init (version V))".
 */
#include "protocol/TrainerInitCommand.h"

std::string TrainerInitCommand::toString() const
{
    std::string text;
    text.reserve(version.size() + 18);
    text += "(init (version ";
    text += version;
    text += "))";
    return text;
}
