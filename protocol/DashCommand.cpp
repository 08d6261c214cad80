#include "protocol/DashCommand.h"

#include "protocol/WireText.h"

std::string DashCommand::toString() const
{
    std::string text;
    // The server takes no negative power: a backward dash is the power towards the back.
    text += "(dash ";
    if (power < 0.0f)
    {
        WireText::appendFixed(text, -power);
        text += " 180";
    }
    else
        WireText::appendFixed(text, power);
    text += ')';
    return text;
}
