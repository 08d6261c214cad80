/*
 * Writes the moment negated and with two decimals: 30 gives "(turn -30.00)".
 */
#include "protocol/TurnCommand.h"

#include "protocol/WireText.h"

std::string TurnCommand::toString() const
{
    std::string text;
    text += "(turn ";
    // The server measures directions clockwise.
    WireText::appendFixed(text, -direction);
    text += ')';
    return text;
}
