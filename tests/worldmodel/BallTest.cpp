/*
 * Exercises the agent's ball model: its parameters, its updates from sightings, heard reports and
 * the coach's view, and its simulation. A sighting runs parse() and then update() with the agent's
 * Body, whose position, head direction and velocity turn relative values into global ones. A
 * simulated cycle has two halves in a fixed order: simulateByAction() applies the agent's command,
 * then simulateByDynamics() moves the ball, decays its velocity, widens the deviations and looks
 * for a collision. The tests over Row tables build a fresh ball for each row, so no row depends on
 * another.
 */
#include <cmath>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "MovingObjectsFixture.h"
#include "foundation/SExpression.h"
#include "protocol/DashCommand.h"
#include "protocol/KickCommand.h"
#include "protocol/MoveCommand.h"
#include "protocol/TackleCommand.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"

using moving::makeBody;
using moving::parsed;

namespace
{

constexpr float NO_VALUE = Object::NO_VALUE;

// The recorded server's ball: decay 0.94, size 0.085, accel max 2.7, speed max 3,
// kick_power_rate 0.027.
Ball makeBall()
{
    Ball ball;
    ball.setServerParamVars(moving::serverParam());
    return ball;
}

// Feeds one sighting through both steps. update() combines the parsed entry with the agent's
// state, so the Body must be set up before the call. The ASSERT leaves this helper only; the
// calling test goes on after a failed parse.
void see(Ball& ball, const Body& body, const std::string& entry, unsigned int time)
{
    const auto expression = parsed(entry);
    ASSERT_TRUE(ball.parse(*expression, time)) << entry;
    ball.update(body);
}

// Joins position, velocity, deviations and sighting values into one text, so one comparison shows
// that a call left them alone. The vectors relative to the agent and the collision flag are not
// part of it.
std::string ballState(const Ball& b)
{
    std::ostringstream out;
    out << b.getPos() << b.getVel() << ' ' << b.getPosDeviation() << ' '
        << b.getValidPosDeviation() << ' ' << b.getVelDeviation() << ' ' << b.getSeeTime() << ' '
        << b.getSeeDistChange() << ' ' << b.getSeeDirection();
    return out.str();
}

} // namespace

TEST(BallParameters, ReadsTheBallsServerParameters)
{
    const Ball ball = makeBall();
    EXPECT_FLOAT_EQ(ball.getDecay(), 0.94f);
    EXPECT_FLOAT_EQ(ball.getSize(), 0.085f);
    EXPECT_FLOAT_EQ(ball.getAccelMax(), 2.7f);
    EXPECT_FLOAT_EQ(ball.getSpeedMax(), 3.0f);
    EXPECT_FLOAT_EQ(ball.getRand(), 0.05f);
    EXPECT_FLOAT_EQ(ball.getKickPowerRate(), 0.027f);
    EXPECT_FLOAT_EQ(ball.getKickRandFactorL(), 1.0f);
    EXPECT_FLOAT_EQ(ball.getStoppedBallVel(), 0.01f);
    EXPECT_FLOAT_EQ(ball.getQuantizeStep(), 0.1f);
    EXPECT_TRUE(ball.isUpdateByHearPermitted());
    EXPECT_FALSE(ball.isValid());
}

TEST(BallUpdate, PositionAndVelocityFromTheSighting)
{
    Body body = makeBody();
    body.setPos() = Vector(5.0f, -5.0f);
    body.setHeadDir(90.0f);
    body.setVel() = Vector(0.0f, 0.2f);
    Ball ball = makeBall();
    // Set beforehand, so that the check further down shows the sighting clearing the mark.
    ball.setAbsoluteUpdate(true);
    // 10 m away, 30 degrees right of the head in the server's frame: global 60 here;
    // moving away at 0.5 m per cycle.
    see(ball, body, "((b) 10 30 0.5 0)", 8);
    const float c = std::cos(60.0 * M_PI / 180.0), s = std::sin(60.0 * M_PI / 180.0);
    // With cos 60 = 0.5 and sin 60 = 0.866 the ball belongs near (10, 3.66).
    EXPECT_NEAR(ball.getPos().getX(), 5.0f + 10.0f * c, 0.3f);
    EXPECT_NEAR(ball.getPos().getY(), -5.0f + 10.0f * s, 0.3f);
    EXPECT_LT(ball.getPosDeviation(), 1.0f);
    EXPECT_FLOAT_EQ(ball.getSeePosDeviation(), ball.getPosDeviation());
    EXPECT_FLOAT_EQ(ball.getValidPosDeviation(), ball.getPosDeviation());
    EXPECT_FALSE(ball.isAbsoluteUpdate());
    EXPECT_NEAR(ball.getVel().getX(), 0.5f * c, 0.02f);
    // The reported change is relative to the moving agent, so the agent's own 0.2 comes on top:
    // 0.433 + 0.2 = 0.633.
    EXPECT_NEAR(ball.getVel().getY(), 0.5f * s + 0.2f, 0.02f);
    EXPECT_NEAR(ball.getHeadVec().getDirection(), ball.getAbsVec().getDirection() - 90.0f, 1e-3);

    // Reported at distance 0: a finite position and velocity.
    Ball onTop = makeBall();
    see(onTop, body, "((b) 0 0 0.3 2)", 9);
    EXPECT_TRUE(std::isfinite(onTop.getPos().getX()) && std::isfinite(onTop.getPos().getY()));
    EXPECT_TRUE(std::isfinite(onTop.getVel().getX()) && std::isfinite(onTop.getVel().getY()));
}

// When the server gives no change values, the velocity can still come from the difference of two
// sightings. The first row meets every condition and each later row breaks one: consecutive
// cycles, both sightings near, no collision of agent or ball, no change values in the second
// entry.
TEST(BallUpdate, VelocityFromTwoNearSightings)
{
    struct Row
    {
        const char* name;
        const char* first;
        unsigned int firstTime;
        const char* second;
        unsigned int secondTime;
        TriAnswer agentCollision;
        bool ballCollision;
        bool estimated;
    };
    const Row rows[] = {
        {"near in consecutive cycles", "((b) 7 0)", 20, "((b) 6 10)", 21, TA_NO, false, true},
        {"seen two cycles apart", "((b) 7 0)", 20, "((b) 6 10)", 22, TA_NO, false, false},
        {"far on the second sighting", "((b) 7 0)", 20, "((b) 8 10)", 21, TA_NO, false, false},
        {"far on the first sighting", "((b) 8 0)", 20, "((b) 6 10)", 21, TA_NO, false, false},
        {"the agent collided", "((b) 7 0)", 20, "((b) 6 10)", 21, TA_YES, false, false},
        {"the ball hit the agent", "((b) 7 0)", 20, "((b) 6 10)", 21, TA_NO, true, false},
        {"the server gave changes", "((b) 7 0)", 20, "((b) 6 10 0.2 0)", 21, TA_NO, false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        MainLogCapture log;
        Body body = makeBody();
        body.setVel() = Vector(0.1f, 0.1f);
        body.setCollisionStatus(row.agentCollision);
        Ball ball = makeBall();
        // Faster than speed max 3, so a velocity left alone cannot be mistaken for an estimated
        // one.
        ball.setVel() = Vector(9.0f, 9.0f);
        see(ball, body, row.first, row.firstTime);
        const Vector firstAbs = ball.getAbsVec();
        ball.setCollision(row.ballCollision);
        see(ball, body, row.second, row.secondTime);

        EXPECT_EQ(log.contains("ABVR: executed for the ball."), row.estimated);
        if (row.estimated)
        {
            // The shift of the relative vector lacks the agent's own movement. The body's velocity
            // is already decayed, so dividing by the player decay 0.4 gives back the distance
            // moved: 0.1 / 0.4 = 0.25 m on each axis. The sum is the ball's path in the last
            // cycle; times 0.94 it is the velocity for the next.
            const Vector expected =
                ((ball.getAbsVec() - firstAbs) + Vector(0.1f, 0.1f) / 0.4f) * 0.94f;
            EXPECT_NEAR(ball.getVel().getX(), expected.getX(), 1e-5);
            EXPECT_NEAR(ball.getVel().getY(), expected.getY(), 1e-5);
            EXPECT_EQ(ball.getVelSeeTime(), row.secondTime);
        }
        else if (ball.getSeeDistChange() == NO_VALUE)
        {
            EXPECT_FLOAT_EQ(ball.getVel().getX(), 9.0f); // the simulated velocity stays
        }
        // The history keeps a near sighting only.
        const bool near = ball.getAbsVec().getMagnitude() < Ball::NEAR_DISTANCE;
        // A far second sighting gives 0 even though the first, at 7 m, was near, so the older one
        // cannot be paired with a later sighting.
        EXPECT_EQ(ball.getLastNearSeeTime(), near ? row.secondTime : 0u);
    }
}

// Shows which statuses let the ball move and how its deviations grow. A held ball keeps its
// position, yet its velocity still decays from 1 to 0.94 and its position deviations grow by the
// larger 1.5. Age counts too: last seen at 100, a free ball still moves at 105 and is held at 106.
TEST(BallSimulation, OneCycleOfMotionByStatusAndAge)
{
    struct Row
    {
        const char* name;
        BallStatus status;
        unsigned int now; // the ball was last seen at 100
        Vector startVel;
        bool moves;
        // What one cycle adds to each deviation. For a surely moving ball it follows the decayed
        // speed: 2 * 0.94 = 1.88 gives 0.3 * 1.88 = 0.564 for the position and 0.5 * 1.88 + 0.1 =
        // 1.04 for the sighting. At speed 0.94 the position still gets a full 0.3.
        float posGrowth;
        float seeGrowth;
        float velGrowth;
    };
    const unsigned int forward = Ball::FORWARD_SIMULATION;
    const Row rows[] = {
        {"forward simulation moves even a teammate's ball", BS_KICKABLE_TMM, forward, Vector(1, 0),
         true, 1.5f, 1.5f, 0.03f},
        {"no status: moves with doubt", BS_NONE, 101, Vector(1, 0), true, 1.5f, 1.5f, 0.03f},
        {"an opponent's ball is held", BS_KICKABLE_OPP, 101, Vector(1, 0), false, 1.5f, 1.5f, 0.03f},
        {"a teammate's ball is held", BS_KICKABLE_TMM, 101, Vector(1, 0), false, 1.5f, 1.5f, 0.03f},
        {"a contested ball is held", BS_KICKABLE_TMM_OPP, 101, Vector(1, 0), false, 1.5f, 1.5f,
         0.03f},
        {"our own ball moves surely", BS_KICKABLE_BODY, 101, Vector(1, 0), true, 0.3f,
         0.5f * 0.94f + 0.1f, 0.01f},
        {"a fast free ball", BS_FREE_BALL_OPP, 105, Vector(2, 0), true, 0.3f * 1.88f,
         0.5f * 1.88f + 0.1f, 0.01f},
        {"unseen for six cycles: held though free", BS_FreeBall, 106, Vector(1, 0), false, 1.5f,
         1.5f, 0.03f},
        {"unknown status: nothing", static_cast<BallStatus>(99), 101, Vector(1, 0), false, 0.0f,
         0.0f, 0.0f},
    };
    const Body body = makeBody(); // at the origin, far from the ball
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Ball ball = makeBall();
        ball.setPos() = Vector(20.0f, 10.0f);
        ball.setVel() = row.startVel;
        ball.setSeeTime(100);
        ball.setPosDeviation(1.0f);
        ball.setValidPosDeviation(1.0f);
        ball.setSeePosDeviation(1.0f);
        ball.setVelDeviation(0.1f);
        // Collision mode 0 keeps collisions out, so the results show motion and growth alone.
        ball.simulateByDynamics(body, 0, row.status, row.now);

        const bool unknown = row.status == static_cast<BallStatus>(99);
        const float decayed = unknown ? 1.0f : 0.94f;
        EXPECT_NEAR(ball.getPos().getX(), row.moves ? 20.0f + row.startVel.getX() : 20.0f, 1e-5);
        EXPECT_NEAR(ball.getVel().getX(), row.startVel.getX() * decayed, 1e-5);
        EXPECT_NEAR(ball.getPosDeviation(), 1.0f + row.posGrowth, 1e-5);
        EXPECT_NEAR(ball.getValidPosDeviation(), 1.0f + row.posGrowth, 1e-5);
        EXPECT_NEAR(ball.getSeePosDeviation(), 1.0f + row.seeGrowth, 1e-5);
        EXPECT_NEAR(ball.getVelDeviation(), 0.1f + row.velGrowth, 1e-5);
        EXPECT_NEAR(ball.getAbsVec().getX(), ball.getPos().getX(), 1e-5);
        EXPECT_FALSE(ball.isCollision());
    }
}

TEST(BallSimulation, DeviationsStayCappedWhileUnseen)
{
    const Body body = makeBody();
    Ball ball = makeBall();
    ball.setPosDeviation(0.0f);
    ball.setValidPosDeviation(0.0f);
    ball.setSeePosDeviation(0.0f);
    ball.setVelDeviation(0.0f);
    // At 1.5 per cycle the position deviations would pass 20 in the 14th cycle, and at 0.03 the
    // velocity deviation would pass 5 in the 167th, so 200 cycles reach both caps.
    for (int cycle = 0; cycle < 200; ++cycle)
        ball.simulateByDynamics(body, 0, BS_NONE, Ball::FORWARD_SIMULATION);
    EXPECT_FLOAT_EQ(ball.getPosDeviation(), 20.0f);
    EXPECT_FLOAT_EQ(ball.getValidPosDeviation(), 20.0f);
    EXPECT_FLOAT_EQ(ball.getSeePosDeviation(), 20.0f);
    EXPECT_FLOAT_EQ(ball.getVelDeviation(), 5.0f);
    EXPECT_FALSE(ball.isValid());
}

// Mode 2 goes by what the agent sensed: a sensed collision accepts a gap of 0.15 but not 0.25, an
// unknown one needs an overlap, and a denied one rules it out. Mode 1 goes by the geometry,
// against the sensed value in both its rows: an overlap of 0.1 counts, one of 0.05 does not.
TEST(BallSimulation, CollisionWithTheAgentByMode)
{
    // Touching distance: player_size 0.3 + ball_size 0.085.
    const float r = 0.385f;
    struct Row
    {
        const char* name;
        unsigned int mode;
        TriAnswer sensed;
        float distance; // after this cycle's move, along +x from the agent
        bool collides;
    };
    const Row rows[] = {
        {"sensed collision, ball 0.15 beyond touching", 2, TA_YES, r + 0.15f, true},
        {"sensed collision, ball 0.25 beyond touching", 2, TA_YES, r + 0.25f, false},
        {"collision unknown, overlapping", 2, TA_UNKNOWN, r - 0.01f, true},
        {"collision unknown, apart", 2, TA_UNKNOWN, r + 0.05f, false},
        {"no collision sensed, overlapping", 2, TA_NO, 0.1f, false},
        {"clear overlap", 1, TA_NO, r - 0.1f, true},
        {"slight overlap", 1, TA_YES, r - 0.05f, false},
        {"mode 0 never", 0, TA_YES, 0.1f, false},
        {"unknown mode never", 7, TA_YES, 0.1f, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        MainLogCapture log;
        Body body = makeBody();
        body.setCollisionStatus(row.sensed);
        Ball ball = makeBall();
        // Starts 0.1 short and moves 0.1, so the ball is at row.distance when the collision is
        // looked for.
        ball.setPos() = Vector(row.distance - 0.1f, 0.0f);
        ball.setVel() = Vector(0.1f, 0.0f);
        ball.simulateByDynamics(body, row.mode, BS_NONE, Ball::FORWARD_SIMULATION);
        EXPECT_EQ(ball.isCollision(), row.collides);
        EXPECT_EQ(log.contains("*** Ball Collision ***"), row.collides);
        if (row.collides)
        {
            // Set back along its motion by the overlap (forward when it is negative).
            EXPECT_NEAR(ball.getPos().getX(), row.distance - (r - row.distance), 1e-5);
            // The decayed velocity is turned round and cut to a tenth: 0.1 * 0.94 * -0.1 =
            // -0.0094.
            EXPECT_NEAR(ball.getVel().getX(), 0.1f * 0.94f * -0.1f, 1e-6);
            EXPECT_NEAR(ball.getAbsVec().getX(), ball.getPos().getX(), 1e-6);
        }
        else
        {
            EXPECT_NEAR(ball.getPos().getX(), row.distance, 1e-5);
            EXPECT_NEAR(ball.getVel().getX(), 0.094f, 1e-6);
        }
    }
}

// A kick loses up to a quarter of its strength for the gap between ball and body and up to a
// quarter for the angle of the ball off the body's axis. The kick's own direction costs nothing:
// the row kicking at 90 degrees keeps the straight strength.
TEST(BallSimulation, KickAcceleratesByTheKickModel)
{
    struct Row
    {
        const char* name;
        float power;
        float direction; // relative to the body
        float bodyDir;
        Vector bodyVec;  // the ball relative to the body
        Vector startVel;
        float accel;     // expected acceleration length
        float speed;     // expected speed afterwards
        float velDir;    // expected direction afterwards
    };
    // kick_power_rate 0.027, kickable_margin 0.7, sizes 0.3 + 0.085.
    const float gap = 0.5f - 0.385f;
    // The gap is 0.115, so this is 2.7 * 0.9589 = 2.589; with the ball 45 degrees aside it drops
    // to 2.7 * 0.8964 = 2.420.
    const float straight = 100.0f * 0.027f * (1.0f - 0.25f * gap / 0.7f);
    const float aside = 100.0f * 0.027f * (1.0f - 0.25f * gap / 0.7f - 0.25f * 45.0f / 180.0f);
    Vector diagonal;
    diagonal.setAsPolar(0.5f, -45.0f);
    const Row rows[] = {
        {"full kick ahead", 100.0f, 0.0f, 0.0f, Vector(0.5f, 0), Vector(0, 0), straight, straight, 0.0f},
        {"power above maxpower", 150.0f, 0.0f, 0.0f, Vector(0.5f, 0), Vector(0, 0), straight, straight,
         0.0f},
        {"kick direction adds to the body's", 100.0f, 90.0f, 30.0f, Vector(0.5f, 0), Vector(0, 0),
         straight, straight, 120.0f},
        {"ball off the body's axis", 100.0f, 0.0f, 0.0f, diagonal, Vector(0, 0), aside, aside, 0.0f},
        {"ball at speed max stays there", 100.0f, 0.0f, 0.0f, Vector(0.5f, 0), Vector(3.0f, 0),
         straight, 3.0f, 0.0f},
        {"half power", 50.0f, -60.0f, 0.0f, Vector(0.5f, 0), Vector(0, 0), straight / 2, straight / 2,
         -60.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Body body = makeBody();
        body.setBodyDir(row.bodyDir);
        Ball ball = makeBall();
        ball.setBodyVec() = row.bodyVec;
        ball.setVel() = row.startVel;
        ball.setPos() = Vector(7.0f, 7.0f);
        const KickCommand kick(AT_NONE, row.power, row.direction);
        ball.simulateByAction(body, &kick, false);
        EXPECT_NEAR(ball.getVel().getMagnitude(), row.speed, 1e-4);
        EXPECT_NEAR(ball.getVel().getDirection(), row.velDir, 1e-3);
        EXPECT_FLOAT_EQ(ball.getPos().getX(), 7.0f); // the dynamics step moves it
        if (row.startVel.getMagnitude() == 0.0f)
        {
            // Keeps the table below accel max, so its rows test the strength formula and not the
            // cut checked after the loop.
            EXPECT_LE(row.accel, ball.getAccelMax());
        }
    }

    // A kick stronger than accel max is cut to it.
    Body body = makeBody();
    Ball ball = makeBall();
    ConfigGroup strong = moving::serverParam();
    strong.add("kick_power_rate", "0.05");
    ball.setServerParamVars(strong);
    // At touching distance and straight ahead nothing is lost, so the uncut acceleration is 100 *
    // 0.05 = 5.
    ball.setBodyVec() = Vector(0.385f, 0.0f);
    const KickCommand kick(AT_NONE, 100.0f, 0.0f);
    ball.simulateByAction(body, &kick, false);
    EXPECT_NEAR(ball.getVel().getMagnitude(), 2.7f, 1e-5);
}

// EXPECT_DEATH runs the call in a child process, which must end with an error text containing the
// given word. The kick direction lies one degree below -180.
TEST(BallSimulationDeathTest, KickBeyondTheMomentRangeStops)
{
    const Body body = makeBody();
    Ball ball = makeBall();
    const KickCommand kick(AT_NONE, 100.0f, -181.0f);
    EXPECT_DEATH(ball.simulateByAction(body, &kick, false), "direction");
}

TEST(BallSimulation, OnlyKickAndCarryingMoveChangeTheBall)
{
    const Body body = makeBody();
    Ball ball = makeBall();
    ball.setPos() = Vector(3.0f, 4.0f);
    ball.setVel() = Vector(0.5f, 0.5f);
    // Set by hand and unrelated to the position, so the carrying move shows which of the two it
    // uses: -10 + 0.4 = -9.6 and 5 - 0.2 = 4.8.
    ball.setAbsVec() = Vector(0.4f, -0.2f);
    const std::string before = ballState(ball);

    const DashCommand dash(AT_NONE, 100.0f);
    const TackleCommand tackle(AT_NONE, 100.0f, true);
    const MoveCommand move(AT_NONE, -10.0f, 5.0f);
    // The last argument is the carrying flag. Dash, tackle and a missing command leave the ball
    // alone even with it set; the move needs it.
    ball.simulateByAction(body, &dash, true);
    ball.simulateByAction(body, &tackle, true);
    ball.simulateByAction(body, &move, false);
    ball.simulateByAction(body, nullptr, true);
    EXPECT_EQ(ballState(ball), before);

    // The goalkeeper's move after a catch carries the ball at its offset.
    ball.simulateByAction(body, &move, true);
    EXPECT_FLOAT_EQ(ball.getPos().getX(), -9.6f);
    EXPECT_FLOAT_EQ(ball.getPos().getY(), 4.8f);
    EXPECT_FLOAT_EQ(ball.getVel().getMagnitude(), 0.0f);
}

TEST(BallSimulation, KickThenOneCycleMovesTheBall)
{
    // The decision layer's look-ahead: the command on a copy, then one forward cycle.
    Body body = makeBody();
    body.setBodyDir(90.0f);
    Ball ball = makeBall();
    ball.setPos() = Vector(0.0f, 0.5f);
    ball.setVel() = Vector(0.0f, 0.0f);
    ball.setPosDeviation(0.1f);
    ball.setValidPosDeviation(0.1f);
    ball.simulateByDynamics(body, 0, BS_NONE, Ball::FORWARD_SIMULATION); // sets the vectors
    // The kick model reads this vector, so it must be current before the action.
    ASSERT_NEAR(ball.getBodyVec().getX(), 0.5f, 1e-5);

    Ball copy = ball;
    const KickCommand kick(AT_NONE, 100.0f, 0.0f);
    // The action must come first: the other way round the cycle would move the ball by its old
    // zero velocity and leave it at 0.5.
    copy.simulateByAction(body, &kick, false);
    copy.simulateByDynamics(body, 1, BS_NONE, Ball::FORWARD_SIMULATION);
    const float speed = 100.0f * 0.027f * (1.0f - 0.25f * (0.5f - 0.385f) / 0.7f);
    // The ball moves by the full 2.589 to y = 3.089 and its velocity decays afterwards, to 2.434.
    EXPECT_NEAR(copy.getPos().getY(), 0.5f + speed, 1e-4);
    EXPECT_NEAR(copy.getVel().getY(), speed * 0.94f, 1e-4);
    EXPECT_FALSE(copy.isCollision());
    // The world model's ball is untouched by the look-ahead on the copy.
    EXPECT_NEAR(ball.getPos().getY(), 0.5f, 1e-6);
}

TEST(BallReports, HeardFullStateAndUnseenBall)
{
    Body body = makeBody();
    body.setPos() = Vector(1.0f, 0.0f);
    Ball ball = makeBall();
    ball.updateByHear(10.0f, -4.0f, 2.0f, 90.0f, body);
    EXPECT_TRUE(ball.isAbsoluteUpdate());
    EXPECT_TRUE(ball.isValid());
    EXPECT_FLOAT_EQ(ball.getPosDeviation(), 1.0f);
    EXPECT_FLOAT_EQ(ball.getVelDeviation(), 0.0f);
    EXPECT_NEAR(ball.getVel().getY(), 2.0f, 1e-6);
    EXPECT_FLOAT_EQ(ball.getAbsVec().getX(), 9.0f);

    // Not seen after a heard report: the heard position stays, the vectors follow the agent.
    body.setPos() = Vector(2.0f, 0.0f);
    ball.virtualUpdate(body);
    EXPECT_FLOAT_EQ(ball.getPos().getX(), 10.0f);
    EXPECT_FLOAT_EQ(ball.getAbsVec().getX(), 8.0f);
    // Otherwise the ball keeps its place relative to the agent.
    ball.setAbsoluteUpdate(false);
    body.setPos() = Vector(3.0f, 0.0f);
    ball.virtualUpdate(body);
    // Now the position is rebuilt from the kept relative vector, 3 + 8 = 11; before, the vector
    // was rebuilt from the kept position, 10 - 2 = 8.
    EXPECT_FLOAT_EQ(ball.getPos().getX(), 11.0f);

    // The coach's global view, in the server's frame.
    Ball global = makeBall();
    const auto entry = parsed("((b) 1.5 -2 0.3 -0.1)");
    ASSERT_TRUE(global.parseFullState(*entry, 77));
    EXPECT_FLOAT_EQ(global.getPos().getX(), 1.5f);
    // The server's y axis points the other way, so -2 becomes 2 and the velocity's -0.1 becomes
    // 0.1.
    EXPECT_FLOAT_EQ(global.getPos().getY(), 2.0f);
    EXPECT_FLOAT_EQ(global.getVel().getX(), 0.3f);
    EXPECT_FLOAT_EQ(global.getVel().getY(), 0.1f);
    EXPECT_FLOAT_EQ(global.getPosDeviation(), 0.0f);
    EXPECT_TRUE(global.isValid());
    EXPECT_EQ(global.getSeeTime(), 77u);
    EXPECT_EQ(global.getSeeDistChange(), NO_VALUE);
    // The empty direction is the negated NO_VALUE, unlike the distance change above, so a test for
    // it must use that sign.
    EXPECT_EQ(global.getSeeDirection(), -NO_VALUE);

    const std::string before = ballState(global);
    const char* malformed[] = {"((b) 1 2 3)", "((b) 1 2 3 x)", "((b) 1 nan 3 4)", "((b))"};
    for (const char* text : malformed)
    {
        SCOPED_TRACE(text);
        const auto bad = parsed(text);
        // Too few values, a word, nan and an empty entry are all refused with the old state
        // intact: the see time stays 77 and does not become 78.
        EXPECT_FALSE(global.parseFullState(*bad, 78));
        EXPECT_EQ(ballState(global), before);
    }
}
