/*
 * Orders any two opposite corners by coordinate, because isInside compares against them as the
 * greater and smaller bounds.
 */
#include "foundation/Rect.h"

void Rect::setRectanglePoints(const VecPosition& p1, const VecPosition& p2)
{
    posLeftTop = VecPosition(max(p1.getX(), p2.getX()), min(p1.getY(), p2.getY()));
    posRightBottom = VecPosition(min(p1.getX(), p2.getX()), max(p1.getY(), p2.getY()));
}

void Rect::show(std::ostream& os) const
{
    os << "rect(" << posLeftTop << " " << posRightBottom << ")";
}
