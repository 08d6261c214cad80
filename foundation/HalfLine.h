#ifndef FOUNDATION_HALFLINE_H
#define FOUNDATION_HALFLINE_H

#include <vector>

#include "foundation/Point.h"

class Circle;
class Line;

// A single-precision ray: the points of the line a*x + b*y + c = 0 from source onwards in direction.
class HalfLine
{
public:
    // Tolerance in metres within which a computed point counts as on the ray.
    static constexpr float ON_RAY_TOLERANCE = 0.001f;
    // Distance returned when a point has no foot on the ray.
    static constexpr float NO_DISTANCE = 65278.0f;

    HalfLine() = default;

    // The ray from p in direction d degrees (d kept as given).
    void setByPointDir(Point p, float d);

    float getA() const { return a; }
    float getB() const { return b; }
    float getC() const { return c; }
    float getSlope() const { return slope; }
    Point getSource() const { return source; }
    float getDirection() const { return direction; }

    // Whether p lies on the ray (within ON_RAY_TOLERANCE), source included.
    bool checkPoint(Point p) const;
    // Crossing of the ray's line with line; true when it lies on the ray.
    bool getLineIntersect(const Line& line, Point& out) const;
    // Crossing of the two rays' lines; true when it lies on both rays.
    bool getHalfLineIntersect(const HalfLine& other, Point& out) const;
    // Distance from p to its foot on the ray; NO_DISTANCE when the foot is behind the source.
    float getPointDist(Point p) const;
    // Appends the crossings with the circle that lie on the ray (the larger y first); returns their number.
    int getCircleIntersect(const Circle& circle, std::vector<Point>& points) const;

private:
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float slope = 0.0f;
    Point source;
    float direction = 0.0f; // degrees, the way the ray runs
};

#endif
