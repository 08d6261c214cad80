// The dribble: choice of the row, the fills, the prepared command, the freest way ahead
// and the weight it returns.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "DribbleScene.h"
#include "foundation/Degree.h"
#include "protocol/DashCommand.h"
#include "protocol/KickCommand.h"
#include "protocol/TurnCommand.h"
#include "withball/Dribble.h"

namespace
{
using dribbletest::DribbleScene;

// Opens the dribble's inner steps to the tests.
class DribbleProbe : public Dribble
{
public:
    using Dribble::Dribble;
    using Dribble::bestDribblePoint;
    using Dribble::checkDribbleTarget;
    using Dribble::getPlayerBlockWeight;
    using Dribble::setDribblePoints;
    using Dribble::setDribbleTarget;
    using DirectionRow = Dribble::DirectionRow;

    const DirectionRow& row(unsigned int i) const { return rows[i]; }
    bool crowded() const { return crowdFlag != 0; }
};

// A dribble in a scene of its own.
class DribbleTest : public DribbleScene
{
protected:
    void SetUp() override
    {
        DribbleScene::SetUp();
        dribble = std::make_unique<DribbleProbe>(wm.get());
    }

    // Direction (degrees) from the agent to the dribble's target.
    float targetDirection() const
    {
        const Vector agent = wm->getBody().getPos();
        const Point& target = dribble->getTarget();
        return Vector(target.x - agent.getX(), target.y - agent.getY()).getDirection();
    }

    // getValue, then execute: the command handed over.
    std::unique_ptr<Command> decide(float* value = nullptr)
    {
        const float v = dribble->getValue(*library);
        if (value != nullptr)
            *value = v;
        dribble->execute(form, *library);
        return dribble->getCommand();
    }

    std::unique_ptr<DribbleProbe> dribble;
};

// With nobody near, the two front rows tie and the side the ball rolls to decides;
// straight ahead counts as the right-hand side.
TEST_F(DribbleTest, FreeFrontRowFollowsTheBallsSide)
{
    struct Case
    {
        const char* name;
        float bodyDir;
        Point ballRel; // in the body's frame
        unsigned int row;
    };
    const Case cases[] = {
        {"left of the body", 0.0f, Point(0.6f, 0.3f), 0},
        {"right of the body", 0.0f, Point(0.6f, -0.3f), 1},
        {"straight ahead", 0.0f, Point(0.6f, 0.0f), 1},
        {"left, body facing up", 90.0f, Point(0.6f, 0.3f), 0},
        {"right, body facing back", 180.0f, Point(0.6f, -0.3f), 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeAgentWithBall(Point(0.0f, 0.0f), c.bodyDir, c.ballRel);
        dribble->setDribblePoints();
        EXPECT_EQ(dribble->bestDribblePoint(), c.row);
        EXPECT_FALSE(dribble->crowded());
    }
}

// Anybody within 2 m of a dribble point, teammate or opponent, switches to the crowded
// fill, and the first row with the least crowded point wins.
TEST_F(DribbleTest, PlayerNearADribblePointSwitchesToTheCrowdedFill)
{
    struct Case
    {
        const char* name;
        TeamId team;
        float distance; // from the agent, metres, at 30 degrees; 0 for nobody
        bool crowded;
        unsigned int row;
    };
    const float r = 1.085f; // the kickable radius of the default type
    const Case cases[] = {
        {"nobody", TI_OPP, 0.0f, false, 1},
        {"teammate beyond the left point", TI_TMM, r + 0.4f, true, 7},
        {"opponent beyond the left point", TI_OPP, r + 0.4f, true, 7},
        {"opponent far away", TI_OPP, 6.0f, false, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_NEAR(kickableRadius(), r, 1e-4f);
        placeAgentWithBall(Point(0.0f, 0.0f), 0.0f, Point(0.6f, 0.0f));
        if (c.distance > 0.0f)
        {
            Vector at;
            at.setAsPolar(c.distance, 30.0f);
            placeFull(c.team, 5, at.asPoint(), 0.0f);
        }
        dribble->setDribblePoints();
        EXPECT_EQ(dribble->bestDribblePoint(), c.row);
        EXPECT_EQ(dribble->crowded(), c.crowded);
        // Crowded: no near factor off the front rows and the full way to the kick target.
        EXPECT_FLOAT_EQ(dribble->row(2).nearFactor, c.crowded ? 0.0f : 0.3f);
        EXPECT_FLOAT_EQ(dribble->row(0).kickShare, c.crowded ? 1.0f : 0.58f);
        EXPECT_FLOAT_EQ(dribble->row(10).dashPower, c.crowded ? 50.0f : 0.0f);
    }
}

// The depths deepen only for a ball faster than 1.2; the nominal target follows the ball's
// y before x 42 and aims at a corner of the area in our penalty kick.
TEST_F(DribbleTest, FillFollowsBallSpeedAndPosition)
{
    struct Case
    {
        const char* name;
        Point ball;
        float speed;
        bool penalty;
        float pointDepth0;
        float kickDepth2;
        Point nominal;
    };
    const Case cases[] = {
        {"slow ball", Point(10.0f, 5.0f), 0.0f, false, 0.1f, 0.4f, Point(51.0f, 5.0f)},
        {"speed exactly 1.2", Point(10.0f, 5.0f), 1.2f, false, 0.1f, 0.4f, Point(51.0f, 5.0f)},
        {"fast ball", Point(10.0f, -5.0f), 1.21f, false, 0.3f, 0.5f, Point(51.0f, -5.0f)},
        {"ball just before x 42", Point(41.9f, -7.0f), 0.0f, false, 0.1f, 0.4f, Point(51.0f, -7.0f)},
        {"ball at x 42", Point(42.0f, -7.0f), 0.0f, false, 0.1f, 0.4f, Point(51.0f, 0.0f)},
        {"our penalty, ball above", Point(35.0f, 2.0f), 0.0f, true, 0.1f, 0.4f, Point(51.0f, 34.0f)},
        {"our penalty, ball below", Point(35.0f, -2.0f), 0.0f, true, 0.1f, 0.4f, Point(51.0f, -34.0f)},
        {"our penalty, ball at x 33", Point(33.0f, 2.0f), 0.0f, true, 0.1f, 0.4f, Point(51.0f, 2.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        scene().setPlayMode(c.penalty ? PENALTY_READY : PLAY_ON);
        wm->setVirtualPlayMode(c.penalty ? PENALTY_TAKEN : NO_VIRTUAL_PLAY_MODE);
        SetUpScene(Point(c.ball.x - 0.6f, c.ball.y), 0.0f);
        placeBall(c.ball, Vector(c.speed, 0.0f));
        dribble->setDribblePoints();
        EXPECT_FLOAT_EQ(dribble->row(0).pointDepth, c.pointDepth0);
        EXPECT_FLOAT_EQ(dribble->row(2).kickDepth, c.kickDepth2);
        EXPECT_FLOAT_EQ(dribble->getNominalTarget().x, c.nominal.x);
        EXPECT_FLOAT_EQ(dribble->getNominalTarget().y, c.nominal.y);
        EXPECT_FLOAT_EQ(dribble->getTarget().y, c.nominal.y);
    }
}

// The freest way ahead: an opponent exactly on a line costs that direction nothing, one
// beside it pushes the way aside; side lines and the goal line rule directions out.
TEST_F(DribbleTest, TargetMovesToTheFreestWayAhead)
{
    struct Case
    {
        const char* name;
        Point agent;
        float bodyDir;
        bool withOpponent;
        Point opponent;
        float direction; // expected, degrees from the agent
    };
    const Case cases[] = {
        {"empty field", Point(0.0f, 0.0f), 0.0f, false, Point(), 0.0f},
        {"opponent straight ahead", Point(0.0f, 0.0f), 0.0f, true, Point(5.0f, 0.0f), 0.0f},
        {"opponent 1 m beside the way", Point(0.0f, 0.0f), 0.0f, true, Point(5.0f, 1.0f), -30.0f},
        {"ball at y 31 keeps direction 0", Point(0.0f, 31.0f), 0.0f, false, Point(), 0.0f},
        {"ball at y 32 rules out direction 0", Point(0.0f, 32.0f), 0.0f, false, Point(), -10.0f},
        {"ball at y -32 rules out direction 0", Point(0.0f, -32.0f), 0.0f, false, Point(), 10.0f},
        {"ball at x 50 rules out forward", Point(49.4f, 0.0f), 0.0f, false, Point(), 90.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        // The ball 0.6 m ahead, on the agent's y so that the nominal target is straight ahead.
        placeAgentWithBall(c.agent, c.bodyDir, Point(0.6f, 0.0f));
        if (c.withOpponent)
            placeFull(TI_OPP, 4, c.opponent, 180.0f);
        dribble->setDribblePoints();
        dribble->setDribbleTarget(0);
        EXPECT_NEAR(Degree::normalizeAngle(targetDirection() - c.direction), 0.0f, 0.01f);
        const Vector agent = wm->getBody().getPos();
        EXPECT_NEAR(agent.asPoint().getDistance(dribble->getTarget()), 10.0f, 1e-4f);
    }
}

// A way more than 30 degrees off the body turns the agent, unless the ball would leave it
// during the turn, in which case a short kick keeps the ball close first.
TEST_F(DribbleTest, WayOffTheBodyReplacesTheCommand)
{
    struct Case
    {
        const char* name;
        float bodyDir;
        Point ballRel;
        Vector ballVel;
        bool kept;
        const char* kind; // of the final command: "turn", "kick", "any"
    };
    const Case cases[] = {
        {"facing the way", 0.0f, Point(0.6f, 0.0f), Vector(), true, "any"},
        {"way 90 degrees off, ball close", 90.0f, Point(0.5f, 0.0f), Vector(), false, "turn"},
        {"way 90 degrees off, ball leaving", 90.0f, Point(0.9f, 0.0f), Vector(0.0f, 0.2f), false,
         "kick"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        placeAgentWithBall(Point(0.0f, 0.0f), c.bodyDir, c.ballRel, c.ballVel);
        float value = 0.0f;
        const std::unique_ptr<Command> command = decide(&value);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getCreator(), AT_DRIBBLE);
        const std::string kind(c.kind);
        if (kind == "turn")
        {
            const auto* turn = dynamic_cast<const TurnCommand*>(command.get());
            ASSERT_NE(turn, nullptr);
            // A standing agent turns by the whole angle towards the way (about -90).
            EXPECT_NEAR(turn->getDirection(), targetDirection() - c.bodyDir, 0.01f);
        }
        else if (kind == "kick")
        {
            EXPECT_NE(dynamic_cast<const KickCommand*>(command.get()), nullptr);
        }
        if (c.kept)
        {
            EXPECT_NEAR(targetDirection(), 0.0f, 0.01f);
        }
    }
}

// A ball that stays kickable while the agent dashes is followed by a dash of the row's
// power, or of stamina_inc_max when the stamina is below 1400; otherwise a kick places it.
TEST_F(DribbleTest, DashWhileTheBallRollsAlong)
{
    struct Case
    {
        const char* name;
        float stamina;
        Point ballRel;
        Vector ballVel;
        bool dash;
        float power;
    };
    const Case cases[] = {
        {"ball rolling ahead, full stamina", 8000.0f, Point(0.9f, 0.1f), Vector(0.3f, 0.0f), true,
         100.0f},
        {"ball rolling ahead, tired", 1000.0f, Point(0.9f, 0.1f), Vector(0.3f, 0.0f), true, 45.0f},
        {"ball lying still", 8000.0f, Point(0.6f, 0.1f), Vector(0.0f, 0.0f), false, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        setStamina(c.stamina);
        placeAgentWithBall(Point(0.0f, 0.0f), 0.0f, c.ballRel, c.ballVel);
        ASSERT_FLOAT_EQ(wm->getBody().getStaminaIncMax(), 45.0f);
        const std::unique_ptr<Command> command = decide();
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getCreator(), AT_DRIBBLE);
        const auto* dash = dynamic_cast<const DashCommand*>(command.get());
        EXPECT_EQ(dash != nullptr, c.dash);
        if (dash != nullptr)
        {
            EXPECT_FLOAT_EQ(dash->getPower(), c.power);
        }
        else
        {
            EXPECT_NE(dynamic_cast<const KickCommand*>(command.get()), nullptr);
        }
    }
}

// A fast ball whose placing kick needs more than the server's maxpower: the kick carries
// maxpower, and where a full-power kick can hold the way to the kick target the ball leaves
// along it (elsewhere at the nearest velocity it can have). Where the ball is next cycle,
// under the world model's copy of the server's kick physics, says whether the agent keeps it.
TEST_F(DribbleTest, FastBallBeyondThePlacingKicksPowerIsKickedWithFullPowerTowardsTheTarget)
{
    struct Case
    {
        const char* name;
        Point ballRel;   // in the body's frame
        float ballSpeed; // metres per cycle
        float ballDir;   // degrees, the body facing 0
        bool alongTheWay;
        bool kept;
    };
    const Case cases[] = {
        {"behind on the right, rolling away", Point(-0.866f, -0.5f), 1.3f, -150.0f, true, true},
        {"on the left, rolling back past the agent", Point(0.0f, 0.85f), 1.6f, 180.0f, true,
         true},
        {"behind, crossing to the left", Point(-0.85f, 0.0f), 1.6f, 90.0f, true, true},
        {"on the right, rolling back too fast to be turned", Point(0.0f, -0.85f), 2.0f, 180.0f,
         false, true},
        {"behind, running away too fast to be kept", Point(-0.85f, 0.0f), 2.0f, 180.0f, false,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        Vector vel;
        vel.setAsPolar(c.ballSpeed, c.ballDir);
        placeAgentWithBall(Point(0.0f, 0.0f), 0.0f, c.ballRel, vel);
        const std::unique_ptr<Command> command = decide();
        const KickCommand* kick = asKick(command.get());
        ASSERT_NE(kick, nullptr);
        EXPECT_FLOAT_EQ(kick->getPower(), wm->getBody().getMaxPower());

        Ball ball = wm->getBall();
        ball.simulateByAction(wm->getBody(), kick, false);
        if (c.alongTheWay)
        {
            // The kick target lies on the way from the ball to the row's point at the kick
            // depth inside the kickable radius (the agent stands still).
            const DribbleProbe::DirectionRow& row = dribble->row(dribble->bestDribblePoint());
            Vector depth;
            depth.setAsPolar(kickableRadius() - row.kickDepth, row.direction);
            const float way = (depth - wm->getBall().getPos()).getDirection();
            EXPECT_NEAR(Degree::getDeltaAngle(ball.getVel().getDirection(), way), 0.0f, 0.05f);
        }
        const float next = (ball.getPos() + ball.getVel()).getMagnitude();
        EXPECT_EQ(next <= kickableRadius(), c.kept) << "next cycle " << next << " m away";
    }
}

// The weight: 35 for a front row, 40 for a way straight at the nominal target, the blocked
// term (60 with nobody within 5 m), no shooting bonus far from goal, and 5.
TEST_F(DribbleTest, WeightOfTheFrontRowDependsOnBlockingOpponents)
{
    struct Case
    {
        const char* name;
        bool withOpponent;
        Point opponent;
        float value;
    };
    const Case cases[] = {
        {"no opponent known", false, Point(), 140.0f},
        // Blocked: reRate(4, 2..5 -> 0..45) = 30, standing still 15, less 35: 10.
        {"opponent 4 m ahead, standing", true, Point(4.0f, 0.0f), 90.0f},
        // Close behind the agent: -35.
        {"opponent 2 m behind", true, Point(-2.0f, 0.0f), 45.0f},
        {"opponent 6 m away", true, Point(-6.0f, 0.0f), 105.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        placeAgentWithBall(Point(0.0f, 0.0f), 0.0f, Point(0.6f, 0.2f));
        if (c.withOpponent)
            placeFull(TI_OPP, 4, c.opponent, 180.0f);
        float value = 0.0f;
        decide(&value);
        EXPECT_NEAR(value, c.value, 1e-3f);
    }
}

// How much one player blocks the dribble: far players 25, close behind -35, otherwise by
// distance and by how straight the player runs at the agent.
TEST_F(DribbleTest, PlayerBlockWeightByDistanceAndApproach)
{
    struct Case
    {
        const char* name;
        Point pos;
        Vector vel;
        float weight;
    };
    const Case cases[] = {
        {"5.5 m away", Point(5.5f, 0.0f), Vector(), 25.0f},
        {"2 m behind", Point(-2.0f, 0.0f), Vector(), -35.0f},
        {"2 m beside, not behind", Point(0.0f, 2.0f), Vector(), 0.0f + 15.0f - 35.0f},
        {"3.5 m ahead, standing", Point(3.5f, 0.0f), Vector(), 22.5f + 15.0f - 35.0f},
        {"3.5 m ahead, running at the agent", Point(3.5f, 0.0f), Vector(-0.5f, 0.0f),
         22.5f + 0.0f - 35.0f},
        {"3.5 m ahead, running 50 degrees off", Point(3.5f, 0.0f), Vector(-0.5f * Degree::cos(50.0f),
                                                                          0.5f * Degree::sin(50.0f)),
         22.5f + 7.5f - 35.0f},
        {"3.5 m ahead, slower than 0.2", Point(3.5f, 0.0f), Vector(-0.2f, 0.0f),
         22.5f + 15.0f - 35.0f},
    };
    placeAgentWithBall(Point(0.0f, 0.0f), 0.0f, Point(0.6f, 0.0f));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Player& player = placeFull(TI_OPP, 4, c.pos, 180.0f);
        player.setVel() = c.vel;
        EXPECT_NEAR(dribble->getPlayerBlockWeight(player), c.weight, 1e-3f);
    }
}

// execute hands the prepared command over once; with nothing prepared nothing is held.
TEST_F(DribbleTest, ExecuteHandsThePreparedCommandOverOnce)
{
    placeAgentWithBall(Point(0.0f, 0.0f), 0.0f, Point(0.6f, 0.0f));
    dribble->execute(form, *library);
    EXPECT_EQ(dribble->getCommand(), nullptr);

    dribble->getValue(*library);
    EXPECT_EQ(dribble->peekCommand(), nullptr);
    dribble->execute(form, *library);
    std::unique_ptr<Command> first = dribble->getCommand();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getCreator(), AT_DRIBBLE);
    EXPECT_EQ(dribble->getCommand(), nullptr);
    dribble->execute(form, *library);
    EXPECT_EQ(dribble->getCommand(), nullptr);
}

} // namespace
