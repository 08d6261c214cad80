/*
 * Tests a point against the circle's edge and hands crossings to the line and ray classes, so each
 * computation is kept in one place.
 */
#include "foundation/Circle.h"

#include <cmath>

#include "foundation/HalfLine.h"
#include "foundation/Line.h"

bool Circle::checkPoint(Point p) const
{
    return std::fabs(center.getDistance(p) - radius) <= ON_CIRCLE_TOLERANCE;
}

int Circle::getLineIntersect(const Line& line, std::vector<Point>& points) const
{
    return line.getCircleIntersect(*this, points);
}

int Circle::getHalfLineIntersect(const HalfLine& ray, std::vector<Point>& points) const
{
    return ray.getCircleIntersect(*this, points);
}
