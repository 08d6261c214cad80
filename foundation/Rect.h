#ifndef FOUNDATION_RECT_H
#define FOUNDATION_RECT_H

#include <iostream>

#include "foundation/VecPosition.h"

// An axis-parallel rectangle in double precision (named field areas).
class Rect
{
public:
    Rect() = default;
    // Any two opposite corners.
    Rect(const VecPosition& p1, const VecPosition& p2) { setRectanglePoints(p1, p2); }

    // Stores (greater x, smaller y) as left top and (smaller x, greater y) as right bottom.
    void setRectanglePoints(const VecPosition& p1, const VecPosition& p2);
    bool setPosLeftTop(const VecPosition& p)
    {
        posLeftTop = p;
        return true;
    }
    bool setPosRightBottom(const VecPosition& p)
    {
        posRightBottom = p;
        return true;
    }
    VecPosition getPosLeftTop() const { return posLeftTop; }
    VecPosition getPosRightBottom() const { return posRightBottom; }

    // Strictly inside: a point on an edge is outside.
    bool isInside(const VecPosition& p) const
    {
        return posRightBottom.getX() < p.getX() && p.getX() < posLeftTop.getX() &&
               posLeftTop.getY() < p.getY() && p.getY() < posRightBottom.getY();
    }

    // Writes "rect(( x, y ) ( x, y ))".
    void show(std::ostream& os = std::cout) const;

private:
    VecPosition posLeftTop;
    VecPosition posRightBottom;
};

#endif
