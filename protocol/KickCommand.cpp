/*
 * Writes power, then the angle with its sign flipped: a stored direction of 45 goes out as -45.
 */
#include "protocol/KickCommand.h"

#include "protocol/WireText.h"

std::string KickCommand::toString() const
{
    std::string text;
    text += "(kick ";
    WireText::appendFixed(text, power);
    text += ' ';
    // The server measures directions clockwise.
    WireText::appendFixed(text, -direction);
    text += ')';
    return text;
}
