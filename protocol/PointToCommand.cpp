/*
 * Formats an arm-pointing command for the server, with distance and negated direction at fixed
 * precision, or the bare off form.
 */
#include "protocol/PointToCommand.h"

#include "protocol/WireText.h"

std::string PointToCommand::toString() const
{
    if (!on)
        return "(pointto off)";
    std::string text;
    text += "(pointto ";
    WireText::appendFixed(text, dist);
    text += ' ';
    // The server measures directions clockwise.
    WireText::appendFixed(text, -dir);
    text += ')';
    return text;
}
