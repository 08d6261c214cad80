/*
 * Writes position, direction and velocity, in that order. Unlike in MoveCommand, y keeps its sign,
 * so callers give it as the server is to read it.
 */
#include "protocol/MoveBallCommand.h"

#include "protocol/WireText.h"

std::string MoveBallCommand::toString() const
{
    std::string text;
    text.reserve(64);
    text += "(move (ball) ";
    WireText::appendFixed(text, x);
    text += ' ';
    WireText::appendFixed(text, y);
    text += ' ';
    WireText::appendFixed(text, direction);
    text += ' ';
    WireText::appendFixed(text, velX);
    text += ' ';
    WireText::appendFixed(text, velY);
    text += ')';
    return text;
}
