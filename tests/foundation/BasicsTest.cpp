/*
 * Pins down the edge cases of the Basics helpers for range mapping, base conversion, uniform
 * numbers, signs, sigmoids and folding remainders. The functions are called directly, without a
 * fixture, and the larger cases are tables whose row number goes into the failure trace. Base
 * conversion appends to a string owned by the caller, so its test clears that string between
 * cases.
 */
#include "foundation/Basics.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

TEST(Basics, ReRateMapsRangesAscendingAndDescending)
{
    struct Row
    {
        // Ascending maps inLow to outA and inHigh to outB; descending swaps the outputs. So 2 in
        // 0..10 over 0..100 gives 20 or 80.
        float value, inLow, inHigh, outA, outB;
        ReRateMode mode;
        float expected;
    };
    // Values outside the input range are clamped to an end, and a range of zero width gives outA
    // in both modes. In the fractional row, 0.3 lies a third of the way from 0.1 to 0.7, so the
    // result is 800 - 780 / 3 = 540.
    const Row rows[] = {
        {5, 0, 10, 0, 100, RRM_ASCENDING, 50},
        {5, 0, 10, 0, 100, RRM_DESCENDING, 50},
        {2, 0, 10, 0, 100, RRM_DESCENDING, 80},
        {2, 0, 10, 0, 100, RRM_ASCENDING, 20},
        {-1, 0, 10, 0, 100, RRM_ASCENDING, 0},
        {-1, 0, 10, 0, 100, RRM_DESCENDING, 100},
        {11, 0, 10, 0, 100, RRM_ASCENDING, 100},
        {11, 0, 10, 0, 100, RRM_DESCENDING, 0},
        {0, 0, 10, 0, 100, RRM_ASCENDING, 0},      // an end gives its own output exactly
        {10, 0, 10, 0, 100, RRM_ASCENDING, 100},
        {0, 0, 10, 0, 100, RRM_DESCENDING, 100},
        {10, 0, 10, 0, 100, RRM_DESCENDING, 0},
        {1, 3, 3, 7, 9, RRM_ASCENDING, 7},
        {5, 3, 3, 7, 9, RRM_DESCENDING, 7},
        {3, 3, 3, 7, 9, RRM_ASCENDING, 7},
        {0.3f, 0.1f, 0.7f, 800, 20, RRM_ASCENDING, 540},
        {4, 10, 0, 0, 100, RRM_ASCENDING, 0},       // swapped ends: below inLow
        {15, 10, 0, 0, 100, RRM_ASCENDING, 100},    // swapped ends: all others
        {2, 0, 10, 0, 100, static_cast<ReRateMode>(7), 80},  // any non-zero mode descends
    };
    for (std::size_t i = 0; i < std::size(rows); ++i)
    {
        const Row& r = rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_NEAR(Basics::reRate(r.value, r.inLow, r.inHigh, r.outA, r.outB, r.mode),
                    r.expected, 1e-4f);
    }
    // Exact comparison, which the tolerance in the loop would not prove.
    EXPECT_EQ(Basics::reRate(10, 0, 10, 0, 100, RRM_ASCENDING), 100.0f);
}

TEST(Basics, ChangeIntBaseAppendsDigitValuesLeastSignificantFirst)
{
    // The "x" shows that earlier content is kept. 10 is 1 + 0 * 3 + 1 * 9, so the digit values 1,
    // 0, 1 follow it.
    std::string digits = "x";
    EXPECT_EQ(Basics::changeIntBase(10, 3, digits), 3);
    EXPECT_EQ(digits, std::string("x\1\0\1", 4));

    digits.clear();
    EXPECT_EQ(Basics::changeIntBase(0, 3, digits), 1);
    EXPECT_EQ(digits, std::string(1, '\0'));

    digits.clear();
    // 73 cubed is 389017, so this number has three digits of 72 (0x48) and the next one needs a
    // fourth.
    EXPECT_EQ(Basics::changeIntBase(389016, 73, digits), 3);  // largest three-digit say number
    EXPECT_EQ(digits, std::string("\x48\x48\x48"));
    digits.clear();
    EXPECT_EQ(Basics::changeIntBase(389017, 73, digits), 4);

    digits.clear();
    // A negative number is not split: it is stored whole as a single character.
    EXPECT_EQ(Basics::changeIntBase(-5, 73, digits), 1);
    EXPECT_EQ(digits, std::string(1, static_cast<char>(-5)));

    digits.clear();
    EXPECT_EQ(Basics::changeIntBase(INT_MAX, 2, digits), 31);
}

// Dividing by 1 would never shrink the number, and dividing by 0 is undefined, so both bases must
// stop the process.
TEST(BasicsDeathTest, ChangeIntBaseStopsOnABaseBelowTwo)
{
    std::string digits;
    EXPECT_EXIT(Basics::changeIntBase(5, 1, digits), ::testing::ExitedWithCode(1),
                "base >= 2");
    EXPECT_EXIT(Basics::changeIntBase(5, 0, digits), ::testing::ExitedWithCode(1),
                "base >= 2");
}

TEST(Basics, UniformNumbersTravelAsOneCharacter)
{
    const char expected[] = "0123456789AB";
    for (unsigned int unum = 0; unum <= 11; ++unum)
    {
        SCOPED_TRACE("number " + std::to_string(unum));
        EXPECT_EQ(Basics::uniNumToChar(unum), expected[unum]);
        EXPECT_EQ(Basics::charToUniNum(expected[unum]), static_cast<int>(unum));
    }
    EXPECT_TRUE(Basics::isInPlayers(11, "1B5"));
    EXPECT_TRUE(Basics::isInPlayers(1, "1B5"));
    EXPECT_FALSE(Basics::isInPlayers(10, "1B5"));
    EXPECT_FALSE(Basics::isInPlayers(3, ""));
    EXPECT_FALSE(Basics::isInPlayers(3, nullptr));
    // A number whose character wraps to NUL never matches the terminator.
    ASSERT_EQ(Basics::uniNumToChar(201), '\0');
    // 'A' is 65, and 65 + 201 - 10 = 256 is cut to 0 in a char.
    EXPECT_FALSE(Basics::isInPlayers(201, "1B5"));

    // The second string lists numbers to skip: without 1 and 5, the first left in "1B5" is B, or
    // 11. With nobody left the result is 0.
    EXPECT_EQ(Basics::firstPlayerInList("1B5", "15"), 11);
    EXPECT_EQ(Basics::firstPlayerInList("15B", "1"), 5);
    EXPECT_EQ(Basics::firstPlayerInList("15", "51"), 0);
    EXPECT_EQ(Basics::firstPlayerInList("", "1"), 0);
    EXPECT_EQ(Basics::firstPlayerInList("A", ""), 10);
}

TEST(Basics, SignAndSigmoid)
{
    EXPECT_EQ(Basics::sign(2.5f), 1);
    EXPECT_EQ(Basics::sign(-0.1f), -1);
    EXPECT_EQ(Basics::sign(0.0f), 0);
    EXPECT_EQ(Basics::sign(-0.0f), 0);
    // NaN is neither above nor below zero, so it counts as zero.
    EXPECT_EQ(Basics::sign(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Basics::sigmoid(0), 0.5f);
    EXPECT_NEAR(Basics::sigmoid(2), 1.0f / (1.0f + std::exp(-2.0f)), 1e-7f);
    EXPECT_EQ(Basics::sigmoid(200), 1.0f);
    EXPECT_EQ(Basics::sigmoid(-200), 0.0f);
}

// A positive a gives the plain remainder, 0 to b - 1, while zero or a negative a lands in 1 to b:
// 5 with 5 gives 0, but -5 with 5 gives 5. In the last row the sum 3999999999 does not fit an int,
// so its converted value is expected.
TEST(Basics, BaghimandeFoldsIntoRemainderOrOneToB)
{
    struct Row
    {
        int a;
        unsigned int b;
        int expected;
    };
    const Row rows[] = {
        {7, 5, 2},  {5, 5, 0},  {-3, 5, 2}, {0, 5, 5},  {3, 5, 3},   {-5, 5, 5},
        {-10, 5, 5}, {12, 5, 2}, {4, 1, 0},  {0, 1, 1},  {-7, 1, 1}, {INT_MIN, 7, 5},
        {INT_MAX, 10, 7}, {-1, 4000000000u, 3999999999 > INT_MAX ? static_cast<int>(3999999999u) : 0},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i)
    {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(Basics::baghimande(rows[i].a, rows[i].b), rows[i].expected);
    }
}
