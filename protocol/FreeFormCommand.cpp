/*
 * Wraps the message in fixed text of 19 characters, which the 20 reserved covers.
 */
#include "protocol/FreeFormCommand.h"

std::string FreeFormCommand::toString() const
{
    std::string text;
    text.reserve(message.size() + 20);
    text += "(say (freeform \"";
    text += message;
    text += "\"))";
    return text;
}
