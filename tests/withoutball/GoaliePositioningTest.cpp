#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "WithoutBallScene.h"
#include "decision/Form.h"
#include "decision/HeadDecision.h"
#include "decision/Library.h"
#include "foundation/Degree.h"
#include "foundation/Line.h"
#include "skills/BasicTurn.h"
#include "skills/DashNormalGotoPoint.h"
#include "skills/ForbiddenAreaGotoPoint.h"
#include "skills/PreciseGotoPoint.h"
#include "skills/TurnAngle.h"
#include "support/MainLogCapture.h"
#include "withoutball/GoaliePositioning.h"

namespace
{

using wobtest::WithoutBallScene;

class GoaliePositioningTest : public WithoutBallScene
{
protected:
    void SetUp() override
    {
        WithoutBallScene::SetUp();
        setPlayMode("play_on");
        library = std::make_unique<Library>(wm.get(), CONFIGS_DIR "/Formation.conf");
    }

    void TearDown() override { setLatestTrick(false); }

    // The "MainLog" line that starts with `prefix`, or "" when there is none.
    static std::string lineStarting(const MainLogCapture& log, const std::string& prefix)
    {
        for (const std::string& line : log.lines())
            if (line.rfind(prefix, 0) == 0)
                return line;
        return std::string();
    }

    // One cycle as the server plays it: the keeper's command of the cycle applied to it, the
    // cycle's motion and, with `clearCircle`, a keeper nearer the ball than `clearRadius` put
    // back that far off. The ball stays at `ball`. Returns the keeper's new position.
    Point stepAsServer(GoaliePositioning& positioning, const Point& ball, bool clearCircle = false,
                       float clearRadius = 9.15f)
    {
        positioning.getValue(*library);
        positioning.execute(form, *library);
        const std::unique_ptr<Command> command = positioning.getCommand();
        Body next = wm->getBody();
        next.simulateByAction(command.get(), true);
        next.simulateByDynamics(true);
        Vector fromBall = next.getPos() - Vector(ball);
        if (clearCircle && fromBall.getMagnitude() < clearRadius)
        {
            fromBall.setAsPolar(clearRadius, fromBall.getDirection());
            next.setPos() = Vector(ball) + fromBall;
            next.setVel() = Vector(0.0f, 0.0f);
        }
        placeAgent(next.getPos().asPoint(), next.getBodyDir(), next.getVel());
        placeBall(ball, Vector(0.0f, 0.0f));
        return next.getPos().asPoint();
    }

    // Whether `p` lies between `ball` and our goal: nearer the goal's mouth than the ball,
    // and seen from the ball within 10 degrees of the mouth.
    static ::testing::AssertionResult isBetweenBallAndGoal(const Point& p, const Point& ball)
    {
        const float postY = 7.01f;
        auto toMouth = [postY](const Point& q) {
            return q.getDistance(Point(-52.5f, std::clamp(q.y, -postY, postY)));
        };
        auto direction = [&ball](const Point& q) {
            Vector v;
            v.setByPoints(ball, q);
            return v.getDirection();
        };
        const float toUpper = direction(Point(-52.5f, postY));
        const float toLower = direction(Point(-52.5f, -postY));
        const float opening = std::fabs(Degree::getDeltaAngle(toUpper, toLower));
        const float middle = Degree::normalizeAngle(toUpper + opening / 2.0f);
        const float off = std::fabs(Degree::getDeltaAngle(direction(p), middle)) - opening / 2.0f;
        if (toMouth(p) < toMouth(ball) && off <= 10.0f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << p << " is not between the ball " << ball << " and the goal: " << toMouth(p)
               << " m from the mouth, " << off << " degrees beside it";
    }

    std::unique_ptr<Library> library;
    Form form;
};

TEST_F(GoaliePositioningTest, ToleranceGrowsWithBallDistanceTirednessAndSetPlays)
{
    struct Case
    {
        float ballDistance;
        float stamina;
        PlayMode mode;
        float tolerance;
    };
    const Case cases[] = {
        {10.0f, 4000.0f, PLAY_ON, 0.08f},
        {15.0f, 4000.0f, PLAY_ON, 0.08f},
        {20.0f, 4000.0f, PLAY_ON, 0.435f},
        {35.0f, 4000.0f, PLAY_ON, 1.5f},
        {40.0f, 4000.0f, PLAY_ON, 1.5f},
        {20.0f, 1500.0f, PLAY_ON, 2.082f},
        {20.0f, 1500.0f, FREE_KICK, 4.0584f},
        {10.0f, 4000.0f, GOAL_KICK_OPP, 1.656f},
        {40.0f, 1500.0f, KICK_IN, 5.592f},
        {40.0f, 1500.0f, PENALTY_SETUP, 0.2f},
        {5.0f, 8000.0f, PENALTY_READY_OPP, 0.2f},
        {25.0f, 100.0f, PENALTY_SETUP_OPP, 0.2f},
        {25.0f, 100.0f, PENALTY_READY, 0.2f},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        EXPECT_NEAR(GoaliePositioning::getPositioningTolerance(c.ballDistance, c.stamina, c.mode),
                    c.tolerance, 1e-4f)
            << "row " << i;
    }
}

TEST_F(GoaliePositioningTest, LineModeHomePoint)
{
    struct Case
    {
        const char* name;
        bool latestTrick;
        Point ball;
        Vector ballVel;
        Point agent;
        Point home;
        float midAngle;
        bool wallOnAgent; // "Goalie LOG 5" written
    };
    const Case cases[] = {
        {"ball before the goal", false, Point(0.0f, 0.0f), Vector(0.0f, 0.0f), Point(-50.0f, 0.0f),
         Point(-47.0f, 0.0f), 180.0f, false},
        {"ball point ahead through its velocity", false, Point(-1.0f, -1.0f), Vector(1.0f, 1.0f),
         Point(-50.0f, 0.0f), Point(-47.0f, 0.0f), 0.0f, false},
        {"ball high on the wing", false, Point(-35.0f, 34.0f), Vector(0.0f, 0.0f),
         Point(-50.0f, 0.0f), Point(-47.0f, 6.7f), 180.0f, false},
        {"latest trick, ball at -3", true, Point(-3.0f, 0.0f), Vector(0.0f, 0.0f),
         Point(-52.0f, 0.0f), Point(-47.0f, 0.0f), 180.0f, false},
        {"latest trick, ball at -2.9", true, Point(-2.9f, 0.0f), Vector(0.0f, 0.0f),
         Point(-52.0f, 0.0f), Point(-34.0f, 0.0f), 180.0f, false},
        {"agent behind a line farther than 1 m", false, Point(10.0f, 0.0f), Vector(0.0f, 0.0f),
         Point(-48.9f, 0.0f), Point(-47.0f, 0.0f), 180.0f, false},
        {"agent within 1 m of the line", false, Point(0.0f, 0.0f), Vector(0.0f, 0.0f),
         Point(-47.6f, 0.0f), Point(-47.6f, 0.0f), 180.0f, true},
        {"agent between line and ball reach", false, Point(-45.0f, 0.0f), Vector(0.0f, 0.0f),
         Point(-47.6f, 0.0f), Point(-47.6f, 0.0f), 180.0f, false},
        {"ball on the centre line", false, Point(-30.0f, 0.0f), Vector(0.0f, 0.0f),
         Point(-50.0f, 3.0f), Point(-47.0f, 0.0f), 180.0f, false},
        {"ball on the -y side", false, Point(0.0f, -10.0f), Vector(0.0f, 0.0f),
         Point(-50.0f, 0.0f), Point(-47.0f, -1.199f), 0.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        setLatestTrick(c.latestTrick);
        placeAgent(c.agent, 90.0f);
        placeBall(c.ball, c.ballVel);
        MainLogCapture log(&wm->getTimer());
        GoaliePositioning positioning(wm.get());
        positioning.setGoalieParamsLineMode();
        EXPECT_FALSE(log.contains("GOALIE Change Function")) << log.str();
        const Point home = positioning.getGoalieHomePoint();
        EXPECT_NEAR(home.x, c.home.x, 0.01f);
        EXPECT_NEAR(home.y, c.home.y, 0.01f);
        EXPECT_FLOAT_EQ(positioning.getMidAngleDirection(), c.midAngle);
        EXPECT_EQ(log.contains("Goalie LOG 5 : "), c.wallOnAgent) << log.str();
    }
}

TEST_F(GoaliePositioningTest, LineModeHandsOverNearTheGoal)
{
    struct Case
    {
        Point ball;
        const char* handOver; // "" for none
    };
    const Case cases[] = {
        {Point(-50.0f, 15.0f), "GOALIE Change Function 1"},
        {Point(-50.0f, -15.0f), "GOALIE Change Function 2"},
        {Point(-30.0f, 25.0f), "GOALIE Change Function 3"},
        {Point(-45.0f, 10.0f), "GOALIE Change Function 3"},
        {Point(-30.0f, 0.0f), ""},
        {Point(-35.0f, 34.0f), ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "ball " << c.ball.x << " " << c.ball.y);
        placeAgent(Point(-50.0f, 0.0f), 90.0f);
        placeBall(c.ball, Vector(0.0f, 0.0f));
        MainLogCapture log(&wm->getTimer());
        GoaliePositioning positioning(wm.get());
        positioning.setGoalieParamsLineMode();
        const std::string text = log.str();
        if (std::string(c.handOver).empty())
        {
            EXPECT_EQ(text.find("GOALIE Change Function"), std::string::npos) << text;
            EXPECT_EQ(text.find("goalieHomePoint 1 : "), std::string::npos) << text;
        }
        else
        {
            EXPECT_NE(text.find(c.handOver), std::string::npos) << text;
            // The bisector routine placed the keeper.
            EXPECT_NE(text.find("goalieHomePoint 12 : "), std::string::npos) << text;
        }
    }
}

TEST_F(GoaliePositioningTest, BisectorHomePoint)
{
    struct Case
    {
        const char* name;
        const char* playMode;
        bool latestTrick;
        Point ball;
        Point agent;
        float virtualGoalieX;
        const char* firstHomeLine; // the first home point as logged, "" for no check
    };
    const Case cases[] = {
        {"ball before the goal", "play_on", false, Point(0.0f, 0.0f), Point(-50.0f, 0.0f), -47.0f,
         "goalieHomePoint 1 : (-47.00,0.00)"},
        {"agent within the margin", "play_on", false, Point(0.0f, 0.0f), Point(-47.5f, 0.0f),
         -47.5f, "goalieHomePoint 1 : (-47.50,0.00)"},
        {"penalty", "penalty_setup_l", false, Point(10.0f, 0.0f), Point(-30.0f, 0.0f), -40.0f,
         "goalieHomePoint 1 : (-40.00,0.00)"},
        {"latest trick", "play_on", true, Point(0.0f, 0.0f), Point(-40.5f, 0.0f), -40.5f, ""},
        {"deep ball", "play_on", false, Point(-40.0f, -20.0f), Point(-50.0f, 0.0f), -48.04f,
         "goalieHomePoint 3 : (-49.09,-6.70)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        setPlayMode(c.playMode);
        setLatestTrick(c.latestTrick);
        placeAgent(c.agent, 90.0f);
        placeBall(c.ball, Vector(0.0f, 0.0f));
        MainLogCapture log(&wm->getTimer());
        GoaliePositioning positioning(wm.get());
        positioning.setGoalieParams();
        const std::string wall = lineStarting(log, "virtualGoalieX = ");
        ASSERT_FALSE(wall.empty()) << log.str();
        EXPECT_NEAR(std::stof(wall.substr(std::string("virtualGoalieX = ").size())),
                    c.virtualGoalieX, 0.01f);
        if (*c.firstHomeLine != '\0')
        {
            const std::string tag(c.firstHomeLine, 18);
            EXPECT_EQ(lineStarting(log, tag), c.firstHomeLine) << log.str();
        }
        const Point home = positioning.getGoalieHomePoint();
        EXPECT_TRUE(std::isfinite(home.x) && std::isfinite(home.y));
        EXPECT_GE(home.x, -51.3f);
    }
}

TEST_F(GoaliePositioningTest, BallBehindTheGoalLineIsTakenOnIt)
{
    // The next ball point lies behind the goal line: the bisector is drawn from x = -52.4.
    placeAgent(Point(-50.0f, 0.0f), 90.0f);
    placeBall(Point(-52.0f, 3.0f), Vector(-2.0f, 0.0f));
    MainLogCapture log(&wm->getTimer());
    GoaliePositioning positioning(wm.get());
    positioning.setGoalieParams();
    Vector toUpper;
    toUpper.setByPoints(Point(-52.4f, 3.0f), Point(-52.5f, 7.0f));
    Vector toLower;
    toLower.setByPoints(Point(-52.4f, 3.0f), Point(-52.5f, -7.0f));
    const float opening =
        std::fabs(Degree::normalizeAngle(toUpper.getDirection() - toLower.getDirection()));
    const float mid = Degree::normalizeAngle(toUpper.getDirection() + opening / 2.0f);
    EXPECT_NEAR(positioning.getMidAngleDirection(), mid, 0.01f);
    EXPECT_GE(positioning.getGoalieHomePoint().x, -51.3f);
}

TEST_F(GoaliePositioningTest, ShotSimulationEndsAtItsBounds)
{
    // The shot from far away travels long enough for the keeper to reach the maximum
    // distance; a facing towards the goal line is turned around; a result within the snap
    // distance of the agent is the agent's own position.
    placeAgent(Point(-50.0f, 0.0f), 90.0f);
    placeBall(Point(0.0f, 30.0f), Vector(0.0f, 0.0f));
    GoaliePositioning positioning(wm.get());
    const float speedMax = wm->getBody().getSpeedMax();
    struct Case
    {
        Point start;
        float facing;
        float maxDistance;
        float snap;
        float expectedDirection; // of the result from start
    };
    const Case cases[] = {
        {Point(-52.5f, 7.0f), -60.0f, 6.0f, 0.3f, -60.0f},
        {Point(-52.5f, -7.0f), 150.0f, 6.0f, 0.3f, -30.0f},
        {Point(-52.5f, 7.0f), 0.0f, 7.0f, 0.3f, 0.0f},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        const Point result = positioning.shootToTirSimulate(c.start, Point(), c.facing, 0.0f,
                                                            c.maxDistance, c.snap);
        Vector fromStart;
        fromStart.setByPoints(c.start, result);
        EXPECT_GE(fromStart.getMagnitude(), c.maxDistance);
        EXPECT_LT(fromStart.getMagnitude(), c.maxDistance + speedMax);
        EXPECT_NEAR(fromStart.getDirection(), c.expectedDirection, 0.01f);
    }
    // The agent stands where the run ends: its own position is returned.
    const Point snapped =
        positioning.shootToTirSimulate(Point(-50.0f, 0.0f), Point(), 0.0f, 0.0f, 0.5f, 2.0f);
    EXPECT_FLOAT_EQ(snapped.x, -50.0f);
    EXPECT_FLOAT_EQ(snapped.y, 0.0f);
}

TEST_F(GoaliePositioningTest, AtTheirSetPlayTheKeeperWaitsBetweenTheBallAndTheGoal)
{
    // Far from the goal: 7 m from (-52, 0) towards the ball. Nearer: on the rim of the 9.65 m
    // circle around the ball, on the line from the ball to the goal's centre, or where the rim
    // meets the front of the goal line nearest that line while that is within 2 m of the line;
    // else on the line behind the goal line, 9.35 m from the ball.
    struct Case
    {
        Point ball;
        Point wait;
    };
    const Case cases[] = {
        {Point(-30.0f, 20.0f), Point(-46.82f, 4.71f)},
        {Point(-52.5f, -34.0f), Point(-52.0f, -7.0f)}, // their corner kick: by the near post
        {Point(-42.5f, 0.0f), Point(-52.0f, 1.69f)},
        {Point(-40.0f, -8.0f), Point(-48.13f, -2.80f)},
        // The circle covers the goal mouth: behind the goal line, on the line to its centre.
        {Point(-47.0f, 2.0f), Point(-55.79f, -1.20f)},
        {Point(-47.0f, -4.0f), Point(-54.56f, 1.50f)},
        {Point(-52.0f, 0.0f), Point(-52.0f, 9.65f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "ball " << c.ball);
        const Point wait = GoaliePositioning::getSetPlayWaitPoint(c.ball);
        EXPECT_NEAR(wait.x, c.wait.x, 0.01f);
        EXPECT_NEAR(wait.y, c.wait.y, 0.01f);
    }
    // Across the goal's width with the ball within 12 m of it, from the goal area's line out:
    // out of the circle, between the ball and the goal; in front of the goal line, or behind
    // it on the rim, on the line from the ball to the goal's centre or between it and the
    // point straight behind the ball.
    const Point centre(-52.5f, 0.0f);
    for (float x = -47.0f; x <= -40.5f; x += 1.5f)
        for (float y = -11.0f; y <= 11.0f; y += 1.0f)
        {
            const Point ball(x, y);
            if (ball.getDistance(centre) > 12.0f)
                continue;
            SCOPED_TRACE(::testing::Message() << "ball " << ball);
            const Point wait = GoaliePositioning::getSetPlayWaitPoint(ball);
            EXPECT_GE(wait.getDistance(ball), 9.15f);
            Line toGoal;
            toGoal.setByPoints(ball, centre);
            // On the rim behind the goal line: from straight behind the ball round to the line.
            Vector toWait;
            toWait.setByPoints(ball, wait);
            Vector toCentre;
            toCentre.setByPoints(ball, centre);
            const float fromBehind = Degree::getDeltaAngle(toWait.getDirection(), 180.0f);
            const float lineFromBehind = Degree::getDeltaAngle(toCentre.getDirection(), 180.0f);
            const bool onRimBehind = std::fabs(toWait.getMagnitude() - 9.35f) < 0.01f &&
                                     fromBehind * lineFromBehind >= 0.0f &&
                                     std::fabs(fromBehind) <= std::fabs(lineFromBehind) + 0.01f;
            EXPECT_TRUE(wait.x >= -52.0f || toGoal.getPointDist(wait) < 0.01f || onRimBehind) << wait;
            EXPECT_TRUE(isBetweenBallAndGoal(wait, ball));
        }
}

TEST_F(GoaliePositioningTest, AtHomeTheKeeperTurnsIntoItsStance)
{
    // Home (-47, 0) with the ball at rest at the centre: across the ball's line to the goal
    // (90 degrees, or -90) turned 45 degrees towards the ball, the preferred stance is 45
    // degrees and the opposite one -45. Moving so that one turn reaches 30 degrees: 35
    // degrees off still takes the preferred stance (35 - 15 < 30), 55 degrees off the
    // opposite one.
    const float inertia = wm->getBody().getInertiaMoment();
    const float speed = (179.0f / 30.0f - 1.0f) / inertia;
    struct Case
    {
        float bodyDir;
        float turn;
    };
    const Case cases[] = {{80.0f, -35.0f}, {100.0f, -145.0f}, {45.0f, 0.0f}, {-60.0f, 15.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bodyDir);
        Vector vel;
        vel.setAsPolar(speed, c.bodyDir);
        placeAgent(Point(-47.0f, 0.0f), c.bodyDir, vel);
        placeBall(Point(0.0f, 0.0f), Vector(0.0f, 0.0f));
        ASSERT_NEAR(BasicTurn::getTurnAngle(179.0f, wm->getBody()), 30.0f, 0.01f);
        GoaliePositioning positioning(wm.get());
        EXPECT_FLOAT_EQ(positioning.getValue(*library), 10.0f);
        const Point home = positioning.getGoalieHomePoint();
        ASSERT_NEAR(home.x, -47.0f, 1e-3f);
        ASSERT_NEAR(home.y, 0.0f, 1e-3f);
        const std::unique_ptr<Command> expected(
            TurnAngle(AT_GOALIE_POSITIONING, c.turn, wm->getBody(), 0.0f).getCommand());
        positioning.execute(form, *library);
        EXPECT_TRUE(wobtest::sameCommand(positioning.getCommand().get(), expected.get()));
    }
}

TEST_F(GoaliePositioningTest, AwayFromHomeTheKeeperRunsThere)
{
    // Line at -34 (latest trick, ball at the centre): home (-34, 0). Near the home point and
    // the goal the run may go backwards, but not with the ball behind the keeper's back (here
    // beyond home, so the keeper facing away turns); far from the goal it may not.
    setLatestTrick(true);
    struct Case
    {
        const char* name;
        Point agent;
        float bodyDir;
        bool backwards;
    };
    const Case cases[] = {
        {"near, facing away, the ball behind its back", Point(-42.0f, 0.0f), 180.0f, false},
        {"far, facing away", Point(-34.0f, 8.0f), 90.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeAgent(c.agent, c.bodyDir);
        placeBall(Point(0.0f, 0.0f), Vector(0.0f, 0.0f));
        MainLogCapture log(&wm->getTimer());
        GoaliePositioning positioning(wm.get());
        EXPECT_FLOAT_EQ(positioning.getValue(*library), 10.0f);
        const Point home = positioning.getGoalieHomePoint();
        ASSERT_NEAR(home.x, -34.0f, 1e-3f);
        ASSERT_NEAR(home.y, 0.0f, 1e-3f);
        const float tolerance =
            GoaliePositioning::getPositioningTolerance(wm->getBody().getDistance(wm->getBall()),
                                                       wm->getBody().getStamina(), PLAY_ON);
        const std::unique_ptr<Command> expected(PreciseGotoPoint(
            AT_GOALIE_POSITIONING, home, tolerance, wm->getBody(), c.backwards, 20.0f).getCommand());
        positioning.execute(form, *library);
        const std::unique_ptr<Command> handed = positioning.getCommand();
        EXPECT_TRUE(wobtest::sameCommand(handed.get(), expected.get()));
        const DashCommand* dash = wobtest::asDash(handed.get());
        EXPECT_EQ(dash != nullptr && dash->getPower() < 0.0f, c.backwards) << handed->toString();
        EXPECT_TRUE(log.contains("GOALIE PrecideGTP 1 Stamina : ")) << log.str();
    }
}

// From a match: just after its own clear, the ball running away 4.5 m off, the keeper turned to
// face its home point 8 m off and ran there with its back to the ball, which it then did not see
// for six cycles. Near its home and its goal it now runs there backwards, facing the ball.
TEST_F(GoaliePositioningTest, NearHomeTheKeeperRunsThereFacingTheBall)
{
    struct Case
    {
        const char* name;
        float bodyDir;
        bool turns; // else dashes backwards
    };
    const Case cases[] = {{"facing the field", 0.0f, true}, {"back to home", 60.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeAgent(Point(-45.93f, 12.68f), c.bodyDir);
        placeBall(Point(-43.71f, 16.62f), Vector(0.82f, 1.77f));
        GoaliePositioning positioning(wm.get());
        EXPECT_FLOAT_EQ(positioning.getValue(*library), 10.0f);
        const Point home = positioning.getGoalieHomePoint();
        ASSERT_NEAR(home.x, -49.6f, 0.3f);
        ASSERT_NEAR(home.y, 5.3f, 0.3f);
        Vector toHome;
        toHome.setByPoints(wm->getBody().getPos(), home);
        std::unique_ptr<Command> expected;
        if (c.turns)
            expected.reset(TurnAngle(AT_GOALIE_POSITIONING,
                                     Degree::normalizeAngle(toHome.getDirection() + 180.0f - c.bodyDir),
                                     wm->getBody(), 0.0f)
                               .getCommand());
        positioning.execute(form, *library);
        const std::unique_ptr<Command> handed = positioning.getCommand();
        if (c.turns)
            EXPECT_TRUE(wobtest::sameCommand(handed.get(), expected.get())) << handed->toString();
        else
        {
            const DashCommand* dash = wobtest::asDash(handed.get());
            ASSERT_NE(dash, nullptr) << handed->toString();
            EXPECT_LT(dash->getPower(), 0.0f);
        }
    }
}

// From another match: home and the ball both behind the keeper's back, 7 and 8 m off; it ran
// there backwards, its back to the ball, which it did not see for nine cycles while both sides
// played it. It now turns to face them.
TEST_F(GoaliePositioningTest, NearHomeTheKeeperDoesNotRunBackwardsAwayFromTheBall)
{
    placeAgent(Point(-48.9f, -9.5f), -93.0f);
    placeBall(Point(-47.0f, -1.6f), Vector(0.94f, 0.28f));
    GoaliePositioning positioning(wm.get());
    EXPECT_FLOAT_EQ(positioning.getValue(*library), 10.0f);
    const Point home = positioning.getGoalieHomePoint();
    ASSERT_LT(home.getDistance(wm->getBody().getPos().asPoint()), 10.0f);
    const float tolerance = GoaliePositioning::getPositioningTolerance(
        wm->getBody().getDistance(wm->getBall()), wm->getBody().getStamina(), PLAY_ON);
    const std::unique_ptr<Command> expected(
        PreciseGotoPoint(AT_GOALIE_POSITIONING, home, tolerance, wm->getBody(), false, 20.0f).getCommand());
    positioning.execute(form, *library);
    const std::unique_ptr<Command> handed = positioning.getCommand();
    EXPECT_TRUE(wobtest::sameCommand(handed.get(), expected.get())) << handed->toString();
    const DashCommand* dash = wobtest::asDash(handed.get());
    EXPECT_FALSE(dash != nullptr && dash->getPower() < 0.0f) << handed->toString();
}

TEST_F(GoaliePositioningTest, AfterOurFaultTheKeeperKeepsOutOfTheBallCircle)
{
    const char* modes[] = {"offside_l", "back_pass_l", "catch_fault_l", "free_kick_fault_l",
                           "foul_charge_l"};
    for (const char* mode : modes)
    {
        SCOPED_TRACE(mode);
        setPlayMode(mode);
        placeAgent(Point(-40.0f, 10.0f), 0.0f);
        placeBall(Point(-42.0f, 4.0f), Vector(0.0f, 0.0f));
        GoaliePositioning positioning(wm.get());
        EXPECT_FLOAT_EQ(positioning.getValue(*library), 10.0f);
        ForbiddenAreaGotoPoint go(AT_GOALIE_POSITIONING, positioning.getGoalieHomePoint(),
                                  wm->getBall().getPos(), 9.15f, wm->getBody(), false);
        ASSERT_NE(go.getStatus(), 0);
        const std::unique_ptr<Command> expected(go.getCommand());
        positioning.execute(form, *library);
        EXPECT_TRUE(wobtest::sameCommand(positioning.getCommand().get(), expected.get()));
    }
}

// Scenes from a match (positions in our frame: our goal at x = -52.5).

TEST_F(GoaliePositioningTest, ShotFromOutsideTheAreaWhileTheKeeperStandsOffItsGoal)
{
    // Their shot from (-26.6, 8.1) while our goalkeeper still stands where it had taken the
    // ball out after a catch: its home is on its line at x = -47 on the bisector of the
    // ball's angle to the goal (no hand-over: 25.9 m from the near post, 72.6 degrees off the
    // goal line), and it runs straight there, facing forwards.
    placeAgent(Point(-38.0f, 15.6f), 0.0f);
    placeBall(Point(-26.6f, 8.1f), Vector(0.0f, 0.0f));
    GoaliePositioning positioning(wm.get());
    EXPECT_FLOAT_EQ(positioning.getValue(*library), 10.0f);
    const Point home = positioning.getGoalieHomePoint();
    EXPECT_NEAR(home.x, -47.0f, 1e-3f);
    EXPECT_NEAR(home.y, 2.12f, 0.02f);
    const float tolerance = GoaliePositioning::getPositioningTolerance(
        wm->getBody().getDistance(wm->getBall()), wm->getBody().getStamina(), PLAY_ON);
    const std::unique_ptr<Command> expected(
        PreciseGotoPoint(AT_GOALIE_POSITIONING, home, tolerance, wm->getBody(), false, 20.0f)
            .getCommand());
    positioning.execute(form, *library);
    EXPECT_TRUE(wobtest::sameCommand(positioning.getCommand().get(), expected.get()));
}

TEST_F(GoaliePositioningTest, AtTheirIndirectFreeKickTheKeeperGoesBackInFrontOfItsGoal)
{
    // Their indirect free kick at (-40.8, 14.3) after our fault; the goalkeeper on the rim of
    // the 9.15 m circle beside the goal. The way home past the circle runs between it and
    // the goal line; the goalkeeper must not go round the field side of the circle, away
    // from its goal. Each cycle the command is applied to the goalkeeper as the server would.
    const Point ball(-40.8f, 14.3f);
    struct Case
    {
        const char* playMode;
        Point start;
    };
    const Case cases[] = {
        {"back_pass_l", Point(-49.0f, 18.9f)},
        {"free_kick_fault_l", Point(-49.0f, 18.9f)},
        {"back_pass_l", Point(-46.0f, 16.0f)},
        {"free_kick_fault_l", Point(-44.0f, 10.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.playMode << " from " << c.start);
        setPlayMode(c.playMode);
        placeAgent(c.start, 90.0f);
        placeBall(ball, Vector(0.0f, 0.0f));
        GoaliePositioning positioning(wm.get());
        float largestX = c.start.x;
        for (int cycle = 0; cycle < 40; ++cycle)
            largestX = std::max(largestX, stepAsServer(positioning, ball).x);
        const Point end = wm->getBody().getPos().asPoint();
        EXPECT_LE(largestX, std::max(c.start.x, -45.0f) + 0.5f);
        EXPECT_LT(end.x, -45.0f) << end;
        EXPECT_LT(std::fabs(end.y), 8.0f) << end;
    }
}

TEST_F(GoaliePositioningTest, AtTheOpponentsFreeKickTheKeeperWaitsInFrontOfItsGoal)
{
    // Free kicks of theirs 10 to 30 m from our goal across the field, played cycle by cycle
    // as the server would, which puts a keeper that enters the 9.15 m circle around the ball
    // back onto its rim. It must end in front of
    // its goal, out of the circle, where its positioning sends it, and never cross its goal
    // line on the way.
    struct Case
    {
        const char* playMode;
        float distance; // metres from the goal's centre
        float angle;    // degrees off the field's long axis
        Point start;
        float bodyDir;
    };
    const Case cases[] = {
        {"free_kick_r", 10.0f, 0.0f, Point(-47.0f, 0.0f), 0.0f},
        {"free_kick_r", 12.0f, 30.0f, Point(-47.0f, 0.0f), 180.0f},
        {"free_kick_r", 15.0f, -45.0f, Point(-50.0f, -2.0f), 0.0f},
        {"free_kick_r", 20.0f, 60.0f, Point(-47.0f, 0.0f), 180.0f},
        {"indirect_free_kick_r", 25.0f, -20.0f, Point(-44.0f, 0.0f), 90.0f},
        {"free_kick_r", 30.0f, 75.0f, Point(-47.0f, 3.0f), 0.0f},
        {"back_pass_l", 11.0f, 10.0f, Point(-47.0f, 0.0f), 0.0f},
        {"free_kick_fault_l", 14.0f, -35.0f, Point(-48.0f, 0.0f), 180.0f},
    };
    for (const Case& c : cases)
    {
        Vector spot;
        spot.setAsPolar(c.distance, c.angle);
        const Point ball(-52.5f + spot.getX(), spot.getY());
        SCOPED_TRACE(::testing::Message() << c.playMode << " ball " << ball << " keeper from "
                                          << c.start);
        setPlayMode(c.playMode);
        placeAgent(c.start, c.bodyDir);
        placeBall(ball, Vector(0.0f, 0.0f));
        GoaliePositioning positioning(wm.get());
        float smallestX = c.start.x;
        for (int cycle = 0; cycle < 60; ++cycle)
            smallestX = std::min(smallestX, stepAsServer(positioning, ball, true).x);
        const Point end = wm->getBody().getPos().asPoint();
        EXPECT_GT(smallestX, -52.5f) << "behind the goal line";
        EXPECT_GT(end.x, -52.5f) << end;
        EXPECT_LT(std::fabs(end.y), 7.5f) << end;
        EXPECT_GE(end.getDistance(ball), 9.15f - 0.01f) << end;
        // It stays where it was sent: not pushed back by the server every cycle.
        positioning.getValue(*library);
        const Command* last = positioning.peekPreparedCommand();
        const bool dashing = dynamic_cast<const DashCommand*>(last) != nullptr;
        EXPECT_FALSE(dashing && end.getDistance(ball) < 9.2f)
            << "still running into the circle at " << end;
    }
}

TEST_F(GoaliePositioningTest, AtTheirFreeKickNearOurGoalTheKeeperGoesRoundTheCircleAndFacesTheBall)
{
    // Their free kick with the ball within 12 m of our goal, across its width; the keeper
    // from where the last play left it, cycle by cycle as the server plays it (a keeper inside
    // the 9.15 m circle is put back on its rim). By the end it waits at its point between the
    // ball and the goal, facing the ball; it goes behind its goal line only where its point or
    // the way round lies there.
    struct Case
    {
        Point ball;
        Point start;
        float bodyDir;
        int cycles;
        bool behindTheGoal; // the way round passes behind the goal line
    };
    const Case cases[] = {
        {Point(-47.0f, 2.0f), Point(-47.0f, 0.0f), 0.0f, 25, true},
        {Point(-47.0f, -4.0f), Point(-47.0f, 0.0f), 0.0f, 25, true},
        {Point(-44.0f, 6.0f), Point(-48.0f, 0.0f), 0.0f, 15, false},
        {Point(-43.0f, -5.0f), Point(-46.0f, 2.0f), 180.0f, 15, false},
        {Point(-41.0f, 8.0f), Point(-40.0f, -3.0f), 90.0f, 18, false},
        // Beyond the ball, and on the far side of the circle: the long way round.
        {Point(-42.0f, 0.0f), Point(-38.0f, 0.0f), 180.0f, 70, false},
        {Point(-47.0f, 2.0f), Point(-44.0f, 11.5f), -90.0f, 70, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "ball " << c.ball << " keeper from " << c.start);
        setPlayMode("free_kick_r");
        placeAgent(c.start, c.bodyDir);
        placeBall(c.ball, Vector(0.0f, 0.0f));
        GoaliePositioning positioning(wm.get());
        float smallestX = c.start.x;
        for (int cycle = 0; cycle < c.cycles; ++cycle)
            smallestX = std::min(smallestX, stepAsServer(positioning, c.ball, true).x);
        const Body& body = wm->getBody();
        const Point end = body.getPos().asPoint();
        const Point wait = GoaliePositioning::getSetPlayWaitPoint(c.ball);
        if (!c.behindTheGoal)
        {
            EXPECT_GT(smallestX, -52.5f) << "behind the goal line";
        }
        EXPECT_LT(end.getDistance(wait), 1.0f) << end << " waiting for " << wait;
        EXPECT_TRUE(isBetweenBallAndGoal(end, c.ball));
        Vector toBall;
        toBall.setByPoints(end, c.ball);
        EXPECT_LT(std::fabs(Degree::getDeltaAngle(toBall.getDirection(), body.getBodyDir())), 45.0f)
            << "facing " << body.getBodyDir() << ", the ball at " << toBall.getDirection();
    }
}

TEST_F(GoaliePositioningTest, AtTheirFreeKickAFewMetresFromOurGoalTheKeeperWaitsOnTheRimBehindItsGoal)
{
    // Their free kick 5-8 m from our goal's centre, laid where the server lays one in our
    // penalty area (out of the goal area: x >= -47). The 9.15 m circle covers the whole goal
    // mouth in front of the goal line, so the keeper waits on its rim behind the goal line: on
    // the line from the ball to the goal's centre with the ball near the goal area's line;
    // with the ball farther out straight behind it, whence it reaches shots at either post.
    // It gets there round the circle, cycle by cycle as the server plays it, from where the
    // server put it as the free kick began (a keeper inside the circle is put on its rim,
    // straight away from the ball), within the 30 cycles the ball lay still in the shot test,
    // and faces its waiting direction.
    struct Case
    {
        Point ball;
        Point start; // where the keeper stood as the free kick was called
        float bodyDir;
        bool levelWithBall; // else on the line to the goal's centre
    };
    const Case cases[] = {
        {Point(-47.0f, 0.0f), Point(-47.0f, 0.0f), 0.0f, false},
        {Point(-47.0f, 2.0f), Point(-47.0f, 0.0f), 0.0f, false},
        {Point(-47.0f, -4.0f), Point(-47.0f, 0.0f), 0.0f, false},
        {Point(-47.0f, 5.5f), Point(-49.0f, 3.0f), 90.0f, false},
        {Point(-47.0f, -5.5f), Point(-51.0f, 0.0f), 180.0f, false},
        {Point(-46.5f, -4.0f), Point(-47.0f, 0.0f), 0.0f, false},
        {Point(-46.0f, 0.0f), Point(-52.0f, -7.3f), 45.0f, true}, // the old waiting point by a post
        {Point(-46.0f, 3.0f), Point(-47.0f, 0.0f), 0.0f, true},
        {Point(-45.0f, 2.5f), Point(-50.0f, 5.0f), -90.0f, true},
        {Point(-44.5f, -1.0f), Point(-52.0f, 6.0f), 0.0f, true},
    };
    const Point centre(-52.5f, 0.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "ball " << c.ball << " keeper from " << c.start);
        const Point wait = GoaliePositioning::getSetPlayWaitPoint(c.ball);
        Line toGoal;
        toGoal.setByPoints(c.ball, centre);
        if (c.levelWithBall)
            EXPECT_NEAR(wait.y, c.ball.y, 0.1f) << wait;
        else
            EXPECT_LT(toGoal.getPointDist(wait), 0.1f) << wait;
        EXPECT_LT(wait.x, -52.5f) << wait;
        EXPECT_GE(wait.getDistance(c.ball), 9.15f) << wait;
        EXPECT_LT(wait.getDistance(c.ball), 9.5f) << wait;

        setPlayMode("free_kick_r");
        Point start = c.start;
        if (start.getDistance(c.ball) < 9.15f)
        {
            Vector out;
            out.setByPoints(c.ball, start);
            out.setAsPolar(9.15f, out.getMagnitude() > 0.0f ? out.getDirection() : 180.0f);
            start = (Vector(c.ball) + out).asPoint();
        }
        placeAgent(start, c.bodyDir);
        placeBall(c.ball, Vector(0.0f, 0.0f));
        GoaliePositioning positioning(wm.get());
        float nearest = start.getDistance(c.ball);
        for (int cycle = 0; cycle < 28; ++cycle)
            nearest = std::min(nearest, stepAsServer(positioning, c.ball).getDistance(c.ball));
        EXPECT_GT(nearest, 9.15f - 0.05f) << "through the circle";
        const Body& body = wm->getBody();
        const Point end = body.getPos().asPoint();
        // Put on the rim by the server a little beside its point, it stays there facing the ball,
        // or where it meets the shot at the ball's own post.
        EXPECT_LT(end.getDistance(wait), 1.5f) << end << " waiting for " << wait;
        Vector toFacing;
        toFacing.setByPoints(end, GoaliePositioning::getSetPlayWaitFacing(c.ball, wait));
        EXPECT_LT(std::fabs(Degree::getDeltaAngle(toFacing.getDirection(), body.getBodyDir())), 20.0f)
            << "facing " << body.getBodyDir() << ", to face " << toFacing.getDirection();
    }
}

TEST_F(GoaliePositioningTest, AtTheirFreeKickByOurGoalAFirstSightingOffTheBallDoesNotFixTheWaitingPoint)
{
    // The ball of their free kick 7 m from our goal is first believed a few decimetres off
    // where it lies, where the keeper's waiting point would be on the line to the goal's
    // centre; from where it lies a point straight behind it reaches shots at both posts. The
    // keeper ends up there, by the ball's later sightings.
    const Point firstSighting(-46.2f, 3.3f);
    const Point ball(-46.0f, 3.0f);
    const Point wait = GoaliePositioning::getSetPlayWaitPoint(ball);
    ASSERT_GT(wait.getDistance(GoaliePositioning::getSetPlayWaitPoint(firstSighting)), 3.0f);
    setPlayMode("free_kick_r");
    placeAgent(Point(-52.0f, 11.0f), -90.0f);
    placeBall(firstSighting, Vector(0.0f, 0.0f));
    GoaliePositioning positioning(wm.get());
    stepAsServer(positioning, ball, true);
    for (int cycle = 0; cycle < 40; ++cycle)
        stepAsServer(positioning, ball, true);
    const Point end = wm->getBody().getPos().asPoint();
    EXPECT_LT(end.getDistance(wait), 1.5f) << end << " waiting for " << wait;
}

TEST_F(GoaliePositioningTest, AtTheirFreeKickByOurGoalTheRoundedDistanceFromTheRimDoesNotMoveTheWaitingPoint)
{
    // The server holds the keeper 9.45 m from the ball of their free kick (the circle and a
    // player's size) and rounds the distance it sees: from there the ball reads 9.0 m, a few
    // decimetres nearer along the line of sight. The keeper, played as the server plays it
    // and shown the ball where that rounding puts it, still ends at the waiting point of the
    // ball where it lies: from a point worked out for the nearer reading, the shots at one
    // post are lost.
    const auto seenAt = [](const Point& ball, const Point& keeper) {
        Vector sight;
        sight.setByPoints(keeper, ball);
        const float logStep = std::rint(std::log(sight.getMagnitude()) / 0.1f) * 0.1f;
        sight.setAsPolar(std::rint(std::exp(logStep) / 0.1f) * 0.1f, sight.getDirection());
        return (Vector(keeper) + sight).asPoint();
    };
    const float held = 9.15f + 0.3f;
    for (const Point ball : {Point(-46.0f, 3.0f), Point(-46.0f, -3.0f)})
    {
        SCOPED_TRACE(::testing::Message() << "ball " << ball);
        const Point wait = GoaliePositioning::getSetPlayWaitPoint(ball);
        setPlayMode("free_kick_r");
        placeAgent(Point(-52.0f, ball.y > 0.0f ? 11.0f : -11.0f), -90.0f);
        GoaliePositioning positioning(wm.get());
        for (int cycle = 0; cycle < 40; ++cycle)
        {
            placeBall(seenAt(ball, wm->getBody().getPos().asPoint()), Vector(0.0f, 0.0f));
            stepAsServer(positioning, ball, true, held);
        }
        const Point end = wm->getBody().getPos().asPoint();
        EXPECT_LT(end.getDistance(wait), 0.6f) << end << " waiting for " << wait;
    }
}

TEST_F(GoaliePositioningTest, InTheCallOfOurFaultAFewMetresFromOurGoalTheKeeperHeadsBehindItsGoal)
{
    // The back pass, free-kick fault or foul is called with the ball 6 m before our goal;
    // their free kick follows there. The keeper goes for its free-kick place behind the goal
    // line already, round the circle.
    const Point ball(-47.0f, 2.0f);
    const Point wait = GoaliePositioning::getSetPlayWaitPoint(ball);
    for (const char* mode : {"back_pass_l", "free_kick_fault_l", "catch_fault_l", "foul_charge_l"})
    {
        SCOPED_TRACE(mode);
        setPlayMode(mode);
        placeAgent(Point(-47.0f, -7.15f), 0.0f);
        placeBall(ball, Vector(0.0f, 0.0f));
        GoaliePositioning positioning(wm.get());
        float nearest = 9.15f;
        for (int cycle = 0; cycle < 28; ++cycle)
            nearest = std::min(nearest, stepAsServer(positioning, ball).getDistance(ball));
        EXPECT_GT(nearest, 9.15f - 0.05f) << "through the circle";
        const Point end = wm->getBody().getPos().asPoint();
        EXPECT_LT(end.getDistance(wait), 0.6f) << end << " waiting for " << wait;
    }
}

TEST_F(GoaliePositioningTest, AtTheirSetPlayAnOldSightOfTheBallIsLookedFor)
{
    // Their free kick; the keeper at (-47, 0) facing the field, every direction seen one
    // cycle ago. The server keeps it 9.15 m from the ball: a ball believed much nearer is an
    // old sight unless seen now (one no longer felt at the keeper's feet is left just beyond
    // the visible distance).
    struct Case
    {
        const char* name;
        Point ball;
        int seenAgo;      // cycles since the ball was seen
        int viewAge;      // cycles since its direction was looked at
        bool lost;
    };
    const Case cases[] = {
        {"3.2 m away, seen now", Point(-43.8f, 0.0f), 0, 0, false},
        {"3.2 m away, seen a cycle ago", Point(-43.8f, 0.0f), 1, 1, true},
        {"7 m away, seen a cycle ago", Point(-40.0f, 0.0f), 1, 1, true},
        {"12 m away, seen a cycle ago", Point(-35.0f, 0.0f), 1, 1, false},
        {"12 m away, seen six cycles ago", Point(-35.0f, 0.0f), 6, 6, false},
        {"12 m away, seen seven cycles ago", Point(-35.0f, 0.0f), 7, 7, true},
        {"12 m away, looked at since", Point(-35.0f, 0.0f), 3, 1, true},
        {"in the net", Point(-54.0f, 1.0f), 0, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        setPlayMode("free_kick_r");
        placeAgent(Point(-47.0f, 0.0f), 0.0f);
        ageView(static_cast<unsigned int>(c.viewAge));
        wm->setCurTime(100);
        placeBall(c.ball, Vector(0.0f, 0.0f)).setSeeTime(static_cast<unsigned int>(100 - c.seenAgo));
        GoaliePositioning positioning(wm.get());
        EXPECT_EQ(positioning.isBallLost(), c.lost);
    }
}

// Waiting at their free kick and facing the ball, the keeper near its point steps to it only
// along its body (forwards or backwards): a point a metre beside it is left there rather than
// turned to, which would face the keeper away from the ball (seen before shots: a 0.66 m
// correction turned the keeper 115 degrees away as the ball was kicked). Farther off it goes.
TEST_F(GoaliePositioningTest, WaitingNearItsPointTheKeeperDoesNotTurnAwayFromTheBall)
{
    const Point ball(-33.0f, 7.0f);
    const Point wait = GoaliePositioning::getSetPlayWaitPoint(ball);
    Vector toBall;
    toBall.setByPoints(wait, ball);
    const float facing = toBall.getDirection();
    struct Case
    {
        const char* name;
        float along;  // metres from the point along the line to the ball
        float beside; // metres from the point across it
        const char* expected; // "face": turn to the ball; "back", "forward": dash; "go": turn away
    };
    const Case cases[] = {
        {"at its point", 0.2f, 0.1f, "face"},
        {"0.7 m beside it", 0.0f, 0.7f, "face"},
        {"1.4 m beside it", 0.3f, -1.4f, "face"},
        {"a metre ahead of it", 1.0f, 0.0f, "back"},
        {"a metre behind it", -1.0f, 0.1f, "forward"},
        {"2 m beside it", 0.0f, 2.0f, "go"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        setPlayMode("free_kick_r");
        Vector offset;
        offset.setAsPolar(c.along, facing);
        Vector side;
        side.setAsPolar(c.beside, facing + 90.0f);
        placeAgent(Point(wait.x + offset.getX() + side.getX(), wait.y + offset.getY() + side.getY()), facing);
        placeBall(ball, Vector(0.0f, 0.0f));
        GoaliePositioning positioning(wm.get());
        positioning.getValue(*library);
        positioning.execute(form, *library);
        const std::unique_ptr<Command> command = positioning.getCommand();
        ASSERT_NE(command, nullptr);
        const std::string expected = c.expected;
        const DashCommand* dash = wobtest::asDash(command.get());
        const TurnCommand* turn = wobtest::asTurn(command.get());
        if (expected == "face")
        {
            // Already facing the ball within the tolerance: a turn by (nearly) nothing.
            ASSERT_NE(turn, nullptr) << command->toString();
            EXPECT_LT(std::fabs(turn->getDirection()), 20.0f) << command->toString();
        }
        else if (expected == "back" || expected == "forward")
        {
            ASSERT_NE(dash, nullptr) << command->toString();
            EXPECT_EQ(dash->getPower() < 0.0f, expected == "back") << command->toString();
        }
        else
        {
            ASSERT_NE(turn, nullptr) << command->toString();
            EXPECT_GT(std::fabs(turn->getDirection()), 45.0f) << command->toString();
        }
    }
}

// At their set play with the ball within shooting range the keeper watches the ball in the
// narrow view, which the server sends a see of every cycle: the shot is seen in its first
// cycle. A ball farther out leaves the head to its distance rule, a lost one is looked for,
// and in play-on the decision's own head mode stands.
TEST_F(GoaliePositioningTest, AtTheirSetPlayNearOurGoalTheKeeperWatchesTheBallEveryCycle)
{
    struct Case
    {
        const char* name;
        const char* mode;
        Point ball;
        int seenAgo;
        TurnNeckMode head;
    };
    const Case cases[] = {
        {"free kick 11 m out", "free_kick_r", Point(-42.0f, 3.0f), 0, TNM_LOOK_CAREFULLY_TO_BALL},
        {"corner kick", "corner_kick_r", Point(-52.0f, 34.0f), 0, TNM_LOOK_CAREFULLY_TO_BALL},
        {"free kick 30 m out", "free_kick_r", Point(-22.5f, -5.0f), 0, TNM_LOOK_CAREFULLY_TO_BALL},
        {"kick-in 40 m out", "kick_in_r", Point(-15.0f, 34.0f), 0, TNM_BY_BALL_DISTANCE},
        {"free kick, the ball lost", "free_kick_r", Point(-40.0f, 0.0f), 10, TNM_LOOK_FOR_BALL},
        {"play-on", "play_on", Point(-42.0f, 3.0f), 0, TNM_LOOK_GOALIE_NORMALLY_TO_BALL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        setPlayMode(c.mode);
        placeAgent(Point(-50.0f, 0.0f), 0.0f);
        wm->setCurTime(100);
        placeBall(c.ball, Vector(0.0f, 0.0f)).setSeeTime(static_cast<unsigned int>(100 - c.seenAgo));
        form.headDecisionForm.tnMode =
            std::string(c.mode) == "play_on" ? TNM_LOOK_GOALIE_NORMALLY_TO_BALL : TNM_BY_BALL_DISTANCE;
        GoaliePositioning positioning(wm.get());
        positioning.getValue(*library);
        positioning.execute(form, *library);
        EXPECT_EQ(form.headDecisionForm.tnMode, c.head);
    }
}

// The ball lost at their free kick, never seen or believed where a look showed nothing: the
// keeper looks for it with its neck as well as its body, then goes to its point and faces it.
// Played cycle by cycle against see periods of one, two and three cycles (whatever view the
// keeper asks for), from every step of the neck's sweep, with the ball on either side.
TEST_F(GoaliePositioningTest, TheBallLostAtTheirSetPlayIsFoundOnEitherSideAndFaced)
{
    struct Period
    {
        unsigned int cycles;
        float halfView; // degrees, of the view before the keeper changes it
    };
    const Period periods[] = {{1, 30.0f}, {2, 60.0f}, {3, 90.0f}};
    const Point balls[] = {Point(-40.0f, 22.0f), Point(-40.0f, -22.0f), Point(-25.0f, 10.0f),
                           Point(-25.0f, -10.0f), Point(-47.0f, 14.0f), Point(-47.0f, -14.0f)};
    const Point ghost(-43.0f, 0.0f); // 4 m ahead: beyond the visible distance
    HeadDecision head(wm.get());
    for (const Period& period : periods)
        for (const Point& ball : balls)
            for (bool never : {true, false})
              for (bool away : {false, true})
                for (unsigned int step = 0; step < 5; ++step)
                {
                    SCOPED_TRACE(::testing::Message()
                                 << "see every " << period.cycles << " cycles, ball at " << ball
                                 << (never ? ", never seen" : ", believed at (-43, 0)")
                                 << (away ? ", keeper away at (-40, 15)" : "")
                                 << ", first cycle " << step);
                    setPlayMode("free_kick_r");
                    // Never seen: facing its goal, as after a goal; believed ahead: facing it.
                    // Away: where it takes the ball out after a catch, facing the field.
                    if (away)
                        placeAgent(Point(-40.0f, 15.0f), 0.0f);
                    else
                        placeAgent(Point(-47.0f, 0.0f), never ? 180.0f : 0.0f);
                    Body& body = wm->setBody();
                    body.setRelativeHeadDir(0.0f);
                    body.setViewAngle(period.halfView);
                    ageView(10);
                    const unsigned int first = 1000 + step;
                    wm->setCurTime(first);
                    wm->setCurCycle(first);
                    // A ball never seen stands at the centre: far, so the head looks wide.
                    Ball& believed = placeBall(never ? Point(0.0f, 0.0f) : ghost, Vector(0.0f, 0.0f));
                    believed.setSeeTime(first - 2);
                    if (never)
                        believed.kill();
                    GoaliePositioning positioning(wm.get());
                    int found = -1;
                    for (int cycle = 0; cycle < 50; ++cycle)
                    {
                        const unsigned int now = first + static_cast<unsigned int>(cycle);
                        wm->setCurTime(now);
                        wm->setCurCycle(now);
                        if (cycle > 0)
                            ageView(1);
                        if (now % period.cycles == 0)
                        {
                            // The see: the view parts it covers, and the ball when it is inside.
                            wm->updateSeeDeltaCyclesAfterSee();
                            Vector toBall;
                            toBall.setByPoints(body.getPos().asPoint(), ball);
                            if (std::fabs(Degree::getDeltaAngle(toBall.getDirection(), body.getHeadDir())) <
                                body.getViewAngle())
                            {
                                placeBall(ball, Vector(0.0f, 0.0f)).setSeeTime(now);
                                if (found < 0)
                                    found = cycle;
                            }
                        }
                        form.reset();
                        positioning.getValue(*library);
                        positioning.execute(form, *library);
                        const std::unique_ptr<Command> command = positioning.getCommand();
                        head.decide(command.get(), form.headDecisionForm);
                        const float neck = head.peekTurnNeckCommand()->getDirection();
                        // The server's cycle: body command, motion, neck, the circle's push.
                        Body next = body;
                        next.simulateByAction(command.get(), true);
                        next.simulateByDynamics(true);
                        const float relative =
                            std::clamp(body.getRelativeHeadDir() + neck, -90.0f, 90.0f);
                        // The view the head asked for, seen with the row's period all the same.
                        body.setViewAngle(
                            body.viewWidthToViewAngle(head.peekChangeViewCommand()->getWidth()));
                        Vector fromBall = next.getPos() - Vector(ball);
                        if (fromBall.getMagnitude() < 9.15f)
                        {
                            fromBall.setAsPolar(9.15f, fromBall.getDirection());
                            next.setPos() = Vector(ball) + fromBall;
                            next.setVel() = Vector(0.0f, 0.0f);
                        }
                        body.setPos() = next.getPos();
                        body.setVel() = next.getVel();
                        body.setBodyDir(next.getBodyDir());
                        body.setRelativeHeadDir(relative);
                        body.setHeadDir(Degree::normalizeAngle(next.getBodyDir() + relative));
                        Ball& known = wm->setBall();
                        known.setAbsVec() = known.getPos() - body.getPos();
                        known.setBodyVec() = known.getAbsVec();
                        known.setBodyVec().rotate(-body.getBodyDir());
                        known.setHeadVec() = known.getAbsVec();
                        known.setHeadVec().rotate(-body.getHeadDir());
                    }
                    if (found < 0)
                    {
                        ADD_FAILURE() << "never found";
                        continue;
                    }
                    // The five steps of the sweep in five sees, after the turn to the field;
                    // a belief is given up when a look shows nothing there or after six
                    // cycles unseen. Away, the sweep on the way back does not see behind the
                    // keeper: a ball there is found when it nears its goal (up to fifteen cycles).
                    const int bound = 5 * static_cast<int>(period.cycles) + (never ? 2 : 8);
                    EXPECT_LE(found, bound + (away ? 15 : 0)) << "found late";
                    Vector toBall;
                    toBall.setByPoints(body.getPos().asPoint(), ball);
                    EXPECT_LT(std::fabs(Degree::getDeltaAngle(toBall.getDirection(), body.getBodyDir())),
                              45.0f)
                        << "facing " << body.getBodyDir() << ", the ball at " << toBall.getDirection();
                    EXPECT_LT(body.getPos().asPoint().getDistance(GoaliePositioning::getSetPlayWaitPoint(ball)),
                              1.0f)
                        << "at " << body.getPos();
                }
}

TEST_F(GoaliePositioningTest, AnOldSightOfTheBallInTheNetDoesNotSendTheKeeperThere)
{
    // The ball still believed in the net after the last goal, while their free kick is
    // taken elsewhere: the keeper must not run for a point behind its goal.
    const Point oldBalls[] = {Point(-54.0f, 1.0f), Point(-53.0f, -2.0f), Point(-55.0f, 5.0f)};
    for (const Point& oldBall : oldBalls)
    {
        SCOPED_TRACE(::testing::Message() << "ball believed at " << oldBall);
        setPlayMode("free_kick_r");
        placeAgent(Point(-47.0f, 0.0f), 180.0f);
        placeBall(oldBall, Vector(0.0f, 0.0f));
        GoaliePositioning positioning(wm.get());
        float smallestX = -47.0f;
        for (int cycle = 0; cycle < 20; ++cycle)
            smallestX = std::min(smallestX, stepAsServer(positioning, oldBall).x);
        EXPECT_GT(smallestX, -48.0f) << "ran for its goal";
        // Looking for the ball: facing the field.
        EXPECT_LT(std::fabs(Degree::normalizeAngle(wm->getBody().getBodyDir())), 90.0f);
    }
}

} // namespace
