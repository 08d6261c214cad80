/*
 * Checks two world-model objects for equality by calling the same getters on both and comparing
 * the results. Overloads of expectSame choose the comparison from the getter's return type, and
 * WMTEST_SAME writes the call together with a label that names the getter. The functions for the
 * object classes nest as the classes do: the body check runs the player check, which runs the
 * object check, so a level lists just the getters it adds. The label passed as what grows on the
 * way down, so a failure reads like a path to the differing value.
 */
#ifndef TESTS_WORLDMODEL_SAMEOBJECTS_H
#define TESTS_WORLDMODEL_SAMEOBJECTS_H

// Field-by-field comparison of world-model objects through their accessors, for the tests
// that check a copy against its source. Floats must be bit-equal (or both not a number).

#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "foundation/ConfigGroup.h"
#include "foundation/Vector.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/FieldFlag.h"
#include "worldmodel/FieldGoal.h"
#include "worldmodel/FieldLine.h"
#include "worldmodel/Object.h"
#include "worldmodel/Player.h"

namespace wmtest
{

// memcmp tells 0.0f from -0.0f, which == would call equal. The isnan test is needed because two
// NaNs may carry different bits and still count as the same here.
inline bool sameBits(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// Float getters land here rather than in the template below, since a plain function beats a
// template on an equally good match. A double would match the template exactly and be compared
// with == instead.
inline void expectSame(float a, float b, const std::string& what)
{
    // A stream prints six significant digits by default, so a failure can show two numbers that
    // look alike and differ only in their last bits.
    EXPECT_TRUE(sameBits(a, b)) << what << ": " << a << " vs " << b;
}

// Reads the cartesian and the polar getters, so two vectors that agree in one form and differ in
// the other still fail.
inline void expectSame(const Vector& a, const Vector& b, const std::string& what)
{
    expectSame(a.getX(), b.getX(), what + ".x");
    expectSame(a.getY(), b.getY(), what + ".y");
    expectSame(a.getMagnitude(), b.getMagnitude(), what + ".magnitude");
    expectSame(a.getDirection(), b.getDirection(), what + ".direction");
}

inline void expectSame(const ConfigGroup& a, const ConfigGroup& b, const std::string& what)
{
    // ASSERT_EQ leaves this function on a mismatch. Without it the loop below, which tests i
    // alone, could run j past the end of a shorter group. The caller still goes on to its next
    // getter.
    ASSERT_EQ(a.values.size(), b.values.size()) << what;
    // Entries are paired by position and not looked up by key, so both groups must iterate in the
    // same order. With equal sizes, a key that one side lacks shows up as a key mismatch in the
    // loop.
    for (auto i = a.values.begin(), j = b.values.begin(); i != a.values.end(); ++i, ++j)
    {
        EXPECT_EQ(i->first, j->first) << what;
        // Values are compared in their text form, and the key goes into the message because the
        // label alone names the whole group.
        EXPECT_EQ(i->second.asString(), j->second.asString()) << what << " " << i->first;
    }
}

// Integers, booleans and enumerations.
template <typename T> void expectSame(const T& a, const T& b, const std::string& what)
{
    // Needs == on the type. An overload for a further type has to stand above expectSameObject,
    // because the macro's calls sit in ordinary functions and see just the overloads declared
    // before them; one added lower down would be passed over for this template.
    EXPECT_EQ(a, b) << what;
}

// The label must be a std::string, as two character arrays cannot be joined with +. With the label
// "ball" and the getter getPos, a differing x is reported under "ball.getPos.x".
#define WMTEST_SAME(a, b, what, getter)                                                            \
    ::wmtest::expectSame((a).getter(), (b).getter(), (what) + "." #getter)

// The getters are compared with EXPECT checks, so one run lists all that differ instead of
// stopping at the first. A vector getter such as getPos counts as four comparisons.
inline void expectSameObject(const Object& a, const Object& b, const std::string& what)
{
    WMTEST_SAME(a, b, what, isReadyToUpdate);
    WMTEST_SAME(a, b, what, getPosDeviation);
    WMTEST_SAME(a, b, what, getValidPosDeviation);
    WMTEST_SAME(a, b, what, getVelDeviation);
    WMTEST_SAME(a, b, what, getSeeDistance);
    WMTEST_SAME(a, b, what, getSeeDirection);
    WMTEST_SAME(a, b, what, getSeeDistChange);
    WMTEST_SAME(a, b, what, getSeeDirChange);
    WMTEST_SAME(a, b, what, getSeeTime);
    WMTEST_SAME(a, b, what, getVelSeeTime);
    WMTEST_SAME(a, b, what, getPos);
    WMTEST_SAME(a, b, what, getVel);
    WMTEST_SAME(a, b, what, getAbsVec);
    WMTEST_SAME(a, b, what, getBodyVec);
    WMTEST_SAME(a, b, what, getHeadVec);
    WMTEST_SAME(a, b, what, getAccelMax);
    WMTEST_SAME(a, b, what, getDecay);
    WMTEST_SAME(a, b, what, getRand);
    WMTEST_SAME(a, b, what, getSize);
    WMTEST_SAME(a, b, what, getSpeedMax);
    WMTEST_SAME(a, b, what, getMaxMoment);
    WMTEST_SAME(a, b, what, getMinMoment);
    WMTEST_SAME(a, b, what, getMaxPower);
    WMTEST_SAME(a, b, what, getMinPower);
    WMTEST_SAME(a, b, what, getQuantizeStep);
    WMTEST_SAME(a, b, what, getQuantizeStepL);
}

inline void expectSameFlag(const FieldFlag& a, const FieldFlag& b, const std::string& what)
{
    // The base part runs under the same label, so its failures read like those of the flag's own
    // getters.
    expectSameObject(a, b, what);
    WMTEST_SAME(a, b, what, getId);
}

inline void expectSameGoal(const FieldGoal& a, const FieldGoal& b, const std::string& what)
{
    expectSameObject(a, b, what);
    WMTEST_SAME(a, b, what, getId);
}

inline void expectSameLine(const FieldLine& a, const FieldLine& b, const std::string& what)
{
    expectSameObject(a, b, what);
    WMTEST_SAME(a, b, what, getId);
    WMTEST_SAME(a, b, what, getPrependOrient);
}

// A getter added to Ball must be added here as well, or a copy that loses its value passes
// unnoticed. The same holds for the other class functions.
inline void expectSameBall(const Ball& a, const Ball& b, const std::string& what)
{
    expectSameObject(a, b, what);
    WMTEST_SAME(a, b, what, isCollision);
    WMTEST_SAME(a, b, what, isAbsoluteUpdate);
    WMTEST_SAME(a, b, what, isUpdateByHearPermitted);
    WMTEST_SAME(a, b, what, getSeePosDeviation);
    WMTEST_SAME(a, b, what, getLastNearSeeTime);
    WMTEST_SAME(a, b, what, getLastNearAbsVec);
    WMTEST_SAME(a, b, what, getKickPowerRate);
    WMTEST_SAME(a, b, what, getKickRandFactorL);
    WMTEST_SAME(a, b, what, getKickRandFactorR);
    WMTEST_SAME(a, b, what, getStoppedBallVel);
}

// The parameters are plain Player references, so a Body passed in is compared in its player part
// alone; expectSameBody covers the rest.
inline void expectSamePlayer(const Player& a, const Player& b, const std::string& what)
{
    expectSameObject(a, b, what);
    WMTEST_SAME(a, b, what, isBody);
    WMTEST_SAME(a, b, what, isGoalie);
    WMTEST_SAME(a, b, what, isTackling);
    WMTEST_SAME(a, b, what, isKicking);
    WMTEST_SAME(a, b, what, isLying);
    WMTEST_SAME(a, b, what, getStamina);
    WMTEST_SAME(a, b, what, getBodyDir);
    WMTEST_SAME(a, b, what, getHeadDir);
    WMTEST_SAME(a, b, what, getPointingDir);
    WMTEST_SAME(a, b, what, getRelativeBodyDir);
    WMTEST_SAME(a, b, what, getRelativeHeadDir);
    WMTEST_SAME(a, b, what, getRelativePointingDir);
    WMTEST_SAME(a, b, what, getType);
    WMTEST_SAME(a, b, what, getUniNum);
    WMTEST_SAME(a, b, what, getPostNum);
    WMTEST_SAME(a, b, what, getTeamId);
    WMTEST_SAME(a, b, what, getModel);
    WMTEST_SAME(a, b, what, getLastNearSeeTime);
    WMTEST_SAME(a, b, what, getLastVelTime);
    WMTEST_SAME(a, b, what, getLastNearAbsVec);
    WMTEST_SAME(a, b, what, getLastVel);
    WMTEST_SAME(a, b, what, getDashExpires);
    WMTEST_SAME(a, b, what, getStaminaIncMax);
    WMTEST_SAME(a, b, what, getInertiaMoment);
    WMTEST_SAME(a, b, what, getDashPowerRate);
    WMTEST_SAME(a, b, what, getKickableMargin);
    WMTEST_SAME(a, b, what, getKickRand);
    WMTEST_SAME(a, b, what, getExtraStamina);
    WMTEST_SAME(a, b, what, getEffortMax);
    WMTEST_SAME(a, b, what, getEffortMin);
    WMTEST_SAME(a, b, what, getKickPowerRate);
    WMTEST_SAME(a, b, what, getFoulDetectProbability);
    WMTEST_SAME(a, b, what, getStaminaMax);
    WMTEST_SAME(a, b, what, getEffortDecThr);
    WMTEST_SAME(a, b, what, getRecoverDecThr);
    WMTEST_SAME(a, b, what, getMaxNeckAng);
    WMTEST_SAME(a, b, what, getMinNeckAng);
    WMTEST_SAME(a, b, what, getMaxNeckMoment);
    WMTEST_SAME(a, b, what, getMinNeckMoment);
    WMTEST_SAME(a, b, what, getCatchableAreaL);
    WMTEST_SAME(a, b, what, getCatchableAreaW);
}

// Runs three levels in turn: object, player, then the getters listed here.
inline void expectSameBody(const Body& a, const Body& b, const std::string& what)
{
    expectSamePlayer(a, b, what);
    WMTEST_SAME(a, b, what, getViewAngle);
    WMTEST_SAME(a, b, what, getCollisionStatus);
    WMTEST_SAME(a, b, what, getEffort);
    WMTEST_SAME(a, b, what, getSpeedAmount);
    WMTEST_SAME(a, b, what, getSpeedDir);
    WMTEST_SAME(a, b, what, getArmTargetDist);
    WMTEST_SAME(a, b, what, getArmTargetDir);
    WMTEST_SAME(a, b, what, getKickCount);
    WMTEST_SAME(a, b, what, getDashCount);
    WMTEST_SAME(a, b, what, getTurnCount);
    WMTEST_SAME(a, b, what, getSayCount);
    WMTEST_SAME(a, b, what, getTurnNeckCount);
    WMTEST_SAME(a, b, what, getCatchCount);
    WMTEST_SAME(a, b, what, getMoveCount);
    WMTEST_SAME(a, b, what, getSenseBodyCycle);
    WMTEST_SAME(a, b, what, getChangeViewCount);
    WMTEST_SAME(a, b, what, getArmMovable);
    WMTEST_SAME(a, b, what, getArmExpires);
    WMTEST_SAME(a, b, what, getArmCount);
    WMTEST_SAME(a, b, what, getTackleExpires);
    WMTEST_SAME(a, b, what, getTackleCount);
    WMTEST_SAME(a, b, what, getFocusTargetUniNum);
    WMTEST_SAME(a, b, what, getFocusCount);
    WMTEST_SAME(a, b, what, getFoulCharged);
    WMTEST_SAME(a, b, what, getFoulCard);
    WMTEST_SAME(a, b, what, getFocusTargetTeamId);
    WMTEST_SAME(a, b, what, getVMWidth);
    WMTEST_SAME(a, b, what, getVMQuality);
    WMTEST_SAME(a, b, what, getVisibleDistance);
    // The counters of the sense_body before, through their change flags.
    WMTEST_SAME(a, b, what, isKickCountChanged);
    WMTEST_SAME(a, b, what, isDashCountChanged);
    WMTEST_SAME(a, b, what, isTurnCountChanged);
    WMTEST_SAME(a, b, what, isSayCountChanged);
    WMTEST_SAME(a, b, what, isTurnNeckCountChanged);
    WMTEST_SAME(a, b, what, isCatchCountChanged);
    WMTEST_SAME(a, b, what, isMoveCountChanged);
    WMTEST_SAME(a, b, what, isChangeViewCountChanged);
    WMTEST_SAME(a, b, what, isArmExpiresChanged);
    WMTEST_SAME(a, b, what, isArmCountChanged);
    WMTEST_SAME(a, b, what, isFocusCountChanged);
    WMTEST_SAME(a, b, what, isTackleExpiresChanged);
    WMTEST_SAME(a, b, what, isTackleCountChanged);
    WMTEST_SAME(a, b, what, isBallCollided);
}

} // namespace wmtest

#endif
