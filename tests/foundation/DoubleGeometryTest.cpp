/*
 * Checks the double precision geometry: angle helpers, geometric series and quadratic roots, and
 * the position, circle, line and rectangle types built around VecPosition. Most tests are tables
 * whose rows hold inputs and expected results, with SCOPED_TRACE naming the failing row.
 * Degenerate input gets much of the attention, since callers receive fixed fallback values, counts
 * or non-finite numbers for it rather than exceptions. Angles are in degrees, and the tests that
 * capture standard output or error compare the text exactly.
 */
#include "foundation/Circle2d.h"
#include "foundation/Geometry.h"
#include "foundation/LineQor.h"
#include "foundation/Rect.h"
#include "foundation/VecPosition.h"

#include <cmath>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

namespace
{
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Compares both coordinates within tolerance. A tolerance of 0 demands exact equality.
void expectNear(const VecPosition& actual, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.getX(), x, tolerance);
    EXPECT_NEAR(actual.getY(), y, tolerance);
}

TEST(GeometryFunctions, TiesAndLimits)
{
    // Zero of either sign counts as negative here, so sign never returned 0 in these cases.
    EXPECT_EQ(sign(0.0), -1);
    EXPECT_EQ(sign(-0.0), -1);
    EXPECT_EQ(sign(1e-300), 1);
    EXPECT_EQ(max(2.0, 2.0), 2.0);
    EXPECT_EQ(min(2.0, 2.0), 2.0);
    EXPECT_EQ(max(-1.0, 3.0), 3.0);
    EXPECT_EQ(min(-1.0, 3.0), -1.0);

    struct Case
    {
        const char* name;
        double actual, expected;
    };
    // The inverse functions clamp: 1.5 is treated as 1, giving 90 for asinDeg and 0 for acosDeg.
    // atan2Deg returns 0 when both arguments are tiny, where the plain function would give 135 for
    // this row. The bisector follows directions, not numbers: 170 and -170 give 180, although
    // their average is 0. Opposite directions cancel out and give 0.
    const Case cases[] = {
        {"asinDeg above range", asinDeg(1.5), 90},
        {"asinDeg below range", asinDeg(-1.5), -90},
        {"asinDeg", asinDeg(0.5), 30},
        {"acosDeg above range", acosDeg(1.5), 0},
        {"acosDeg below range", acosDeg(-2), 180},
        {"acosDeg", acosDeg(0.5), 60},
        {"atan2Deg near origin", atan2Deg(0.00005, -0.00005), 0},
        {"atan2Deg half turn", atan2Deg(0, -1), 180},
        {"atan2Deg", atan2Deg(1, 1), 45},
        {"atanDeg", atanDeg(1), 45},
        {"Rad2Deg", Rad2Deg(PI), 180},
        {"Deg2Rad", Deg2Rad(90), PI / 2},
        {"sinDeg", sinDeg(30), 0.5},
        {"cosDeg", cosDeg(60), 0.5},
        {"tanDeg", tanDeg(45), 1},
        {"bisector", getBisectorTwoAngles(10, 50), 30},
        {"bisector across the half turn", getBisectorTwoAngles(170, -170), 180},
        {"bisector of opposite directions", getBisectorTwoAngles(0, 180), 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(row.actual, row.expected, 1e-9);
    }
}

TEST(GeometryFunctions, AngleInInterval)
{
    struct Case
    {
        double ang, min, max;
        bool expected;
    };
    // Angles are compared as directions, so -10 lies in 350 to 10. The ends are treated
    // differently: an interval that does not pass through 0 excludes them, as 0 and 90 show for 0
    // to 90, while one that passes through 0 includes them.
    const Case cases[] = {
        {45, 0, 90, true},   {0, 0, 90, false},  {90, 0, 90, false}, {-10, 350, 10, true},
        {350, 350, 10, true}, {10, 350, 10, true}, {180, 350, 10, false}, {-90, -180, 0, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.ang << " in " << row.min << ".." << row.max);
        EXPECT_EQ(isAngInInterval(row.ang, row.min, row.max), row.expected);
    }
}

// Narrows lo and hi to those parameters t for which base + along * t lies between the two bounds,
// here 2 and 6. For base 0 and along 2 that is t from 1 to 3. For base 8 and along -2 the position
// falls from 6 to 2 over the same t, so the two limits must be swapped.
TEST(GeometryFunctions, ClipToSlabNarrowsTheParametersWithinBounds)
{
    struct Case
    {
        const char* name;
        double base, along, lo, hi;
        bool kept;
        double newLo, newHi;
    };
    // A false result can leave the range crossed: in the fourth row lo rises to 1 while hi stays
    // 0.5. With along equal to 0 there is no t to solve for, so the range stays as it was and base
    // alone decides.
    const Case cases[] = {
        {"crossing forwards", 0.0, 2.0, 0.0, 10.0, true, 1.0, 3.0},   // within [2, 6]
        {"crossing backwards", 8.0, -2.0, 0.0, 10.0, true, 1.0, 3.0},
        {"cut short by the range", 0.0, 2.0, 0.0, 2.0, true, 1.0, 2.0},
        {"out of reach", 0.0, 2.0, 0.0, 0.5, false, 1.0, 0.5},
        {"parallel within", 4.0, 0.0, 0.0, 10.0, true, 0.0, 10.0},
        {"parallel outside", 7.0, 0.0, 0.0, 10.0, false, 0.0, 10.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The function changes lo and hi in place, so it works on copies of the row.
        double lo = row.lo;
        double hi = row.hi;
        EXPECT_EQ(clipToSlab(row.base, row.along, 2.0, 6.0, lo, hi), row.kept);
        EXPECT_DOUBLE_EQ(lo, row.newLo);
        EXPECT_DOUBLE_EQ(hi, row.newHi);
    }
}

TEST(GeometrySeries, SumsAndTermsOfGeometricSeries)
{
    struct Case
    {
        const char* name;
        double actual, expected;
    };
    // The length is the number of terms that reach a sum: 1 + 2 + 4 = 7 takes three. With first
    // term 1 and ratio 0.5 the sum stays below 2, so 3 is never reached and the answer is -1. For
    // an infinite series the first term is sum * (1 - ratio), 10 * 0.5 = 5.
    const Case cases[] = {
        {"length", Geometry::getLengthGeomSeries(1, 2, 7), 3},
        {"length shrinking", Geometry::getLengthGeomSeries(1, 0.5, 1.75), 3},
        {"length never reached", Geometry::getLengthGeomSeries(1, 0.5, 3), -1},
        {"first of infinite", Geometry::getFirstInfGeomSeries(10, 0.5), 5},
        {"first", Geometry::getFirstGeomSeries(7, 2, 3), 1},
        {"sum", Geometry::getSumGeomSeries(1, 2, 3), 7},
        {"sum of infinite", Geometry::getSumInfGeomSeries(5, 0.5), 10},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(row.actual, row.expected, 1e-6);
    }
}

// A ratio of 1 makes 1 - ratio zero. The finite formulas then end in 0/0, which is NaN, while the
// infinite sum is 5/0 and so infinite. The first term multiplies by that zero instead and gives 0.
TEST(GeometrySeries, RatioOfOneGivesNonFiniteValues)
{
    EXPECT_TRUE(std::isnan(Geometry::getLengthGeomSeries(1, 1, 7)));
    EXPECT_TRUE(std::isnan(Geometry::getFirstGeomSeries(7, 1, 3)));
    EXPECT_TRUE(std::isnan(Geometry::getSumGeomSeries(1, 1, 3)));
    EXPECT_EQ(Geometry::getSumInfGeomSeries(5, 1), kInf);
    EXPECT_EQ(Geometry::getFirstInfGeomSeries(5, 1), 0.0);
}

TEST(GeometrySeries, ReportsDivergenceAndNegativeRatioOnStandardError)
{
    testing::internal::CaptureStderr();
    const double first = Geometry::getFirstInfGeomSeries(1, 2);
    const double sum = Geometry::getSumInfGeomSeries(1, 2);
    // The return value is dropped because only the report about the negative ratio matters here.
    Geometry::getLengthGeomSeries(1, -0.5, 0.5);
    EXPECT_EQ(first, -1.0); // the values are returned all the same
    EXPECT_EQ(sum, -1.0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "(Geometry:getFirstInfGeomSeries):series does not converge\n"
              "(Geometry:CalcLengthGeomSeries): series does not converge\n"
              "(Geometry:getLengthGeomSeries): negative ratio\n");
}

TEST(GeometrySeries, QuadraticRoots)
{
    struct Case
    {
        const char* name;
        double a, b, c;
        int count;
        double s1, s2;
    };
    // The larger root comes first in s1. With a = 0 the formula still sees a positive
    // discriminant, 2 * 2 - 0 = 4, and reports two roots: (-2 + 2) / 0 is NaN and (-2 - 2) / 0 is
    // minus infinity.
    const Case cases[] = {
        {"two", 1, -3, 2, 2, 2, 1},
        {"double", 1, -2, 1, 1, 1, 0},
        {"none", 1, 0, 1, 0, 0, 0},
        {"linear, a = 0", 0, 2, -4, 2, kNaN, -kInf},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        double s1 = 0;
        double s2 = 0;
        EXPECT_EQ(Geometry::abcFormula(row.a, row.b, row.c, &s1, &s2), row.count);
        // A NaN compares unequal to everything, so a row with a non-finite s1 has that root left
        // unchecked.
        if (row.count >= 1 && std::isfinite(row.s1)) {
            EXPECT_NEAR(s1, row.s1, 1e-12);
        }
        if (row.count == 2 && std::isfinite(row.s2)) {
            EXPECT_NEAR(s2, row.s2, 1e-12);
        }
        // Infinities need EXPECT_EQ, because EXPECT_NEAR would subtract them and get NaN.
        if (row.count == 2 && !std::isfinite(row.s2)) {
            EXPECT_EQ(s2, row.s2);
        }
    }
}

TEST(VecPosition, BuildsFromCartesianOrPolarPairs)
{
    // A polar pair is length first, then angle in degrees: length 2 at 90 is the point (0, 2).
    expectNear(VecPosition(2, 90, CS_POLAR), 0, 2);
    expectNear(VecPosition(2, 90, CS_CARTESIAN), 2, 90);
    expectNear(VecPosition(2, 90, static_cast<CoordSystemT>(7)), 0, 2); // any non-zero is polar
    expectNear(VecPosition::getVecPositionFromPolar(2, 180), -2, 0);
    expectNear(VecPosition(), 0, 0);
    expectNear(VecPosition(Vector(1.5f, -2.25f)), 1.5, -2.25);
    expectNear(VecPosition(Point(3, 4)), 3, 4);
    const Point back = static_cast<Point>(VecPosition(1.25, -0.5));
    // 1.25 has an exact float form, so narrowing from double loses nothing and exact comparison
    // works.
    EXPECT_EQ(back.getX(), 1.25f);
    const Vector asVector = static_cast<Vector>(VecPosition(3, 4));
    EXPECT_FLOAT_EQ(asVector.getMagnitude(), 5.0f);
}

TEST(VecPosition, MagnitudeDirectionAndRotation)
{
    EXPECT_DOUBLE_EQ(VecPosition(3, 4).getMagnitude(), 5);
    EXPECT_DOUBLE_EQ(VecPosition(3, 4).getDistanceTo(VecPosition(0, 0)), 5);
    EXPECT_DOUBLE_EQ(VecPosition(0, -1).getDirection(), -90);
    // Both coordinates are tiny, so the direction is 0 and not 45, the same cutoff as in atan2Deg.
    EXPECT_EQ(VecPosition(0.00005, 0.00005).getDirection(), 0);

    VecPosition p(1, 0);
    // rotate changes p itself and also returns the turned position.
    const VecPosition returned = p.rotate(90);
    expectNear(p, 0, 1);
    expectNear(returned, 0, 1);

    // Near the origin the direction reads as 0, so the turned position lies at 90.
    VecPosition tiny(0.00001, 0.00001);
    const double magnitude = tiny.getMagnitude();
    tiny.rotate(90);
    expectNear(tiny, 0, magnitude, 1e-15);

    VecPosition scaled(3, 4);
    scaled.setMagnitude(10);
    expectNear(scaled, 6, 8);
    VecPosition small(0.00005, 0);
    small.normalize();
    expectNear(small, 0.00005, 0, 0); // too short to scale

    // The origin is subtracted first, then the position is turned back by the angle: (2, 1) - (1,
    // 1) = (1, 0), turned by -90, is (0, -1). relativeToGlobal undoes this in the reverse order,
    // turning first and then adding the origin.
    VecPosition relative(2, 1);
    relative.globalToRelative(VecPosition(1, 1), 90);
    expectNear(relative, 0, -1);
    relative.relativeToGlobal(VecPosition(1, 1), 90);
    expectNear(relative, 2, 1);

    expectNear(VecPosition(0, 0).getVecPositionOnLineFraction(VecPosition(10, -4), 0.25), 2.5, -1);
}

TEST(VecPosition, NormalizeAngleKeepsEndsAndSurvivesHugeAngles)
{
    struct Case
    {
        double in, expected;
    };
    // Both ends of the range stay as they are, as in the float version. The last row is a billion
    // turns plus 10, which a double holds exactly.
    const Case cases[] = {
        {350, -10}, {180, 180}, {-180, -180}, {540, 180}, {-540, -180}, {181, -179}, {-720, 0}, {360e9 + 10, 10},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.in);
        EXPECT_EQ(VecPosition::normalizeAngle(row.in), row.expected);
    }
    EXPECT_TRUE(std::isnan(VecPosition::normalizeAngle(kInf)));
    EXPECT_TRUE(std::isnan(VecPosition::normalizeAngle(kNaN)));
}

TEST(VecPosition, ArithmeticAndComparisons)
{
    VecPosition p(1, 2);
    expectNear(p + VecPosition(1, 1), 2, 3);
    expectNear(p - VecPosition(1, 1), 0, 1);
    expectNear(p * VecPosition(3, 4), 3, 8);
    expectNear(p / VecPosition(2, 4), 0.5, 0.5);
    expectNear(p + 1.0, 2, 3);
    expectNear(p - 1.0, 0, 1);
    expectNear(p * 2.0, 2, 4);
    expectNear(p / 2.0, 0.5, 1);
    expectNear(-p, -1, -2);
    // The steps build on each other: (1, 2) becomes (2, 3), then (1.5, 2.5), then (3, 5), and
    // dividing by (3, 1) gives (1, 5).
    p += VecPosition(1, 1);
    p -= 0.5;
    p *= 2.0;
    p /= VecPosition(3, 1);
    expectNear(p, 1, 5);
    // Assigning a plain number sets both coordinates to it, and comparing with one asks that both
    // equal it.
    p = 4.0;
    EXPECT_TRUE(p == 4.0);
    EXPECT_TRUE(p == VecPosition(4, 4));
    // Equality has no tolerance: a difference of 1e-7 is enough to make positions unequal.
    EXPECT_TRUE(p != VecPosition(4, 4.0000001));
    EXPECT_TRUE(p != 5.0);
    EXPECT_TRUE(p.setX(1));
    EXPECT_TRUE(p.setY(-1));

    // Division by zero is not trapped but follows floating point rules: with p at (1, -1) it gives
    // infinities of matching sign, and 0/0 gives NaN.
    const VecPosition q = p / 0.0;
    EXPECT_EQ(q.getX(), kInf);
    EXPECT_EQ(q.getY(), -kInf);
    EXPECT_TRUE(std::isnan((VecPosition(0, 0) / 0.0).getX()));

    // In front means a larger x, and left means a smaller y. The comparisons are strict, so x = 1
    // is neither in front of 1 nor between 1 and 2.
    const VecPosition at(1, 1);
    EXPECT_TRUE(at.isInFrontOf(VecPosition(0, 5)));
    EXPECT_FALSE(at.isInFrontOf(1.0));
    EXPECT_TRUE(at.isBehindOf(2.0));
    EXPECT_TRUE(at.isLeftOf(VecPosition(0, 2)));
    EXPECT_TRUE(at.isRightOf(0.5));
    EXPECT_TRUE(at.isBetweenX(0.0, 2.0));
    EXPECT_FALSE(at.isBetweenX(VecPosition(1, 0), VecPosition(2, 0)));
    EXPECT_TRUE(at.isBetweenY(VecPosition(0, 0), VecPosition(0, 2)));
}

TEST(VecPosition, TextForms)
{
    std::ostringstream os;
    // The stream operator uses the stream's own number format, while str writes six decimals.
    os << VecPosition(1.5, -2);
    EXPECT_EQ(os.str(), "( 1.5, -2 )");
    EXPECT_EQ(VecPosition(1.5, -2).str(), "( 1.500000, -2.000000 )");
    EXPECT_EQ(VecPosition(0, 2).str(CS_POLAR), "( r: 2.000000, phi: 90.000000 )");
    // Six-decimal notation writes 1e300 with 301 digits before the point, so two such coordinates
    // need well over 600 characters and still have to stay below 1024.
    EXPECT_LT(VecPosition(1e300, -1e300).str().size(), 1024u);

    testing::internal::CaptureStdout();
    VecPosition(1, 2).show();
    VecPosition(0, 2).show(CS_POLAR);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "( 1, 2 )\n( r: 2, phi: 90  )");
}

TEST(Circle2d, RadiusIsNeverNegative)
{
    EXPECT_EQ(Circle2d(VecPosition(0, 0), -3).getRadius(), 0.0);
    const Circle2d fresh;
    // A default circle is centred far from the origin at (-1000, -1000) with radius 0.
    expectNear(fresh.getCenter(), -1000, -1000);
    EXPECT_EQ(fresh.getRadius(), 0.0);

    Circle2d c;
    // The setters answer whether the radius was positive. With a false answer the radius is 0, so
    // the negative radius below replaces the earlier 2.
    EXPECT_FALSE(c.setRadius(0));
    EXPECT_TRUE(c.setCircle(VecPosition(1, 1), 2));
    EXPECT_FALSE(c.setCircle(VecPosition(1, 1), -2));
    EXPECT_EQ(c.getRadius(), 0.0);
    EXPECT_TRUE(c.setRadius(2));
    EXPECT_NEAR(c.getCircumference(), 4 * PI, 1e-12);
    EXPECT_NEAR(c.getArea(), 4 * PI, 1e-12);
    EXPECT_TRUE(c.isInside(VecPosition(2, 2)));
    EXPECT_FALSE(c.isInside(VecPosition(3, 1))); // on the circle

    std::ostringstream os;
    c.show(os);
    EXPECT_EQ(os.str(), "c:( 1, 1 ), r:2");
}

TEST(Circle2d, CrossingsOfTwoCircles)
{
    struct Case
    {
        const char* name;
        Circle2d first, second;
        int count;
        double x1, y1, x2, y2;
    };
    // Unit circles one apart cross halfway between the centres, at x = 0.5, so the height is the
    // root of 1 - 0.25.
    const double s = std::sqrt(0.75);
    // The first point lies to the left when looking from the first centre to the second, so
    // swapping the circles swaps the points. Circles that do not meet return 0 but still write
    // both points, here the same one on the line between the centres.
    const Case cases[] = {
        {"touching", {{0, 0}, 1}, {{2, 0}, 1}, 1, 1, 0, 1, 0},
        {"crossing", {{0, 0}, 1}, {{1, 0}, 1}, 2, 0.5, s, 0.5, -s},
        {"crossing seen the other way", {{1, 0}, 1}, {{0, 0}, 1}, 2, 0.5, -s, 0.5, s},
        {"apart: points on the way between", {{0, 0}, 1}, {{4, 0}, 1}, 0, 2, 0, 2, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        VecPosition p1;
        VecPosition p2;
        EXPECT_EQ(row.first.getIntersectionPoints(row.second, &p1, &p2), row.count);
        expectNear(p1, row.x1, row.y1);
        expectNear(p2, row.x2, row.y2);
    }
}

TEST(Circle2d, ConcentricCirclesGiveNonFinitePoints)
{
    VecPosition p1;
    VecPosition p2;
    // Coinciding circles count as crossing twice, at points that are not finite.
    EXPECT_EQ(Circle2d({0, 0}, 1).getIntersectionPoints(Circle2d({0, 0}, 1), &p1, &p2), 2);
    EXPECT_FALSE(std::isfinite(p1.getX()));
    EXPECT_FALSE(std::isfinite(p2.getY()));
    // One inside the other: no crossing.
    EXPECT_EQ(Circle2d({0, 0}, 1).getIntersectionPoints(Circle2d({0, 0}, 2), &p1, &p2), 0);
    // Null pointers are accepted for the points, shown here for circles that do not cross.
    EXPECT_EQ(Circle2d({0, 0}, 1).getIntersectionPoints(Circle2d({0, 0}, 2), nullptr, nullptr), 0);
}

TEST(Circle2d, CommonArea)
{
    struct Case
    {
        const char* name;
        Circle2d first, second;
        double expected;
    };
    // Each circle contributes a segment with an angle of 120 degrees and area PI / 3 - sqrt(3) /
    // 4. Two of them make the lens, about 1.228.
    const double lens = 2 * PI / 3 - std::sqrt(3.0) / 2; // two unit circles one radius apart
    // When one circle lies inside the other, the common area is that of the smaller one, PI for
    // radius 1. This includes equal centres, where the distance is 0.
    const Case cases[] = {
        {"apart", {{0, 0}, 1}, {{3, 0}, 1}, 0},
        {"inside", {{0, 0}, 1}, {{0.5, 0}, 3}, PI},
        {"concentric", {{0, 0}, 2}, {{0, 0}, 1}, PI},
        {"lens", {{0, 0}, 1}, {{1, 0}, 1}, lens},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(row.first.getIntersectionArea(row.second), row.expected, 1e-9);
    }
}

// A line is stored as a * y + b * x + c = 0, with the coefficient of y first. The points (0, 2)
// and (2, 0) give y + x - 2 = 0, hence 1, 1, -2. Points whose x differs by a tiny amount, here
// 0.00005, make a vertical line with a = 0, placed at the second point's x.
TEST(LineQor, MadeFromTwoPoints)
{
    struct Case
    {
        const char* name;
        LineQor line;
        double a, b, c;
    };
    const Case cases[] = {
        {"almost vertical", LineQor::makeLineFromTwoPoints({1, 1}, {1.00005, 5}), 0, 1, -1.00005},
        {"diagonal", LineQor::makeLineFromTwoPoints({0, 0}, {1, 1}), 1, -1, 0},
        {"falling", LineQor::makeLineFromTwoPoints({0, 2}, {2, 0}), 1, 1, -2},
        {"by position and angle", LineQor::makeLineFromPositionAndAngle({0, 1}, 45), 1, -1, -1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(row.line.getACoefficient(), row.a, 1e-12);
        EXPECT_NEAR(row.line.getBCoefficient(), row.b, 1e-12);
        EXPECT_NEAR(row.line.getCCoefficient(), row.c, 1e-12);
    }
}

TEST(LineQor, IntersectionAndParallelLines)
{
    struct Case
    {
        const char* name;
        LineQor first, second;
        double x, y;
    };
    const LineQor vertical = LineQor::makeLineFromTwoPoints({3, 0}, {3, 1});
    // Parallel lines have no single crossing, and the result is then (0, 0). A vertical line has a
    // = 0 and no slope to divide out, so it is tested on either side: x = 3 meets y = x at (3, 3)
    // in both orders.
    const Case cases[] = {
        {"y = x and y = -x + 2", {1, -1, 0}, {1, 1, -2}, 1, 1},
        {"parallel", {1, -1, 0}, {1, -1, 3}, 0, 0},
        {"vertical pair", vertical, LineQor::makeLineFromTwoPoints({5, 0}, {5, 1}), 0, 0},
        {"vertical first", vertical, {1, -1, 0}, 3, 3},
        {"vertical second", {1, -1, 0}, vertical, 3, 3},
        // Made in opposite directions, their b are +0 and -0: parallel all the same.
        {"flat lines made both ways", LineQor::makeLineFromTwoPoints({0, 0}, {1, 0}),
         LineQor::makeLineFromTwoPoints({1, 1}, {0, 1}), 0, 0},
        {"flat and vertical", LineQor::makeLineFromTwoPoints({0, 2}, {1, 2}), vertical, 3, 2},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const VecPosition crossing = row.first.getIntersection(row.second);
        EXPECT_TRUE(std::isfinite(crossing.getX()) && std::isfinite(crossing.getY()));
        expectNear(crossing, row.x, row.y);
    }
}

TEST(LineQor, FootDistanceAndSegment)
{
    const LineQor ground = LineQor::makeLineFromTwoPoints({0, 0}, {10, 0});
    expectNear(ground.getPointOnLineClosestTo({4, 7}), 4, 0);
    EXPECT_NEAR(ground.getDistanceWithPoint({4, -7}), 7, 1e-12);
    // What counts is the foot of the point on the line, not the point itself: (4, 7) has its foot
    // at (4, 0). The ends belong to the segment, as (10, -2) shows.
    EXPECT_TRUE(ground.isInBetween({4, 7}, {0, 0}, {10, 0}));
    EXPECT_TRUE(ground.isInBetween({10, -2}, {0, 0}, {10, 0}));
    EXPECT_FALSE(ground.isInBetween({11, 7}, {0, 0}, {10, 0}));

    const LineQor diagonal(1, -1, 0);
    expectNear(diagonal.getPointOnLineClosestTo({0, 2}), 1, 1);
    // The returned line crosses the diagonal at a right angle in (1, 1). That is y = -x + 2, so x
    // = 0 gives 2.
    const LineQor tangent = diagonal.getTangentLine({1, 1});
    EXPECT_NEAR(tangent.getYGivenX(0), 2, 1e-12);

    // A vertical line has to keep the point's y and replace its x, giving a foot of (3, 5) and a
    // distance of 3.
    const LineQor vertical = LineQor::makeLineFromTwoPoints({3, -1}, {3, 1});
    expectNear(vertical.getPointOnLineClosestTo({0, 5}), 3, 5);
    EXPECT_NEAR(vertical.getDistanceWithPoint({0, 5}), 3, 1e-12);
}

TEST(LineQor, CoordinateGivenTheOtherAndItsReports)
{
    // The coefficients mean y - 2x + 1 = 0, or y = 2x - 1, so x = 3 gives 5 and y = 5 gives 3.
    EXPECT_DOUBLE_EQ(LineQor(1, -2, 1).getYGivenX(3), 5);
    EXPECT_DOUBLE_EQ(LineQor(1, -2, 1).getXGivenY(5), 3);

    testing::internal::CaptureStderr();
    // On the vertical line x = 3 there is no single y for a given x, and on the flat line y = 3 no
    // single x for a given y. Both calls return 0 and write a report, which names the fixed x for
    // the vertical line.
    EXPECT_EQ(LineQor(0, 1, -3).getYGivenX(3), 0.0);
    EXPECT_EQ(LineQor(1, 0, -3).getXGivenY(3), 0.0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "(Line::getYGivenX) Cannot calculate Y coordinate: x = 3\n"
              "(Line::getXGivenY) Cannot calculate X coordinate\n");
}

TEST(LineQor, TextForm)
{
    struct Case
    {
        LineQor line;
        const char* expected;
    };
    // The text shows the line divided by a, so 2, -2, -4 prints as y = 1x + 2. A zero slope or a
    // zero constant is left out, but the blanks around it stay, as in the space at the end of the
    // last row.
    const Case cases[] = {
        {{0, 1, -3}, "x = 3"}, {{1, -2, 3}, "y = 2x - 3"}, {{2, -2, -4}, "y = 1x + 2"},
        {{1, 0, -1}, "y = + 1"}, {{1, -1, 0}, "y = 1x "},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.expected);
        std::ostringstream os;
        os << row.line;
        EXPECT_EQ(os.str(), row.expected);
    }
}

TEST(LineQor, CrossingsWithACircle)
{
    struct Case
    {
        const char* name;
        LineQor line;
        Circle2d circle;
        int count;
        double x1, y1, x2, y2;
    };
    const Circle2d two({0, 0}, 2);
    // On sloped and flat lines the point with the larger x comes first, on vertical ones the point
    // with the larger y. A line that touches or misses gives the same point twice: for y = 5 it is
    // (0, 5), the point of the line closest to the centre.
    const Case cases[] = {
        {"y = 0", {1, 0, 0}, two, 2, 2, 0, -2, 0},
        {"y = 5", {1, 0, -5}, two, 0, 0, 5, 0, 5},
        {"y = 2 touches", {1, 0, -2}, two, 1, 0, 2, 0, 2},
        {"vertical through centre", {0, 1, 0}, two, 2, 0, 2, 0, -2},
        {"vertical touches", {0, 1, -2}, two, 1, 2, 0, 2, 0},
        {"vertical misses", {0, 1, -3}, two, 0, 3, 0, 3, 0},
        {"diagonal", {1, -1, 0}, Circle2d({1, 1}, std::sqrt(2.0)), 2, 2, 2, 0, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The start values match no row, so the checks below prove that both points are written
        // even when the count is 0.
        VecPosition p1(99, 99);
        VecPosition p2(99, 99);
        EXPECT_EQ(row.line.getCircleIntersectionPoints(row.circle, &p1, &p2), row.count);
        expectNear(p1, row.x1, row.y1);
        expectNear(p2, row.x2, row.y2);
    }
}

// The constructor sorts its two corners: the left top gets the larger x and the smaller y,
// whichever way they are passed. The single setters do no sorting and keep what they are given.
TEST(Rect, StoresCornersAndExcludesItsEdges)
{
    const Rect area(VecPosition(0, 5), VecPosition(10, -5));
    expectNear(area.getPosLeftTop(), 10, -5);
    expectNear(area.getPosRightBottom(), 0, 5);
    struct Case
    {
        VecPosition p;
        bool expected;
    };
    // A point on an edge or corner is outside, and (9.999, 4.999) is still inside.
    const Case cases[] = {
        {{5, 0}, true}, {{0, 0}, false}, {{5, 5}, false}, {{10, 0}, false}, {{5, -5}, false}, {{9.999, 4.999}, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.p);
        EXPECT_EQ(area.isInside(row.p), row.expected);
    }

    Rect manual;
    EXPECT_TRUE(manual.setPosLeftTop(VecPosition(1, 2)));
    EXPECT_TRUE(manual.setPosRightBottom(VecPosition(3, 4)));
    expectNear(manual.getPosLeftTop(), 1, 2); // stored unchanged
    std::ostringstream os;
    manual.show(os);
    EXPECT_EQ(os.str(), "rect(( 1, 2 ) ( 3, 4 ))");
}
} // namespace
