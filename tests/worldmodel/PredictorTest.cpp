// The kick model and the predictor: kick rates, the ball after a kick, kick speeds,
// cycle estimates and the reach tests.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "PredictionScene.h"
#include "protocol/DashCommand.h"
#include "protocol/KickCommand.h"
#include "worldmodel/KickModel.h"
#include "worldmodel/Predictor.h"

namespace
{
using prediction::PredictionScene;

// Runs the kick model and the predictor against hand-placed scenes and compares their answers with
// figures worked out beforehand. Each test starts with the agent still at the origin, facing along
// the x axis, so a ball's coordinates are also its position relative to the body. Tables of rows
// then move the ball or another player within the same world model, and anything a row leaves
// behind is still there for the next. The predictor works on a world model it does not own, so a
// test must bind it before asking it anything, while the kick model is handed its objects in every
// call.
class KickAndReach : public PredictionScene
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because placing the agent writes into the world
        // model.
        PredictionScene::SetUp();
        SetUpScene(Point(0.0f, 0.0f), 0.0f);
    }

    // Measured from centre to centre: the ball's size and the body's size cover the two touching,
    // and the margin is the gap still allowed between their edges.
    float kickableDistance() const
    {
        const Body& body = wm->getBody();
        return wm->getBall().getSize() + body.getKickableMargin() + body.getSize();
    }

    // Starts without a world model; the tests that use it bind it to the current one in their
    // first line.
    Predictor predictor{nullptr};
};

// The kick's effect falls with the ball's gap from the body's edge and its angle off the
// body direction: 1 touching straight ahead, 0.5 at the kickable edge straight behind.
TEST_F(KickAndReach, KickRateFallsWithDistanceAndAngle)
{
    predictor.setWorldModel(wm.get());
    const Body& body = wm->getBody();
    const float touching = body.getSize() + wm->getBall().getSize();
    struct Row
    {
        const char* name;
        Point ball;
        float rate; // effective part of the kick
    };
    // Each part costs up to a quarter. A ball touching at the side is 90 of 180 degrees off, so it
    // loses 0.25 * 90 / 180 = 0.125 and keeps 0.875; one at the edge straight ahead loses 0.25 for
    // the full gap and keeps 0.75.
    const Row rows[] = {
        {"touching, straight ahead", Point(touching, 0.0f), 1.0f},
        {"kickable edge, straight behind", Point(-kickableDistance(), 0.0f), 0.5f},
        {"touching, at the side", Point(0.0f, touching), 0.875f},
        {"kickable edge, straight ahead", Point(kickableDistance(), 0.0f), 0.75f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        placeBall(row.ball, Vector(0.0f, 0.0f));
        // The rate is held by both the ball and the body. The predictor's answers are checked
        // against the ball's copy and the kick model's against the body's, so the two must not be
        // swapped in the expectations below.
        const float ballRate = wm->getBall().getKickPowerRate();
        const double bodyRate = body.getKickPowerRate();
        EXPECT_NEAR(predictor.predictActualKickPowerRate(), ballRate * row.rate, 1e-6f);
        // Power is the inverse of the rate: halving the effective rate doubles the power needed
        // for the same speed. The result is far larger than the rate itself, hence the looser
        // tolerance.
        EXPECT_NEAR(predictor.predictKickPowerForSpeed(1.0f), 1.0f / (ballRate * row.rate), 1e-2f);
        EXPECT_NEAR(KickModel::getBodyMaxKickAccle(wm->getBall(), body), bodyRate * 100.0 * row.rate, 1e-5);
        EXPECT_NEAR(KickModel::getKickEffPower(wm->getBall(), body, 60.0), bodyRate * 60.0 * row.rate, 1e-5);
    }
}

// The kick noise bound grows with the power, the ball's offset and its speed.
TEST_F(KickAndReach, KickNoiseBound)
{
    const Body& body = wm->getBody();
    const float touching = body.getSize() + wm->getBall().getSize();
    const double kickRand = body.getKickRand();
    struct Row
    {
        const char* name;
        Point ball;
        Vector vel;
        double power;
        double factor; // of power / 100 * kick_rand
    };
    // Full offset, gap and angle together, adds 0.5 to the factor, and so does a speed of 2.82
    // with no offset. Power scales the whole product: at 50 the factor stays 1.0 but the bound is
    // half of kick_rand.
    const Row rows[] = {
        {"touching ahead, still", Point(touching, 0.0f), Vector(0.0f, 0.0f), 100.0, 1.0},
        {"touching ahead, half power", Point(touching, 0.0f), Vector(0.0f, 0.0f), 50.0, 1.0},
        {"touching ahead, at 2.82", Point(touching, 0.0f), Vector(2.82f, 0.0f), 100.0, 1.5},
        {"edge behind, still", Point(-kickableDistance(), 0.0f), Vector(0.0f, 0.0f), 100.0, 1.5},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        placeBall(row.ball, row.vel);
        EXPECT_NEAR(KickModel::getKickRand(wm->getBall(), body, row.power),
                    row.power / 100.0 * kickRand * row.factor, 1e-6);
    }
}

// The ball after the agent's kick; anything but a kick within the moment limits answers
// false and writes nothing.
TEST_F(KickAndReach, BallAfterTheAgentsKick)
{
    predictor.setWorldModel(wm.get());
    const Body& body = wm->getBody();
    const float touching = body.getSize() + wm->getBall().getSize();
    placeBall(Point(touching, 0.0f), Vector(0.0f, 0.0f));

    const KickCommand kick(AT_KICK_CALCULATE, 100.0f, 0.0f);
    // Ten degrees past the body's own limit, so the row stays out of range whatever maximum the
    // recorded parameters give.
    const KickCommand tooWide(AT_KICK_CALCULATE, 100.0f, body.getMaxMoment() + 10.0f);
    const DashCommand dash(AT_NONE, 100.0f);
    // A marker no expected result can equal, which makes an unwanted write visible.
    const Vector untouched(-7.0f, -7.0f);
    struct Row
    {
        const char* name;
        const Command* command;
        bool wantPos;
        bool wantVel;
        bool result;
    };
    // A valid kick with nowhere to store the answer also counts as a failure, while one output
    // alone is enough for success.
    const Row rows[] = {
        {"null command", nullptr, true, true, false},
        {"dash", &dash, true, true, false},
        {"no outputs", &kick, false, false, false},
        {"beyond the maximum moment", &tooWide, true, true, false},
        {"kick, both outputs", &kick, true, true, true},
        {"kick, velocity only", &kick, false, true, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Reset for each row, so a value written by an earlier one cannot pass for this row's
        // result.
        Vector pos = untouched;
        Vector vel = untouched;
        EXPECT_EQ(predictor.predictBallInfoAfterCommand(row.command, row.wantPos ? &pos : nullptr,
                                                        row.wantVel ? &vel : nullptr),
                  row.result);
        const bool written = row.result;
        // Power 100 straight ahead of a touching ball: the maximum acceleration 2.7.
        EXPECT_FLOAT_EQ(vel.getX(), written && row.wantVel ? 2.7f : -7.0f);
        // The ball moves one cycle at the full new speed, so its position is the start plus 2.7;
        // the velocity reported above is likewise taken before any decay.
        EXPECT_FLOAT_EQ(pos.getX(), written && row.wantPos ? touching + 2.7f : -7.0f);
    }
}

// Speeds of a kicked ball: from an end speed back to the first, and to travel a distance.
TEST_F(KickAndReach, KickSpeeds)
{
    predictor.setWorldModel(wm.get());
    const float decay = wm->getBall().getDecay();
    // With an end speed of zero the path is an endless geometric sum, speed / (1 - decay). For a
    // distance of 10 and a decay of 0.94 that gives 10 * 0.06 = 0.6.
    EXPECT_NEAR(predictor.predictKickSpeedToTravel(10.0f, 0.0f), 10.0f * (1.0f - decay), 1e-5f);
    // Backwards from 0.5: 13 whole cycles grow it by (1 / 0.94)^13.
    EXPECT_NEAR(predictor.predictKickSpeedToTravel(10.0f, 0.5f), 1.1176554f, 1e-4f);
    // A decay of -1 stands for the ball's own, so two cycles back from 1.0 give 1 / 0.94^2, about
    // 1.13. The next call passes 0.5 explicitly, and one cycle back doubles the speed.
    EXPECT_NEAR(predictor.predictFirstSpeedFromEndSpeed(1.0f, 2.0f, -1.0f), 1.0f / (decay * decay), 1e-5f);
    EXPECT_NEAR(predictor.predictFirstSpeedFromEndSpeed(1.0f, 1.0f, 0.5f), 2.0f, 1e-6f);
}

// Cycle estimates: quick and by simulated dashes, with the turn allowance.
TEST_F(KickAndReach, CyclesToReachAPoint)
{
    predictor.setWorldModel(wm.get());
    struct Row
    {
        const char* name;
        Point player;
        float bodyDir;
        Point target;
        int quick;
        int real;
    };
    // The two 20-away rows differ only in the body direction, and the turn costs one cycle in both
    // estimates: 17 becomes 18 and 20 becomes 21.
    const Row rows[] = {
        {"at the point, facing away", Point(0.5f, 0.0f), 0.0f, Point(0.0f, 0.0f), 0, 0},
        {"1 away, back to it: backs up", Point(1.0f, 0.0f), 0.0f, Point(0.0f, 0.0f), 0, 0},
        {"7 away, back to it: turns", Point(7.0f, 0.0f), 0.0f, Point(0.0f, 0.0f), 7, 9},
        {"20 away, facing it", Point(-20.0f, 0.0f), 0.0f, Point(0.0f, 0.0f), 17, 20},
        {"20 away, sideways", Point(0.0f, -20.0f), 0.0f, Point(0.0f, 0.0f), 18, 21},
        {"5 away, back to it: only the quick one backs up", Point(5.0f, 0.0f), 0.0f, Point(0.0f, 0.0f), 3, 7},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Every row reuses the same player slot, so the new placement replaces the previous one.
        const Player& player = placeFull(TI_OPP, 5, row.player, row.bodyDir);
        EXPECT_EQ(predictor.predictNrCycleToPoint(player, row.target), row.quick);
        EXPECT_EQ(predictor.predictRealNrCycleToPoint(player, row.target), row.real);
    }
}

// A player that cannot get anywhere gets the "cannot reach" estimate, never a conversion of
// an infinite number of cycles.
TEST_F(KickAndReach, PlayerThatCannotMoveCannotReach)
{
    predictor.setWorldModel(wm.get());
    struct Row
    {
        const char* name;
        float distance; // from the point, facing it
        float speedMax;
        float dashPowerRate;
        float decay;
        int quick;
        int real;
    };
    // The quick estimate depends on the maximum speed and ignores dash power and decay, so it
    // stays 17 for a player that cannot dash. With no decay value no speed carries over: at power
    // 100 a dash gives 0.6, so 40 dashes cover 24, enough for the 20-away row but not for the
    // 40-away one.
    const Row rows[] = {
        {"no maximum speed", 20.0f, 0.0f, 0.006f, 0.4f, Predictor::CANNOT_REACH, Predictor::CANNOT_REACH},
        {"no dash", 20.0f, 1.05f, 0.0f, 0.4f, 17, Predictor::CANNOT_REACH},
        {"no decay, within 40 dashes", 20.0f, 1.05f, 0.006f, 0.0f, 17, 31},
        {"no decay, beyond 40 dashes", 40.0f, 1.05f, 0.006f, 0.0f, 36, Predictor::CANNOT_REACH},
        {"slow: extrapolated after 40 dashes", 20.0f, 1.05f, 0.001f, 0.4f, 17, 113},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A copy, so the overrides below leave the world model's own player type as it was.
        ConfigGroup type = wm->getPlayerType(0);
        // std::to_string keeps six decimals, enough for the rates used here; a value below that
        // precision would turn into zero.
        type.add("player_speed_max", std::to_string(row.speedMax));
        type.add("dash_power_rate", std::to_string(row.dashPowerRate));
        type.add("player_decay", std::to_string(row.decay));
        Player& player = placeFull(TI_OPP, 5, Point(-row.distance, 0.0f), 0.0f);
        player.setType(0, type);
        EXPECT_EQ(predictor.predictNrCycleToPoint(player, Point(0.0f, 0.0f)), row.quick);
        EXPECT_EQ(predictor.predictRealNrCycleToPoint(player, Point(0.0f, 0.0f)), row.real);
        // Gives the slot its ordinary type back, since the player outlives the row.
        player.setType(0, wm->getPlayerType(0));
    }
}

// Kickable at exactly the kickable distance; catchable up to the catch box's far corner
// (the box turned off the ball's direction), not beyond it.
TEST_F(KickAndReach, KickableAndCatchableBounds)
{
    const Body& body = wm->getBody();
    const float kickable = kickableDistance();
    const float catchable = KickModel::getCatchableDistance(body);
    const float inf = std::numeric_limits<float>::infinity();
    struct Row
    {
        float distance;
        bool kickableExpected;
        bool catchableExpected;
    };
    // The kickable limit is inclusive, so the very next float above it must already fail. The
    // catch limit is probed 0.001 to either side instead, which leaves room for rounding in the
    // corner's distance.
    const Row rows[] = {
        {kickable, true, true},
        {std::nextafter(kickable, inf), false, true},
        {catchable + 0.001f, false, false},
        {catchable - 0.001f, false, true},
    };
    for (const Row& row : rows)
    {
        placeBall(Point(row.distance, 0.0f), Vector(0.0f, 0.0f));
        const Ball& ball = wm->getBall();
        EXPECT_EQ(KickModel::isBallKickable(ball, body, ball.getSize()), row.kickableExpected)
            << row.distance;
        EXPECT_EQ(KickModel::isBallCatchable(ball, body), row.catchableExpected) << row.distance;
    }
}

// Other players' reach is measured with the agent's own reach; the agent in its teammate
// slot never counts as a teammate.
TEST_F(KickAndReach, TeammatesAndOpponentsReach)
{
    // The agent gets uniform number 4 here, and the scene is set up again because it has to be
    // placed in the new world model.
    makeWorldModel(SIDE_LEFT, 4);
    SetUpScene(Point(0.0f, 0.0f), 0.0f);
    const Ball& ball = placeBall(Point(0.5f, 0.0f), Vector(0.0f, 0.0f));
    const float near = kickableDistance() - 0.01f;
    const float catchNear = KickModel::getCatchableDistance(wm->getBody()) - 0.01f;
    // The agent stands only 0.5 from the ball, so counting its own slot as a teammate would show
    // up here, before any other player is placed.
    EXPECT_FALSE(KickModel::isBallInTmmKickable(*wm, ball)) << "the agent itself";
    EXPECT_FALSE(KickModel::isBallInTmmCatchable(*wm, ball)) << "the agent itself";
    EXPECT_FALSE(KickModel::isBallInOppKickable(*wm, ball));

    struct Row
    {
        const char* name;
        TeamId team;
        bool half;
        float distance;
        // A deviation of 1.0 still leaves the player usable, while 9.0 makes it not valid and
        // takes it out of the count even at close range.
        float deviation;
        bool tmmKick;
        bool tmmCatch;
        bool oppKick;
    };
    const Row rows[] = {
        {"teammate within kicking reach", TI_TMM, false, near, 0.0f, true, true, false},
        {"teammate within catching reach only", TI_TMM, false, catchNear, 0.0f, false, true, false},
        {"teammate of known team only", TI_TMM, true, near, 1.0f, true, true, false},
        {"teammate not valid", TI_TMM, false, near, 9.0f, false, false, false},
        {"opponent within reach", TI_OPP, false, near, 0.0f, false, false, true},
        {"opponent of known team only", TI_OPP, true, near, 1.0f, false, false, true},
        {"opponent out of reach", TI_OPP, false, kickableDistance() + 0.01f, 0.0f, false, false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Index 7 is uniform number 8, so the full teammate does not land in the agent's slot.
        Player& player = row.half ? wm->setHalfPlayer(row.team, 3) : wm->setFullPlayer(row.team, 7);
        // Sharing the ball's x coordinate makes the distance to the ball exactly the row's
        // distance.
        placePlayer(player, Point(0.5f, row.distance), row.deviation, 0);
        EXPECT_EQ(KickModel::isBallInTmmKickable(*wm, ball), row.tmmKick);
        EXPECT_EQ(KickModel::isBallInTmmCatchable(*wm, ball), row.tmmCatch);
        EXPECT_EQ(KickModel::isBallInOppKickable(*wm, ball), row.oppKick);
        // Makes the player too uncertain to count, so it cannot answer for the next row, which may
        // use a different slot.
        player.setValidPosDeviation(20.0f);
    }
}

} // namespace
