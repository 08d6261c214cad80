/*
 * Checks that a failed assertion prints one line with the expression, the source name without
 * folder or extension, and the function, then exits with status 1.
 */
#include "foundation/Assert.h"

#include <gtest/gtest.h>

namespace
{

int checkedHalf(int even)
{
    ASSERT(even % 2 == 0);
    return even / 2;
}

TEST(AssertTest, BrokenInvariantNamesExpressionSourceAndFunction)
{
    EXPECT_EQ(checkedHalf(8), 4);
    EXPECT_EXIT(checkedHalf(3), ::testing::ExitedWithCode(1),
                "^Assertion failed: \\(even % 2 == 0\\), file AssertTest, function checkedHalf\\.\n$");
    // The given name takes the place of the file's own.
    EXPECT_EXIT(ASSERT_SOURCE(false, "Config"), ::testing::ExitedWithCode(1), "\\(false\\), file Config, function");
    EXPECT_EXIT(fatalError("x != 0", "/some/folder/Source.cpp", "run"), ::testing::ExitedWithCode(1),
                "^Assertion failed: \\(x != 0\\), file Source, function run\\.\n$");
}

} // namespace
