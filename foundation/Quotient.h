#ifndef FOUNDATION_QUOTIENT_H
#define FOUNDATION_QUOTIENT_H

#include <cmath>
#include <limits>

// The IEEE quotient n / d without dividing by zero: a zero divisor gives the
// infinity of the combined signs, or not-a-number for 0/0 and NaN/0. Degenerate
// geometry (parallel lines, equal points) relies on these values.
inline double quotient(double n, double d)
{
    if (d != 0.0)
        return n / d;
    if (n == 0.0 || std::isnan(n))
        return std::numeric_limits<double>::quiet_NaN();
    const bool negative = std::signbit(n) != std::signbit(d);
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

#endif
