/*
 * Pins down how text becomes int, float, bool and char values and how text is made printable,
 * using tables of cases and a few single ones. The two number tests also compare their tables with
 * reference helpers built on strtol and strtof, so the C library sets the rule for prefixes,
 * whitespace and trailing characters. Text that holds no value is expected as an empty optional,
 * not as zero. Numbers may be followed by other text, while bool and char must match the text as a
 * whole.
 */
#include "foundation/TextConversion.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace
{

// The integer rule is the C library's base-0 strtol, clamped to 32 bits.
std::optional<int> referenceInt(const std::string& text)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 0);
    // strtol returns 0 both for "abc" and for "0"; only end still standing at the start shows that
    // nothing was converted.
    if (end == text.c_str())
        return std::nullopt;
    // Where long has 64 bits, 2147483648 arrives here intact and is cut to INT_MAX. A number too
    // large even for long comes back as LONG_MAX or LONG_MIN and ends at the same limits.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// The float rule is the C library's strtof.
std::optional<float> referenceFloat(const std::string& text)
{
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (end == text.c_str())
        return std::nullopt;
    return value;
}

// Compares bits, so 0 and -0 differ although == calls them equal. NaNs are matched by sign alone,
// since == never holds for them and their payload bits may differ.
bool sameFloat(float a, float b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(TextConversion, IntTakesBaseFromPrefixAndClampsTo32Bits)
{
    struct Row
    {
        const char* text;
        std::optional<int> expected;
    };
    // The last row is octal for 4294967295, so it has to clamp to INT_MAX and not wrap to -1.
    const Row rows[] = {
        {"010", 8},
        {"0x10", 16},
        {"0X1f", 31},
        {"0x1F", 31},
        {"-3", -3},
        {"7.9", 7},
        {"12abc", 12},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {"\"5\"", std::nullopt},
        {" \t\n+5", 5},
        {"0", 0},
        {"-0", 0},
        {"0x", 0},   // the "0" alone is the number
        {"0xg", 0},
        {"08", 0},   // octal stops at 8
        {"-0x10", -16},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999999", INT_MAX},
        {"-0xFFFFFFFFFFFFFFFFFFFF", INT_MIN},
        {"037777777777", INT_MAX},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string("text '") + row.text + "'");
        EXPECT_EQ(TextConversion::toInt(row.text), row.expected);
        EXPECT_EQ(TextConversion::toInt(row.text), referenceInt(row.text));
    }
}

TEST(TextConversion, FloatReadsLongestLeadingNumberLikeTheCLibrary)
{
    // An incomplete exponent is dropped, so "1e+" reads as 1. "1e50" overflows to infinity, and
    // "-1.1938e-80" underflows to a zero that must keep its minus sign.
    const char* texts[] = {
        "1e2", "100", "-0", "0.25", "-1.1938e-80", "1e50", "-1e50", "1e-40", "0x1p4", "0x1F",
        "0x.8", "0x", "0xp3", "inf", "-Infinity", "infinit", "nan", "NaN(12)", "3.5abc",
        "1e", "1e+", "1e-x", "+.5", " \t2", "-3.25e+1,", "6.0e-1", "1.2.3", "abc", "", ".",
        "-", "+-1", "\"1\"", "e5", "00012.5000", "340282356779733661637539395458142568448",
        "1.17549435e-38", "0.1", "-13.6", "52.5", "-1.18e-38",
    };
    for (const char* text : texts)
    {
        SCOPED_TRACE(std::string("text '") + text + "'");
        const std::optional<float> expected = referenceFloat(text);
        const std::optional<float> actual = TextConversion::toFloat(text);
        // ASSERT leaves the test on a mismatch, because the comparison below dereferences actual
        // and relies on both optionals agreeing.
        ASSERT_EQ(actual.has_value(), expected.has_value());
        if (expected)
        {
            EXPECT_TRUE(sameFloat(*actual, *expected)) << *actual << " vs " << *expected;
        }
    }
    EXPECT_EQ(TextConversion::toFloat("1e2"), 100.0f);
    EXPECT_EQ(TextConversion::toFloat("abc"), std::nullopt);
}

TEST(TextConversion, BoolAcceptsFourWordsInAnyCase)
{
    struct Row
    {
        const char* text;
        std::optional<bool> expected;
    };
    const Row rows[] = {
        {"true", true},   {"TRUE", true},   {"True", true},   {"1", true},
        {"false", false}, {"FaLsE", false}, {"0", false},     {"yes", std::nullopt},
        {"", std::nullopt}, {"01", std::nullopt}, {"true ", std::nullopt},
        {"truex", std::nullopt}, {"tru", std::nullopt}, {"\"true\"", std::nullopt},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string("text '") + row.text + "'");
        EXPECT_EQ(TextConversion::toBool(row.text), row.expected);
    }
}

TEST(TextConversion, CharNeedsExactlyOneCharacter)
{
    EXPECT_EQ(TextConversion::toChar("B"), 'B');
    // The explicit length is needed: a "\0" literal converted from a pointer would end at its NUL
    // and count as empty.
    EXPECT_EQ(TextConversion::toChar(std::string(1, '\0')), '\0');
    EXPECT_EQ(TextConversion::toChar("ab"), std::nullopt);
    EXPECT_EQ(TextConversion::toChar(""), std::nullopt);
}

TEST(TextConversion, PrintableTextHidesControlAndNonAsciiBytesAndCutsLongOnes)
{
    EXPECT_EQ(TextConversion::toPrintable("foul_charge_l"), "foul_charge_l");
    // Bytes are replaced one by one, so the two-byte character at the end becomes two question
    // marks.
    EXPECT_EQ(TextConversion::toPrintable("a\x1b[2Jb\xc3\xa9"), "a?[2Jb??");
    // The limit counts the characters kept, not the dots added after them, and a text of exactly
    // that length is left whole.
    EXPECT_EQ(TextConversion::toPrintable("abcdef", 4), "abcd...");
    EXPECT_EQ(TextConversion::toPrintable("abcd", 4), "abcd");
}

TEST(TextConversion, ReadsOnlyTheGivenCharacters)
{
    // A view into a longer text must not see the digits behind it.
    const std::string text = "12345";
    EXPECT_EQ(TextConversion::toInt(std::string_view(text).substr(0, 2)), 12);
    EXPECT_EQ(TextConversion::toFloat(std::string_view(text).substr(0, 3)), 123.0f);
    EXPECT_EQ(TextConversion::toInt(std::string_view(text).substr(0, 0)), std::nullopt);
}
