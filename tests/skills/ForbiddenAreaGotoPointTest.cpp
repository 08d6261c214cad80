#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "skills/DashNormalGotoPoint.h"
#include "skills/ForbiddenAreaGotoPoint.h"
#include "tests/skills/SkillScene.h"

using skilltest::Scene;
using skilltest::take;

namespace
{
Point polar(float distance, float direction)
{
    Vector v;
    v.setAsPolar(distance, direction);
    return v.asPoint();
}

// Detour point 1 or 2 for an agent outside the circle: on the rim widened by up to 10 m
// (10 on the rim, none from 10 m out), halfway round from the agent's side to the
// target's, or opposite to that.
Point detour(const Point& centre, float radius, const Point& agent, const Point& target,
             bool second)
{
    const float source = (Vector(agent) - Vector(centre)).getDirection();
    const float goal = (Vector(target) - Vector(centre)).getDirection();
    const float outside = agent.getDistance(centre) - radius;
    const float extra = outside >= 10.0f ? 0.0f : 10.0f - outside;
    Vector offset;
    offset.setAsPolar(radius + extra, source + (goal - source) / 2.0f + (second ? 180.0f : 0.0f));
    return (Vector(centre) + offset).asPoint();
}

// The run of DashNormalGotoPoint that the skill must have delegated to.
std::unique_ptr<Command> runTo(const Point& point, float tolerance, const Body& body)
{
    return take(
        DashNormalGotoPoint(AT_GOALIE_POSITIONING, point, tolerance, body, 90.0f).getCommand());
}

::testing::AssertionResult near(const Point& actual, const Point& expected)
{
    if (actual.getDistance(expected) <= 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " instead of " << expected;
}

struct CircleRow
{
    const char* name;
    Point agent;
    float bodyDir;
    Point target;
    Point centre;
    float radius;
    bool ownSide;
    Point runTo;          // the point the inner run goes to
    float tolerance;      // of the inner run
    Point realTarget;     // the target after being moved out
    bool forbiddenTarget;
    bool forbiddenSource;
    const char* logText;  // a line the choice must log, or null
};

TEST(ForbiddenAreaGotoPointTest, CircleForm)
{
    // Facing (0, 9.15) from (-20, 0): only the run to that detour point would dash.
    const float facingTp1 = std::atan2(9.15f, 20.0f) * 57.29578f;
    const CircleRow rows[] = {
        {"blocked path, neither detour dashes: the smaller |y|, tp2 on a tie", Point(-20, 0), 0,
         Point(20, 0), Point(0, 0), 9.15f, false, Point(0, -9.15f), 1.1f, Point(20, 0), false,
         false, "FAGotoPoint select2 mode 4"},
        {"blocked path, only the run to tp1 dashes", Point(-20, 0), facingTp1, Point(20, 0),
         Point(0, 0), 9.15f, false, Point(0, 9.15f), 1.1f, Point(20, 0), false, false,
         "FAGotoPoint select1 mode 3"},
        {"near the rim the detour widens by up to 10 m", Point(-10, 0), 0, Point(20, 0),
         Point(0, 0), 9.15f, false, Point(0, -18.3f), 1.1f, Point(20, 0), false, false,
         "FAGotoPoint select2 mode 4"},
        {"a nearer detour point is taken", Point(-20, 3), 0, Point(20, 0), Point(0, 0), 9.15f,
         false, polar(9.15f, 0.5f * (0.0f - std::atan2(3.0f, -20.0f) * 57.29578f) +
                                 std::atan2(3.0f, -20.0f) * 57.29578f),
         1.1f, Point(20, 0), false, false, "FAGotoPoint select1 mode 2"},
        {"a detour off the field is not used", Point(-20, 33), 0, Point(20, 33), Point(0, 33),
         9.15f, false, Point(0, 23.85f), 1.1f, Point(20, 33), false, false,
         "FAGotoPoint select2 mode 1"},
        {"target inside is pushed out", Point(20, 0), 0, Point(3, 0), Point(0, 0), 9.15f, false,
         Point(9.65f, 0), 1.4f, Point(9.65f, 0), true, false, "FAGotoPoint forbiddenTarget = true"},
        {"target on the centre is pushed towards the own goal", Point(-20, 0), 0, Point(0, 0),
         Point(0, 0), 9.15f, false, Point(-9.65f, 0), 1.4f, Point(-9.65f, 0), true, false,
         nullptr},
        {"agent deep inside leaves radially", Point(2, 1), 0, Point(20, 0), Point(0, 0), 9.15f,
         false, polar(9.65f, std::atan2(1.0f, 2.0f) * 57.29578f), 1.5f,
         polar(9.65f, std::atan2(1.0f, 2.0f) * 57.29578f), false, true,
         "FAGotoPoint forbiddenSource = true"},
        // 8 m from the centre is inside but not below 7.85: the path test decides, and the
        // detour points lie 10 m outside the rim.
        {"agent inside near the rim takes a detour", Point(8, 0), 0, Point(-20, 0), Point(0, 0),
         9.15f, false, Point(0, -19.15f), 1.1f, Point(-20, 0), false, false,
         "FAGotoPoint select2 mode 4"},
        {"own side moves the target behind the centre", Point(-10, 0), 0, Point(5, 3),
         Point(0, 0), 1.0f, true, Point(-1.5f, 3), 1.4f, Point(-1.5f, 3), true, false,
         "FAGotoPoint forbiddenTargetX = true"},
        // From 170 to -30 degrees round the centre the unfolded half angle is -100: the
        // detour points lie at 70 and 250 degrees, both off the field, and tp2 is taken.
        {"the half angle is not folded; both detours unusable gives tp2", polar(45, 170), 0,
         polar(45, -30), Point(0, 0), 41.0f, false, polar(47, 250), 1.1f, polar(45, -30), false,
         false, "FAGotoPoint select2 mode 1"},
        // The nearer detour point lies beyond centre.x, which the own side forbids.
        {"own side rules out a detour beyond the centre", Point(8, -15), 0, Point(-5, 15),
         Point(0, 0), 9.15f, true, detour(Point(0, 0), 9.15f, Point(8, -15), Point(-5, 15), true),
         1.1f, Point(-5, 15), false, false, "FAGotoPoint select2 mode 1"},
        {"free path runs straight", Point(-20, 20), 0, Point(20, 20), Point(0, 0), 9.15f, false,
         Point(20, 20), 1.4f, Point(20, 20), false, false, nullptr},
        // Round a ball near the goal line, from one side of the circle to the other: the
        // detour behind the circle, drawn in to 9.5 m by the usable region, is outside the
        // circle and the nearer way (the one round the field side is twice as long).
        {"a detour drawn in short of the widened rim is still taken", Point(-47, 9.15f), 0,
         Point(-47, -9.65f), Point(-47, 0), 9.15f, false, Point(-56.5f, 0), 1.1f,
         Point(-47, -9.65f), false, false, "FAGotoPoint select2 mode 2"},
    };
    for (const CircleRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        MainLogCapture log;
        Scene scene;
        scene.place(row.agent, row.bodyDir);
        ForbiddenAreaGotoPoint run(AT_GOALIE_POSITIONING, row.target, row.centre, row.radius,
                                   scene.body, row.ownSide);
        EXPECT_EQ(run.getStatus(), 1);
        EXPECT_EQ(run.isForbiddenTarget(), row.forbiddenTarget);
        EXPECT_EQ(run.isForbiddenSource(), row.forbiddenSource);
        EXPECT_EQ(run.getRealTargetPlace(), 0);
        EXPECT_FALSE(run.isClockwise());
        EXPECT_TRUE(near(run.getRealTargetPoint(), row.realTarget));
        const std::unique_ptr<Command> command = take(run.getCommand());
        const std::unique_ptr<Command> expected = runTo(row.runTo, row.tolerance, scene.body);
        EXPECT_TRUE(skilltest::sameCommand(command.get(), expected.get()));
        if (row.logText != nullptr)
        {
            EXPECT_TRUE(log.contains(row.logText)) << log.str();
        }
        EXPECT_TRUE(log.contains("ForbiddenAreaGotoPoint Circle"));
    }
}

TEST(ForbiddenAreaGotoPointTest, CircleDetourPointsLieOnTheWidenedRim)
{
    // Neither detour point dashes; the log names both.
    MainLogCapture log;
    Scene scene;
    scene.place(Point(-20, 0), 0.0f);
    ForbiddenAreaGotoPoint run(AT_NONE, Point(20, 0), Point(0, 0), 9.15f, scene.body, false);
    EXPECT_TRUE(log.contains("FAGotoPoint directdashes 0 0")) << log.str();
}

struct RectRow
{
    const char* name;
    Point agent;
    Point target;
    float y1;
    float y2;
    Point runTo;
    float tolerance;
    Point realTarget;
    int place;
    bool forbiddenTarget;
    bool forbiddenSource;
};

TEST(ForbiddenAreaGotoPointTest, RectangleForm)
{
    // The region x > 36, -20 < y < 20 in front of the opponents' goal.
    const RectRow rows[] = {
        {"target inside goes to the left edge", Point(0, 0), Point(40, 0), -20, 20, Point(36, 0),
         1.4f, Point(36, 0), 3, true, false},
        {"target inside goes to the nearest side", Point(30, 30), Point(50, 18), -20, 20,
         Point(50, 20), 1.4f, Point(50, 20), 1, true, false},
        {"target near the low side", Point(30, -30), Point(50, -19), -20, 20, Point(50, -20), 1.4f,
         Point(50, -20), 5, true, false},
        {"bounds in either order", Point(0, 0), Point(40, 0), 20, -20, Point(36, 0), 1.4f,
         Point(36, 0), 3, true, false},
        {"from place 1 to place 3 by the high corner", Point(45, 25), Point(30, 0), -20, 20,
         Point(34.5f, 21.5f), 1.0f, Point(30, 0), 3, false, false},
        {"from place 5 to place 3 by the low corner", Point(45, -25), Point(30, 0), -20, 20,
         Point(34.5f, -21.5f), 1.0f, Point(30, 0), 3, false, false},
        {"from place 3 to place 1 by the high corner", Point(30, 0), Point(45, 25), -20, 20,
         Point(34.5f, 21.5f), 1.0f, Point(45, 25), 1, false, false},
        {"from place 2 to place 5 by the low corner", Point(30, 25), Point(45, -25), -20, 20,
         Point(34.5f, -21.5f), 1.0f, Point(45, -25), 5, false, false},
        {"from place 2 to place 4 straight", Point(30, 30), Point(30, -30), -20, 20,
         Point(30, -30), 1.4f, Point(30, -30), 4, false, false},
        {"neighbouring places straight", Point(45, 25), Point(30, 25), -20, 20, Point(30, 25),
         1.4f, Point(30, 25), 2, false, false},
        {"deep inside leaves by the left edge", Point(40, 0), Point(30, 5), -20, 20, Point(36, 5),
         1.2f, Point(36, 5), 1, false, true},
        {"deep inside leaves by the nearer high side", Point(40, 19), Point(30, 5), -20, 20,
         Point(40, 20), 1.2f, Point(40, 20), 1, false, true},
        {"just inside the edge is not deep", Point(36.5f, 0), Point(45, 25), -20, 20,
         Point(45, 25), 1.4f, Point(45, 25), 1, false, false},
    };
    for (const RectRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        MainLogCapture log;
        Scene scene;
        scene.place(row.agent, 0.0f);
        ForbiddenAreaGotoPoint run(AT_GOALIE_POSITIONING, row.target, 36.0f, row.y1, row.y2,
                                   scene.body);
        EXPECT_EQ(run.getStatus(), 1);
        EXPECT_EQ(run.isForbiddenTarget(), row.forbiddenTarget);
        EXPECT_EQ(run.isForbiddenSource(), row.forbiddenSource);
        EXPECT_EQ(run.getRealTargetPlace(), row.place);
        EXPECT_TRUE(near(run.getRealTargetPoint(), row.realTarget));
        const std::unique_ptr<Command> command = take(run.getCommand());
        const std::unique_ptr<Command> expected = runTo(row.runTo, row.tolerance, scene.body);
        EXPECT_TRUE(skilltest::sameCommand(command.get(), expected.get()));
        EXPECT_TRUE(log.contains("ForbiddenAreaGotoPoint Rect"));
    }
}
} // namespace
