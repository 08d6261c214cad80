/*
 * Builds the say text in one string, reserved for the message and its wrapping.
 */
#include "protocol/SayCommand.h"

std::string SayCommand::toString() const
{
    std::string text;
    text.reserve(message.size() + 9);
    text += "(say \"";
    text += message;
    text += "\")";
    return text;
}
