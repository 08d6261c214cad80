/*
 * Checks points and vectors, above all that a vector's x and y agree with its magnitude and
 * direction after each kind of change. Helpers wrap the setters that change a vector in place, so
 * a table row can name its result in one expression. Directions are in degrees and are folded into
 * -180..180. Further tests cover division by zero, huge and infinite angles, the distance to a
 * segment and the text form.
 */
#include "foundation/Point.h"
#include "foundation/Vector.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

namespace
{
struct PolarCase
{
    const char* name;
    Vector v;
    float x, y, magnitude, direction;
};

// The direction gets a wider limit than the other values, since an angle in degrees carries larger
// rounding errors.
void expectVector(const Vector& v, float x, float y, float magnitude, float direction)
{
    EXPECT_NEAR(v.getX(), x, 1e-5f);
    EXPECT_NEAR(v.getY(), y, 1e-5f);
    EXPECT_NEAR(v.getMagnitude(), magnitude, 1e-5f);
    EXPECT_NEAR(v.getDirection(), direction, 1e-4f);
}

Vector polar(float magnitude, float direction)
{
    Vector v;
    v.setAsPolar(magnitude, direction);
    return v;
}

// Takes the vector by value, so the turn is applied to a copy and a temporary can be passed.
Vector rotated(Vector v, float angle)
{
    v.rotate(angle);
    return v;
}

Vector normalized(Vector v)
{
    v.normalize();
    return v;
}

Vector byPoints(Point from, Point to)
{
    Vector v;
    v.setByPoints(from, to);
    return v;
}

TEST(Vector, KeepsCartesianAndPolarFormsInStep)
{
    // The sign of a zero y decides between 180 and -180. A direction of 450 folds to 90, and a
    // turn by 190 gives -170. A negative magnitude is kept as given until something recomputes it:
    // polar(-2, 0) holds -2 and 0, and adding a zero vector turns that into 2 and 180 from x = -2.
    // Normalizing a zero vector leaves it zero.
    const PolarCase cases[] = {
        {"zero", Vector(0, 0), 0, 0, 0, 0},
        {"negative x", Vector(-1, 0), -1, 0, 1, 180},
        {"negative x, negative zero y", Vector(-1, -0.0f), -1, 0, 1, -180},
        {"down", Vector(0, -2), 0, -2, 2, -90},
        {"from point", Vector(Point(3, 4)), 3, 4, 5, 53.130102f},
        {"by points", byPoints(Point(1, 1), Point(4, 5)), 3, 4, 5, 53.130102f},
        {"polar folds direction", polar(2, 450), 0, 2, 2, 90},
        {"polar negative magnitude", polar(-2, 0), -2, 0, -2, 0},
        {"negative magnitude recomputed", polar(-2, 0) + Vector(0, 0), -2, 0, 2, 180},
        {"rotate folds", rotated(Vector(1, 0), 190), -0.98480775f, -0.17364818f, 1, -170},
        {"normalize zero", normalized(Vector(0, 0)), 0, 0, 0, 0},
        {"normalize", normalized(Vector(3, 4)), 0.6f, 0.8f, 1, 53.130102f},
        {"sum", Vector(1, 2) + Vector(3, -5), 4, -3, 5, -36.869898f},
        {"difference", Vector(1, 2) - Vector(1, 3), 0, -1, 1, -90},
        {"scaled", Vector(3, 4) * -2, -6, -8, 10, -126.869898f},
        {"divided", Vector(3, 4) / 2, 1.5f, 2, 2.5f, 53.130102f},
        {"negated", -Vector(0, 1), 0, -1, 1, -90},
    };
    for (const PolarCase& row : cases) {
        SCOPED_TRACE(row.name);
        expectVector(row.v, row.x, row.y, row.magnitude, row.direction);
    }
    // The exact sign-of-zero rows.
    EXPECT_EQ(Vector(-1, 0).getDirection(), 180.0f);
    EXPECT_EQ(Vector(-1, -0.0f).getDirection(), -180.0f);
}

// One vector goes through all steps in turn, so a stale magnitude or direction shows up at the
// step that left it: (1,0), (1,1), (-1,1), (-3,3), (-1,1), (0,5).
TEST(Vector, CompoundOperatorsRecomputePolarForm)
{
    Vector v(1, 0);
    v += Vector(0, 1);
    expectVector(v, 1, 1, std::sqrt(2.0f), 45);
    v -= Vector(2, 0);
    expectVector(v, -1, 1, std::sqrt(2.0f), 135);
    v *= 3;
    expectVector(v, -3, 3, 3 * std::sqrt(2.0f), 135);
    v /= 3;
    expectVector(v, -1, 1, std::sqrt(2.0f), 135);
    v.setAsCartesian(0, 5);
    expectVector(v, 0, 5, 5, 90);
}

// The compound operator follows floating-point rules: 1/0 and -1/0 give infinities and 0/0 gives
// NaN. The binary operator with the same divisor ends the process.
TEST(Vector, CompoundDivisionByZeroGivesInfinitiesWithoutStopping)
{
    Vector v(1, -1);
    v /= 0.0f;
    EXPECT_EQ(v.getX(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(v.getY(), -std::numeric_limits<float>::infinity());
    Vector zero(0, 0);
    zero /= 0.0f;
    EXPECT_TRUE(std::isnan(zero.getX()));
}

TEST(VectorDeathTest, DivisionByZeroStopsTheProcess)
{
    // Runs the division in a child process, which must exit with code 1 and print the message on
    // standard error.
    EXPECT_EXIT(Vector(1, 1) / 0.0f, testing::ExitedWithCode(1), "Assertion failed");
}

TEST(Vector, VelocityFromDistanceAndDirectionChange)
{
    struct Case
    {
        const char* name;
        Vector rel;
        float distChange, dirChange;
        float x, y;
    };
    // The change in distance acts along the direction of rel, and the change in angle acts across
    // it, scaled by the distance: 10 * 5.729578 * pi / 180 is 1. In the last row x and y are both
    // zero, so only the stored direction of 90 can lead to (0,2), and the 30 degrees add nothing
    // at distance 0.
    const Case cases[] = {
        {"moving away", Vector(10, 0), 1, 0, 1, 0},
        {"moving across", Vector(10, 0), 0, 5.729578f, 0, 1},
        {"diagonal away", Vector(3, 4), 5, 0, 3, 4},
        {"seen at distance zero keeps its direction", polar(0, 90), 2, 30, 0, 2},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Vector v;
        v.setByDistDirChange(row.rel, row.distChange, row.dirChange);
        EXPECT_NEAR(v.getX(), row.x, 1e-5f);
        EXPECT_NEAR(v.getY(), row.y, 1e-5f);
        EXPECT_NEAR(v.getMagnitude(), std::hypot(row.x, row.y), 1e-5f);
    }
}

TEST(Vector, HugeOrNonFiniteDirectionsFoldWithoutHanging)
{
    // At this size subtracting 360 leaves a float unchanged, so folding by repeated subtraction
    // would never end.
    const Vector huge = polar(2, 3.6e30f);
    EXPECT_GE(huge.getDirection(), -180.0f);
    EXPECT_LE(huge.getDirection(), 180.0f);
    EXPECT_NEAR(huge.getMagnitude(), 2.0f, 1e-6f);

    // An infinite angle has no folded value; it becomes NaN and passes into x as well.
    const Vector infinite = polar(2, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(infinite.getDirection()));
    EXPECT_TRUE(std::isnan(infinite.getX()));
    EXPECT_TRUE(std::isnan(rotated(Vector(1, 0), -std::numeric_limits<float>::infinity()).getDirection()));
}

TEST(Vector, DistanceBetweenEndPointsAndConversions)
{
    EXPECT_FLOAT_EQ(Vector(1, 1).getDistanceTo(Vector(4, 5)), 5.0f);
    const Point p = Vector(2, -3);
    EXPECT_EQ(p.getX(), 2.0f);
    EXPECT_EQ(p.getY(), -3.0f);
    EXPECT_EQ(Vector(2, -3).asPoint().getY(), -3.0f);
    EXPECT_FLOAT_EQ(Point(1, 1).getDistance(Point(-2, 5)), 5.0f);
}

TEST(Point, DistanceToASegmentIsToItsNearestPoint)
{
    struct Row { const char* name; Point p; Point a; Point b; float distance; };
    // Outside the segment the nearer end counts: (7,4) is 3 and 4 away from (4,0), which gives 5.
    // With equal ends the distance is that to the single point, and no division by the zero length
    // may show.
    const Row rows[] = {
        {"beside the middle", {1, 2}, {0, 0}, {4, 0}, 2.0f},
        {"beyond the end", {7, 4}, {0, 0}, {4, 0}, 5.0f},
        {"before the start", {-3, -4}, {0, 0}, {4, 0}, 5.0f},
        {"on it", {2, 2}, {0, 0}, {4, 4}, 0.0f},
        {"a segment of no length", {3, 4}, {0, 0}, {0, 0}, 5.0f},
    };
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(row.p.getDistanceToSegment(row.a, row.b), row.distance) << row.name;
}

TEST(PointVectorOutput, WritesBracketedPairInStreamFormat)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* expected;
    };
    // A generic lambda, so the same format is applied to points and vectors alike.
    auto fixed2 = [](auto value) {
        std::ostringstream os;
        os << std::fixed << std::setprecision(2) << value;
        return os.str();
    };
    std::ostringstream plain;
    // Without manipulators the numbers appear in the stream's default form, which shows that the
    // operator sets no format of its own.
    plain << Point(1, -2);
    const Case cases[] = {
        {"point fixed", fixed2(Point(2.5f, -1)), "(2.50,-1.00)"},
        {"point fixed 2", fixed2(Point(1.5f, -3.25f)), "(1.50,-3.25)"},
        {"vector fixed", fixed2(Vector(3, 4)), "(3.00,4.00)"},
        {"point default format", plain.str(), "(1,-2)"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.text, row.expected);
    }
}
} // namespace
