/*
 * Builds the catch text, flipping the angle's sign: a stored 30 goes out as -30.
 */
#include "protocol/CatchCommand.h"

#include "protocol/WireText.h"

std::string CatchCommand::toString() const
{
    std::string text;
    text += "(catch ";
    // The server measures directions clockwise.
    WireText::appendFixed(text, -direction);
    text += ')';
    return text;
}
