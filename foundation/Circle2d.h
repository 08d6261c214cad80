#ifndef FOUNDATION_CIRCLE2D_H
#define FOUNDATION_CIRCLE2D_H

#include <iostream>

#include "foundation/VecPosition.h"

// A double-precision circle (reach areas of players in the pass and positioning geometry).
class Circle2d
{
public:
    // Center (-1000, -1000), radius 0.
    Circle2d() = default;
    // A radius of 0 or less is stored as 0.
    Circle2d(const VecPosition& c, double r) { setCircle(c, r); }

    // False when the radius is 0 or less (0 is then stored).
    bool setCircle(const VecPosition& c, double r)
    {
        setCenter(c);
        return setRadius(r);
    }
    bool setRadius(double r)
    {
        radius = r > 0 ? r : 0.0;
        return r > 0;
    }
    bool setCenter(const VecPosition& c)
    {
        center = c;
        return true;
    }
    VecPosition getCenter() const { return center; }
    double getRadius() const { return radius; }
    double getCircumference() const { return 6.283185307179586 * radius; }
    double getArea() const { return PI * radius * radius; }

    // Strictly inside.
    bool isInside(const VecPosition& p) const { return center.getDistanceTo(p) < radius; }
    // Number of crossings (0, 1 or 2); both points are written in every case,
    // p1 left and p2 right of the way from this center to the other's.
    int getIntersectionPoints(const Circle2d& other, VecPosition* p1, VecPosition* p2) const;
    double getIntersectionArea(const Circle2d& other) const;

    // Writes "c:( x, y ), r:radius".
    void show(std::ostream& os = std::cout) const;

private:
    VecPosition center{-1000.0, -1000.0};
    double radius = 0.0; // metres, never negative
};

#endif
