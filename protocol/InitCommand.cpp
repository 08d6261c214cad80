/*
 * Builds the init text; the 28 reserved covers the 26 fixed characters of the longer, goalkeeper
 * form.
 */
#include "protocol/InitCommand.h"

std::string InitCommand::toString() const
{
    std::string text;
    text.reserve(teamName.size() + version.size() + 28);
    text += "(init ";
    text += teamName;
    text += " (version ";
    text += version;
    text += isGoalie ? ")(goalie))" : "))";
    return text;
}
