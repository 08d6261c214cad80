/*
 * Writes the optional width word, then the quality. Each width word brings its own trailing space,
 * so leaving it out still gives "(change_view high)".
 */
#include "protocol/ChangeViewCommand.h"

std::string ChangeViewCommand::toString() const
{
    std::string text;
    text += "(change_view ";
    switch (width)
    {
    case VMW_NARROW:
        text += "narrow ";
        break;
    case VMW_NORMAL:
        text += "normal ";
        break;
    case VMW_WIDE:
        text += "wide ";
        break;
    default:
        // An unknown width leaves the server's width unchanged.
        break;
    }
    text += quality == VMQ_LOW ? "low)" : "high)";
    return text;
}
