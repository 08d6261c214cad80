#include "protocol/DashCommand.h"

#include "protocol/WireText.h"

std::string DashCommand::toString() const
{
    std::string text;
    text += "(dash ";
    WireText::appendFixed(text, power);
    text += ')';
    return text;
}
