// The scoring ramps of the pass and their keyed set: the clamped linear ramp, its inverse,
// validity, and the insert-on-miss lookups of the set.

#include <gtest/gtest.h>

#include "withball/Balance.h"
#include "withball/WeightObject.h"

namespace
{

// One input with the answers of both ramps. The ramp test reads x as the measured value and the
// other two as weights; the inverse test reads x as a weight and the other two as measured values.
struct RampCase
{
    float x;
    float rising;
    float falling;
};

// A rising ramp from 0 to 10 with level 3, and the same ramp reversed.
TEST(WeightObject, RampIsClampedAndLinearWithInclusiveEnds)
{
    const WeightObject rising(3.0f, 0.0f, 10.0f, false);
    const WeightObject falling(3.0f, 0.0f, 10.0f, true);
    // Inside the bounds the weight is level times the covered share of the width: at 5 that is 3 *
    // 5 / 10 = 1.5 either way round.
    const RampCase cases[] = {
        {-1.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 3.0f}, {5.0f, 1.5f, 1.5f},
        {10.0f, 3.0f, 0.0f}, {12.0f, 3.0f, 0.0f},
    };
    for (const RampCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "x = " << c.x);
        EXPECT_FLOAT_EQ(rising.getWeight(c.x), c.rising);
        EXPECT_FLOAT_EQ(falling.getWeight(c.x), c.falling);
    }
}

TEST(WeightObject, InverseRampClampsTheWeight)
{
    const WeightObject rising(3.0f, 0.0f, 10.0f, false);
    const WeightObject falling(3.0f, 0.0f, 10.0f, true);
    // Weights are held to 0..3 before inverting, so -1 counts as 0 and 4 as 3; a reversed ramp
    // reaches its lower bound at the full level.
    const RampCase cases[] = {{-1.0f, 0.0f, 10.0f}, {1.5f, 5.0f, 5.0f}, {4.0f, 10.0f, 0.0f}};
    for (const RampCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "w = " << c.x);
        EXPECT_FLOAT_EQ(rising.getValue(c.x), c.rising);
        EXPECT_FLOAT_EQ(falling.getValue(c.x), c.falling);
    }
    // Between the bounds the inverse gives the measured value back.
    for (float x : {0.5f, 3.25f, 9.0f})
    {
        EXPECT_NEAR(rising.getValue(rising.getWeight(x)), x, 1e-5f) << "x = " << x;
        EXPECT_NEAR(falling.getValue(falling.getWeight(x)), x, 1e-5f) << "x = " << x;
    }
}

TEST(WeightObject, RampWithoutLevelOrWidthScoresNothing)
{
    struct Case
    {
        const char* name;
        WeightObject ramp;
    };
    // A ramp is valid only with a level above 0 and an upper bound above the lower one.
    const Case cases[] = {
        {"level 0 (the pass's last ramp)", WeightObject(0.0f, 15.0f, 30.0f, true)},
        {"negative level", WeightObject(-2.0f, 0.0f, 10.0f, false)},
        {"equal bounds", WeightObject(3.0f, 5.0f, 5.0f, false)},
        {"equal bounds, reversed", WeightObject(3.0f, 5.0f, 5.0f, true)},
        {"bounds swapped", WeightObject(3.0f, 10.0f, 0.0f, false)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.ramp.isValid());
        for (float x : {-100.0f, 0.0f, 5.0f, 20.0f, 100.0f})
            EXPECT_EQ(c.ramp.getWeight(x), 0.0f) << "x = " << x;
        // The inverse also answers 0 here, even for the ramp from 15 to 30, where 0 lies outside
        // the bounds.
        EXPECT_EQ(c.ramp.getValue(1.0f), 0.0f);
    }
    EXPECT_TRUE(WeightObject(0.001f, 0.0f, 0.001f, false).isValid());
}

TEST(Balance, MissingKeyAnswersZeroAndLeavesAZeroEntry)
{
    Balance balance;
    balance.addWeightObject(1, WeightObject(3.0f, 0.0f, 10.0f, false));
    EXPECT_EQ(balance.size(), 1u);

    // Each lookup takes a key of its own, since each miss inserts an entry: the one stored ramp
    // plus keys 7 to 10 makes 5.
    EXPECT_FALSE(balance.isValid(7));
    EXPECT_EQ(balance.getWeight(8, 5.0f), 0.0f);
    EXPECT_EQ(balance.getEffectLevel(9), 0.0f);
    EXPECT_EQ(balance.getValue(10, 1.0f), 0.0f);
    EXPECT_EQ(balance.size(), 5u);
    EXPECT_EQ(balance.getWightObject(7).getEffectLevel(), 0.0f);

    // A later ramp replaces the zero entry.
    balance.addWeightObject(7, WeightObject(2.0f, 0.0f, 4.0f, false));
    EXPECT_TRUE(balance.isValid(7));
    EXPECT_FLOAT_EQ(balance.getWeight(7, 2.0f), 1.0f);
    EXPECT_EQ(balance.size(), 5u);
}

TEST(Balance, StoredRampCanBeChangedInPlaceAndReset)
{
    Balance balance;
    balance.addWeightObject(3, WeightObject(3.0f, 0.0f, 10.0f, false));
    EXPECT_FLOAT_EQ(balance.getWeight(3, 5.0f), 1.5f);
    // The returned object is the stored one, so both changes show in later lookups: 6 * (10 - 2.5)
    // / 10 = 4.5.
    balance.getWightObject(3).setReverse(true);
    balance.getWightObject(3).setEffectLevel(6.0f);
    EXPECT_FLOAT_EQ(balance.getWeight(3, 2.5f), 4.5f);
    EXPECT_FLOAT_EQ(balance.getEffectLevel(3), 6.0f);

    balance.reset();
    // The size has to be checked first, because the isValid lookup puts key 3 back as a zero
    // entry.
    EXPECT_EQ(balance.size(), 0u);
    EXPECT_FALSE(balance.isValid(3));
}

} // namespace
