#ifndef FOUNDATION_LINE_H
#define FOUNDATION_LINE_H

#include <vector>

#include "foundation/Point.h"

class Circle;
class HalfLine;

// A single-precision straight line a*x + b*y + c = 0 with a direction along it
// (ball paths, pass lines, goal lines).
class Line
{
public:
    // Slope stored for a vertical line.
    static constexpr float VERTICAL_SLOPE = 16777215.0f;

    Line() = default;

    // The line through p1 and p2, running from p1 towards p2.
    void setByPoints(Point p1, Point p2);
    // The line through p with direction d degrees (d kept as given).
    void setBySourceDir(Point p, float d);
    // Stores the coefficients; the slope and the two points are kept.
    void setByABC(float na, float nb, float nc);

    float getA() const { return a; }
    float getB() const { return b; }
    float getC() const { return c; }
    float getSlope() const { return slope; }
    float getDirection() const { return direction; }
    Point getFirstPoint() const { return firstPoint; }
    Point getSecondPoint() const { return secondPoint; }

    // Writes the crossing point to out and returns true, also for parallel
    // lines, whose crossing is not finite (infinite or not-a-number coordinates).
    bool getLineIntersect(const Line& other, Point& out) const;
    // Foot of the perpendicular from p (non-finite for a line set through two equal points).
    Point getPointOnLineClosestTo(Point p) const;
    // Distance in metres from p to the line.
    float getPointDist(Point p) const;
    // Whether the foot of p is no farther than |from - to| from either end.
    bool isInBetween(Point p, Point from, Point to) const;

    // Whether p satisfies the line's equation exactly.
    bool checkPoint(Point p) const;
    // The line through p at right angles to this one.
    Line perpendicular(Point p) const;
    // Appends the crossings with the circle (the larger y first); returns their number.
    int getCircleIntersect(const Circle& circle, std::vector<Point>& points) const;
    // The perpendicular bisector of firstPoint-secondPoint; false when it cannot be found.
    bool mid_perpendicular(Line& out) const;
    // Crossing with the ray's line; true when the point lies on the ray.
    bool getHalfLineIntersect(const HalfLine& ray, Point& out) const;

    // Crossing of a1*x + b1*y + c1 = 0 and a2*x + b2*y + c2 = 0 by Cramer's rule.
    static void intersect(float a1, float b1, float c1, float a2, float b2, float c2, Point& out);
    // Roots of the line a*x + b*y + c = 0 on the circle: 0 when they miss,
    // 1 for a tangent (both points the same), else 2; first has the larger y.
    static int circleRoots(float a, float b, float c, const Circle& circle, Point& first, Point& second);
    // The coefficients of the line through p with direction d degrees.
    static void coefficientsBySourceDir(Point p, float d, float& a, float& b, float& c, float& slope);

private:
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float slope = 0.0f;     // dy/dx; VERTICAL_SLOPE for a vertical line
    float direction = 0.0f; // degrees along the line
    Point firstPoint;
    Point secondPoint;
};

#endif
