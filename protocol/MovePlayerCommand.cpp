/*
 * Names the player by team and number, then writes position, direction and velocity with their
 * signs unchanged. At two significant digits, an x of 12.34 goes out as 12.
 */
#include "protocol/MovePlayerCommand.h"

#include "protocol/WireText.h"

std::string MovePlayerCommand::toString() const
{
    std::string text;
    // The 64 leaves room for the numbers and fixed words around the team name.
    text.reserve(teamName.size() + 64);
    text += "(move (player ";
    text += teamName;
    text += ' ';
    WireText::appendInt(text, uniformNum);
    text += ") ";
    // Two significant digits, not two decimals: the trainer's own format.
    WireText::appendGeneral(text, x);
    text += ' ';
    WireText::appendGeneral(text, y);
    text += ' ';
    WireText::appendGeneral(text, direction);
    text += ' ';
    WireText::appendGeneral(text, velX);
    text += ' ';
    WireText::appendGeneral(text, velY);
    text += ')';
    return text;
}
