/*
 * Compares the text WireText appends for numbers with literal rows and with what snprintf gives
 * for %.2f and %.2g. Two small helpers start from an empty string, so a result holds one number
 * and nothing else. Other tests start from a filled string to show that appending keeps what is
 * there.
 */
#include "protocol/WireText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

std::string fixed(float value)
{
    std::string text;
    WireText::appendFixed(text, value);
    return text;
}

std::string general(float value)
{
    std::string text;
    WireText::appendGeneral(text, value);
    return text;
}

// printf in the "C" locale is the reference for both formats.
std::string printfText(const char* format, float value)
{
    // The longest text here is the lowest float under %.2f: a minus sign, 39 digits and .00, which
    // is 43 characters and well inside the buffer.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, static_cast<double>(value));
    return buffer;
}

TEST(WireTextTest, FormatsTheServersExampleNumbers)
{
    struct Row
    {
        float value;
        const char* fixed;
        const char* general;
    };
    // General form keeps two significant digits and switches to an exponent from 100 up, so 105
    // becomes 1e+02, and below 0.0001, so 0.00001 becomes 1e-05. The tie -52.5 goes to the even
    // digit, -52.
    const Row rows[] = {
        {0.0f, "0.00", "0"},
        {-0.0f, "-0.00", "-0"},
        {-0.001f, "-0.00", "-0.001"},
        {33.333f, "33.33", "33"},
        {36.4f, "36.40", "36"},
        {3.14159f, "3.14", "3.1"},
        {105.0f, "105.00", "1e+02"},
        {0.5f, "0.50", "0.5"},
        {0.0001f, "0.00", "0.0001"},
        {0.00001f, "0.00", "1e-05"},
        {-52.5f, "-52.50", "-52"},
        {1234567.0f, "1234567.00", "1.2e+06"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.fixed);
        EXPECT_EQ(row.fixed, fixed(row.value));
        EXPECT_EQ(row.general, general(row.value));
    }
}

TEST(WireTextTest, MatchesPrintfOnEdgesAndTies)
{
    ASSERT_EQ('.', *std::localeconv()->decimal_point) << "the reference needs the C locale";
    // 0.125 and 0.375 are exact in binary, so they are true ties and round to even: 0.12 and 0.38.
    // 0.005f is stored slightly below its decimal value and gives 0.00.
    const float values[] = {
        0.005f, 0.015f, 0.125f, 0.375f, 2.675f, -2.675f, 0.995f, 9.995f, 99.5f, 99.49f, 95.0f,
        -95.0f, 1e-4f, 9.5e-5f, 0.000099999f, 1e-30f, -1e-30f,
        std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
    };
    for (float value : values)
    {
        SCOPED_TRACE(printfText("%.9g", value));
        EXPECT_EQ(printfText("%.2f", value), fixed(value));
        EXPECT_EQ(printfText("%.2g", value), general(value));
    }
}

TEST(WireTextTest, MatchesPrintfOnManyFieldValues)
{
    std::mt19937 random(20240613u);
    std::uniform_real_distribution<float> field(-200.0f, 200.0f);
    std::uniform_int_distribution<int> hundredths(-20000, 20000);
    for (int i = 0; i < 20000; ++i)
    {
        // Values near two decimals exercise the rounding boundary.
        const float value = (i % 2 == 0) ? field(random) : hundredths(random) / 100.0f + 0.005f;
        SCOPED_TRACE(printfText("%.9g", value));
        ASSERT_EQ(printfText("%.2f", value), fixed(value));
        ASSERT_EQ(printfText("%.2g", value), general(value));
    }
}

TEST(WireTextTest, WritesNotANumberWithoutDigits)
{
    // A NaN may be printed with a sign, hence the search for nan instead of an exact match.
    const std::string text = fixed(std::numeric_limits<float>::quiet_NaN());
    EXPECT_NE(std::string::npos, text.find("nan")) << text;
}

TEST(WireTextTest, WritesIntegersInDecimalAcrossTheirRange)
{
    struct Row
    {
        int value;
        const char* text;
    };
    // The lowest int is written as a subtraction because 2147483648 does not fit a 32-bit int.
    const Row rows[] = {
        {0, "0"}, {7, "7"}, {-1, "-1"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        std::string text = "x";
        WireText::appendInt(text, row.value);
        EXPECT_EQ(std::string("x") + row.text, text);
    }
}

TEST(WireTextTest, AppendsAfterExistingText)
{
    std::string text = "(kick ";
    WireText::appendFixed(text, 50.0f);
    text += ' ';
    WireText::appendGeneral(text, 0.5f);
    EXPECT_EQ("(kick 50.00 0.5", text);
}

}  // namespace
