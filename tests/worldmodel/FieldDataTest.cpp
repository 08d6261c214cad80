/*
 * Checks how names of field marks become ids, and how ids become positions and line directions. A
 * parsed name is looked up as a flag, goal or line id, and that id then indexes the position and
 * direction tables. Two rates on the field, one for the right side and one for the penalty side,
 * turn the results about the centre. The lookup tests need only a default field, while the
 * position tests set the rates first and then read. The last test holds the getters to ending the
 * process on an id outside their tables.
 */
#include "worldmodel/FieldData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/Degree.h"
#include "foundation/SExpression.h"

namespace {

// The caller owns the parsed tree. Used as *name(text) inside a call, the temporary lives until
// the full expression ends, so the lookup may read it but the reference must not be kept.
std::unique_ptr<SExpression> name(const std::string& text)
{
    std::unique_ptr<SExpression> parsed = SExpression::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed;
}

// The id is written out beside the name although it equals the row's index, so a row that is moved
// or left out shows up as a wrong id.
struct NamedId
{
    const char* name;
    int id;
};

// Every flag name the server writes, in id order.
const NamedId FLAG_NAMES[FieldData::FLAG_COUNT] = {
    {"(f c)", 0},         {"(f l t)", 1},       {"(f l b)", 2},       {"(f c t)", 3},
    {"(f c b)", 4},       {"(f r t)", 5},       {"(f r b)", 6},       {"(f p l t)", 7},
    {"(f p l c)", 8},     {"(f p l b)", 9},     {"(f p r t)", 10},    {"(f p r c)", 11},
    {"(f p r b)", 12},    {"(f g l t)", 13},    {"(f g l b)", 14},    {"(f g r t)", 15},
    {"(f g r b)", 16},    {"(f l 0)", 17},      {"(f r 0)", 18},      {"(f t 0)", 19},
    {"(f b 0)", 20},      {"(f t l 10)", 21},   {"(f t l 20)", 22},   {"(f t l 30)", 23},
    {"(f t l 40)", 24},   {"(f t l 50)", 25},   {"(f t r 10)", 26},   {"(f t r 20)", 27},
    {"(f t r 30)", 28},   {"(f t r 40)", 29},   {"(f t r 50)", 30},   {"(f b l 10)", 31},
    {"(f b l 20)", 32},   {"(f b l 30)", 33},   {"(f b l 40)", 34},   {"(f b l 50)", 35},
    {"(f b r 10)", 36},   {"(f b r 20)", 37},   {"(f b r 30)", 38},   {"(f b r 40)", 39},
    {"(f b r 50)", 40},   {"(f l t 10)", 41},   {"(f l t 20)", 42},   {"(f l t 30)", 43},
    {"(f l b 10)", 44},   {"(f l b 20)", 45},   {"(f l b 30)", 46},   {"(f r t 10)", 47},
    {"(f r t 20)", 48},   {"(f r t 30)", 49},   {"(f r b 10)", 50},   {"(f r b 20)", 51},
    {"(f r b 30)", 52},
};

TEST(FieldDataTest, EveryFlagNameGivesItsId)
{
    const FieldData field;
    for (const NamedId& row : FLAG_NAMES)
        EXPECT_EQ(field.getFlagId(*name(row.name)), row.id) << row.name;
}

TEST(FieldDataTest, NamesWithoutAFlagGiveNoId)
{
    const FieldData field;
    // Each entry is a near miss: too few parts, a letter that fits no mark, a distance that is not
    // on the field, or a part too many. Quoted or nested parts must not match either, so "l" in
    // quotes or (l) in brackets is not the bare letter l.
    const char* const names[] = {
        "(F)",          // a flag close behind the player: the server names no flag
        "(f)",          "(f t b)",      "(f x 0)",      "(f p l x)",    "(f c x)",
        "(f l t 4)",    "(f l b 0)",    "(f t l 6)",    "(f t l 0)",    "(f t l)",
        "(f b r)",      "(f t x 10)",   "(f g l c)",    "(f g l)",      "(f g x t)",
        "(f p)",        "(f p c t)",    "(f l)",        "(f r x)",      "(f \"l\" t)",
        "(f (l) t)",    "(f l (t))",    "(f l t (10))",
    };
    for (const char* text : names)
        EXPECT_EQ(field.getFlagId(*name(text)), FieldData::NO_ID) << text;
}

TEST(FieldDataTest, GoalAndLineIdsFromTheirNames)
{
    // Every name goes to both lookups, which decide by the letter after the kind. So (g l) gives 0
    // as a line and (l l) gives 0 as a goal, and the caller has to pick the lookup that suits the
    // kind.
    struct Row
    {
        const char* name;
        int goalId;
        int lineId;
    };
    const Row rows[] = {
        {"(g l)", 0, 0},
        {"(g r)", 1, 1},
        {"(l l)", 0, 0},
        {"(l r)", 1, 1},
        {"(l t)", FieldData::NO_ID, 2},
        {"(l b)", FieldData::NO_ID, 3},
        // Close behind the player the server writes only the capital kind letter.
        {"(G)", FieldData::NO_ID, FieldData::NO_ID},
        {"(L)", FieldData::NO_ID, FieldData::NO_ID},
        {"(g)", FieldData::NO_ID, FieldData::NO_ID},
        {"(g x)", FieldData::NO_ID, FieldData::NO_ID},
        {"(g (l))", FieldData::NO_ID, FieldData::NO_ID},
    };
    const FieldData field;
    for (const Row& row : rows)
    {
        EXPECT_EQ(field.getGoalId(*name(row.name)), row.goalId) << row.name;
        EXPECT_EQ(field.getLineId(*name(row.name)), row.lineId) << row.name;
    }
}

TEST(FieldDataTest, LandmarkPositionsForBothSidesAndPenaltyReversal)
{
    // Expected values for one pair of rates. The chosen ids cover a corner, the penalty area, a
    // goal post, a flag outside the pitch, a goal and two lines.
    struct Row
    {
        int rightSideRate;
        int penaltySideRate;
        Point leftTopCorner;   // flag 1, (f l t)
        Point penaltyLeftTop;  // flag 7, (f p l t)
        Point postRightBottom; // flag 16, (f g r b)
        Point topRight50;      // flag 30, (f t r 50)
        Point leftGoal;        // goal 0
        Point topLine;         // line 2
        float topLineOrient;   // line 2
        float leftLineOrient;  // line 0
    };
    // Only the product of the two rates matters. With 1 and 1, or -1 and -1, flag 7 lies at (-36,
    // 20.16); with one rate negative both coordinates change sign, giving (36, -20.16), and the
    // top line's direction goes from 90 to -90.
    const Row rows[] = {
        {1, 1, {-52.5f, 34}, {-36, 20.16f}, {52.5f, -7.01f}, {50, 39}, {-52.5f, 0}, {0, 34}, 90, 180},
        {-1, 1, {52.5f, -34}, {36, -20.16f}, {-52.5f, 7.01f}, {-50, -39}, {52.5f, 0}, {0, -34}, -90, 0},
        {1, -1, {52.5f, -34}, {36, -20.16f}, {-52.5f, 7.01f}, {-50, -39}, {52.5f, 0}, {0, -34}, -90, 0},
        {-1, -1, {-52.5f, 34}, {-36, 20.16f}, {52.5f, -7.01f}, {50, 39}, {-52.5f, 0}, {0, 34}, 90, 180},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE("rates " + std::to_string(row.rightSideRate) + ", " +
                     std::to_string(row.penaltySideRate));
        FieldData field;
        field.setRightSideRate(row.rightSideRate);
        field.setPenaltySideRate(row.penaltySideRate);
        // The float comparison allows for rounding and treats -0 as equal to 0, which matters
        // because turning a zero coordinate may only change its sign.
        const auto expectPoint = [](Point actual, Point expected) {
            EXPECT_FLOAT_EQ(actual.x, expected.x);
            EXPECT_FLOAT_EQ(actual.y, expected.y);
        };
        expectPoint(field.getFlagPos(0), {0, 0});
        expectPoint(field.getFlagPos(1), row.leftTopCorner);
        expectPoint(field.getFlagPos(7), row.penaltyLeftTop);
        expectPoint(field.getFlagPos(16), row.postRightBottom);
        expectPoint(field.getFlagPos(30), row.topRight50);
        expectPoint(field.getGoalPos(0), row.leftGoal);
        expectPoint(field.getLinePos(2), row.topLine);
        EXPECT_FLOAT_EQ(field.getPrependOrient(2), row.topLineOrient);
        EXPECT_FLOAT_EQ(field.getPrependOrient(0), row.leftLineOrient);
    }
}

// Half a turn negates both x and y, unlike a mirror image, which would negate just one of them.
TEST(FieldDataTest, RightSideTurnsEveryLandmarkAboutTheCentre)
{
    FieldData left;
    FieldData right;
    right.setRightSideRate(-1);
    for (int id = 0; id < FieldData::FLAG_COUNT; ++id)
    {
        EXPECT_FLOAT_EQ(right.getFlagPos(id).x, -left.getFlagPos(id).x) << "flag " << id;
        EXPECT_FLOAT_EQ(right.getFlagPos(id).y, -left.getFlagPos(id).y) << "flag " << id;
    }
    for (int id = 0; id < FieldData::GOAL_COUNT; ++id)
        EXPECT_FLOAT_EQ(right.getGoalPos(id).x, -left.getGoalPos(id).x) << "goal " << id;
    for (int id = 0; id < FieldData::LINE_COUNT; ++id)
        EXPECT_FLOAT_EQ(Degree::getDeltaAngle(right.getPrependOrient(id), left.getPrependOrient(id) + 180.0f), 0.0f)
            << "line " << id;
}

TEST(FieldDataTest, OutwardDirectionOfEachLinePointsAwayFromTheCentre)
{
    // The line's point lies from the centre in the direction that leads out across it.
    for (const int rate : {1, -1})
    {
        FieldData field;
        field.setRightSideRate(rate);
        for (int id = 0; id < FieldData::LINE_COUNT; ++id)
        {
            const Point p = field.getLinePos(id);
            // For the top line at (0, 34) the arc tangent gives 90, and with rate -1 the point (0,
            // -34) gives -90, matching the stored direction both times. The angle difference also
            // makes 180 and -180 count as equal.
            EXPECT_FLOAT_EQ(Degree::getDeltaAngle(Degree::arcTan2(p.y, p.x), field.getPrependOrient(id)), 0.0f)
                << "rate " << rate << " line " << id;
        }
    }
}

// EXPECT_EXIT runs the call in a child process, so the exit does not end the test run. It expects
// exit code 1 and the getter's name on the error output.
TEST(FieldDataTest, IdOutsideTheTablesStopsTheProcess)
{
    const FieldData field;
    EXPECT_EXIT(field.getFlagPos(FieldData::FLAG_COUNT), ::testing::ExitedWithCode(1), "getFlagPos");
    // NO_ID is what a failed lookup returns, so callers must test for it before they ask for a
    // position.
    EXPECT_EXIT(field.getFlagPos(FieldData::NO_ID), ::testing::ExitedWithCode(1), "getFlagPos");
    // Goal ids are 0 and 1 and line ids 0 to 3, so 2 here and 4 below are the first values past
    // the end.
    EXPECT_EXIT(field.getGoalPos(2), ::testing::ExitedWithCode(1), "getGoalPos");
    EXPECT_EXIT(field.getLinePos(4), ::testing::ExitedWithCode(1), "getLinePos");
    EXPECT_EXIT(field.getPrependOrient(-1), ::testing::ExitedWithCode(1), "getPrependOrient");
}

} // namespace
