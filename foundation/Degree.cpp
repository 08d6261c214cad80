/*
 * Implements the larger degree helpers by folding angles in double precision and narrowing to
 * float only at the end.
 */
#include "foundation/Degree.h"

#include "foundation/Quotient.h"

namespace Degree
{
float absoluteAngle(float a)
{
    if (a >= 0.0f && a < 360.0f)
        return a;
    return static_cast<float>(detail::foldFullTurn(a));
}

bool isBetween(float a, float b, float c)
{
    const double from = detail::foldFullTurn(a);
    const double to = detail::foldFullTurn(b);
    const double dir = detail::foldFullTurn(c);
    // Equal ends mean a single direction, not a full circle: from 0 to 360 only 0 matches.
    if (from == to)
        return dir == from;
    // From 350 to 10, direction 5 fails this test's condition and is accepted below because 5 <=
    // 10.
    if (to > from)
        return from <= dir && dir <= to;
    // The arc passes through 0.
    return dir >= from || dir <= to;
}

float getDeltaAngle(float a, float b)
{
    // For 10 and 350 the difference is -340, which one added turn makes 20.
    double d = detail::foldFullTurn(a) - detail::foldFullTurn(b);
    while (d < -180.0)
        d += 360.0;
    while (d > 180.0)
        d -= 360.0;
    return static_cast<float>(d);
}

float getDegree(Point p1, Point p2, Point p3)
{
    const float d1 = arcTan2(p1.y - p2.y, p1.x - p2.x);
    const float d3 = arcTan2(p3.y - p2.y, p3.x - p2.x);
    return static_cast<float>(detail::foldHalfTurn(static_cast<double>(d1) - d3));
}

float cot(float a)
{
    return static_cast<float>(quotient(1.0, std::tan(a * DEG_TO_RAD)));
}

float arcCot(float x)
{
    return static_cast<float>(std::atan(quotient(1.0, static_cast<double>(x))) * RAD_TO_DEG);
}
} // namespace Degree
