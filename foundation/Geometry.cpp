/*
 * Supplies free-standing double-precision maths: degree-based trigonometry, interval and bisector
 * tests on angles, geometric series and quadratic equations. The functions keep no state. Series
 * functions given an unsuitable ratio write a message to standard error and still return a
 * computed result.
 */
#include "foundation/Geometry.h"

#include <cmath>
#include <iostream>

#include "foundation/Degree.h"
#include "foundation/Quotient.h"

int sign(double x)
{
    // Zero counts as negative here: the result is never 0.
    return x > 0 ? 1 : -1;
}

double max(double a, double b)
{
    return a > b ? a : b;
}

double min(double a, double b)
{
    return b > a ? a : b;
}

double Rad2Deg(double x)
{
    return x * 180.0 / PI;
}

double Deg2Rad(double x)
{
    return x * PI / 180.0;
}

double sinDeg(double angle)
{
    return std::sin(Deg2Rad(angle));
}

double cosDeg(double angle)
{
    return std::cos(Deg2Rad(angle));
}

double tanDeg(double angle)
{
    return std::tan(Deg2Rad(angle));
}

double atanDeg(double x)
{
    return Rad2Deg(std::atan(x));
}

double atan2Deg(double y, double x)
{
    if (std::fabs(y) < GEOMETRY_EPSILON && std::fabs(x) < GEOMETRY_EPSILON)
        return 0.0;
    return Rad2Deg(std::atan2(y, x));
}

double asinDeg(double x)
{
    // Clamping absorbs rounding: an argument such as 1.0000001 gives 90 instead of not-a-number.
    if (x >= 1.0)
        return 90.0;
    if (x <= -1.0)
        return -90.0;
    return Rad2Deg(std::asin(x));
}

double acosDeg(double x)
{
    if (x >= 1.0)
        return 0.0;
    if (x <= -1.0)
        return 180.0;
    return Rad2Deg(std::acos(x));
}

bool isAngInInterval(double ang, double min, double max)
{
    // Adds at most one turn, so angles are expected to be no lower than -360. An interval from -10
    // to 10 becomes 350 to 10, and 5 is then accepted by the wrapped test at the end.
    if (ang < 0)
        ang += 360;
    if (min < 0)
        min += 360;
    if (max < 0)
        max += 360;
    if (min < max)
        return min < ang && ang < max;
    return ang <= max || ang >= min;
}

double getBisectorTwoAngles(double angle1, double angle2)
{
    // Averages the two unit vectors instead of the angles, so 350 and 10 give about 0, not 180.
    // Opposite directions cancel out and have no bisector; they yield 0.
    const double s = (sinDeg(angle1) + sinDeg(angle2)) / 2.0;
    const double k = (cosDeg(angle1) + cosDeg(angle2)) / 2.0;
    if (std::fabs(s) < GEOMETRY_EPSILON && std::fabs(k) < GEOMETRY_EPSILON)
        return 0.0;
    return Degree::detail::foldHalfTurn(Rad2Deg(std::atan2(s, k)));
}

double Geometry::getLengthGeomSeries(double first, double ratio, double sum)
{
    if (ratio < 0)
        std::cerr << "(Geometry:getLengthGeomSeries): negative ratio" << std::endl;
    // This is ratio to the power of the length, from solving the sum formula. With first 1, ratio
    // 2 and sum 7 it is 8, and log 8 / log 2 gives length 3. A value of zero or less means no
    // length reaches the sum, reported as -1.
    const double temp = 1.0 + quotient(sum * (ratio - 1.0), first);
    if (temp <= 0)
        return -1.0;
    return quotient(std::log(temp), std::log(ratio));
}

double Geometry::getSumGeomSeries(double first, double ratio, double length)
{
    // The power is computed in single precision, so removing the casts would change results
    // slightly.
    const double power = std::pow(static_cast<float>(ratio), static_cast<float>(length));
    return quotient(first * (1.0 - power), 1.0 - ratio);
}

double Geometry::getSumInfGeomSeries(double first, double ratio)
{
    if (ratio > 1)
        std::cerr << "(Geometry:CalcLengthGeomSeries): series does not converge" << std::endl;
    return quotient(first, 1.0 - ratio);
}

double Geometry::getFirstGeomSeries(double sum, double ratio, double length)
{
    const double power = std::pow(static_cast<float>(ratio), static_cast<float>(length));
    // Inverts getSumGeomSeries: sum 7, ratio 2 and length 3 give -7 / -7 = 1.
    return quotient(sum * (1.0 - ratio), 1.0 - power);
}

double Geometry::getFirstInfGeomSeries(double sum, double ratio)
{
    if (ratio > 1)
        std::cerr << "(Geometry:getFirstInfGeomSeries):series does not converge" << std::endl;
    return sum * (1.0 - ratio);
}

int Geometry::abcFormula(double a, double b, double c, double* s1, double* s2)
{
    const double discriminant = b * b - 4.0 * a * c;
    // A discriminant this close to zero, on either side, counts as one double root, and s2 is left
    // untouched.
    if (std::fabs(discriminant) < GEOMETRY_EPSILON) {
        if (s1)
            *s1 = quotient(-b, 2.0 * a);
        return 1;
    }
    if (discriminant < 0)
        return 0;
    // With a positive, s1 receives the larger root: 1, -3, 2 has discriminant 1 and gives 2 and 1.
    // Either pointer may be null when the caller needs only the count.
    const double root = std::sqrt(discriminant);
    if (s1)
        *s1 = quotient(-b + root, 2.0 * a);
    if (s2)
        *s2 = quotient(-b - root, 2.0 * a);
    return 2;
}
