/*
 * Does plane geometry in double precision, with angles in degrees. Polar input is converted at
 * once, so only x and y are stored; rotation and the two frame changes go through polar form and
 * back. Those changes, setMagnitude and the compound operators alter the object itself.
 */
#include "foundation/VecPosition.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "foundation/Degree.h"
#include "foundation/Quotient.h"

void VecPosition::setVecPosition(double a, double b, CoordSystemT cs)
{
    if (cs == CS_CARTESIAN) {
        x = a;
        y = b;
    } else {
        *this = getVecPositionFromPolar(a, b);
    }
}

VecPosition VecPosition::getVecPositionFromPolar(double r, double phi)
{
    const double radians = Deg2Rad(phi);
    return VecPosition(r * std::cos(radians), r * std::sin(radians));
}

double VecPosition::normalizeAngle(double angle)
{
    // The folding of whole turns gives the same value whichever loop runs first.
    return Degree::detail::foldHalfTurn(angle);
}

double VecPosition::getMagnitude() const
{
    return std::sqrt(x * x + y * y);
}

double VecPosition::getDirection() const
{
    return atan2Deg(y, x);
}

double VecPosition::getDistanceTo(const VecPosition& p) const
{
    return (*this - p).getMagnitude();
}

VecPosition VecPosition::setMagnitude(double m)
{
    // A vector too short to have a usable direction stays unchanged, so the result need not have
    // length m. Otherwise (3, 4) with m = 10 is scaled by 2 to (6, 8).
    const double length = getMagnitude();
    if (length > GEOMETRY_EPSILON)
        *this *= m / length;
    return *this;
}

// The summed direction may pass 180 degrees, since sine and cosine need no folded angle.
VecPosition VecPosition::rotate(double angle)
{
    *this = getVecPositionFromPolar(getMagnitude(), getDirection() + angle);
    return *this;
}

// Shifts first, then turns back: with origin (1, 0) and angle 90, (1, 2) becomes (0, 2) and then
// about (2, 0).
VecPosition VecPosition::globalToRelative(const VecPosition& origin, double angle)
{
    *this -= origin;
    return rotate(-angle);
}

VecPosition VecPosition::relativeToGlobal(const VecPosition& origin, double angle)
{
    // Undoes globalToRelative in reverse order; adding the origin before the turn would rotate the
    // origin too.
    rotate(angle);
    *this += origin;
    return *this;
}

VecPosition VecPosition::getVecPositionOnLineFraction(const VecPosition& p, double f) const
{
    // The fraction is not clamped: 0.25 from (0, 0) to (8, 4) gives (2, 1), and values outside 0
    // to 1 lie beyond the ends.
    return *this * (1.0 - f) + p * f;
}

VecPosition VecPosition::operator/(const VecPosition& p) const
{
    return VecPosition(quotient(x, p.x), quotient(y, p.y));
}

VecPosition VecPosition::operator/(const double& d) const
{
    return VecPosition(quotient(x, d), quotient(y, d));
}

VecPosition& VecPosition::operator+=(const VecPosition& p)
{
    x += p.x;
    y += p.y;
    return *this;
}

VecPosition& VecPosition::operator-=(const VecPosition& p)
{
    x -= p.x;
    y -= p.y;
    return *this;
}

VecPosition& VecPosition::operator*=(const VecPosition& p)
{
    x *= p.x;
    y *= p.y;
    return *this;
}

VecPosition& VecPosition::operator/=(const VecPosition& p)
{
    *this = *this / p;
    return *this;
}

VecPosition& VecPosition::operator+=(const double& d)
{
    x += d;
    y += d;
    return *this;
}

VecPosition& VecPosition::operator-=(const double& d)
{
    x -= d;
    y -= d;
    return *this;
}

VecPosition& VecPosition::operator*=(const double& d)
{
    x *= d;
    y *= d;
    return *this;
}

VecPosition& VecPosition::operator/=(const double& d)
{
    *this = *this / d;
    return *this;
}

void VecPosition::show(CoordSystemT cs) const
{
    if (cs == CS_CARTESIAN)
        std::cout << "( " << x << ", " << y << " )" << std::endl;
    else
        std::cout << "( r: " << getMagnitude() << ", phi: " << getDirection() << "  )";
}

std::string VecPosition::str(CoordSystemT cs) const
{
    // A finite double printed with %f takes at most 317 characters, so two of them and the text
    // fit.
    char buffer[1024];
    if (cs == CS_CARTESIAN)
        std::snprintf(buffer, sizeof(buffer), "( %f, %f )", x, y);
    else
        std::snprintf(buffer, sizeof(buffer), "( r: %f, phi: %f )", getMagnitude(), getDirection());
    return buffer;
}

std::ostream& operator<<(std::ostream& os, const VecPosition& p)
{
    return os << "( " << p.getX() << ", " << p.getY() << " )";
}
