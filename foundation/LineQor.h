#ifndef FOUNDATION_LINEQOR_H
#define FOUNDATION_LINEQOR_H

#include <iostream>

#include "foundation/Circle2d.h"
#include "foundation/VecPosition.h"

// A double-precision line a*y + b*x + c = 0 (a = 0: vertical x = -c/b; a = 1: y = -b*x - c),
// for pass lanes and positioning.
class LineQor
{
public:
    LineQor() = default;
    LineQor(double na, double nb, double nc) : a(na), b(nb), c(nc) {}

    static LineQor makeLineFromTwoPoints(const VecPosition& p1, const VecPosition& p2);
    static LineQor makeLineFromPositionAndAngle(const VecPosition& p, double angle);

    double getACoefficient() const { return a; }
    double getBCoefficient() const { return b; }
    double getCCoefficient() const { return c; }

    // Crossing point; (0, 0) for parallel lines.
    VecPosition getIntersection(const LineQor& other) const;
    // Number of crossings with the circle (0, 1 or 2); p1 has the greater x
    // (greater y for a vertical line); points that are no crossing hold the
    // line's point at x = 0 (y = 0 for a vertical line).
    int getCircleIntersectionPoints(const Circle2d& circle, VecPosition* p1, VecPosition* p2) const;
    // The line through p at right angles to this one.
    LineQor getTangentLine(const VecPosition& p) const;
    VecPosition getPointOnLineClosestTo(const VecPosition& p) const;
    double getDistanceWithPoint(const VecPosition& p) const;
    // Whether the foot of p is no farther than |p1 - p2| from either end.
    bool isInBetween(const VecPosition& p, const VecPosition& p1, const VecPosition& p2) const;
    // For a vertical line: reports to standard error and returns 0.
    double getYGivenX(double x) const;
    // For a flat line (b = 0): reports to standard error and returns 0.
    double getXGivenY(double y) const;

    // Text form "x = ..." or "y = <-b/a>x - <|c/a|>".
    void show(std::ostream& os = std::cout) const;

private:
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
};

std::ostream& operator<<(std::ostream& os, const LineQor& line);

#endif
