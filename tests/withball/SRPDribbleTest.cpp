// The second dribble: rating of the trial kicks, the goal parabola it kicks along, the
// value it returns and the re-tagged command it hands over.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "DribbleScene.h"
#include "protocol/KickCommand.h"
#include "skills/KickToPointVelocity.h"
#include "withball/SRPDribble.h"

namespace
{
using dribbletest::DribbleScene;

// Opens the dribble's inner steps to the tests.
class SRPDribbleProbe : public SRPDribble
{
public:
    using SRPDribble::getNextBallPos;
    using SRPDribble::SRPDribble;

    float alpha(unsigned int k) const { return alphas[k]; }
    float term(unsigned int t, unsigned int i) const { return termValues[t][i]; }
    float bodyTime(unsigned int i) const { return bodyInterTimes[i]; }
    float oppTime(unsigned int i) const { return oppInterTimes[i]; }
};

// The second dribble in a scene of its own.
class SRPDribbleTest : public DribbleScene
{
protected:
    void SetUp() override
    {
        DribbleScene::SetUp();
        dribble = std::make_unique<SRPDribbleProbe>(wm.get());
    }

    // The agent at `pos` facing 0 with the ball touching it ahead, every direction seen,
    // and the trial kicks computed.
    void placeKickable(Point pos)
    {
        placeAgentWithBall(pos, 0.0f, Point(0.5f, 0.0f));
        wm->updateCurKickCalculate();
    }

    std::unique_ptr<SRPDribbleProbe> dribble;
};

// What the dribble returns: 10000 for a good dribble with the box ahead free, the rating
// itself when an opponent stands in the box, -10000 for a poor best rating.
TEST_F(SRPDribbleTest, ValueByRatingAndTheBoxAhead)
{
    struct Case
    {
        const char* name;
        unsigned int post;
        Point agent;
        bool withOpponent;
        Point opponent;
        float value; // 0: the best rating itself, above 15
        bool defenceLine; // two opponents far ahead make an offside line at x 40
    };
    const Case cases[] = {
        {"free field", 1, Point(30.0f, 0.0f), false, Point(), 10000.0f, false},
        {"opponent in the box ahead", 1, Point(30.0f, 0.0f), true, Point(40.0f, 0.0f), 0.0f, false},
        {"opponent beside the box", 1, Point(30.0f, 0.0f), true, Point(40.0f, 10.0f), 10000.0f,
         false},
        {"opponent in the way", 1, Point(30.0f, 0.0f), true, Point(34.0f, 1.0f), -10000.0f, false},
        {"ball beyond x 46", 1, Point(47.0f, 0.0f), false, Point(), -10000.0f, false},
        // Behind x 25, before the offside line, only the wingers dribble on their wing.
        {"before the line, beyond x 25", 9, Point(26.0f, 20.0f), false, Point(), 10000.0f, true},
        {"before the line, centre forward", 9, Point(10.0f, 20.0f), false, Point(), -10000.0f, true},
        {"before the line, left winger up", 6, Point(10.0f, 20.0f), false, Point(), 10000.0f, true},
        {"before the line, left winger down", 6, Point(10.0f, -20.0f), false, Point(), -10000.0f,
         true},
        {"before the line, right winger up", 7, Point(10.0f, 20.0f), false, Point(), -10000.0f, true},
        {"before the line, right winger down", 7, Point(10.0f, -20.0f), false, Point(), 10000.0f,
         true},
        {"past the line", 9, Point(10.0f, 20.0f), false, Point(), 10000.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        makeWorldModel(SIDE_LEFT, c.post);
        library = std::make_unique<Library>(wm.get(), CONFIGS_DIR "/Formation.conf");
        dribble = std::make_unique<SRPDribbleProbe>(wm.get());
        setStamina(8000.0f);
        ASSERT_EQ(wm->getBody().getPostNum(), c.post);
        if (c.withOpponent)
            placeFull(TI_OPP, 3, c.opponent, 180.0f);
        if (c.defenceLine)
        {
            placeFull(TI_OPP, 4, Point(40.0f, -5.0f), 180.0f);
            placeFull(TI_OPP, 5, Point(42.0f, 5.0f), 180.0f);
        }
        placeKickable(c.agent);
        const float value = dribble->getValue(*library);
        if (c.value == 0.0f)
        {
            EXPECT_GE(value, 15.0f);
            EXPECT_LT(value, 10000.0f);
            EXPECT_FLOAT_EQ(value, dribble->getRating(static_cast<unsigned int>(dribble->getBestIndex())));
        }
        else
        {
            EXPECT_EQ(value, c.value);
        }
    }
}

// The kick goes to the goal parabola's point at 0.9 when tired, 0.95 with their number 1
// within 18 m, else 1.1; execute hands it over re-tagged as this dribble's.
TEST_F(SRPDribbleTest, KicksAlongTheParabolaWithSpeedByStaminaAndGoalie)
{
    struct Case
    {
        const char* name;
        float stamina;
        bool withGoalie;
        Point goalie;
        Point agent;
        float speed;
    };
    const Case cases[] = {
        {"fresh", 8000.0f, false, Point(), Point(30.0f, 0.0f), 1.1f},
        {"stamina exactly 3000", 3000.0f, false, Point(), Point(30.0f, 0.0f), 0.9f},
        {"their number 1 within 18 m", 8000.0f, true, Point(20.0f, -14.0f), Point(30.0f, 0.0f), 0.95f},
        {"their number 1 farther", 8000.0f, true, Point(20.0f, -16.0f), Point(30.0f, 0.0f), 1.1f},
        {"off the centre line", 8000.0f, false, Point(), Point(30.0f, 10.0f), 1.1f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        setStamina(c.stamina);
        if (c.withGoalie)
            placeFull(TI_OPP, 1, c.goalie, 0.0f, true);
        placeKickable(c.agent);
        dribble->getValue(*library);
        dribble->execute(form, *library);
        const std::unique_ptr<Command> command = dribble->getCommand();
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getCreator(), AT_SRP_DRIBBLE);
        const auto* kick = dynamic_cast<const KickCommand*>(command.get());
        ASSERT_NE(kick, nullptr);

        const Point aim = dribble->getNextBallPos(wm->getBody().getPos(), 10.0f);
        KickToPointVelocity expected(AT_DRIBBLE, aim, c.speed, wm->getBall(), wm->getBody(), 0.0f);
        const std::unique_ptr<KickCommand> want(expected.getCommand());
        EXPECT_FLOAT_EQ(kick->getPower(), want->getPower());
        EXPECT_FLOAT_EQ(kick->getDirection(), want->getDirection());
        EXPECT_EQ(dribble->getCommand(), nullptr);
    }
}

// The goal parabola x = 52.5 - c y^2: the coefficient before the nearest one to the
// agent's own parabola, a step of 10 m, 50.5 when the step passes the goal line.
TEST_F(SRPDribbleTest, ParabolaPointTowardsTheGoal)
{
    const float alphas[] = {0.01f, 0.03f, 0.05f, 0.07f, 0.09f, 0.11f, 0.87f,
                            1.63f, 2.39f, 3.15f, 3.91f, 4.67f, 5.43f};
    for (unsigned int k = 0; k < SRPDribble::ALPHAS; ++k)
        EXPECT_NEAR(dribble->alpha(k), alphas[k], 1e-5f) << "coefficient " << k;

    struct Case
    {
        const char* name;
        Point agent;
        Point point;
    };
    const Case cases[] = {
        {"near the centre line", Point(30.0f, 2.9f), Point(52.0f, 0.0f)},
        {"step passes the goal line", Point(30.0f, 10.0f), Point(50.5f, std::sqrt(2.0f / 0.09f))},
        {"mirrored below", Point(30.0f, -10.0f), Point(50.5f, -std::sqrt(2.0f / 0.09f))},
        {"far from goal", Point(0.0f, 20.0f), Point(26.5f, std::sqrt(26.0f / 0.09f))},
        {"steep parabola", Point(0.0f, 5.0f), Point(21.75f, std::sqrt(30.75f / 1.63f))},
        {"first coefficient nearest", Point(52.4f, 5.0f), Point(50.5f, std::sqrt(2.0f / 0.01f))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Point p = dribble->getNextBallPos(Vector(c.agent), 10.0f);
        EXPECT_NEAR(p.x, c.point.x, 1e-3f);
        EXPECT_NEAR(p.y, c.point.y, 1e-3f);
    }
}

// Before the trial kicks of a kickable cycle exist nothing is prepared: the value is poor
// and execute hands over nothing.
TEST_F(SRPDribbleTest, NothingPreparedWithoutValidTrials)
{
    placeAgentWithBall(Point(30.0f, 0.0f), 0.0f, Point(0.5f, 0.0f));
    EXPECT_EQ(dribble->getValue(*library), -10000.0f);
    dribble->execute(form, *library);
    EXPECT_EQ(dribble->getCommand(), nullptr);

    // A later kickable cycle prepares again, and an unclaimed kick is replaced.
    wm->updateCurKickCalculate();
    EXPECT_EQ(dribble->getValue(*library), 10000.0f);
    EXPECT_EQ(dribble->getValue(*library), 10000.0f);
    dribble->execute(form, *library);
    EXPECT_NE(dribble->getCommand(), nullptr);
}

} // namespace
