#ifndef FOUNDATION_GEOMETRY_H
#define FOUNDATION_GEOMETRY_H

// Double-precision helpers on numbers and degrees, and sums of geometric series
// (kick speeds: the first speed of a ball that must cover a distance).

constexpr double PI = 3.141592653589793;
// Tolerance of the double-precision geometry.
constexpr double GEOMETRY_EPSILON = 0.0001;

// 1 when x > 0, otherwise -1 (0 gives -1).
int sign(double x);
// a when a > b, otherwise b.
double max(double a, double b);
// a when b > a, otherwise b.
double min(double a, double b);

double Rad2Deg(double x);
double Deg2Rad(double x);
double sinDeg(double angle);
double cosDeg(double angle);
double tanDeg(double angle);
double atanDeg(double x);
// 0 when both coordinates are within GEOMETRY_EPSILON of 0, otherwise the direction in [-180, 180].
double atan2Deg(double y, double x);
// 90 for x >= 1, -90 for x <= -1, otherwise the arc sine in degrees.
double asinDeg(double x);
// 0 for x >= 1, 180 for x <= -1, otherwise the arc cosine in degrees.
double acosDeg(double x);
// Whether ang lies between min and max, each negative angle taken one turn up.
bool isAngInInterval(double ang, double min, double max);
// Direction halfway between two directions (of the sum of their unit vectors).
double getBisectorTwoAngles(double angle1, double angle2);

// Narrows [lo, hi], the parameters t along a line whose one coordinate is base + t * along, to
// where that coordinate lies within [low, high]; false when nothing is left. A line parallel
// to the bounds leaves [lo, hi] as it is, and is within them when base is.
inline bool clipToSlab(double base, double along, double low, double high, double& lo, double& hi)
{
    if (along > -1e-9 && along < 1e-9)
        return base >= low && base <= high;
    double a = (low - base) / along;
    double b = (high - base) / along;
    if (a > b)
    {
        const double t = a;
        a = b;
        b = t;
    }
    if (a > lo)
        lo = a;
    if (b < hi)
        hi = b;
    return lo <= hi;
}

// Sums of geometric series; a ratio of 1 gives non-finite values.
class Geometry
{
public:
    // Number of terms (not rounded) after which first, first*ratio, ... reaches sum; -1 when never.
    static double getLengthGeomSeries(double first, double ratio, double sum);
    static double getSumGeomSeries(double first, double ratio, double length);
    static double getSumInfGeomSeries(double first, double ratio);
    // First term of a series of length terms with that sum and ratio.
    static double getFirstGeomSeries(double sum, double ratio, double length);
    static double getFirstInfGeomSeries(double sum, double ratio);
    // Real roots of a*t^2 + b*t + c = 0; returns their number (0, 1 or 2).
    static int abcFormula(double a, double b, double c, double* s1, double* s2);
};

#endif
