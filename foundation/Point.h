#ifndef FOUNDATION_POINT_H
#define FOUNDATION_POINT_H

#include <ostream>

// A position on the field in metres (single precision); the field centre is the origin.
class Point
{
public:
    float x = 0.0f; // metres
    float y = 0.0f; // metres

    Point() = default;
    Point(float px, float py) : x(px), y(py) {}

    float getX() const { return x; }
    float getY() const { return y; }
    void setX(float px) { x = px; }
    void setY(float py) { y = py; }

    // Euclidean distance in metres.
    float getDistance(const Point& other) const;
    // Distance in metres from the nearest point of the segment from `a` to `b` (from `a`
    // when the two are the same).
    float getDistanceToSegment(const Point& a, const Point& b) const;
};

// Writes "(x,y)" in the stream's current number format.
std::ostream& operator<<(std::ostream& os, const Point& p);

#endif
