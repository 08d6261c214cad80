/*
 * Checks how parenthesised text becomes an SExpression and how its elements are read back. Two
 * entry points are compared: SExpression::parse returns a list the caller owns and that keeps its
 * own text, while SExpressionTree::parse returns a pointer into a reusable tree whose atoms point
 * into the caller's text. The parameterised tests run both over files of recorded messages, using
 * foldedForm as a second opinion that shares no code with the parser. The remaining tests use
 * short literals to pin down indexing, quoting, the end position, rejected input, the depth bound
 * and atom conversions.
 */
#include "foundation/SExpression.h"
#include "foundation/SExpressionTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace
{

// Returns a reference so that tests can chain a conversion directly. A missing or non-atom element
// records a failure but does not stop the test, so a valid object must still come back. The
// reference points into the list, which has to outlive its use.
const SExpAtomic& atom(const SExpression& list, unsigned int i)
{
    const SExpAtomic* a = list.atomAt(i);
    EXPECT_NE(a, nullptr) << "element " << i << " of " << list.toString();
    // Static, so the fallback atom is parsed once and stays alive after the function has returned
    // a reference to it.
    static const std::unique_ptr<SExpression> empty = SExpression::parse("(\"\")");
    return a ? *a : *empty->atomAt(0);
}

// The expected text form of a message, built without the parser: parentheses and atoms
// (quote-aware) as tokens, joined by one blank except behind "(" and before ")".
std::string foldedForm(const std::string& text)
{
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < text.size())
    {
        const char c = text[i];
        if (c == ' ' || c == '\t')
            ++i;
        else if (c == '(' || c == ')')
            tokens.emplace_back(1, c), ++i;
        else
        {
            const std::size_t start = i;
            // The quote state starts afresh for each atom and toggles at every quote, wherever it
            // stands. While it is set, blanks and parentheses belong to the atom, so "a) (b" with
            // its quotes is one token.
            bool quoted = false;
            for (; i < text.size(); ++i)
            {
                if (text[i] == '"')
                    quoted = !quoted;
                else if (!quoted && (text[i] == ' ' || text[i] == '\t' || text[i] == '('
                                     || text[i] == ')'))
                    break;
            }
            tokens.push_back(text.substr(start, i - start));
        }
    }
    std::string out;
    for (std::size_t k = 0; k < tokens.size(); ++k)
    {
        // For "(a(b  c)\t)" the tokens are ( a ( b c ) ) and the result is "(a (b c))": a blank is
        // added between a and the inner list even though the input has none there. A quoted
        // parenthesis keeps its quotes in the token, so it is not mistaken for a bare one.
        if (k > 0 && tokens[k - 1] != "(" && tokens[k] != ")")
            out += ' ';
        out += tokens[k];
    }
    return out;
}

// A file that cannot be opened gives an empty vector, not an error, so callers must assert that
// there are lines before looping; otherwise a missing file would pass without a check. FIXTURE_DIR
// must be defined as a string literal when compiling.
std::vector<std::string> fixtureLines(const std::string& name)
{
    std::ifstream in(std::string(FIXTURE_DIR) + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

// Holds no state: the parameter is the fixture's file name, and each test loads the lines itself.
class ServerFixtureParse : public ::testing::TestWithParam<const char*>
{
};

TEST_P(ServerFixtureParse, EveryMessageParsesAndPrintsWithBlanksFolded)
{
    const std::vector<std::string> lines = fixtureLines(GetParam());
    ASSERT_FALSE(lines.empty()) << "cannot read " << GetParam();
    // A closed list of first atoms: a fixture with a message of another kind fails until its name
    // is added here.
    const char* kinds[] = {"init", "server_param", "player_param", "player_type", "sense_body",
                           "see", "hear", "change_player_type", "ok", "see_global", "clang"};
    int quotedSays = 0;
    for (std::size_t n = 0; n < lines.size(); ++n)
    {
        SCOPED_TRACE(std::string(GetParam()) + " line " + std::to_string(n + 1));
        unsigned int pos = 0;
        const std::unique_ptr<SExpression> message = SExpression::parse(lines[n], pos);
        ASSERT_NE(message, nullptr);
        // The position comes back on the closing parenthesis, so this also demands that the list
        // spans the whole line with nothing behind it.
        EXPECT_EQ(pos, lines[n].size() - 1);
        const std::string text = message->toString();
        EXPECT_EQ(text, foldedForm(lines[n]));
        // The printed form reads back to itself.
        const std::unique_ptr<SExpression> again = SExpression::parse(text);
        ASSERT_NE(again, nullptr);
        // Folding must be stable: printing, parsing and printing again may not change the text any
        // further.
        EXPECT_EQ(again->toString(), text);
        const SExpAtomic* kind = message->atomAt(0);
        ASSERT_NE(kind, nullptr);
        EXPECT_NE(std::find(std::begin(kinds), std::end(kinds), kind->asString()), std::end(kinds))
            << kind->asString();
        // A say text is one quoted atom, whatever parentheses and blanks it holds.
        if (kind->asString() == "hear" && lines[n].size() > 2
            && lines[n].compare(lines[n].size() - 2, 2, "\")") == 0)
        {
            const SExpAtomic* said = message->atomAt(message->size() - 1);
            ASSERT_NE(said, nullptr);
            const std::string_view value = said->asString();
            EXPECT_EQ(value.front(), '"');
            EXPECT_EQ(value.back(), '"');
            // The atom must sit directly before the final parenthesis. For (hear 1 "ab") the line
            // has 13 characters and the atom 4 with its quotes, so the comparison starts at 13 - 1
            // - 4 = 8.
            EXPECT_EQ(value, lines[n].substr(lines[n].size() - 1 - value.size(), value.size()));
            ++quotedSays;
        }
    }
    // Keeps the quoted check from passing unused: each fixture except the trainer's must contain
    // at least one such message.
    EXPECT_TRUE(quotedSays > 0 || std::string(GetParam()) == "trainer-v13.txt");
}

// The receive loop parses each datagram in place, reusing one tree for all of them: every
// recorded message, in the order received (small and large in turn), reads as parse()
// reads it.
TEST_P(ServerFixtureParse, TreeParsesEveryMessageInPlaceAsParseDoes)
{
    const std::vector<std::string> lines = fixtureLines(GetParam());
    ASSERT_FALSE(lines.empty()) << "cannot read " << GetParam();
    // Declared outside the loop on purpose: anything left over from a longer message would show up
    // in the size or text of the shorter one after it.
    SExpressionTree tree;
    for (std::size_t n = 0; n < lines.size(); ++n)
    {
        SCOPED_TRACE(std::string(GetParam()) + " line " + std::to_string(n + 1));
        const std::unique_ptr<SExpression> expected = SExpression::parse(lines[n]);
        const SExpression* inPlace = tree.parse(lines[n]);
        ASSERT_NE(inPlace, nullptr);
        EXPECT_EQ(inPlace->size(), expected->size());
        EXPECT_EQ(inPlace->toString(), expected->toString());
        // The atoms are the text's own characters, not a copy.
        const SExpAtomic* kind = inPlace->atomAt(0);
        ASSERT_NE(kind, nullptr);
        // Compares addresses, not characters. The first atom starts at offset 1, right behind the
        // opening parenthesis. It also means the text must stay alive and unchanged while the
        // tree's result is read.
        EXPECT_EQ(kind->asString().data(), lines[n].data() + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ServerFixtureParse,
                         ::testing::Values("player-v13.txt", "goalie-v13.txt", "coach-v13.txt",
                                           "trainer-v13.txt"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // The part before the hyphen becomes the test's suffix,
                             // "player-v13.txt" giving "player", because GoogleTest allows no
                             // hyphens or dots in these names. They must also be unique, so two
                             // fixtures may not share that part.
                             const std::string name = info.param;
                             return name.substr(0, name.find('-'));
                         });

TEST(SExpression, ReadsRecordedMessagesByPositionAndHeader)
{
    // A sense_body: sub-lists by header, nested lists, numbers.
    const std::unique_ptr<SExpression> body = SExpression::parse(
        "(sense_body 24 (view_mode high normal) (stamina 8000 1 130600) (speed 0.35 -12) "
        "(arm (movable 0) (expires 0) (target 0 0) (count 0)) (collision none))");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->intAt(1), 24);
    const SExpression* stamina = body->find("stamina");
    ASSERT_NE(stamina, nullptr);
    // Positions count the header as element 0, so the first value is at 1 and the last of the
    // three at 3; position 4 is already past the end.
    EXPECT_EQ(stamina->floatAt(1), 8000.0f);
    EXPECT_EQ(stamina->intAt(3), 130600);
    EXPECT_EQ(stamina->intAt(4), std::nullopt);
    const SExpression* arm = body->find("arm");
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(arm->find("target"), nullptr);
    EXPECT_EQ(arm->find("target")->size(), 3);
    EXPECT_EQ(body->find("movable"), nullptr);  // only direct sub-lists are indexed
    EXPECT_EQ(body->find("foul"), nullptr);
    EXPECT_FALSE(body->hasSExpWithHeader("foul"));
    EXPECT_TRUE(body->hasSExpWithHeader("collision"));
    EXPECT_EQ(body->find("speed")->floatAt(2), -12.0f);

    // A see: object entries open with their name list, so none is indexed.
    const std::unique_ptr<SExpression> see = SExpression::parse(
        "(see 9 ((f c) 13.6 48 -0 0.3) ((b) 10 20) ((p \"Opp\" 6) 16.4 49 -0 0.2 -130 -165 k))");
    ASSERT_NE(see, nullptr);
    EXPECT_EQ(see->size(), 5);
    EXPECT_EQ(see->find("b"), nullptr);
    EXPECT_EQ(see->find("f"), nullptr);
    // Element 4 is the third object entry. Its own element 0 is the name list (p "Opp" 6), which
    // puts the distance at 1 and the trailing k at 7.
    const SExpression* player = see->listAt(4);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(atom(*player->listAt(0), 1).asString(), "\"Opp\"");
    EXPECT_EQ(atom(*player->listAt(0), 1).asInt(), std::nullopt);
    EXPECT_EQ(atom(*player, 7).asChar(), 'k');
    EXPECT_EQ(player->listAt(0)->find("p"), nullptr);  // a list's own first atom is not indexed
}

TEST(SExpression, ParsesPartEdgeCases)
{
    const std::unique_ptr<SExpression> empty = SExpression::parse("()");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->size(), 0);
    EXPECT_EQ(empty->toString(), "()");
    EXPECT_EQ((*empty)[0], nullptr);

    // The last of equal headers wins.
    const std::unique_ptr<SExpression> twice = SExpression::parse("(a (b 1) (b 2))");
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->size(), 3);
    // Compares pointers: the index refers to the list element itself, not to a copy of it.
    EXPECT_EQ(twice->find("b"), twice->listAt(2));
    EXPECT_EQ(twice->find("b")->toString(), "(b 2)");
    EXPECT_EQ(twice->find("a"), nullptr);

    // No separator needed between elements.
    const std::unique_ptr<SExpression> packed = SExpression::parse("(a(b c)d)");
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(packed->size(), 3);
    EXPECT_EQ(atom(*packed, 0).asString(), "a");
    EXPECT_EQ(packed->listAt(1)->toString(), "(b c)");
    EXPECT_EQ(atom(*packed, 2).asString(), "d");
    EXPECT_EQ(SExpression::parse("(a(b))")->size(), 2);

    // Neither an empty sub-list nor one that opens with a list has an index entry.
    const std::unique_ptr<SExpression> unindexed = SExpression::parse("(x () ((b) 10 20) (\"q\" 1))");
    ASSERT_NE(unindexed, nullptr);
    EXPECT_EQ(unindexed->find("b"), nullptr);
    EXPECT_EQ(unindexed->find(""), nullptr);
    // The quotes are part of an atom's text, so they are part of the header to look up as well.
    EXPECT_EQ(unindexed->find("\"q\""), unindexed->listAt(3));

    // Only blank and tab separate; a line feed is part of an atom.
    const std::unique_ptr<SExpression> feed = SExpression::parse("(a\nb)");
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->size(), 1);
    EXPECT_EQ(atom(*feed, 0).asString(), "a\nb");
    const std::unique_ptr<SExpression> tabs = SExpression::parse("(a \t  b\t(c)\t)");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->toString(), "(a b (c))");
}

TEST(SExpression, QuotedTextKeepsBlanksParenthesesAndQuotes)
{
    const std::unique_ptr<SExpression> hear =
        SExpression::parse("(hear 6 -122 opp \"QyL)nz (Ys7\")");
    ASSERT_NE(hear, nullptr);
    EXPECT_EQ(hear->size(), 5);
    EXPECT_EQ(atom(*hear, 4).asString(), "\"QyL)nz (Ys7\"");
    EXPECT_EQ(atom(*hear, 4).asFloat(), std::nullopt);
    EXPECT_EQ(hear->toString(), "(hear 6 -122 opp \"QyL)nz (Ys7\")");

    // Quotes toggle anywhere inside an atom; a backslash escapes nothing.
    const std::unique_ptr<SExpression> mixed = SExpression::parse("(x ab\"c d\"e\\ \"\\\")");
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(mixed->size(), 3);
    EXPECT_EQ(atom(*mixed, 1).asString(), "ab\"c d\"e\\");
    EXPECT_EQ(atom(*mixed, 2).asString(), "\"\\\"");
}

TEST(SExpression, PositionEndsOnTheClosingParenthesis)
{
    unsigned int pos = 0;
    std::unique_ptr<SExpression> list = SExpression::parse("(x) rest", pos);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(pos, 2u);

    pos = 4;
    list = SExpression::parse("abc (y (z)) (", pos);
    ASSERT_NE(list, nullptr);
    // Parsing starts at offset 4 and stops at the parenthesis matching that one, at offset 10. The
    // unclosed list behind it does not matter.
    EXPECT_EQ(pos, 10u);
    EXPECT_EQ(list->toString(), "(y (z))");

    // A failed parse leaves the position alone, also past the end.
    pos = 1;
    EXPECT_EQ(SExpression::parse("(x)", pos), nullptr);
    EXPECT_EQ(pos, 1u);
    pos = 7;
    EXPECT_EQ(SExpression::parse("(x)", pos), nullptr);
    EXPECT_EQ(pos, 7u);
    // The largest position guards against a bounds check that adds to it and wraps round to a
    // small, valid offset.
    pos = UINT_MAX;
    EXPECT_EQ(SExpression::parse("(x)", pos), nullptr);
    EXPECT_EQ(pos, UINT_MAX);
}

TEST(SExpression, RejectsMalformedText)
{
    struct Row
    {
        const char* name;
        // A std::string, not a C string, because several rows contain NUL bytes that would
        // otherwise cut the text short.
        std::string text;
    };
    // The rows with 65 levels are balanced, so depth alone can reject them; in the second, "(see "
    // supplies one level and the 64 further parentheses the rest. The rows with 200000 parentheses
    // would exhaust the stack of a parser that recursed without a bound.
    const Row rows[] = {
        {"empty text", ""},
        {"blank before the list", " (x)"},
        {"line feed before the list", "\n(x)"},
        {"atom only", "x"},
        {"closing only", ")"},
        {"open only", "("},
        {"unclosed list", "(x"},
        {"unclosed list ending in a blank", "(x y "},
        {"unclosed sub-list", "(a (b c)"},
        {"unclosed deep", "(((("},
        {"unmatched quote", "(say \"abc)"},
        {"unmatched quote hides later lists", "(hear 1 \"a) (b) (c)"},
        {"three quotes", "(a \"b\" \"c)"},
        {"NUL only", "\0"s},
        {"NUL before the list", "\0(a)"s},
        {"unclosed with NUL", "(a\0"s},
        {"NULs inside an open list", "(\0\0\0 \0"s},
        {"bytes 0xFF 0xFE", "\xFF\xFE"},
        {"0xFF before the list", "\xFF(a)"},
        {"open list of 0xFF", "(\xFF\xFF (\xFF"},
        {"65 levels", std::string(65, '(') + std::string(65, ')')},
        {"65 levels inside a message", "(see " + std::string(64, '(') + std::string(65, ')')},
        {"hostile depth", std::string(200000, '(') + std::string(200000, ')')},
        {"hostile open depth", std::string(200000, '(')},
    };
    // Shared by the rows, so from the second row on it parses right after refusing another text.
    SExpressionTree tree;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        unsigned int pos = 0;
        EXPECT_EQ(SExpression::parse(row.text, pos), nullptr);
        EXPECT_EQ(pos, 0u);
        EXPECT_EQ(tree.parse(row.text), nullptr);
    }
}

// parse() keeps what it read: the message stays readable when its text is gone.
TEST(SExpression, ParsedMessageOutlivesItsText)
{
    std::unique_ptr<SExpression> message;
    unsigned int pos = 4;
    {
        std::string text = "... (hear 12 -30 our 4 \"AdxhgHE7 (x)\") behind";
        message = SExpression::parse(text, pos);
        // Overwrites the characters before the string is destroyed: an atom still pointing at them
        // would read '#' instead of text that happens to survive in freed memory.
        text.assign(text.size(), '#');
    }
    ASSERT_NE(message, nullptr);
    // The list starts at offset 4 and is 34 characters long, so its closing parenthesis is at 4 +
    // 34 - 1 = 37.
    EXPECT_EQ(pos, 37u);
    EXPECT_EQ(message->toString(), "(hear 12 -30 our 4 \"AdxhgHE7 (x)\")");
    EXPECT_EQ(message->atomAt(5)->asString(), "\"AdxhgHE7 (x)\"");
}

TEST(SExpression, AcceptsDepthUpToTheBound)
{
    const std::string deepest =
        std::string(SExpression::MAX_DEPTH, '(') + "x" + std::string(SExpression::MAX_DEPTH, ')');
    const std::unique_ptr<SExpression> list = SExpression::parse(deepest);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->toString(), deepest);
    const SExpression* level = list.get();
    unsigned int depth = 1;
    // Counts the outermost list as 1 and goes down through element 0. In the innermost list that
    // element is the atom x, for which listAt gives null, and this ends the walk; "(((x)))" would
    // give 3.
    while (const SExpression* inner = level->listAt(0))
        level = inner, ++depth;
    EXPECT_EQ(depth, SExpression::MAX_DEPTH);
    EXPECT_EQ(level->atomAt(0)->asString(), "x");
}

TEST(SExpression, KeepsOtherBytesAsAtomCharacters)
{
    // Only blank, tab, parentheses and quotes are special; other bytes belong to atoms.
    const std::unique_ptr<SExpression> list = SExpression::parse("(a\0b \xFF \r)"s);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->size(), 3);
    EXPECT_EQ(atom(*list, 0).asString(), "a\0b"s);
    EXPECT_EQ(atom(*list, 1).asString(), "\xFF");
    EXPECT_EQ(atom(*list, 2).asString(), "\r");
    // A datagram's terminating NUL behind the list is not examined.
    EXPECT_NE(SExpression::parse("(ok synch_see)\0"s), nullptr);
}

TEST(SExpression, AccessPastTheEndOrOfTheWrongKindGivesNothing)
{
    const std::unique_ptr<SExpression> list = SExpression::parse("(a (b) 7)");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->size(), 3);
    EXPECT_NE((*list)[2], nullptr);
    EXPECT_EQ((*list)[3], nullptr);
    // An index this large must fail the range check as 3 does, without wrapping.
    EXPECT_EQ((*list)[UINT_MAX], nullptr);
    EXPECT_EQ(list->atomAt(1), nullptr);
    EXPECT_EQ(list->listAt(0), nullptr);
    EXPECT_EQ(list->listAt(3), nullptr);
    EXPECT_EQ(list->atomAt(3), nullptr);
    EXPECT_EQ(list->intAt(0), std::nullopt);
    EXPECT_EQ(list->intAt(1), std::nullopt);
    EXPECT_EQ(list->intAt(2), 7);
    EXPECT_EQ(list->floatAt(9), std::nullopt);
    EXPECT_EQ((*list)[0]->type(), SEXP_ATOMIC);
    EXPECT_EQ((*list)[1]->type(), SEXP_LIST);
    EXPECT_EQ((*list)[1]->toString(), "(b)");
}

TEST(SExpression, AtomConversionsFollowTheTextRules)
{
    const std::unique_ptr<SExpression> list =
        SExpression::parse("(010 0x10 -3 7.9 abc 1e2 TRUE yes ab \"5\" 99999999999)");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(atom(*list, 0).asInt(), 8);
    EXPECT_EQ(atom(*list, 1).asInt(), 16);
    EXPECT_EQ(atom(*list, 2).asInt(), -3);
    EXPECT_EQ(atom(*list, 3).asInt(), 7);
    EXPECT_EQ(atom(*list, 4).asInt(), std::nullopt);
    EXPECT_EQ(atom(*list, 5).asFloat(), 100.0f);
    EXPECT_EQ(atom(*list, 6).asBool(), true);
    EXPECT_EQ(atom(*list, 7).asBool(), std::nullopt);
    EXPECT_EQ(atom(*list, 8).asChar(), std::nullopt);
    EXPECT_EQ(atom(*list, 9).asInt(), std::nullopt);
    EXPECT_EQ(atom(*list, 9).asFloat(), std::nullopt);
    EXPECT_EQ(atom(*list, 10).asInt(), INT_MAX);
}

TEST(SExpression, IsAtomAtComparesTheWholeAtomAndNothingElse)
{
    const std::unique_ptr<SExpression> list = SExpression::parse("(see (b) 7 \"x\")");
    ASSERT_NE(list, nullptr);
    struct Row
    {
        unsigned int i;
        const char* text;
        bool expected;
    };
    // "Se" and "seen" catch a comparison that stops at the shorter text. Element 1 is a list, so
    // neither its header nor its printed form matches. Index 4 is one past the end, and a missing
    // element does not equal an empty text.
    const Row rows[] = {
        {0, "see", true},  {0, "Se", false},     {0, "seen", false}, {0, "", false},
        {1, "b", false},   {1, "(b)", false},    {2, "7", true},     {3, "\"x\"", true},
        {3, "x", false},   {4, "", false},       {UINT_MAX, "see", false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.i) + " '" + row.text + "'");
        EXPECT_EQ(list->isAtomAt(row.i, row.text), row.expected);
    }
}
