/*
 * Tests the world model's judgements about danger: whether a ball is a shot at our goal, how
 * secure a player or a pass path is from opponents, and where the widest gap between opponents
 * lies. The tests are mostly tables of scenes with hand-worked results. A scene is built from the
 * fixture's helpers, which fill player records in the world model or hand out a changed copy of
 * its ball, and then one query is asked. Tables that place players make a new world model for each
 * row, so that records of the row before cannot take part.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "worldmodel/SecurityJudge.h"
#include "worldmodel/WorldModelFixture.h"

using namespace wmtest;

namespace
{

// Position deviations handed to placePlayer. A record placed with LOST no longer counts as valid,
// which the "nobody valid" row relies on: its opponent stands close by and the rating is still
// that of an empty field.
constexpr float SEEN = 0.5f;
constexpr float LOST = 10.0f;

// A world model with the recorded parameters (ball decay 0.94); the agent wears 11 and
// stays unseen, far from every scene.
class SecurityJudgeTest : public WorldModelTest
{
protected:
    // Replaces the base SetUp without calling it, so the configuration and the world model are
    // both set up here.
    void SetUp() override
    {
        MessageStreamFeeder::prepareConfig(TEAM_NAME);
        makeWorldModel(SIDE_LEFT, 11);
    }

    // The world model's ball (with its parameters) at `pos` moving with `vel`.
    Ball ballAt(Point pos, Point vel) const
    {
        // A copy, so a test may change position, velocity or decay without touching the world
        // model's own ball. Just position and velocity are replaced; the other values stay as the
        // world model holds them.
        Ball ball = wm->getBall();
        ball.setPos() = Vector(pos);
        ball.setVel() = Vector(vel);
        return ball;
    }

    // Fills a full record (team and number known) or a half record (team known, number not). The
    // queries treat the two kinds differently, so the tables choose with this flag. For a full
    // record the slot is the shirt number less one. The reference lets a caller go on to set more,
    // such as the goalkeeper flag.
    Player& opponent(bool identified, unsigned int slot, Point pos, float deviation = SEEN)
    {
        Player& player =
            identified ? wm->setFullPlayer(TI_OPP, slot) : wm->setHalfPlayer(TI_OPP, slot);
        placePlayer(player, pos, deviation, 0);
        return player;
    }

    // Our player 2 at `pos`, seen.
    const Player& teammateAt(Point pos)
    {
        Player& player = wm->setFullPlayer(TI_TMM, 1);
        placePlayer(player, pos, SEEN, 0);
        return player;
    }
};

struct ShotCase
{
    const char* name;
    Point pos, vel;
    bool shot;
};

// The query looks at where the ball's line meets the goal line at x -52.5 and at how far the ball
// rolls before it is too slow. Rows come in pairs just inside and just outside a limit.
TEST_F(SecurityJudgeTest, GoalkeeperShotQueryFollowsTheBallsLineAndRollOut)
{
    // Worked rows: from x -44 with velocity (-1, 1) the ball has 8.5 m to go and meets the line at
    // y 8.5, still accepted; starting 0.01 higher gives 8.51, refused. For the slow ball the speed
    // shrinks by 0.94 a step, and 0.5 + 0.47 + 0.442 + 0.415 = 1.83 m takes it from -40 to about
    // -41.8.
    const ShotCase cases[] = {
        {"at rest in x is never a shot", Point(-52.0f, 0.0f), Point(0.0f, -2.0f), false},
        {"line meets the goal line at y 8.5: tested further", Point(-44.0f, 0.0f),
         Point(-1.0f, 1.0f), true},
        {"at y 8.51 it is not", Point(-44.0f, 0.01f), Point(-1.0f, 1.0f), false},
        {"at y -8.5 it is tested further", Point(-44.0f, 0.0f), Point(-1.0f, -1.0f), true},
        {"at y -8.51 it is not", Point(-44.0f, -0.01f), Point(-1.0f, -1.0f), false},
        {"straight at the goal", Point(-30.0f, 2.0f), Point(-2.5f, 0.0f), true},
        {"too slow: rolls out at x -41.8", Point(-40.0f, 0.0f), Point(-0.5f, 0.0f), false},
        {"moving away from the goal", Point(-40.0f, 0.0f), Point(1.0f, 0.0f), false},
        {"rolls out beyond -51 from in front of it", Point(-50.9f, 0.0f), Point(-0.45f, 0.0f),
         true},
        {"stops short of -51", Point(-50.8f, 0.0f), Point(-0.3f, 0.0f), false},
        {"beyond -51 already: must end beyond the goal line", Point(-51.2f, 0.0f),
         Point(-0.3f, 0.0f), false},
        {"beyond -51 already and rolling into the goal", Point(-51.5f, 0.0f), Point(-0.5f, 0.0f),
         true},
        {"already beyond the goal line, moving out", Point(-52.6f, 0.0f), Point(0.1f, 0.0f), true},
    };
    for (const ShotCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wm->isOppBallShooted(ballAt(c.pos, c.vel)), c.shot);
    }
}

// A decay of 1 or more gives a roll-out that has no end of its own, so these rows also check that
// both queries return at all.
TEST_F(SecurityJudgeTest, ShotRollOutIsBoundedForABallThatNeverSlowsDown)
{
    struct Case
    {
        const char* name;
        float decay;
        Point vel;
        bool shot;
    };
    // In the first row 200 steps of 0.5 m are 100 m, far more than the 12.5 m from x -40 to the
    // goal line.
    const Case cases[] = {
        {"decay 1 towards the goal: 200 steps of 0.5 m", 1.0f, Point(-0.5f, 0.0f), true},
        {"decay 1 away from the goal", 1.0f, Point(0.5f, 0.0f), false},
        {"decay above 1 away from the goal", 1.05f, Point(0.5f, 0.0f), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ball ball = ballAt(Point(-40.0f, 0.0f), c.vel);
        // Changes the copy made by ballAt, so the next row starts again from the recorded decay.
        ball.setDecay(c.decay);
        EXPECT_EQ(wm->isOppBallShooted(ball), c.shot);
        Point where;
        EXPECT_EQ(wm->isOppBallShootedToTir(ball, 5.0f, -5.0f, where), c.shot);
    }
}

// This query takes the upper and lower y of a stretch of the goal line, allows 1 m more at both
// ends, and hands back the crossing point.
TEST_F(SecurityJudgeTest, ShotAtAStretchOfTheGoalLineGivesTheCrossingPoint)
{
    struct Case
    {
        const char* name;
        Point pos, vel;
        float upperY, lowerY;
        bool shot;
        float crossingY;
    };
    // From x -40.5 there are 12 m to the goal line, and a slope of one half makes that y 6,
    // exactly 5 + 1 and accepted. On the lower side the crossing is -6: a lower end of -5 allows
    // it, while -4.9 allows no more than -5.9. The goal mouth is no limit here, as the row with a
    // crossing at 12.5 shows.
    const Case cases[] = {
        {"crossing at 4.25 inside 2..5", Point(-44.0f, 0.0f), Point(-1.0f, 0.5f), 5.0f, 2.0f, true,
         4.25f},
        {"crossing at 4.25 beyond 0..3 + 1", Point(-44.0f, 0.0f), Point(-1.0f, 0.5f), 3.0f, 0.0f,
         false, 0.0f},
        {"crossing exactly at upper + 1", Point(-40.5f, 0.0f), Point(-2.0f, 1.0f), 5.0f, 0.0f, true,
         6.0f},
        {"crossing exactly at lower - 1", Point(-40.5f, 0.0f), Point(-2.0f, -1.0f), 0.0f, -5.0f,
         true, -6.0f},
        {"crossing below lower - 1", Point(-40.5f, 0.0f), Point(-2.0f, -1.0f), 0.0f, -4.9f, false,
         0.0f},
        {"beyond the goal mouth is allowed when the stretch is", Point(-40.0f, 0.0f),
         Point(-1.0f, 1.0f), 13.0f, 11.0f, true, 12.5f},
        {"rolls out beyond -51.5", Point(-50.9f, 0.0f), Point(-0.45f, 0.0f), 1.0f, -1.0f, true,
         0.0f},
        {"rolls out at -51.3: short of -51.5", Point(-50.9f, 0.0f), Point(-0.42f, 0.0f), 1.0f,
         -1.0f, false, 0.0f},
        {"beyond -51.5 already: must end beyond the goal line", Point(-51.6f, 0.0f),
         Point(-0.3f, 0.0f), 1.0f, -1.0f, false, 0.0f},
        {"at rest in x", Point(-45.0f, 0.0f), Point(0.0f, 1.0f), 1.0f, -1.0f, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A value that no row can produce, so a write to the point on a refused shot is noticed.
        Point where(99.0f, 99.0f);
        const bool shot =
            wm->isOppBallShootedToTir(ballAt(c.pos, c.vel), c.upperY, c.lowerY, where);
        EXPECT_EQ(shot, c.shot);
        if (c.shot)
        {
            EXPECT_FLOAT_EQ(where.x, -52.5f);
            EXPECT_FLOAT_EQ(where.y, c.crossingY);
        }
        else
        {
            EXPECT_FLOAT_EQ(where.x, 99.0f) << "untouched on false";
            EXPECT_FLOAT_EQ(where.y, 99.0f) << "untouched on false";
        }
    }
}

// Guards the difference between the two limits: one step of 0.42 m takes the ball from -50.9 to
// -51.32, which lies between them.
TEST_F(SecurityJudgeTest, TheTwoShotTestsDifferInTheirLimit)
{
    // Rolls out at about -51.32: beyond -51 but short of -51.5.
    const Ball ball = ballAt(Point(-50.9f, 0.0f), Point(-0.42f, 0.0f));
    EXPECT_TRUE(wm->isOppBallShooted(ball));
    Point where;
    EXPECT_FALSE(wm->isOppBallShootedToTir(ball, 1.0f, -1.0f, where));
}

// The rating grows with the room an opponent leaves, and the smallest rating among the valid
// opponents is the result, capped at 100000. That cap is also the answer when no opponent counts.
TEST_F(SecurityJudgeTest, SecurityStatusRatesTheNearestOpponent)
{
    struct Opp
    {
        bool identified;
        unsigned int slot;
        Point pos;
        float deviation;
    };
    struct Case
    {
        const char* name;
        std::vector<Opp> opponents;
        // Weights of the query. They have no effect when the opponent is level in y, and enter as
        // b / a when it is level in x: two metres of dy with weights 1 and 2 give 2 * 2 * 2 = 8.
        float a, b;
        float expected;
    };
    // The player stands at (10, 10).
    const Case cases[] = {
        {"nobody valid", {{true, 1, Point(11.0f, 11.0f), LOST}}, 1.0f, 1.0f, 100000.0f},
        {"level in y: twice dx", {{true, 1, Point(13.0f, 10.02f), SEEN}}, 1.0f, 2.0f, 6.0f},
        {"level in x: twice dy b / a", {{true, 1, Point(10.03f, 12.0f), SEEN}}, 1.0f, 2.0f, 8.0f},
        {"identified, general",
         {{true, 1, Point(12.0f, 11.0f), SEEN}},
         1.0f,
         1.0f,
         4.0f * std::sqrt(1.5f)},
        {"identified uses b with dx", {{true, 1, Point(12.0f, 11.0f), SEEN}}, 2.0f, 1.0f, 4.0f},
        {"known team uses a with dx",
         {{false, 0, Point(12.0f, 11.0f), SEEN}},
         2.0f,
         1.0f,
         4.0f * std::sqrt(0.75f)},
        {"known team, positive sum under the root",
         {{false, 0, Point(8.0f, 11.0f), SEEN}},
         1.0f,
         1.0f,
         4.0f * std::sqrt(0.5f)},
        {"known team, negative sum: passed over",
         {{false, 0, Point(9.0f, 12.0f), SEEN}},
         1.0f,
         1.0f,
         100000.0f},
        {"identified, the absolute sum",
         {{true, 1, Point(9.0f, 12.0f), SEEN}},
         1.0f,
         1.0f,
         4.0f * std::sqrt(0.5f)},
        {"the smallest rating wins",
         {{true, 1, Point(13.0f, 10.0f), SEEN},
          {true, 4, Point(11.0f, 10.0f), SEEN},
          {false, 3, Point(15.0f, 10.0f), SEEN}},
         1.0f,
         1.0f,
         2.0f},
        {"level in y far behind: twice the distance",
         {{true, 1, Point(-10.0f, 10.0f), SEEN}},
         1.0f,
         1.0f,
         40.0f},
        {"beyond 100000: 100000",
         {{true, 1, Point(100010.0f, 10.0f), SEEN}},
         1.0f,
         1.0f,
         100000.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Opponents of the row before would stay in their slots and could win with a smaller
        // rating.
        makeWorldModel(SIDE_LEFT, 11);
        const Player& player = teammateAt(Point(10.0f, 10.0f));
        for (const Opp& o : c.opponents)
            opponent(o.identified, o.slot, o.pos, o.deviation);
        // The tolerance is relative above 1, because a fixed 1e-4 is finer than a float can
        // resolve near 100000.
        EXPECT_NEAR(wm->getSecurityStatus(player, c.a, c.b), c.expected,
                    1e-4f * std::fmax(1.0f, c.expected));
    }
}

// Zero is the worst rating, so a player whose position is unknown does not look secure. An
// opponent is placed so that the result cannot come from an empty field.
TEST_F(SecurityJudgeTest, SecurityStatusOfAnUnseenPlayerIsZero)
{
    opponent(true, 0, Point(1.0f, 1.0f));
    EXPECT_FLOAT_EQ(wm->getSecurityStatus(wm->getFullPlayer(TI_TMM, 4), 1.0f, 1.0f), 0.0f);
}

// The result is the smallest angle between the path and an opponent that counts, in radians and
// possibly weighted. Identified opponents count up to the path length plus 1 m, those of known
// team only beyond the path length plus 4 m.
TEST_F(SecurityJudgeTest, PathSecurityIsTheSmallestAngularClearance)
{
    struct Opp
    {
        bool identified;
        Point pos;
    };
    struct Case
    {
        const char* name;
        Point target;
        // The weighted results here equal angle * (1 + (weight - 1) * (1 + sin angle)). With
        // weight 2, 45 degrees give 0.7854 * 2.7071 = 2.126 and 315 degrees give 5.4978 * 1.2929 =
        // 7.108. The known-team row fits with 357.14 degrees and weight 3. Weight 1 leaves the
        // plain angle.
        float weight;
        std::vector<Opp> opponents;
        float expected;
    };
    // The player stands at the origin.
    const Case cases[] = {
        {"nobody", Point(10.0f, 0.0f), 2.0f, {}, 100000.0f},
        {"above the path, weighted",
         Point(10.0f, 0.0f),
         2.0f,
         {{true, Point(5.0f, 5.0f)}},
         2.1261567f},
        {"below the path: 315 degrees, weighted",
         Point(10.0f, 0.0f),
         2.0f,
         {{true, Point(5.0f, -5.0f)}},
         7.1080517f},
        {"weight 1: the angle in radians",
         Point(10.0f, 0.0f),
         1.0f,
         {{true, Point(5.0f, 5.0f)}},
         0.7853982f},
        {"identified beyond the path + 1 does not count",
         Point(10.0f, 0.0f),
         2.0f,
         {{true, Point(11.5f, 0.0f)}},
         100000.0f},
        {"path upwards, opponent to its left is not weighted",
         Point(0.0f, 10.0f),
         2.0f,
         {{true, Point(-5.0f, 5.0f)}},
         0.7853982f},
        {"path upwards, opponent to its right is weighted",
         Point(0.0f, 10.0f),
         2.0f,
         {{true, Point(5.0f, 5.0f)}},
         2.1261567f},
        {"known team within the path + 4 does not count",
         Point(10.0f, 0.0f),
         2.0f,
         {{false, Point(5.0f, 5.0f)}},
         100000.0f},
        {"known team beyond the path + 4 counts",
         Point(10.0f, 0.0f),
         3.0f,
         {{false, Point(20.0f, 1.0f)}},
         18.077136f},
        {"the smallest value wins",
         Point(10.0f, 0.0f),
         1.0f,
         {{true, Point(5.0f, 5.0f)}, {true, Point(5.0f, 1.0f)}},
         0.19739556f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        makeWorldModel(SIDE_LEFT, 11);
        const Player& player = teammateAt(Point(0.0f, 0.0f));
        // Opponents take slots from 0 upwards, so two in one row do not overwrite each other.
        unsigned int slot = 0;
        for (const Opp& o : c.opponents)
            opponent(o.identified, slot++, o.pos);
        EXPECT_NEAR(wm->getPathSecurityStatus(player, c.target, c.weight), c.expected,
                    1e-4f * std::fmax(1.0f, c.expected));
    }
}

// The query returns the middle direction of the widest gap and, through a pointer, half its width.
// Where no opponent bounds the sector, the outer edge is mirrored: an opponent at 10 degrees under
// a limit of 30 puts the edge at 50.
TEST_F(SecurityJudgeTest, WidestGapOfASector)
{
    struct Opp
    {
        unsigned int number;
        Point pos;
        bool goalie;
        float deviation;
    };
    struct Case
    {
        const char* name;
        Point origin;
        float lowDir, highDir;
        double maxDist;
        std::vector<Opp> opponents;
        // 1000 means that no opponent was near enough to form a gap; it is outside the range of
        // directions.
        float direction;
        float gap; // half the gap; ignored for 1000
    };
    // In the two-opponent row the gaps are -60 to 10 and 10 to 50 degrees; the first is 70 wide,
    // so its middle is -25 and its half 35. Beside the goalkeeper on the upper side, the limit of
    // -60 mirrors the goalkeeper's direction 0 to -120, which gives a middle of -60 and a half of
    // 60.
    const Case cases[] = {
        {"nobody near: 1000",
         Point(0.0f, 0.0f),
         -30.0f,
         30.0f,
         20.0,
         {{2, Point(30.0f, 0.0f), false, SEEN}},
         1000.0f,
         0.0f},
        {"exactly at maxDist is not near",
         Point(0.0f, 0.0f),
         -30.0f,
         30.0f,
         20.0,
         {{2, Point(20.0f, 0.0f), false, SEEN}},
         1000.0f,
         0.0f},
        {"lost and half-seen opponents do not count",
         Point(0.0f, 0.0f),
         -30.0f,
         30.0f,
         20.0,
         {{2, Point(10.0f, 0.0f), false, LOST}},
         1000.0f,
         0.0f},
        // Opponents at 10 (inside) and -60 degrees: the sector reaches from -60 to 50.
        {"between two opponents",
         Point(0.0f, 0.0f),
         -30.0f,
         30.0f,
         20.0,
         {{2, Point(10.0f * std::cos(10.0f * 0.017453292f), 10.0f * std::sin(10.0f * 0.017453292f)),
           false, SEEN},
          {3, Point(5.0f, -5.0f * std::sqrt(3.0f)), false, SEEN}},
         -25.0f,
         35.0f},
        // Near their goal with y > 0 the goalkeeper (direction 0) ends the sector at -33.
        {"beside their goalkeeper, upper side",
         Point(30.0f, 5.0f),
         -60.0f,
         60.0f,
         30.0,
         {{1, Point(50.0f, 5.0f), true, SEEN}},
         -60.0f,
         60.0f},
        // With y <= 0 it starts the sector at 33.
        {"beside their goalkeeper, lower side",
         Point(30.0f, -5.0f),
         -60.0f,
         60.0f,
         30.0,
         {{1, Point(50.0f, -5.0f), true, SEEN}},
         60.0f,
         60.0f},
        // Not beyond x 26.25: the goalkeeper is an ordinary opponent; the two gaps of 120
        // degrees tie and the first wins.
        {"short of their goal area",
         Point(26.0f, 5.0f),
         -60.0f,
         60.0f,
         30.0,
         {{1, Point(46.0f, 5.0f), true, SEEN}},
         -60.0f,
         60.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        makeWorldModel(SIDE_LEFT, 11);
        for (const Opp& o : c.opponents)
            opponent(true, o.number - 1, o.pos, o.deviation).setGoalie(o.goalie);
        // Starts at a value no gap can have, which shows that the query leaves it alone when it
        // answers 1000.
        float gap = -1.0f;
        const float direction =
            wm->getDirectionOfWidestAngle(c.origin, c.lowDir, c.highDir, &gap, c.maxDist);
        EXPECT_NEAR(direction, c.direction, 1e-3f);
        if (c.direction == 1000.0f)
            EXPECT_FLOAT_EQ(gap, -1.0f) << "untouched";
        else
            EXPECT_NEAR(gap, c.gap, 1e-3f);
        // Without a pointer for the gap the direction is the same.
        EXPECT_NEAR(
            wm->getDirectionOfWidestAngle(c.origin, c.lowDir, c.highDir, nullptr, c.maxDist),
            c.direction, 1e-3f);
    }
}

// The opponent stands in the middle of the sector and well within 20 m, so its missing number is
// what keeps it out.
TEST_F(SecurityJudgeTest, WidestGapIgnoresOpponentsOfKnownTeamOnly)
{
    opponent(false, 0, Point(10.0f, 0.0f));
    EXPECT_FLOAT_EQ(wm->getDirectionOfWidestAngle(Point(0.0f, 0.0f), -30.0f, 30.0f, nullptr, 20.0),
                    1000.0f);
}

} // namespace
