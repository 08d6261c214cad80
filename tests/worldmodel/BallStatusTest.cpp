/*
 * Checks how a BallStatus is written to a stream. The helper casts a plain int to the enumeration,
 * so the tests can feed it the fourteen named values as well as values without a name. Together
 * the tests pin the numbering, the text of each status, and that an unknown value adds no
 * characters and leaves the stream good.
 */
#include "worldmodel/BallStatus.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string written(int value)
{
    std::ostringstream out;
    out << static_cast<BallStatus>(value);
    return out.str();
}

TEST(BallStatusTest, WritesEachStatusByItsLogName)
{
    struct Row
    {
        BallStatus status;
        const char* name;
    };
    const Row rows[] = {
        {BS_NONE, "BS_NONE"},
        {BS_KICKABLE_TMM, "BS_KICKABLE_TMM"},
        {BS_KICKABLE_OPP, "BS_KICKABLE_OPP"},
        {BS_KICKABLE_BODY, "BS_KICKABLE_BODY"},
        {BS_KICKABLE_TMM_OPP, "BS_KICKABLE_TMM_OPP"},
        {BS_KICKABLE_BODY_TMM, "BS_KICKABLE_BODY_TMM"},
        {BS_KICKABLE_BODY_OPP, "BS_KICKABLE_BODY_OPP"},
        {BS_FreeBall, "BS_FreeBall"},
        {BS_FREE_BALL_TMM, "BS_FREE_BALL_TMM"},
        {BS_FREE_BALL_OPP, "BS_FREE_BALL_OPP"},
        {BS_FREE_BALL_BODY, "BS_FREE_BALL_BODY"},
        {BS_FREE_BALL_TMM_OPP, "BS_FREE_BALL_TMM_OPP"},
        {BS_FREE_BALL_BODY_TMM, "BS_FREE_BALL_BODY_TMM"},
        {BS_FREE_BALL_BODY_OPP, "BS_FREE_BALL_BODY_OPP"},
    };
    int expectedValue = 0;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The rows follow the values 0..13 without a gap.
        EXPECT_EQ(expectedValue++, static_cast<int>(row.status));
        // written() returns a std::string, so this compares the characters and not the pointers.
        EXPECT_EQ(row.name, written(row.status));
    }
}

TEST(BallStatusTest, WritesNothingForAValueOutsideTheStatuses)
{
    // -1 and 14 lie just beside the range 0..13.
    for (int value : {-1, 14, 15, 99, -2147483647 - 1, 2147483647})
    {
        SCOPED_TRACE(value);
        EXPECT_EQ("", written(value));
    }
}

TEST(BallStatusTest, WritingKeepsTheStreamUsable)
{
    std::ostringstream out;
    out << BS_KICKABLE_BODY << ' ' << static_cast<BallStatus>(42) << '|' << BS_FreeBall;
    EXPECT_TRUE(out.good());
    EXPECT_EQ("BS_KICKABLE_BODY |BS_FreeBall", out.str());
}

}  // namespace
