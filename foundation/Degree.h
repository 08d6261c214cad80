#ifndef FOUNDATION_DEGREE_H
#define FOUNDATION_DEGREE_H

#include <cmath>

#include "foundation/Point.h"

// Angle helpers in degrees (counter-clockwise): folding into standard ranges, differences and trigonometry.
namespace Degree
{
constexpr double DEG_TO_RAD = 0.017453292519943295;
constexpr double RAD_TO_DEG = 57.29577951308232;

namespace detail
{
// Beyond this many degrees the folding loops would take too many steps; one
// exact remainder step brings the angle near the range first. fmod is exact,
// so the folded value is the same as the one the loops would reach.
constexpr double LARGE_ANGLE = 360.0 * 16.0;

// Folds into [-180, 180]; 180 and -180 stay as they are. A not-a-number
// angle stays not-a-number, an infinite one becomes not-a-number.
inline double foldHalfTurn(double a)
{
    if (!(std::fabs(a) <= LARGE_ANGLE))
        a = std::fmod(a, 360.0) + 0.0; // "+ 0.0" turns -0 into +0, as the loops would
    while (a < -180.0)
        a += 360.0;
    while (a > 180.0)
        a -= 360.0;
    return a;
}

// Folds into [0, 360); same guard as foldHalfTurn.
inline double foldFullTurn(double a)
{
    if (!(std::fabs(a) <= LARGE_ANGLE))
        a = std::fmod(a, 360.0) + 0.0;
    while (a < 0.0)
        a += 360.0;
    while (a >= 360.0)
        a -= 360.0;
    return a;
}
} // namespace detail

// Folds an angle into [-180, 180] by whole turns; 180 and -180 are kept.
inline float normalizeAngle(float a)
{
    if (a >= -180.0f && a <= 180.0f)
        return a;
    return static_cast<float>(detail::foldHalfTurn(a));
}

// Folds an angle into [0, 360) by whole turns.
float absoluteAngle(float a);

// Whether direction c lies on the counter-clockwise arc from a to b, ends included.
bool isBetween(float a, float b, float c);

// Signed difference a - b folded into [-180, 180].
float getDeltaAngle(float a, float b);

// Signed angle at p2 from the ray towards p3 to the ray towards p1, in [-180, 180].
float getDegree(Point p1, Point p2, Point p3);

inline float sin(float a) { return static_cast<float>(std::sin(a * DEG_TO_RAD)); }
inline float cos(float a) { return static_cast<float>(std::cos(a * DEG_TO_RAD)); }
inline float tan(float a) { return static_cast<float>(std::tan(a * DEG_TO_RAD)); }
float cot(float a);

// Inverse functions in degrees; arcSin/arcCos do not clamp (outside [-1, 1] gives NaN).
inline float arcSin(float x) { return static_cast<float>(std::asin(static_cast<double>(x)) * RAD_TO_DEG); }
inline float arcCos(float x) { return static_cast<float>(std::acos(static_cast<double>(x)) * RAD_TO_DEG); }
inline float arcTan(float x) { return static_cast<float>(std::atan(static_cast<double>(x)) * RAD_TO_DEG); }
float arcCot(float x);

// Direction of (x, y) in degrees, in [-180, 180]; (0, 0) of either zero sign gives 0.
inline float arcTan2(float y, float x)
{
    if (x == 0.0f && y == 0.0f)
        return 0.0f;
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)) * RAD_TO_DEG);
}

// Same value as arcTan2(y, x).
inline float arcCot2(float y, float x) { return arcTan2(y, x); }
} // namespace Degree

#endif
