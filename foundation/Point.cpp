#include "foundation/Point.h"

#include <cmath>

float Point::getDistance(const Point& other) const
{
    return static_cast<float>(std::hypot(static_cast<double>(x - other.x),
                                         static_cast<double>(y - other.y)));
}

std::ostream& operator<<(std::ostream& os, const Point& p)
{
    return os << '(' << p.x << ',' << p.y << ')';
}
