/*
 * Computes planar distances and prints positions; the segment distance finds the nearest point by
 * projection and reuses the point distance.
 */
#include "foundation/Point.h"

#include <cmath>

float Point::getDistance(const Point& other) const
{
    return static_cast<float>(std::hypot(static_cast<double>(x - other.x),
                                         static_cast<double>(y - other.y)));
}

float Point::getDistanceToSegment(const Point& a, const Point& b) const
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    // From (0,0) to (10,0), the point (12,3) gives t = 1.2, which is clamped to 1 and so measures
    // to b.
    float t = length2 > 0.0f ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return getDistance(Point(a.x + t * dx, a.y + t * dy));
}

std::ostream& operator<<(std::ostream& os, const Point& p)
{
    return os << '(' << p.x << ',' << p.y << ')';
}
