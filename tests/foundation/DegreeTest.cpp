/*
 * Checks angle arithmetic in degrees on floats: folding angles into one turn, testing arcs, taking
 * signed differences and wrapping the trigonometric functions. Two ranges are in use:
 * normalizeAngle gives -180 to 180 with both ends kept, absoluteAngle gives 0 up to but not
 * including 360. Most folding checks compare with EXPECT_EQ, as those results are exact, while
 * trigonometric results mostly allow float rounding. The edge cases are the half turn, signed
 * zeros, huge angles and values that are not finite.
 */
#include "foundation/Degree.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct UnaryCase
{
    float in;
    float expected;
};

TEST(DegreeNormalizeAngle, FoldsByWholeTurnsAndKeepsBothEnds)
{
    // An angle moves by 360 only when it lies outside the range, so 540 stops at 180 and -540 at
    // -180. Larger rows work the same way: -5941 plus 16 turns (5760) is -181, and one more turn
    // gives 179. The last row is 10000180, which is 27778 turns and 100 degrees.
    const UnaryCase cases[] = {
        {350.0f, -10.0f},   {180.0f, 180.0f},   {-180.0f, -180.0f}, {180.5f, -179.5f},
        {-180.5f, 179.5f},  {181.0f, -179.0f},  {540.0f, 180.0f},   {-540.0f, -180.0f},
        {720.0f, 0.0f},     {-720.0f, 0.0f},    {900.0f, 180.0f},   {-900.0f, -180.0f},
        {0.0f, 0.0f},       {-10.0f, -10.0f},   {359.5f, -0.5f},    {-359.5f, 0.5f},
        {5760.0f, 0.0f},    {5761.0f, 1.0f},    {-5941.0f, 179.0f}, {1e7f + 180.0f, 100.0f},
    };
    for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << cases[i].in);
        EXPECT_EQ(Degree::normalizeAngle(cases[i].in), cases[i].expected);
    }
}

TEST(DegreeNormalizeAngle, WholeTurnsGivePositiveZero)
{
    // The loops give +0 for -720; the remainder step for huge angles must too.
    EXPECT_FALSE(std::signbit(Degree::normalizeAngle(-720.0f)));
    EXPECT_FALSE(std::signbit(Degree::normalizeAngle(-360.0f * 100000.0f)));
    // Negative zero is already in range and comes back unchanged, sign included.
    EXPECT_TRUE(std::signbit(Degree::normalizeAngle(-0.0f)));
}

TEST(DegreeNormalizeAngle, HugeAnglesFoldLikeTheLoops)
{
    // The loops in double precision are exact, so the remainder step must land on
    // the very same value; compare against a plain loop on a few large floats.
    const float angles[] = {6000.25f, -6000.25f, 123456.7f, -98765.43f, 3.0e6f + 0.5f, -1.0e9f};
    for (float angle : angles) {
        SCOPED_TRACE(testing::Message() << angle);
        double loop = angle;
        while (loop < -180.0)
            loop += 360.0;
        while (loop > 180.0)
            loop -= 360.0;
        // The cast is the one place where the reference value is rounded, so exact equality can be
        // asked for.
        EXPECT_EQ(Degree::normalizeAngle(angle), static_cast<float>(loop));
    }
    // Greatest finite float: must not take forever and must land in range.
    const float folded = Degree::normalizeAngle(std::numeric_limits<float>::max());
    // Here the range is checked instead of a reference value, because the loop above would never
    // end: at this size, subtracting 360 rounds back to the same double.
    EXPECT_GE(folded, -180.0f);
    EXPECT_LE(folded, 180.0f);
}

TEST(DegreeNormalizeAngle, NonFiniteAnglesEndAsNotANumber)
{
    EXPECT_TRUE(std::isnan(Degree::normalizeAngle(kNaN)));
    EXPECT_TRUE(std::isnan(Degree::normalizeAngle(kInf)));
    EXPECT_TRUE(std::isnan(Degree::normalizeAngle(-kInf)));
    EXPECT_TRUE(std::isnan(Degree::absoluteAngle(kInf)));
    EXPECT_TRUE(std::isnan(Degree::absoluteAngle(-kInf)));
    EXPECT_TRUE(std::isnan(Degree::getDeltaAngle(kInf, 0.0f)));
    // Infinite or NaN arguments must answer false, which is also what an ordered comparison with
    // NaN gives.
    EXPECT_FALSE(Degree::isBetween(-kInf, kInf, 0.0f));
    EXPECT_FALSE(Degree::isBetween(0.0f, 90.0f, kNaN));
}

TEST(DegreeAbsoluteAngle, FoldsIntoOneTurnFromZero)
{
    // A whole turn maps to 0, not 360. Negative angles count back from the full turn: -725 plus
    // three turns is 355.
    const UnaryCase cases[] = {
        {-90.0f, 270.0f}, {360.0f, 0.0f},   {-360.0f, 0.0f}, {359.5f, 359.5f},
        {0.0f, 0.0f},     {725.0f, 5.0f},   {-725.0f, 355.0f}, {1e7f, 280.0f},
    };
    for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << cases[i].in);
        EXPECT_EQ(Degree::absoluteAngle(cases[i].in), cases[i].expected);
    }
}

TEST(DegreeIsBetween, ArcRunsCounterClockwiseWithEndsIncluded)
{
    struct Case
    {
        float a, b, c;
        bool expected;
    };
    // The arc starts at a and runs to b in the direction of growing angles, so swapping the ends
    // selects the other part of the circle: 350 to 10 contains 0, but 10 to 350 does not. Ends
    // that are the same direction, such as -30 and 330, form an arc of one point, not a full
    // circle.
    const Case cases[] = {
        {350.0f, 10.0f, 0.0f, true},   {10.0f, 350.0f, 0.0f, false}, {0.0f, 90.0f, 90.0f, true},
        {0.0f, 90.0f, 0.0f, true},     {-90.0f, 90.0f, 180.0f, false}, {-90.0f, 90.0f, 0.0f, true},
        {30.0f, 30.0f, 30.0f, true},   {30.0f, 30.0f, 31.0f, false}, {-30.0f, 330.0f, 0.0f, false},
        {-30.0f, 330.0f, 330.0f, true}, {90.0f, -90.0f, 180.0f, true}, {90.0f, -90.0f, 0.0f, false},
    };
    for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Case& row = cases[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << row.a << ", " << row.b << ", " << row.c);
        EXPECT_EQ(Degree::isBetween(row.a, row.b, row.c), row.expected);
    }
}

TEST(DegreeGetDeltaAngle, HalfTurnKeepsItsSign)
{
    struct Case
    {
        float a, b, expected;
    };
    // The result is a minus b, folded. At the half turn the sign matches folding both angles into
    // 0 to 360 first: -90 and 90 become 270 - 90 = 180, while 90 and -90 become 90 - 270 = -180.
    const Case cases[] = {
        {350.0f, 10.0f, -20.0f}, {10.0f, 350.0f, 20.0f},  {-90.0f, 90.0f, 180.0f},
        {90.0f, -90.0f, -180.0f}, {180.0f, 0.0f, 180.0f}, {0.0f, 180.0f, -180.0f},
        {720.0f, -30.0f, 30.0f}, {45.0f, 45.0f, 0.0f},
    };
    for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Case& row = cases[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << row.a << " - " << row.b);
        EXPECT_EQ(Degree::getDeltaAngle(row.a, row.b), row.expected);
    }
}

// The middle point is the corner. The result is the direction from p2 to p1 minus the direction
// from p2 to p3, folded: in the first row 0 - 90 = -90, in the last 135 - (-135) = 270, which
// folds to -90.
TEST(DegreeGetDegree, SignedAngleFromSecondRayToFirst)
{
    struct Case
    {
        Point p1, p2, p3;
        float expected;
    };
    const Case cases[] = {
        {{1, 0}, {0, 0}, {0, 1}, -90.0f},
        {{0, 1}, {0, 0}, {1, 0}, 90.0f},
        {{-1, 0}, {0, 0}, {1, 0}, 180.0f},
        {{-1, -0.001f}, {0, 0}, {1, 0}, Degree::arcTan2(-0.001f, -1.0f)}, // just past the half turn
        {{2, 0}, {1, 1}, {1, 1}, -45.0f},                                  // zero ray has direction 0
        {{-1, 1}, {0, 0}, {-1, -1}, -90.0f},                                // difference 270 folds
    };
    for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        EXPECT_FLOAT_EQ(Degree::getDegree(cases[i].p1, cases[i].p2, cases[i].p3), cases[i].expected);
    }
}

// With a negative x, the sign of a zero y decides between 180 and -180, as in std::atan2. The
// origin differs from the standard function, which gives a half turn when x is -0; here it is 0
// for the sign combinations tested.
TEST(DegreeArcTan2, SignOfZeroYCountsButOriginIsZero)
{
    EXPECT_EQ(Degree::arcTan2(0.0f, -1.0f), 180.0f);
    EXPECT_EQ(Degree::arcTan2(-0.0f, -1.0f), -180.0f);
    EXPECT_EQ(Degree::arcTan2(0.0f, 0.0f), 0.0f);
    EXPECT_EQ(Degree::arcTan2(-0.0f, -0.0f), 0.0f);
    EXPECT_EQ(Degree::arcTan2(0.0f, -0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Degree::arcTan2(1.0f, 1.0f), 45.0f);
    // arcCot2 takes its arguments in the same order as arcTan2, y before x.
    EXPECT_EQ(Degree::arcCot2(-0.0f, -1.0f), Degree::arcTan2(-0.0f, -1.0f));
}

TEST(DegreeTrigonometry, WorksInDegreesWithoutClampingInverses)
{
    EXPECT_FLOAT_EQ(Degree::sin(30.0f), 0.5f);
    EXPECT_FLOAT_EQ(Degree::cos(60.0f), 0.5f);
    EXPECT_FLOAT_EQ(Degree::tan(45.0f), 1.0f);
    EXPECT_FLOAT_EQ(Degree::cot(45.0f), 1.0f);
    EXPECT_TRUE(std::isinf(Degree::cot(0.0f)));
    EXPECT_FLOAT_EQ(Degree::arcSin(0.5f), 30.0f);
    EXPECT_FLOAT_EQ(Degree::arcCos(0.5f), 60.0f);
    EXPECT_FLOAT_EQ(Degree::arcTan(1.0f), 45.0f);
    EXPECT_FLOAT_EQ(Degree::arcCot(1.0f), 45.0f);
    EXPECT_FLOAT_EQ(Degree::arcCot(0.0f), 90.0f);
    // Arguments just outside -1 to 1 give NaN. The double functions asinDeg and acosDeg clamp
    // instead, so the two families are not interchangeable.
    EXPECT_TRUE(std::isnan(Degree::arcSin(1.0001f)));
    EXPECT_TRUE(std::isnan(Degree::arcCos(-1.0001f)));
}
} // namespace
