#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "HeadSayScene.h"
#include "decision/HeadDecision.h"
#include "decision/HeadDecisionForm.h"
#include "foundation/Degree.h"
#include "protocol/TurnCommand.h"
#include "support/MainLogCapture.h"

using headsaytest::HeadSayScene;

namespace
{

class HeadDecisionTest : public HeadSayScene
{
protected:
    void SetUp() override
    {
        HeadSayScene::SetUp();
        // The agent at the centre facing the opponents' goal, head straight, every
        // direction just seen.
        SetUpScene(Point(0.0f, 0.0f), 0.0f);
        wm->setBody().setRelativeHeadDir(0.0f);
        head = std::make_unique<HeadDecision>(wm.get());
    }

    void decide(TurnNeckMode mode, const Command* bodyCommand = nullptr)
    {
        HeadDecisionForm form;
        form.tnMode = mode;
        head->decide(bodyCommand, form);
        ASSERT_NE(head->peekTurnNeckCommand(), nullptr);
        ASSERT_NE(head->peekChangeViewCommand(), nullptr);
    }

    float neckTurn() const { return head->peekTurnNeckCommand()->getDirection(); }
    ViewModeWidth width() const { return head->peekChangeViewCommand()->getWidth(); }

    std::unique_ptr<HeadDecision> head;
};

struct DistanceCase
{
    const char* name;
    float ballDistance; // metres, straight ahead
    TurnNeckMode mode;
    ViewModeWidth width;
};

TEST_F(HeadDecisionTest, BallDistanceChoosesTheModeAndWidth)
{
    const DistanceCase cases[] = {
        {"far beyond 25: wide look", 25.01f, TNM_LOOK_GOALIE_WIDLLY_TO_BALL, VMW_WIDE},
        {"exactly 25: normal look", 25.0f, TNM_LOOK_NORMALLY, VMW_NORMAL},
        {"exactly 7.5: normal look", 7.5f, TNM_LOOK_NORMALLY, VMW_NORMAL},
        {"below 7.5: narrow scan", 7.49f, TNM_SCAN_NARROW, VMW_NARROW},
    };
    for (const DistanceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeSeenBall(Point(c.ballDistance, 0.0f));
        decide(TNM_BY_BALL_DISTANCE);
        EXPECT_EQ(head->getResolvedMode(), c.mode);
        EXPECT_EQ(width(), c.width);
        EXPECT_EQ(head->peekChangeViewCommand()->getQuality(), VMQ_HIGH);
        EXPECT_EQ(head->peekChangeViewCommand()->getCreator(), AT_HEAD_DECISION);
        EXPECT_EQ(head->peekTurnNeckCommand()->getCreator(), AT_HEAD_DECISION);
    }
}

struct ModeCase
{
    TurnNeckMode requested;
    TurnNeckMode resolved;
    ViewModeWidth width;
    float neckTurn; // degrees
};

// With every direction equally old and the ball 20 m straight ahead, the looks beside the
// ball break their ties on their own side and the scans cover the heaviest parts (the one
// of the ball, which will be too far to sense) with the first, rightmost neck angle.
TEST_F(HeadDecisionTest, EveryRequestedModeGivesItsWidthAndNeck)
{
    const ModeCase cases[] = {
        // A wide view covers four parts (within 77.5 degrees) at best: -120..0 from neck -75.
        {TNM_SCAN_WIDE, TNM_SCAN_WIDE, VMW_WIDE, -75.0f},
        // A normal view covers three (within 47.5): -80..0 from neck -45.
        {TNM_SCAN_NORMAL, TNM_SCAN_NORMAL, VMW_NORMAL, -45.0f},
        // A narrow view covers one (within 17.5): the ball's part from neck -15.
        {TNM_SCAN_NARROW, TNM_SCAN_NARROW, VMW_NARROW, -15.0f},
        {TNM_LOOK_NORMALLY, TNM_LOOK_NORMALLY, VMW_NORMAL, 30.0f},
        {TNM_LOOK_NORMALLY_TO_BALL, TNM_LOOK_NORMALLY_TO_BALL, VMW_NORMAL, -30.0f},
        {TNM_LOOK_CAREFULLY_TO_BALL, TNM_LOOK_CAREFULLY_TO_BALL, VMW_NARROW, 0.0f},
        {TNM_LOOK_CAREFULLY_TO_OPP_GOALIE, TNM_SCAN_NARROW, VMW_NARROW, -15.0f},
        {TNM_LOOK_GOALIE_NORMALLY_TO_BALL, TNM_LOOK_GOALIE_NORMALLY_TO_BALL, VMW_NORMAL, -30.0f},
        {TNM_LOOK_GOALIE_WIDLLY_TO_BALL, TNM_LOOK_GOALIE_WIDLLY_TO_BALL, VMW_WIDE, -50.0f},
    };
    placeSeenBall(Point(20.0f, 0.0f));
    for (const ModeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "requested mode " << static_cast<int>(c.requested));
        decide(c.requested);
        EXPECT_EQ(head->getResolvedMode(), c.resolved);
        EXPECT_EQ(width(), c.width);
        EXPECT_NEAR(neckTurn(), c.neckTurn, 1e-3f);
    }
}

TEST_F(HeadDecisionTest, NeckTurnIsRelativeToTheCurrentNeckAngle)
{
    // The scan's target neck angle stays -45; the turn takes the present neck angle off.
    Body& body = wm->setBody();
    body.setRelativeHeadDir(20.0f);
    body.setHeadDir(20.0f);
    placeSeenBall(Point(20.0f, 0.0f));
    decide(TNM_SCAN_NORMAL);
    EXPECT_NEAR(neckTurn(), -65.0f, 1e-3f);
}

TEST_F(HeadDecisionTest, LookAimsAtTheBodyDirectionAfterTheBodyCommand)
{
    // A turn of 60 (the agent stands still, so it takes full effect): the ball at 0 lies 60
    // to the right of the next body direction; the normal look at it chooses ball - 30.
    placeSeenBall(Point(20.0f, 0.0f));
    const TurnCommand turn(AT_NONE, 60.0f);
    decide(TNM_LOOK_NORMALLY_TO_BALL, &turn);
    EXPECT_NEAR(head->getNextBody().getBodyDir(), 60.0f, 1e-3f);
    EXPECT_NEAR(neckTurn(), -90.0f, 1e-3f);
}

TEST_F(HeadDecisionTest, LookChoosesTheSideWithTheLargerAge)
{
    // Parts 0, 40, 80, 120, 160 are 5 cycles old, the right half fresh. The age of a side
    // is the world model's blend with weight 2 towards the ball's part:
    //   ball + 30: 2 x age(0) - age(40) = 5;  ball - 30: 2 x age(0) - age(320) = 10.
    ageView(5);
    seeTowards(-100.0f);
    placeSeenBall(Point(20.0f, 0.0f));
    decide(TNM_LOOK_NORMALLY); // A = ball - 30 is older: chosen
    EXPECT_NEAR(neckTurn(), -30.0f, 1e-3f);
    decide(TNM_LOOK_NORMALLY_TO_BALL); // A = ball + 30 is younger: B = ball - 30
    EXPECT_NEAR(neckTurn(), -30.0f, 1e-3f);

    // Mirrored: the left half fresh, so ball + 30 weighs 10 and ball - 30 weighs 5.
    seeAround();
    ageView(5);
    seeTowards(100.0f);
    decide(TNM_LOOK_NORMALLY); // B = ball + 30
    EXPECT_NEAR(neckTurn(), 30.0f, 1e-3f);
    decide(TNM_LOOK_NORMALLY_TO_BALL); // A = ball + 30
    EXPECT_NEAR(neckTurn(), 30.0f, 1e-3f);
}

TEST_F(HeadDecisionTest, BallBehindHandsTheLookOverToANormalScan)
{
    // Both sides of a ball straight behind lie 150 from the next body direction.
    placeSeenBall(Point(-20.0f, 0.0f));
    decide(TNM_LOOK_NORMALLY_TO_BALL);
    EXPECT_EQ(head->getResolvedMode(), TNM_SCAN_NORMAL);
    EXPECT_EQ(width(), VMW_NORMAL);
    const float turn = neckTurn();
    EXPECT_GE(turn, -90.0f);
    EXPECT_LE(turn, 90.0f);
    EXPECT_EQ(std::fmod(turn + 90.0f, 5.0f), 0.0f);
}

struct NeckLimitCase
{
    const char* name;
    TurnNeckMode mode;
    float neck;        // degrees, relative to the body
    float ballDir;     // degrees, relative to the body, 20 m off
    float turn;        // the neck turn sent
};

// A look beyond the neck's range stops at the limit on the ball's side, from a neck on the
// other side too; turned the other way round, the server would stop it at the far limit.
// The goalkeeper's normal look at a ball 107 degrees to its right chooses ball - 30 (-137,
// every direction equally old), which the neck, now at +60, cannot reach.
TEST_F(HeadDecisionTest, LookBeyondTheNecksRangeStopsAtTheLimitOnTheBallsSide)
{
    const NeckLimitCase cases[] = {
        {"goalkeeper's normal look, far side", TNM_LOOK_GOALIE_NORMALLY_TO_BALL, 60.0f, -107.0f,
         -150.0f},
        // Mirrored, ball - 30 (77) lies within the range.
        {"goalkeeper's normal look, mirrored", TNM_LOOK_GOALIE_NORMALLY_TO_BALL, -60.0f, 107.0f,
         137.0f},
        {"careful look at a ball behind", TNM_LOOK_CAREFULLY_TO_BALL, 80.0f, -170.0f, -170.0f},
        {"careful look within the range", TNM_LOOK_CAREFULLY_TO_BALL, 60.0f, -40.0f, -100.0f},
    };
    for (const NeckLimitCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Body& body = wm->setBody();
        body.setRelativeHeadDir(c.neck);
        body.setHeadDir(c.neck);
        placeSeenBall(Point(20.0f * Degree::cos(c.ballDir), 20.0f * Degree::sin(c.ballDir)));
        decide(c.mode);
        EXPECT_EQ(head->getResolvedMode(), c.mode);
        EXPECT_NEAR(neckTurn(), c.turn, 1e-2f);
    }
}

TEST_F(HeadDecisionTest, WideGoalieLookNeverHandsOver)
{
    placeSeenBall(Point(-20.0f, 0.01f));
    decide(TNM_LOOK_GOALIE_WIDLLY_TO_BALL);
    EXPECT_EQ(head->getResolvedMode(), TNM_LOOK_GOALIE_WIDLLY_TO_BALL);
    EXPECT_EQ(width(), VMW_WIDE);
}

TEST_F(HeadDecisionTest, InvalidBallBringsTheHeadBackInLineWithTheBody)
{
    Body& body = wm->setBody();
    body.setRelativeHeadDir(40.0f);
    body.setHeadDir(40.0f);
    wm->setBall().kill();
    decide(TNM_LOOK_NORMALLY);
    EXPECT_EQ(head->getResolvedMode(), TNM_LOOK_NORMALLY);
    EXPECT_EQ(width(), VMW_NORMAL);
    EXPECT_NEAR(neckTurn(), -40.0f, 1e-3f);
}

struct NearBallCase
{
    const char* name;
    float ballDistance;
    TurnNeckMode requested;
    TurnNeckMode resolved;
};

TEST_F(HeadDecisionTest, BallWithinTheVisibleDistanceNeedsNoLook)
{
    ASSERT_FLOAT_EQ(wm->getBody().getVisibleDistance(), 3.0f);
    const NearBallCase cases[] = {
        {"careful look, exactly the visible distance", 3.0f, TNM_LOOK_CAREFULLY_TO_BALL,
         TNM_LOOK_CAREFULLY_TO_BALL},
        {"careful look, inside", 2.9f, TNM_LOOK_CAREFULLY_TO_BALL, TNM_SCAN_NARROW},
        {"normal look, inside", 2.9f, TNM_LOOK_NORMALLY_TO_BALL, TNM_SCAN_NARROW},
        {"goalkeeper's normal look is kept", 2.9f, TNM_LOOK_GOALIE_NORMALLY_TO_BALL,
         TNM_LOOK_GOALIE_NORMALLY_TO_BALL},
    };
    for (const NearBallCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeSeenBall(Point(c.ballDistance, 0.0f));
        decide(c.requested);
        EXPECT_EQ(head->getResolvedMode(), c.resolved);
    }
}

struct GoalieCase
{
    const char* name;
    bool goalie;
    PlayMode playMode;
    TurnNeckMode resolved;
};

TEST_F(HeadDecisionTest, GoalkeeperScansWideInFreeAndGoalKicks)
{
    const GoalieCase cases[] = {
        {"goalkeeper, goal kick", true, GOAL_KICK, TNM_SCAN_WIDE},
        {"goalkeeper, free kick", true, FREE_KICK, TNM_SCAN_WIDE},
        {"goalkeeper, play on", true, PLAY_ON, TNM_LOOK_CAREFULLY_TO_BALL},
        {"field player, goal kick", false, GOAL_KICK, TNM_LOOK_CAREFULLY_TO_BALL},
    };
    placeSeenBall(Point(10.0f, 0.0f));
    for (const GoalieCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        wm->setBody().setGoalie(c.goalie);
        scene().setPlayMode(c.playMode);
        decide(TNM_LOOK_CAREFULLY_TO_BALL);
        EXPECT_EQ(head->getResolvedMode(), c.resolved);
    }
}

TEST_F(HeadDecisionTest, CarefulLookAtTheOpponentGoalkeeper)
{
    placeSeenBall(Point(10.0f, 0.0f));
    placeFull(TI_OPP, 1, Point(30.0f, 10.0f), 180.0f, true);
    decide(TNM_LOOK_CAREFULLY_TO_OPP_GOALIE);
    EXPECT_EQ(head->getResolvedMode(), TNM_LOOK_CAREFULLY_TO_OPP_GOALIE);
    EXPECT_EQ(width(), VMW_NARROW);
    EXPECT_NEAR(neckTurn(), Degree::arcTan2(10.0f, 30.0f), 1e-3f);
}

TEST_F(HeadDecisionTest, ViewPartWeightsCountObjectsAgeAndTheBall)
{
    // Every part 4 cycles old. The ball 5 ahead will be too far to sense: it is an object
    // of part 0 and makes part 0 a near-ball part. Two players in part 3 (120 degrees).
    ageView(4);
    placeSeenBall(Point(5.0f, 0.0f));
    Vector at;
    at.setAsPolar(10.0f, 120.0f);
    placeFull(TI_TMM, 4, at.asPoint(), 0.0f);
    at.setAsPolar(12.0f, 125.0f);
    placeFull(TI_OPP, 7, at.asPoint(), 0.0f);
    MainLogCapture log;
    decide(TNM_SCAN_NORMAL);
    EXPECT_TRUE(log.contains("TurnNeckMode: 4")) << log.str();
    EXPECT_TRUE(log.contains("HeadDecision View Parts:")) << log.str();
    EXPECT_TRUE(log.contains("\tVP[0] > Cyc:4 ObN:1 Wei:42.00")) << log.str();
    EXPECT_TRUE(log.contains("\tVP[3] > Cyc:4 ObN:2 Wei:35.00")) << log.str();

    EXPECT_EQ(head->getViewPartObjectsNum(0), 1); // the ball; the agent itself does not count
    EXPECT_EQ(head->getViewPartObjectsNum(3), 2);
    EXPECT_EQ(head->getViewPartObjectsNum(1), 0);
    EXPECT_NEAR(head->getViewPartWeightOfLastScan(0), 42.0f, 1e-3f); // 5 x 1.2 x 7
    EXPECT_NEAR(head->getViewPartWeightOfLastScan(3), 35.0f, 1e-3f); // 5 x 7
    EXPECT_NEAR(head->getViewPartWeightOfLastScan(1), 5.0f, 1e-3f);
}

TEST_F(HeadDecisionTest, GoalPostsAndTheForwardDirectionCountNearTheBall)
{
    struct Case
    {
        const char* name;
        Point agent;
        float ballDistance;
        int part0; // objects in the part straight ahead (0 degrees)
        int part1; // and in the parts at 40 and -40 degrees
        int part8;
    } cases[] = {
        // From x 40 the posts at (52, +-5.5) lie 24.6 degrees to either side.
        {"near the goal with the ball at the foot", Point(40.0f, 0.0f), 1.0f, 0, 1, 1},
        // From x 32 they lie 15.4 to either side; below x 35 the direction 0 counts too.
        {"between 30 and 35: posts and forward", Point(32.0f, 0.0f), 1.0f, 3, 0, 0},
        {"midfield with the ball at the foot", Point(0.0f, 0.0f), 1.0f, 1, 0, 0},
        {"midfield, ball 3 away", Point(0.0f, 0.0f), 3.0f, 0, 0, 0},
        {"near the goal, ball 5 away", Point(40.0f, 0.0f), 5.0f, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUpScene(c.agent, 0.0f);
        // The ball to the left, sensed next cycle unless 5 away (then an object at 90).
        placeSeenBall(Point(c.agent.x, c.agent.y + c.ballDistance));
        decide(TNM_SCAN_NARROW);
        EXPECT_EQ(head->getViewPartObjectsNum(0), c.part0);
        EXPECT_EQ(head->getViewPartObjectsNum(1), c.part1);
        EXPECT_EQ(head->getViewPartObjectsNum(8), c.part8);
    }
}

TEST_F(HeadDecisionTest, ScanPrefersOlderPartsAndBreaksTiesToTheRight)
{
    // Parts 0..160 are 5 cycles old, the others fresh; the ball (3 away, not an object) is
    // behind in part 5. Parts {0, 40, 80} and {40, 80, 120} weigh alike: the first normal
    // view covering three old parts, neck 35, wins over 75.
    ageView(5);
    seeTowards(-100.0f);
    Vector at;
    at.setAsPolar(3.0f, 200.0f);
    placeSeenBall(at.asPoint());
    decide(TNM_SCAN_NORMAL);
    EXPECT_NEAR(neckTurn(), 35.0f, 1e-3f);

    // All parts equally old: the rightmost candidate covering three parts.
    seeAround();
    decide(TNM_SCAN_NORMAL);
    EXPECT_NEAR(neckTurn(), -85.0f, 1e-3f);
}

TEST_F(HeadDecisionTest, EveryDecideMakesNewCommandsThatAreHandedOver)
{
    placeSeenBall(Point(10.0f, 0.0f));
    decide(TNM_SCAN_NARROW);
    std::unique_ptr<TurnNeckCommand> neck = head->getTurnNeckCommand();
    std::unique_ptr<ChangeViewCommand> view = head->getChangeViewCommand();
    ASSERT_NE(neck, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(head->peekTurnNeckCommand(), nullptr);
    EXPECT_EQ(head->peekChangeViewCommand(), nullptr);
    decide(TNM_SCAN_NARROW);
    EXPECT_NE(head->peekTurnNeckCommand(), neck.get());
}

TEST_F(HeadDecisionTest, LookingForTheBallSweepsTheNeckOneStepACycleInTheNarrowView)
{
    // Five steps over the neck's whole range, one a cycle from the cycle's number, whatever
    // the ball: sees every one, two or three cycles meet every step in turn.
    const float steps[] = {-90.0f, -45.0f, 0.0f, 45.0f, 90.0f};
    wm->setBody().setRelativeHeadDir(20.0f);
    for (unsigned int cycle = 1000; cycle < 1010; ++cycle)
    {
        SCOPED_TRACE(cycle);
        wm->setCurCycle(cycle);
        decide(TNM_LOOK_FOR_BALL);
        EXPECT_EQ(width(), VMW_NARROW);
        EXPECT_NEAR(neckTurn(), steps[cycle % 5] - 20.0f, 1e-3f);
    }
}

using HeadDecisionDeathTest = HeadDecisionTest;

TEST_F(HeadDecisionDeathTest, ModeNoneOrOutsideTheTableStopsTheProcess)
{
    placeSeenBall(Point(10.0f, 0.0f));
    EXPECT_EXIT(decide(TNM_NONE), testing::ExitedWithCode(1),
                "Assertion failed: \\(tnMode != TNM_NONE\\), file HeadDecision");
    EXPECT_EXIT(decide(static_cast<TurnNeckMode>(12)), testing::ExitedWithCode(1),
                "Assertion failed: \\(0\\), file HeadDecision");
}

} // namespace
