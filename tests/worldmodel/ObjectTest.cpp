/*
 * Checks how an Object takes over a see entry from the server, how it forgets what it knows, and
 * how it reads its server parameters. Entries are written as message text, turned into a tree by
 * SExpression and handed to Object::parse with a time. An accepted entry replaces the seen values,
 * stamps the times and marks the object ready to update; a rejected one must leave all of these as
 * they were.
 */
#include "worldmodel/Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/SExpression.h"
#include "PlayerRecording.h"

namespace {

constexpr float NO_VALUE = Object::NO_VALUE;

// The caller owns the tree. In a call such as parse(*entry(text), 40) it lives only until that
// full expression ends.
std::unique_ptr<SExpression> entry(const std::string& text)
{
    std::unique_ptr<SExpression> parsed = SExpression::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed;
}

TEST(ObjectTest, SeeEntryValuesByCount)
{
    struct Row
    {
        const char* text;
        float distance;
        float direction; // program's frame: the server's negated
        float distChange;
        float dirChange;
        bool velocitySeen; // velSeeTime becomes the parse time
    };
    // The first list names the object and is not counted as a value. Changes are taken only from
    // four values on, and both the direction and its change switch sign: "3.2 10 0.1 -2" gives
    // distance 3.2, direction -10, distance change 0.1 and direction change 2. Missing changes
    // read as NO_VALUE. A distance of exactly 200 is still accepted.
    const Row rows[] = {
        {"((f c) 12.5 -30)", 12.5f, 30, NO_VALUE, NO_VALUE, false},
        {"((b) 3.2 10 0.1 -2)", 3.2f, -10, 0.1f, 2, true},
        // Six values and the kick marker: the marker is no value.
        {"((p \"Opp\" 6) 16.4 49 -0 0.2 -130 -165 k)", 16.4f, -49, 0, -0.2f, true},
        // Three values and the lying marker: the third is the arm, not a change.
        {"((p \"Opp\" 6) 5 20 30 f)", 5, -20, NO_VALUE, NO_VALUE, false},
        {"((p \"Opp\") 54.6 39 k)", 54.6f, -39, NO_VALUE, NO_VALUE, false},
        {"((p) 7 -3 t)", 7, 3, NO_VALUE, NO_VALUE, false},
        {"((p) 7 -3 l)", 7, 3, NO_VALUE, NO_VALUE, false},
        {"((P) 2 -135)", 2, 135, NO_VALUE, NO_VALUE, false},
        {"((p \"Opp\" 7) 20 5 0.4 1 10 20 30)", 20, -5, 0.4f, -1, true},
        {"((l r) 42.5 90)", 42.5f, -90, NO_VALUE, NO_VALUE, false},
        {"((b) 200 0)", 200, 0, NO_VALUE, NO_VALUE, false},
        // At distance 0 there is no direction to turn the changes into a velocity.
        {"((b) 0 10 0.1 -2)", 0, -10, NO_VALUE, NO_VALUE, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        Object object;
        // A time unlike the parse time, so the check below can tell an untouched velocity time,
        // still 3, from one set to 40. The general see time becomes 40 in either case.
        object.setVelSeeTime(3);
        ASSERT_TRUE(object.parse(*entry(row.text), 40));
        EXPECT_FLOAT_EQ(object.getSeeDistance(), row.distance);
        EXPECT_FLOAT_EQ(object.getSeeDirection(), row.direction);
        EXPECT_FLOAT_EQ(object.getSeeDistChange(), row.distChange);
        EXPECT_FLOAT_EQ(object.getSeeDirChange(), row.dirChange);
        EXPECT_EQ(object.getVelSeeTime(), row.velocitySeen ? 40u : 3u);
        EXPECT_EQ(object.getSeeTime(), 40u);
        EXPECT_TRUE(object.isReadyToUpdate());
    }
}

TEST(ObjectTest, MalformedSeeEntryIsRejectedWhole)
{
    // Each row breaks one condition of a usable entry. One bad change value is enough to reject
    // the whole entry, even when its distance and direction are good.
    const char* const rows[] = {
        "((b))",                      // no value
        "((b) 3.2)",                  // a direction alone: the low view quality
        "((b) t)",                    // a marker and no value
        "((b) abc 10)",               // distance is no number
        "((b) 3 \"10\")",             // a quoted atom holds no number
        "((b) 3 (10))",               // a list where the direction stands
        "((b) nan 10)",               // not finite
        "((b) 3 inf)",
        "((b) 3 10 0.1 1e39)",        // beyond single precision: infinite
        "((b) 3 10 x 2)",             // a change that is no number
        "((b) 3 10 0.1 (2))",
        "((b) 200.1 10)",             // beyond any distance on the field
        "((b) 1e30 10)",
        "((b) -1 10)",                // a distance is never negative
    };
    for (const char* text : rows)
    {
        SCOPED_TRACE(text);
        Object object;
        // Fills the object with known values at time 7 first. The rejected entry comes at time 8,
        // so any partly stored value or time would show in the checks below.
        ASSERT_TRUE(object.parse(*entry("((b) 5 -20 0.5 -1)"), 7));
        // The good entry has just set this flag, so it is cleared to prove that the rejected one
        // does not set it again.
        object.setReadyToUpdate(false);
        EXPECT_FALSE(object.parse(*entry(text), 8));
        EXPECT_FLOAT_EQ(object.getSeeDistance(), 5);
        EXPECT_FLOAT_EQ(object.getSeeDirection(), 20);
        EXPECT_FLOAT_EQ(object.getSeeDistChange(), 0.5f);
        EXPECT_FLOAT_EQ(object.getSeeDirChange(), 1);
        EXPECT_EQ(object.getSeeTime(), 7u);
        EXPECT_EQ(object.getVelSeeTime(), 7u);
        EXPECT_FALSE(object.isReadyToUpdate());
    }
}

TEST(ObjectTest, EntryHelpersCountValuesAndFindTheMarker)
{
    struct Row
    {
        const char* text;
        char marker;
        unsigned int values;
    };
    // Just the single letters k, t, f and l in last place are markers; any other atom there, or a
    // list such as (k), counts as a third value. In "(k)" the letter is the first element, where
    // the name stands, so it is neither marker nor value. An empty list gives zero.
    const Row rows[] = {
        {"((p) 1 2 3 4 5 6 k)", 'k', 6}, {"((p) 1 2 t)", 't', 2}, {"((p) 1 2 f)", 'f', 2},
        {"((p) 1 2 l)", 'l', 2},         {"((p) 1 2 x)", '\0', 3}, {"((p) 1 2 kk)", '\0', 3},
        {"((p) 1 2 (k))", '\0', 3},      {"((p))", '\0', 0},        {"(k)", '\0', 0},
        {"()", '\0', 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        const std::unique_ptr<SExpression> parsed = entry(row.text);
        EXPECT_EQ(Object::entryMarker(*parsed), row.marker);
        EXPECT_EQ(Object::entryValueCount(*parsed), row.values);
    }
}

TEST(ObjectTest, NewObjectIsNotValidAndKillForgetsOnlyTheDeviations)
{
    Object object;
    EXPECT_FALSE(object.isValid());
    EXPECT_FLOAT_EQ(object.getPosDeviation(), 20);
    EXPECT_FLOAT_EQ(object.getVelDeviation(), 5);

    // The point (3, 4) is 5 from the origin, which the distance check uses.
    object.setPos() = Vector(3, 4);
    object.setVel() = Vector(0.5f, 0);
    object.setPosDeviation(1);
    object.setValidPosDeviation(1);
    object.setVelDeviation(0.1f);
    EXPECT_TRUE(object.isValid());
    EXPECT_FLOAT_EQ(object.getDistance(Point(0, 0)), 5);

    // Position and velocity keep their old numbers after this call, so code must ask isValid
    // before relying on them.
    object.kill();
    EXPECT_FALSE(object.isValid());
    EXPECT_FLOAT_EQ(object.getPosDeviation(), 20);
    EXPECT_FLOAT_EQ(object.getValidPosDeviation(), 20);
    EXPECT_FLOAT_EQ(object.getVelDeviation(), 5);
    EXPECT_FLOAT_EQ(object.getPos().getX(), 3);
    EXPECT_FLOAT_EQ(object.getVel().getX(), 0.5f);
}

TEST(ObjectTest, ReadsCommonServerParametersFromTheServerMessage)
{
    // The lower limits for moment and power are negative, so a reader that dropped the sign would
    // fail here. The two quantize steps differ by a factor of ten, which shows up any swap between
    // them.
    const ConfigGroup params = recording::serverParams();
    Object object;
    object.setServerParamVars(params);
    EXPECT_FLOAT_EQ(object.getMaxMoment(), 180);
    EXPECT_FLOAT_EQ(object.getMinMoment(), -180);
    EXPECT_FLOAT_EQ(object.getMaxPower(), 100);
    EXPECT_FLOAT_EQ(object.getMinPower(), -100);
    EXPECT_FLOAT_EQ(object.getQuantizeStep(), 0.1f);
    EXPECT_FLOAT_EQ(object.getQuantizeStepL(), 0.01f);
}

TEST(ObjectTest, MissingServerParameterStopsTheProcess)
{
    ConfigGroup params = recording::serverParams();
    // Removes the key from this test's own copy of the parameters.
    params.values.erase("quantize_step_l");
    Object object;
    // The statement runs in a child process, so the exit does not end the test run. The last
    // argument is matched against the child's error output: the message must name the missing key.
    EXPECT_EXIT(object.setServerParamVars(params), ::testing::ExitedWithCode(1), "quantize_step_l");
}

} // namespace
