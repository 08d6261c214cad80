// Defensive positioning: marking, defensive points, support and the ball rush.

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "PositioningScene.h"
#include "decision/Form.h"
#include "protocol/DashCommand.h"
#include "skills/DashNormalGotoPoint.h"
#include "support/MainLogCapture.h"
#include "withoutball/Defense.h"

namespace
{

using postest::text;

constexpr float EPS = 1e-3f;

class DefenseTest : public postest::PositioningScene
{
protected:
    void defenseScene(unsigned int number, Point agent, PlayMode mode, Point ball)
    {
        makeScene(number, agent, 0.0f, mode, ball);
        setOppOffsideLine(30.0f);
        positioning().setHomePoints();
        defense = std::make_unique<Defense>(wm.get());
    }

    // The command of DashNormalGotoPoint with these arguments, as the agent stands now.
    std::string dashTo(Point target, float tolerance, float power) const
    {
        DashNormalGotoPoint go(AT_DEFENSE, target, tolerance, wm->getBody(), power);
        const std::unique_ptr<Command> command(go.getCommand());
        return command->toString();
    }

    std::unique_ptr<Defense> defense;
};

TEST_F(DefenseTest, NumberCharacters)
{
    const struct
    {
        int number;
        const char* text;
    } cases[] = {{1, "1"}, {9, "9"}, {10, "A"}, {11, "B"}, {0, ""}, {12, ""}, {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(Defense::getStringUniNum(c.number), c.text) << c.number;
}

TEST_F(DefenseTest, MarkPointStandsGoalSideOrBetweenOpponentAndBall)
{
    struct Case
    {
        const char* name;
        unsigned int number;
        PlayMode mode;
        Point opponent;
        Point expected;
    };
    // The agent at (0, 0), the ball at (-5, 10).
    const Case cases[] = {
        {"4 m away: 2.4 m goal-side", 4, PLAY_ON, Point(4, 0), Point(1.6f, 0)},
        {"15 m away: 3 m goal-side", 4, PLAY_ON, Point(15, 0), Point(12, 0)},
        {"their set play, post 7: 3 m towards the ball", 7, FREE_KICK_OPP, Point(-5, 0),
         Point(-5, 3)},
        {"their set play, post 8: goal-side", 8, FREE_KICK_OPP, Point(-5, 0), Point(-7.5f, 0)},
        {"their set play, post 4: goal-side", 4, FREE_KICK_OPP, Point(-5, 0), Point(-7.5f, 0)},
    };
    for (const Case& c : cases)
    {
        defenseScene(c.number, Point(0.0f, 0.0f), c.mode, Point(-5.0f, 10.0f));
        defense->getValue(*library); // sets the open-play flag
        EXPECT_EQ(defense->isOpenPlay(), c.mode == PLAY_ON) << c.name;
        const Point mark = defense->makeMarkPoint(c.opponent);
        EXPECT_NEAR(mark.x, c.expected.x, EPS) << c.name << ": " << text(mark);
        EXPECT_NEAR(mark.y, c.expected.y, EPS) << c.name << ": " << text(mark);
    }
}

TEST_F(DefenseTest, MarkingChoosesTheCheapestOpponentInsideTheOpenWindow)
{
    defenseScene(4, Point(-30.0f, 0.0f), PLAY_ON, Point(10.0f, 30.0f));
    // Exactly xRange away in x: outside the window.
    placeFull(TI_OPP, 3, Point(-26.0f, 0.0f), 0.0f);
    Point point(-30.0f, 0.0f);
    MainLogCapture log;
    defense->checkMarkPlayer(point, 4.0f, 1.8f);
    EXPECT_TRUE(log.contains("I did not mark any player"));
    EXPECT_FLOAT_EQ(point.x, -30.0f);

    // Two opponents at equal cost: the one with the lower number is marked.
    placeFull(TI_OPP, 3, Point(-28.0f, 1.0f), 0.0f);
    placeFull(TI_OPP, 4, Point(-28.0f, -1.0f), 0.0f);
    point = Point(-30.0f, 0.0f);
    defense->checkMarkPlayer(point, 4.0f, 1.8f);
    const Point mark3 = defense->makeMarkPoint(Point(-28.0f, 1.0f));
    EXPECT_NEAR(point.x, mark3.x, EPS);
    EXPECT_NEAR(point.y, mark3.y, EPS);
    EXPECT_TRUE(log.contains("I am marking a point that is : "));

    // The opponent who reaches the ball first is left alone.
    defenseScene(4, Point(-30.0f, 0.0f), PLAY_ON, Point(-28.0f, 1.3f));
    placeFull(TI_OPP, 3, Point(-28.0f, 1.0f), 0.0f);
    placeFull(TI_OPP, 4, Point(-28.5f, -1.5f), 0.0f);
    wm->updateCurInterCalculate();
    ASSERT_TRUE(wm->getCurInterCalculate().existFastestOppPlayer());
    ASSERT_EQ(wm->getCurInterCalculate().getFastestOppPlayer()->getUniNum(), 3u);
    point = Point(-30.0f, 0.0f);
    defense->checkMarkPlayer(point, 4.0f, 1.8f);
    const Point mark4 = defense->makeMarkPoint(Point(-28.5f, -1.5f));
    EXPECT_NEAR(point.x, mark4.x, EPS) << text(point);
    EXPECT_NEAR(point.y, mark4.y, EPS) << text(point);
}

TEST_F(DefenseTest, OnlyTheFirstTwentyCandidatesAreWeighed)
{
    defenseScene(6, Point(0.0f, 0.0f), PLAY_ON, Point(30.0f, 30.0f));
    // 11 numbered and 9 unnumbered opponents 8 m away, then a player without team 3 m away.
    for (unsigned int n = 1; n <= 11; ++n)
        placeFull(TI_OPP, n, Point(8.0f, 0.1f * n), 0.0f);
    for (unsigned int i = 0; i < 9; ++i)
        placePlayer(wm->setHalfPlayer(TI_OPP, i), Point(8.0f, -0.1f * (i + 1)), 0.0f,
                    wm->getCurTime());
    placePlayer(wm->setQuarterPlayer(0), Point(3.0f, 0.0f), 0.0f, wm->getCurTime());
    Point point(0.0f, 0.0f);
    defense->checkMarkPlayer(point, 13.0f, 13.0f);
    EXPECT_GT(point.x, 4.0f) << text(point);

    // With one numbered opponent fewer the player without team is weighed and marked.
    placePlayer(wm->setFullPlayer(TI_OPP, 10), Point(8.0f, 1.1f), 100.0f, wm->getCurTime());
    point = Point(0.0f, 0.0f);
    defense->checkMarkPlayer(point, 13.0f, 13.0f);
    EXPECT_LT(point.x, 2.0f) << text(point);
}

TEST_F(DefenseTest, DefensivePointsInTheCornerZones)
{
    struct Case
    {
        unsigned int number;
        Point ball;
        Point expected;
    };
    const float d = std::sqrt(9.0f + 100.0f); // G (-51, 0) to I (-48, 10)
    const Point goalie(-50.0f, 2.0f);
    const Case cases[] = {
        {3, Point(-45, 20), Point(-51 + d, 0)},
        {3, Point(-45, -20), Point(-51 + d * std::cos(25 * 3.14159265f / 180),
                                   -d * std::sin(25 * 3.14159265f / 180))},
        {4, Point(-45, 20), Point(-51 + d * std::cos(25 * 3.14159265f / 180),
                                  d * std::sin(25 * 3.14159265f / 180))},
        {4, Point(-45, -20), Point(-51 + d, 0)},
        {2, Point(-45, 20), Point((goalie.x - 51) / 2, (goalie.y - 7) / 2)},
        {2, Point(-45, -20), Point(-48, -10)},
        {5, Point(-45, 20), Point(-48, 10)},
        {5, Point(-45, -20), Point((goalie.x - 51) / 2, (goalie.y + 7) / 2)},
        {8, Point(-45, 20), Point(-48, 10)},
    };
    for (const Case& c : cases)
    {
        defenseScene(c.number, Point(-40.0f, 0.0f), PLAY_ON, c.ball);
        placeFull(TI_TMM, 1, goalie, 0.0f, true);
        const Point p = defense->getDefPoint(*library);
        EXPECT_NEAR(p.x, c.expected.x, EPS) << "number " << c.number << " ball " << text(c.ball);
        EXPECT_NEAR(p.y, c.expected.y, EPS) << "number " << c.number << " ball " << text(c.ball);
    }
}

TEST_F(DefenseTest, ValuePathsPrepareTheirCommands)
{
    // Number 2 with the ball deep in the corner zone: the defensive point.
    defenseScene(2, Point(-35.0f, -10.0f), PLAY_ON, Point(-40.0f, -15.0f));
    EXPECT_EQ(defense->getValue(*library), 10.0f);
    const Point defPoint = defense->getDefPoint(*library);
    EXPECT_NEAR(defense->getHomePoint(0).x, defPoint.x, EPS);
    ASSERT_NE(defense->peekPreparedCommand(), nullptr);
    EXPECT_EQ(defense->peekPreparedCommand()->toString(), dashTo(defPoint, 1.0f, 100.0f));

    // The ball 3 m from number 2 and 4 m from number 3: number 2 rushes, number 3 does not.
    for (unsigned int number : {2u, 3u})
    {
        const Point ball(-20.0f, 0.0f);
        const Point p2(-20.0f, -3.0f), p3(-20.0f, 4.0f);
        defenseScene(number, number == 2 ? p2 : p3, PLAY_ON, ball);
        placeFull(TI_TMM, number == 2 ? 3 : 2, number == 2 ? p3 : p2, 0.0f);
        defense->getValue(*library);
        ASSERT_NE(defense->peekPreparedCommand(), nullptr);
        const bool rush = defense->peekPreparedCommand()->toString() == dashTo(ball, 0.2f, 100.0f);
        EXPECT_EQ(rush, number == 2) << "number " << number;
    }

    // Execute hands the command over once, tagged as defense.
    Form form;
    defense->execute(form, *library);
    std::unique_ptr<Command> command = defense->getCommand();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getCreator(), AT_DEFENSE);
    defense->execute(form, *library);
    EXPECT_EQ(defense->getCommand(), nullptr);
}

TEST_F(DefenseTest, CentreForwardKeepsNearTheirOffsideLine)
{
    // Home of number 9 at x 17.24 (ball at the centre).
    const struct
    {
        float offsideLine;
        float expectedX;
    } cases[] = {{30.0f, 20.0f}, {25.0f, 17.2439f}};
    for (const auto& c : cases)
    {
        makeScene(9, Point(0.0f, -20.0f), 0.0f, PLAY_ON, Point(0.0f, 0.0f));
        setOppOffsideLine(c.offsideLine);
        positioning().setHomePoints();
        Defense defense(wm.get());
        defense.getValue(*library);
        EXPECT_NEAR(defense.getHomePoint(9).x, c.expectedX, EPS) << "line " << c.offsideLine;
    }
}

TEST_F(DefenseTest, BackMarksWholeDeepAndOnlyInYFurtherUp)
{
    struct Case
    {
        float ballX;
        bool keepsMarkX;
    };
    for (const Case& c : {Case{-35.0f, true}, Case{-30.0f, false}})
    {
        defenseScene(4, Point(-40.0f, 20.0f), PLAY_ON, Point(c.ballX, 0.0f));
        const Point home = positioning().getHomePoint(4);
        const Point opponent(home.x + 2.0f, home.y + 1.0f);
        placeFull(TI_OPP, 10, opponent, 180.0f);
        defense->getValue(*library);
        const Point mark = defense->makeMarkPoint(opponent);
        const Point target = defense->getHomePoint(4);
        EXPECT_NEAR(target.y, mark.y, EPS) << "ball x " << c.ballX;
        EXPECT_NEAR(target.x, c.keepsMarkX ? mark.x : home.x, EPS) << "ball x " << c.ballX;
    }
}

TEST_F(DefenseTest, WingerSupportsTheTeammateOnTheBall)
{
    // Number 11 on the ball at (20.3, -15), beyond their line; number 10 the nearest of the
    // attackers to it.
    makeScene(10, Point(10.0f, -10.0f), 0.0f, PLAY_ON, Point(20.0f, -15.0f));
    placeFull(TI_OPP, 1, Point(51.0f, 0.0f), 180.0f, true);
    placeFull(TI_OPP, 2, Point(15.0f, 30.0f), 180.0f);
    placeFull(TI_TMM, 11, Point(20.3f, -15.0f), 0.0f);
    positioning().setHomePoints();
    Defense defense(wm.get());
    EXPECT_EQ(defense.getValue(*library), 10.0f);
    EXPECT_NEAR(defense.getHomePoint(10).x, 20.3f, EPS);
    EXPECT_NEAR(defense.getHomePoint(10).y, -5.0f, EPS);
    ASSERT_NE(defense.peekPreparedCommand(), nullptr);
    EXPECT_EQ(defense.peekPreparedCommand()->toString(), dashTo(Point(20.3f, -5.0f), 1.0f, 100.0f));
}

TEST_F(DefenseTest, GoalPostHelpers)
{
    // Post 5, home near our goal: the near-post guard point; the ball at the inner end of
    // the post gives y 3 (the limit of the ratio, no division by zero).
    makeScene(5, Point(-51.0f, 5.0f), 90.0f, PLAY_ON, Point(-52.5f, 3.0f));
    setOppOffsideLine(30.0f);
    positioning().setHomePoints();
    Defense defense(wm.get());
    Point point(0.0f, 0.0f);
    defense.checkForGoal(point, *library);
    EXPECT_FLOAT_EQ(point.x, -51.0f);
    EXPECT_FLOAT_EQ(point.y, 3.0f);
    EXPECT_NE(defense.peekPreparedCommand(), nullptr);

    // The ball at the post itself gives y 7; the ball far away nearly 5.
    placeBall(Point(-52.5f, 7.0f), Vector(0.0f, 0.0f));
    point = Point(0.0f, 0.0f);
    defense.checkForGoal(point, *library);
    EXPECT_NEAR(point.y, 7.0f, EPS);

    // A home far from the goal: nothing changes.
    makeScene(5, Point(-51.0f, 5.0f), 90.0f, PLAY_ON, Point(0.0f, 0.0f));
    setOppOffsideLine(30.0f);
    positioning().setHomePoints();
    Defense midfield(wm.get());
    point = Point(0.0f, 0.0f);
    midfield.checkForGoal(point, *library);
    EXPECT_FLOAT_EQ(point.x, 0.0f);
    EXPECT_EQ(midfield.peekPreparedCommand(), nullptr);

    // checkGoalDist pulls a point to half the ball's distance from the anchor.
    makeScene(5, Point(-40.0f, 5.0f), 0.0f, PLAY_ON, Point(-42.5f, 5.0f));
    Defense nearGoal(wm.get());
    point = Point(-52.5f, 25.0f);
    nearGoal.checkGoalDist(point);
    EXPECT_NEAR(point.x, -52.5f, EPS);
    EXPECT_NEAR(point.y, 10.0f, EPS);
}

} // namespace
