/*
 * Table-driven tests of skills that run an agent to a point or to the ball. A row typically places
 * an agent in a new Scene, constructs the skill on that scene's body, and compares the command it
 * hands out with an expected dash power or turn moment. The mode is read from the skill first,
 * then the command is taken into a unique_ptr, which owns it from there on. The expected powers
 * follow from the movement model of the default player: power times 0.006 is the speed gained, and
 * 0.4 of the speed is left after a cycle. The free-kick walk is checked against an ExactGotoPoint
 * run to the expected way point instead of against numbers.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "skills/DashDribbleGotoBall.h"
#include "skills/DashNormalGotoPoint.h"
#include "skills/ExactGotoPoint.h"
#include "skills/FreeKickGotoPoint.h"
#include "skills/PreciseGotoPoint.h"
#include "tests/skills/SkillScene.h"

using skilltest::asDash;
using skilltest::asTurn;
using skilltest::Scene;
using skilltest::take;

namespace
{
// What a row expects of a go-to-point skill: a dash with this power, a turn with this
// moment, or nothing.
enum Expect
{
    // The value is a signed power; a negative one dashes backwards.
    DASH,
    // The value is the signed moment of the command, not the angle the body ends up turning. The
    // two agree for an agent at rest, but a moving agent turns by less than its moment.
    TURN,
    // The value of such a row is not looked at, so the tables fill in 0.
    NOTHING
};

::testing::AssertionResult isCommand(const Command* command, Expect kind, float value)
{
    // This case has to be settled first, because here a null command is the success. In the
    // failure branch the command exists, so toString() can be called on it.
    if (kind == NOTHING)
        return command == nullptr ? ::testing::AssertionSuccess()
                                  : ::testing::AssertionFailure() << command->toString();
    // The null test stands before getPower() because the command may be absent or of another kind.
    // The sign takes part in the comparison, so a dash of 100 does not pass for one of -100.
    if (kind == DASH && asDash(command) != nullptr &&
        std::fabs(asDash(command)->getPower() - value) <= 1e-3f)
        return ::testing::AssertionSuccess();
    if (kind == TURN && asTurn(command) != nullptr &&
        std::fabs(asTurn(command)->getDirection() - value) <= 1e-3f)
        return ::testing::AssertionSuccess();
    // NOTHING has returned above, so the message has to tell apart just DASH and TURN. A missing
    // command is spelled out because there is no object to ask for its text.
    return ::testing::AssertionFailure()
           << (command == nullptr ? std::string("no command") : command->toString())
           << " instead of " << (kind == DASH ? "dash " : "turn ") << value;
}

Point polar(float distance, float direction)
{
    // The result is measured from the origin, with the direction in degrees. For an agent standing
    // there and facing 0, polar(2, 20) is a target 2 m away and 20 degrees to its left.
    Vector v;
    v.setAsPolar(distance, direction);
    return v.asPoint();
}

TEST(DashNormalGotoPointTest, DashesWhenPointingAtTheTargetElseTurns)
{
    struct Row
    {
        const char* name;
        float bodyDir;
        Vector vel;
        Point target;
        float tolerance;
        float stamina;
        float maxPower;
        Expect kind;
        float value;
    };
    // At 2 m a tolerance of 1 spans asin(1/2) = 30 degrees, so 20 off still dashes; at 10 m it
    // spans less than 6 and the skill turns. At 50 m it spans about 1.1 degrees, yet 5 off dashes,
    // so small deviations are accepted beyond that span. In the drift row the speed of 0.5 carries
    // the agent from 0 to 0.5, past the target at 0.3, which then lies behind it at 180.
    const Row rows[] = {
        {"5 degrees off dashes", 5.0f, Vector(0, 0), Point(50, 0), 1.0f, 8000, 100, DASH, 100},
        {"20 off at 2 m within the angle of tol 1", 0.0f, Vector(0, 0), polar(2, 20), 1.0f, 8000,
         100, DASH, 100},
        {"20 off at 10 m turns", 0.0f, Vector(0, 0), polar(10, 20), 1.0f, 8000, 100, TURN, 20},
        {"arrived while facing turns to the point", 0.0f, Vector(0, 0), Point(0.5f, 0), 1.0f,
         8000, 100, TURN, 0},
        {"arrival turn aims from the drifted position", 0.0f, Vector(0.5f, 0), Point(0.3f, 0),
         1.0f, 8000, 100, TURN, 180},
        {"tolerance 0 counts as 0.0001", 0.0f, Vector(0, 0), Point(0.00005f, 0), 0.0f, 8000,
         100, TURN, 0},
        {"caller's cap", 0.0f, Vector(0, 0), Point(10, 0), 1.0f, 8000, 40, DASH, 40},
        {"low stamina capped by the caller", 0.0f, Vector(0, 0), Point(10, 0), 1.0f, 2000, 40,
         DASH, 40},
        {"low stamina spends stamina_inc_max", 0.0f, Vector(0, 0), Point(10, 0), 1.0f, 2000, 100,
         DASH, 45},
        {"stamina 2600 is not low", 0.0f, Vector(0, 0), Point(10, 0), 1.0f, 2600, 100, DASH, 100},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.setStamina(row.stamina).place(Point(0, 0), row.bodyDir, row.vel);
        DashNormalGotoPoint run(AT_OFFENSE, row.target, row.tolerance, scene.body, row.maxPower);
        // The table has no NOTHING row, so a row that is not a dash must be a turn.
        EXPECT_EQ(run.getMode(), row.kind == DASH ? GM_DASH : GM_TURN);
        const std::unique_ptr<Command> command = take(run.getCommand());
        EXPECT_TRUE(isCommand(command.get(), row.kind, row.value));
        // isCommand has already reported a missing command, but the creator is read through the
        // pointer next. ASSERT leaves the whole test here, so the rows after a missing command are
        // not run.
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getCreator(), AT_OFFENSE);
    }
}

TEST(DashNormalGotoPointTest, FinalDirectionForm)
{
    struct Row
    {
        const char* name;
        Point target;
        float stamina;
        float maxPower;
        Expect kind;
        float value;
        // Rows that leave out the last two members get a body facing 0 and the default hold, so
        // only rows about facing or holding need to name them.
        float bodyDir = 0.0f;
        DashNormalGotoPoint::Hold hold = DashNormalGotoPoint::Hold::WHEN_FACING;
    };
    // The agent stands at the origin facing +x (unless the row says), the final direction 90.
    const Row rows[] = {
        {"stamina 6000 is low here", Point(10, 0), 6000, 100, DASH, 45},
        {"stamina 7000 dashes full", Point(10, 0), 7000, 100, DASH, 100},
        {"capped by the caller", Point(10, 0), 7000, 60, DASH, 60},
        {"low stamina capped by the caller", Point(10, 0), 6000, 30, DASH, 30},
        {"arrived turns to the final direction", Point(0.5f, 0), 8000, 100, TURN, 90},
        {"arrived facing away from the point still turns to the final direction",
         Point(-0.5f, -0.3f), 8000, 100, TURN, 90},
        {"power 0 only turns to the final direction", Point(10, 0), 8000, 0, TURN, 90},
        {"power 0 far off the target too", Point(-10, 5), 8000, 0, TURN, 90},
        // Facing the final direction it holds its place up to 0.5 beyond the tolerance.
        {"turned to the final direction holds just beyond the tolerance", Point(-1.4f, 0), 8000,
         100, TURN, 0, 90},
        {"turned to the final direction leaves beyond the hold", Point(-1.6f, 0), 8000, 100, TURN,
         90, 90},
        {"not yet turned, just beyond the tolerance goes", Point(-1.4f, 0), 8000, 100, TURN, 180},
        // A run that must reach its target does not hold short of it.
        {"without the hold, turned to the final direction still goes", Point(-1.4f, 0), 8000, 100,
         TURN, 90, 90, DashNormalGotoPoint::Hold::NONE},
        {"without the hold, facing the point just beyond the tolerance dashes", Point(0, 1.2f), 8000,
         100, DASH, 100, 90, DashNormalGotoPoint::Hold::NONE},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.setStamina(row.stamina).place(Point(0, 0), row.bodyDir);
        // In this form the float after the body is the final direction, whereas in the shorter
        // form it is the power cap. Dropping the arguments behind it would still compile, with 90
        // taken as the cap. With tolerance 1 the hold reaches 1.5 m: a target 1.4 m away gives a
        // turn of 0, while one at 1.6 m behind gives 180 - 90 = 90.
        DashNormalGotoPoint run(AT_NONE, row.target, 1.0f, scene.body, 90.0f, row.maxPower, row.hold);
        EXPECT_EQ(run.getMode(), row.kind == DASH ? GM_DASH : GM_TURN);
        const std::unique_ptr<Command> command = take(run.getCommand());
        EXPECT_TRUE(isCommand(command.get(), row.kind, row.value));
    }
}

TEST(ExactGotoPointTest, StopsOnThePointOrTurns)
{
    struct Row
    {
        const char* name;
        Point target;
        Vector vel;
        float stamina;
        bool backward;
        Expect kind;
        float value;
    };
    // The drift row sums the speeds 0.5 + 0.2 + 0.08 + 0.032 + 0.0128 = 0.8248; the next one,
    // 0.00512, is under 0.01 and left out. The power is then 0.3752 * 0.6 / 0.006 = 37.52. A tired
    // agent is held to 45 forwards and to 45 / 2 = 22.5 backwards.
    const Row rows[] = {
        {"within the tolerance does nothing", Point(0.1f, 0), Vector(0, 0), 8000, false, NOTHING,
         0},
        // 3 m at rest: 3 * 0.6 / 0.006 = 300, capped to maxpower.
        {"power capped to maxpower", Point(3, 0), Vector(0, 0), 8000, false, DASH, 100},
        {"then to stamina_inc_max when tired", Point(3, 0), Vector(0, 0), 2000, false, DASH, 45},
        {"stamina 2700 is not tired", Point(3, 0), Vector(0, 0), 2700, false, DASH, 100},
        // The drift at 0.5 ends at 0.8248 (speeds above 0.01 carried on); 0.3752 remain.
        {"the drift counts", Point(1.2f, 0), Vector(0.5f, 0), 8000, false, DASH, 37.52f},
        {"170 off backwards dashes back", polar(3, 170), Vector(0, 0), 8000, true, DASH, -100},
        {"tired backwards spends half", polar(3, 170), Vector(0, 0), 2000, true, DASH, -22.5f},
        {"170 off forwards only turns", polar(3, 170), Vector(0, 0), 8000, false, TURN, 170},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.setStamina(row.stamina).place(Point(0, 0), 0.0f, row.vel);
        ExactGotoPoint run(AT_PENALTY, row.target, 0.5f, scene.body, row.backward);
        // GM_NONE goes together with a null command, as for the target 0.1 m away with a tolerance
        // of 0.5.
        EXPECT_EQ(run.getMode(), row.kind == DASH ? GM_DASH : row.kind == TURN ? GM_TURN : GM_NONE);
        const std::unique_ptr<Command> command = take(run.getCommand());
        EXPECT_TRUE(isCommand(command.get(), row.kind, row.value));
    }
}

TEST(ExactGotoPointTest, TurnsTheBackOnlyWhenItIsShorter)
{
    // At speed 1 a moment of 179 turns 179 / 6 = 29.8 degrees, so a turn of 60 or 120 is
    // clamped to the largest moment and only its sign tells which way was chosen.
    struct Row
    {
        const char* name;
        float targetDir;
        bool backward;
        float moment;
    };
    // The first two rows share their target and differ in the flag alone. Turning the back needs
    // -60 and turning the front needs 120, so the clamped moment changes from -180 to 180.
    const Row rows[] = {
        {"back at -60 is nearer than front at 120", 120.0f, true, -180.0f},
        {"no back without backward", 120.0f, false, 180.0f},
        {"back at 60 is not enough nearer than front at -120", -120.0f, true, -180.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.place(Point(0, 0), 0.0f, Vector(1.0f, 0.0f));
        ExactGotoPoint run(AT_NONE, polar(10, row.targetDir), 0.5f, scene.body, row.backward);
        EXPECT_EQ(run.getMode(), GM_TURN);
        const std::unique_ptr<Command> command = take(run.getCommand());
        EXPECT_TRUE(isCommand(command.get(), TURN, row.moment));
    }
}

TEST(ExactGotoPointTest, RestPointSearchEndsWithoutDecay)
{
    // A decay of 1 never brings the agent to rest; the drift is followed 100 cycles.
    ConfigGroup type = skilltest::defaultPlayerType();
    type.add("player_decay", "1");
    Scene scene(type);
    scene.place(Point(0, 0), 0.0f, Vector(0.5f, 0.0f));
    // With no decay the speed of 0.5 carries the agent 50 m in 100 cycles. The target at 60 m is
    // still ahead of that place, so a dash is expected and not a turn.
    ExactGotoPoint run(AT_NONE, Point(60, 0), 0.5f, scene.body, false);
    const std::unique_ptr<Command> command = take(run.getCommand());
    ASSERT_NE(asDash(command.get()), nullptr);
    // The power formula contains 1 - decay, which is 0 here, so the test asks for a finite power
    // and not for a particular one.
    EXPECT_TRUE(std::isfinite(asDash(command.get())->getPower()));
    // The agent's own body is not changed by the look-ahead.
    EXPECT_FLOAT_EQ(scene.body.getPos().getX(), 0.0f);
    EXPECT_FLOAT_EQ(scene.body.getVel().getX(), 0.5f);
}

TEST(ExactGotoPointTest, NarrowMomentRangeOfTheServer)
{
    // A server whose moments end at 90 has no moment 179: the near-full turn is the
    // largest moment it allows, and the turns stay within its range.
    ConfigGroup server = skilltest::serverParam();
    // Both limits must be in the group before the Scene is constructed from it.
    server.add("maxmoment", "90");
    server.add("minmoment", "-60");
    Scene scene(server, skilltest::defaultPlayerType());
    scene.place(Point(0, 0), 0.0f);
    struct Row
    {
        const char* name;
        float targetDir;
        float moment;
    };
    // At rest the moment equals the wanted angle, so 170 is cut to 90 and -80 to -60. A symmetric
    // clamp by maxmoment alone would let -80 through.
    const Row rows[] = {
        {"counter-clockwise clamped to maxmoment", 170.0f, 90.0f},
        {"clockwise within |maxmoment| but below minmoment", -80.0f, -60.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        ExactGotoPoint run(AT_NONE, polar(5, row.targetDir), 0.5f, scene.body, false);
        const std::unique_ptr<Command> command = take(run.getCommand());
        EXPECT_TRUE(isCommand(command.get(), TURN, row.moment));
        // This step has no expectation of its own; the simulation just has to accept the command.
        // It works on a copy because the scene is shared by the rows, and the next row needs the
        // body still at rest and facing 0.
        Body after = scene.body;
        after.simulateByAction(command.get(), false);
    }
}

TEST(PreciseGotoPointTest, SimulatedPowerNearTheTarget)
{
    struct Row
    {
        const char* name;
        Point target;
        float stamina;
        bool backward;
        float angleTolerance;
        Expect kind;
        float value;
    };
    // Near the target the power is the one whose landing place is closest. When tired, 45 is the
    // cap and lands at 0.27, the closest it can get to 0.3. A cone of 0 degrees gives a turn of 0
    // even with the target dead ahead, so such a caller gets no dash.
    const Row rows[] = {
        {"far in the cone dashes full", Point(5, 0), 8000, false, 10, DASH, 100},
        {"far and tired", Point(5, 0), 2000, false, 10, DASH, 45},
        // 50 * 0.006 lands exactly on the point.
        {"near lands on the point", Point(0.3f, 0), 8000, false, 10, DASH, 50},
        {"near and tired", Point(0.3f, 0), 2000, false, 10, DASH, 45},
        // Backwards only back_dash_rate 0.7 of it moves: 50 * 0.006 * 0.7 lands on the point.
        {"near behind dashes back", Point(-0.21f, 0), 8000, true, 10, DASH, -50},
        {"near behind and tired", Point(-0.21f, 0), 2000, true, 10, DASH, -22.5f},
        {"angle tolerance 0 never dashes", Point(5, 0), 8000, false, 0, TURN, 0},
        {"outside the cone turns", polar(5, 15), 8000, false, 10, TURN, 15},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.setStamina(row.stamina).place(Point(0, 0), 0.0f);
        PreciseGotoPoint run(AT_GOALIE_POSITIONING, row.target, 0.05f, scene.body, row.backward,
                             row.angleTolerance);
        EXPECT_EQ(run.getMode(), row.kind == DASH ? GM_DASH : GM_TURN);
        const std::unique_ptr<Command> command = take(run.getCommand());
        EXPECT_TRUE(isCommand(command.get(), row.kind, row.value));
    }
}

TEST(PreciseGotoPointTest, TieKeepsTheWeakerPower)
{
    Scene scene;
    // Halfway between where the trial powers 0 and 5 land.
    const float step = 5.0f * scene.body.getDashPowerRate();
    // Both trials miss by half a step, 0.015 m at a rate of 0.006, so the result shows which of
    // two equal trials is kept. The answer is a dash of power 0, which is still a command and not
    // an absent one.
    PreciseGotoPoint run(AT_NONE, Point(step / 2.0f, 0), 0.0f, scene.body, false, 10.0f);
    const std::unique_ptr<Command> command = take(run.getCommand());
    EXPECT_TRUE(isCommand(command.get(), DASH, 0.0f));
}

TEST(PreciseGotoPointTest, LogsTheDashPower)
{
    // No command is fetched in this test, so the lines must be written while the skills are
    // constructed. The capture therefore has to exist before them.
    MainLogCapture log;
    Scene scene;
    PreciseGotoPoint forward(AT_NONE, Point(0.3f, 0), 0.05f, scene.body, false, 10.0f);
    PreciseGotoPoint backward(AT_NONE, Point(-0.21f, 0), 0.05f, scene.body, true, 10.0f);
    EXPECT_TRUE(log.contains("Plivex2005 : PreciseGTP1 : dashPower : 50")) << log.str();
    EXPECT_TRUE(log.contains("Plivex2005 : PreciseGTP2 : dashPower : -50")) << log.str();
}

TEST(FreeKickGotoPointTest, WalksAroundThePointToTheSpotBehind)
{
    // The point (0, 0) with a gap of 0.5: the spot behind lies 0.9 from it.
    struct Row
    {
        const char* name;
        float direction;
        Point agent;
        Point runTo;
        int status;
    };
    // The spot lies opposite to the kick direction: at 180 for direction 0. From the front, at 0,
    // the middle of the arc is 90, which gives the way point (0, 2.8).
    const Row rows[] = {
        {"from behind straight to the spot", 0, Point(-5, 0), Point(-0.9f, 0), 1},
        {"from the front by a detour beside the point", 0, Point(5, 0), Point(0, 2.8f), 1},
        {"on the spot nothing to do", 0, Point(-0.9f, 0), Point(-0.9f, 0), 0},
        // From 190 to 0 (absolute) the short way round passes 275, not 95.
        {"the detour halves the shorter arc", 180, polar(5, -170), polar(2.8f, 275), 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.place(row.agent, 0.0f);
        FreeKickGotoPoint walk(AT_NONE, Point(0, 0), row.direction, 0.5f, scene.body);
        EXPECT_EQ(walk.getStatus(), row.status);
        const std::unique_ptr<Command> command = take(walk.getCommand());
        // ExactGotoPoint serves as the reference with a tolerance of 0.2 and no backward running,
        // so a change to that skill moves both sides of the comparison together. Its command
        // outlives the temporary skill because ownership is taken over.
        const std::unique_ptr<Command> expected =
            take(ExactGotoPoint(AT_NONE, row.runTo, 0.2f, scene.body, false).getCommand());
        EXPECT_TRUE(skilltest::sameCommand(command.get(), expected.get()));
    }
}

TEST(DashDribbleGotoBallTest, DashesOnlyWhenTheBallComesInReach)
{
    struct Row
    {
        const char* name;
        Point ball;
        Vector ballVel;
        float stamina;
        Expect kind;
        float value;
    };
    // A full dash adds 0.6 per cycle and tops out at 0.6 / (1 - 0.4) = 1 m per cycle, so about 30
    // m can be covered in 30 cycles. The ball that starts at 2 m with speed 3 is then some 44 m
    // out and cannot be caught, while the one with speed 1 stops within range.
    const Row rows[] = {
        {"ball ahead at rest", Point(3, 0), Vector(0, 0), 8000, DASH, 100},
        // 8000 * 0.3 + 150 = 2550 is more than the stamina.
        {"tired dashes stamina_inc_max", Point(3, 0), Vector(0, 0), 2000, DASH, 45},
        {"ball out of reach in 30 cycles", Point(100, 0), Vector(0, 0), 8000, NOTHING, 0},
        {"ball running away too fast", Point(2, 0), Vector(3, 0), 8000, NOTHING, 0},
        // As fast as the agent at first, but it slows down and stops 18.7 m out.
        {"a slowing ball is caught", Point(2, 0), Vector(1, 0), 8000, DASH, 100},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.setStamina(row.stamina).place(Point(0, 0), 0.0f).putBall(row.ball, row.ballVel);
        DashDribbleGotoBall run(AT_DRIBBLE, scene.ball, scene.body);
        const std::unique_ptr<Command> command = take(run.getCommand());
        EXPECT_TRUE(isCommand(command.get(), row.kind, row.value));
    }
}
} // namespace
