// The intercept race: who reaches a ball, in which cycle and where.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PredictionScene.h"
#include "foundation/Degree.h"
#include "worldmodel/InterceptCalculate.h"
#include "worldmodel/InterceptPlayer.h"

namespace
{
using prediction::PredictionScene;

constexpr unsigned int NONE = InterceptCalculate::NONE;

class InterceptRace : public PredictionScene
{
protected:
    void SetUp() override
    {
        PredictionScene::SetUp();
        // The agent far away, out of every race that does not add it.
        SetUpScene(Point(-40.0f, -30.0f), 0.0f);
    }

    // The runner table of an opponent of the recorded default type in a race with these
    // kick cycles, for placing runners at the distance that makes them catch in a cycle.
    const InterceptPlayer& probe(unsigned int kickCycles)
    {
        Player& model = placeFull(TI_OPP, 11, Point(0.0f, 20.0f), 0.0f);
        probeRace.startSession(kickCycles, nullptr, nullptr);
        probeRace.setVirtualBall(wm->getBall());
        probeRace.addPlayer(model, false, false, true);
        model.setValidPosDeviation(20.0f);
        return *probeRace.getInterPlayer(0);
    }

    // Distance from a still ball at which a runner facing it reaches it first in `cycle`.
    static float catchDistance(const InterceptPlayer& runner, unsigned int cycle)
    {
        return runner.getKickableRadius() +
               0.5f * (runner.getNoTurnDist(cycle - 1) + runner.getNoTurnDist(cycle));
    }

    // Opponent `number` on the ray at `angle` degrees from `ball`, `distance` away, facing
    // the ball.
    Player& opponentOnRay(unsigned int number, Point ball, float angle, float distance,
                          bool goalie = false)
    {
        const Point pos(ball.x + distance * Degree::cos(angle), ball.y + distance * Degree::sin(angle));
        return placeFull(TI_OPP, number, pos, Degree::normalizeAngle(angle + 180.0f), goalie);
    }

    InterceptCalculate probeRace;
    InterceptCalculate race;
};

// Catches in cycle 0 (ball within reach now) exist only for a ball that is not kicked.
TEST_F(InterceptRace, CatchesInCycleZeroOnlyForABallNotKicked)
{
    const float radius = probe(0).getKickableRadius();
    struct Row
    {
        const char* name;
        unsigned int kickCycles;
        bool kicker;
        float distance;
        unsigned int interTime;
    };
    const Row rows[] = {
        {"exactly at the kickable radius", 0, false, radius, 0},
        {"well within reach", 0, false, 0.5f, 0},
        {"kicked ball: no cycle 0", 1, false, 0.5f, 1},
        {"kicker at the radius: equality is no catch later", 1, true, radius, 2},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // At the origin the runner's distance is exactly the one asked for.
        const Point ballPos(0.0f, 0.0f);
        Player& runner = placeFull(TI_OPP, 4, Point(ballPos.x - row.distance, ballPos.y), 0.0f);
        race.startSession(row.kickCycles, row.kicker ? &runner : nullptr, nullptr);
        race.setVirtualBall(ballAt(ballPos, Vector(0.0f, 0.0f)));
        race.addPlayer(runner, row.kicker, false, true);
        race.run();
        ASSERT_TRUE(race.existFastestPlayer());
        const InterceptPlayer& catcher = *race.getFastestInterPlayer();
        EXPECT_EQ(catcher.getInterTime(), row.interTime);
        EXPECT_FLOAT_EQ(catcher.getInterPoint().x, ballPos.x);
        EXPECT_FLOAT_EQ(catcher.getInterPoint().y, ballPos.y);
    }
}

// The ball x as each run cycle leaves it, read from the race's trace (two decimals).
std::vector<float> ballXByCycle(const std::string& log)
{
    std::vector<float> xs;
    std::size_t at = 0;
    while ((at = log.find("Ball: Pos(", at)) != std::string::npos)
    {
        float x = 0.0f;
        float y = 0.0f;
        if (std::sscanf(log.c_str() + at, "Ball: Pos(%f,%f)", &x, &y) == 2)
            xs.push_back(x);
        ++at;
    }
    return xs;
}

// A kicked ball stays where it is until cycle kickCycles and moves from then on.
TEST_F(InterceptRace, KickedBallStartsToMoveInItsKickCycle)
{
    struct Row
    {
        unsigned int kickCycles;
        std::vector<float> x; // ball x after run cycles 1, 2, ...
    };
    const Row rows[] = {
        {0, {1.0f, 1.94f, 2.8236f}},
        {1, {1.0f, 1.94f, 2.8236f}},
        {3, {0.0f, 0.0f, 1.0f, 1.94f, 2.8236f}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE("kick cycles " + std::to_string(row.kickCycles));
        MainLogCapture log;
        race.startSession(row.kickCycles, nullptr, nullptr);
        race.setLogging(true);
        race.setVirtualBall(ballAt(Point(0.0f, 0.0f), Vector(1.0f, 0.0f)));
        race.run();
        const std::vector<float> xs = ballXByCycle(log.str());
        ASSERT_GE(xs.size(), row.x.size());
        for (std::size_t c = 0; c < row.x.size(); ++c)
            EXPECT_NEAR(xs[c], row.x[c], 0.006f) << "cycle " << c + 1;
    }
}

// After the first catch the run goes on for the share cycles to collect more catchers;
// the third catcher and any goalkeeper end it at once. Same-cycle catchers enter in slot
// order.
TEST_F(InterceptRace, SharedCyclesCollectLaterCatchers)
{
    const InterceptPlayer& table = probe(0);
    struct Runner
    {
        unsigned int catchCycle;
        bool goalie;
    };
    struct Row
    {
        const char* name;
        unsigned int shareCycles;
        std::vector<Runner> runners;     // slot order
        std::vector<unsigned int> slots; // expected catchers, in catch order
        std::vector<unsigned int> times;
    };
    const Row rows[] = {
        {"two cycles: 3, 4, 5 join, the third ends", 2, {{3, false}, {4, false}, {5, false}, {6, false}}, {0, 1, 2}, {3, 4, 5}},
        {"two cycles: 6 comes too late", 2, {{3, false}, {6, false}}, {0}, {3}},
        {"two cycles: 5 joins", 2, {{3, false}, {5, false}}, {0, 1}, {3, 5}},
        {"three cycles: 6 joins", 3, {{3, false}, {6, false}}, {0, 1}, {3, 6}},
        {"one cycle", 1, {{4, false}, {5, false}, {6, false}}, {0, 1}, {4, 5}},
        {"no share cycles: same cycle only", 0, {{3, false}, {3, false}, {4, false}}, {0, 1}, {3, 3}},
        {"same cycle in slot order", 2, {{5, false}, {3, false}, {3, false}}, {1, 2, 0}, {3, 3, 5}},
        {"goalkeeper first ends the race", 2, {{3, true}, {4, false}}, {0}, {3}},
        {"goalkeeper second ends the race", 2, {{3, false}, {4, true}, {4, false}}, {0, 1}, {3, 4}},
    };
    const Point ballPos(0.0f, 0.0f);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        race.startSession(0, nullptr, nullptr);
        race.setShareCycles(row.shareCycles);
        race.setVirtualBall(ballAt(ballPos, Vector(0.0f, 0.0f)));
        for (unsigned int k = 0; k < row.runners.size(); ++k)
        {
            const Player& runner =
                opponentOnRay(k + 2, ballPos, 40.0f * static_cast<float>(k),
                              catchDistance(table, row.runners[k].catchCycle), row.runners[k].goalie);
            race.addPlayer(runner, false, false, true);
        }
        race.run();
        ASSERT_EQ(race.getCheckedPlayersNum(), row.slots.size());
        for (unsigned int k = 0; k < row.slots.size(); ++k)
        {
            EXPECT_EQ(race.getCheckedInterPlayer(k), race.getInterPlayer(row.slots[k])) << "catcher " << k;
            EXPECT_EQ(race.getCheckedInterPlayer(k)->getInterTime(), row.times[k]) << "catcher " << k;
        }
        EXPECT_EQ(race.getFastestPlayerNum(), row.slots[0]);
        EXPECT_EQ(race.getFastestOppPlayerNum(), row.slots[0]);
        EXPECT_FALSE(race.existFastestTmmPlayer());
        for (unsigned int k = 0; k < 11; ++k)
            wm->setFullPlayer(TI_OPP, k).setGoalie(false);
    }
}

// The blocked player's arrival only redirects the ball (velocity blockedBallVel, no
// decay); it is no catcher and starts no share timer.
TEST_F(InterceptRace, BlockedRunnerOnlyRedirectsTheBall)
{
    const InterceptPlayer& table = probe(0);
    const Point ballPos(0.0f, 0.0f);
    const Player& blocker = opponentOnRay(2, ballPos, 90.0f, catchDistance(table, 2));
    // Far down the x axis, facing the ball: it gets the redirected ball much later.
    const Player& catcher = opponentOnRay(3, ballPos, 0.0f, 12.0f);

    race.startSession(0, nullptr, &blocker);
    race.setBlockedBallVel(Vector(1.0f, 0.0f));
    race.setVirtualBall(ballAt(ballPos, Vector(0.0f, 0.0f)));
    race.addPlayer(blocker, false, true, true);
    race.addPlayer(catcher, false, false, true);
    race.run();

    const InterceptPlayer& blockRunner = *race.getInterPlayer(0);
    EXPECT_TRUE(blockRunner.isBlocked());
    EXPECT_TRUE(blockRunner.isCatchBall());
    EXPECT_EQ(blockRunner.getInterTime(), 2u);
    ASSERT_EQ(race.getCheckedPlayersNum(), 1u);
    EXPECT_EQ(race.getFastestPlayer(), &catcher);
    // Caught well after cycle 4, when a share timer started by the blocker would have ended
    // the run.
    EXPECT_GT(race.getFastestInterPlayer()->getInterTime(), 4u);
    EXPECT_FLOAT_EQ(race.getVirtualBall().getDecay(), 1.0f);
    EXPECT_FLOAT_EQ(race.getVirtualBall().getVel().getX(), 1.0f);
    EXPECT_FLOAT_EQ(race.getVirtualBall().getVel().getY(), 0.0f);
}

// The catcher table of the main log: team, number and catch cycle per catcher.
TEST_F(InterceptRace, LogsTheCatcherTable)
{
    makeWorldModel(SIDE_LEFT, 7);
    SetUpScene(Point(-40.0f, -30.0f), 0.0f);
    const Point ballPos(5.0f, 5.0f);

    // The agent (teammate settings, still ball) and opponent 3 on their own rays.
    InterceptCalculate tables;
    tables.startSession(0, nullptr, nullptr);
    tables.setVirtualBall(ballAt(ballPos, Vector(0.0f, 0.0f)));
    tables.addPlayer(wm->getBody(), false, false, true);
    const InterceptPlayer& agentTable = *tables.getInterPlayer(0);
    Body& body = wm->setBody();
    body.setPos() = Vector(ballPos.x - catchDistance(agentTable, 4), ballPos.y);
    body.setBodyDir(0.0f);
    const Player& opponent = opponentOnRay(3, ballPos, 90.0f, catchDistance(probe(0), 5));

    race.startSession(0, nullptr, nullptr);
    race.setVirtualBall(ballAt(ballPos, Vector(0.0f, 0.0f)));
    race.addPlayer(wm->getBody(), false, false, true);
    race.addPlayer(opponent, false, false, true);
    race.run();

    MainLogCapture log;
    race.logCheckedPlayers();
    const std::vector<std::string> expected = {
        "InterceptCalculate checked players:",
        "\t0: 0 7 4",
        "\t1: 1 3 5",
    };
    EXPECT_EQ(log.lines(), expected);
}

// The race has room for 65 runners: one more is refused and logged, the table untouched.
TEST_F(InterceptRace, RefusesARunnerBeyondItsRoom)
{
    const Player& runner = opponentOnRay(2, Point(0.0f, 0.0f), 0.0f, 10.0f);
    race.startSession(0, nullptr, nullptr);
    race.setVirtualBall(ballAt(Point(0.0f, 0.0f), Vector(0.0f, 0.0f)));
    for (unsigned int i = 0; i < InterceptCalculate::MAX_PLAYERS; ++i)
        ASSERT_TRUE(race.addPlayer(runner, false, false, true)) << "runner " << i;
    MainLogCapture log;
    EXPECT_FALSE(race.addPlayer(runner, false, false, true));
    EXPECT_EQ(race.getPlayersNum(), InterceptCalculate::MAX_PLAYERS);
    EXPECT_TRUE(log.contains("no room")) << log.str();
    race.run();
    EXPECT_TRUE(race.existFastestPlayer());
}

// A run ends when a runnerless ball stops, when the ball is more than 4 m outside the
// field (play mode 5) or after cycle 96.
TEST_F(InterceptRace, RunEndsAsTheBallRequires)
{
    struct Row
    {
        const char* name;
        Point pos;
        Vector vel;
        float decay;
        const char* finish;
        PlayMode playMode;
    };
    const Row rows[] = {
        {"still ball inside", Point(0.0f, 0.0f), Vector(0.0f, 0.0f), 0.94f,
         "*** Finish : Ownerless ball in the field ***", PLAY_ON},
        {"exactly 4 m outside is not out", Point(56.5f, 0.0f), Vector(0.0f, 0.1f), 0.94f,
         "*** Finish : Ownerless ball in the field ***", PLAY_ON},
        {"just beyond 4 m outside", Point(56.51f, 0.0f), Vector(0.0f, 0.1f), 0.94f,
         "*** Finish : The ball goes out ***", KICK_OFF_OPP},
        {"kicked out over the goal line", Point(40.0f, 0.0f), Vector(3.0f, 0.0f), 0.94f,
         "*** Finish : The ball goes out ***", KICK_OFF_OPP},
        {"rolling without decay", Point(0.0f, 0.0f), Vector(0.1f, 0.0f), 1.0f,
         "*** Finish : interceptCycles overflow ***", PLAY_ON},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        MainLogCapture log;
        Ball ball = ballAt(row.pos, row.vel);
        ball.setDecay(row.decay);
        race.startSession(0, nullptr, nullptr);
        race.setLogging(true);
        race.setVirtualBall(ball);
        race.run();
        EXPECT_FALSE(race.existFastestPlayer());
        EXPECT_EQ(race.getPlayMode(), row.playMode);
        EXPECT_EQ(log.lines().back(), row.finish);
        if (row.decay == 1.0f)
        {
            EXPECT_TRUE(log.contains("Time: 96 - ")) << "the last cycle is 96";
        }
        EXPECT_FALSE(log.contains("Time: 97 - "));
    }
}

// The reach tables: who dashes how hard before reacting, the turn cycle, the kicker.
TEST_F(InterceptRace, ReachTablesFollowTheReaction)
{
    const Point ballPos(0.0f, 0.0f);
    const Player& opponent = opponentOnRay(2, ballPos, 0.0f, 10.0f);
    const Player& teammate = placeFull(TI_TMM, 5, Point(0.0f, 10.0f), 0.0f);
    struct Row
    {
        const char* name;
        unsigned int kickCycles;
        const Player* player;
        bool kicker;
        unsigned int react;      // cycles before the fast dashes
        bool dashesBeforeReact;  // slow or direct dashes before reacting
    };
    const Row rows[] = {
        {"kicker, 1 kick cycle", 1, &opponent, true, 1, false},
        {"kicker, 3 kick cycles", 3, &opponent, true, 3, false},
        {"teammate, kicked ball: 2 cycles see delay, no dash", 1, &teammate, false, 3, false},
        {"teammate, free ball", 0, &teammate, false, 0, true},
        {"opponent, kicked ball: direct dashes", 1, &opponent, false, 1, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        race.startSession(row.kickCycles, row.kicker ? row.player : nullptr, nullptr);
        race.setVirtualBall(ballAt(ballPos, Vector(0.0f, 0.0f)));
        race.addPlayer(*row.player, row.kicker, false, true);
        const InterceptPlayer& runner = *race.getInterPlayer(0);
        for (unsigned int i = 1; i <= row.react; ++i)
        {
            EXPECT_EQ(runner.getNoTurnDist(i) > 0.0f, row.dashesBeforeReact) << "no turn, cycle " << i;
            EXPECT_EQ(runner.getWithTurnDist(i) > 0.0f, row.dashesBeforeReact && !row.kicker)
                << "with turn, cycle " << i;
        }
        const unsigned int r = row.react;
        // Without a turn the fast dashes start at once; the turning runner loses a cycle.
        EXPECT_GT(runner.getNoTurnDist(r + 1), runner.getNoTurnDist(r));
        EXPECT_FLOAT_EQ(runner.getWithTurnDist(r + 1) - runner.getWithTurnDist(r),
                        runner.getWithTurnVel(r));
        EXPECT_GT(runner.getWithTurnDist(r + 2) - runner.getWithTurnDist(r + 1),
                  runner.getWithTurnVel(r + 1));
        // Speeds stay within the player's maximum.
        for (unsigned int i = 1; i < InterceptPlayer::TABLE_SIZE; ++i)
            ASSERT_LE(runner.getNoTurnDist(i) - runner.getNoTurnDist(i - 1),
                      row.player->getSpeedMax() + 1e-5f) << i;
    }
}

// A goalkeeper reaches the ball as far as the server's catch holds it inside its own
// penalty area, or anywhere when not limited to the area: the catch box, catchable_area_l
// long and catchable_area_w wide, turned off the ball's direction, holds a ball up to its
// far corner (a goalkeeper type without stretch).
TEST_F(InterceptRace, GoalkeeperRadiusDependsOnItsArea)
{
    const Body& body = wm->getBody();
    const float catchable = std::hypot(body.getCatchableAreaL(), body.getCatchableAreaW() / 2.0f);
    const float kickable = probe(0).getKickableRadius();
    struct Row
    {
        const char* name;
        TeamId team;
        Point pos;
        bool goalie;
        bool onlyInArea;
        float radius;
    };
    const Row rows[] = {
        {"our goalkeeper in our area", TI_TMM, Point(-45.0f, 5.0f), true, true, catchable},
        {"our goalkeeper outside it", TI_TMM, Point(-30.0f, 5.0f), true, true, kickable},
        {"our goalkeeper at the area's width", TI_TMM, Point(-45.0f, 19.6f), true, true, kickable},
        {"our goalkeeper outside, not limited", TI_TMM, Point(-30.0f, 5.0f), true, false, catchable},
        {"their goalkeeper in their area", TI_OPP, Point(45.0f, -5.0f), true, true, catchable},
        {"their goalkeeper in our area", TI_OPP, Point(-45.0f, -5.0f), true, true, kickable},
        {"field player in the area", TI_OPP, Point(45.0f, -5.0f), false, false, kickable},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const Player& player = placeFull(row.team, 6, row.pos, 0.0f, row.goalie);
        race.startSession(0, nullptr, nullptr);
        race.setVirtualBall(ballAt(Point(0.0f, 0.0f), Vector(0.0f, 0.0f)));
        race.addPlayer(player, false, false, row.onlyInArea);
        EXPECT_FLOAT_EQ(race.getInterPlayer(0)->getKickableRadius(), row.radius);
    }
}

// A ball on the runner's body axis, ahead or behind, is judged without a turn; any other,
// and any ball of a runner whose body direction is unknown, with the turn.
TEST_F(InterceptRace, BallOnTheBodyAxisNeedsNoTurn)
{
    const InterceptPlayer& table = probe(0);
    const float distance = catchDistance(table, 4);
    struct Row
    {
        const char* name;
        float bodyDir;           // ray from the ball at 0 degrees: the runner at +x
        bool withTurn;
    };
    const Row rows[] = {
        {"facing the ball", 180.0f, false},
        {"back to the ball", 0.0f, false},
        {"4 degrees off the axis", 184.0f, false},
        {"sideways", 90.0f, true},
        {"unknown body direction", InterceptPlayer::UNKNOWN_DIRECTION, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Player& runner = opponentOnRay(2, Point(0.0f, 0.0f), 0.0f, distance);
        runner.setBodyDir(row.bodyDir);
        race.startSession(0, nullptr, nullptr);
        race.setVirtualBall(ballAt(Point(0.0f, 0.0f), Vector(0.0f, 0.0f)));
        race.addPlayer(runner, false, false, true);
        race.run();
        ASSERT_TRUE(race.existFastestPlayer());
        const unsigned int time = race.getFastestInterPlayer()->getInterTime();
        if (row.withTurn)
            EXPECT_GT(time, 4u);
        else
            EXPECT_EQ(time, 4u);
    }
}

// The opponent queries over the runners of a run.
TEST_F(InterceptRace, OpponentQueriesOverTheRunners)
{
    const Point ballPos(0.0f, 0.0f);
    struct Row
    {
        const char* name;
        bool opponentCatches;
        bool withOpponents;
        float dist; // expected, NONE for none
        float dir;
    };
    const Row rows[] = {
        {"an opponent catches", true, true, 0.0f, 0.0f},
        {"no opponent runner", false, false, static_cast<float>(NONE), static_cast<float>(NONE)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        race.startSession(0, nullptr, nullptr);
        race.setVirtualBall(ballAt(ballPos, Vector(0.0f, 0.0f)));
        const Player& teammate = placeFull(TI_TMM, 4, Point(ballPos.x - 0.5f, ballPos.y), 0.0f);
        race.addPlayer(teammate, false, false, true);
        if (row.withOpponents)
            race.addPlayer(opponentOnRay(2, ballPos, 90.0f, 0.6f), false, false, true);
        race.run();
        ASSERT_TRUE(race.existFastestPlayer());
        EXPECT_EQ(race.existFastestOppPlayer(), row.opponentCatches);
        float dist = -1.0f;
        float dir = -1.0f;
        race.getNearestOppDistDirToFastest(dist, dir);
        EXPECT_FLOAT_EQ(dist, row.dist);
        EXPECT_FLOAT_EQ(dir, row.dir);
    }

    // The nearest opponent that does not catch: rated by its distance to the intercept point
    // less the distance it ran; direction from the point.
    race.startSession(0, nullptr, nullptr);
    race.setVirtualBall(ballAt(ballPos, Vector(0.0f, 0.0f)));
    const Player& teammate = placeFull(TI_TMM, 4, Point(-0.5f, 0.0f), 0.0f);
    race.addPlayer(teammate, false, false, true);
    race.addPlayer(opponentOnRay(2, ballPos, 90.0f, 20.0f), false, false, true);
    race.addPlayer(opponentOnRay(3, ballPos, 180.0f, 15.0f), false, false, true);
    race.run();
    ASSERT_TRUE(race.existFastestTmmPlayer());
    float dist = 0.0f;
    float dir = 0.0f;
    race.getNearestOppDistDirToFastest(dist, dir);
    EXPECT_NEAR(dist, 15.0f - race.getInterPlayer(2)->getDashDist(), 1e-4f);
    EXPECT_NEAR(dir, 180.0f, 1e-3f);

    // Counting opponent runners up to and between lines: (smaller, larger].
    struct Count
    {
        float x1;
        float x2;
        unsigned int between;
    };
    const Count counts[] = {
        {-20.0f, 20.0f, 2}, {20.0f, -20.0f, 2}, {-15.0f, 5.0f, 1}, {-15.01f, -15.0f, 1},
        {-15.0f, -14.0f, 0}, {5.0f, 5.0f, 0},
    };
    for (const Count& count : counts)
        EXPECT_EQ(race.getOppPlayersBetweenLines(count.x1, count.x2), count.between)
            << count.x1 << " " << count.x2;
    EXPECT_EQ(race.getOppPlayersBeforeLine(-15.0f), 1u);
    EXPECT_EQ(race.getOppPlayersBeforeLine(-15.01f), 0u);
}

// The world model's runners: the agent first, then valid full players teammate/opponent
// alternately by number, then the half players; the agent never twice.
TEST_F(InterceptRace, WorldModelRunnersInTheirOrder)
{
    makeWorldModel(SIDE_LEFT, 3);
    SetUpScene(Point(-10.0f, 0.0f), 0.0f);
    placeBall(Point(0.0f, 0.0f), Vector(0.0f, 0.0f));
    const Player& tmm2 = placeFull(TI_TMM, 2, Point(-20.0f, 5.0f), 0.0f);
    const Player& opp2 = placeFull(TI_OPP, 2, Point(20.0f, 5.0f), 0.0f);
    const Player& tmm5 = placeFull(TI_TMM, 5, Point(-20.0f, -5.0f), 0.0f);
    Player& half = wm->setHalfPlayer(TI_OPP, 0);
    placePlayer(half, Point(10.0f, 10.0f), 1.0f, 0);
    Player& invalid = wm->setHalfPlayer(TI_TMM, 0);
    placePlayer(invalid, Point(10.0f, -10.0f), 9.0f, 0);

    race.startSession(0, nullptr, nullptr);
    race.updateByWorldModel(wm.get(), false, false, false);
    const Player* expected[] = {&wm->getBody(), &tmm2, &opp2, &tmm5, &half};
    ASSERT_EQ(race.getPlayersNum(), 5u);
    for (unsigned int i = 0; i < 5; ++i)
        EXPECT_EQ(race.getInterPlayer(i)->getPlayer(), expected[i]) << "slot " << i;

    race.startSession(0, nullptr, nullptr);
    race.updateByWorldModel(wm.get(), true, false, true);
    ASSERT_EQ(race.getPlayersNum(), 2u);
    EXPECT_EQ(race.getInterPlayer(0)->getPlayer(), &tmm2);

    // The kicker is found by identity and runs as the kicker.
    race.startSession(1, &wm->getBody(), nullptr);
    race.updateByWorldModel(wm.get(), false, false, false);
    EXPECT_TRUE(race.getInterPlayer(0)->isKicking());
    EXPECT_FALSE(race.getInterPlayer(1)->isKicking());
}

// A runner's head start from its position error: teammates behind, opponents ahead.
TEST_F(InterceptRace, PositionErrorGivesHeadStartOrHandicap)
{
    struct Row
    {
        TeamId team;
        unsigned int kickCycles;
        float rate;
    };
    const Row rows[] = {{TI_TMM, 0, -0.3f}, {TI_TMM, 1, -0.75f}, {TI_OPP, 0, 0.3f}, {TI_OPP, 1, 0.5f}};
    for (const Row& row : rows)
    {
        Player& player = placeFull(row.team, 8, Point(5.0f, 5.0f), 0.0f);
        player.setPosDeviation(2.0f);
        race.startSession(row.kickCycles, nullptr, nullptr);
        race.setVirtualBall(ballAt(Point(0.0f, 0.0f), Vector(0.0f, 0.0f)));
        race.addPlayer(player, false, false, true);
        EXPECT_FLOAT_EQ(race.getInterPlayer(0)->getNoTurnDist(0), 2.0f * row.rate)
            << "team " << row.team << " kick cycles " << row.kickCycles;
    }
}

using InterceptRaceDeathTest = InterceptRace;

// A player of unknown team can only be added as the kicker.
TEST_F(InterceptRaceDeathTest, UnknownTeamRunnerStopsTheProcess)
{
    Player& stranger = wm->setQuarterPlayer(0);
    stranger.setTeamId(TI_UNKNOWN);
    race.startSession(0, nullptr, nullptr);
    EXPECT_DEATH(race.addPlayer(stranger, false, false, true),
                 "Assertion failed: \\(0\\), file InterceptCalculate, function "
                 "InterceptCalculate::addPlayer");
    EXPECT_TRUE(race.addPlayer(stranger, true, false, true));
}

} // namespace
