// Home points, set-play home points, back-line spacing and the positioning command.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PositioningScene.h"
#include "protocol/DashCommand.h"
#include "protocol/TurnCommand.h"

namespace
{

using postest::text;

// Absolute tolerance for metres, degrees and dash power alike. The anchors below are written to
// four decimals, so their rounding of at most 0.00005 stays far inside it.
constexpr float EPS = 1e-3f;

// Slot 3 of the anchor tables (ball at x 0), posts 1..11.
const Point SLOT3[11] = {{0, 0},           {-16.6098f, -15.5854f}, {-16.6098f, -5.4683f},
                         {-16.6098f, 5.4683f}, {-16.6098f, 15.5854f}, {-1.1707f, 10.0f},
                         {-1.1707f, -10.0f}, {-5.3415f, 0.0f},      {17.2439f, 0.0f},
                         {17.2439f, -15.0f}, {17.2439f, 15.0f}};

// Adds a ready play-on scene and a snapshot of the homes to the base fixture. Tests that need
// another agent number, offside line or extra players call makeScene themselves and then keep the
// same order: scene, players, setHomePoints, questions.
class PositioningTest : public postest::PositioningScene
{
protected:
    // The agent (number 6) far out on the left wing, their offside line at x 30.
    void playOnScene(Point ball, PlayMode mode = PLAY_ON)
    {
        // Has to come first, because makeScene replaces both the world model and the Library;
        // players placed earlier would be lost with the old model.
        makeScene(6, Point(-40.0f, 33.0f), 0.0f, mode, ball);
        setOppOffsideLine(30.0f);
        // Runs last, since the homes are derived from the ball, the mode and the opponents as they
        // stand at this call. A later change to any of them needs another setHomePoints before
        // getHomePoint reflects it.
        positioning().setHomePoints();
    }

    // Copies the homes of posts 1 to 11 by value, post p at index p - 1. The copy outlives the
    // next makeScene, which lets a test compare two scenes.
    std::vector<Point> homes()
    {
        std::vector<Point> result;
        for (unsigned int p = 1; p <= 11; ++p)
            result.push_back(positioning().getHomePoint(p));
        return result;
    }
};

// With the ball exactly on the anchor at x 0 and at y 0, neither interpolation nor the share of
// the ball's y changes anything, so the homes must equal the table slot itself.
TEST_F(PositioningTest, BallAtCentreGivesTheCentreAnchorSlot)
{
    playOnScene(Point(0.0f, 0.0f));
    // Starts at post 2: the first entry of SLOT3 is a placeholder for the goalkeeper, and post p
    // is found at index p - 1.
    for (unsigned int p = 2; p <= 11; ++p)
    {
        const Point home = positioning().getHomePoint(p);
        EXPECT_NEAR(home.x, SLOT3[p - 1].x, EPS) << "post " << p << " " << text(home);
        EXPECT_NEAR(home.y, SLOT3[p - 1].y, EPS) << "post " << p << " " << text(home);
    }
    // The opponent at x 51 is the last one and the field opponent at x 30 the second last, and it
    // is the latter that sets the line.
    EXPECT_FLOAT_EQ(positioning().getOppOffsideLine(), 30.0f);
}

// Each row fixes one rule of the home point calculation at a ball position where that rule shows.
// The expected values spell out the interpolation: start of the interval plus its width times the
// fraction covered, plus any correction.
TEST_F(PositioningTest, HomePointsAtChosenBallPositions)
{
    struct Case
    {
        const char* name;
        Point ball;
        unsigned int post;
        Point expected;
    };
    // Fraction of the way from the anchor at x -52.5 to the one at -24, which are 28.5 apart. For
    // x -31 it is 21.5 / 28.5 = 0.754, so post 2 is expected at x -49 + 21 * 0.754 = -33.16.
    const float deep = 21.5f / 28.5f;   // ball x -31 between -52.5 and -24
    const float normal = 22.5f / 28.5f; // ball x -30
    // The post 10 row starts from y -15 and adds 0.35 * 60 = 21, which makes 6 and is cut to 2. In
    // the full-back rows the ball at x 20 lies 3/7 of the way from 17 to 24, giving x -2.89 before
    // the corrections; adding 4 and then 2 on the ball's side or -2 on the far side gives 3.11 and
    // -0.89.
    const Case cases[] = {
        {"deep tables below x -30", Point(-31.0f, 0.0f), 2,
         Point(-49.0f + 21.0f * deep, -7.0f - 8.0f * deep)},
        {"deep tables, post 8", Point(-31.0f, 0.0f), 8, Point(-42.0f + 16.0f * deep, 0.0f)},
        {"normal tables at x -30", Point(-30.0f, 0.0f), 2,
         Point(-51.0f + 18.0f * normal, -7.0f - 8.0f * normal)},
        // Ball y moves every post by 0.35 of it (centre backs by interpolated rates too).
        {"ball y share", Point(0.0f, 10.0f), 3, Point(-16.6098f, -5.4683f + 3.5f)},
        // Post 10's y above 2 becomes 2, post 11's below -2 becomes -2.
        {"post 10 y limit", Point(0.0f, 60.0f), 10, Point(17.2439f, 2.0f)},
        {"post 11 y limit", Point(0.0f, -60.0f), 11, Point(17.2439f, -2.0f)},
        // A home y beyond 32 becomes 30: post 5 at 15.5854 + 0.35 * 50.
        {"y beyond 32 becomes 30", Point(0.0f, 50.0f), 5, Point(-16.6098f, 30.0f)},
        // With the ball in their half the full-back on the ball's side moves up more.
        {"full-back on the ball's side", Point(20.0f, -10.0f), 2,
         Point(-5.0f + 4.9296f * 3.0f / 7.0f + 4.0f + 2.0f, -15.91549f - 3.5f)},
        {"full-back on the far side", Point(20.0f, -10.0f), 5,
         Point(-5.0f + 4.9296f * 3.0f / 7.0f + 4.0f - 2.0f, 15.91549f - 3.5f)},
        // The centre forward is the midpoint of the two wingers.
        {"post 9 between 10 and 11", Point(0.0f, 0.0f), 9, Point(17.2439f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        // The agent wears 6 in this scene and no row asks for post 6, so the agent's own post does
        // not enter these expectations.
        playOnScene(c.ball);
        const Point home = positioning().getHomePoint(c.post);
        EXPECT_NEAR(home.x, c.expected.x, EPS) << c.name << ": " << text(home);
        EXPECT_NEAR(home.y, c.expected.y, EPS) << c.name << ": " << text(home);
    }
}

// Guards against steps in the homes when the ball passes from one anchor interval to the next: a
// tiny ball movement must not send a player to a distant place. The bound at x -30 is left out,
// because there the deep tables take over from the normal ones and the values do change at once.
TEST_F(PositioningTest, HomePointsRunOnWithoutJumpAcrossAnchorBounds)
{
    for (float bound : {-24.0f, -12.0f, 0.0f, 17.0f, 24.0f})
    {
        playOnScene(Point(bound, 3.0f));
        const std::vector<Point> at = homes();
        // One centimetre short of the bound, hence in the neighbouring interval. Between x 0 and
        // 17 post 10 moves about 0.93 m per metre of ball, so this step shifts it by some 0.009 m,
        // well below the 0.05 allowed.
        playOnScene(Point(bound - 0.01f, 3.0f));
        const std::vector<Point> before = homes();
        for (unsigned int p = 2; p <= 11; ++p)
        {
            EXPECT_NEAR(at[p - 1].x, before[p - 1].x, 0.05f) << "x " << bound << " post " << p;
            EXPECT_NEAR(at[p - 1].y, before[p - 1].y, 0.05f) << "x " << bound << " post " << p;
        }
    }
}

// The cap keeps a margin behind the offside line at x 20: 3.5 m for posts 9 to 11, which gives
// 16.5, and 1 m for posts 2 to 8, which gives 19.
TEST_F(PositioningTest, OffsideLineCapsEveryPostOutsideOurKickIn)
{
    // Built by hand instead of through playOnScene, because the line must stand at 20 for the cap
    // to bite on post 10.
    makeScene(6, Point(-40.0f, 33.0f), 0.0f, PLAY_ON, Point(5.0f, 0.0f));
    setOppOffsideLine(20.0f);
    positioning().setHomePoints();
    for (unsigned int p = 2; p <= 11; ++p)
    {
        const float limit = p >= 9 ? 16.5f : 19.0f;
        EXPECT_LE(positioning().getHomePoint(p).x, limit + EPS) << "post " << p;
    }
    // Post 10 would stand at x 21.88 without the cap.
    EXPECT_NEAR(positioning().getHomePoint(10).x, 16.5f, EPS);

    // At our own kick-in the cap is off, so post 10 returns to its interpolated x: 17.2439 +
    // 15.7561 * 5 / 17 = 21.88, beyond the line at 20. The homes have to be computed again after
    // the change of mode.
    setMode(KICK_IN);
    positioning().setHomePoints();
    EXPECT_NEAR(positioning().getHomePoint(10).x, 17.2439f + (33.0f - 17.2439f) * 5.0f / 17.0f,
                EPS);
}

TEST_F(PositioningTest, OpponentsKickInKeepsTheBacksLevelWithTheirRearmostPlayer)
{
    // Agent number 9 (its own post is recomputed last), an opponent at x -40 near the ball.
    for (PlayMode mode : {PLAY_ON, KICK_IN_OPP})
    {
        // PLAY_ON serves as the control run: with the same players and ball the backs must stand
        // further forward than -36 there, which shows that the kick-in mode is what pulls them
        // back.
        makeScene(9, Point(0.0f, -30.0f), 0.0f, mode, Point(-20.0f, 0.0f));
        setOppOffsideLine(30.0f);
        placeFull(TI_OPP, 3, Point(-40.0f, 5.0f), 0.0f);
        positioning().setHomePoints();
        for (unsigned int p = 2; p <= 5; ++p)
        {
            const float x = positioning().getHomePoint(p).x;
            if (mode == KICK_IN_OPP)
            {
                // The line of the backs is 4 m upfield of the opponent at x -40, and all four
                // posts share it exactly.
                EXPECT_FLOAT_EQ(x, -36.0f) << "post " << p;
            }
            else
            {
                EXPECT_GT(x, -36.0f) << "post " << p;
            }
        }
    }
}

// The limit is the second smallest x among the teammates that count, and it does not rise above 0.
// Fewer than two counted players behind the halfway line therefore leave it at 0.
TEST_F(PositioningTest, CentreBackLimitTakesTheSecondRearmostTeammate)
{
    struct Mate
    {
        unsigned int number;
        float x;
    };
    struct Case
    {
        const char* name;
        unsigned int agent;
        float agentX;
        bool agentGoalie;
        // Teammates besides the agent. The agent takes part through its own number, position and
        // goalkeeper flag.
        std::vector<Mate> mates;
        float expected;
    };
    // The goalkeeper at -50 is left out, so numbers 2 and 3 at -45 and -40 give -40. For post 3,
    // number 7 at -50 counts as -50 + 15 = -35, and with number 2 at -45 the second smallest is
    // -35. In the last row number 8 also becomes -35 and the agent itself, at -20, is the second
    // smallest.
    const std::vector<Case> cases = {
        {"only the goalkeeper", 1, -50.0f, true, {}, 0.0f},
        {"numbers 2 and 3", 1, -50.0f, true, {{2, -45.0f}, {3, -40.0f}}, -40.0f},
        {"number 5 never counts", 1, -50.0f, true, {{5, -45.0f}}, 0.0f},
        {"two equal smallest values", 1, -50.0f, true, {{2, -30.0f}, {4, -30.0f}}, -30.0f},
        {"number 7 counts 15 ahead for post 3", 3, 10.0f, false, {{2, -45.0f}, {7, -50.0f}},
         -35.0f},
        {"number 7 not for post 4", 4, 10.0f, false, {{2, -45.0f}, {7, -50.0f}}, 0.0f},
        {"number 8 counts 15 ahead for post 4", 4, -20.0f, false, {{8, -50.0f}}, -20.0f},
    };
    for (const Case& c : cases)
    {
        makeScene(c.agent, Point(c.agentX, 0.0f), 0.0f, PLAY_ON, Point(0.0f, 0.0f));
        // Must follow makeScene, which creates a new body. No setHomePoints is needed here, as the
        // limit is read from the players' positions and not from the homes.
        wm->setBody().setGoalie(c.agentGoalie);
        for (const Mate& m : c.mates)
            placeFull(TI_TMM, m.number, Point(m.x, 0.0f), 0.0f);
        // Equal values count separately: two teammates at -30 give -30 and not 0.
        EXPECT_FLOAT_EQ(positioning().getMaxXFor34(), c.expected) << c.name;
    }
}

// A set play is tested as a difference from play-on: the homes are computed in PLAY_ON, the listed
// coordinates are replaced, and the homes computed in the restart mode must equal the result.
// Posts without an entry are checked too, and must not move.
TEST_F(PositioningTest, SetPlaysOverrideTheHomePoints)
{
    struct Override
    {
        unsigned int post;
        float x;
        float y;
    };
    // A marker far outside the field. It is compared exactly, which works because the same
    // constant is stored in the table.
    constexpr float KEEP = 1e9f; // the coordinate keeps its play-on value
    struct Case
    {
        const char* name;
        PlayMode mode;
        Point ball;
        std::vector<Override> overrides;
    };
    // Several places follow the ball. With their free kick at (5, 10), posts 2 and 5 stand 13
    // behind it at x -8, posts 3 and 4 stand 14 behind at -9, and post 8 takes half the ball's y,
    // 5. At our corners post 9 is the midpoint of 10 and 11: (49.5 + 41) / 2 = 45.25 and (-28 -
    // 10) / 2 = -19. An empty list means that the restart leaves the play-on homes as they are.
    const std::vector<Case> cases = {
        {"their free kick at x -17", FREE_KICK_OPP, Point(-17.0f, 0.0f),
         {{2, -32, KEEP}, {3, -32, KEEP}, {4, -32, KEEP}, {5, -32, KEEP}}},
        {"their free kick at x -20", FREE_KICK_OPP, Point(-20.0f, 0.0f),
         {{2, -31, -9}, {5, -31, 9}, {3, -33, -5}, {4, -33, 5}, {8, -31, 0}, {6, KEEP, 11},
          {7, KEEP, -11}}},
        {"their free kick deep on the left", FREE_KICK_OPP, Point(-40.0f, 25.0f),
         {{5, -44, 16}, {4, -40, 15}, {6, -32, 20}}},
        {"their free kick deeper on the left", FREE_KICK_OPP, Point(-45.0f, 25.0f),
         {{5, -39, 16}, {4, -45, 15}, {6, -37, 20}}},
        {"their free kick in front of our box", FREE_KICK_OPP, Point(-40.0f, 0.0f),
         {{3, -46, -3.5f}, {4, -46, 3.5f}}},
        {"their free kick in midfield", FREE_KICK_OPP, Point(5.0f, 10.0f),
         {{2, -8, -10}, {5, -8, 20}, {3, -9, 0}, {4, -9, 10}, {8, -3, 5}}},
        {"their free kick near their goal", FREE_KICK_OPP, Point(40.0f, 30.0f),
         {{2, -3, -15}, {5, -3, 27}, {3, -4, -5}, {4, -4, 5}, {8, 6, 0}, {6, 10, 20},
          {7, 10, 15}}},
        {"their corner beyond x 52", CORNER_KICK_OPP, Point(52.5f, 0.0f), {}},
        {"our free kick in midfield on the right", FREE_KICK, Point(10.0f, -25.0f),
         {{7, 10, -25}, {8, 10, -21}}},
        {"our free kick near our goal", FREE_KICK, Point(-30.0f, 5.0f), {{3, -30, 5}}},
        {"our corner on the right", CORNER_KICK, Point(52.5f, -34.0f),
         {{10, 49.5f, -28}, {2, 39.5f, -28}, {8, 32, -14}, {11, 41, -10}, {9, 45.25f, -19}}},
        {"our corner on the left", CORNER_KICK, Point(52.5f, 34.0f),
         {{11, 49.5f, 28}, {5, 39.5f, 28}, {8, 32, 14}, {10, 41, 10}, {9, 45.25f, 19}}},
    };
    for (const Case& c : cases)
    {
        // Agent number 9: its post is recomputed last anyway.
        makeScene(9, Point(0.0f, -33.0f), -90.0f, PLAY_ON, c.ball);
        // The line at 30 caps the forwards at 26.5 in play-on. The corner rows expect post 10 or
        // 11 at x 49.5, so the set-play places are not held back by that cap.
        setOppOffsideLine(30.0f);
        positioning().setHomePoints();
        // Taken before the mode changes, since the next setHomePoints overwrites the homes inside
        // Positioning.
        std::vector<Point> expected = homes();
        for (const Override& o : c.overrides)
        {
            if (o.x != KEEP)
                expected[o.post - 1].x = o.x;
            if (o.y != KEEP)
                expected[o.post - 1].y = o.y;
        }
        // Only the mode differs from the baseline; ball and players stay where they are.
        setMode(c.mode);
        positioning().setHomePoints();
        const std::vector<Point> actual = homes();
        for (unsigned int p = 2; p <= 11; ++p)
        {
            EXPECT_NEAR(actual[p - 1].x, expected[p - 1].x, EPS) << c.name << ", post " << p;
            EXPECT_NEAR(actual[p - 1].y, expected[p - 1].y, EPS) << c.name << ", post " << p;
        }
    }
}

// When an opponent is the fastest to the ball, posts 6, 7 and 8 drop in front of the back line: 6
// between numbers 4 and 5, 7 between 2 and 3, 8 between 3 and 4. These are the players' actual
// positions and not their homes.
TEST_F(PositioningTest, MidfieldClosesTheBackLineWhileTheyHaveTheBall)
{
    struct Case
    {
        const char* name;
        Point ball;
        float player8X;
        // True when the ball is upfield of number 8. Posts 6 to 8 then lean towards the ball: post
        // 6 moves from the pair's mean (-31, 13) to (-24, 8.67) for a ball at (-10, 0).
        bool withBall; // the ball joins the mean of each pair
    };
    const Case cases[] = {
        {"ball behind number 8", Point(-10.0f, 0.0f), -5.0f, false},
        {"ball ahead of number 8", Point(-10.0f, 0.0f), -15.0f, true},
    };
    const Point p2(-30, -20), p3(-32, -6), p4(-32, 6), p5(-30, 20);
    for (const Case& c : cases)
    {
        makeScene(9, Point(0.0f, -33.0f), 0.0f, PLAY_ON, c.ball);
        setOppOffsideLine(30.0f);
        // Positions without validity: the rule reads whatever the table holds.
        const Point mates[] = {p2, p3, p4, p5};
        for (unsigned int n = 2; n <= 5; ++n)
            wm->setFullPlayer(TI_TMM, n - 1).setPos() = Vector(mates[n - 2]);
        // setFullPlayer takes an index from 0, so 7 is number 8, whereas placeFull below takes the
        // uniform number itself.
        wm->setFullPlayer(TI_TMM, 7).setPos() = Vector(Point(c.player8X, 0.0f));
        // Standing 0.3 m from a still ball makes this opponent the fastest player, which the rule
        // requires.
        placeFull(TI_OPP, 7, Point(c.ball.x + 0.3f, c.ball.y), 180.0f);
        // The interception result has to be calculated after the players are placed and before
        // setHomePoints uses it. The two assertions below stop the test if the scene does not give
        // the opponents the ball, as the expected homes would then mean nothing.
        wm->updateCurInterCalculate();
        ASSERT_TRUE(wm->getCurInterCalculate().existFastestPlayer());
        ASSERT_EQ(wm->getCurInterCalculate().getFastestPlayer()->getTeamId(), TI_OPP);
        positioning().setHomePoints();
        auto mean = [&](Point a, Point b) {
            return c.withBall ? Point((a.x + b.x + c.ball.x) / 3, (a.y + b.y + c.ball.y) / 3)
                              : Point((a.x + b.x) / 2, (a.y + b.y) / 2);
        };
        // In the order of posts 6, 7 and 8, hence the index post - 6 below.
        const Point expected[] = {mean(p4, p5), mean(p2, p3), mean(p3, p4)};
        for (unsigned int post = 6; post <= 8; ++post)
        {
            const Point home = positioning().getHomePoint(post);
            EXPECT_NEAR(home.x, expected[post - 6].x, EPS) << c.name << ", post " << post;
            EXPECT_NEAR(home.y, expected[post - 6].y, EPS) << c.name << ", post " << post;
        }
    }
}

// Both bounds belong to the lower zone: x -17 is still zone 1 and x 17 still zone 2, while a
// centimetre more gives the next one. Positions outside the field, such as -60 and 60, fall into
// the outer zones.
TEST_F(PositioningTest, BallZoneBounds)
{
    const struct
    {
        float x;
        int zone;
    } cases[] = {{-17.0f, 1}, {-16.99f, 2}, {17.0f, 2}, {17.01f, 3}, {-60.0f, 1}, {60.0f, 3}};
    for (const auto& c : cases)
    {
        makeScene(9, Point(0.0f, 0.0f), 0.0f, PLAY_ON, Point(c.x, 0.0f));
        EXPECT_EQ(positioning().getBallPosCount(), c.zone) << "x " << c.x;
    }
}

// An opponent inside the 9.15 m circle around the ball is not marked, since our players may not
// stand there during the kick-in. One just outside it is marked by taking its exact position as
// the home.
TEST_F(PositioningTest, OpponentsKickInManMarksOutsideTheCircle)
{
    for (float distance : {9.0f, 9.16f})
    {
        // Every other opponent stands on the ball; the agent is the only teammate.
        makeScene(4, Point(-25.0f, 5.0f), 0.0f, KICK_IN_OPP, Point(-20.0f, 20.0f));
        // Gathers all eleven opponents at the ball, inside the circle, so that number 5, moved
        // away below, is the one candidate for marking.
        for (unsigned int n = 1; n <= 11; ++n)
            placeFull(TI_OPP, n, Point(-20.0f, 20.0f), 0.0f);
        // Straight below the ball in y, so the distance can be read from the coordinates: 9 gives
        // (-20, 11) and 9.16 gives (-20, 10.84).
        const Point marked(-20.0f, 20.0f - distance);
        placeFull(TI_OPP, 5, marked, 0.0f);
        positioning().setHomePoints();
        const Point home = positioning().getHomePoint(4);
        const bool onOpponent = std::fabs(home.x - marked.x) < EPS && std::fabs(home.y - marked.y) < EPS;
        // The equality is tested in both directions: the home must match the opponent at 9.16 and
        // must differ from it at 9.
        EXPECT_EQ(onOpponent, distance >= 9.16f) << "distance " << distance << " " << text(home);
    }
}

// Compares the distance in y between players 3 and 4 with the distance between their homes. If the
// players stand further apart than the homes, home 3 moves by the excess and home 4 stays.
TEST_F(PositioningTest, BackLineSpacingFollowsWhereTheDefendersStand)
{
    struct Case
    {
        const char* name;
        float player4Y;
        float ballX;
        float home3Y;
        float home4Y;
    };
    // Ball at x -24: homes 3 and 4 at (-33, -5) and (-33, 5). Player 3 stands at y -2.
    const Case cases[] = {
        {"spread 16 against 10: home 3 moves up 6", 14.0f, -24.0f, 1.0f, 5.0f},
        {"spread 10: nothing", 8.0f, -24.0f, -5.0f, 5.0f},
    };
    for (const Case& c : cases)
    {
        // The agent is number 9, so that posts 3 and 4 belong to other players and their homes
        // come from the general calculation.
        makeScene(9, Point(0.0f, -33.0f), 0.0f, PLAY_ON, Point(c.ballX, 0.0f));
        setOppOffsideLine(30.0f);
        placeFull(TI_TMM, 3, Point(-33.0f, -2.0f), 0.0f);
        placeFull(TI_TMM, 4, Point(-33.0f, c.player4Y), 0.0f);
        positioning().setHomePoints();
        EXPECT_NEAR(positioning().getHomePoint(3).y, c.home3Y, EPS) << c.name;
        EXPECT_NEAR(positioning().getHomePoint(4).y, c.home4Y, EPS) << c.name;
    }
    // With the ball at x -40 the spacing is off.
    makeScene(9, Point(0.0f, -33.0f), 0.0f, PLAY_ON, Point(-40.0f, 0.0f));
    setOppOffsideLine(30.0f);
    placeFull(TI_TMM, 3, Point(-45.0f, -2.0f), 0.0f);
    placeFull(TI_TMM, 4, Point(-45.0f, 30.0f), 0.0f);
    positioning().setHomePoints();
    // Kept by value before the second run. The players are 32 apart now and 4 apart afterwards;
    // the same home y in both shows that their spacing has no influence with the ball this deep.
    const Point spreadOff = positioning().getHomePoint(3);
    placeFull(TI_TMM, 4, Point(-45.0f, 2.0f), 0.0f);
    positioning().setHomePoints();
    EXPECT_NEAR(positioning().getHomePoint(3).y, spreadOff.y, EPS);
}

// A number without a post gives the origin instead of a read outside the table: 0 lies just below
// the range, 12 just above it and 1000 far beyond.
TEST_F(PositioningTest, HomePointOutsideThePostsIsTheOrigin)
{
    playOnScene(Point(0.0f, 0.0f));
    for (unsigned int number : {0u, 12u, 1000u})
    {
        EXPECT_FLOAT_EQ(positioning().getHomePoint(number).x, 0.0f) << number;
        EXPECT_FLOAT_EQ(positioning().getHomePoint(number).y, 0.0f) << number;
    }
    // The x is 0 although the home of post 11 is at 17.2439 in this scene, so getBasicPos and
    // getHomePoint cannot be swapped for the same number.
    EXPECT_FLOAT_EQ(positioning().getBasicPos(11).x, 0.0f);
}

// Without the formation file, a Library still computes homes and hands out a command. It reports
// the failure on stderr and does not stop the agent.
TEST_F(PositioningTest, MissingFormationFileStillPositions)
{
    makeScene(6, Point(-40.0f, 33.0f), 0.0f, PLAY_ON, Point(0.0f, 0.0f));
    // Capturing starts before the Library is built, because its constructor is what prints the
    // message, and ends with GetCapturedStderr below.
    testing::internal::CaptureStderr();
    setOppOffsideLine(30.0f);
    Library broken(wm.get(), "/nonexistent/Formation.conf");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not open file"), std::string::npos);
    broken.positioning->setHomePoints();
    // The home is close to the anchor at x 17.2439 even without the file. The tolerance is wider
    // than elsewhere, half a metre.
    EXPECT_NEAR(broken.positioning->getHomePoint(10).x, SLOT3[9].x, 0.5f);
    EXPECT_NE(broken.positioning->getPositioningCommand(Point(0.0f, 0.0f)), nullptr);
}

// --- The positioning command. ---

TEST_F(PositioningTest, DashPowerCapByPostStaminaAndBall)
{
    // The cap depends on the post's line, on whether the target lies ahead or behind, on the
    // distance, on the ball's x and on stamina. Rows that differ in one input show where the
    // result switches.
    struct Case
    {
        const char* name;
        unsigned int number;
        Point body;
        Point target;
        Point ball;
        float stamina;
        float offsideLine;
        float expected;     // server power; -1 stands for the type's stamina_inc_max
    };
    // For a forward moving up, 1, 2, 4 and 6 m give 0, 60, 90 and 100. Coming back over 10 m with
    // the ball deep, stamina 6000 still allows 60, while 5000 leaves the recovery rate. A
    // midfielder at 3900 is also held to that rate, and a back with the ball in the opponents'
    // half to half of it.
    const Case cases[] = {
        {"forward moving up, 4 m", 9, Point(20, 0), Point(24, 0), Point(30, 10), 8000, 40, 90},
        {"forward moving up, 1 m", 9, Point(23, 0), Point(24, 0), Point(30, 10), 8000, 40, 0},
        {"forward moving up, 2 m", 9, Point(22, 0), Point(24, 0), Point(30, 10), 8000, 40, 60},
        {"forward moving up, 6 m", 9, Point(18, 0), Point(24, 0), Point(30, 10), 8000, 40, 100},
        {"forward coming back, ball deep", 10, Point(30, 5), Point(20, 5), Point(-30, 0), 6000, 40,
         60},
        {"forward coming back, ball deep, tired", 10, Point(30, 5), Point(20, 5), Point(-30, 0),
         5000, 40, -1},
        {"forward coming back near their line", 10, Point(30, 5), Point(20, 5), Point(30, 0),
         8000, 31, 90},
        {"forward coming back, close", 10, Point(22, 5), Point(20, 5), Point(30, 0), 8000, 40, 0},
        {"midfielder", 7, Point(0, 0), Point(10, 0), Point(0, 0), 8000, 40, 85},
        {"midfielder, tired", 7, Point(0, 0), Point(10, 0), Point(0, 0), 3900, 40, -1},
        {"back moving up, ball deep", 3, Point(-30, 0), Point(-20, 0), Point(-20, 0), 8000, 40,
         85},
        {"back, ball in their half, tired", 3, Point(-18, 0), Point(-20, 0), Point(20, 0), 5000,
         40, -0.5f},
        {"back, ball in midfield, tired", 3, Point(-18, 0), Point(-20, 0), Point(0, 0), 5000,
         40, -1},
        {"back, ball in their half, far ahead of the target", 3, Point(-10, 0), Point(-20, 0),
         Point(20, 0), 5000, 40, 100},
        {"back, ball in midfield", 3, Point(-10, 0), Point(-20, 0), Point(0, 0), 8000, 40, 100},
    };
    for (const Case& c : cases)
    {
        makeScene(c.number, c.body, 0.0f, PLAY_ON, c.ball);
        // Replaces the full stamina that makeScene has just set, so it has to come after it.
        setStamina(c.stamina);
        setOppOffsideLine(c.offsideLine);
        positioning().setHomePoints();
        // Read from the body, so the expectation follows the player type in use instead of a fixed
        // number.
        const float inc = wm->getBody().getStaminaIncMax();
        // Negative entries are multiples of the recovery rate: -1 means the whole rate and -0.5
        // half of it. Zero and above are taken as they are, so a cap of 0 is a real expectation.
        const float expected = c.expected < 0.0f ? -c.expected * inc : c.expected;
        EXPECT_NEAR(positioning().getDashPowerCap(c.target), expected, EPS) << c.name;
    }
}

// The direction in which the agent should face on arrival. Centre backs choose among fixed angles
// by the ball's y, full-backs do so unless the ball is deep, and the midfielder and forward rows
// face the ball.
TEST_F(PositioningTest, FinalBodyDirectionInPlayOn)
{
    struct Case
    {
        const char* name;
        unsigned int number;
        Point ball;
        Point target;
        float expected; // degrees; 1000 for the direction to the ball
    };
    // Posts 3 and 4 mirror each other in y: a ball at y -20 turns post 3 to -135, one at y 20
    // turns post 4 to 135. Post 5 switches from 180 to 90 once the ball's y is above 12.
    const Case cases[] = {
        {"post 3, ball above", 3, Point(0, 5), Point(-20, 0), 180},
        {"post 3, ball far below", 3, Point(0, -20), Point(-20, 0), -135},
        {"post 3, ball slightly below", 3, Point(0, -5), Point(-20, 0), -90},
        {"post 4, ball below", 4, Point(0, -1), Point(-20, 0), 180},
        {"post 4, ball far above", 4, Point(0, 20), Point(-20, 0), 135},
        {"post 5, ball above 12", 5, Point(0, 20), Point(-20, 15), 90},
        {"post 5, ball below 12", 5, Point(0, 5), Point(-20, 15), 180},
        {"post 2, ball far below", 2, Point(0, -20), Point(-20, -15), -90},
        {"post 2, ball deep", 2, Point(-40, 0), Point(-20, -15), 1000},
        {"forward", 10, Point(0, 0), Point(20, -15), 1000},
        {"midfielder", 8, Point(0, 0), Point(-5, 0), 1000},
    };
    for (const Case& c : cases)
    {
        const Point agent(-10.0f, -10.0f);
        makeScene(c.number, agent, 0.0f, PLAY_ON, c.ball);
        // The marker 1000 lies outside the range of angles. The direction is taken from where the
        // agent stands and not from the target: with the ball at the origin and the agent at (-10,
        // -10) it is 45 degrees.
        const float expected = c.expected == 1000.0f
                                   ? Vector(Point(c.ball.x - agent.x, c.ball.y - agent.y)).getDirection()
                                   : c.expected;
        EXPECT_NEAR(positioning().getFinalAngle(c.target), expected, EPS) << c.name;
    }
}

// Links the power cap to the command. The same forward gets a dash when the cap is above 0 and a
// turn when it is 0.
TEST_F(PositioningTest, PlayOnCommandDashesOrTurnsAtTheTarget)
{
    makeScene(9, Point(20.0f, 0.0f), 0.0f, PLAY_ON, Point(30.0f, 10.0f));
    setOppOffsideLine(40.0f);
    positioning().setHomePoints();
    // The target is 4 m straight ahead of a body facing 0, so no turn is needed first and the dash
    // carries the full cap of 90 for that distance.
    std::unique_ptr<Command> command = positioning().getPositioningCommand(Point(24.0f, 0.0f));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getCreator(), AT_NONE);
    const DashCommand* dash = dynamic_cast<const DashCommand*>(command.get());
    ASSERT_NE(dash, nullptr) << command->toString();
    EXPECT_FLOAT_EQ(dash->getPower(), 90.0f);

    // Only the distance changes, to 1 m. The cap is then 0 and the agent uses the cycle to turn.
    makeScene(9, Point(23.0f, 0.0f), 0.0f, PLAY_ON, Point(30.0f, 10.0f));
    setOppOffsideLine(40.0f);
    positioning().setHomePoints();
    command = positioning().getPositioningCommand(Point(24.0f, 0.0f));
    ASSERT_NE(command, nullptr);
    EXPECT_NE(dynamic_cast<const TurnCommand*>(command.get()), nullptr) << command->toString();
}

// Outside play-on the mode picks the goal point, which need not be the target passed in. Rows with
// a turn put the agent on the expected goal point already, so a wrong choice of point would show
// up as a dash or as another log line.
TEST_F(PositioningTest, RestartCommandsPerPlayMode)
{
    struct Case
    {
        const char* name;
        PlayMode mode;
        VirtualPlayMode virtualMode;
        unsigned int number;
        Point body;
        Point ball;
        Point target;
        bool turn;           // a turn towards the ball: the agent stands at its goal point
        const char* logLine; // the case's line in the main log
    };
    // Their goal kick with the ball at y 20 sends number 10 to (35, -17) although the target is
    // (0, 0). The two dash rows start 10 m from the target and face it, so the dash does not have
    // to wait for a turn.
    const Case cases[] = {
        {"offside, at the target", OFFSIDE, NO_VIRTUAL_PLAY_MODE, 7, Point(-10, 0), Point(10, 0),
         Point(-10, 0), true, "Positioning  NPO Offside NPOX"},
        {"offside, away from the target", OFFSIDE, NO_VIRTUAL_PLAY_MODE, 7, Point(-20, 0),
         Point(10, 0), Point(-10, 0), false, "Positioning  NPO Offside NPOX"},
        {"their goal kick, at its home", GOAL_KICK_OPP, NO_VIRTUAL_PLAY_MODE, 10, Point(35, -17),
         Point(47, 20), Point(0, 0), true, "Positioning  NPO GoalKickOpp NPOX"},
        {"their back pass", BACK_PASS_OPP, NO_VIRTUAL_PLAY_MODE, 3, Point(-51, -2),
         Point(-45, 0), Point(0, 0), true, "Positioning  NPO GoalieCatchOpp NPOX"},
        {"their goalkeeper's catch", FREE_KICK_OPP, GOALIE_CATCH_BALL_OPP, 6, Point(15, 16.5f),
         Point(47, 10), Point(0, 0), true, "Positioning  NPO GoalieCatchOpp NPOX"},
        {"our free kick in the box, nobody to catch", FREE_KICK, NO_VIRTUAL_PLAY_MODE, 3,
         Point(-38, -6), Point(-40, 10), Point(0, 0), true, "Positioning  NPO GoalKickOpp NPOX"},
        {"our free kick outside the box", FREE_KICK, NO_VIRTUAL_PLAY_MODE, 3, Point(-38, -6),
         Point(-40, 25), Point(-38, -6), true, "Positioning  NPO Other  NPOX"},
        {"our goal kick", GOAL_KICK, NO_VIRTUAL_PLAY_MODE, 8, Point(-20, 0), Point(-47, 10),
         Point(0, 0), true, "Positioning  NPO Other  NPOX"},
        {"our kick-off, away", KICK_OFF, NO_VIRTUAL_PLAY_MODE, 8, Point(-20, 0), Point(0, 0),
         Point(-10, 0), false, "Positioning  NPO Other  NPOX"},
    };
    for (const Case& c : cases)
    {
        makeScene(c.number, c.body, 0.0f, PLAY_ON, c.ball);
        setOppOffsideLine(40.0f);
        positioning().setHomePoints();
        // The homes were computed in PLAY_ON and are not computed again; the mode set here affects
        // the choice made inside getPositioningCommand.
        setMode(c.mode, c.virtualMode);
        // Created after the scene is ready and before the command is requested, so that the lines
        // checked below come from that request.
        MainLogCapture log;
        const std::unique_ptr<Command> command = positioning().getPositioningCommand(c.target);
        ASSERT_NE(command, nullptr) << c.name;
        EXPECT_EQ(command->getCreator(), AT_NONE) << c.name;
        EXPECT_TRUE(log.contains("Positioning NPO ")) << c.name;
        EXPECT_TRUE(log.contains(c.logLine)) << c.name << "\n" << log.str();
        const bool isTurn = dynamic_cast<const TurnCommand*>(command.get()) != nullptr;
        if (c.turn)
        {
            EXPECT_TRUE(isTurn) << c.name << ": " << command->toString();
        }
        else
        {
            EXPECT_NE(dynamic_cast<const DashCommand*>(command.get()), nullptr)
                << c.name << ": " << command->toString();
        }
    }
}

// At their free kick, kick-in and corner kick the server keeps our players 9.15 m from the
// ball: whoever comes nearer is put back on that circle. A player walking to its home there
// must go round it and arrive. The first row is recorded against a strong team: our back,
// put out by the server beside the corner of our area, aimed round a 4 m circle, was put back
// every cycle and stood there, out of play, until the free kick was taken and scored.
TEST_F(PositioningTest, AtTheirRestartsGoesRoundTheServersCircle)
{
    // Start, facing direction and target of one walk near the circle. The ball stays still
    // throughout.
    struct Case
    {
        const char* name;
        PlayMode mode;
        unsigned int number;
        Point body;
        float bodyDir;
        Point ball;
        Point target;
    };
    // In the first row the agent starts 9.41 m from the ball, just outside the circle, and the
    // straight line to its target passes less than a metre from the ball, so the way has to lead
    // round it.
    const Case cases[] = {
        {"their free kick beside our area", FREE_KICK_OPP, 2, {-57.5f, -30.1f}, 84.0f,
         {-51.0f, -23.3f}, {-45.22f, -14.6f}},
        {"their kick-in", KICK_IN_OPP, 7, {-10.0f, 24.0f}, 0.0f, {0.0f, 34.0f}, {10.0f, 25.0f}},
        {"their corner kick", CORNER_KICK_OPP, 3, {-44.0f, -24.0f}, 0.0f, {-52.5f, -34.0f},
         {-53.0f, -24.0f}},
    };
    constexpr float CIRCLE = 9.15f; // metres, the server's offside_kick_margin
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        makeScene(c.number, c.body, c.bodyDir, PLAY_ON, c.ball);
        setOppOffsideLine(40.0f);
        positioning().setHomePoints();
        setMode(c.mode);
        int arrivedAt = -1;
        // Ends on arrival or after 60 cycles. The body carries the state from one cycle to the
        // next, so each command is computed from the place where the previous one and the circle
        // rule left the agent.
        for (int cycle = 0; cycle < 60 && arrivedAt < 0; ++cycle)
        {
            const std::unique_ptr<Command> command = positioning().getPositioningCommand(c.target);
            ASSERT_NE(command, nullptr);
            Body& body = wm->setBody();
            // The command is applied before the dynamics move the body, and the circle rule is
            // checked on the position reached after both.
            body.simulateByAction(command.get(), false);
            body.simulateByDynamics(false);
            // The server's rule: back onto the circle, within the field's outer bounds.
            Vector fromBall = body.getPos() - Vector(c.ball);
            // The body is moved along its direction from the ball, from 8 m out to 9.15 m for
            // example, and loses its speed. A path that keeps cutting into the circle therefore
            // gains little ground and misses the cycle limit.
            if (fromBall.getMagnitude() < CIRCLE)
            {
                fromBall.setAsPolar(CIRCLE, fromBall.getDirection());
                body.setPos() = Vector(c.ball) + fromBall;
                body.setVel() = Vector(0.0f, 0.0f);
            }
            // Five metres beyond the lines at 52.5 and 34. It follows the circle rule, because
            // being pushed back onto the circle can carry the body past these bounds, as near a
            // corner.
            body.setPos() = Vector(std::clamp(body.getPos().getX(), -57.5f, 57.5f),
                                   std::clamp(body.getPos().getY(), -39.0f, 39.0f));
            // Within 2 m counts as arrived. Otherwise arrivedAt keeps -1 and the check after the
            // loop fails, printing the last position.
            if (Vector(body.getPos().asPoint() - c.target).getMagnitude() < 2.0f)
                arrivedAt = cycle;
        }
        EXPECT_GE(arrivedAt, 0) << "still at " << text(wm->getBody().getPos().asPoint());
    }
}

// Asks both home functions in each row, whichever side has the kick, so the rows also show when
// the target passed in comes back unchanged.
TEST_F(PositioningTest, SetPlayHomesByPost)
{
    struct Case
    {
        const char* name;
        PlayMode mode;
        VirtualPlayMode virtualMode;
        unsigned int number;
        Point ball;
        Point expectedTmmGoalieKick;
        Point expectedOppGoalieKick; // for the target (1, 2)
    };
    // Posts 2 and 5 go deeper and wider when the ball is on their side: post 2 to (-40, -25) for
    // ball y -5 but (-30, -15) for 5, and y 0 counts as post 5's side. Against their goalkeeper
    // 0.15 of the ball's y is added: post 2 gets 2 - 0.75, post 11 gets 15 - 1.5 = 13.5. When both
    // rules apply, post 9 takes x 35, as at the goal kick.
    const Case cases[] = {
        {"post 2, ball low", GOAL_KICK_OPP, NO_VIRTUAL_PLAY_MODE, 2, Point(40, -5),
         Point(-40, -25), Point(1, 2 - 0.75f)},
        {"post 2, ball high", GOAL_KICK_OPP, NO_VIRTUAL_PLAY_MODE, 2, Point(40, 5),
         Point(-30, -15), Point(1, 2.75f)},
        {"post 5, ball high", PLAY_ON, NO_VIRTUAL_PLAY_MODE, 5, Point(0, 0), Point(-40, 25),
         Point(1, 2)},
        {"post 5, ball low", PLAY_ON, NO_VIRTUAL_PLAY_MODE, 5, Point(0, -2), Point(-30, 15),
         Point(1, 2)},
        {"post 10, their goal kick", GOAL_KICK_OPP, NO_VIRTUAL_PLAY_MODE, 10, Point(47, 20),
         Point(5, -25), Point(35, -17)},
        {"post 11, their catch", FREE_KICK_OPP, GOALIE_CATCH_BALL_OPP, 11, Point(47, -10),
         Point(5, 25), Point(30, 13.5f)},
        {"post 9, both rules", GOAL_KICK_OPP, GOALIE_CATCH_BALL_OPP, 9, Point(47, 10),
         Point(0, 0), Point(35, 1.5f)},
        {"post 8", GOAL_KICK_OPP, NO_VIRTUAL_PLAY_MODE, 8, Point(47, 0), Point(-20, 0),
         Point(1, 2)},
        {"goalkeeper", PLAY_ON, NO_VIRTUAL_PLAY_MODE, 1, Point(0, 0), Point(-45, 0), Point(1, 2)},
    };
    for (const Case& c : cases)
    {
        makeScene(c.number, Point(0.0f, 0.0f), 0.0f, c.mode, c.ball);
        // makeScene sets the mode without a virtual one, so the mode is set again together with
        // it.
        setMode(c.mode, c.virtualMode);
        const Point tmm = positioning().getTmmGoalieKickHome();
        const Point opp = positioning().getOppGoalieKickHome(Point(1.0f, 2.0f));
        EXPECT_NEAR(tmm.x, c.expectedTmmGoalieKick.x, EPS) << c.name;
        EXPECT_NEAR(tmm.y, c.expectedTmmGoalieKick.y, EPS) << c.name;
        EXPECT_NEAR(opp.x, c.expectedOppGoalieKick.x, EPS) << c.name;
        EXPECT_NEAR(opp.y, c.expectedOppGoalieKick.y, EPS) << c.name;
    }
}

// Numbers 1 to 7 line up near our goal line at x -51, with even spacing in y for those listed
// here, and number 8 stands a metre ahead of them. Number 9 has no fixed place and goes to its
// home point.
TEST_F(PositioningTest, BackPassPlacesByNumber)
{
    const struct
    {
        unsigned int number;
        Point expected;
    } cases[] = {{1, Point(-51, 0)}, {2, Point(-51, -4)}, {5, Point(-51, 4)}, {6, Point(-51, 6)},
                 {7, Point(-51, -6)}, {8, Point(-50, 0)}};
    for (const auto& c : cases)
    {
        makeScene(c.number, Point(0.0f, 0.0f), 0.0f, BACK_PASS_OPP, Point(-45.0f, 0.0f));
        const Point p = positioning().getBackPasPos();
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.number;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.number;
    }
    makeScene(9, Point(0.0f, 0.0f), 0.0f, BACK_PASS_OPP, Point(-45.0f, 0.0f));
    setOppOffsideLine(30.0f);
    // Needed for number 9 alone, whose place is read from the computed homes; the fixed places
    // above were asked for without it.
    positioning().setHomePoints();
    EXPECT_FLOAT_EQ(positioning().getBackPasPos().x, positioning().getHomePoint(9).x);
    EXPECT_FLOAT_EQ(positioning().getBackPasPos().y, positioning().getHomePoint(9).y);
    // A body outside the player table has no number: the origin.
    makeWorldModel(SIDE_LEFT, 0);
    // A new Library is built on the new world model, because the fixture's own one still belongs
    // to the model that makeWorldModel has just replaced.
    Library numberless(wm.get(), CONFIGS_DIR "/Formation.conf");
    EXPECT_FLOAT_EQ(numberless.positioning->getBackPasPos().x, 0.0f);
    EXPECT_FLOAT_EQ(numberless.positioning->getBackPasPos().y, 0.0f);
}

} // namespace
