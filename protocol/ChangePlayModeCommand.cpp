/*
 * Wraps the play-mode word; the 14 reserved covers the 13-character prefix and the closing
 * parenthesis.
 */
#include "protocol/ChangePlayModeCommand.h"

std::string ChangePlayModeCommand::toString() const
{
    std::string text;
    text.reserve(playMode.size() + 14);
    text += "(change_mode ";
    text += playMode;
    text += ')';
    return text;
}
