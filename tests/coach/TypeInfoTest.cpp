#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "coach/TypeInfo.h"
#include "foundation/ConfigGroup.h"

namespace
{

// Values chosen so that the dash and kick arithmetic is exact in single precision along
// the body direction 0: decay 1/2, dash power rate 2^-7.
class TypeInfoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        server.add("maxpower", "100");
        server.add("minpower", "-100");
        server.add("player_rand", "0.1");
        server.add("maxmoment", "180");
        server.add("minmoment", "-180");
        server.add("ball_size", "0.085");
        server.add("kick_power_rate", "0.027");
        server.add("kick_rand_factor_l", "0");
        server.add("kick_rand_factor_r", "0.5");

        ConfigGroup type;
        type.add("player_speed_max", "1.5");
        type.add("stamina_inc_max", "45");
        type.add("player_decay", "0.5");
        type.add("inertia_moment", "5");
        type.add("dash_power_rate", "0.0078125");
        type.add("player_size", "0.3");
        type.add("kickable_margin", "0.7");
        type.add("kick_rand", "0.1");
        type.add("extra_stamina", "50");
        type.add("effort_max", "1");
        type.add("effort_min", "0.6");
        info.setByPlayerType(type);
    }

    // The new velocity, along the body, of a dash of power `power` from rest.
    Vector dashFromRest(float power) const { return Vector(power * info.dashPowerRate * info.playerDecay, 0); }

    // The server values as the opponent-type task reads them, from `server` as it stands.
    TypeInfo::ServerValues values() const { return TypeInfo::ServerValues(server); }

    ConfigGroup server;
    TypeInfo info;
    const float dashWidening = 1 + 0.1f + 0.21f;
    const float turnWidening = 1 + 0.1f + 0.02f;
};

TEST_F(TypeInfoTest, ReadsTheElevenParametersByName)
{
    EXPECT_FLOAT_EQ(info.playerSpeedMax, 1.5f);
    EXPECT_FLOAT_EQ(info.staminaIncMax, 45);
    EXPECT_FLOAT_EQ(info.playerDecay, 0.5f);
    EXPECT_FLOAT_EQ(info.inertiaMoment, 5);
    EXPECT_FLOAT_EQ(info.dashPowerRate, 0.0078125f);
    EXPECT_FLOAT_EQ(info.playerSize, 0.3f);
    EXPECT_FLOAT_EQ(info.kickableMargin, 0.7f);
    EXPECT_FLOAT_EQ(info.kickRand, 0.1f);
    EXPECT_FLOAT_EQ(info.extraStamina, 50);
    EXPECT_FLOAT_EQ(info.effortMax, 1);
    EXPECT_FLOAT_EQ(info.effortMin, 0.6f);
}

TEST_F(TypeInfoTest, DashPowerBoundaries)
{
    const float maxWide = 100 * dashWidening;
    const float minWide = -100 * dashWidening;
    struct Case
    {
        const char* name;
        float power;
        int able;
        bool max;
    };
    const Case cases[] = {
        {"half power", 50, 2, false},
        {"exactly maxpower", 100, 2, true},
        {"exactly maxpower widened", maxWide, 1, true},
        {"just above maxpower widened", std::nextafter(maxWide, 1000.0f), 0, false},
        {"exactly maxpower narrowed", 100 / dashWidening, 2, true},
        {"just below maxpower narrowed", std::nextafter(100 / dashWidening, 0.0f), 2, false},
        {"exactly minpower", -100, 2, true},
        {"exactly minpower widened", minWide, 1, true},
        {"just below minpower widened", std::nextafter(minWide, -1000.0f), 0, false},
        {"exactly minpower narrowed", -100 / dashWidening, 2, true},
        {"just above minpower narrowed", std::nextafter(-100 / dashWidening, 0.0f), 2, false},
        {"no power", 0, 2, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Vector velNew = dashFromRest(c.power);
        EXPECT_EQ(info.isAbleToDash(velNew, Vector(0, 0), 0, values()), c.able);
        EXPECT_EQ(info.isMaxDash(velNew, Vector(0, 0), 0, values()), c.max);
    }
}

TEST_F(TypeInfoTest, DashIsMeasuredAlongTheBodyAndUndoesTheDecay)
{
    // Body at 90 degrees, moving along it: a dash of power 99 from (0, 0.2) adds 0.7734375
    // before the decay halves the sum.
    const Vector velOld(0, 0.2f);
    const Vector velNew(0, (0.2f + 0.7734375f) * 0.5f);
    EXPECT_EQ(info.isAbleToDash(velNew, velOld, 90, values()), 2);
    EXPECT_TRUE(info.isMaxDash(velNew, velOld, 90, values()));
    // The same change seen against a body at -90 degrees is a full backward dash.
    EXPECT_EQ(info.isAbleToDash(velNew, velOld, -90, values()), 2);
    EXPECT_TRUE(info.isMaxDash(velNew, velOld, -90, values()));
    // Against a body at 0 degrees it is all to the left: nothing can be concluded.
    EXPECT_EQ(info.isAbleToDash(velNew, velOld, 0, values()), 2);
    EXPECT_FALSE(info.isMaxDash(velNew, velOld, 0, values()));
}

TEST_F(TypeInfoTest, SpeedLimitIsStrict)
{
    // Sideways motion ends both tests early once the speeds pass: 2 and not a full dash.
    const Vector atLimit(0, 1.5f);
    const Vector aboveLimit(0, std::nextafter(1.5f, 2.0f));
    EXPECT_EQ(info.isAbleToDash(atLimit, Vector(0, 0), 0, values()), 2);
    EXPECT_FALSE(info.isMaxDash(atLimit, Vector(0, 0), 0, values()));
    EXPECT_EQ(info.isAbleToDash(aboveLimit, Vector(0, 0), 0, values()), 0);
    EXPECT_TRUE(info.isMaxDash(aboveLimit, Vector(0, 0), 0, values()));

    // A full forward dash whose old speed was above the limit: impossible for this type,
    // yet a full dash, since the full-dash test does not look at the old speed.
    const Vector fastBefore(0, 1.6f);
    const Vector fullDashAfter(0.390625f, 0.8f);
    EXPECT_EQ(info.isAbleToDash(fullDashAfter, fastBefore, 0, values()), 0);
    EXPECT_TRUE(info.isMaxDash(fullDashAfter, fastBefore, 0, values()));
    EXPECT_NE(info.isAbleToDash(fullDashAfter, Vector(0, 1.5f), 0, values()), 0);
}

TEST_F(TypeInfoTest, SidewaysAccelerationIsSigned)
{
    // 0.25 to the left after undoing the decay: no conclusion, whatever the forward part.
    for (float power : {0.0f, 100.0f, 180.0f})
    {
        SCOPED_TRACE(power);
        const Vector left(power * info.dashPowerRate * 0.5f, 0.125f);
        EXPECT_EQ(info.isAbleToDash(left, Vector(0, 0), 0, values()), 2);
        EXPECT_FALSE(info.isMaxDash(left, Vector(0, 0), 0, values()));
    }
    // 0.25 to the right goes on to the power tests.
    EXPECT_EQ(info.isAbleToDash(Vector(180 * info.dashPowerRate * 0.5f, -0.125f), Vector(0, 0), 0, values()), 0);
    EXPECT_EQ(info.isAbleToDash(Vector(50 * info.dashPowerRate * 0.5f, -0.125f), Vector(0, 0), 0, values()), 2);
    EXPECT_TRUE(info.isMaxDash(Vector(100 * info.dashPowerRate * 0.5f, -0.125f), Vector(0, 0), 0, values()));
}

TEST_F(TypeInfoTest, TurnMomentBoundaries)
{
    const float maxWide = 180 * turnWidening;
    struct Case
    {
        const char* name;
        float speed;
        float angle;
        int able;
        bool max;
    };
    const Case cases[] = {
        {"no turn", 0, 0, 2, false},
        {"small turn", 0, 30, 2, false},
        {"exactly maxmoment", 0, 180, 2, true},
        {"exactly maxmoment widened", 0, maxWide, 1, true},
        {"just above maxmoment widened", 0, std::nextafter(maxWide, 1000.0f), 0, false},
        {"exactly maxmoment narrowed", 0, 180 / turnWidening, 2, true},
        {"just below maxmoment narrowed", 0, std::nextafter(180 / turnWidening, 0.0f), 2, false},
        // Moving at 0.2: the moment is the angle times 1 + 5 * 0.2 = 2.
        {"moving, half the angle", 0.2f, 90, 2, true},
        {"moving, beyond", 0.2f, 110, 0, false},
        {"moving, widened", 0.2f, 100, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(info.isAbleToTurn(Vector(c.speed, 0), c.angle, values()), c.able);
        EXPECT_EQ(info.isMaxTurn(Vector(c.speed, 0), c.angle, values()), c.max);
    }
    // A negative angle reaches the full backward moment band.
    EXPECT_TRUE(info.isMaxTurn(Vector(0, 0), -180, values()));
    EXPECT_EQ(info.isAbleToTurn(Vector(0, 0), -180, values()), 2);
}

TEST_F(TypeInfoTest, KickDistanceAngleAndNoise)
{
    const float touching = 0.3f + 0.085f;
    // The rate falls to 0.5 at a gap of twice the kickable margin.
    const float edgeGap = 2 * 0.7f;
    struct Case
    {
        const char* name;
        Vector ball;   // relative to the kicker at the origin
        float bodyDir; // degrees
        float accel;   // along x
        Side ownSide;
        int able;
    };
    const Case cases[] = {
        {"touching, straight ahead, small", Vector(touching, 0), 0, 1.0f, SIDE_LEFT, 2},
        {"touching, full power", Vector(touching, 0), 0, 2.7f * 0.999f, SIDE_LEFT, 2},
        {"just inside the area", Vector(touching + edgeGap - 0.01f, 0), 0, 0.1f, SIDE_LEFT, 2},
        {"just beyond the area", Vector(touching + edgeGap + 0.01f, 0), 0, 0.1f, SIDE_LEFT, 0},
        {"behind the body: rate 0.75", Vector(-touching, 0), 0, 2.0f, SIDE_LEFT, 2},
        {"behind the body: too strong", Vector(-touching, 0), 0, 2.2f, SIDE_LEFT, 0},
        {"body turned towards the ball", Vector(0, touching), 90, 2.7f * 0.999f, SIDE_LEFT, 2},
        // 102 % of maxpower: the right side's noise (0.05) takes enough off, the left's (0) not.
        {"slightly too strong, noise of the right", Vector(touching, 0), 0, 2.754f, SIDE_LEFT, 1},
        {"slightly too strong, noise of the left", Vector(touching, 0), 0, 2.754f, SIDE_RIGHT, 0},
        {"far too strong", Vector(touching, 0), 0, 3.5f, SIDE_LEFT, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(info.isAbleToKick(Vector(0, 0), c.ball, c.bodyDir, Vector(c.accel, 0), c.ownSide, values()), c.able);
        // The same scene shifted on the field.
        EXPECT_EQ(info.isAbleToKick(Vector(-20, 7), c.ball + Vector(-20, 7), c.bodyDir, Vector(0, c.accel),
                                    c.ownSide, values()),
                  c.able);
    }
}

TEST_F(TypeInfoTest, NoiseLargerThanTheAccelerationLeavesItWhole)
{
    // Noise 3 * 3 = 9 is larger than the acceleration: the share falls below 0 and is
    // replaced by 1, so the too-strong kick stays too strong.
    server.add("kick_rand_factor_r", "30");
    EXPECT_EQ(info.isAbleToKick(Vector(0, 0), Vector(0.385f, 0), 0, Vector(3.0f, 0), SIDE_LEFT, values()), 0);
    // A noise that takes the acceleration down to within the limit accepts it.
    server.add("kick_rand_factor_r", "2");
    EXPECT_EQ(info.isAbleToKick(Vector(0, 0), Vector(0.385f, 0), 0, Vector(3.0f, 0), SIDE_LEFT, values()), 1);
}

TEST_F(TypeInfoTest, ZeroParametersAnswerWithoutDividingByZero)
{
    ConfigGroup zero;
    for (const char* key : {"player_speed_max", "stamina_inc_max", "player_decay", "inertia_moment",
                            "dash_power_rate", "player_size", "kickable_margin", "kick_rand", "extra_stamina",
                            "effort_max", "effort_min"})
        zero.add(key, "0");
    TypeInfo empty;
    empty.setByPlayerType(zero);
    EXPECT_EQ(empty.isAbleToDash(Vector(0, 0), Vector(0, 0), 0, values()), 0);
    EXPECT_FALSE(empty.isMaxDash(Vector(0, 0), Vector(0, 0), 0, values()));
    EXPECT_EQ(empty.isAbleToTurn(Vector(1, 0), 10, values()), 2);
    EXPECT_EQ(empty.isAbleToKick(Vector(0, 0), Vector(0.1f, 0), 0, Vector(1, 0), SIDE_LEFT, values()), 0);

    server.add("kick_power_rate", "0");
    EXPECT_EQ(info.isAbleToKick(Vector(0, 0), Vector(0.385f, 0), 0, Vector(1, 0), SIDE_LEFT, values()), 0);
    server.add("kick_power_rate", "0.027");
    // No acceleration at all is explained by no power.
    EXPECT_EQ(info.isAbleToKick(Vector(0, 0), Vector(0.385f, 0), 0, Vector(0, 0), SIDE_LEFT, values()), 2);
    server.add("minpower", "1");
    EXPECT_EQ(info.isAbleToKick(Vector(0, 0), Vector(0.385f, 0), 0, Vector(0, 0), SIDE_LEFT, values()), 0);
}

} // namespace
