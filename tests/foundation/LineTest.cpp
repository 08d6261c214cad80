/*
 * Checks the line, circle and ray geometry on tables of hand-computed cases. Small builders turn
 * each way of defining a shape into one expression, so a table row can hold a finished object next
 * to its expected numbers. Loops then walk the rows under SCOPED_TRACE, which puts the row's name
 * or point into a failure message. Results mostly come back through out-parameters, so several
 * tests also check what is left in them when a call returns false. Crossings with circles are
 * asked from both sides, and the two answers must agree.
 */
#include "foundation/Circle.h"
#include "foundation/HalfLine.h"
#include "foundation/Line.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace
{
// The order of the points matters: it sets the signs of the coefficients and the direction. From
// (0,0) to (1,1) gives -1, 1, 0 and 45 degrees; swapped, it gives 1, -1, 0 and -135.
Line through(Point p1, Point p2)
{
    Line line;
    line.setByPoints(p1, p2);
    return line;
}

// The angle d is in degrees and is kept as given, not folded into -180..180: 450 reads back as
// 450.
Line bySourceDir(Point p, float d)
{
    Line line;
    line.setBySourceDir(p, d);
    return line;
}

// Coefficients are stored unscaled, so (2, 0, 1) reads back as 2, 0, 1. The direction is worked
// out from them: 90 when b is 0, otherwise the angle of -a/b, so (1, 1, 0) gives -45.
Line byABC(float a, float b, float c)
{
    Line line;
    line.setByABC(a, b, c);
    return line;
}

struct CoefficientCase
{
    const char* name;
    Line line;
    float a, b, c, slope, direction;
};

TEST(Line, SetsCoefficientsSlopeAndDirection)
{
    // Vertical lines from points or from a source are brought to the form 1, 0, -x, whichever way
    // they run; only the direction tells up from down. For 45 degrees through (0,1) the values are
    // -sin, cos and -(a*0 + b*1), which is -0.7071. The abc rows expect slope 0 even for the
    // slanted line.
    const CoefficientCase cases[] = {
        {"rising", through({0, 0}, {1, 1}), -1, 1, 0, 1, 45},
        {"rising reversed", through({1, 1}, {0, 0}), 1, -1, 0, 1, -135},
        {"vertical up", through({2, 0}, {2, 5}), 1, 0, -2, Line::VERTICAL_SLOPE, 90},
        {"vertical down", through({2, 5}, {2, 0}), 1, 0, -2, Line::VERTICAL_SLOPE, -90},
        {"two equal points", through({3, 3}, {3, 3}), 1, 0, -3, Line::VERTICAL_SLOPE, 0},
        {"source dir flat", bySourceDir({0, 5}, 0), 0, 1, -5, 0, 0},
        {"source dir -90", bySourceDir({4, 0}, -90), 1, 0, -4, Line::VERTICAL_SLOPE, -90},
        {"source dir 270", bySourceDir({4, 0}, 270), 1, 0, -4, Line::VERTICAL_SLOPE, 270},
        {"source dir 450", bySourceDir({4, 0}, 450), 1, 0, -4, Line::VERTICAL_SLOPE, 450},
        {"source dir 45", bySourceDir({0, 1}, 45), -0.70710677f, 0.70710677f, -0.70710677f, 1, 45},
        {"abc vertical", byABC(2, 0, 1), 2, 0, 1, 0, 90},
        {"abc flat", byABC(0, 3, 1), 0, 3, 1, 0, 0},
        {"abc slanted", byABC(1, 1, 0), 1, 1, 0, 0, -45},
    };
    for (const CoefficientCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_FLOAT_EQ(row.line.getA(), row.a);
        EXPECT_FLOAT_EQ(row.line.getB(), row.b);
        EXPECT_FLOAT_EQ(row.line.getC(), row.c);
        EXPECT_FLOAT_EQ(row.line.getSlope(), row.slope);
        EXPECT_FLOAT_EQ(row.line.getDirection(), row.direction);
    }
    // Flat line through a source keeps a negative zero a.
    EXPECT_TRUE(std::signbit(bySourceDir({0, 5}, 0).getA()));
}

// The two points belong to setByPoints alone. The other setters replace the coefficients but leave
// the old points standing, so after them the points no longer describe the line. A fresh line has
// both at the origin.
TEST(Line, RemembersOnlyThePointsOfSetByPoints)
{
    Line line = through({1, 2}, {3, 4});
    line.setBySourceDir({9, 9}, 30);
    line.setByABC(1, 2, 3);
    EXPECT_EQ(line.getFirstPoint().getX(), 1.0f);
    EXPECT_EQ(line.getSecondPoint().getY(), 4.0f);
    const Line fresh;
    EXPECT_EQ(fresh.getFirstPoint().getX(), 0.0f);
    EXPECT_EQ(fresh.getSecondPoint().getY(), 0.0f);
}

TEST(Line, IntersectsOtherLines)
{
    Point out;
    EXPECT_TRUE(bySourceDir({0, 0}, 0).getLineIntersect(through({3, -1}, {3, 1}), out));
    EXPECT_FLOAT_EQ(out.getX(), 3.0f);
    EXPECT_FLOAT_EQ(out.getY(), 0.0f);

    EXPECT_TRUE(through({0, 0}, {1, 1}).getLineIntersect(through({0, 2}, {2, 0}), out));
    EXPECT_FLOAT_EQ(out.getX(), 1.0f);
    EXPECT_FLOAT_EQ(out.getY(), 1.0f);
}

// A true result does not mean that the lines cross at a usable point. Callers have to test the
// coordinates for being finite, since parallel and identical lines also return true.
TEST(Line, ParallelLinesStillReportACrossingThatIsNotFinite)
{
    struct Case
    {
        const char* name;
        Line first, second;
    };
    const Case cases[] = {
        {"y = 0 and y = 1", through({0, 0}, {1, 0}), through({0, 1}, {1, 1})},
        {"x = 0 and x = 2", through({0, 0}, {0, 1}), through({2, 0}, {2, 1})},
        {"same line", through({0, 0}, {1, 1}), through({2, 2}, {3, 3})},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Starts finite, so the check below fails if the call leaves the point unwritten.
        Point out(7, 7);
        EXPECT_TRUE(row.first.getLineIntersect(row.second, out));
        EXPECT_FALSE(std::isfinite(out.getX()) && std::isfinite(out.getY()));
    }
}

TEST(Line, FootDistanceAndSegmentTest)
{
    // The ground line is y = 0, so the foot of (4,7) is (4,0). The distance carries no sign: 7
    // above and 7 below give the same value.
    const Line ground = through({0, 0}, {10, 0});
    const Point foot = ground.getPointOnLineClosestTo({4, 7});
    EXPECT_FLOAT_EQ(foot.getX(), 4.0f);
    EXPECT_NEAR(foot.getY(), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(ground.getPointDist({4, 7}), 7.0f);
    EXPECT_FLOAT_EQ(ground.getPointDist({4, -7}), 7.0f);

    // The foot of (0,2) on y = x is (1,1), which is sqrt(2) away.
    const Line diagonal = through({0, 0}, {2, 2});
    const Point diagonalFoot = diagonal.getPointOnLineClosestTo({0, 2});
    EXPECT_NEAR(diagonalFoot.getX(), 1.0f, 1e-6f);
    EXPECT_NEAR(diagonalFoot.getY(), 1.0f, 1e-6f);
    EXPECT_NEAR(diagonal.getPointDist({0, 2}), std::sqrt(2.0f), 1e-6f);

    struct Case
    {
        Point p;
        bool expected;
    };
    // The foot of the point decides, not the point itself, and both ends count as inside: (10,-2)
    // has its foot on the end (10,0) and passes, while (11,7) has it at (11,0) and fails.
    const Case cases[] = {
        {{4, 7}, true}, {{11, 7}, false}, {{10, -2}, true}, {{0, 3}, true}, {{-0.5f, 3}, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.p);
        EXPECT_EQ(ground.isInBetween(row.p, {0, 0}, {10, 0}), row.expected);
    }
}

// Equal points give coefficients 1, 0, -3, which alone would put the foot of (5,5) at (3,5). The
// foot is still not finite, so it cannot come from the coefficients alone. Such a foot counts as
// outside any segment, hence the false from isInBetween.
TEST(Line, LineThroughTwoEqualPointsHasNoFiniteFoot)
{
    const Line degenerate = through({3, 3}, {3, 3});
    const Point foot = degenerate.getPointOnLineClosestTo({5, 5});
    EXPECT_FALSE(std::isfinite(foot.getX()) && std::isfinite(foot.getY()));
    EXPECT_FALSE(std::isfinite(degenerate.getPointDist({5, 5})));
    EXPECT_FALSE(degenerate.isInBetween({5, 5}, {0, 0}, {10, 0}));
}

TEST(Line, CheckPointAndPerpendicular)
{
    const Line diagonal = through({0, 0}, {1, 1});
    EXPECT_TRUE(diagonal.checkPoint({5, 5}));
    // An offset of about 0.001 in y is already too much for the tolerance of checkPoint.
    EXPECT_FALSE(diagonal.checkPoint({5, 5.001f}));

    const Line across = diagonal.perpendicular({1, 1});
    EXPECT_TRUE(across.checkPoint({1, 1}));
    EXPECT_TRUE(across.checkPoint({0, 2}));
    // The perpendicular is built without setByPoints, so its remembered points stay at the origin
    // and must not be read as points on it.
    EXPECT_EQ(across.getFirstPoint().getX(), 0.0f);
    EXPECT_FLOAT_EQ(across.getDirection(), -45.0f); // setByABC rule on (1, 1, -2)

    const Line vertical = through({0, 0}, {5, 0}).perpendicular({2, 3});
    EXPECT_FLOAT_EQ(vertical.getDirection(), 90.0f);
    EXPECT_TRUE(vertical.checkPoint({2, -8}));
}

// The expected points are listed in the order in which the call must return them.
struct CircleCase
{
    const char* name;
    Line line;
    Circle circle;
    std::vector<Point> expected;
};

// Compares index by index, so order counts as well as position. The ASSERT leaves only this helper
// when the sizes differ, which keeps the loop from reading past the end; the calling test goes on.
void expectPoints(const std::vector<Point>& actual, const std::vector<Point>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i);
        EXPECT_NEAR(actual[i].getX(), expected[i].getX(), 1e-5f);
        EXPECT_NEAR(actual[i].getY(), expected[i].getY(), 1e-5f);
    }
}

TEST(Line, CircleCrossingsComeLargerYFirst)
{
    const Circle unit({0, 0}, 1);
    // Of two crossings the one with larger y comes first, and on a flat line the one with larger
    // x. A tangent gives one point and a miss none. The line y = 5 meets radius 13 at x = 12 and
    // -12, as 25 + 144 = 169. At 180 degrees the sine can come out tiny instead of 0, so that row
    // covers a line that is only nearly flat.
    const CircleCase cases[] = {
        {"x + y - 1 = 0", byABC(1, 1, -1), unit, {{0, 1}, {1, 0}}},
        {"vertical through centre", through({0, -5}, {0, 5}), unit, {{0, 1}, {0, -1}}},
        {"vertical tangent", through({1, -5}, {1, 5}), unit, {{1, 0}}},
        {"vertical miss", through({2, -5}, {2, 5}), unit, {}},
        // Flat lines are solved for x: no division by a zero a.
        {"horizontal", through({-5, 0}, {5, 0}), Circle({0, 0}, 2), {{2, 0}, {-2, 0}}},
        {"horizontal tangent", through({-5, 2}, {5, 2}), Circle({0, 0}, 2), {{0, 2}}},
        {"horizontal miss", through({-5, 5}, {5, 5}), Circle({0, 0}, 2), {}},
        {"flat by angle 180", bySourceDir({0, 5}, 180), Circle({0, 0}, 13), {{12, 5}, {-12, 5}}},
        {"shallow slope", through({0, 0}, {10, 1}), Circle({0, 0}, std::sqrt(101.0f)), {{10, 1}, {-10, -1}}},
    };
    for (const CircleCase& row : cases) {
        SCOPED_TRACE(row.name);
        // The marker point shows whether the call appends to the vector or clears it first.
        std::vector<Point> points{Point(9, 9)};
        const int count = row.line.getCircleIntersect(row.circle, points);
        EXPECT_EQ(count, static_cast<int>(row.expected.size()));
        // front() on an empty vector is undefined, so the test has to stop here if the marker is
        // gone.
        ASSERT_FALSE(points.empty());
        EXPECT_EQ(points.front().getX(), 9.0f); // appended, never cleared
        expectPoints(std::vector<Point>(points.begin() + 1, points.end()), row.expected);

        // The same question put to the circle must give the same count, points and order.
        std::vector<Point> fromCircle;
        EXPECT_EQ(row.circle.getLineIntersect(row.line, fromCircle), count);
        expectPoints(fromCircle, row.expected);
    }
}

TEST(Line, PerpendicularBisector)
{
    Line bisector;
    ASSERT_TRUE(through({0, 0}, {4, 0}).mid_perpendicular(bisector));
    EXPECT_TRUE(bisector.checkPoint({2, 0}));
    EXPECT_TRUE(bisector.checkPoint({2, 7}));

    ASSERT_TRUE(through({0, 0}, {2, 2}).mid_perpendicular(bisector));
    // The midpoint (1,1) and the point (0,2), equally far from both ends, are put into the line
    // equation by hand, with a looser limit that allows for rounding.
    EXPECT_NEAR(bisector.getA() * 1 + bisector.getB() * 1 + bisector.getC(), 0.0f, 1e-5f);
    EXPECT_NEAR(bisector.getA() * 0 + bisector.getB() * 2 + bisector.getC(), 0.0f, 1e-5f);

    // Two equal points: no segment to bisect.
    Line untouched = byABC(1, 2, 3);
    EXPECT_FALSE(through({3, 3}, {3, 3}).mid_perpendicular(untouched));
    EXPECT_EQ(untouched.getC(), 3.0f);
}

// The inside test leaves out the rim: (1,0) is on the circle but not in the area. The rim has some
// width, as on the unit circle a point 0.0005 off still counts and one 0.002 off does not. A point
// just outside the band, such as (0,1.002), is neither.
TEST(Circle, RegionAndOnCircleTests)
{
    const Circle unit({0, 0}, 1);
    struct Case
    {
        Point p;
        bool inArea, onCircle;
    };
    const Case cases[] = {
        {{0.5f, 0}, true, false},  {{1, 0}, false, true},    {{0, -1.0005f}, false, true},
        {{0, 1.002f}, false, false}, {{0, 0}, true, false},  {{0.70710677f, 0.70710677f}, false, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.p);
        EXPECT_EQ(unit.checkPointInArea(row.p), row.inArea);
        EXPECT_EQ(unit.checkPoint(row.p), row.onCircle);
    }
    Circle moved;
    moved.setByCenterRadius({2, 3}, 4);
    EXPECT_EQ(moved.getCenter().getY(), 3.0f);
    EXPECT_EQ(moved.getRadius(), 4.0f);
}

HalfLine ray(Point p, float d)
{
    HalfLine r;
    r.setByPointDir(p, d);
    return r;
}

// The direction is kept exactly as given, while the line beneath it is the plain vertical x = 1,
// stored as 1, 0, -1.
TEST(HalfLine, KeepsSourceAndUnfoldedDirection)
{
    const HalfLine r = ray({1, 2}, 450);
    EXPECT_EQ(r.getSource().getX(), 1.0f);
    EXPECT_EQ(r.getDirection(), 450.0f);
    EXPECT_FLOAT_EQ(r.getA(), 1.0f); // vertical
    EXPECT_FLOAT_EQ(r.getB(), 0.0f);
    EXPECT_FLOAT_EQ(r.getC(), -1.0f);
}

TEST(HalfLine, AcceptsOnlyPointsFromItsSourceOnwards)
{
    struct Case
    {
        const char* name;
        HalfLine r;
        Point p;
        bool expected;
    };
    // A point must lie on the line and not behind the source; the source itself counts. The point
    // (8.660254, 5) is 10 units along 30 degrees, and its negative is on the same line but behind.
    // The vertical and flat rows cover rays on which one coordinate never changes.
    const Case cases[] = {
        {"ahead", ray({0, 0}, 30), {8.660254f, 5}, true},
        {"behind", ray({0, 0}, 30), {-8.660254f, -5}, false},
        {"source", ray({1, 1}, 30), {1, 1}, true},
        {"off the line", ray({0, 0}, 30), {8.660254f, 5.1f}, false},
        {"vertical ahead", ray({2, 0}, 90), {2, 5}, true},
        {"vertical behind", ray({2, 0}, 90), {2, -5}, false},
        {"flat backwards ahead", ray({0, 0}, 180), {-3, 0}, true},
        {"flat backwards behind", ray({0, 0}, 180), {3, 0}, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.r.checkPoint(row.p), row.expected);
    }
}

// At x = 5 the ray has y = 5 * tan(30), about 2.8868. The wall at x = -5 meets only its backward
// extension, so the result is false although the point has been written. The returned flag, not
// the point, tells whether the ray was hit.
TEST(HalfLine, IntersectionsCountOnlyOnTheRay)
{
    const Line wallAhead = through({5, -10}, {5, 10});
    const Line wallBehind = through({-5, -10}, {-5, 10});
    const HalfLine up30 = ray({0, 0}, 30);

    Point out;
    EXPECT_TRUE(up30.getLineIntersect(wallAhead, out));
    EXPECT_NEAR(out.getY(), 2.8867513f, 1e-5f);
    EXPECT_FALSE(up30.getLineIntersect(wallBehind, out));
    EXPECT_NEAR(out.getY(), -2.8867513f, 1e-5f); // the crossing is still written

    EXPECT_TRUE(wallAhead.getHalfLineIntersect(up30, out));
    EXPECT_FALSE(wallBehind.getHalfLineIntersect(up30, out));

    // The crossing has to lie on both rays. From (3,-3) upwards the second ray reaches (3,0);
    // downwards it moves away from it. Parallel rays give false here, unlike parallel lines.
    EXPECT_TRUE(ray({0, 0}, 0).getHalfLineIntersect(ray({3, -3}, 90), out));
    EXPECT_NEAR(out.getX(), 3.0f, 1e-6f);
    EXPECT_FALSE(ray({0, 0}, 0).getHalfLineIntersect(ray({3, -3}, -90), out));
    EXPECT_FALSE(ray({0, 0}, 0).getHalfLineIntersect(ray({0, 1}, 0), out)); // parallel
}

// A point whose foot falls behind the source gets NO_DISTANCE, not the distance to the source,
// which would be 5 for (-4,3). A foot exactly on the source still counts, so (0,-2) gives 2.
TEST(HalfLine, DistanceOnlyForPointsBesideTheRay)
{
    const HalfLine east = ray({0, 0}, 0);
    EXPECT_NEAR(east.getPointDist({4, 3}), 3.0f, 1e-5f);
    EXPECT_NEAR(east.getPointDist({0, -2}), 2.0f, 1e-5f);
    EXPECT_EQ(east.getPointDist({-4, 3}), HalfLine::NO_DISTANCE);
}

TEST(HalfLine, CircleCrossingsOnTheRay)
{
    struct Case
    {
        const char* name;
        HalfLine r;
        Circle circle;
        std::vector<Point> expected;
    };
    // The ray keeps the order of the line, larger y first, not nearest first: from (0,-5) upwards
    // (0,-1) is met first but listed second. A tangent gives its point twice here, where a full
    // line gives it once, so a count of 2 does not prove two different points.
    const Case cases[] = {
        {"from inside", ray({0, 0}, 90), Circle({0, 0}, 1), {{0, 1}}},
        {"from outside", ray({0, -5}, 90), Circle({0, 0}, 1), {{0, 1}, {0, -1}}},
        {"pointing away", ray({0, 5}, 90), Circle({0, 0}, 1), {}},
        {"tangent gives the point twice", ray({1, -5}, 90), Circle({0, 0}, 1), {{1, 0}, {1, 0}}},
        {"flat from inside", ray({0, 0}, 0), Circle({0, 0}, 2), {{2, 0}}},
        {"miss", ray({0, 3}, 0), Circle({0, 0}, 2), {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<Point> points;
        EXPECT_EQ(row.r.getCircleIntersect(row.circle, points), static_cast<int>(row.expected.size()));
        expectPoints(points, row.expected);
        std::vector<Point> fromCircle;
        row.circle.getHalfLineIntersect(row.r, fromCircle);
        expectPoints(fromCircle, row.expected);
    }
}
} // namespace
