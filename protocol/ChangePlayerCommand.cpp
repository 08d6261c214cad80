/*
 * Writes the player before the type: number 5 with type 3 gives "(change_player_type 5 3)".
 */
#include "protocol/ChangePlayerCommand.h"

#include "protocol/WireText.h"

std::string ChangePlayerCommand::toString() const
{
    std::string text;
    text += "(change_player_type ";
    WireText::appendInt(text, uniformNum);
    text += ' ';
    WireText::appendInt(text, playerType);
    text += ')';
    return text;
}
