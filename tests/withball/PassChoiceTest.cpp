// Pass rating and choice: the open goal angle, the weighted rating of a candidate, the
// value of the pass against keeping the ball, and the kick and say requests that execute
// leaves.

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "PassScene.h"
#include "withball/Pass.h"
#include "worldmodel/InterceptCalculate.h"
#include "worldmodel/KickInterceptCalculate.h"

namespace
{
using passtest::PassScene;

float degrees(float y, float x)
{
    return static_cast<float>(std::atan2(y, x) * 180.0 / 3.141592653589793);
}

class PassChoice : public PassScene
{
};

// ---------------------------------------------------------------------------------------
// Open goal angle
// ---------------------------------------------------------------------------------------

TEST_F(PassChoice, ShootDirValueIsTheWidestOpenAngleBetweenThePosts)
{
    struct Case
    {
        const char* name;
        Point from;
        bool goalie;
        Point goaliePos;
        float expected;
    };
    const float fullFrom40 = 2.0f * degrees(7.01f, 12.5f);
    // From (40, 5) with the goalkeeper on the line to the goal centre: the larger half.
    const float toGoalie = degrees(-5.0f, 12.5f);
    const float largerHalf = std::max(std::fabs(toGoalie - degrees(2.01f, 12.5f)),
                                      std::fabs(toGoalie - degrees(-12.01f, 12.5f)));
    const Case cases[] = {
        {"no goalkeeper known", {40, 0}, false, {}, fullFrom40},
        {"goalkeeper outside the posts' directions", {40, 0}, true, {45, 20}, fullFrom40},
        {"goalkeeper in the middle", {40, 0}, true, {51, 0}, fullFrom40 / 2.0f},
        {"goalkeeper on the line to the goal centre", {40, 5}, true, {50, 1}, largerHalf},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        SetUpScene(Point(0.0f, 0.0f), 0.0f);
        if (c.goalie)
            opponent(1, c.goaliePos, true);
        EXPECT_NEAR(Pass::getShootDirValue(c.from, wm.get()), c.expected, 1e-3f);
    }
}

// ---------------------------------------------------------------------------------------
// Rating of a candidate
// ---------------------------------------------------------------------------------------

// A candidate meeting the receiver where it stands, with the ball at the centre spot and
// their line at x = 30. Sums worked by hand from the weights w0 = w1 = 3, w2 = 3, w3 = 8,
// w4 = 4, w5 = 3, w6 = 0.6, w7 = -0.6, w10 = 1.2, w11 = 3 (ball behind x = 25).
TEST_F(PassChoice, RateIsTheWeightedMeanOfTheSwitchedOnTerms)
{
    struct Case
    {
        const char* name;
        float lineX;
        Point meet;
        unsigned int cycleMargin;
        float oppDist;
        float sum;   // S
        float total; // T
    };
    const Case cases[] = {
        // w2 1.5, w0 3 * 62.5/105, w1 0, w5 3, w7 0.6 * 0.6, w10 1.2.
        {"forward in midfield", 30, {10, 0}, 10, 10.0f, 1.5f + 3 * 62.5f / 105 + 3 + 0.36f + 1.2f,
         13.8f},
        {"less safe", 30, {10, 0}, 4, 6.0f, 0.75f + 3 * 62.5f / 105 + 3 + 0.36f + 1.2f, 13.8f},
        // Beyond their line: w3 counts, w10 does not, w7 is 0.
        {"beyond their line", 30, {32, 20}, 10, 10.0f, 1.5f + 3 * 84.5f / 105 + 3 + 8, 20.6f},
        // Backwards: w4 in the total only.
        {"backwards", 30, {-10, 0}, 10, 10.0f, 1.5f + 3 * 42.5f / 105 + 3 + 0.36f + 1.2f, 17.8f},
        // Within 4 m: w6 in the total only.
        {"very short", 30, {3, 0}, 10, 10.0f, 1.5f + 3 * 55.5f / 105 + 3 + 0.6f * 0.88f + 1.2f,
         14.4f},
        // In front of our goal: w4 and w11 in the total, w7 gives 0.
        {"in front of our goal", 30, {-40, 5}, 10, 10.0f, 1.5f + 3 * 12.5f / 105 + 3 + 1.2f,
         20.8f},
        // Their line is the ball's: the forward term over 94 m and w1 by |y| / 34.
        {"offside line set by the ball", -5, {10, 0}, 10, 10.0f,
         1.5f + 3 * 62.5f / 94 + 3 + 3 + 0.36f + 1.2f, 13.8f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        SetUpScene(Point(-0.5f, 0.0f), 0.0f);
        placeBall(Point(0.0f, 0.0f), Vector(0.0f, 0.0f));
        defendersAt(c.lineX);
        const Player& receiver = teammate(7, c.meet);
        refresh();
        Pass pass(wm.get());
        pass.prepareCycle();
        const PassPoint candidate(c.meet, c.meet, KickCommand(AT_PASS, 50.0f, 0.0f), 0.0f,
                                  c.cycleMargin, c.oppDist, &receiver, PT_DIRECT_PASS);
        EXPECT_NEAR(pass.getPointRate(candidate, *library), c.sum / (c.total + 3.0f), 1e-5f);
    }
}

TEST_F(PassChoice, OpenAngleTermCountsTheirGoalkeeperOnlyWhenItStandsBetweenThePosts)
{
    // Meeting point in front of their goal; their goalkeeper off its line. Standing behind
    // the meeting point it blocks no part of the goal, so the term has the full angle, as
    // with the goalkeeper far beside the posts; standing in the goal it narrows it.
    struct Case
    {
        const char* name;
        Point goaliePos;
        bool narrows;
    };
    const Point meet(45.0f, 3.0f);
    const Case cases[] = {
        {"behind the meeting point", {40.0f, 2.0f}, false},
        {"off its line behind and beside", {38.0f, -4.0f}, false},
        {"in the goal", {51.0f, 0.0f}, true},
    };
    auto rateWithGoalieAt = [&](Point goaliePos) {
        SetUp();
        SetUpScene(Point(-0.5f, 0.0f), 0.0f);
        placeBall(Point(0.0f, 0.0f), Vector(0.0f, 0.0f));
        defendersAt(30.0f);
        opponent(1, goaliePos, true);
        const Player& receiver = teammate(7, meet);
        refresh();
        Pass pass(wm.get());
        pass.prepareCycle();
        const PassPoint candidate(meet, meet, KickCommand(AT_PASS, 50.0f, 0.0f), 0.0f, 10, 10.0f,
                                  &receiver, PT_DIRECT_PASS);
        return pass.getPointRate(candidate, *library);
    };
    const float full = rateWithGoalieAt(Point(50.0f, 20.0f));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const float rate = rateWithGoalieAt(c.goaliePos);
        if (c.narrows)
            EXPECT_LT(rate, full - 1e-3f);
        else
            EXPECT_NEAR(rate, full, 1e-5f);
    }
}

TEST_F(PassChoice, StaleReceiverIsRatedByItsDistanceFromHome)
{
    SetUpScene(Point(-0.5f, 0.0f), 0.0f);
    placeBall(Point(0.0f, 0.0f), Vector(0.0f, 0.0f));
    defendersAt(30.0f);
    Player& receiver = teammate(7, Point(10.0f, 0.0f));
    receiver.setSeeTime(passtest::SCENE_TIME - 4);
    refresh();
    Pass pass(wm.get());
    pass.prepareCycle();
    const PassPoint candidate(Point(10, 0), Point(10, 0), KickCommand(AT_PASS, 50.0f, 0.0f), 0.0f,
                              10, 10.0f, &receiver, PT_DIRECT_PASS);

    const float home = receiver.getDistance(library->positioning->getHomePoint(7));
    const float fresh = 1.0f - 4.0f / 7.0f;
    const float nearHome = 1.0f - std::min(1.0f, std::max(0.0f, (home - 1.5f) / 12.0f));
    const float sum = 1.5f + 3 * 62.5f / 105 + 3 * (fresh / 2 + nearHome / 2) + 0.36f + 1.2f;
    EXPECT_NEAR(pass.getPointRate(candidate, *library), sum / 16.8f, 1e-5f);
}

TEST_F(PassChoice, SelfPassInFrontOfTheirGoalGainsThreeInItsSum)
{
    SetUpScene(Point(39.5f, 0.0f), 0.0f);
    placeBall(Point(40.0f, 0.0f), Vector(0.0f, 0.0f));
    defendersAt(45.0f); // their line beyond x = 38: not set by defenders for the rating
    refresh();
    Pass pass(wm.get()); // ball beyond x = 25: w0 = w1 = 2, w4 = 6
    pass.prepareCycle();
    const PassPoint self(Point(40, 0), Point(40, 0), KickCommand(AT_PASS, 20.0f, 0.0f), 0.0f, 10,
                         10.0f, &wm->getBody(), PT_DIRECT_PASS);

    // w2 1.5; w0 2 * 92.5/94; w1 (2 + 1.5) * (1 - 12.5/30); w5 3 * 0.8; w8 8; w9 5 * a/120
    // with the goalkeeper in the middle; w10 1.2; and the 3 of the self pass.
    const float angle = degrees(7.01f, 12.5f);
    const float sum = 1.5f + 2 * 92.5f / 94 + 3.5f * (1 - 12.5f / 30) + 2.4f + 8 +
                      5 * angle / 120 + 1.2f + 3;
    const float total = 3 + 2 + 3.5f + 3 + 8 + 5 + 1.2f;
    EXPECT_NEAR(pass.getPointRate(self, *library), sum / (total + 3), 1e-5f);
}

TEST_F(PassChoice, CandidateWithoutKickOrReceiverOrAThroughPassRatesZero)
{
    SetUpScene(Point(-0.5f, 0.0f), 0.0f);
    placeBall(Point(0.0f, 0.0f), Vector(0.0f, 0.0f));
    defendersAt(30.0f);
    const Player& receiver = teammate(7, Point(10.0f, 0.0f));
    refresh();
    Pass pass(wm.get());
    pass.prepareCycle();
    const KickCommand kick(AT_PASS, 50.0f, 0.0f);
    const Point p(10, 0);
    EXPECT_EQ(pass.getPointRate(PassPoint(p, p, std::nullopt, 0, 10, 10, &receiver, PT_DIRECT_PASS),
                                *library),
              0.0f);
    EXPECT_EQ(pass.getPointRate(PassPoint(p, p, kick, 0, 10, 10, nullptr, PT_DIRECT_PASS), *library),
              0.0f);
    EXPECT_EQ(pass.getPointRate(PassPoint(p, p, kick, 0, 10, 10, &receiver, PT_THROUGH_PASS),
                                *library),
              0.0f);
    EXPECT_GT(pass.getPointRate(PassPoint(p, p, kick, 0, 10, 10, &receiver, PT_LEADING_PASS),
                                *library),
              0.0f);
}

// ---------------------------------------------------------------------------------------
// Value, execution and say requests
// ---------------------------------------------------------------------------------------

enum class Handed
{
    NOTHING,
    PASS,    // a direct or leading pass: beforePass
    THROUGH  // a through pass: throughPass and its point
};

struct ChoiceCase
{
    const char* name;
    Point agent;
    float lineX;
    bool withTeammate;
    Point teammatePos;
    bool playOn;
    float value;
    Handed handed;
};

class PassDecision : public PassScene
{
protected:
    // The scene of a case, the pass asked for its value, then executed into a fresh form.
    void run(const ChoiceCase& c, const std::function<void()>& extra = nullptr)
    {
        SetUp();
        placeAgentWithBall(c.agent);
        defendersAt(c.lineX);
        if (c.withTeammate)
            teammate(7, c.teammatePos);
        if (c.playOn)
            playOn();
        if (extra != nullptr)
            extra();
        refresh();
        pass = std::make_unique<Pass>(wm.get());
        value = pass->getValue(*library);
        form.reset();
        pass->execute(form, *library);
        handed = pass->getCommand();
    }

    void expectHanded(const ChoiceCase& c)
    {
        EXPECT_EQ(value, c.value);
        const SayDecisionForm& say = form.sayDecisionForm;
        switch (c.handed)
        {
        case Handed::NOTHING:
            EXPECT_EQ(handed, nullptr);
            EXPECT_FALSE(say.beforePass);
            EXPECT_FALSE(say.throughPass);
            EXPECT_EQ(say.receiverNum, 0u);
            break;
        case Handed::PASS:
        {
            ASSERT_NE(handed, nullptr);
            EXPECT_EQ(handed->getCreator(), AT_PASS);
            const PassPoint& chosen = pass->getChosenPoint();
            const auto* kick = dynamic_cast<const KickCommand*>(handed.get());
            ASSERT_NE(kick, nullptr);
            EXPECT_NE(chosen.receiver, nullptr);
            EXPECT_TRUE(say.beforePass);
            EXPECT_FALSE(say.throughPass);
            EXPECT_EQ(say.receiverNum, 7u);
            // The candidates are gone once a pass is handed over.
            EXPECT_TRUE(pass->getPassPoints().empty());
            break;
        }
        case Handed::THROUGH:
        {
            ASSERT_NE(handed, nullptr);
            EXPECT_EQ(handed->getCreator(), AT_PASS);
            const PassPoint& through = pass->getThroughPoint();
            EXPECT_GT(through.rate, Pass::THROUGH_PASS_MIN_RATE);
            EXPECT_TRUE(say.throughPass);
            EXPECT_FALSE(say.beforePass);
            EXPECT_FLOAT_EQ(say.throughPassPoint.getX(), through.target.x);
            EXPECT_FLOAT_EQ(say.throughPassPoint.getY(), through.target.y);
            EXPECT_EQ(say.receiverNum, 7u);
            break;
        }
        }
        // The kick is handed over once.
        Form again;
        pass->execute(again, *library);
        EXPECT_EQ(pass->getCommand(), nullptr);
    }

    std::unique_ptr<Pass> pass;
    float value = 0.0f;
    Form form;
    std::unique_ptr<Command> handed;
};

TEST_F(PassDecision, ValueAndHandOverFollowTheChoice)
{
    const ChoiceCase cases[] = {
        {"no teammate", {0, 0}, 30, false, {}, true, AD_MIN_VALUE, Handed::NOTHING},
        {"free teammate ahead", {0, 0}, 30, true, {12, 5}, true, AD_TAKE_AT_ONCE, Handed::PASS},
        {"free teammate ahead, set play", {0, 0}, 30, true, {12, 5}, false, AD_TAKE_AT_ONCE,
         Handed::PASS},
        {"teammate beyond their line", {0, 0}, 30, true, {31, 5}, true, AD_MIN_VALUE,
         Handed::NOTHING},
        {"pass meets the receiver in front of our goal", {-46, 10}, 30, true, {-40, 10}, true,
         10.0f, Handed::PASS},
        {"pass meets the receiver outside our goal front", {-36, 0}, 30, true, {-30, 0}, true,
         AD_TAKE_AT_ONCE, Handed::PASS},
        {"keeping the ball before their goal is better", {40, 0}, 45, true, {36, 10}, true, 10.0f,
         Handed::PASS},
        {"the same in a set play", {40, 0}, 45, true, {36, 10}, false, AD_TAKE_AT_ONCE,
         Handed::PASS},
        {"through pass with room to run", {20, 0}, 30, true, {28, 10}, true, 10.0f,
         Handed::THROUGH},
    };
    for (const ChoiceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        run(c);
        expectHanded(c);
    }
}

TEST_F(PassDecision, ThroughPassWithTheLaneClosedIsTakenAtOnce)
{
    const ChoiceCase c{"through pass, opponent in the lane", {20, 0}, 30, true, {28, 10}, true,
                       AD_TAKE_AT_ONCE, Handed::THROUGH};
    run(c, [this] { opponent(5, Point(28.0f, -2.5f)); });
    expectHanded(c);
    EXPECT_FALSE(pass->runAway());
}

TEST_F(PassDecision, ThroughPassIsPreferredToDirectCandidates)
{
    const ChoiceCase c{"through pass", {20, 0}, 30, true, {28, 10}, true, 10.0f, Handed::THROUGH};
    run(c, [this] { teammate(8, Point(15.0f, -8.0f)); });
    expectHanded(c);
    EXPECT_FALSE(pass->getPassPoints().empty());
}

TEST_F(PassDecision, TeammatesNeedAFreshSightingAndNoGoalkeeperGloves)
{
    struct Case
    {
        const char* name;
        unsigned int time;
        unsigned int seenAgo;
        bool goalie;
        bool passes;
    };
    const Case cases[] = {
        {"seen 6 cycles ago", passtest::SCENE_TIME, 6, false, true},
        {"seen 7 cycles ago", passtest::SCENE_TIME, 7, false, false},
        {"our goalkeeper", passtest::SCENE_TIME, 0, true, false},
        {"before the sixth cycle", 5, 0, false, false},
        {"at the sixth cycle", 6, 0, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        wm->setCurTime(c.time);
        placeAgentWithBall(Point(0.0f, 0.0f));
        defendersAt(30.0f);
        Player& receiver = teammate(7, Point(-12.0f, 3.0f), c.goalie);
        receiver.setSeeTime(c.time - c.seenAgo);
        playOn();
        refresh();
        Pass pass(wm.get());
        const float value = pass.getValue(*library);
        if (c.passes)
            EXPECT_NE(value, AD_MIN_VALUE);
        else
            EXPECT_EQ(value, AD_MIN_VALUE);
    }
}

} // namespace

namespace
{

class PassKickRating : public passtest::PassScene
{
};

TEST_F(PassKickRating, TrialKickRatingIsAWeightedMeanForATeammatesBall)
{
    placeAgentWithBall(Point(0.0f, 0.0f));
    defendersAt(30.0f);
    const Player& receiver = teammate(7, Point(-12.0f, 3.0f));
    refresh();
    Pass pass(wm.get());
    pass.prepareCycle();

    KickInterceptCalculate notRaced;
    EXPECT_EQ(pass.getKICRate(notRaced), 0.0f);

    // A trial kick to the free teammate behind: he gets the ball first.
    InterceptCalculate race;
    race.startSession(1, &wm->getBody(), nullptr);
    race.updateByWorldModel(wm.get(), false, false, false);
    KickInterceptCalculate trial;
    const KickCommand kick = pass.getPassCommandFor(&receiver, Point(-12.0f, 3.0f));
    trial.init(wm.get(), &kick, race);
    ASSERT_TRUE(trial.isValid());
    ASSERT_NE(trial.getFastestPlayer(), nullptr);
    ASSERT_EQ(trial.getFastestPlayer()->getTeamId(), TI_TMM);
    testing::internal::CaptureStdout();
    const float rate = pass.getKICRate(trial);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_GT(rate, 0.0f);
    EXPECT_LE(rate, 1.0f);
    EXPECT_EQ(printed.rfind(std::to_string(trial.getFastestPlayer()->getUniNum()) + " : ", 0), 0u)
        << printed;
}

} // namespace
