// Ways ahead weighed from a begin point other than the agent.

#include <memory>

#include <gtest/gtest.h>

#include "DribbleScene.h"
#include "withball/DribblePath.h"

namespace
{
using dribbletest::DribbleScene;

// Ways weighed in a dribble scene.
class DribblePathTest : public DribbleScene
{
};

// The best way from the begin point: straight at the target on a free field, pushed aside
// by an opponent beside the corridor, sideways at the goal line.
TEST_F(DribblePathTest, BestWayFromTheBeginPoint)
{
    struct Case
    {
        const char* name;
        Point ball;
        Point begin;
        bool withOpponent;
        Point opponent;
        float direction; // degrees
        float weight;
    };
    const Case cases[] = {
        {"free field", Point(0.0f, 0.0f), Point(20.0f, 0.0f), false, Point(), 0.0f, 1.44f},
        // 1 m beside the way 5 m ahead of the begin point: the first free way is 30 degrees off.
        {"opponent beside the way", Point(0.0f, 0.0f), Point(20.0f, 0.0f), true, Point(25.0f, 1.0f),
         -30.0f, 1.2f},
        {"opponent on the way", Point(0.0f, 0.0f), Point(20.0f, 0.0f), true, Point(25.0f, 0.0f), 0.0f,
         1.44f},
        {"ball at the goal line", Point(50.0f, 0.0f), Point(49.0f, 0.0f), false, Point(), 90.0f,
         0.72f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        SetUpScene(Point(-30.0f, 0.0f), 0.0f);
        placeBall(c.ball, Vector());
        if (c.withOpponent)
            placeFull(TI_OPP, 2, c.opponent, 180.0f);
        DribblePath path(wm.get());
        path.setBeginPoint(c.begin);
        path.setDefaultParams();
        EXPECT_NEAR(path.getBestTargetWeight(), c.weight, 1e-3f);
        EXPECT_NEAR(path.getBestTargetDir(), c.direction, 1e-3f);
        EXPECT_NEAR(path.getTarget().getDistance(c.begin), 10.0f, 1e-4f);
    }
}

// More directions than the tables hold are cut to 40; weights outside the count read 0 and
// asking again does not add the weights up.
TEST_F(DribblePathTest, DirectionCountIsBoundedAndWeightsDoNotAccumulate)
{
    SetUpScene(Point(-30.0f, 0.0f), 0.0f);
    placeBall(Point(0.0f, 0.0f), Vector());
    DribblePath path(wm.get());
    path.setBeginPoint(Point(20.0f, 0.0f));
    path.setPathParams(50, 12.0f, 1.6f, 8.0f, 0.25f);
    EXPECT_GT(path.getTargetWeight(39), 0.0f);
    EXPECT_EQ(path.getTargetWeight(40), 0.0f);
    EXPECT_EQ(path.getTargetWeight(-1), 0.0f);
    const float first = path.getTargetWeight(0);
    EXPECT_FLOAT_EQ(path.getTargetWeight(0), first);
}

} // namespace
