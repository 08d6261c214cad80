/*
 * Builds lines from points, from a direction or from coefficients, and computes crossings, feet of
 * perpendiculars and distances on them. The setters store both coefficients and a direction, and
 * the two must agree: crossings use the coefficients, while the foot of a perpendicular also uses
 * the direction. Distances and isInBetween build on that foot. Circle crossings go through
 * circleRoots, which reduces both orientations of the line to one quadratic. Only setByPoints
 * stores the two points that mid_perpendicular needs.
 */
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
    // A line with b = 0 or a = 0 gets 90 or 0 whatever the sign of the other coefficient.
    // Otherwise the signs choose which way it runs: a = -1, b = 1 gives 45 degrees.
    if (b == 0.0f)
        return 90.0f;
    if (a == 0.0f)
        return 0.0f;
    return Degree::arcTan2(-a, b);
}

// Where the line k*e + l*s + c = 0 (k not 0) meets the circle of radius r around (ce, cs),
// in the two coordinates e and s of the plane: the circle's equation with
// e = -(l*s + c)/k put in, solved for s. s1 >= s2.
struct AxisRoots
{
    int count = 0; // 0, 1 for a tangent, 2
    double s1 = 0.0;
    double e1 = 0.0;
    double s2 = 0.0;
    double e2 = 0.0;
};

AxisRoots rootsEliminating(double k, double l, double c, double ce, double cs, double r)
{
    AxisRoots roots;
    const double k2 = k * k;
    const double q2 = (k2 + l * l) / k2;
    const double q1 = (2.0 * l * c + 2.0 * k * l * ce - 2.0 * k2 * cs) / k2;
    const double q0 = (c * c + 2.0 * k * c * ce + k2 * ce * ce + k2 * cs * cs - k2 * r * r) / k2;
    const double disc = q1 * q1 - 4.0 * q2 * q0;
    // The negated test also catches a not-a-number discriminant, so bad input ends as no crossing.
    if (!(disc >= 0.0))
        return roots;
    const double root = std::sqrt(disc);
    roots.s1 = (-q1 + root) / (2.0 * q2);
    roots.s2 = (-q1 - root) / (2.0 * q2);
    roots.e1 = -(l * roots.s1 + c) / k;
    roots.e2 = -(l * roots.s2 + c) / k;
    // Only a discriminant of exactly 0 counts as a tangent, so rounding can turn a near tangent
    // into 0 or 2 crossings.
    roots.count = disc == 0.0 ? 1 : 2;
    return roots;
}
} // namespace

void Line::setByPoints(Point p1, Point p2)
{
    firstPoint = p1;
    secondPoint = p2;
    // Equal x would divide by zero in the slope. Two equal points also end here and get the
    // coefficients of a vertical line.
    if (p1.x == p2.x) {
        a = 1.0f;
        b = 0.0f;
        c = -p1.x;
        slope = VERTICAL_SLOPE;
    } else {
        slope = (p2.y - p1.y) / (p2.x - p1.x);
        // Coefficients are not scaled to unit length. (1, 1) to (3, 2) gives a = -1, b = 2, c =
        // -1, and both points satisfy -x + 2y - 1 = 0.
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
    // A whole number of half turns after adding 90 means vertical: 90 gives 1 and -90 gives 0,
    // while 0 gives 0.5 and goes on below.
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
    // (-sin, cos) is the unit normal, so a*x + b*y + c is the signed distance from this line.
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
    // The direction must follow the new coefficients, because getPointOnLineClosestTo turns it by
    // 90 degrees to find the perpendicular.
    direction = directionOfCoefficients(a, b);
}

void Line::intersect(float a1, float b1, float c1, float a2, float b2, float c2, Point& out)
{
    // Products of two floats are exact in double, so rounding starts only at the subtraction. For
    // x = 2 (1, 0, -2) and y = 3 (0, 1, -3) det is 1 and the crossing is (2, 3).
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
    // With both ends on the line, a foot beyond one end is farther than length from the other. For
    // ends at 0 and 10, a foot at 12 fails and one at 4 passes.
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
    // setByABC leaves the slope alone, so it is set here.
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
    // Dividing by the larger coefficient keeps the ratio of the two at most 1 in size. The roots
    // here are y values, already with the larger first.
    if (std::fabs(a) >= std::fabs(b) && a != 0.0) {
        // Substitute x = -(b*y + c)/a and solve for y.
        const AxisRoots roots = rootsEliminating(a, b, c, cx, cy, r);
        if (roots.count == 0)
            return 0;
        first = Point(static_cast<float>(roots.e1), static_cast<float>(roots.s1));
        second = Point(static_cast<float>(roots.e2), static_cast<float>(roots.s2));
        return roots.count;
    }
    if (b == 0.0)
        return 0; // a = b = 0 is no line
    // A flat line: substitute y = -(a*x + c)/b and solve for x, which stays
    // well conditioned where dividing by a would not.
    const AxisRoots roots = rootsEliminating(b, a, c, cy, cx, r);
    if (roots.count == 0)
        return 0;
    Point one(static_cast<float>(roots.s1), static_cast<float>(roots.e1));
    Point two(static_cast<float>(roots.s2), static_cast<float>(roots.e2));
    // The roots here are ordered by x, so they are put in order of y to match the other branch; at
    // equal y the larger x comes first.
    if (two.y > one.y || (two.y == one.y && two.x > one.x)) {
        const Point swap = one;
        one = two;
        two = swap;
    }
    first = one;
    second = two;
    return roots.count;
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
    // This circle meets the line at the midpoint and at its mirror image behind firstPoint. For
    // (0, 0) and (4, 0) these are (2, 0) and (-2, 0); the second is 6 from the far end, more than
    // the length 4, so isInBetween rejects it.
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
