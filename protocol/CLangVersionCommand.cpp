/*
 * Writes both bounds, minVer first: 7 and 8 give "(clang (ver 7 8))".
 */
#include "protocol/CLangVersionCommand.h"

#include "protocol/WireText.h"

std::string CLangVersionCommand::toString() const
{
    std::string text;
    text += "(clang (ver ";
    WireText::appendInt(text, minVer);
    text += ' ';
    WireText::appendInt(text, maxVer);
    text += "))";
    return text;
}
