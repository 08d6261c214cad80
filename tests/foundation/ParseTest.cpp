/*
 * Checks the parsing helpers that read numbers and move a cursor through a C string. A helper gets
 * the address of the caller's pointer and advances it, so the tests compare both the returned
 * value and the offset at which the cursor stops. That offset matters because the next read goes
 * on from there. The tables mix well-formed numbers with stray signs, missing digits and values
 * out of range, and a last test passes null cursors.
 */
#include "foundation/Parse.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace
{

// A writable copy of a text with a cursor into it.
struct Cursor
{
    // The parameter hides the member of the same name, so this-> is needed: the cursor must point
    // into the object's own copy, not into the caller's string.
    explicit Cursor(const std::string& text, std::size_t start = 0) : text(text)
    {
        at = this->text.data() + start;
    }
    std::size_t position() const { return static_cast<std::size_t>(at - text.data()); }

    std::string text;
    // Points into text, so a copied Cursor would still point into the original object.
    char* at;
};

} // namespace

TEST(Parse, ParseFirstIntSkipsToANumberAndClamps)
{
    struct Row
    {
        const char* text;
        int expected;
        std::size_t cursorAfter;
    };
    // Anything before the first digit or minus is skipped, a plus included. A minus must be
    // followed directly by a digit; otherwise the result is 0 and the cursor stops just behind the
    // minus, as in "- 5" and "--5". Values out of range clamp to the nearest limit, but the whole
    // run of digits is still consumed: the 23 nines behind the minus leave the cursor at 24.
    const Row rows[] = {
        {"x=-12;", -12, 5},
        {"abc", 0, 3},
        {"- 5", 0, 1},
        {"--5", 0, 1},
        {"", 0, 0},
        {"  42 7", 42, 4},
        {"a+7", 7, 3},
        {"007x", 7, 3},
        {"2147483647", INT_MAX, 10},
        {"2147483648", INT_MAX, 10},
        {"-2147483648", INT_MIN, 11},
        {"-99999999999999999999999", INT_MIN, 24},
        {"99999999999999999999999", INT_MAX, 23},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string("text '") + row.text + "'");
        Cursor c(row.text);
        EXPECT_EQ(Parse::parseFirstInt(&c.at), row.expected);
        EXPECT_EQ(c.position(), row.cursorAfter);
    }
}

TEST(Parse, ParseFirstDoubleReadsMantissaAndExponent)
{
    struct Row
    {
        const char* text;
        double expected;
        std::size_t cursorAfter;
    };
    // An exponent needs a sign after the e, so "1e5" reads as 1 and stops on the e. A second dot
    // is passed over and the digits go on as fraction, giving 1.23 for "1.2.3". The word nan is
    // found in either case, even within "banana", and yields -1000 with the cursor right behind
    // it.
    const Row rows[] = {
        {" -0.25 ", -0.25, 6},
        {"3.5e+2,", 350, 6},
        {"2e-1", 0.2, 4},
        {"1e5", 1, 1},
        {"NaN ", -1000, 3},
        {"nan7", -1000, 3},
        {"NaN", 0, 3},          // no character behind the word: passed like others
        {"-x", 0, 1},
        {"1.2.3", 1.23, 5},
        {"", 0, 0},
        {"abc 7.5)", 7.5, 7},
        {".5", 0.5, 2},
        {"x-.5", -0.5, 4},
        {"12", 12, 2},
        {"1E5", 1, 1},          // only a lower-case e starts an exponent
        {"4e+x 2;", 400, 6},    // the "+" exponent skips to the next digit
        {"5e-0", 5, 4},
        {"1e+", 1, 3},
        {"banana 3", -1000, 5},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string("text '") + row.text + "'");
        Cursor c(row.text);
        EXPECT_DOUBLE_EQ(Parse::parseFirstDouble(&c.at), row.expected);
        EXPECT_EQ(c.position(), row.cursorAfter);
    }
    // A zero read behind "-" stays positive.
    Cursor zero("-0");
    // Zero and negative zero compare equal, so only the sign bit can show the difference.
    EXPECT_FALSE(std::signbit(Parse::parseFirstDouble(&zero.at)));
    // Exponents and digit runs beyond range saturate instead of misbehaving.
    Cursor huge("1e+99999999999");
    EXPECT_TRUE(std::isinf(Parse::parseFirstDouble(&huge.at)));
    Cursor tiny("1e-99999999999");
    EXPECT_EQ(Parse::parseFirstDouble(&tiny.at), 0.0);
    // 400 nines exceed the range of a double. The long fraction must not turn the infinity into
    // NaN, which isinf would reject, and the cursor still passes all 400 + 1 + 400 characters.
    Cursor longRun(std::string(400, '9') + "." + std::string(400, '1'));
    EXPECT_TRUE(std::isinf(Parse::parseFirstDouble(&longRun.at)));
    EXPECT_EQ(longRun.position(), 801u);
}

// Each move stops on the character it looks for, not behind it, or on the terminator. The two
// meanings of space differ: gotoFirstNonSpace skips tabs and line breaks too, while
// gotoFirstSpaceOrClosingBracket stops only at a blank or ")" and runs past the tab in "a\tbc".
TEST(Parse, CursorMovesStopAtTheirCharacterOrTheEnd)
{
    Cursor spaces(" \t\n\v\f\rx y");
    EXPECT_EQ(Parse::gotoFirstNonSpace(&spaces.at), 'x');
    EXPECT_EQ(spaces.position(), 6u);
    Cursor blank("   ");
    EXPECT_EQ(Parse::gotoFirstNonSpace(&blank.at), '\0');
    EXPECT_EQ(blank.position(), 3u);

    Cursor word("abc def");
    EXPECT_EQ(Parse::gotoFirstSpaceOrClosingBracket(&word.at), ' ');
    EXPECT_EQ(word.position(), 3u);
    Cursor bracket("ab)c d");
    EXPECT_EQ(Parse::gotoFirstSpaceOrClosingBracket(&bracket.at), ')');
    EXPECT_EQ(bracket.position(), 2u);
    Cursor tail("a\tbc");
    EXPECT_EQ(Parse::gotoFirstSpaceOrClosingBracket(&tail.at), '\0');
    EXPECT_EQ(tail.position(), 4u);

    Cursor colon("ab:c");
    // The result is the number of characters moved, so 0 means already there and -1 means not
    // found, with the cursor left at the end. Looking for the terminator itself also counts as not
    // found.
    EXPECT_EQ(Parse::gotoFirstOccurenceOf(':', &colon.at), 2);
    EXPECT_EQ(colon.position(), 2u);
    EXPECT_EQ(Parse::gotoFirstOccurenceOf(':', &colon.at), 0);  // already on it
    Cursor none("ab:c");
    EXPECT_EQ(Parse::gotoFirstOccurenceOf(';', &none.at), -1);
    EXPECT_EQ(none.position(), 4u);
    Cursor nul("ab");
    EXPECT_EQ(Parse::gotoFirstOccurenceOf('\0', &nul.at), -1);
    EXPECT_EQ(nul.position(), 2u);
    Cursor empty("");
    EXPECT_EQ(Parse::gotoFirstOccurenceOf('a', &empty.at), -1);
    EXPECT_EQ(empty.position(), 0u);
}

TEST(Parse, NullCursorReadsAsEmptyText)
{
    char* nothing = nullptr;
    EXPECT_EQ(Parse::parseFirstInt(&nothing), 0);
    EXPECT_EQ(Parse::parseFirstDouble(&nothing), 0.0);
    EXPECT_EQ(Parse::gotoFirstNonSpace(&nothing), '\0');
    // Here the address of the cursor is null, not just the cursor it points to; both must read as
    // empty text.
    EXPECT_EQ(Parse::gotoFirstSpaceOrClosingBracket(nullptr), '\0');
    EXPECT_EQ(Parse::gotoFirstOccurenceOf('a', nullptr), -1);
    EXPECT_EQ(nothing, nullptr);
}
