// The trial kicks of a kickable cycle: the grid, the kicks along the body, which trials are
// raced, what each race finds, and who owns the trials.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PredictionScene.h"
#include "foundation/Degree.h"
#include "skills/KickToDirectionVelocity.h"
#include "worldmodel/KickCalculate.h"
#include "worldmodel/KickInterceptCalculate.h"

namespace
{
using prediction::PredictionScene;

constexpr unsigned int NONE = KickInterceptCalculate::NONE;

class TrialKicks : public PredictionScene
{
protected:
    void SetUp() override
    {
        PredictionScene::SetUp();
        calculate.init();
        placeAgent(Point(0.0f, 0.0f));
    }

    // The agent at `pos` facing 0 degrees with the ball touching it straight ahead, at
    // rest. The view parts at -40, 0 and 40 degrees were seen this cycle, all others 7
    // cycles ago, so that the directions from -55 to 60 degrees count as seen within 5
    // cycles (a direction takes its age from the first part in index order within 22
    // degrees: 60 from the fresh part at 40, -60 from the old one at -80).
    void placeAgent(Point pos)
    {
        SetUpScene(pos, 0.0f);
        const Body& body = wm->getBody();
        placeBall(Point(pos.x + body.getSize() + wm->getBall().getSize(), pos.y), Vector(0.0f, 0.0f));
        ageView(7);
        seeTowards(0.0f);
    }

    static bool seenLately(float direction) { return direction >= -55.0f && direction <= 60.0f; }

    // Grid trial of this power (20 to 100) and direction (a multiple of 5 degrees).
    static unsigned int gridTrial(float power, float direction)
    {
        const unsigned int dirIndex =
            static_cast<unsigned int>(std::lround(Degree::absoluteAngle(direction) / 5.0f)) % 72;
        return dirIndex * 5 + static_cast<unsigned int>(std::lround(power / 20.0f)) - 1;
    }

    KickCalculate calculate;
};

// Before the first update nothing is valid.
TEST_F(TrialKicks, NothingIsValidBeforeTheFirstUpdate)
{
    KickCalculate fresh;
    EXPECT_FALSE(fresh.isInited());
    EXPECT_EQ(fresh.getSimulatesNum(), 0u);
    EXPECT_EQ(fresh.getSimulate(0), nullptr);
    fresh.init();
    EXPECT_TRUE(fresh.isInited());
    EXPECT_FALSE(fresh.isValid());
    ASSERT_EQ(fresh.getSimulatesNum(), KickCalculate::SIMULATES_NUM);
    for (unsigned int i = 0; i < fresh.getSimulatesNum(); ++i)
    {
        EXPECT_FALSE(fresh.getSimulate(i)->isValid()) << "trial " << i;
        EXPECT_EQ(fresh.getSimulate(i)->getKickCommand(), nullptr) << "trial " << i;
    }
    EXPECT_EQ(fresh.getSimulate(KickCalculate::SIMULATES_NUM), nullptr);
}

// The 363 trials of a kickable ball: 5 powers in 72 directions, then 0.75, 1.0 and 1.25
// metres per cycle along the body. Trials toward directions not seen for more than 5
// cycles (here: beyond -55 to 60 degrees off the body) are not raced.
TEST_F(TrialKicks, ThreeHundredSixtyThreeTrialsOfAKickableBall)
{
    wm->setCurTime(42);
    calculate.update(wm.get());
    EXPECT_TRUE(calculate.isValid());
    EXPECT_EQ(calculate.getUpdateTime(), 42u);
    ASSERT_EQ(calculate.getSimulatesNum(), 363u);

    struct Row
    {
        unsigned int trial;
        float power;
        float direction;
        bool valid;
    };
    std::vector<Row> rows;
    for (unsigned int i = 0; i < 360; ++i)
    {
        const float direction = Degree::normalizeAngle(5.0f * static_cast<float>(i / 5));
        rows.push_back({i, 20.0f * static_cast<float>(i % 5 + 1), direction, seenLately(direction)});
    }
    // Spot checks of the grid's order.
    const Row named[] = {
        {0, 20.0f, 0.0f, true},      {4, 100.0f, 0.0f, true},    {5, 20.0f, 5.0f, true},
        {60, 20.0f, 60.0f, true},    {65, 20.0f, 65.0f, false},  {180, 20.0f, 180.0f, false},
        {300, 20.0f, -60.0f, false}, {305, 20.0f, -55.0f, true}, {359, 100.0f, -5.0f, true},
    };
    for (const Row& row : named)
    {
        EXPECT_EQ(rows[row.trial].power, row.power) << "trial " << row.trial;
        EXPECT_EQ(rows[row.trial].direction, row.direction) << "trial " << row.trial;
        EXPECT_EQ(rows[row.trial].valid, row.valid) << "trial " << row.trial;
    }

    for (const Row& row : rows)
    {
        const KickInterceptCalculate& trial = *calculate.getSimulate(row.trial);
        ASSERT_NE(trial.getKickCommand(), nullptr) << "trial " << row.trial;
        EXPECT_EQ(trial.getKickCommand()->getPower(), row.power) << "trial " << row.trial;
        EXPECT_EQ(trial.getKickCommand()->getDirection(), row.direction) << "trial " << row.trial;
        EXPECT_EQ(trial.getKickCommand()->getCreator(), AT_KICK_CALCULATE) << "trial " << row.trial;
        EXPECT_EQ(trial.isValid(), row.valid) << "trial " << row.trial;
        // The ball right after the kick travels in the body direction plus the kick's.
        EXPECT_NEAR(Degree::getDeltaAngle(trial.getFirstBall().getVel().getDirection(), row.direction),
                    0.0f, 1e-3f) << "trial " << row.trial;
        if (row.valid)
        {
            EXPECT_EQ(trial.getKickPlayer(), &wm->getBody()) << "trial " << row.trial;
        }
    }

    // Along the body: the kick skill's own kicks, all possible for a ball touching the body.
    const float speeds[] = {0.75f, 1.0f, 1.25f};
    for (unsigned int k = 0; k < 3; ++k)
    {
        const KickInterceptCalculate& trial = *calculate.getSimulate(360 + k);
        KickToDirectionVelocity skill(AT_KICK_CALCULATE, 0.0f, speeds[k], wm->getBall(), wm->getBody(), 0.0f);
        const std::unique_ptr<KickCommand> expected(skill.getCommand());
        ASSERT_TRUE(trial.isValid()) << "trial " << 360 + k;
        ASSERT_NE(trial.getKickCommand(), nullptr);
        EXPECT_FLOAT_EQ(trial.getKickCommand()->getPower(), expected->getPower()) << "trial " << 360 + k;
        EXPECT_FLOAT_EQ(trial.getKickCommand()->getDirection(), expected->getDirection());
        EXPECT_NEAR(trial.getFirstBall().getVel().getMagnitude(), speeds[k], 1e-4f) << "trial " << 360 + k;
    }
}

// A kick along the body that needs more than power 100 leaves its trial invalid while the
// slower ones are raced.
TEST_F(TrialKicks, ImpossibleKickAlongTheBodyIsInvalid)
{
    const Body& body = wm->getBody();
    const float edge = wm->getBall().getSize() + body.getKickableMargin() + body.getSize();
    // At the kickable edge straight behind, rolling backwards: half the kick's effect, and
    // 1.55 metres per cycle to change for 1.25.
    placeBall(Point(-edge, 0.0f), Vector(-0.3f, 0.0f));
    calculate.update(wm.get());
    EXPECT_TRUE(calculate.getSimulate(360)->isValid());
    EXPECT_TRUE(calculate.getSimulate(361)->isValid());
    EXPECT_FALSE(calculate.getSimulate(362)->isValid());
}

// What the race of a trial finds, in small scenes.
TEST_F(TrialKicks, EachTrialKnowsWhoGetsTheBall)
{
    struct Placed
    {
        TeamId team;
        unsigned int number;
        Point pos;
        float bodyDir;
    };
    enum class First
    {
        AGENT,
        TEAMMATE,
        OPPONENT,
        NOBODY,
        ANYBODY
    };
    struct Row
    {
        const char* name;
        Point agent;
        std::vector<Placed> players;
        unsigned int trial;
        bool valid;
        First first;
        int interTime;          // -1: not checked
        float nearestDist;      // -1: not checked
        float nearestDir;
        int passed;             // -1: not checked
        PlayMode playMode;
    };
    const Placed teammate9{TI_TMM, 9, Point(10.0f, 10.0f), -135.0f};
    const Placed opponent6{TI_OPP, 6, Point(15.0f, -5.0f), 180.0f};
    const Row rows[] = {
        // Power 20 straight ahead: the ball stays within the agent's reach in cycle 1. The
        // opponent is rated by its distance to (0.925, 0) less the 0.378 m it ran by cycle 2.
        {"weak kick: the agent catches its own kick", Point(0.0f, 0.0f), {opponent6}, gridTrial(20, 0),
         true, First::AGENT, 1, 14.559f, -19.56f, 0, PLAY_ON},
        {"toward the teammate", Point(0.0f, 0.0f), {teammate9, opponent6}, gridTrial(60, 45), true,
         First::TEAMMATE, -1, -1.0f, 0.0f, -1, PLAY_ON},
        {"hard at the opponent", Point(0.0f, 0.0f), {teammate9, opponent6}, gridTrial(100, -20), true,
         First::OPPONENT, -1, 0.0f, 0.0f, -1, PLAY_ON},
        {"no opponent runner", Point(0.0f, 0.0f), {teammate9}, gridTrial(20, 0), true, First::AGENT, 1,
         static_cast<float>(NONE), static_cast<float>(NONE), 0, PLAY_ON},
        {"over the goal line: nobody", Point(45.0f, 0.0f), {{TI_OPP, 6, Point(0.0f, 20.0f), 0.0f}},
         gridTrial(100, 0), true, First::NOBODY, -1, 65535.0f, 180.0f, 0, KICK_OFF_OPP},
        {"past two opponents", Point(0.0f, 0.0f),
         {{TI_OPP, 6, Point(5.0f, 20.0f), 0.0f}, {TI_OPP, 7, Point(15.0f, -20.0f), 0.0f}},
         gridTrial(100, 0), true, First::ANYBODY, -1, -1.0f, 0.0f, 2, PLAY_ON},
        {"toward a direction not seen lately", Point(0.0f, 0.0f), {opponent6}, gridTrial(20, 90), false,
         First::NOBODY, -1, -1.0f, 0.0f, -1, PLAY_ON},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        for (unsigned int i = 0; i < 11; ++i)
        {
            wm->setFullPlayer(TI_OPP, i).setValidPosDeviation(20.0f);
            if (i + 1 != wm->getBody().getUniNum())
                wm->setFullPlayer(TI_TMM, i).setValidPosDeviation(20.0f);
        }
        placeAgent(row.agent);
        for (const Placed& placed : row.players)
            placeFull(placed.team, placed.number, placed.pos, placed.bodyDir);
        calculate.update(wm.get());

        const KickInterceptCalculate& trial = *calculate.getSimulate(row.trial);
        ASSERT_EQ(trial.isValid(), row.valid);
        if (!row.valid)
            continue;
        const Player* first = trial.getFastestPlayer();
        switch (row.first)
        {
        case First::AGENT:
            EXPECT_EQ(first, &wm->getBody());
            break;
        case First::TEAMMATE:
            EXPECT_EQ(first, &wm->getFullPlayer(TI_TMM, 8));
            EXPECT_FALSE(trial.existFastestOppPlayer());
            break;
        case First::OPPONENT:
            EXPECT_EQ(first, &wm->getFullPlayer(TI_OPP, 5));
            EXPECT_EQ(trial.getFastestOppPlayerNum(), 0u);
            break;
        case First::NOBODY:
            EXPECT_FALSE(trial.existFastestPlayer());
            EXPECT_EQ(trial.getCheckedPlayersNum(), 0u);
            break;
        case First::ANYBODY:
            ASSERT_TRUE(trial.existFastestPlayer());
            EXPECT_GT(trial.getFastestInterPlayer()->getInterPoint().x, 15.0f);
            break;
        }
        if (row.interTime >= 0)
        {
            ASSERT_TRUE(trial.existFastestPlayer());
            EXPECT_EQ(trial.getFastestInterPlayer()->getInterTime(), static_cast<unsigned int>(row.interTime));
        }
        if (row.nearestDist >= 0.0f)
        {
            EXPECT_NEAR(trial.getNearestOppToFastestDist(), row.nearestDist, 0.02f);
            EXPECT_NEAR(trial.getNearestOppToFastestDir(), row.nearestDir, 0.1f);
        }
        if (row.passed >= 0)
        {
            EXPECT_EQ(trial.getPassedOppPlayers(), static_cast<unsigned int>(row.passed));
        }
        EXPECT_EQ(trial.getPlayMode(), row.playMode);
        // The first catcher is the first of the saved catchers, and only valid ones exist.
        if (trial.existFastestPlayer())
        {
            EXPECT_EQ(trial.getFastestPlayerNum(), 0u);
            EXPECT_EQ(trial.getCheckedListNum(*first), 0u);
            EXPECT_TRUE(trial.isFastestPlayer(*first));
            EXPECT_EQ(trial.getTmmCheckedPlayersNum() + trial.getOppCheckedPlayersNum(),
                      trial.getCheckedPlayersNum());
        }
    }
}

// A trial that becomes invalid keeps its earlier results, which count for nothing.
TEST_F(TrialKicks, InvalidTrialKeepsItsEarlierResults)
{
    calculate.update(wm.get());
    const KickInterceptCalculate& trial = *calculate.getSimulate(gridTrial(20, 0));
    ASSERT_TRUE(trial.isValid());
    ASSERT_TRUE(trial.existFastestPlayer());
    ageView(6);
    calculate.update(wm.get());
    EXPECT_FALSE(trial.isValid());
    EXPECT_TRUE(trial.existFastestPlayer());
    for (unsigned int i = 0; i < calculate.getSimulatesNum(); ++i)
        EXPECT_FALSE(calculate.getSimulate(i)->isValid()) << "trial " << i;
}

// The trials have one owner: a copy carries them to read and never frees or updates them.
TEST_F(TrialKicks, CopyCarriesTheTrialsWithoutOwningThem)
{
    calculate.update(wm.get());
    ASSERT_TRUE(calculate.ownsSimulates());
    {
        KickCalculate copy(calculate);
        EXPECT_FALSE(copy.ownsSimulates());
        EXPECT_TRUE(copy.isValid());
        EXPECT_EQ(copy.getSimulatesNum(), 363u);
        EXPECT_EQ(copy.getSimulate(7), calculate.getSimulate(7));

        MainLogCapture log;
        copy.update(wm.get());
        EXPECT_TRUE(log.contains("refused")) << log.str();

        KickCalculate reused;
        reused.init();
        reused = copy;
        EXPECT_FALSE(reused.ownsSimulates());
        EXPECT_EQ(reused.getSimulate(0), calculate.getSimulate(0));
        // Assigning a carrier of its own trials back to the owner keeps them owned.
        calculate = reused;
        EXPECT_TRUE(calculate.ownsSimulates());
        calculate = calculate;
        EXPECT_TRUE(calculate.ownsSimulates());
    }
    // The copies are gone; the owner's trials are intact and still update.
    EXPECT_TRUE(calculate.getSimulate(0)->isValid());
    calculate.update(wm.get());
    EXPECT_TRUE(calculate.getSimulate(0)->isValid());
}

// The same race is reused from update to update: the trials' results stay consistent.
TEST_F(TrialKicks, RepeatedUpdatesGiveTheSameResults)
{
    placeFull(TI_OPP, 6, Point(15.0f, -5.0f), 180.0f);
    calculate.update(wm.get());
    std::vector<unsigned int> times;
    for (unsigned int i = 0; i < calculate.getSimulatesNum(); ++i)
    {
        const KickInterceptCalculate& trial = *calculate.getSimulate(i);
        times.push_back(trial.isValid() && trial.existFastestPlayer()
                            ? trial.getFastestInterPlayer()->getInterTime() : NONE);
    }
    calculate.update(wm.get());
    for (unsigned int i = 0; i < calculate.getSimulatesNum(); ++i)
    {
        const KickInterceptCalculate& trial = *calculate.getSimulate(i);
        const unsigned int time = trial.isValid() && trial.existFastestPlayer()
                                      ? trial.getFastestInterPlayer()->getInterTime() : NONE;
        EXPECT_EQ(time, times[i]) << "trial " << i;
    }
}

// Neighbours by direction: the first trials of another power 5 degrees either side.
TEST_F(TrialKicks, NeighboursByDirection)
{
    calculate.update(wm.get());
    struct Row
    {
        unsigned int index;
        unsigned int first;
        unsigned int second;
    };
    const Row rows[] = {
        {gridTrial(60, 5), gridTrial(20, 10), gridTrial(20, 0)},
        {gridTrial(20, 0), gridTrial(40, 5), gridTrial(40, -5)},
        {gridTrial(100, 180), gridTrial(20, -175), gridTrial(20, 175)},
        {363, NONE, NONE},
    };
    for (const Row& row : rows)
    {
        unsigned int first = 0;
        unsigned int second = 0;
        calculate.getNeighboursByDir(row.index, first, second);
        EXPECT_EQ(first, row.first) << "trial " << row.index;
        EXPECT_EQ(second, row.second) << "trial " << row.index;
    }
}

} // namespace
