#include "protocol/TackleCommand.h"

#include "protocol/WireText.h"

std::string TackleCommand::toString() const
{
    std::string text;
    text += "(tackle ";
    WireText::appendFixed(text, power);
    text += " true)";
    return text;
}
