/*
 * Tests whether a player type can explain an observed dash, turn or kick. The tests run the
 * server's movement formulas backwards to get the power or moment the command must have had, then
 * compare it with the server's limits. The graded tests return 2 when the value lies within the
 * limits, 1 when it fits only after widening for noise, and 0 when the type cannot explain it. The
 * type's parameters must be set before any test.
 */
#include "coach/TypeInfo.h"

#include <cmath>

#include "foundation/ConfigGroup.h"

namespace
{

float parameter(const ConfigGroup& group, const char* name)
{
    return group[name].asFloat();
}

// Widening of the limits for the server's noise.
float dashNoise(const TypeInfo::ServerValues& server)
{
    // With player_rand 0.1 the factor is 1.31, which widens limits of -100 and 100 to -131 and
    // 131. Multiplying the lower limit widens the range only while that limit is negative.
    return 1 + server.playerRand + 0.21f;
}

float turnNoise(const TypeInfo::ServerValues& server)
{
    return 1 + server.playerRand + 0.02f;
}

} // namespace

// The values are copied, so later changes to the configuration group do not reach an existing
// object.
TypeInfo::ServerValues::ServerValues(const ConfigGroup& serverParam)
    : playerRand(parameter(serverParam, "player_rand")),
      maxPower(parameter(serverParam, "maxpower")),
      minPower(parameter(serverParam, "minpower")),
      maxMoment(parameter(serverParam, "maxmoment")),
      minMoment(parameter(serverParam, "minmoment")),
      ballSize(parameter(serverParam, "ball_size")),
      kickPowerRate(parameter(serverParam, "kick_power_rate")),
      kickRandFactorLeft(parameter(serverParam, "kick_rand_factor_l")),
      kickRandFactorRight(parameter(serverParam, "kick_rand_factor_r"))
{
}

void TypeInfo::setByPlayerType(const ConfigGroup& playerType)
{
    playerSpeedMax = parameter(playerType, "player_speed_max");
    staminaIncMax = parameter(playerType, "stamina_inc_max");
    playerDecay = parameter(playerType, "player_decay");
    inertiaMoment = parameter(playerType, "inertia_moment");
    dashPowerRate = parameter(playerType, "dash_power_rate");
    playerSize = parameter(playerType, "player_size");
    kickableMargin = parameter(playerType, "kickable_margin");
    kickRand = parameter(playerType, "kick_rand");
    extraStamina = parameter(playerType, "extra_stamina");
    effortMax = parameter(playerType, "effort_max");
    effortMin = parameter(playerType, "effort_min");
}

bool TypeInfo::dashPower(Vector velNew, Vector velOld, float bodyDir, float& power, float& leftAccel) const
{
    // A decay or dash rate of 0 explains no dash at all.
    if (playerDecay == 0 || dashPowerRate == 0)
        return false;
    // Undo the decay of the cycle after the dash: v(t+1) = (v(t) + a) * decay.
    Vector accel = velNew * (1 / playerDecay) - velOld;
    // Turned into the body's frame, x is the acceleration along the body and y the part across it.
    // With decay 0.4, body direction 0, old speed 0.5 and new speed 0.4 along x, the acceleration
    // is 1.0 - 0.5 = 0.5; a dash rate of 0.005 makes that power 100. Effort is not divided out.
    accel.rotate(-bodyDir);
    power = accel.getX() / dashPowerRate;
    leftAccel = accel.getY();
    return true;
}

int TypeInfo::isAbleToDash(Vector velNew, Vector velOld, float bodyDir, const ServerValues& server) const
{
    // A type that cannot reach an observed speed is ruled out before any power is computed.
    if (velNew.getMagnitude() > playerSpeedMax || velOld.getMagnitude() > playerSpeedMax)
        return 0;
    float power = 0;
    float left = 0;
    if (!dashPower(velNew, velOld, bodyDir, power, left))
        return 0;
    if (left > 0.2f)
        return 2;
    const float maxPower = server.maxPower;
    const float minPower = server.minPower;
    if (minPower <= power && power <= maxPower)
        return 2;
    const float k = dashNoise(server);
    if (minPower * k <= power && power <= maxPower * k)
        return 1;
    return 0;
}

bool TypeInfo::isMaxDash(Vector velNew, Vector velOld, float bodyDir, const ServerValues& server) const
{
    // A speed above the type's maximum counts as a full dash at once, without looking at the
    // power.
    if (velNew.getMagnitude() > playerSpeedMax)
        return true;
    float power = 0;
    float left = 0;
    if (!dashPower(velNew, velOld, bodyDir, power, left) || left > 0.2f)
        return false;
    const float maxPower = server.maxPower;
    const float minPower = server.minPower;
    const float k = dashNoise(server);
    // The band reaches to both sides of each limit. With limits of -100 and 100 and k = 1.31 it
    // covers about 76.3 to 131 and -131 to -76.3.
    return (maxPower / k <= power && power <= maxPower * k) || (minPower * k <= power && power <= minPower / k);
}

int TypeInfo::isAbleToTurn(Vector vel, float turnAngle, const ServerValues& server) const
{
    // A moving player turns by less than the moment it asks for, so the observed angle is scaled
    // back up. With inertia 5 and speed 0.4 the factor is 3, and a turn of 50 needs a moment of
    // 150.
    const float moment = turnAngle * (1 + inertiaMoment * vel.getMagnitude());
    const float maxMoment = server.maxMoment;
    const float minMoment = server.minMoment;
    if (minMoment <= moment && moment <= maxMoment)
        return 2;
    const float k = turnNoise(server);
    if (minMoment * k <= moment && moment <= maxMoment * k)
        return 1;
    return 0;
}

bool TypeInfo::isMaxTurn(Vector vel, float turnAngle, const ServerValues& server) const
{
    const float moment = turnAngle * (1 + inertiaMoment * vel.getMagnitude());
    const float maxMoment = server.maxMoment;
    const float minMoment = server.minMoment;
    const float k = turnNoise(server);
    // With limits of -180 and 180 and k = 1.12 this accepts about 160.7 to 201.6 and the mirrored
    // negative band.
    return (maxMoment / k <= moment && moment <= maxMoment * k)
           || (minMoment * k <= moment && moment <= minMoment / k);
}

int TypeInfo::isAbleToKick(Vector playerPos, Vector ballPos, float bodyDir, Vector ballAccel, Side ownSide,
                           const ServerValues& server) const
{
    const float kickPowerRate = server.kickPowerRate;
    const float accel = ballAccel.getMagnitude();
    // Without these no kick can be explained.
    if (kickableMargin == 0 || kickPowerRate == 0)
        return 0;
    Vector relative = ballPos - playerPos;
    relative.rotate(-bodyDir);
    const float gap = relative.getMagnitude() - playerSize - server.ballSize;
    // The kick loses up to a quarter of its strength for distance within the margin and up to a
    // quarter for the ball's angle from the body. A gap of half the margin at 90 degrees gives 1 -
    // 0.125 - 0.125 = 0.75.
    const float rate = 1 - 0.25f * gap / kickableMargin - 0.25f * std::fabs(relative.getDirection()) / 180;
    // 0.5 is the rate at the margin's edge directly behind the player, so no possible kick has a
    // lower one.
    if (rate < 0.5f)
        return 0;
    const float maxPower = server.maxPower;
    const float minPower = server.minPower;
    // With rate 0.75 and kick_power_rate 0.027, an acceleration of 1.62 comes from power 80.
    const float power = accel / rate / kickPowerRate;
    if (minPower <= power && power <= maxPower)
        return 2;

    // The noise share below divides by the acceleration's length.
    if (accel == 0)
        return 0;
    // The opponent kicks with the other side's noise.
    const float factor = ownSide == SIDE_LEFT ? server.kickRandFactorRight : server.kickRandFactorLeft;
    const float noise = factor * kickRand;
    // Takes off the longest noise vector, with full noise on both axes, hence the root of 2.
    // Acceleration 2 and noise 0.1 leave a share of about 0.93.
    float share = static_cast<float>((accel - 1.4142135623730951 * noise) / accel);
    // Noise larger than the acceleration would reverse the vector; it is then left unscaled.
    if (share < 0)
        share = 1;
    ballAccel *= share;
    const float noisyPower = ballAccel.getMagnitude() / rate / kickPowerRate;
    return noisyPower <= maxPower * 1.0145f && noisyPower >= minPower * 1.0145f ? 1 : 0;
}
