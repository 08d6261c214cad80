/*
 * Writes the angle negated and with two decimals: -45 gives "(turn_neck 45.00)".
 */
#include "protocol/TurnNeckCommand.h"

#include "protocol/WireText.h"

std::string TurnNeckCommand::toString() const
{
    std::string text;
    text += "(turn_neck ";
    // The server measures directions clockwise.
    WireText::appendFixed(text, -direction);
    text += ')';
    return text;
}
