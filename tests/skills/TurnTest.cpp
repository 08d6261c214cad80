/*
 * Checks the turn skills against the turn rule they rely on: the angle turned is the moment
 * divided by (1 + 5 * speed), with moments limited to -180..180. Most tests place a Scene's agent,
 * build a skill from its body, then take the command and compare its moment with a hand-worked
 * value. The skills' own figures are also checked against Body's simulation of the same command.
 * The BasicTurn tests exercise the underlying functions directly, including the inputs that end
 * the process.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "skills/BasicTurn.h"
#include "skills/TurnAngle.h"
#include "skills/TurnToAngle.h"
#include "skills/TurnToObject.h"
#include "skills/TurnToPoint.h"
#include "tests/skills/SkillScene.h"

using skilltest::Scene;

namespace
{
// The default type turns with inertia_moment 5 within the moments -180..180.
TEST(TurnAngleTest, TurnIsClampedByInertia)
{
    // One turn and the figures expected for it. The angle is relative to the body and the moment
    // is what the server is sent; at speed 0.5 they differ by the factor 1 + 5 * 0.5 = 3.5.
    struct Row
    {
        const char* name;
        float angle;
        float speed;
        float tolerance;
        float moment;
        // Stays unfolded when the turn completes: a request for 350 reports 350, although the
        // moment sent turns the body by -10.
        float performedAngle;
        // The angle still missing after the turn, without a sign: 60 needs a moment of 210, is cut
        // to 180, turns 51.43 and leaves 8.57, and -60 leaves the same 8.57.
        float delta;
        // True as well when the missing angle is within the tolerance, so 8.57 passes with a
        // tolerance of 10 and fails with 0.
        bool oneTurn;
    };
    const Row rows[] = {
        {"no turn while running", 0.0f, 0.8f, 0.0f, 0.0f, 0.0f, 0.0f, true},
        {"at rest the moment is the angle", 135.0f, 0.0f, 0.0f, 135.0f, 135.0f, 0.0f, true},
        {"at rest a half turn fits", -180.0f, 0.0f, 0.0f, -180.0f, -180.0f, 0.0f, true},
        {"60 at 0.5 is clamped", 60.0f, 0.5f, 0.0f, 180.0f, 180.0f / 3.5f, 60.0f - 180.0f / 3.5f,
         false},
        {"the tolerance accepts the clamp", 60.0f, 0.5f, 10.0f, 180.0f, 180.0f / 3.5f,
         60.0f - 180.0f / 3.5f, true},
        {"-60 at 0.5 clamps to minmoment", -60.0f, 0.5f, 0.0f, -180.0f, -180.0f / 3.5f,
         60.0f - 180.0f / 3.5f, false},
        {"350 folds to -10", 350.0f, 0.2f, 0.0f, -20.0f, 350.0f, 0.0f, true},
        {"the fold turns the short way", -300.0f, 0.0f, 0.0f, 60.0f, -300.0f, 0.0f, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Scene scene;
        // A body direction other than 0 keeps relative and absolute angles apart, so a skill that
        // mixed them up would fail.
        scene.place(Point(0.0f, 0.0f), 30.0f, Vector(row.speed, 0.0f));
        TurnAngle turn(AT_INTERCEPT, row.angle, scene.body, row.tolerance);
        EXPECT_NEAR(turn.getPerformedTurnMoment(), row.moment, 1e-3f);
        EXPECT_NEAR(turn.getPerformedTurnAngle(), row.performedAngle, 1e-3f);
        EXPECT_NEAR(turn.getDeltaAngle(), row.delta, 1e-3f);
        EXPECT_EQ(turn.isOneTurnPossible(), row.oneTurn);
        EXPECT_FLOAT_EQ(turn.getNecessaryTurnAngle(), row.angle);
        // The target is the plain sum and is not normalized: 350 from a body direction of 30 gives
        // 380.
        EXPECT_FLOAT_EQ(turn.getRequestedTargetAngle(), row.angle + 30.0f);

        // The unique_ptr takes ownership, because getCommand gives up the skill's pointer.
        std::unique_ptr<TurnCommand> command(turn.getCommand());
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getCreator(), AT_INTERCEPT);
        EXPECT_NEAR(command->getDirection(), row.moment, 1e-3f);
        // The world model's turn physics gives the same turn.
        Body after = scene.body;
        after.simulateByAction(command.get(), true);
        // A completed turn has to be folded before the comparison, since 350 is simulated as -10.
        // A clamped one is compared by the part it manages, also where the tolerance accepts it.
        const float expectedTurn = row.oneTurn && row.delta == 0.0f
                                       ? Degree::normalizeAngle(row.angle)
                                       : row.performedAngle;
        const float turned = Degree::getDeltaAngle(after.getBodyDir(), 30.0f);
        EXPECT_NEAR(Degree::getDeltaAngle(turned, expectedTurn), 0.0f, 1e-3f) << turned;
    }
}

// The second call must return null; handing out the same pointer twice would let two owners delete
// it.
TEST(TurnAngleTest, CommandIsHandedOverOnce)
{
    Scene scene;
    TurnAngle turn(AT_NONE, 45.0f, scene.body, 0.0f);
    std::unique_ptr<TurnCommand> first(turn.getCommand());
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(turn.getCommand(), nullptr);
}

TEST(TurnAngleTest, UnclaimedCommandDiesWithTheSkill)
{
    // Run under the sanitizers: a command nobody takes must not leak.
    Scene scene;
    TurnAngle turn(AT_NONE, 45.0f, scene.body, 0.0f);
    EXPECT_EQ(turn.getCreator(), AT_NONE);
}

TEST(TurnToAngleTest, TurnsTheShortWay)
{
    struct Row
    {
        const char* name;
        float bodyDir;
        float direction;
        float moment;
        // Target minus body direction, unfolded: 170 - (-170) = 340, while the moment is the
        // folded -20. At rest the moment equals the folded angle.
        float necessary;
    };
    const Row rows[] = {
        {"170 from -170 turns clockwise", -170.0f, 170.0f, -20.0f, 340.0f},
        {"-170 from 170 turns counter-clockwise", 170.0f, -170.0f, 20.0f, -340.0f},
        {"to the own direction no turn", 45.0f, 45.0f, 0.0f, 0.0f},
        {"a quarter turn", 0.0f, 90.0f, 90.0f, 90.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Scene scene;
        // The position is away from the origin because a turn to an absolute direction must not
        // depend on it.
        scene.place(Point(5.0f, -3.0f), row.bodyDir);
        TurnToAngle turn(AT_DEFENSE, row.direction, scene.body, 0.0f);
        EXPECT_FLOAT_EQ(turn.getNecessaryTurnAngle(), row.necessary);
        std::unique_ptr<TurnCommand> command(turn.getCommand());
        ASSERT_NE(command, nullptr);
        EXPECT_NEAR(command->getDirection(), row.moment, 1e-3f);
        EXPECT_EQ(command->getCreator(), AT_DEFENSE);
    }
}

TEST(TurnToPointTest, AimsFromTheDriftedPosition)
{
    struct Row
    {
        const char* name;
        Vector vel;
        Point point;
        // Worked out from position plus velocity. In the sideways row the agent drifts to (0, 1),
        // from where (1, 1) lies at 0 degrees; from the present position it would be 45. In the
        // row behind the drift point, the small y of 0.001 keeps the angle just under +180 and so
        // settles the sign of the moment.
        float moment;
    };
    const Row rows[] = {
        {"at rest straight up", Vector(0.0f, 0.0f), Point(0.0f, 10.0f), 90.0f},
        {"ahead on the line of motion keeps the direction", Vector(0.5f, 0.0f), Point(3.0f, 0.0f),
         0.0f},
        // The point lies ahead of the agent but behind where it drifts to: about a half
        // turn, which at speed 0.5 is clamped to the largest moment.
        {"behind the drift point turns about", Vector(0.5f, 0.0f), Point(0.3f, 0.001f), 180.0f},
        {"drift sideways changes the aim", Vector(0.0f, 1.0f), Point(1.0f, 1.0f), 0.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.place(Point(0.0f, 0.0f), 0.0f, row.vel);
        TurnToPoint turn(AT_NONE, row.point, scene.body, 0.0f);
        std::unique_ptr<TurnCommand> command(turn.getCommand());
        ASSERT_NE(command, nullptr);
        EXPECT_NEAR(command->getDirection(), row.moment, 1e-3f);
    }
}

TEST(TurnToObjectTest, FacesTheObjectsPosition)
{
    Scene scene;
    // The agent is at rest, so there is no drift and the moment is the plain direction to (-5,
    // -5), which is -135.
    scene.place(Point(0.0f, 0.0f), 0.0f).putBall(Point(-5.0f, -5.0f));
    TurnToObject turn(AT_NONE, scene.ball, scene.body, 0.0f);
    std::unique_ptr<TurnCommand> command(turn.getCommand());
    ASSERT_NE(command, nullptr);
    EXPECT_NEAR(command->getDirection(), -135.0f, 1e-3f);
}

TEST(BasicTurnTest, PhysicsFunctions)
{
    Scene scene;
    // Moving sideways to the body shows that the speed's magnitude counts, not its forward part:
    // the factor is again 3.5.
    scene.place(Point(0.0f, 0.0f), 0.0f, Vector(0.0f, 0.5f));
    EXPECT_NEAR(BasicTurn::getTurnAngle(180.0f, scene.body), 180.0f / 3.5f, 1e-4f);
    EXPECT_NEAR(BasicTurn::getTurnAngle(-35.0f, scene.body), -10.0f, 1e-4f);
    // Folded, not clamped.
    EXPECT_NEAR(BasicTurn::getTurnMoment(350.0f, scene.body), -35.0f, 1e-4f);
    // 350 is beyond the largest moment, so a result of getTurnMoment needs clamping before it can
    // go to getTurnAngle, which stops on such values.
    EXPECT_NEAR(BasicTurn::getTurnMoment(100.0f, scene.body), 350.0f, 1e-4f);
}

TEST(BasicTurnTest, ActionsToTurnAngle)
{
    struct Row
    {
        const char* name;
        float angle;
        float speed;
        float tolerance;
        int actions;
    };
    const Row rows[] = {
        {"within the tolerance", 30.0f, 0.0f, 40.0f, 0},
        {"at rest one turn", 170.0f, 0.0f, 0.0f, 1},
        {"at rest a half turn", -180.0f, 0.0f, 0.0f, 1},
        // 180/6 = 30, then 180/3 = 60 at speed 0.4, then 100 at speed 0.16.
        {"running fast three turns", 180.0f, 1.0f, 0.0f, 3},
        {"running fast two turns", 90.0f, 1.0f, 0.0f, 2},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.place(Point(0.0f, 0.0f), 0.0f, Vector(row.speed, 0.0f));
        // In the two-turn row the first turn manages 30 of the 90 degrees, and the 60 left are
        // exactly what the second allows at speed 0.4.
        EXPECT_EQ(BasicTurn::actionsToTurnAngle(row.angle, scene.body, row.tolerance), row.actions);
    }
}

TEST(BasicTurnDeathTest, MomentOutsideTheServersRangeStops)
{
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run, and
    // matches the pattern against what the child writes to stderr.
    Scene scene;
    EXPECT_EXIT(BasicTurn::getTurnAngle(200.0f, scene.body), ::testing::ExitedWithCode(1),
                "moment <= player.getMaxMoment\\(\\) && moment >= player.getMinMoment\\(\\)");
}

TEST(BasicTurnDeathTest, MoreThanTenTurnsStops)
{
    // A player that keeps a speed of 2 (decay 1) turns 180 / 11 degrees a cycle.
    ConfigGroup type = skilltest::defaultPlayerType();
    // Changes this test's own ConfigGroup object, not the static one that the other scenes share.
    type.add("player_decay", "1");
    Scene scene(type);
    scene.place(Point(0.0f, 0.0f), 0.0f, Vector(2.0f, 0.0f));
    // Ten turns of 16.36 degrees reach only 163.6, so the half turn would need an eleventh.
    EXPECT_EXIT(BasicTurn::actionsToTurnAngle(180.0f, scene.body, 0.0f),
                ::testing::ExitedWithCode(1), "i < 10");
}
} // namespace
