/*
 * Keeps the Cartesian and polar forms of a vector in step. Changes that start from an angle set
 * the polar pair first and derive x and y from it; changes to x and y end with updatePolar().
 */
#include "foundation/Vector.h"

#include <iostream>

#include "foundation/Assert.h"
#include "foundation/Quotient.h"

void Vector::setAsPolar(float mag, float dir)
{
    magnitude = mag;
    direction = Degree::normalizeAngle(dir);
    x = magnitude * Degree::cos(direction);
    y = magnitude * Degree::sin(direction);
}

void Vector::rotate(float angle)
{
    // Starts from the stored magnitude rather than from x and y, so a negative magnitude keeps its
    // sign.
    direction = Degree::normalizeAngle(direction + angle);
    x = magnitude * Degree::cos(direction);
    y = magnitude * Degree::sin(direction);
}

void Vector::normalize()
{
    if (magnitude == 0.0f)
        return;
    x /= magnitude;
    y /= magnitude;
    updatePolar();
}

void Vector::setByDistDirChange(const Vector& rel, float distChange, float dirChange)
{
    double ux;
    double uy;
    if (rel.magnitude != 0.0f) {
        ux = static_cast<double>(rel.x) / rel.magnitude;
        uy = static_cast<double>(rel.y) / rel.magnitude;
    } else {
        // An object reported at distance 0 still has a seen direction; the
        // tangential part vanishes with the distance.
        ux = Degree::cos(rel.direction);
        uy = Degree::sin(rel.direction);
    }
    // Radians per cycle times distance: 10 degrees per cycle at distance 20 give about 3.49. It
    // acts along (-uy, ux), the line of sight turned by +90 degrees.
    const double w = dirChange * Degree::DEG_TO_RAD * rel.magnitude; // tangential speed
    x = static_cast<float>(distChange * ux - w * uy);
    y = static_cast<float>(distChange * uy + w * ux);
    updatePolar();
}

Vector& Vector::operator/=(float f)
{
    x = static_cast<float>(quotient(x, f));
    y = static_cast<float>(quotient(y, f));
    updatePolar();
    return *this;
}

Vector operator/(const Vector& v, float d)
{
    if (d == 0.0f) {
        std::cout << "Devision By Zero" << std::endl;
        ASSERT(d != 0.0f);
    }
    return Vector(v.getX() / d, v.getY() / d);
}

std::ostream& operator<<(std::ostream& os, const Vector& v)
{
    return os << '(' << v.getX() << ',' << v.getY() << ')';
}
