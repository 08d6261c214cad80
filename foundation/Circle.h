#ifndef FOUNDATION_CIRCLE_H
#define FOUNDATION_CIRCLE_H

#include <vector>

#include "foundation/Point.h"

class HalfLine;
class Line;

// A single-precision circle, used as a region test around a point.
class Circle
{
public:
    // How far, in metres, a point may lie from the circle and still count as on it.
    static constexpr float ON_CIRCLE_TOLERANCE = 0.001f;

    Circle() = default;
    Circle(Point c, float r) : center(c), radius(r) {}

    void setByCenterRadius(Point c, float r)
    {
        center = c;
        radius = r;
    }
    Point getCenter() const { return center; }
    float getRadius() const { return radius; }

    // Strictly inside: a point on the circle is outside.
    bool checkPointInArea(Point p) const { return center.getDistance(p) < radius; }
    // On the circle within ON_CIRCLE_TOLERANCE.
    bool checkPoint(Point p) const;
    // Same as line.getCircleIntersect(*this, points).
    int getLineIntersect(const Line& line, std::vector<Point>& points) const;
    // Same as ray.getCircleIntersect(*this, points).
    int getHalfLineIntersect(const HalfLine& ray, std::vector<Point>& points) const;

private:
    Point center;
    float radius = 0.0f; // metres
};

#endif
