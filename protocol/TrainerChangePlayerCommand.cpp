/*
 * Builds "(change_player_type TEAM NUMBER TYPE)" from the stored fields; neither number is
 * range-checked and the name is not quoted.
 */
#include "protocol/TrainerChangePlayerCommand.h"

#include "protocol/WireText.h"

std::string TrainerChangePlayerCommand::toString() const
{
    std::string text;
    text.reserve(teamName.size() + 42);
    text += "(change_player_type ";
    text += teamName;
    text += ' ';
    WireText::appendInt(text, uniformNum);
    text += ' ';
    WireText::appendInt(text, playerType);
    text += ')';
    return text;
}
