/*
 * Builds double-precision lines and intersects them with each other and with circles. A line made
 * from two points, or from a point and an angle, has a = 1, or a = 0 when it is vertical, and the
 * methods branch on a to avoid dividing by zero. The closest point is the crossing with the
 * perpendicular from getTangentLine, and distance and isInBetween rest on it.
 */
#include "foundation/LineQor.h"

#include <cmath>

#include "foundation/Quotient.h"

LineQor LineQor::makeLineFromTwoPoints(const VecPosition& p1, const VecPosition& p2)
{
    const double dx = p2.getX() - p1.getX();
    double na;
    double nb;
    // Points closer than GEOMETRY_EPSILON in x make a vertical line through p2. Otherwise b is the
    // negated slope: (0, 1) and (2, 5) give b = -2 and c = -1, which is y = 2x + 1.
    if (std::fabs(dx) < GEOMETRY_EPSILON) {
        na = 0.0;
        nb = 1.0;
    } else {
        na = 1.0;
        nb = -(p2.getY() - p1.getY()) / dx;
    }
    return LineQor(na, nb, -na * p2.getY() - nb * p2.getX());
}

LineQor LineQor::makeLineFromPositionAndAngle(const VecPosition& p, double angle)
{
    // A second point one unit away fixes the direction, so an angle whose cosine is below
    // GEOMETRY_EPSILON in size gives a vertical line.
    return makeLineFromTwoPoints(p, p + VecPosition::getVecPositionFromPolar(1.0, angle));
}

VecPosition LineQor::getIntersection(const LineQor& other) const
{
    const double a1 = a, b1 = b, c1 = c;
    const double a2 = other.a, b2 = other.b, c2 = other.c;
    // Flat lines have b = +0 or -0 by the way they were made; their quotients
    // are infinities of either sign, yet the lines are parallel all the same.
    const bool bothFlat = b1 == 0.0 && b2 == 0.0 && a1 != 0.0 && a2 != 0.0;
    if (bothFlat || quotient(a1, b1) == quotient(a2, b2))
        return VecPosition(0.0, 0.0);
    double x;
    double y;
    // A vertical line fixes x by itself, and y must come from the other line, as getYGivenX cannot
    // answer for a vertical one. Two vertical lines have already returned as parallel.
    if (a1 == 0.0) {
        x = quotient(-c1, b1);
        y = other.getYGivenX(x);
    } else if (a2 == 0.0) {
        x = quotient(-c2, b2);
        y = getYGivenX(x);
    } else {
        // Eliminating y from both equations gives this x. For y = x (1, -1, 0) and y = -x + 2 (1,
        // 1, -2) it is -2 / -2 = 1, and y is 1.
        x = quotient(a1 * c2 - a2 * c1, a2 * b1 - a1 * b2);
        y = getYGivenX(x);
    }
    return VecPosition(x, y);
}

int LineQor::getCircleIntersectionPoints(const Circle2d& circle, VecPosition* p1, VecPosition* p2) const
{
    const double cx = circle.getCenter().getX();
    const double cy = circle.getCenter().getY();
    const double r = circle.getRadius();
    VecPosition first;
    VecPosition second;
    int count;
    if (std::fabs(a) < GEOMETRY_EPSILON) {
        // Vertical: y^2 - 2*cy*y + (cy^2 + (x - cx)^2 - r^2) = 0.
        const double x = quotient(-c, b);
        const double qb = -2.0 * cy;
        const double qc = cy * cy + (x - cx) * (x - cx) - r * r;
        const double disc = qb * qb - 4.0 * qc;
        // The square root of disc is the length of the chord, so a chord shorter than 0.01 counts
        // as a tangent, as does a line that misses by a similarly slight amount.
        if (std::fabs(disc) < GEOMETRY_EPSILON) {
            count = 1;
            first = VecPosition(x, cy);
            second = VecPosition(x, 0.0);
        } else if (disc < 0) {
            count = 0;
            first = second = VecPosition(x, 0.0);
        } else {
            count = 2;
            const double half = std::sqrt(disc) / 2.0;
            first = VecPosition(x, cy + half);
            second = VecPosition(x, cy - half);
        }
    } else {
        // y = l*x + m.
        const double l = -b / a;
        const double m = -c / a;
        // qa is at least 1, so the divisions by it below cannot meet zero. For y = 3 and a circle
        // of radius 5 around (0, 0), qc is -16, disc is 64 and the crossings are (4, 3) and (-4,
        // 3).
        const double qa = l * l + 1.0;
        const double qb = 2.0 * (l * m - cx - cy * l);
        const double qc = cx * cx + m * m - 2.0 * cy * m + cy * cy - r * r;
        const double disc = qb * qb - 4.0 * qa * qc;
        if (std::fabs(disc) < GEOMETRY_EPSILON) {
            count = 1;
            const double x = -qb / (2.0 * qa);
            first = VecPosition(x, m + l * x);
            second = VecPosition(0.0, m);
        } else if (disc < 0) {
            count = 0;
            first = second = VecPosition(0.0, m);
        } else {
            count = 2;
            const double root = std::sqrt(disc);
            const double x1 = (-qb + root) / (2.0 * qa);
            const double x2 = (-qb - root) / (2.0 * qa);
            first = VecPosition(x1, m + l * x1);
            second = VecPosition(x2, m + l * x2);
        }
    }
    // Either pointer may be null when the caller needs only the count or one point.
    if (p1)
        *p1 = first;
    if (p2)
        *p2 = second;
    return count;
}

LineQor LineQor::getTangentLine(const VecPosition& p) const
{
    // Swapping the coefficients and negating one turns the line by 90 degrees, and c makes it pass
    // through p. For y = 3 and p = (4, 7) the result is (0, -1, 4), the vertical line x = 4. In
    // general its a is not scaled to 1.
    return LineQor(b, -a, a * p.getX() - b * p.getY());
}

VecPosition LineQor::getPointOnLineClosestTo(const VecPosition& p) const
{
    return getIntersection(getTangentLine(p));
}

double LineQor::getDistanceWithPoint(const VecPosition& p) const
{
    return p.getDistanceTo(getPointOnLineClosestTo(p));
}

bool LineQor::isInBetween(const VecPosition& p, const VecPosition& p1, const VecPosition& p2) const
{
    const VecPosition foot = getPointOnLineClosestTo(p);
    const double length = p1.getDistanceTo(p2);
    return length >= foot.getDistanceTo(p1) && length >= foot.getDistanceTo(p2);
}

double LineQor::getYGivenX(double x) const
{
    // Only an exact 0 is refused here; a tiny a is still divided by.
    if (a == 0.0) {
        std::cerr << "(Line::getYGivenX) Cannot calculate Y coordinate: " << *this << std::endl;
        return 0.0;
    }
    return -(b * x + c) / a;
}

double LineQor::getXGivenY(double y) const
{
    if (b == 0.0) {
        std::cerr << "(Line::getXGivenY) Cannot calculate X coordinate" << std::endl;
        return 0.0;
    }
    return -(a * y + c) / b;
}

void LineQor::show(std::ostream& os) const
{
    if (a == 0.0) {
        os << "x = " << quotient(-c, b);
        return;
    }
    os << "y = ";
    if (b != 0.0)
        os << -b / a << "x ";
    // The constant term is -c/a, so with a = 1 a positive c prints a minus: c = -3 gives "+ 3". A
    // zero c prints nothing.
    if (c > 0)
        os << "- " << std::fabs(c / a);
    else if (c < 0)
        os << "+ " << std::fabs(c / a);
}

std::ostream& operator<<(std::ostream& os, const LineQor& line)
{
    line.show(os);
    return os;
}
