#ifndef FOUNDATION_VECTOR_H
#define FOUNDATION_VECTOR_H

#include <cmath>
#include <ostream>

#include "foundation/Degree.h"
#include "foundation/Point.h"

// A single-precision 2-D vector (velocity, offset, relative position) that keeps
// its Cartesian and polar forms (magnitude, direction in degrees) up to date together.
class Vector
{
public:
    // Zero vector; callers assign before they read.
    Vector() = default;
    Vector(float vx, float vy) : x(vx), y(vy) { updatePolar(); }
    Vector(const Point& p) : x(p.x), y(p.y) { updatePolar(); }

    void setAsCartesian(float vx, float vy)
    {
        x = vx;
        y = vy;
        updatePolar();
    }
    // Keeps a negative magnitude as given (the vector then points opposite to direction).
    void setAsPolar(float mag, float dir);
    void setByPoints(Point from, Point to)
    {
        x = to.x - from.x;
        y = to.y - from.y;
        updatePolar();
    }
    // Velocity of a seen object relative to the observer from the see message's
    // distance change (metres per cycle) and direction change (degrees per cycle);
    // rel is the object's relative position in global orientation.
    void setByDistDirChange(const Vector& rel, float distChange, float dirChange);

    // Turns by angle degrees; magnitude unchanged.
    void rotate(float angle);
    // Scales to length 1; the zero vector is left unchanged.
    void normalize();

    Vector& operator+=(const Vector& v)
    {
        x += v.x;
        y += v.y;
        updatePolar();
        return *this;
    }
    Vector& operator-=(const Vector& v)
    {
        x -= v.x;
        y -= v.y;
        updatePolar();
        return *this;
    }
    Vector& operator*=(float f)
    {
        x *= f;
        y *= f;
        updatePolar();
        return *this;
    }
    // No check of f: 0 gives the IEEE infinities or not-a-number.
    Vector& operator/=(float f);

    float getX() const { return x; }
    float getY() const { return y; }
    float getMagnitude() const { return magnitude; }
    float getDirection() const { return direction; }

    operator Point() const { return Point(x, y); }
    Point asPoint() const { return Point(x, y); }

    // Distance between the end points of the two vectors.
    float getDistanceTo(const Vector& other) const
    {
        return static_cast<float>(std::hypot(static_cast<double>(x - other.x),
                                             static_cast<double>(y - other.y)));
    }

private:
    void updatePolar()
    {
        magnitude = static_cast<float>(std::hypot(static_cast<double>(x), static_cast<double>(y)));
        direction = Degree::normalizeAngle(Degree::arcTan2(y, x));
    }

    float x = 0.0f;
    float y = 0.0f;
    float magnitude = 0.0f;
    float direction = 0.0f; // degrees, in [-180, 180]
};

inline Vector operator+(const Vector& a, const Vector& b) { return Vector(a.getX() + b.getX(), a.getY() + b.getY()); }
inline Vector operator-(const Vector& a, const Vector& b) { return Vector(a.getX() - b.getX(), a.getY() - b.getY()); }
inline Vector operator*(const Vector& v, float f) { return Vector(v.getX() * f, v.getY() * f); }
// A zero divisor is a broken invariant: reports "Devision By Zero" and stops the process.
Vector operator/(const Vector& v, float d);
inline Vector operator-(const Vector& v) { return Vector(-v.getX(), -v.getY()); }
inline Vector operator+(const Vector& v) { return Vector(v.getX(), v.getY()); }

// Writes "(x,y)" like Point; magnitude and direction are not written.
std::ostream& operator<<(std::ostream& os, const Vector& v);

#endif
