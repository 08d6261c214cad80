/*
 * Checks how a player near a pass partnership reports players around the ball, and whom a player
 * on the ball listens to. The sender reads the world model and the Library's without-ball choice
 * and fills two parts of the Form: where the head looks and which radar objects are said. The
 * receiver fills only the attention number in these tests. A RadarSystem remembers what it said in
 * earlier cycles, so the tests either keep one object across startCycle calls to see the turns
 * change, or build a new one to start with no memory.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "HeadSayScene.h"
#include "decision/Form.h"
#include "decision/Library.h"
#include "decision/RadarSystem.h"
#include "decision/SayDecision.h"
#include "protocol/SayCommand.h"
#include "support/MainLogCapture.h"

using headsaytest::HeadSayScene;

namespace
{

constexpr unsigned NOW = 50;

class RadarSystemTest : public HeadSayScene
{
protected:
    void SetUp() override
    {
        HeadSayScene::SetUp();
        useRadarAgent(7);
    }

    // A fresh scene, library and radar with the agent wearing `number` at the centre.
    void useRadarAgent(unsigned number)
    {
        // Both were built on the present world model, so they are dropped before useAgent sets up
        // another.
        radar.reset();
        library.reset();
        useAgent(number);
        startCycle(NOW);
        SetUpScene(Point(0.0f, 0.0f), 0.0f);
        library = std::make_unique<Library>(wm.get(), CONFIGS_DIR "/Formation.conf");
        // A selection other than intercepting is the starting point, because a player who runs for
        // the ball does not report. Tests that need another one set it after this call.
        library->withoutBallSelection = WOBS_OFFENSE;
        radar = std::make_unique<RadarSystem>(wm.get());
    }

    // A new cycle: the clock moves on, the form is fresh, the ball is seen again.
    void startCycle(unsigned time)
    {
        // The radar is deliberately left alone: what it said last cycle decides whom it may report
        // in this one.
        wm->setCurTime(time);
        form.reset();
        wm->setBall().setSeeTime(time);
    }

    // The agent (7) at the centre; the ball 20 ahead, seen now; teammate 10 `targetGap`
    // beyond it (the target), teammate 9 off to the side.
    void partnershipScene(float targetGap = 4.0f)
    {
        // With the default gap teammate 10 is 4 from the ball and teammate 9 is sqrt(25 + 100) =
        // 11.18 from it, so 10 is the nearest and becomes the target.
        placeSeenBall(Point(20.0f, 0.0f));
        placeFull(TI_TMM, 10, Point(20.0f + targetGap, 0.0f), 180.0f);
        placeFull(TI_TMM, 9, Point(15.0f, 10.0f), 0.0f);
    }

    // Place 0 holds the starred player; reported opponents follow from place 1.
    unsigned reportedNumber(int i) const { return radar->getSaying(i)->getUniNum(); }

    std::unique_ptr<Library> library;
    std::unique_ptr<RadarSystem> radar;
    Form form;
};

TEST_F(RadarSystemTest, PartnerReportsItselfAsTheStarredPlayer)
{
    partnershipScene();
    radar->sender(form, *library);
    EXPECT_EQ(form.headDecisionForm.tnMode, TNM_LOOK_NORMALLY_TO_BALL);
    const SayDecisionForm& say = form.sayDecisionForm;
    ASSERT_TRUE(say.radar);
    ASSERT_EQ(say.radarCount, 1u);
    EXPECT_EQ(say.radarIndex[0], 6u); // our number 7
    // From the ball (at rest) to the agent (at rest): 20 straight back.
    EXPECT_NEAR(say.radarVector[0].getMagnitude(), 20.0f, 1e-3f);
    // 180 and -180 are the same direction, so the sign is dropped before comparing.
    EXPECT_NEAR(std::fabs(say.radarVector[0].getDirection()), 180.0f, 1e-3f);

    // Said: "R" and one object.
    SayDecision sayDecision(wm.get());
    sayDecision.decide(nullptr, form.sayDecisionForm);
    const auto* message = dynamic_cast<const SayCommand*>(sayDecision.peekSayCommand());
    ASSERT_NE(message, nullptr);
    // One character for the kind and three for the single object.
    EXPECT_EQ(message->getMessage().size(), 4u);
    EXPECT_EQ(message->getMessage()[0], 'R');
}

TEST_F(RadarSystemTest, StarredCandidatesTakeTurnsFromCycleToCycle)
{
    partnershipScene();
    const unsigned expected[] = {7, 9, 7, 9};
    // The position in the target's list of starred candidates: 7 comes first, 9 second.
    const int index[] = {0, 1, 0, 1};
    for (unsigned cycle = 0; cycle < 4; ++cycle)
    {
        SCOPED_TRACE(testing::Message() << "cycle " << cycle);
        // Only the time changes between cycles, so the alternation comes from the radar's memory
        // and not from the scene.
        startCycle(NOW + cycle);
        radar->sender(form, *library);
        ASSERT_TRUE(form.sayDecisionForm.radar);
        EXPECT_EQ(reportedNumber(0), expected[cycle]);
        EXPECT_EQ(radar->getStarredIndex(), index[cycle]);
        EXPECT_EQ(form.sayDecisionForm.radarIndex[0], expected[cycle] - 1);
    }
}

TEST_F(RadarSystemTest, OpponentsNearestToThePassLineAreReported)
{
    partnershipScene();
    // Seen from the target (24, 0), the starred agent lies at 180 degrees.
    placeFull(TI_OPP, 3, Point(22.0f, 2.0f), 0.0f);   // 45 off the line
    // From (24, 0) to (22, -2) the direction is -135, which is 45 away from 180, just as for
    // opponent 3 on the other side.
    placeFull(TI_OPP, 5, Point(22.0f, -2.0f), 0.0f);  // 45 off the line, the other side
    placeFull(TI_OPP, 6, Point(12.0f, 0.0f), 0.0f);   // on the line
    placeFull(TI_OPP, 8, Point(45.0f, 0.0f), 0.0f);   // 25 from the ball: beyond 20 + 3
    placeFull(TI_OPP, 9, Point(-9.0f, 0.0f), 0.0f);   // 29 from the ball: beyond 28
    radar->sender(form, *library);
    // Opponents 3, 5 and 6 all qualify, yet only two are said beside the starred player. Number 6
    // comes first with an angle of 0.
    ASSERT_EQ(radar->getSayingsNum(), 3);
    EXPECT_EQ(reportedNumber(1), 6u);
    EXPECT_EQ(reportedNumber(2), 3u); // equal angles: the lower number
    EXPECT_EQ(form.sayDecisionForm.radarCount, 3u);
    // Opponents follow the eleven teammates in the index: number 6 gives 11 + 5 = 16, number 3
    // gives 11 + 2 = 13.
    EXPECT_EQ(form.sayDecisionForm.radarIndex[1], 16u);
    EXPECT_EQ(form.sayDecisionForm.radarIndex[2], 13u);

    // Next cycle the starred player and both opponents said are skipped: 9, then 5.
    startCycle(NOW + 1);
    radar->sender(form, *library);
    // Only opponent 5 was left over from the first cycle, so there is one starred player and one
    // opponent.
    ASSERT_EQ(radar->getSayingsNum(), 2);
    EXPECT_EQ(reportedNumber(0), 9u);
    EXPECT_EQ(reportedNumber(1), 5u);
}

TEST_F(RadarSystemTest, ReportNeedsTheTargetWithinFiveOfTheBall)
{
    struct Case
    {
        const char* name;
        float gap;
        bool report;
    } cases[] = {{"exactly 5", 5.0f, true}, {"5.01", 5.01f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        form.reset();
        partnershipScene(c.gap);
        // A new radar for each case, so that players said in the first case are not skipped in the
        // second.
        RadarSystem fresh(wm.get());
        fresh.sender(form, *library);
        // The head follows the ball in both cases; the distance of the target decides only about
        // the report.
        EXPECT_EQ(form.headDecisionForm.tnMode, TNM_LOOK_NORMALLY_TO_BALL);
        EXPECT_EQ(form.sayDecisionForm.radar, c.report);
    }
}

TEST_F(RadarSystemTest, SenderStaysSilentWhenItCannotBeThePartner)
{
    struct Case
    {
        const char* name;
        unsigned agent;
        bool ballSeenNow;
        WithoutBallSelection selection;
        bool holding;
    } cases[] = {
        {"ball not seen this cycle", 7, false, WOBS_OFFENSE, false},
        {"agent runs for the ball", 7, true, WOBS_INTERCEPT, false},
        {"agent holds the ball", 7, true, WOBS_OFFENSE, true},
        {"no partnership of posts 8 and 10", 8, true, WOBS_OFFENSE, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        useRadarAgent(c.agent);
        partnershipScene();
        // Placed after the common scene so that this ball, within kicking reach, replaces the one
        // 20 ahead.
        if (c.holding)
            placeSeenBall(Point(0.5f, 0.0f));
        // The scene has just marked the ball as seen now, so the older time must be set after it.
        if (!c.ballSeenNow)
            wm->setBall().setSeeTime(NOW - 1);
        library->withoutBallSelection = c.selection;
        radar->sender(form, *library);
        // A missing report alone would not tell these cases from a target too far from the ball,
        // where the head still looks at it. The head mode makes the difference visible.
        EXPECT_EQ(form.headDecisionForm.tnMode, TNM_BY_BALL_DISTANCE);
        EXPECT_FALSE(form.sayDecisionForm.radar);
    }
}

TEST_F(RadarSystemTest, ANewTargetForgetsThePreviousReports)
{
    // Agent 6 works with 11 (starred 6 or 9) and with 9 (starred 11 or 10).
    useRadarAgent(6);
    // Teammate 11 is 3 from this ball and teammate 9 is 8 from it, so 11 is the target.
    placeSeenBall(Point(20.0f, 0.0f));
    placeFull(TI_TMM, 11, Point(23.0f, 0.0f), 0.0f);
    placeFull(TI_TMM, 9, Point(20.0f, 8.0f), 0.0f);
    placeFull(TI_OPP, 3, Point(18.0f, 1.0f), 0.0f);
    radar->sender(form, *library);
    ASSERT_EQ(radar->getSayingsNum(), 2);
    EXPECT_EQ(reportedNumber(0), 6u);
    EXPECT_EQ(reportedNumber(1), 3u);

    // The ball rolls to teammate 9: a new target, and opponent 3 is reported at once.
    startCycle(NOW + 1);
    // Now teammate 9 is 3 away and teammate 11 sqrt(9 + 25) = 5.83. With an unchanged target
    // opponent 3 would have been skipped this cycle.
    placeSeenBall(Point(20.0f, 5.0f));
    radar->sender(form, *library);
    ASSERT_EQ(radar->getSayingsNum(), 2);
    EXPECT_EQ(reportedNumber(0), 11u);
    EXPECT_EQ(reportedNumber(1), 3u);
}

TEST_F(RadarSystemTest, PlayerOnTheBallAttendsToItsPartner)
{
    struct Case
    {
        const char* name;
        unsigned agent;
        // The ball lies straight ahead: 0.5 counts as held, while 4.99 and 5 test the limit for an
        // intercepting player, which excludes 5 itself.
        float ballDistance;
        WithoutBallSelection selection;
        unsigned attention;
        bool logged;
    } cases[] = {
        {"post 10 holding", 10, 0.5f, WOBS_OFFENSE, 7, true},
        {"post 6 holding", 6, 0.5f, WOBS_OFFENSE, 5, true},
        {"post 7 holding", 7, 0.5f, WOBS_OFFENSE, 2, true},
        {"post 9 holding", 9, 0.5f, WOBS_OFFENSE, 6, true},
        {"post 11 holding", 11, 0.5f, WOBS_OFFENSE, 6, true},
        {"post 8 holding: no partner", 8, 0.5f, WOBS_OFFENSE, 0, true},
        {"post 6 intercepting at 4.99", 6, 4.99f, WOBS_INTERCEPT, 5, true},
        {"post 6 intercepting at 5", 6, 5.0f, WOBS_INTERCEPT, 0, false},
        {"post 6 positioning at 4.99", 6, 4.99f, WOBS_DEFENSE, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        useRadarAgent(c.agent);
        placeSeenBall(Point(c.ballDistance, 0.0f));
        library->withoutBallSelection = c.selection;
        MainLogCapture log;
        radar->receiver(form, *library);
        // 0 means that no partner is asked for.
        EXPECT_EQ(form.sayDecisionForm.attentionNum, c.attention);
        // The log line depends on being at the ball, not on having a partner: post 8 logs it with
        // attention 0.
        EXPECT_EQ(log.contains("RadarSystem::receiver setted"), c.logged);
    }
}

} // namespace
