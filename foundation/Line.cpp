#include "foundation/Line.h"

#include <cmath>

#include "foundation/Circle.h"
#include "foundation/Degree.h"
#include "foundation/HalfLine.h"
#include "foundation/Quotient.h"
#include "foundation/Vector.h"

namespace
{
float directionOfCoefficients(float a, float b)
{
    if (b == 0.0f)
        return 90.0f;
    if (a == 0.0f)
        return 0.0f;
    return Degree::arcTan2(-a, b);
}
} // namespace

void Line::setByPoints(Point p1, Point p2)
{
    firstPoint = p1;
    secondPoint = p2;
    if (p1.x == p2.x) {
        a = 1.0f;
        b = 0.0f;
        c = -p1.x;
        slope = VERTICAL_SLOPE;
    } else {
        slope = (p2.y - p1.y) / (p2.x - p1.x);
        a = p1.y - p2.y;
        b = p2.x - p1.x;
        c = p1.y * (p1.x - p2.x) + p1.x * (p2.y - p1.y);
    }
    direction = Degree::arcTan2(p2.y - p1.y, p2.x - p1.x);
}

void Line::coefficientsBySourceDir(Point p, float d, float& na, float& nb, float& nc, float& nslope)
{
    // Odd multiples of 90 degrees are vertical; their tangent is not usable.
    const double turns = (static_cast<double>(d) + 90.0) / 180.0;
    if (std::trunc(turns) == turns) {
        na = 1.0f;
        nb = 0.0f;
        nc = -p.x;
        nslope = VERTICAL_SLOPE;
        return;
    }
    const float t = Degree::tan(d);
    const float cosD = Degree::cos(d);
    nslope = t;
    na = -Degree::sin(d);
    nb = cosD;
    nc = -cosD * (p.y - p.x * t);
}

void Line::setBySourceDir(Point p, float d)
{
    coefficientsBySourceDir(p, d, a, b, c, slope);
    direction = d;
}

void Line::setByABC(float na, float nb, float nc)
{
    a = na;
    b = nb;
    c = nc;
    direction = directionOfCoefficients(a, b);
}

void Line::intersect(float a1, float b1, float c1, float a2, float b2, float c2, Point& out)
{
    const double det = static_cast<double>(a1) * b2 - static_cast<double>(b1) * a2;
    out.x = static_cast<float>(quotient(static_cast<double>(b1) * c2 - static_cast<double>(c1) * b2, det));
    out.y = static_cast<float>(quotient(static_cast<double>(c1) * a2 - static_cast<double>(a1) * c2, det));
}

bool Line::getLineIntersect(const Line& other, Point& out) const
{
    intersect(a, b, c, other.a, other.b, other.c, out);
    return true;
}

Point Line::getPointOnLineClosestTo(Point p) const
{
    float pa;
    float pb;
    float pc;
    float pslope;
    coefficientsBySourceDir(p, Degree::normalizeAngle(direction + 90.0f), pa, pb, pc, pslope);
    Point foot;
    intersect(a, b, c, pa, pb, pc, foot);
    return foot;
}

float Line::getPointDist(Point p) const
{
    Vector toPoint;
    toPoint.setByPoints(getPointOnLineClosestTo(p), p);
    return toPoint.getMagnitude();
}

bool Line::isInBetween(Point p, Point from, Point to) const
{
    const Point foot = getPointOnLineClosestTo(p);
    const float length = from.getDistance(to);
    return foot.getDistance(from) <= length && foot.getDistance(to) <= length;
}

bool Line::checkPoint(Point p) const
{
    return static_cast<double>(a) * p.x + static_cast<double>(b) * p.y + c == 0.0;
}

Line Line::perpendicular(Point p) const
{
    Line result;
    result.setByABC(b, -a, a * p.y - b * p.x);
    result.slope = result.b == 0.0f ? VERTICAL_SLOPE : -result.a / result.b;
    return result;
}

int Line::circleRoots(float fa, float fb, float fc, const Circle& circle, Point& first, Point& second)
{
    const double a = fa;
    const double b = fb;
    const double c = fc;
    const double cx = circle.getCenter().x;
    const double cy = circle.getCenter().y;
    const double r = circle.getRadius();
    if (std::fabs(a) >= std::fabs(b) && a != 0.0) {
        // Substitute x = -(b*y + c)/a and solve for y.
        const double a2 = a * a;
        const double q2 = (a2 + b * b) / a2;
        const double q1 = (2.0 * b * c + 2.0 * a * b * cx - 2.0 * a2 * cy) / a2;
        const double q0 = (c * c + 2.0 * a * c * cx + a2 * cx * cx + a2 * cy * cy - a2 * r * r) / a2;
        const double disc = q1 * q1 - 4.0 * q2 * q0;
        if (!(disc >= 0.0))
            return 0;
        const double root = std::sqrt(disc);
        const double y1 = (-q1 + root) / (2.0 * q2);
        const double y2 = (-q1 - root) / (2.0 * q2);
        first = Point(static_cast<float>(-(b * y1 + c) / a), static_cast<float>(y1));
        second = Point(static_cast<float>(-(b * y2 + c) / a), static_cast<float>(y2));
        return disc == 0.0 ? 1 : 2;
    }
    if (b == 0.0)
        return 0; // a = b = 0 is no line
    // A flat line: substitute y = -(a*x + c)/b and solve for x, which stays
    // well conditioned where dividing by a would not.
    const double b2 = b * b;
    const double p2 = (a * a + b2) / b2;
    const double p1 = (2.0 * a * c + 2.0 * a * b * cy - 2.0 * b2 * cx) / b2;
    const double p0 = (c * c + 2.0 * b * c * cy + b2 * cy * cy + b2 * cx * cx - b2 * r * r) / b2;
    const double disc = p1 * p1 - 4.0 * p2 * p0;
    if (!(disc >= 0.0))
        return 0;
    const double root = std::sqrt(disc);
    const double x1 = (-p1 + root) / (2.0 * p2);
    const double x2 = (-p1 - root) / (2.0 * p2);
    Point one(static_cast<float>(x1), static_cast<float>(-(a * x1 + c) / b));
    Point two(static_cast<float>(x2), static_cast<float>(-(a * x2 + c) / b));
    if (two.y > one.y || (two.y == one.y && two.x > one.x)) {
        const Point swap = one;
        one = two;
        two = swap;
    }
    first = one;
    second = two;
    return disc == 0.0 ? 1 : 2;
}

int Line::getCircleIntersect(const Circle& circle, std::vector<Point>& points) const
{
    Point first;
    Point second;
    const int count = circleRoots(a, b, c, circle, first, second);
    if (count >= 1)
        points.push_back(first);
    if (count == 2)
        points.push_back(second);
    return count;
}

bool Line::mid_perpendicular(Line& out) const
{
    Circle half;
    half.setByCenterRadius(firstPoint, 0.5f * firstPoint.getDistance(secondPoint));
    Point first;
    Point second;
    const int count = circleRoots(a, b, c, half, first, second);
    Point middle;
    if (count >= 1 && isInBetween(first, firstPoint, secondPoint))
        middle = first;
    else if (count == 2 && isInBetween(second, firstPoint, secondPoint))
        middle = second;
    else
        return false;
    out = perpendicular(middle);
    return true;
}

bool Line::getHalfLineIntersect(const HalfLine& ray, Point& out) const
{
    intersect(a, b, c, ray.getA(), ray.getB(), ray.getC(), out);
    return ray.checkPoint(out);
}
