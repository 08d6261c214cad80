/*
 * Checks the text of the object table that logObjects writes to the main log. SetUp fixes the
 * timer and the agent's state so that each line can be compared exactly, and MainLogCapture
 * collects the output. The body and ball lines appear in every case, while player records add a
 * line only when they are valid and are not the agent itself.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/VirtualTimer.h"
#include "worldmodel/WorldModelFixture.h"

using namespace wmtest;

namespace
{

class ObjectLogTableTest : public WorldModelTest
{
protected:
    void SetUp() override
    {
        // The cast to a reference throws if the model's timer is of another kind, so a wrong
        // fixture fails here and not in the text comparison. The 12 set here is the 0012 in front
        // of the lines.
        WorldModelTest::SetUp();
        // 12 ms into the cycle on the replay timer.
        dynamic_cast<VirtualTimer&>(wm->setTimer()).setCurMS(12);
        placeBody(Point(-10.5f, 3.2f), 45.0f, 30.0f);
        wm->setBody().setVel() = Vector(0.0f, 0.0f);
        wm->setBody().setPointingDir(65278.0f);
    }
};

TEST_F(ObjectLogTableTest, WithoutValidPlayersTheTableIsBodyAndBall)
{
    MainLogCapture log(&wm->getTimer());
    // The ball was never placed and still gets its line, with the deviation of 20 that an unknown
    // object has.
    wm->logObjects();
    EXPECT_EQ(log.str(),
              "  0012. Body Pos(-10.50,3.20) Vel(0.00,0.00) Ang(45.00,30.00) Poi65278.00\n"
              "  0012. Ball Pos(0.00,0.00) Vel(0.00,0.00) Ang(0.00,0.00) Len0.00 PoD20.00 "
              "VPoD20.00\n");
}

TEST_F(ObjectLogTableTest, EveryValidRecordWritesOneLineInTableOrder)
{
    Ball& ball = wm->setBall();
    // The ball is 3 straight below the agent, in direction -90. Its Ang values are that direction
    // less the agent's 45 and 30, hence -135 and -120.
    placePlayer(ball, Point(-10.5f, 0.2f), 0.25f, 0);
    ball.setVel() = Vector(-0.5f, -3.0f);

    Player& seven = wm->setFullPlayer(TI_TMM, 6);
    placePlayer(seven, Point(-0.5f, -3.0f), 1.5f, 0);
    seven.setVel() = Vector(0.1f, -0.2f);
    seven.setBodyDir(-90.0f);
    seven.setHeadDir(-120.0f);
    seven.setPointingDir(65278.0f);
    Player& oppTwo = wm->setFullPlayer(TI_OPP, 1);
    placePlayer(oppTwo, Point(20.0f, 10.0f), 3.0f, 0);
    // Comes after placePlayer, which gives both deviations the same value, so that PoD and VPoD
    // differ in this line and cannot be mixed up unnoticed.
    oppTwo.setValidPosDeviation(2.0f);
    placePlayer(wm->setFullPlayer(TI_OPP, 3), Point(20.0f, 11.0f), 9.0f, 0); // not valid
    placePlayer(wm->setHalfPlayer(TI_TMM, 4), Point(1.0f, 2.0f), 4.0f, 0);
    placePlayer(wm->setHalfPlayer(TI_OPP, 19), Point(3.0f, 4.0f), 5.0f, 0);
    // Labels are the slot index plus one, so slot 29 is written as Quar30.
    placePlayer(wm->setQuarterPlayer(29), Point(5.0f, 6.0f), 7.0f, 0);

    MainLogCapture log(&wm->getTimer());
    wm->logObjects();
    const std::vector<std::string> expected = {
        "Body Pos(-10.50,3.20) Vel(0.00,0.00) Ang(45.00,30.00) Poi65278.00",
        "Ball Pos(-10.50,0.20) Vel(-0.50,-3.00) Ang(-135.00,-120.00) Len3.00 PoD0.25 VPoD0.25",
        "OurF7 Pos(-0.50,-3.00) Vel(0.10,-0.20) Ang(-90.00,-120.00) Poi65278.00 Sta0.00 PoD1.50 "
        "VPoD1.50",
        "OppF2 Pos(20.00,10.00) Vel(0.00,0.00) Ang(0.00,0.00) Poi0.00 Sta0.00 PoD3.00 VPoD2.00",
        "OurH5 Pos(1.00,2.00) Vel(0.00,0.00) Ang(0.00,0.00) Poi0.00 Sta0.00 PoD4.00 VPoD4.00",
        "OppH20 Pos(3.00,4.00) Vel(0.00,0.00) Ang(0.00,0.00) Poi0.00 Sta0.00 PoD5.00 VPoD5.00",
        "Quar30 Pos(5.00,6.00) Vel(0.00,0.00) Ang(0.00,0.00) Poi0.00 Sta0.00 PoD7.00 VPoD7.00",
    };
    EXPECT_EQ(log.lines(), expected);
}

TEST_F(ObjectLogTableTest, TheBodyInItsSlotIsShownOnlyInTheBodyLine)
{
    // Both conditions must hold first, or the missing line could simply mean that the agent was
    // not valid or not in its slot.
    ASSERT_TRUE(wm->getBody().isValid());
    ASSERT_TRUE(wm->getFullPlayer(TI_TMM, 0).isBody());
    MainLogCapture log(&wm->getTimer());
    wm->logObjects();
    // The space after the 1 keeps OurF10 and OurF11 from matching.
    EXPECT_FALSE(log.contains("OurF1 "));
    EXPECT_EQ(log.lines().size(), 2u);
}

} // namespace
