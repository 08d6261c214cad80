/*
 * Sets up a ray and finds where it meets lines, other rays and circles. setByPointDir must come
 * first, since it fills the coefficients, the source and the direction together. Crossings are
 * computed on the whole line by Line's static functions, and checkPoint then rejects those that
 * lie off the ray.
 */
#include "foundation/HalfLine.h"

#include <cmath>

#include "foundation/Circle.h"
#include "foundation/Degree.h"
#include "foundation/Line.h"

void HalfLine::setByPointDir(Point p, float d)
{
    Line::coefficientsBySourceDir(p, d, a, b, c, slope);
    source = p;
    direction = d;
}

bool HalfLine::checkPoint(Point p) const
{
    // Distance from the line, then the signed distance along the ray from its source.
    const double offLine = std::fabs(static_cast<double>(a) * p.x + static_cast<double>(b) * p.y + c);
    // The negated <= also rejects not-a-number coordinates, such as parallel lines give. hypot
    // keeps the tolerance in metres whatever the length of (a, b).
    if (!(offLine <= ON_RAY_TOLERANCE * std::hypot(static_cast<double>(a), static_cast<double>(b))))
        return false;
    const double along = (static_cast<double>(p.x) - source.x) * Degree::cos(direction) +
                         (static_cast<double>(p.y) - source.y) * Degree::sin(direction);
    return along >= -ON_RAY_TOLERANCE;
}

bool HalfLine::getLineIntersect(const Line& line, Point& out) const
{
    Line::intersect(a, b, c, line.getA(), line.getB(), line.getC(), out);
    return checkPoint(out);
}

bool HalfLine::getHalfLineIntersect(const HalfLine& other, Point& out) const
{
    Line::intersect(a, b, c, other.a, other.b, other.c, out);
    return checkPoint(out) && other.checkPoint(out);
}

float HalfLine::getPointDist(Point p) const
{
    Line across;
    across.setBySourceDir(p, Degree::normalizeAngle(direction + 90.0f));
    Point foot;
    if (!getLineIntersect(across, foot))
        return NO_DISTANCE;
    return p.getDistance(foot);
}

int HalfLine::getCircleIntersect(const Circle& circle, std::vector<Point>& points) const
{
    Point first;
    Point second;
    if (Line::circleRoots(a, b, c, circle, first, second) == 0)
        return 0;
    // A tangent gives the same point twice.
    const bool firstOn = checkPoint(first);
    const bool secondOn = checkPoint(second);
    // For a ray from (0, 0) in direction 0 and a circle of radius 1 around (0, 0), (1, 0) is kept
    // and (-1, 0), one metre behind the source, is dropped.
    if (firstOn)
        points.push_back(first);
    if (secondOn)
        points.push_back(second);
    return static_cast<int>(firstOn) + static_cast<int>(secondOn);
}
