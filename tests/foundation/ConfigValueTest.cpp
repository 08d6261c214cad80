/*
 * Checks how the text of a setting is split into words and how a word converts to int, float, bool
 * or char. The value keeps its full text next to the words, and a conversion called on the value
 * itself uses the first word. Tables drive the checks: one for splitting, some for good
 * conversions and one for conversions that end the process. The fatal cases are run on both
 * ConfigValue and Str, so the two must fail with the same message.
 */
#include "foundation/ConfigValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Spaces and tabs separate words, and a run of them counts once. A leading run leaves an empty
// first word, a trailing run adds nothing, and empty text still gives one empty word, so index 0
// is valid in these rows. Carriage return and newline do not separate: "a\rb c\n" has two words.
TEST(ConfigValueTest, SplitsIntoWordsAtBlanks)
{
    struct Row
    {
        const char* text;
        std::vector<std::string> words;
    };
    const Row rows[] = {
        {"", {""}},
        {"one", {"one"}},
        {"some value here", {"some", "value", "here"}},
        {"a \t  b", {"a", "b"}},
        {" lead", {"", "lead"}},
        {"\t\tlead", {"", "lead"}},
        {"trail  \t", {"trail"}},
        {" ", {""}},
        {"a\rb c\n", {"a\rb", "c\n"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string("text '") + row.text + "'");
        const ConfigValue value(row.text);
        EXPECT_EQ(value.asString(), row.text);
        // This has to be an ASSERT: with a wrong size the loop below would index past the end of
        // row.words.
        ASSERT_EQ(value.size(), static_cast<int>(row.words.size()));
        for (int i = 0; i < value.size(); ++i)
            EXPECT_EQ(value[i].asString(), row.words[static_cast<std::size_t>(i)]) << "word " << i;
    }
}

TEST(ConfigValueTest, ConvertsTheFirstWord)
{
    const ConfigValue pair("7 8");
    EXPECT_EQ(pair.size(), 2);
    EXPECT_EQ(pair.asInt(), 7);
    EXPECT_EQ(pair[1].asInt(), 8);

    struct IntRow
    {
        const char* text;
        int value;
    };
    // The prefix picks the base: "010" is octal 8 and "0x1F" is 31. Reading stops at the first
    // character that does not fit, so "09" gives 0 because 9 is no octal digit, and "0x" gives the
    // 0 before the x. Numbers beyond int stop at its limits instead of wrapping.
    const IntRow ints[] = {
        {"010", 8},       {"0x1F", 31},           {"0X1f", 31},         {"-12abc", -12},
        {"+5", 5},        {"6000\r", 6000},       {"0", 0},             {"09", 0},
        {"99999999999", 2147483647}, {"-99999999999", -2147483648LL}, {"0x", 0},
    };
    for (const IntRow& row : ints)
        EXPECT_EQ(ConfigValue(row.text).asInt(), row.value) << "text '" << row.text << "'";

    EXPECT_FLOAT_EQ(ConfigValue("0.25").asFloat(), 0.25f);
    EXPECT_FLOAT_EQ(ConfigValue("-1.5e2x").asFloat(), -150.0f);
    EXPECT_FLOAT_EQ(ConfigValue("3 4").asFloat(), 3.0f);

    struct BoolRow
    {
        const char* text;
        bool value;
    };
    // Letter case does not matter, and the digits 1 and 0 also count as true and false.
    const BoolRow bools[] = {{"True", true}, {"TRUE", true}, {"1", true}, {"true", true},
                             {"false", false}, {"FaLsE", false}, {"0", false}};
    for (const BoolRow& row : bools)
        EXPECT_EQ(ConfigValue(row.text).asBool(), row.value) << "text '" << row.text << "'";

    EXPECT_EQ(ConfigValue("C").asChar(), 'C');
}

TEST(ConfigValueTest, WordsThatDoNotConvertAreFatal)
{
    struct Row
    {
        const char* text;
        int conversion; // 0 int, 1 float, 2 bool, 3 char
        const char* message;
    };
    // The number conversions fail when no character could be read, as for "", "abc" or a lone "-";
    // trailing text alone is no failure. A bool must match one of the known words, so "2" fails,
    // and a char needs a word of exactly one character. The messages are regular expressions,
    // hence the escaped brackets.
    const Row rows[] = {
        {"", 0, "Assertion failed: \\(end != value.c_str\\(\\)\\), file Str, function asInt"},
        {"abc", 0, "\\(end != value.c_str\\(\\)\\), file Str, function asInt"},
        {"-", 0, "function asInt"},
        {"", 1, "\\(end != value.c_str\\(\\)\\), file Str, function asFloat"},
        {"x1.0", 1, "function asFloat"},
        {"yes", 2, "lower == \"true\" \\|\\| lower == \"1\".*file Str, function asBool"},
        {"2", 2, "function asBool"},
        {"", 3, "\\(value.length\\(\\) == 1\\), file Str, function asChar"},
        {"ab", 3, "function asChar"},
    };
    // A value and a word of it fail alike.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string("text '") + row.text + "' conversion " + std::to_string(row.conversion));
        const ConfigValue value(row.text);
        const Str word(row.text);
        switch (row.conversion)
        {
        case 0:
            EXPECT_EXIT(value.asInt(), ::testing::ExitedWithCode(1), row.message);
            EXPECT_EXIT(word.asInt(), ::testing::ExitedWithCode(1), row.message);
            break;
        case 1:
            EXPECT_EXIT(value.asFloat(), ::testing::ExitedWithCode(1), row.message);
            EXPECT_EXIT(word.asFloat(), ::testing::ExitedWithCode(1), row.message);
            break;
        case 2:
            EXPECT_EXIT(value.asBool(), ::testing::ExitedWithCode(1), row.message);
            EXPECT_EXIT(word.asBool(), ::testing::ExitedWithCode(1), row.message);
            break;
        default:
            EXPECT_EXIT(value.asChar(), ::testing::ExitedWithCode(1), row.message);
            EXPECT_EXIT(word.asChar(), ::testing::ExitedWithCode(1), row.message);
            break;
        }
    }
}

TEST(ConfigValueTest, WordIndexOutsideTheWordsIsFatal)
{
    // Two words make 0 and 1 the valid indexes, so 2 is the first one past the end.
    const ConfigValue value("a b");
    EXPECT_EXIT(value[2], ::testing::ExitedWithCode(1), "file Config, function operator\\[\\]");
    EXPECT_EXIT(value[-1], ::testing::ExitedWithCode(1), "file Config");
}

TEST(ConfigValueTest, CopiesAreIndependent)
{
    ConfigValue original("a b");
    const ConfigValue copy = original;
    // Replacing the original must not reach the copy, neither its text nor its words.
    original = ConfigValue("c");
    EXPECT_EQ(copy.asString(), "a b");
    EXPECT_EQ(copy.size(), 2);
    EXPECT_EQ(original.size(), 1);
}

} // namespace
