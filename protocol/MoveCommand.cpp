/*
 * Both constructors store the program's y; the sign flips only when the text is built. A y of 10
 * goes out as -10, while getY() still returns 10.
 */
#include "protocol/MoveCommand.h"

#include "protocol/WireText.h"

MoveCommand::MoveCommand(ActionType creator, const Point& target)
    : Command(creator), x(target.getX()), y(target.getY())
{
}

std::string MoveCommand::toString() const
{
    std::string text;
    text += "(move ";
    WireText::appendFixed(text, x);
    text += ' ';
    // The server's y axis points the other way.
    WireText::appendFixed(text, -y);
    text += ')';
    return text;
}
