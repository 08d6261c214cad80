/*
 * Intersects two circles by way of the chord through their crossings. getIntersectionPoints finds
 * where that chord cuts the line of centers and steps sideways from there to both points.
 * getIntersectionArea first settles circles that are apart or nested, then measures from the chord
 * those points give.
 */
#include "foundation/Circle2d.h"

#include <cmath>

#include "foundation/Quotient.h"

int Circle2d::getIntersectionPoints(const Circle2d& other, VecPosition* p1, VecPosition* p2) const
{
    const double r1 = radius;
    const double r2 = other.radius;
    const VecPosition c1 = center;
    const VecPosition c2 = other.center;
    const double d = c1.getDistanceTo(c2);
    // Same centers: u and along are not finite; equal radii then give 2 (the
    // circles coincide), different radii 0.
    const VecPosition u = (c2 - c1) / d;
    // Signed distance from this center to the chord: radii 5 and 5 with centers 6 apart give 3,
    // and half the chord is then 4.
    const double along = quotient(r1 * r1 + d * d - r2 * r2, 2.0 * d);
    const double h2 = r1 * r1 - along * along;
    // A negative h2 means no crossing; h is held at 0, so both points fall on the line of centers.
    const double h = h2 > 0 ? std::sqrt(h2) : 0.0;
    if (p1)
        *p1 = VecPosition(c1.getX() + u.getX() * along - h * u.getY(), c1.getY() + u.getY() * along + h * u.getX());
    if (p2)
        *p2 = VecPosition(c1.getX() + u.getX() * along + h * u.getY(), c1.getY() + u.getY() * along - h * u.getX());
    if (h2 < 0)
        return 0;
    return h2 == 0 ? 1 : 2;
}

double Circle2d::getIntersectionArea(const Circle2d& other) const
{
    const double r1 = radius;
    const double r2 = other.radius;
    const double d = center.getDistanceTo(other.center);
    if (d > r1 + r2)
        return 0.0;
    // One circle lies within the other, so the overlap is the whole smaller one. Equal centers
    // also end here, before the division by their distance.
    if (d <= std::fabs(r1 - r2)) {
        const double smaller = r1 < r2 ? r1 : r2;
        return PI * smaller * smaller;
    }
    VecPosition first;
    VecPosition second;
    if (getIntersectionPoints(other, &first, &second) != 2)
        return 0.0;
    const VecPosition middle = (first + second) / 2.0;
    const double h = first.getDistanceTo(middle);
    const double d1 = middle.getDistanceTo(center);
    const double d2 = middle.getDistanceTo(other.center);
    return std::asin(h / r1) * r1 * r1 - d1 * h + std::asin(h / r2) * r2 * r2 - d2 * h;
}

void Circle2d::show(std::ostream& os) const
{
    os << "c:" << center << ", r:" << radius;
}
