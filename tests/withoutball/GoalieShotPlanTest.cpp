#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "WithoutBallScene.h"
#include "withoutball/GoalieShotPlan.h"
#include "withoutball/GoaliePositioning.h"
#include "worldmodel/KickModel.h"

namespace
{

using wobtest::WithoutBallScene;

class GoalieShotPlanTest : public WithoutBallScene
{
protected:
    // Plays the plan's motion out the way the server would, re-planning every cycle, and
    // returns the cycle at which the ball is in the catch box (-1 when it crosses the goal
    // line first), and in `firstMove` the first motion.
    int playOut(Point keeper, float bodyDir, Point ball, Vector ballVel, GoalieShotPlan::Move& firstMove)
    {
        placeAgent(keeper, bodyDir);
        Body body = wm->getBody();
        Ball b = placeBall(ball, ballVel);
        for (int cycle = 0; cycle <= 30; ++cycle)
        {
            Vector inBodyFrame = b.getPos() - body.getPos();
            inBodyFrame.rotate(-body.getBodyDir());
            if (cycle > 0 &&
                body.getPos().asPoint().getDistance(b.getPos()) <= KickModel::getCatchableDistance(body) &&
                KickModel::getCatchDirection(inBodyFrame, KickModel::getSureCatchLength(body),
                                             body.getCatchableAreaW()))
                return cycle;
            const GoalieShotPlan::Result plan = GoalieShotPlan::plan(body, b, 0);
            if (cycle == 0)
                firstMove = plan.first;
            if (plan.first == GoalieShotPlan::GSP_DASH)
            {
                const DashCommand dash(AT_GOALIE_INTERCEPT, plan.dashPower);
                body.simulateByAction(&dash, false);
            }
            else if (plan.first == GoalieShotPlan::GSP_TURN)
            {
                const TurnCommand turn(AT_GOALIE_INTERCEPT, plan.turnMoment);
                body.simulateByAction(&turn, false);
            }
            body.simulateByDynamics(false);
            b.simulateByDynamics(body, 0, BS_NONE, Ball::FORWARD_SIMULATION);
            if (b.getPos().getX() < -52.5f - b.getSize())
                return -1;
        }
        return -1;
    }
};

// The keeper's answers to shots at its goal, each played out cycle by cycle as planned: it
// catches what it can reach before the goal line, meeting a ball that comes at it without
// running away from it, and going across for one passing beside it (the slow shot
// passing 1.4 m from the keeper while it dashed backwards parallel to it).
TEST_F(GoalieShotPlanTest, ReachableShotsAreCaughtBeforeTheGoalLine)
{
    struct Case
    {
        const char* name;
        Point keeper;
        float bodyDir;
        Point ball;
        Vector vel;
        int latestCatch; // the catch comes by this cycle
    };
    // The slow shot of the near-goal free kicks from (-47, 4) (the keeper at its wait point
    // facing the ball), and shots from the shot list the old plan let in.
    const Point slowBall(-47.0f, 4.0f);
    const Point slowWait = GoaliePositioning::getSetPlayWaitPoint(slowBall);
    const float slowFacing = std::atan2(slowBall.y - slowWait.y, slowBall.x - slowWait.x) * 180.0f / 3.14159265f;
    const Case cases[] = {
        {"ball straight at the keeper", Point(-50.0f, 0.0f), 0.0f, Point(-40.0f, 0.0f), Vector(-2.0f, 0.0f), 5},
        {"slow shot passing beside the keeper", slowWait, slowFacing, slowBall, Vector(-0.68f, -0.99f), 6},
        {"hard shot at the near side", Point(-52.0f, -0.11f), 16.0f, Point(-46.05f, 4.39f), Vector(-2.19f, -0.64f), 4},
        {"shot along the keeper's side", Point(-46.77f, -1.01f), -15.0f, Point(-39.81f, -2.49f), Vector(-2.39f, 0.19f), 6},
        {"shot at the keeper's far side", Point(-46.15f, 0.0f), 0.0f, Point(-38.36f, -0.76f), Vector(-1.75f, -0.71f), 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GoalieShotPlan::Move first = GoalieShotPlan::GSP_STAND;
        const int cycle = playOut(c.keeper, c.bodyDir, c.ball, c.vel, first);
        EXPECT_GE(cycle, 1) << "not caught";
        EXPECT_LE(cycle, c.latestCatch);
    }
}

// What the plan reports: a catch is only counted before the ball crosses the goal line, in
// the box where a catch is allowed and not during the ban.
TEST_F(GoalieShotPlanTest, ACatchCountsOnlyBeforeTheLineInTheBoxAndAfterTheBan)
{
    struct Case
    {
        const char* name;
        Point keeper;
        float bodyDir;
        Point ball;
        Vector vel;
        int catchFrom;
        bool catches;
        int earliest; // the catch cycle is at least this
    };
    const Case cases[] = {
        {"ball rolling to the keeper", Point(-50.0f, 0.0f), 0.0f, Point(-46.0f, 0.0f), Vector(-1.0f, 0.0f), 0, true, 1},
        {"the same during a ban of 4 cycles", Point(-50.0f, 0.0f), 0.0f, Point(-46.0f, 0.0f), Vector(-1.0f, 0.0f), 4,
         true, 4},
        // Reachable only behind the line: the ball would come within reach 1.5 m into the net.
        {"hard shot at the far post from close", Point(-51.0f, -4.0f), 90.0f, Point(-47.0f, 3.0f),
         Vector(-2.6f, 1.0f), 0, false, 0},
        // The keeper outside the penalty area: the ball passes it there.
        {"keeper outside its area", Point(-30.0f, 0.0f), 0.0f, Point(-26.0f, 0.0f), Vector(-1.2f, 0.0f), 0, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeAgent(c.keeper, c.bodyDir);
        placeBall(c.ball, c.vel);
        const GoalieShotPlan::Result plan = GoalieShotPlan::plan(wm->getBody(), wm->getBall(), c.catchFrom);
        EXPECT_EQ(plan.catches, c.catches);
        if (c.catches)
        {
            EXPECT_GE(plan.cycle, c.earliest);
            EXPECT_LE(plan.passDistance, KickModel::getCatchableDistance(wm->getBody()));
        }
        else
            EXPECT_EQ(plan.cycle, -1);
    }
}

// From a match: the ball running past the keeper's back, the plan turned it to a catch with
// the ball at the catch box's edge; a degree's turn noise and a few centimetres of the ball's
// put it out, and the keeper kicked away a ball it could have held. Of the motions catching as
// soon, the one keeping the ball farther inside the box is taken.
TEST_F(GoalieShotPlanTest, ACatchIsPlannedWithTheBallInsideTheBoxsEdges)
{
    placeAgent(Point(-46.62f, -0.80f), 90.0f, Vector(-0.01f, -0.29f));
    Body body = wm->getBody();
    Ball ball = placeBall(Point(-45.27f, -0.96f), Vector(-1.87f, -1.06f));
    const GoalieShotPlan::Result plan = GoalieShotPlan::plan(body, ball, 0);
    ASSERT_TRUE(plan.catches);
    ASSERT_EQ(plan.cycle, 1);
    ASSERT_EQ(plan.first, GoalieShotPlan::GSP_TURN);
    const TurnCommand turn(AT_GOALIE_INTERCEPT, plan.turnMoment);
    body.simulateByAction(&turn, false);
    body.simulateByDynamics(false);
    ball.simulateByDynamics(body, 0, BS_NONE, Ball::FORWARD_SIMULATION);
    const Vector toBall = ball.getPos() - body.getPos();
    for (const float bodyOff : {-3.0f, 0.0f, 3.0f})
        for (const Vector& ballOff : {Vector(0.0f, 0.0f), Vector(0.1f, 0.0f), Vector(-0.1f, 0.0f),
                                      Vector(0.0f, 0.1f), Vector(0.0f, -0.1f)})
        {
            Vector inBodyFrame = toBall + ballOff;
            inBodyFrame.rotate(-(body.getBodyDir() + bodyOff));
            EXPECT_TRUE(KickModel::getCatchDirection(inBodyFrame, KickModel::getSureCatchLength(body),
                                                     body.getCatchableAreaW()))
                << "body " << bodyOff << " degrees off, ball (" << ballOff.getX() << ", " << ballOff.getY() << ") off";
        }
}

// From a match: a shot across the box passing the keeper's back, the keeper backing towards its
// path. It reaches the ball's place a step after the ball has left it, and the ball passed a
// metre behind it; the plan had counted that as a block, the body and the ball taken at one
// place though a step apart in time.
TEST_F(GoalieShotPlanTest, ABodyArrivingAfterTheBallHasGoneBlocksNothing)
{
    placeAgent(Point(-47.02f, 2.75f), 88.0f, Vector(0.0f, -0.07f));
    const GoalieShotPlan::Result plan =
        GoalieShotPlan::plan(wm->getBody(), placeBall(Point(-41.01f, 3.49f), Vector(-2.16f, -1.21f)), 0);
    EXPECT_FALSE(plan.catches);
    EXPECT_GT(plan.passDistance, wm->getBody().getSize() + wm->getBall().getSize() + 0.3f);
}

} // namespace
