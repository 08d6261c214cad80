#ifndef FOUNDATION_VECPOSITION_H
#define FOUNDATION_VECPOSITION_H

#include <ostream>
#include <string>

#include "foundation/Geometry.h"
#include "foundation/Point.h"
#include "foundation/Vector.h"

// How a pair of numbers is read: x and y, or magnitude and direction in degrees (every non-zero value).
enum CoordSystemT : int
{
    CS_CARTESIAN = 0,
    CS_POLAR = 1
};

// A double-precision position or offset (x, y) in metres, for the pass and positioning geometry.
class VecPosition
{
public:
    VecPosition() = default;
    VecPosition(double a, double b, CoordSystemT cs = CS_CARTESIAN) { setVecPosition(a, b, cs); }
    // Widening from the single-precision set is exact, so it is implicit.
    VecPosition(const Vector& v) : x(v.getX()), y(v.getY()) {}
    VecPosition(const Point& p) : x(p.x), y(p.y) {}

    // Narrowing to single precision is explicit.
    explicit operator Vector() const { return Vector(static_cast<float>(x), static_cast<float>(y)); }
    explicit operator Point() const { return Point(static_cast<float>(x), static_cast<float>(y)); }

    void setVecPosition(double a, double b, CoordSystemT cs = CS_CARTESIAN);
    static VecPosition getVecPositionFromPolar(double r, double phi);
    // Folds into [-180, 180] by whole turns, keeping both ends (huge or
    // non-finite angles take one remainder step; not-a-number stays so).
    static double normalizeAngle(double angle);

    double getX() const { return x; }
    double getY() const { return y; }
    bool setX(double nx)
    {
        x = nx;
        return true;
    }
    bool setY(double ny)
    {
        y = ny;
        return true;
    }

    double getMagnitude() const;
    // Degrees; 0 when both coordinates are within GEOMETRY_EPSILON of 0.
    double getDirection() const;
    double getDistanceTo(const VecPosition& p) const;
    // Scales to length m when the length exceeds GEOMETRY_EPSILON.
    VecPosition setMagnitude(double m);
    VecPosition normalize() { return setMagnitude(1.0); }
    // Turns about the origin by angle degrees; changes this position and returns it.
    VecPosition rotate(double angle);
    VecPosition globalToRelative(const VecPosition& origin, double angle);
    VecPosition relativeToGlobal(const VecPosition& origin, double angle);
    // (1 - f) * this + f * p.
    VecPosition getVecPositionOnLineFraction(const VecPosition& p, double f) const;

    bool isInFrontOf(const VecPosition& p) const { return x > p.x; }
    bool isInFrontOf(const double& d) const { return x > d; }
    bool isBehindOf(const VecPosition& p) const { return x < p.x; }
    bool isBehindOf(const double& d) const { return x < d; }
    bool isLeftOf(const VecPosition& p) const { return y < p.y; }
    bool isLeftOf(const double& d) const { return y < d; }
    bool isRightOf(const VecPosition& p) const { return y > p.y; }
    bool isRightOf(const double& d) const { return y > d; }
    bool isBetweenX(const VecPosition& p1, const VecPosition& p2) const { return p1.x < x && x < p2.x; }
    bool isBetweenX(const double& d1, const double& d2) const { return d1 < x && x < d2; }
    bool isBetweenY(const VecPosition& p1, const VecPosition& p2) const { return p1.y < y && y < p2.y; }
    bool isBetweenY(const double& d1, const double& d2) const { return d1 < y && y < d2; }

    VecPosition& operator=(const double& d)
    {
        x = d;
        y = d;
        return *this;
    }
    VecPosition operator-() const { return VecPosition(-x, -y); }
    VecPosition operator+(const VecPosition& p) const { return VecPosition(x + p.x, y + p.y); }
    VecPosition operator-(const VecPosition& p) const { return VecPosition(x - p.x, y - p.y); }
    VecPosition operator*(const VecPosition& p) const { return VecPosition(x * p.x, y * p.y); }
    VecPosition operator/(const VecPosition& p) const;
    VecPosition operator+(const double& d) const { return VecPosition(x + d, y + d); }
    VecPosition operator-(const double& d) const { return VecPosition(x - d, y - d); }
    VecPosition operator*(const double& d) const { return VecPosition(x * d, y * d); }
    // No check of d: 0 gives the IEEE infinities or not-a-number.
    VecPosition operator/(const double& d) const;
    VecPosition& operator+=(const VecPosition& p);
    VecPosition& operator-=(const VecPosition& p);
    VecPosition& operator*=(const VecPosition& p);
    VecPosition& operator/=(const VecPosition& p);
    VecPosition& operator+=(const double& d);
    VecPosition& operator-=(const double& d);
    VecPosition& operator*=(const double& d);
    VecPosition& operator/=(const double& d);
    bool operator==(const VecPosition& p) const { return x == p.x && y == p.y; }
    bool operator==(const double& d) const { return x == d && y == d; }
    bool operator!=(const VecPosition& p) const { return !(*this == p); }
    bool operator!=(const double& d) const { return !(*this == d); }

    // Writes "( r: <m>, phi: <d>  )" (polar, no line end) or "( x, y )" and a line end to standard output.
    void show(CoordSystemT cs = CS_CARTESIAN) const;
    // "( r: %f, phi: %f )" or "( %f, %f )".
    std::string str(CoordSystemT cs = CS_CARTESIAN) const;

private:
    double x = 0.0;
    double y = 0.0;
};

// Writes "( x, y )" in the stream's number format.
std::ostream& operator<<(std::ostream& os, const VecPosition& p);

#endif
