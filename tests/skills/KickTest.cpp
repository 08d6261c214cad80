/*
 * Tests of the kick skills against the world model's own physics. A Scene places agent and ball, a
 * kick is constructed from them, and its command is either simulated on a copy of the ball or
 * compared with the command of a simpler kick. KickToDirectionVelocity is the core: its tests
 * derive power and direction by hand, and the kicks to a point and the kick that avoids the agent
 * are then checked by the start speed they should ask it for. Full-power kicks are judged by the
 * velocity or the goal-line crossing that results. A kick's command can be taken once and then
 * belongs to the caller, while its flag and vectors remain readable.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "foundation/Degree.h"
#include "skills/BasicKick.h"
#include "skills/FastKickToDir.h"
#include "skills/FastKickToPoint.h"
#include "skills/KickToDirectionVelocity.h"
#include "skills/KickToPointArriveVelocity.h"
#include "skills/KickToPointCycles.h"
#include "skills/KickToPointVelocity.h"
#include "skills/QorKickToPoint.h"
#include "skills/StopBall.h"
#include "tests/skills/SkillScene.h"

using skilltest::Scene;

namespace
{
// The default parameters: kick_power_rate 0.027, ball_decay 0.94, kickable_margin 0.7,
// player_size 0.3, ball_size 0.085, maxpower 100.
constexpr float KPR = 0.027f;
// The expected values are worked out from these two constants and not read from the scene, so they
// must agree with the parameters a default Scene uses. With them a full kick at factor 1 changes
// the ball's speed by 100 * 0.027 = 2.7.
constexpr float DECAY = 0.94f;

// The ball's velocity after the world model's kick physics applies the command.
Vector velocityAfter(const Scene& scene, const KickCommand& command)
{
    // The kick is applied to a copy, so the scene keeps the ball as it was and can be used again
    // for further expectations on the same row.
    Ball ball = scene.ball;
    ball.simulateByAction(scene.body, &command, false);
    return ball.getVel();
}

::testing::AssertionResult sameVelocity(const Vector& actual, const Vector& expected)
{
    // The distance between the two vectors is compared, not angle and length, so the check also
    // works for a ball brought to rest, which has no direction.
    if (actual.getDistanceTo(expected) <= 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " instead of " << expected;
}

TEST(BasicKickTest, PositionFactorFallsWithDistanceAndAngle)
{
    struct Row
    {
        const char* name;
        float extraDistance; // beyond touching, metres
        float direction;     // relative to the body, degrees
        float factor;
    };
    // The factor is 1 - 0.25 * angle / 180 - 0.25 * extra / 0.7. Beside the agent that is 1 -
    // 0.125 = 0.875, at the far corner 1 - 0.25 - 0.25 = 0.5. It is not cut off at 0: 3.6 m behind
    // gives 1 - 0.25 - 1.2857 = -0.5357.
    const Row rows[] = {
        {"touching straight ahead", 0.0f, 0.0f, 1.0f},
        {"touching behind", 0.0f, 180.0f, 0.75f},
        {"touching beside", 0.0f, -90.0f, 0.875f},
        {"edge of the kickable area ahead", 0.7f, 0.0f, 0.75f},
        {"far corner of the kickable area", 0.7f, 180.0f, 0.5f},
        {"out of reach ahead", 2.8f, 0.0f, 0.0f},
        {"farther out behind", 3.6f, 180.0f, -0.5357143f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Scene scene;
        // Position and body direction are away from zero so that the factor is seen to depend on
        // the ball's place relative to the agent alone.
        scene.place(Point(3, -2), 40.0f).putBallRelative(scene.touching() + row.extraDistance,
                                                         row.direction);
        EXPECT_NEAR(BasicKick::getPositionFactor(scene.body, scene.ball), row.factor, 1e-5f);
        // For factor 0 the expected quotient is infinite. The infinite tolerance then accepts any
        // finite value, which rounding in the factor can produce.
        EXPECT_NEAR(BasicKick::needKick(0.5f, scene.body, scene.ball), 0.5f / row.factor,
                    row.factor == 0.0f ? INFINITY : 1e-3f);
    }
}

TEST(KickToDirectionVelocityTest, GivesTheBallTheWantedVelocity)
{
    struct Row
    {
        const char* name;
        float bodyDir;
        float ballDistance; // beyond touching
        float ballDirection; // relative to the body
        Vector ballVel;
        float direction;
        float speed;
        float extra;
        float power;
        float kickDir; // relative to the body
        bool possible;
    };
    // The kick has to supply the difference between wanted and present velocity. For the sideways
    // row that is (1, 0) - (0, 0.5) = (1, -0.5), so a length of 1.118, a power of 41.4 and a
    // direction of -26.57. Body 170 with direction -170 gives -340, which is folded to 20. Where
    // the factor is 0.75 the same speed costs 49.4 instead of 37.0.
    const Row rows[] = {
        {"touching ahead at rest: power = speed / kpr", 0, 0, 0, Vector(0, 0), 0, 1.0f, 0,
         1.0f / KPR, 0, true},
        {"sideways", 0, 0, 0, Vector(0, 0), 90, 1.0f, 0, 1.0f / KPR, 90, true},
        {"the direction is relative to the body", 90, 0, 0, Vector(0, 0), 90, 1.0f, 0, 1.0f / KPR,
         0, true},
        {"folded into -180..180", 170, 0, 0, Vector(0, 0), -170, 1.0f, 0, 1.0f / KPR, 20, true},
        {"the ball's velocity already as wanted", 0, 0.2f, 30, Vector(0.6f, 0.8f), 53.130102f,
         1.0f, 0, 0, 0, true},
        {"cancel a sideways speed", 0, 0, 0, Vector(0, 0.5f), 0, 1.0f, 0,
         std::hypot(1.0f, 0.5f) / KPR, -26.565051f, true},
        {"behind the agent the factor is 0.75", 0, 0, 180, Vector(0, 0), 0, 1.0f, 0,
         1.0f / 0.75f / KPR, 0, true},
        {"power 100 exactly is possible", 0, 0, 0, Vector(0, 0), 0, 100.0f * KPR, 0, 100, 0, true},
        {"power 100.5 is not", 0, 0, 0, Vector(0, 0), 0, 100.5f * KPR, 0, 100.5f, 0, false},
        {"unless the caller allows extra power", 0, 0, 0, Vector(0, 0), 0, 100.5f * KPR, 1.0f,
         100.5f, 0, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // At the origin the ball's distance is exactly the touching one: factor 1.
        Scene scene;
        scene.place(Point(0, 0), row.bodyDir)
            .putBallRelative(scene.touching() + row.ballDistance, row.ballDirection, row.ballVel);
        KickToDirectionVelocity kick(AT_KICK_CALCULATE, row.direction, row.speed, scene.ball,
                                     scene.body, row.extra);
        EXPECT_EQ(kick.isPossible(), row.possible);
        // The kick vector holds the power that would be needed, before any cap: 100.5 stays 100.5
        // here even though the command is held to 100.
        EXPECT_NEAR(kick.getKickVec().getMagnitude(), row.power, 1e-3f);
        std::unique_ptr<KickCommand> command(kick.getCommand());
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getCreator(), AT_KICK_CALCULATE);
        // The command never carries more than the server's maxpower.
        EXPECT_NEAR(command->getPower(), std::fmin(row.power, 100.0f), 1e-3f);
        // A kick of power 0 has no meaningful direction, so none is expected of it.
        if (row.power > 0.0f)
        {
            EXPECT_NEAR(command->getDirection(), row.kickDir, 1e-3f);
        }
        // The trajectory: the wanted direction, the change of speed over (1 - decay).
        Vector wanted;
        wanted.setAsPolar(row.speed, row.direction);
        EXPECT_NEAR(kick.getTrajVec().getDirection(), row.direction, 1e-3f);
        EXPECT_NEAR(kick.getTrajVec().getMagnitude(),
                    (wanted - row.ballVel).getMagnitude() / (1.0f - DECAY), 1e-3f);
        // With extra power allowed a kick of 100.5 counts as possible, but its command still
        // carries 100 and falls slightly short. The exact velocity can therefore be expected only
        // up to power 100.
        if (row.possible && row.power <= 100.0f)
        {
            EXPECT_TRUE(sameVelocity(velocityAfter(scene, *command), wanted));
        }
    }
}

TEST(KickToDirectionVelocityTest, BallOutOfReachIsNeverPossible)
{
    // Behind the agent 3.6 m beyond touching, the factor is negative: the power comes out
    // negative and so below 100, yet no kick reaches the ball.
    struct Row
    {
        const char* name;
        float extraDistance;
        float direction;
    };
    // The ball 30 m ahead has a negative factor as well, 1 - 0.25 * 30 / 0.7 = -9.7, so comparing
    // the power with the limit would accept both rows.
    const Row rows[] = {
        {"negative factor", 3.6f, 180.0f},
        {"far away", 30.0f, 0.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.putBallRelative(scene.touching() + row.extraDistance, row.direction);
        KickToDirectionVelocity kick(AT_KICK_CALCULATE, 0.0f, 1.0f, scene.ball, scene.body, 0.0f);
        EXPECT_FALSE(kick.isPossible());
        std::unique_ptr<KickCommand> command(kick.getCommand());
        // An impossible kick still hands out a command, so a caller has to ask isPossible() and
        // cannot rely on a null pointer.
        ASSERT_NE(command, nullptr);
    }
}

// A velocity the server's maxpower cannot give: the command carries maxpower, and the ball
// leaves along the wanted direction at the nearest speed it can have there; where no kick
// keeps it on that direction, at the nearest velocity it can have at all.
TEST(KickToDirectionVelocityTest, OutOfReachKicksWithFullPowerTowardsTheAim)
{
    struct Row
    {
        const char* name;
        Vector ballVel;
        float direction;
        float speed;
        bool alongTheAim;
    };
    // The ball touches the agent 45 degrees off its body, 0.4 m out: factor 0.7946, so full
    // power accelerates it by 2.145.
    const Row rows[] = {
        {"at rest, wanted faster than full power", Vector(0, 0), 30.0f, 2.5f, true},
        {"head-on and wanted forward: full push along the aim", Vector(-2.0f, 0.3f), 0.0f,
         0.4f, true},
        {"rolling on fast with a sideways speed: braked along the aim", Vector(2.5f, 0.6f),
         0.0f, 0.2f, true},
        {"fast incoming, wanted back across its way", Vector(-1.6f, -1.2f), 120.0f, 0.8f, true},
        {"sideways speed beyond full power: the nearest velocity", Vector(0, 2.5f), 0.0f, 1.0f,
         false},
        {"going back whatever the kick: the nearest velocity", Vector(-2.8f, 0), 0.0f, 1.0f,
         false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.place(Point(3, -2), 0.0f)
            .putBallRelative(scene.touching() + 0.4f, 45.0f, row.ballVel);
        // The largest change of velocity one kick can make at this place: 2.7 times the factor 1 -
        // 0.0625 - 0.1429. The assertion after it keeps the rows meaningful, since they were
        // chosen around 2.145.
        const float full = 100.0f * KPR * BasicKick::getPositionFactor(scene.body, scene.ball);
        ASSERT_NEAR(full, 2.145f, 1e-3f);
        KickToDirectionVelocity kick(AT_DRIBBLE, row.direction, row.speed, scene.ball,
                                     scene.body, 0.0f);
        EXPECT_FALSE(kick.isPossible());
        EXPECT_GT(kick.getKickVec().getMagnitude(), 100.0f);
        std::unique_ptr<KickCommand> command(kick.getCommand());
        ASSERT_NE(command, nullptr);
        EXPECT_FLOAT_EQ(command->getPower(), 100.0f);

        Vector wanted;
        wanted.setAsPolar(row.speed, row.direction);
        Vector expected;
        if (row.alongTheAim)
        {
            // Along the aim: the speed across it cancelled, the rest of the push along it,
            // forwards when the ball is too slow, against it when too fast.
            Vector vel = row.ballVel;
            // Turning by minus the aim puts the wanted direction on the x axis, so getX() is the
            // speed along the aim and getY() the speed across it.
            vel.rotate(-row.direction);
            // Push along and push across form a right triangle with the full push as its long
            // side. For the ball at (-2, 0.3) that leaves sqrt(4.603 - 0.09) = 2.124 along the aim
            // and a final speed of 0.124. For the one at (2.5, 0.6) it leaves 2.060, used as a
            // brake, and ends at 0.44.
            const float rest = std::sqrt(full * full - vel.getY() * vel.getY());
            const float speed = vel.getX() + (row.speed > vel.getX() ? rest : -rest);
            // This confirms that the row belongs in this branch. A sideways speed above the full
            // push makes the root NaN, which fails the comparison too.
            ASSERT_GT(speed, 0.0f);
            expected.setAsPolar(speed, row.direction);
        }
        else
        {
            // The full push goes straight towards the wanted velocity and stops short of it. From
            // (0, 2.5) to (1, 0) the change is 2.693 long and 2.145 of it can be made, which
            // leaves the ball at about (0.797, 0.508).
            const Vector change = wanted - row.ballVel;
            expected = row.ballVel + change * (full / change.getMagnitude());
        }
        EXPECT_TRUE(sameVelocity(velocityAfter(scene, *command), expected));
    }
}

TEST(KickToDirectionVelocityTest, CommandIsHandedOverOnce)
{
    Scene scene;
    scene.putBallRelative(scene.touching(), 0.0f);
    KickToDirectionVelocity kick(AT_KICK_CALCULATE, 0.0f, 1.0f, scene.ball, scene.body, 0.0f);
    std::unique_ptr<KickCommand> command(kick.getCommand());
    EXPECT_NE(command, nullptr);
    // The first call gave the object away, so a second one must return null; two unique_ptrs on
    // the same command would delete it twice.
    EXPECT_EQ(kick.getCommand(), nullptr);
    // The flag and vectors stay readable after the hand-over.
    EXPECT_TRUE(kick.isPossible());
}

TEST(PointKickTest, StartSpeedTowardsThePoint)
{
    // The ball touches the agent straight ahead at (-9.615, 5); the target is 2.5 m away.
    const Point ballPos(-10.0f + 0.385f, 5.0f);
    // The offsets 2 and 1.5 form a right triangle with a long side of exactly 2.5, the distance
    // used in the expected speeds.
    const Point target(ballPos.x + 2.0f, ballPos.y + 1.5f);
    const float distance = 2.5f;
    const float direction = std::atan2(1.5f, 2.0f) * static_cast<float>(Degree::RAD_TO_DEG);
    enum Kind
    {
        VELOCITY,
        ARRIVE,
        CYCLES
    };
    struct Row
    {
        const char* name;
        Kind kind;
        float argument;
        float speed;
    };
    // A ball started at v rolls v / (1 - decay) before it rests, so 2.5 m need 2.5 * 0.06 = 0.15.
    // Arriving with speed 1 needs 0.94 + 0.15 = 1.09, where 1 is the speed of the last cycle's
    // move. For two cycles 2.5 / 1.94 = 1.289 is followed by 1.211, together 2.5. The one-cycle
    // speed of 2.5 takes power 92.6, so it is still possible.
    const Row rows[] = {
        {"given start speed", VELOCITY, 1.2f, 1.2f},
        {"arrive at rest", ARRIVE, 0.0f, distance * (1.0f - DECAY)},
        {"arrive with speed 1", ARRIVE, 1.0f, DECAY * 1.0f + distance * (1.0f - DECAY)},
        {"one cycle: the whole distance", CYCLES, 1.0f, distance},
        {"two cycles", CYCLES, 2.0f, distance / (1.0f + DECAY)},
        {"fewer than one cycle counts as one", CYCLES, 0.5f, distance},
        {"zero cycles counts as one", CYCLES, 0.0f, distance},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.place(Point(-10, 5), 0.0f).putBall(ballPos);
        std::unique_ptr<BasicKick> kick;
        switch (row.kind)
        {
        case VELOCITY:
            kick = std::make_unique<KickToPointVelocity>(AT_DRIBBLE, target, row.argument,
                                                         scene.ball, scene.body, 0.0f);
            break;
        case ARRIVE:
            kick = std::make_unique<KickToPointArriveVelocity>(AT_PASS, target, row.argument,
                                                               scene.ball, scene.body, 0.0f);
            break;
        case CYCLES:
            kick = std::make_unique<KickToPointCycles>(AT_DRIBBLE, target, row.argument,
                                                       scene.ball, scene.body, 0.0f);
            break;
        }
        std::unique_ptr<KickCommand> command(kick->getCommand());
        // The reference is the core kick with the speed of the row. It borrows its creator from
        // the command under test, so the comparison is about the kick itself.
        const std::unique_ptr<KickCommand> expected(
            KickToDirectionVelocity(command->getCreator(), direction, row.speed, scene.ball,
                                    scene.body, 0.0f)
                .getCommand());
        EXPECT_TRUE(skilltest::sameCommand(command.get(), expected.get()));
        EXPECT_TRUE(kick->isPossible());
        EXPECT_NEAR(kick->getTrajVec().getDirection(), direction, 1e-3f);
        // These kicks leave their own kick vector at zero although the command carries power. The
        // strength has to be read from the command.
        EXPECT_FLOAT_EQ(kick->getKickVec().getMagnitude(), 0.0f);
    }
}

TEST(PointKickTest, OneCycleKickLandsOnThePoint)
{
    Scene scene;
    scene.place(Point(0, 0), 30.0f).putBallRelative(0.6f, -40.0f);
    const Point target(1.2f, 0.9f);
    KickToPointCycles kick(AT_DRIBBLE, target, 1.0f, scene.ball, scene.body, 0.0f);
    ASSERT_TRUE(kick.isPossible());
    std::unique_ptr<KickCommand> command(kick.getCommand());
    Ball ball = scene.ball;
    // Applying the kick changes the velocity, and the dynamics step then moves the ball by it. In
    // the other order the ball would be moved before it had the speed of the kick.
    ball.simulateByAction(scene.body, command.get(), false);
    ball.simulateByDynamics(scene.body, 0, BS_NONE, Ball::FORWARD_SIMULATION);
    EXPECT_NEAR(ball.getPos().getX(), target.x, 1e-4f);
    EXPECT_NEAR(ball.getPos().getY(), target.y, 1e-4f);
}

TEST(BasicKickTest, KickSpeedToTravel)
{
    struct Row
    {
        const char* name;
        float distance;
        float endSpeed;
        float speed;
    };
    // Going back from the last move, the speed grows by 1 / 0.94 per cycle: 1 + 1.064 + ...
    // reaches 10 m after about 8 moves, so the start speed is 1.64. From an end speed of 0 this
    // would not grow at all, so that case uses 10 * 0.06 = 0.6, and an end speed of 0.00005 is
    // treated the same way.
    const Row rows[] = {
        {"no distance keeps the end speed", 0.0f, 1.0f, 1.0f},
        {"a tiny end speed comes to rest", 10.0f, 0.00005f, 10.0f * (1.0f - DECAY)},
        {"end speed 0 comes to rest", 10.0f, 0.0f, 10.0f * (1.0f - DECAY)},
        // 7.98 cycles rounded to 8.
        {"whole cycles backwards from the end speed", 10.0f, 1.0f,
         std::pow(1.0f / DECAY, 8.0f)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Scene scene;
        EXPECT_NEAR(BasicKick::getKickSpeedToTravel(row.distance, row.endSpeed, scene.ball),
                    row.speed, 1e-4f);
    }
}

TEST(BasicKickTest, DirectionOfMaxPowerKickAimsTheResultingVelocity)
{
    struct Row
    {
        const char* name;
        float bodyDir;
        Vector ballVel;
        float direction;
    };
    const Row rows[] = {
        {"ball at rest", 0, Vector(0, 0), 25.0f},
        {"sideways speed is leaned against", 0, Vector(0, 0.5f), 0.0f},
        {"head-on speed", 60, Vector(-0.7f, 0.2f), 150.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.place(Point(0, 0), row.bodyDir).putBallRelative(scene.touching(), 0.0f, row.ballVel);
        // The returned angle is absolute: it is added to the ball's velocity below without turning
        // it by the body direction, which the row with the body at 60 would show.
        const float push =
            BasicKick::directionOfMaxPowerKick(row.direction, scene.body, scene.ball, 100.0f);
        // The push of the full kick plus the ball's velocity points in the wanted direction.
        Vector accel;
        accel.setAsPolar(100.0f * KPR * BasicKick::getPositionFactor(scene.body, scene.ball), push);
        // The difference is taken as an angle, so that two directions on either side of 180 still
        // count as close.
        EXPECT_NEAR(Degree::getDeltaAngle((accel + row.ballVel).getDirection(), row.direction),
                    0.0f, 1e-3f);
    }
}

TEST(FastKickTest, FullPowerAfterCancellingTheSidewaysSpeed)
{
    struct Row
    {
        const char* name;
        float bodyDir;
        float direction;
        float sideways; // in units of the full acceleration A, or absolute when `absolute`
        bool absolute;
        float kickDir;  // relative to the body
        bool possible;
    };
    // Full acceleration A is 2.7 here. A sideways speed of 1 is cancelled by leaning asin(1 / 2.7)
    // = 21.7 degrees against it, and the rest of the push goes forward. At exactly 2.7 the whole
    // push is spent sideways, at 90 degrees. At 3 a sideways speed of 0.3 would remain, so the
    // kick is not possible.
    const Row rows[] = {
        {"ball at rest goes along the direction", 0, 30, 0, true, 30, true},
        {"relative to the body", 45, 30, 0, true, -15, true},
        {"sideways at exactly A is all cancelled (q > 0)", 0, 0, 1.0f, false, -90, true},
        {"sideways at exactly A is all cancelled (q < 0)", 0, 0, -1.0f, false, 90, true},
        {"faster than A, against it (q > 0)", 0, 0, 3.0f, true, -90, false},
        {"faster than A, against it (q < 0)", 0, 0, -3.0f, true, 90, false},
        {"part of it cancelled", 0, 0, 1.0f, true, -std::asin(1.0f / 2.7f) * 57.29578f, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.place(Point(0, 0), row.bodyDir).putBallRelative(scene.touching(), 0.0f);
        // The acceleration depends on where the ball lies, so the ball is first put down at rest
        // to measure it. It is then put at the same place again with a velocity scaled from the
        // result.
        const float full = scene.body.getMaxPower() * scene.ball.getKickPowerRate() *
                           BasicKick::getPositionFactor(scene.body, scene.ball);
        Vector vel;
        // The velocity is laid at right angles to the kick direction; a negative amount points to
        // the other side.
        vel.setAsPolar(row.absolute ? row.sideways : row.sideways * full, row.direction + 90.0f);
        scene.putBall(scene.ball.getPos().asPoint(), vel);
        FastKickToDir kick(AT_CLEAR, row.direction, scene.ball, scene.body);
        EXPECT_EQ(kick.isPossible(), row.possible);
        std::unique_ptr<KickCommand> command(kick.getCommand());
        ASSERT_NE(command, nullptr);
        EXPECT_FLOAT_EQ(command->getPower(), 100.0f);
        EXPECT_NEAR(command->getDirection(), row.kickDir, 1e-3f);
        EXPECT_EQ(command->getCreator(), AT_CLEAR);
        // When the sideways speed equals A the ball is left almost at rest, and the direction of
        // such a remainder is just rounding.
        if (row.possible && velocityAfter(scene, *command).getMagnitude() > 1e-3f)
        {
            // What remains of the ball's velocity points along the kick direction.
            EXPECT_NEAR(velocityAfter(scene, *command).getDirection(), row.direction, 1e-2f);
        }
    }
}

// Where the ball crosses the goal line x = 52.5 after the kick (the world model's kick and
// ball physics, no noise); NaN when it stops short.
float goalLineCrossing(const Scene& scene, const KickCommand& command)
{
    // The kick changes only the velocity of this copy, so the walk below starts from the ball's
    // present position. That position has to lie short of x = 52.5.
    Ball ball = scene.ball;
    ball.simulateByAction(scene.body, &command, false);
    Vector pos = ball.getPos();
    Vector vel = ball.getVel();
    for (int cycle = 0; cycle < 100 && vel.getMagnitude() > 1e-3f; ++cycle)
    {
        const Vector next = pos + vel;
        // The crossing is interpolated within the cycle that passes the line: a move from (51.5,
        // 1) to (53.5, 3) crosses halfway, at y = 2. The ball was still short of the line before
        // this move, so the divisor is positive.
        if (next.getX() >= 52.5f)
            return pos.getY() + (next.getY() - pos.getY()) * (52.5f - pos.getX()) /
                                    (next.getX() - pos.getX());
        // The ball first moves by its full speed and then slows down. Slowing it first would
        // shorten the path, though not change its direction.
        pos = next;
        vel *= DECAY;
    }
    // NaN makes any closeness check on the result fail, so a ball that stops short cannot pass as
    // on target.
    return NAN;
}

TEST(FastKickTest, ToPointCrossesTheGoalLineOnTarget)
{
    // The agent 12 m out; the ball beside, ahead of or behind it. Aimed from the agent's
    // centre the ball would run parallel to that line and cross up to its offset wide.
    struct Row
    {
        const char* name;
        Point agent;
        float bodyDir;
        float ballDirection; // relative to the body
        float ballDistance;  // from the agent's centre
        Vector ballVel;
        float targetY;
    };
    // The ball's direction is relative to the body: in the first row 10 + 80 = 90 puts it at
    // (40.5, 4.75), 0.75 m beside the agent.
    const Row rows[] = {
        {"ball on the left, aimed inside the post", Point(40.5f, 4.0f), 10.0f, 80.0f, 0.75f,
         Vector(0, 0), 6.94f},
        {"ball on the right, aimed at the far post", Point(41.0f, -3.0f), 20.0f, -70.0f, 0.8f,
         Vector(0, 0), 6.5f},
        {"ball ahead and to the right, rolling", Point(40.0f, 8.0f), -30.0f, -40.0f, 0.6f,
         Vector(0.3f, -0.4f), -2.0f},
        {"ball behind on the left", Point(42.0f, 0.0f), 0.0f, 150.0f, 0.7f, Vector(0, 0),
         -6.5f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.place(row.agent, row.bodyDir)
            .putBallRelative(row.ballDistance, row.ballDirection, row.ballVel);
        FastKickToPoint kick(AT_SHOOT, Point(52.5f, row.targetY), scene.ball, scene.body);
        EXPECT_TRUE(kick.isPossible());
        std::unique_ptr<KickCommand> command(kick.getCommand());
        ASSERT_NE(command, nullptr);
        EXPECT_FLOAT_EQ(command->getPower(), 100.0f);
        EXPECT_EQ(command->getCreator(), AT_SHOOT);
        EXPECT_NEAR(goalLineCrossing(scene, *command), row.targetY, 0.01f);
    }
}

TEST(QorKickToPointTest, KeepsTheBallOffTheAgent)
{
    struct Row
    {
        const char* name;
        Point agent;
        Vector agentVel;
        Point target;
        float endSpeed;
        float speed; // the speed the core kick is asked for, towards the target
    };
    // The ball rests at the origin; the agent faces it.
    const Row rows[] = {
        {"free path", Point(-0.5f, 0), Vector(0, 0), Point(10, 0), 0.0f, 0.6f},
        {"free path with an end speed", Point(-0.5f, 0), Vector(0, 0), Point(10, 0), 0.4f,
         0.4f * std::pow(1.0f / DECAY, 15.0f)},
        // The ball would stop at (0.6, 0), 0.1 from the agent: past it by the two radii.
        {"agent in the way: beyond its closest approach", Point(0.5f, 0), Vector(0, 0),
         Point(10, 0), 0.0f, 0.5f + 0.385f},
        // The closest approach (0.7) is beyond this cycle's travel (0.6): before it.
        {"agent in the way: before its closest approach", Point(0.7f, 0.2f), Vector(0, 0),
         Point(10, 0), 0.0f, 0.7f - 0.385f},
        // The agent drifts to (0.7, 0.15), next to where the ball would stop; the closest
        // approach is measured from where it stands now, (0.8, 0.5).
        {"agent drifting into the way", Point(0.8f, 0.5f), Vector(-0.1f, -0.35f), Point(10, 0),
         0.0f, 0.8f - 0.385f},
        // Two radii before a closest approach of 0.2 sends the ball back.
        {"agent in the way: the ball goes back", Point(0.2f, 0.3f), Vector(0, 0), Point(2, 0),
         0.0f, 0.2f - 0.385f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Scene scene;
        // The angle is that of the vector from the agent to the origin, where the ball is put.
        scene.place(row.agent, (Vector(0, 0) - Vector(row.agent)).getDirection(), row.agentVel)
            .putBall(Point(0, 0));
        QorKickToPoint kick(AT_PASS, row.target, row.endSpeed, scene.ball, scene.body);
        std::unique_ptr<KickCommand> command(kick.getCommand());
        // The targets all lie on the positive x axis, so the reference aims at 0. In the last row
        // its speed is 0.2 - 0.385 = -0.185, which is a velocity pointing away from the target.
        const std::unique_ptr<KickCommand> expected(
            KickToDirectionVelocity(AT_PASS, 0.0f, row.speed, scene.ball, scene.body, 0.0f)
                .getCommand());
        EXPECT_TRUE(skilltest::sameCommand(command.get(), expected.get()));
    }
}

TEST(QorKickToPointTest, TooStrongForThePowerLimitKicksFast)
{
    Scene scene;
    scene.place(Point(0, 0), 10.0f).putBallRelative(0.6f, 20.0f, Vector(0.2f, -0.3f));
    const Point target(30.0f, 12.0f);
    // The target is about 32 m away, and to be still moving at 2.5 there the ball needs a start
    // speed of about 4.6. A full kick adds 2.7 at the very most, so the wanted speed has to be
    // given up.
    QorKickToPoint kick(AT_PASS, target, 2.5f, scene.ball, scene.body);
    std::unique_ptr<KickCommand> command(kick.getCommand());
    // The direction is taken from the ball and not from the agent, because the ball lies 0.6 m off
    // the agent's centre.
    const float direction = (Vector(target) - scene.ball.getPos()).getDirection();
    const std::unique_ptr<KickCommand> expected(
        FastKickToDir(AT_PASS, direction, scene.ball, scene.body).getCommand());
    EXPECT_TRUE(skilltest::sameCommand(command.get(), expected.get()));
}

TEST(StopBallTest, CancelsTheBallsVelocity)
{
    Scene scene;
    scene.place(Point(0, 0), -30.0f).putBallRelative(0.5f, 45.0f, Vector(0.5f, 0.3f));
    StopBall stop(AT_NONE, scene.ball, scene.body, 0.0f);
    EXPECT_TRUE(stop.isPossible());
    // The trajectory is the path the ball would roll if left alone, not the direction of the kick:
    // 0.583 / 0.06 = 9.7 m along its present velocity.
    EXPECT_NEAR(stop.getTrajVec().getDirection(), scene.ball.getVel().getDirection(), 1e-3f);
    EXPECT_NEAR(stop.getTrajVec().getMagnitude(),
                scene.ball.getVel().getMagnitude() / (1.0f - DECAY), 1e-3f);
    std::unique_ptr<KickCommand> command(stop.getCommand());
    EXPECT_TRUE(sameVelocity(velocityAfter(scene, *command), Vector(0, 0)));
}
} // namespace
