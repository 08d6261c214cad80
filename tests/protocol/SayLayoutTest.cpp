/*
 * Pins down the short say texts that teammates exchange: which character stands where, what a
 * reader recovers from a written text, and what both sides turn down. The round-trip tests write a
 * text, put it between quotes with heard() as a hear message would deliver it, and read it back.
 * In that quoted form the kind stands at index 1 and the fields follow from index 2; passing
 * SAY_KIND_AT reads the bare text, where everything sits one place lower. Writers replace the
 * caller's string and leave it empty when they refuse. The later tests feed the readers damaged,
 * short and overlong texts and check what is left in the outputs.
 */
#include "protocol/SayLayout.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/SExpression.h"
#include "protocol/ActionType.h"
#include "protocol/SayCommand.h"
#include "protocol/SayEncoding.h"

namespace
{

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The say text as a teammate hears it: the atom keeps both quotes.
std::string heard(const std::string& sayText)
{
    return "\"" + sayText + "\"";
}

} // namespace

TEST(SayLayoutTest, PassTextIsSentSaidAndHeardAtItsPositions)
{
    // Starts with content so that the comparison below also shows the writer replacing the string;
    // appending would give "staleAdxhgHE7".
    std::string text = "stale";
    ASSERT_TRUE(SayLayout::writeBeforePass(Point(0.0f, 0.0f), 1.5f, 90.0f, 7, text));
    // One character for the kind (A), three for the position (dxh), three for speed and direction
    // together (gHE) and one for the receiver (7) make the eight of PASS_LENGTH.
    EXPECT_EQ(text, "AdxhgHE7");
    EXPECT_EQ(text.size(), SayLayout::PASS_LENGTH);

    const SayCommand command(AT_SAY_DECISION, text);
    EXPECT_EQ(command.toString(), "(say \"AdxhgHE7\")");

    // A teammate hears it in a hear message; the parsed atom keeps its quotes.
    const std::unique_ptr<SExpression> hear =
        SExpression::parse("(hear 12 -30 our 4 \"" + text + "\")");
    ASSERT_NE(hear, nullptr);
    // Atoms count from the word hear as 0, so 12, -30, our and 4 take 1 to 4 and the message is
    // atom 5.
    ASSERT_NE(hear->atomAt(5), nullptr);
    const std::string message(hear->atomAt(5)->asString());
    ASSERT_EQ(message, heard("AdxhgHE7"));
    // The opening quote takes index 0 and shifts every field by one: kind at 1, position at 2 to
    // 4, velocity at 5 to 7, receiver at 8.
    EXPECT_EQ(SayLayout::kindOf(message), 'A');
    EXPECT_EQ(message.substr(2, 3), "dxh");
    EXPECT_EQ(message.substr(5, 3), "gHE");
    EXPECT_EQ(message[8], '7');

    SayPassReport report;
    ASSERT_TRUE(SayLayout::readPass(message, report));
    EXPECT_FLOAT_EQ(report.position.x, 0.0f);
    EXPECT_FLOAT_EQ(report.position.y, 0.0f);
    EXPECT_FLOAT_EQ(report.speed, 1.5f);
    EXPECT_FLOAT_EQ(report.direction, 90.0f);
    EXPECT_EQ(report.receiver, 7u);

    // The same text read as said, with its kind at position 0.
    SayPassReport said;
    ASSERT_TRUE(SayLayout::readPass(text, said, SayLayout::SAY_KIND_AT));
    EXPECT_EQ(said.receiver, 7u);
}

// The three pass kinds differ in what their position means and in the writer that makes them, but
// share one length and one reader. A change to the layout of one kind therefore has to hold for
// all three.
TEST(SayLayoutTest, PassKindsCarryTheirPositionField)
{
    struct Case
    {
        char kind;
        Point position;
        unsigned receiver;
    };
    const Case cases[] = {
        {'A', Point(-20.0f, 14.4f), 0},  // a clearing kick names no teammate
        {'B', Point(-3.0f, 2.2f), 14},   // ball minus receiver; block form of number 3
        {'T', Point(40.0f, -30.0f), 11}, // the through-pass target
    };
    for (const Case& c : cases)
    {
        std::string text;
        bool written = false;
        if (c.kind == 'A')
            written = SayLayout::writeBeforePass(c.position, 2.0f, 180.0f, c.receiver, text);
        else if (c.kind == 'B')
            written = SayLayout::writeBeforePassRelated(c.position, 2.0f, 180.0f, c.receiver, text);
        else
            written = SayLayout::writeBeforeThroughPass(c.position, 2.0f, 180.0f, c.receiver, text);
        ASSERT_TRUE(written) << c.kind;
        ASSERT_EQ(text.size(), SayLayout::PASS_LENGTH) << c.kind;
        EXPECT_EQ(SayLayout::kindOf(heard(text)), c.kind);

        SayPassReport report;
        ASSERT_TRUE(SayLayout::readPass(heard(text), report)) << c.kind;
        // The position is compared with a tolerance because it passes through a three-character
        // encoding, while the speed and direction chosen here must come back as the same floats.
        EXPECT_NEAR(report.position.x, c.position.x, 1e-4) << c.kind;
        EXPECT_NEAR(report.position.y, c.position.y, 1e-4) << c.kind;
        EXPECT_FLOAT_EQ(report.speed, 2.0f) << c.kind;
        EXPECT_FLOAT_EQ(report.direction, 180.0f) << c.kind;
        // The reader hands back the number as it was sent: 14 is not folded to player 3, and 0
        // stays 0 for a kick without a receiver.
        EXPECT_EQ(report.receiver, c.receiver) << c.kind;
    }
}

TEST(SayLayoutTest, RoutineBallTellsWhetherTheSenderCanKick)
{
    std::string text;
    ASSERT_TRUE(SayLayout::writeRoutineBall(Point(0.0f, 0.0f), 1.5f, 90.0f, 3, false, 0, text));
    // Nine characters: the pass layout with Z as its kind, then the intercept number 3 where the
    // receiver would stand, and the plan status 0 at the end.
    EXPECT_EQ(text, "ZdxhgHE30");
    SayRoutineBall ball;
    ASSERT_TRUE(SayLayout::readRoutineBall(heard(text), ball));
    EXPECT_FALSE(ball.senderCanKick);
    EXPECT_EQ(ball.interceptNum, 3u);
    EXPECT_EQ(ball.planStatus, 0u);
    EXPECT_FLOAT_EQ(ball.speed, 1.5f);
    EXPECT_FLOAT_EQ(ball.direction, 90.0f);

    // With the sender's own velocity the number character carries 3 + 35 = 38.
    ASSERT_TRUE(SayLayout::writeRoutineBall(Point(0.0f, 0.0f), 1.5f, 90.0f, 3, true, 0, text));
    // The sender's flag has no character of its own. It moves the number character from 3 to C and
    // leaves the other eight alone, and the reader takes the 35 off again, so interceptNum is
    // still 3.
    EXPECT_EQ(text, "ZdxhgHEC0");
    ASSERT_TRUE(SayLayout::readRoutineBall(heard(text), ball));
    EXPECT_TRUE(ball.senderCanKick);
    EXPECT_EQ(ball.interceptNum, 3u);

    // Intercept numbers run to 22 (block numbers) in both forms.
    ASSERT_TRUE(SayLayout::writeRoutineBall(Point(1.0f, 1.0f), 0.0f, 0.0f, 22, true, 5, text));
    // The largest flagged number is 22 + 35 = 57. Plain numbers end at 22 and flagged ones start
    // no lower than 35, so the two ranges cannot meet; an offset of 22 or less would make them
    // overlap.
    ASSERT_TRUE(SayLayout::readRoutineBall(heard(text), ball));
    EXPECT_TRUE(ball.senderCanKick);
    EXPECT_EQ(ball.interceptNum, 22u);
    EXPECT_EQ(ball.planStatus, 5u);
    ASSERT_TRUE(SayLayout::writeRoutineBall(Point(1.0f, 1.0f), 0.0f, 0.0f, 22, false, 0, text));
    ASSERT_TRUE(SayLayout::readRoutineBall(heard(text), ball));
    EXPECT_FALSE(ball.senderCanKick);
    EXPECT_EQ(ball.interceptNum, 22u);
}

TEST(SayLayoutTest, RadarListIsReadUpToTheClosingQuote)
{
    const SayRadarObject objects[] = {{12, 7.3f, 45.0f}, {0, 3.0f, 200.0f}, {21, 29.5f, 2.0f}};
    // Shared by all the reads below. Its size must match the count after each one, which holds
    // only if the reader drops the previous list before filling in the new one.
    std::vector<SayRadarObject> read;
    for (unsigned count = 1; count <= 3; ++count)
    {
        std::string text;
        ASSERT_TRUE(SayLayout::writeRadar(objects, count, text)) << count;
        // The kind plus three characters per object, so 4, 7 and 10 characters for one, two and
        // three objects. No count is sent; the reader derives it from the length.
        ASSERT_EQ(text.size(), 1 + 3 * count) << count;
        ASSERT_TRUE(SayLayout::readRadar(heard(text), read)) << count;
        ASSERT_EQ(read.size(), count);
        EXPECT_EQ(read[0].index, 12u);
        // Distance and direction share the characters left beside the index, so they are coarser
        // than the input: 7.3 comes back as 7.0 and 45 as 44, while 29.5 and 200 below survive
        // unchanged.
        EXPECT_FLOAT_EQ(read[0].distance, 7.0f);
        EXPECT_FLOAT_EQ(read[0].direction, 44.0f);
    }
    // The list still holds the three objects of the last pass through the loop.
    EXPECT_EQ(read[1].index, 0u);
    EXPECT_FLOAT_EQ(read[1].direction, 200.0f);
    EXPECT_EQ(read[2].index, 21u);
    EXPECT_FLOAT_EQ(read[2].distance, 29.5f);

    std::string text;
    ASSERT_TRUE(SayLayout::writeRadar(objects, 2, text));
    // Checks the kind and the first object's group only; the second group is copied from the text
    // itself and so compares equal to itself.
    EXPECT_EQ(text, "RcWo" + text.substr(4));
    ASSERT_TRUE(SayLayout::readRadar(text, read, SayLayout::SAY_KIND_AT));
    EXPECT_EQ(read.size(), 2u);

    // The count must lie between 1 and 3 and the array must not be null. A refused call also
    // clears the text of the successful write before it.
    EXPECT_FALSE(SayLayout::writeRadar(objects, 0, text));
    EXPECT_TRUE(text.empty());
    const SayRadarObject four[] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}};
    EXPECT_FALSE(SayLayout::writeRadar(four, 4, text));
    EXPECT_FALSE(SayLayout::writeRadar(nullptr, 1, text));
}

TEST(SayLayoutTest, ShortKindsRoundTrip)
{
    std::string text;
    SayLayout::writeFreeKickAdvice(5, text);
    EXPECT_EQ(text, "F5");
    unsigned advice = 0;
    ASSERT_TRUE(SayLayout::readFreeKickAdvice(heard(text), advice));
    EXPECT_EQ(advice, 5u);

    ASSERT_TRUE(SayLayout::writeSuggestPass(1.5f, 90.0f, 50.0f, 9, text));
    // Three characters of velocity, the same gHE that 1.5 and 90 give in a pass, then three for
    // the weight and one for the receiver.
    EXPECT_EQ(text, "CgHEAAA9");
    SaySuggestPass pass;
    ASSERT_TRUE(SayLayout::readSuggestPass(heard(text), pass));
    EXPECT_FLOAT_EQ(pass.speed, 1.5f);
    EXPECT_FLOAT_EQ(pass.direction, 90.0f);
    EXPECT_FLOAT_EQ(pass.weight, 50.0f);
    EXPECT_EQ(pass.receiver, 9u);
    ASSERT_TRUE(SayLayout::writeSuggestPass(1.0f, 0.0f, 400.0f, 2, text));
    ASSERT_TRUE(SayLayout::readSuggestPass(heard(text), pass));
    // A finite weight beyond the range is capped instead of refused: 400 arrives as 150. An
    // infinite weight is refused, as the non-finite test shows.
    EXPECT_FLOAT_EQ(pass.weight, 150.0f);
}

TEST(SayLayoutTest, PlanTextHoldsFiveVectorsAfterItsKind)
{
    std::vector<Vector> plan(5);
    plan[0].setAsPolar(8.0f, 90.0f);
    plan[1].setAsPolar(4.0f, 10.0f);
    // A vector with the absent magnitude still takes up its place, so the vectors after it keep
    // their index and the count stays five.
    plan[2].setAsPolar(SayEncoding::PLAN_ABSENT_MAGNITUDE, 0.0f);
    plan[3].setAsPolar(2.5f, 20.0f);
    plan[4].setAsPolar(0.25f, 2.0f);
    std::string text;
    ASSERT_TRUE(SayLayout::writePlanFive(plan, text));
    ASSERT_EQ(text.size(), SayLayout::PLAN_FIVE_LENGTH);
    EXPECT_EQ(text[0], 'W');

    // Plan text that follows the vectors is not read.
    std::vector<Vector> read;
    ASSERT_TRUE(SayLayout::readPlanFive(heard(text + "x(1)"), read));
    ASSERT_EQ(read.size(), 5u);
    for (unsigned k = 0; k < 5; ++k)
    {
        EXPECT_FLOAT_EQ(read[k].getMagnitude(), plan[k].getMagnitude()) << "vector " << k;
        EXPECT_FLOAT_EQ(read[k].getDirection(), plan[k].getDirection()) << "vector " << k;
    }
}

TEST(SayLayoutTest, WritersRefuseNonFiniteValuesAndLeaveNoText)
{
    // The bad value sits behind a valid first object, and in the plan behind two valid vectors.
    // What was encoded before reaching it must be thrown away too, since half a list would read as
    // a complete shorter one.
    const SayRadarObject radar[] = {{1, 2.0f, 3.0f}, {2, NaN, 3.0f}};
    std::vector<Vector> plan(5, Vector(1.0f, 1.0f));
    plan[2] = Vector(NaN, 0.0f);
    std::string text = "old";
    EXPECT_FALSE(SayLayout::writeBeforePass(Point(NaN, 0.0f), 1.0f, 0.0f, 1, text));
    EXPECT_TRUE(text.empty());
    // Refilled before each call, because the string is already empty after the previous refusal
    // and the check would otherwise pass without the writer touching it.
    text = "old";
    EXPECT_FALSE(SayLayout::writeBeforePassRelated(Point(0.0f, 0.0f), NaN, 0.0f, 1, text));
    EXPECT_TRUE(text.empty());
    text = "old";
    EXPECT_FALSE(SayLayout::writeBeforeThroughPass(Point(0.0f, 0.0f), 1.0f, -INFINITY, 1, text));
    EXPECT_TRUE(text.empty());
    text = "old";
    EXPECT_FALSE(SayLayout::writeSuggestPass(1.0f, 0.0f, INFINITY, 1, text));
    EXPECT_TRUE(text.empty());
    text = "old";
    EXPECT_FALSE(SayLayout::writeRoutineBall(Point(0.0f, INFINITY), 1.0f, 0.0f, 1, false, 0, text));
    EXPECT_TRUE(text.empty());
    text = "old";
    EXPECT_FALSE(SayLayout::writeRadar(radar, 2, text));
    EXPECT_TRUE(text.empty());
    text = "old";
    EXPECT_FALSE(SayLayout::writePlanFive(plan, text));
    EXPECT_TRUE(text.empty());
}

// Heard texts that no reader may take: too short for the layout, or a field character
// outside the alphabet. The readers fail and leave their outputs as they were.
TEST(SayLayoutTest, MalformedHeardTextsAreRejected)
{
    struct Case
    {
        const char* name;
        std::string text;
    };
    // Every text goes to all four readers below, whatever its kind letter. The NUL case gives its
    // length of 10 because a plain literal would end at the NUL, and the high byte case relies on
    // H not being a hex digit, which ends the escape after c3.
    const Case cases[] = {
        {"empty", ""},
        {"opening quote only", "\""},
        {"kind only", "\"A\""},
        {"teammate's short text from a real match", "\"Abc12\""},
        {"closing quote where the last number stands", "\"AdxhgHE\""},
        {"without quotes one short", "\"AdxhgHE"},
        {"blank in the position", "\"Adx gHE7\""},
        {"blank in the velocity", "\"Adxhg E7\""},
        {"quote as the number", "\"AdxhgHE\"\""},
        {"NUL in a field", std::string("\"Adxh\0HE7\"", 10)},
        {"high byte in a field", "\"Adxh\xc3HE7\""},
        {"opponent's text with a blank", "\"RMy 7b8M/p\""},
    };
    for (const Case& c : cases)
    {
        SayPassReport pass;
        // A marker that no text here could produce by accident; it must still be there after the
        // failed read, so a reader may store its fields only once the whole text has proved valid.
        pass.receiver = 99;
        EXPECT_FALSE(SayLayout::readPass(c.text, pass)) << c.name;
        EXPECT_EQ(pass.receiver, 99u) << c.name;

        SaySuggestPass suggest;
        suggest.receiver = 99;
        EXPECT_FALSE(SayLayout::readSuggestPass(c.text, suggest)) << c.name;
        EXPECT_EQ(suggest.receiver, 99u) << c.name;

        SayRoutineBall ball;
        ball.planStatus = 99;
        EXPECT_FALSE(SayLayout::readRoutineBall(c.text, ball)) << c.name;
        EXPECT_EQ(ball.planStatus, 99u) << c.name;

        // The plan reader differs from the struct readers: it empties the caller's vector on
        // failure, so the two elements put in here must be gone.
        std::vector<Vector> plan(2);
        EXPECT_FALSE(SayLayout::readPlanFive(c.text, plan)) << c.name;
        EXPECT_TRUE(plan.empty()) << c.name;
    }

    struct RadarCase
    {
        const char* name;
        std::string text;
        bool read;
        unsigned objects;
    };
    // A list has no fixed length, so a short text is not an error: a last group of fewer than
    // three characters is dropped and the read succeeds, even with no object at all. A bad
    // character in a full group fails the whole list. In the "quote inside" case the first group
    // cWo is valid, yet nothing is returned because the second group starts with a quote.
    const RadarCase radarCases[] = {
        {"empty", "", false, 0},
        {"opening quote only", "\"", false, 0},
        {"kind only", "\"R\"", true, 0},
        {"short last group ends the list", "\"RcWocW\"", true, 1},
        {"two characters only", "\"Rcd\"", true, 0},
        {"no closing quote", "\"RcWocWo", true, 2},
        {"blank in a group", "\"RcW ocWo\"", false, 0},
        {"opponent's text with a blank", "\"RMy 7b8M/p\"", false, 0},
        {"quote inside", "\"RcWo\"Wo\"", false, 0},
    };
    for (const RadarCase& c : radarCases)
    {
        // Begins with four elements so that leftovers would show in the size, on failure as well
        // as on success.
        std::vector<SayRadarObject> objects(4);
        EXPECT_EQ(SayLayout::readRadar(c.text, objects), c.read) << c.name;
        EXPECT_EQ(objects.size(), c.objects) << c.name;
    }

    // In "kind only" the closing quote stands where the advice character belongs and must not be
    // taken for one.
    const Case adviceCases[] = {
        {"empty", ""}, {"kind only", "\"F\""}, {"kind at the end", "\"F"}, {"blank", "\"F \""}};
    for (const Case& c : adviceCases)
    {
        unsigned advice = 99;
        EXPECT_FALSE(SayLayout::readFreeKickAdvice(c.text, advice)) << c.name;
        EXPECT_EQ(advice, 99u) << c.name;
    }
    // Both texts end before index 1, where the kind of a heard text stands, and NUL reports that
    // there is none.
    EXPECT_EQ(SayLayout::kindOf(""), '\0');
    EXPECT_EQ(SayLayout::kindOf("\""), '\0');
}

// Longer texts than the layout are read as far as the layout goes.
TEST(SayLayoutTest, CharactersBehindTheLayoutAreNotRead)
{
    SayPassReport pass;
    ASSERT_TRUE(SayLayout::readPass(heard("AdxhgHE7 tail"), pass));
    EXPECT_EQ(pass.receiver, 7u);
    SayRoutineBall ball;
    ASSERT_TRUE(SayLayout::readRoutineBall(heard("ZdxhgHE30!"), ball));
    EXPECT_EQ(ball.interceptNum, 3u);
    unsigned advice = 0;
    ASSERT_TRUE(SayLayout::readFreeKickAdvice(heard("F5 "), advice));
    EXPECT_EQ(advice, 5u);
}
