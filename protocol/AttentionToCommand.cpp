/*
 * Builds the attention text from team and number: TI_TMM with 7 gives "(attentionto our 7)".
 */
#include "protocol/AttentionToCommand.h"

#include "protocol/WireText.h"

std::string AttentionToCommand::toString() const
{
    std::string text;
    text += teamId == TI_TMM ? "(attentionto our " : "(attentionto opp ";
    WireText::appendInt(text, uniformNum);
    text += ')';
    return text;
}
