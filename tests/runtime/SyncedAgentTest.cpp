#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RuntimeTestSupport.h"
#include "foundation/Logger.h"
#include "protocol/ChangeViewCommand.h"
#include "protocol/DashCommand.h"
#include "protocol/EmptyCommand.h"
#include "protocol/OnlineConnection.h"
#include "protocol/PointToCommand.h"
#include "protocol/TurnCommand.h"
#include "protocol/TurnNeckCommand.h"
#include "support/LoopbackSocket.h"
#include "support/RunOutcome.h"
#include "worldmodel/Body.h"

namespace
{

using runtimetest::AgentFolder;
using runtimetest::Counters;
using runtimetest::Driver;
using runtimetest::readText;
using runtimetest::seeText;
using runtimetest::senseBodyText;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Wire texts of the fixture's script.
const std::string TURN = "(turn -30.00)";
const std::string DASH = "(dash 60.00)";
const std::string NECK = "(turn_neck -10.00)";
const std::string VIEW = "(change_view wide high)";
const std::string SAY = "(say \"test\")";
const std::string ATTENTION = "(attentionto our 2)";
const std::string POINT = "(pointto 10.00 -20.00)";
// Without a view command, which would move the see estimate.
const std::string HEAD = NECK + SAY + ATTENTION + POINT;
const std::string SYNCH = "(synch_see)";

// An agent past its init reply and parameters, with a known script: the body turns in
// even cycles and dashes in odd ones; the head commands are always the same, with an empty
// view command.
class SyncedAgentTest : public testing::Test
{
protected:
    SyncedAgentTest() : folder({{"AgentLog", "LogToFile", "True"}, {"AgentLog", "OffLogToFile", "True"}})
    {
        ScriptedAgent& agent = *driver.agent;
        agent.holdBody = false;
        agent.neck = [](const WorldModel&) -> Command* { return new TurnNeckCommand(AT_HEAD_DECISION, 10.0f); };
        agent.view = [](const WorldModel&) -> Command* { return new EmptyCommand(AT_HEAD_DECISION); };
        agent.pointTo = [](const WorldModel&) -> Command* {
            return new PointToCommand(AT_POINT_TO_DECISION, 10.0f, 20.0f);
        };
        testing::internal::CaptureStdout();
        driver.connect();
        testing::internal::GetCapturedStdout();
        driver.takeSent();
    }

    ScriptedAgent& agent() { return *driver.agent; }
    std::string bodyText(int cycle) const { return cycle % 2 == 0 ? TURN : DASH; }

    // The sense_body of the next cycle at `ms` (with the see when `withSee`). Its turn_neck
    // count shows a neck turn unless `neckTurned` is false.
    void nextCycle(int ms = 0, bool withSee = false, Counters counters = Counters(), bool neckTurned = true)
    {
        if (neckTurned)
            ++neckTurns;
        counters.turnNeck = neckTurns;
        std::vector<std::string> burst = {senseBodyText(cycle, counters)};
        if (withSee)
            burst.push_back(seeText(cycle));
        ++cycle;
        driver.deliver(ms, burst);
    }
    // Plays cycles with the see in the sense_body's burst until the world model's own
    // cycle count is `curTime`; the datagrams are dropped.
    void playUntil(unsigned int curTime)
    {
        while (agent().getWorldModel()->getCurTime() < curTime)
            nextCycle(0, true);
        driver.takeSent();
        agent().bodyDecideQuickLevels.clear();
        agent().headDecideCount = 0;
    }
    // Starts the next cycle with the see estimate at `estimate` ms after its sense_body.
    void nextCycleWithEstimate(int estimate, int ms = 0)
    {
        agent().setSeeReceiveMS(estimate + 100);
        nextCycle(ms);
        ASSERT_EQ(agent().getSeeReceiveMS(), estimate);
    }
    void see(int ms) { driver.deliver(ms, {seeText(cycle - 1)}); }

    std::string mainLog() const { return readText("Zelvan1.log"); }
    std::string offlineLog() const { return readText("Zelvan1.log.off"); }

    AgentFolder folder;
    Driver driver;
    int cycle = 0;
    int neckTurns = 0;
};

TEST_F(SyncedAgentTest, FirstCyclesSendSynchSeeThenHeadCommandsThenTheBody)
{
    const std::vector<std::vector<std::string>> expected = {
        {SYNCH},
        {SYNCH},
        {SYNCH},
        {HEAD + SYNCH},
        {HEAD + SYNCH},
        {HEAD + SYNCH},
        {TURN + HEAD + SYNCH},
        {DASH + HEAD + SYNCH},
        {TURN + HEAD + SYNCH},
    };
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        nextCycle(0, true);
        EXPECT_EQ(driver.takeSent(), expected[i]) << "cycle " << i;
    }
    // Nothing was decided for the body before the seventh cycle.
    EXPECT_EQ(agent().bodyDecideQuickLevels.size(), 3u);
    EXPECT_TRUE(contains(mainLog(), "SendStr: " + DASH + HEAD + SYNCH + "\n"));
}

TEST_F(SyncedAgentTest, SeeEstimateFollowsTheViewWidth)
{
    struct Case
    {
        const char* width;
        int seeMS;
        int estimate;
    };
    const Case cases[] = {{"narrow", 30, 105}, {"normal", 30, 180}, {"wide", 30, 330}, {"normal", 0, 150}};
    for (const Case& c : cases)
    {
        Counters counters;
        counters.width = c.width;
        nextCycle(0, false, counters);
        see(c.seeMS);
        EXPECT_EQ(agent().getSeeReceiveMS(), c.estimate) << c.width << " at " << c.seeMS;
        EXPECT_TRUE(contains(mainLog(), "  " + std::string(c.seeMS < 10 ? "000" : "00") + std::to_string(c.seeMS)
                                            + ". seeReceiveMS: " + std::to_string(c.estimate) + "\n"));
        // The next sense_body counts the estimate from its own start: 100 ms earlier.
        nextCycle(0);
        EXPECT_EQ(agent().getSeeReceiveMS(), c.estimate - 100);
        EXPECT_EQ(agent().getLastSeeReceiveMS(), c.estimate - 200);
    }
}

TEST_F(SyncedAgentTest, SendingAViewCommandMovesTheEstimateToItsWidth)
{
    playUntil(7);
    struct Case
    {
        ViewModeWidth width;
        int shift;
    };
    const Case cases[] = {{VMW_NARROW, -100 + 75}, {VMW_NORMAL, -100 + 150}, {VMW_WIDE, -100 + 300}};
    for (const Case& c : cases)
    {
        agent().view = [&c](const WorldModel&) -> Command* {
            return new ChangeViewCommand(AT_HEAD_DECISION, VMQ_HIGH, c.width);
        };
        nextCycleWithEstimate(-100);
        see(20);
        EXPECT_EQ(agent().getSeeReceiveMS(), 20 + 150 + c.shift) << "width " << c.width;
        EXPECT_EQ(driver.takeSent().size(), 1u);
    }
}

TEST_F(SyncedAgentTest, BodyDecidedEarlyIsHeldAndDecidedAgainWithTheSee)
{
    playUntil(7);
    agent().holdBody = true;
    nextCycle(0, true);  // see at 0 ms, normal width: the next see is expected at 150
    EXPECT_EQ(agent().getSeeReceiveMS(), 150);
    driver.takeSent();
    agent().bodyDecideQuickLevels.clear();

    nextCycle(2);  // the estimate is now 50: decide without the see, and hold it
    EXPECT_EQ(agent().getSeeReceiveMS(), 50);
    EXPECT_EQ(agent().bodyDecideQuickLevels.size(), 1u);
    EXPECT_TRUE(agent().isQuickDecide());
    EXPECT_TRUE(driver.takeSent().empty());

    see(45);
    EXPECT_EQ(agent().bodyDecideQuickLevels.size(), 2u);
    EXPECT_FALSE(agent().isQuickDecide());
    EXPECT_EQ(driver.takeSent(), std::vector<std::string>{bodyText(cycle - 1) + HEAD + SYNCH});
    EXPECT_TRUE(contains(mainLog(), "SyncedAgent:: second if .... OK ...\n"));
}

TEST_F(SyncedAgentTest, EarlyDecisionAndHoldingFollowTheEstimate)
{
    playUntil(7);
    struct Case
    {
        int estimate;
        bool hold;
        int decisions;        // body decisions at the sense_body
        bool bodySent;        // sent at the sense_body
        bool headDecided;     // head commands decided at the sense_body
    };
    const Case cases[] = {
        {47, true, 0, false, false},  {48, true, 1, false, false}, {96, true, 1, false, false},
        {97, true, 1, true, false},   {48, false, 1, true, false}, {97, false, 1, true, false},
        {98, false, 1, true, true},   {-300, true, 0, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("estimate " + std::to_string(c.estimate) + (c.hold ? " held" : ""));
        agent().holdBody = c.hold;
        agent().bodyDecideQuickLevels.clear();
        agent().headDecideCount = 0;
        nextCycleWithEstimate(c.estimate);
        EXPECT_EQ(static_cast<int>(agent().bodyDecideQuickLevels.size()), c.decisions);
        EXPECT_EQ(agent().headDecideCount, c.headDecided ? 1 : 0);
        const std::vector<std::string> sent = driver.takeSent();
        const std::string expected = (c.bodySent ? bodyText(cycle - 1) : std::string())
                                     + (c.headDecided ? HEAD + SYNCH : std::string());
        EXPECT_EQ(sent, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
        // The see of the cycle settles everything that is still open.
        see(50);
        driver.takeSent();
    }
}

TEST_F(SyncedAgentTest, QuickLevelRisesAtSixTenthsOfTheCycle)
{
    playUntil(7);
    for (const int ms : {0, 59, 60, 97})
    {
        agent().bodyDecideQuickLevels.clear();
        nextCycleWithEstimate(-100);
        see(ms);
        ASSERT_EQ(agent().bodyDecideQuickLevels.size(), 1u);
        EXPECT_EQ(agent().bodyDecideQuickLevels[0], ms >= 60 ? 1 : 0) << "see at " << ms;
    }
}

TEST_F(SyncedAgentTest, NothingIsSentByDecideInTheLastTwoMilliseconds)
{
    playUntil(7);
    nextCycleWithEstimate(-100);
    see(99);
    EXPECT_TRUE(driver.takeSent().empty());
    EXPECT_FALSE(agent().isBodyCycleCommandSent());
    EXPECT_FALSE(agent().isHeadCycleCommandSent());

    nextCycleWithEstimate(-100);
    see(98);
    EXPECT_EQ(driver.takeSent(), std::vector<std::string>{bodyText(cycle - 1) + HEAD + SYNCH});
}

TEST_F(SyncedAgentTest, TackleKeepsTheBodyEmptyWithoutAskingTheDecision)
{
    playUntil(7);
    Counters tackling;
    tackling.tackleExpires = 5;
    agent().bodyDecideQuickLevels.clear();
    nextCycle(0, true, tackling);
    EXPECT_TRUE(agent().bodyDecideQuickLevels.empty());
    ASSERT_NE(agent().bodyCycleCommand, nullptr);
    EXPECT_NE(dynamic_cast<EmptyCommand*>(agent().bodyCycleCommand.get()), nullptr);
    EXPECT_EQ(driver.takeSent(), std::vector<std::string>{HEAD + SYNCH});
}

TEST_F(SyncedAgentTest, SecondBurstAfterBothGroupsWereSentSendsNothing)
{
    playUntil(7);
    nextCycle(0, true);
    EXPECT_EQ(driver.takeSent().size(), 1u);
    driver.deliver(40, {"(hear 8 -30 our 2 \"Abc12\")"});
    see(50);
    EXPECT_TRUE(driver.takeSent().empty());
    EXPECT_EQ(agent().bodyDecideQuickLevels.size(), 1u);
    EXPECT_EQ(agent().headDecideCount, 1);
}

TEST_F(SyncedAgentTest, EmergencySendsAHeldBodyAndTheHeadCommandsLate)
{
    playUntil(7);
    agent().holdBody = true;
    nextCycleWithEstimate(80);
    EXPECT_TRUE(driver.takeSent().empty());
    for (const int ms : {10, 50, 89, 90})
    {
        EXPECT_TRUE(driver.tick(ms));
        EXPECT_TRUE(driver.takeSent().empty()) << "tick at " << ms;
    }
    EXPECT_TRUE(driver.tick(91));
    // No "(synch_see)" in an emergency.
    EXPECT_EQ(driver.takeSent(), std::vector<std::string>{bodyText(cycle - 1) + HEAD});
    EXPECT_TRUE(agent().isBodyCycleCommandSent());
    EXPECT_TRUE(agent().isHeadCycleCommandSent());
    EXPECT_TRUE(contains(mainLog(), "  0091. Emergency Sending bodyCycleCommand.\n"));
    EXPECT_TRUE(contains(mainLog(), "  0091. Emergency Sending headCycleCommand.\n"));
    EXPECT_TRUE(contains(offlineLog(), "  0091. EmgSend\n"));
    EXPECT_TRUE(driver.tick(92));
    EXPECT_TRUE(driver.takeSent().empty());
}

TEST_F(SyncedAgentTest, EmergencyComesEarlierWhenALateSeeIsOverdue)
{
    playUntil(7);
    agent().holdBody = true;
    // Expected at 60 (after the middle of the cycle): overdue by a sixth of it at 76.67 ms.
    nextCycleWithEstimate(60);
    EXPECT_TRUE(driver.tick(76));
    EXPECT_TRUE(driver.takeSent().empty());
    EXPECT_TRUE(driver.tick(77));
    EXPECT_EQ(driver.takeSent(), std::vector<std::string>{bodyText(cycle - 1) + HEAD});

    // Expected at 50, not after the middle: only the 90 % mark counts.
    nextCycleWithEstimate(50);
    EXPECT_TRUE(driver.tick(80));
    EXPECT_TRUE(driver.takeSent().empty());
    EXPECT_TRUE(driver.tick(91));
    EXPECT_EQ(driver.takeSent().size(), 1u);

    // Within 2 ms of the end nothing is sent any more.
    nextCycleWithEstimate(50);
    EXPECT_TRUE(driver.tick(98));
    EXPECT_TRUE(driver.takeSent().empty());
}

TEST_F(SyncedAgentTest, BodyAwaitingASeeThatDoesNotComeIsDecidedFromTheMiddleOfTheCycle)
{
    // The see is expected early in the cycle (after a change to a wider view the server
    // skips cycles) and does not come: the body is decided without it once the see is
    // overdue and the middle of the cycle is reached; the head waits for the 90 % mark.
    struct Case
    {
        int estimate;
        int lastQuietTick;
        int decidingTick;
    };
    const Case cases[] = {{30, 47, 48}, {-40, 47, 48}, {40, 56, 57}};
    playUntil(7);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "estimate " << c.estimate);
        agent().bodyDecideQuickLevels.clear();
        nextCycleWithEstimate(c.estimate);
        EXPECT_TRUE(driver.takeSent().empty());
        EXPECT_TRUE(driver.tick(c.lastQuietTick));
        EXPECT_TRUE(driver.takeSent().empty());
        EXPECT_TRUE(driver.tick(c.decidingTick));
        EXPECT_EQ(driver.takeSent(), std::vector<std::string>{bodyText(cycle - 1)});
        EXPECT_EQ(agent().bodyDecideQuickLevels.size(), 1u);
        EXPECT_TRUE(driver.tick(91));
        EXPECT_EQ(driver.takeSent(), std::vector<std::string>{HEAD});
        EXPECT_EQ(agent().bodyDecideQuickLevels.size(), 1u);
    }

    // A see that comes early, as expected, is waited for.
    agent().bodyDecideQuickLevels.clear();
    nextCycleWithEstimate(-40);
    EXPECT_TRUE(driver.tick(20));
    EXPECT_TRUE(driver.takeSent().empty());
    see(25);
    EXPECT_EQ(driver.takeSent(), std::vector<std::string>{bodyText(cycle - 1) + HEAD + SYNCH});
    EXPECT_EQ(agent().bodyDecideQuickLevels.size(), 1u);
}

// A body decision that leaves no command (the penalty taker waiting, say) still decides the
// cycle's body: the alarm does not come back every millisecond to ask it again.
TEST_F(SyncedAgentTest, BodyDecisionLeavingNoCommandIsAskedOncePerCycle)
{
    playUntil(7);
    agent().body = [](const WorldModel&, int) -> Command* { return nullptr; };
    struct Case
    {
        int estimate;
        std::vector<int> ticks; // the alarm's moments through the cycle
    };
    // Expected early and not come: decided at 48; then the head commands at 91.
    // Expected from the middle on: decided at the sense_body; the head commands at 91.
    const Case cases[] = {{20, {48, 91}}, {60, {77}}, {80, {91}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("estimate " + std::to_string(c.estimate));
        agent().bodyDecideQuickLevels.clear();
        nextCycleWithEstimate(c.estimate);
        // The alarm loop: each tick at the moment the agent asks for.
        std::vector<int> ticks;
        for (int due = agent().nextSynchronizeMS(); due < 100 && ticks.size() < 200; due = agent().nextSynchronizeMS())
        {
            ticks.push_back(due);
            EXPECT_TRUE(driver.tick(due));
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(agent().bodyDecideQuickLevels.size(), 1u);
        driver.takeSent();
    }
}

TEST_F(SyncedAgentTest, HeadCommandsNotPermittedToBeSentStayUnsentAlsoInAnEmergency)
{
    playUntil(7);
    agent().setHeadCycleCommandSendPermitted(false);
    nextCycle(0, true);
    EXPECT_EQ(agent().headDecideCount, 1);
    EXPECT_EQ(driver.takeSent(), std::vector<std::string>{bodyText(cycle - 1)});
    EXPECT_TRUE(driver.tick(95));
    EXPECT_TRUE(driver.takeSent().empty());
    EXPECT_FALSE(agent().isHeadCycleCommandSent());
}

TEST_F(SyncedAgentTest, EmergencyWithoutTheViewCommandLeavesTheEstimateAloneWhenLost)
{
    playUntil(7);
    struct Case
    {
        int estimate;
        bool viewSent;
        int afterNextSenseBody;
    };
    // A lost view command (wide) that went out is taken back (-100 - 300) before the usual
    // -100; one that never went out is not.
    const Case cases[] = {{80, true, 80 - 100 + 300 - 100 - 300 - 100}, {150, false, 150 - 100}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("estimate " + std::to_string(c.estimate));
        agent().view = [](const WorldModel&) -> Command* {
            return new ChangeViewCommand(AT_HEAD_DECISION, VMQ_HIGH, VMW_WIDE);
        };
        agent().setHeadCycleCommandDecidePermitted(false);
        agent().setBodyCycleCommandDecidePermitted(false);
        nextCycleWithEstimate(c.estimate);
        EXPECT_TRUE(driver.tick(91));
        const std::vector<std::string> sent = driver.takeSent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(contains(sent[0], VIEW), c.viewSent) << sent[0];
        EXPECT_EQ(agent().getSeeReceiveMS(), c.viewSent ? c.estimate - 100 + 300 : c.estimate);
        agent().setHeadCycleCommandDecidePermitted(true);
        agent().setBodyCycleCommandDecidePermitted(true);
        // The turn_neck and focus counts stay: the head commands were lost.
        nextCycle(0, false, Counters(), false);
        EXPECT_TRUE(agent().isHeadCycleCommandLost());
        EXPECT_EQ(agent().getSeeReceiveMS(), c.afterNextSenseBody);
        see(0);
        driver.takeSent();
    }
}

TEST_F(SyncedAgentTest, TickTimesBeginAtTheFirstMillisecondPastTheirMarks)
{
    playUntil(7);
    // With a cycle of 100 ms: the emergency sending from the first millisecond past 90, or
    // past the see estimate plus 16.67 when the see was expected after 50; the body decided
    // without an overdue see from 48 on, and past the estimate plus 16.67. Both stop before
    // the last 2 ms of the cycle. NEVER: not within this cycle.
    constexpr int NEVER = 1000;
    struct Case
    {
        int estimate;
        int emergencyFrom;
        int overdueFrom;
    };
    const Case cases[] = {
        {-100, 91, 48}, {0, 91, 48},  {30, 91, 48},     {31, 91, 48},     {32, 91, 49},
        {50, 91, 67},   {51, 68, 68}, {60, 77, 77},     {61, 78, 78},     {66, 83, 83},
        {74, 91, 91},   {75, 91, 92}, {80, 91, 97},     {81, 91, NEVER},  {97, 91, NEVER},
        {150, 91, NEVER},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("estimate " + std::to_string(c.estimate));
        agent().setSeeReceiveMS(c.estimate);
        for (int now = -5; now <= 110; ++now)
        {
            EXPECT_EQ(agent().isEmergencyTime(now), now >= c.emergencyFrom && now <= 97) << "now " << now;
            EXPECT_EQ(agent().isOverdueSeeTime(now), now >= c.overdueFrom && now <= 97) << "now " << now;
        }
    }
}

// The alarm is set for the first moment at which a tick can decide or send what is still
// open, not a tick of a 10 ms grid after it; with nothing open, for the silence check only.
TEST_F(SyncedAgentTest, NextTickIsTheFirstMomentSomethingUnsentCanGo)
{
    playUntil(7);
    struct Step
    {
        int due;          // nextSynchronizeMS
        std::string sent; // by the tick at `due`
    };
    struct Case
    {
        int estimate;     // of the see, at the sense_body
        bool hold;        // the body decided before the see is held for it
        std::vector<Step> steps;
    };
    const std::string body = "BODY";
    const Case cases[] = {
        // Body held and head commands waiting for the see: 90 % of the cycle.
        {50, true, {{91, body + HEAD}}},
        // The see expected after the middle: overdue by a sixth of the cycle.
        {60, true, {{77, body + HEAD}}},
        {80, true, {{91, body + HEAD}}},
        // The see expected early: the body is decided without it from the middle of the
        // cycle once it is overdue, the head commands go at 90 %.
        {20, true, {{48, body}, {91, HEAD}}},
        {40, true, {{57, body}, {91, HEAD}}},
        // Body sent at once; head commands waiting for the see.
        {50, false, {{91, HEAD}}},
        // Everything sent at the sense_body: only the silence check is left.
        {98, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("estimate " + std::to_string(c.estimate) + (c.hold ? " held" : ""));
        agent().holdBody = c.hold;
        nextCycleWithEstimate(c.estimate, 1);
        driver.takeSent();
        for (const Step& step : c.steps)
        {
            ASSERT_EQ(agent().nextSynchronizeMS(), step.due);
            // A tick just before sends nothing; the one at the mark sends.
            EXPECT_TRUE(driver.tick(step.due - 1));
            EXPECT_TRUE(driver.takeSent().empty());
            EXPECT_TRUE(driver.tick(step.due));
            std::string expected = step.sent;
            const std::size_t at = expected.find(body);
            if (at != std::string::npos)
                expected.replace(at, body.size(), bodyText(cycle - 1));
            EXPECT_EQ(driver.takeSent(), std::vector<std::string>{expected}) << "tick at " << step.due;
        }
        // Then only the silence check is due.
        EXPECT_EQ(agent().nextSynchronizeMS(), 9991);
        see(99);
        driver.takeSent();
    }

    // The see settles the cycle: nothing is due before the silence check.
    agent().holdBody = true;
    nextCycleWithEstimate(50, 1);
    EXPECT_EQ(agent().nextSynchronizeMS(), 91);
    see(30);
    EXPECT_EQ(agent().nextSynchronizeMS(), 9991);

    // A mark already passed (a tick gave way to a waiting datagram) is due at the next
    // millisecond; in the last 2 ms of the cycle nothing can go any more.
    nextCycleWithEstimate(50, 1);
    driver.timer->setCurMS(93);
    EXPECT_EQ(agent().nextSynchronizeMS(), 94);
    driver.timer->setCurMS(97);
    EXPECT_EQ(agent().nextSynchronizeMS(), 9991);
    // Past the silence mark, the check is due at once.
    driver.timer->setCurMS(12000);
    EXPECT_EQ(agent().nextSynchronizeMS(), 12001);
}

// The due reading and the delay come from two clock readings; when the clock has passed the
// due moment in between, the alarm is due at once: a negative delay would leave none set.
TEST_F(SyncedAgentTest, AlarmDelayIsNeverNegative)
{
    playUntil(7);
    driver.timer->setCurMS(50);
    agent().dueMS = 60;
    EXPECT_EQ(agent().nextAlarmDelayUS(), 10000);
    agent().dueMS = 49;
    EXPECT_EQ(agent().nextAlarmDelayUS(), 0);
}

TEST_F(SyncedAgentTest, ServerSilenceEndsThePlayerAfter9990Milliseconds)
{
    nextCycle(0, true);
    driver.takeSent();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(driver.tick(9990));
    EXPECT_FALSE(driver.tick(9991));
    // A tick that was already pending when the loop ended says it no more.
    EXPECT_FALSE(driver.tick(10001));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Server does not respond in the expected time.\n");
    EXPECT_TRUE(contains(mainLog(), ". Server does not respond in the expected time.\n"));
}

TEST(SyncedAgentBeforeTheGame, NothingIsDecidedOrSentBeforeTheFirstSenseBody)
{
    AgentFolder folder;
    Driver driver;
    testing::internal::CaptureStdout();
    driver.connect();
    testing::internal::GetCapturedStdout();
    driver.takeSent();
    driver.deliver(50, {"(hear 0 referee kick_off_l)"});
    EXPECT_TRUE(driver.tick(95));
    EXPECT_TRUE(driver.takeSent().empty());
    EXPECT_TRUE(driver.agent->bodyDecideQuickLevels.empty());
    EXPECT_EQ(driver.agent->headDecideCount, 0);
    // Silence is counted from the start as well.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(driver.tick(9991));
    testing::internal::GetCapturedStdout();
}

TEST(SyncedAgentBeforeTheGame, PlayerNotAcceptedByTheServerNeverDecidesOrSends)
{
    AgentFolder folder;
    Driver driver;
    testing::internal::CaptureStderr();
    driver.connect("(init r 3 play_on)");
    testing::internal::GetCapturedStderr();
    for (int c = 0; c < 10; ++c)
    {
        driver.deliver(0, {senseBodyText(c), seeText(c)});
        EXPECT_TRUE(driver.tick(95));
    }
    EXPECT_TRUE(driver.takeSent().empty());
    EXPECT_TRUE(driver.agent->bodyDecideQuickLevels.empty());
    EXPECT_EQ(driver.agent->headDecideCount, 0);
    EXPECT_EQ(driver.agent->getWorldModel()->getBody().getUniNum(), 0u);
}

// A player that never got into a match ends with status 1 and says why on standard error:
// no reply to its init or none it could accept (when the server stays silent), or a
// refusal or a reply sent after kick-off (at once). One that played ends with status 0 when the server falls silent.
TEST(SyncedAgentBeforeTheGame, ExitStatusSaysWhetherThePlayerGotIntoAMatch)
{
    struct Row
    {
        const char* name;
        std::vector<std::string> replies; // before the server falls silent
        bool refused;
        int status;
        std::string errors;
    };
    std::vector<std::string> played = {"(init l 1 before_kick_off)"};
    played.insert(played.end(), runtimetest::parameterMessages().begin(), runtimetest::parameterMessages().end());
    played.push_back(senseBodyText(0));
    const Row rows[] = {
        {"no reply", {}, false, 1, "Not connected: no reply to the init from the server at 127.0.0.1:6000.\n"},
        {"reply not accepted", {"(init l 12 before_kick_off)", senseBodyText(0)}, false, 1,
         "Init reply not accepted: (init l 12 before_kick_off)\n"
         "Not connected: the server at 127.0.0.1:6000 sent no init reply that could be accepted.\n"},
        {"reply after kick-off", {"(init l 3 play_on)", senseBodyText(0)}, true, 1,
         "Init reply not accepted: (init l 3 play_on): the match on that server has already started, and a "
         "player joins only before kick-off\n"
         "Not connected: the match on the server at 127.0.0.1:6000 had already started (play_on); a player "
         "joins only before kick-off.\n"},
        {"refused", {"(error no_more_team_or_player)", "(init l 1 before_kick_off)"}, true, 1,
         "Not connected: the server at 127.0.0.1:6000 refused the init with (error no_more_team_or_player).\n"},
        {"played, then silence", played, false, 0, ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        AgentFolder folder;
        Driver driver;
        const RunOutcome outcome = runUntilSilence(driver, *driver.agent, row.replies);
        EXPECT_EQ(outcome.endedAtOnce, row.refused);
        EXPECT_EQ(outcome.errors, row.errors);
        EXPECT_EQ(outcome.status, row.status);
        EXPECT_EQ(driver.agent->isInitAccepted(), row.status == 0);
        EXPECT_TRUE(driver.takeSent().empty() || row.status == 0);
    }
}

// SIGIO stays ignored while a test holds an online connection of its own.
class IgnoredSigIO
{
public:
    IgnoredSigIO() { previous = std::signal(SIGIO, SIG_IGN); }
    ~IgnoredSigIO() { std::signal(SIGIO, previous); }

private:
    void (*previous)(int) = SIG_DFL;
};

TEST_F(SyncedAgentTest, TickGivesWayToAWaitingDatagram)
{
    playUntil(7);
    agent().holdBody = true;
    nextCycleWithEstimate(80);

    IgnoredSigIO ignored;
    LoopbackSocket server;
    ASSERT_TRUE(server.bound());
    agent().connection = std::make_unique<OnlineConnection>("127.0.0.1", server.port());
    agent().connection->send("(hello)");
    int clientPort = 0;
    ASSERT_EQ(server.receive(1000, &clientPort), std::string("(hello)") + '\0');
    server.sendTo(clientPort, std::string("(hear 8 -30 our 2 \"Abc12\")") + '\0');

    // Once it has arrived it waits for the SIGIO handling (pushed back as a tick does).
    auto* online = dynamic_cast<OnlineConnection*>(agent().connection.get());
    std::string waiting;
    for (int i = 0; i < 2000 && online->receive(waiting) != 1; ++i)
        usleep(1000);
    ASSERT_FALSE(waiting.empty());
    online->setLocalBuffer(waiting);

    // An emergency is due at 95 ms, but each tick gives way to the waiting datagram.
    driver.timer->setCurMS(95);
    EXPECT_TRUE(agent().synchronize());
    EXPECT_TRUE(agent().synchronize());
    EXPECT_FALSE(contains(mainLog(), "Emergency"));
    EXPECT_FALSE(agent().isBodyCycleCommandSent());

    // The SIGIO handling reads it from the connection's buffer.
    agent().handled.clear();
    agent().sigIOHandler();
    ASSERT_EQ(agent().handled.size(), 1u);
    EXPECT_EQ(agent().handled[0].header, "hear");
    EXPECT_TRUE(agent().synchronize());
    EXPECT_TRUE(contains(mainLog(), "Emergency Sending bodyCycleCommand."));
    EXPECT_EQ(server.receive(1000), bodyText(cycle - 1) + HEAD + '\0');
}

// Datagrams from other addresses are dropped by the receive, a bounded number per pass: a
// flood of them must not keep a tick giving way while the server is silent, or neither the
// emergency sending nor the silence check would come.
TEST_F(SyncedAgentTest, ForeignDatagramsDoNotHoldBackTheTick)
{
    playUntil(7);
    agent().holdBody = true;
    nextCycleWithEstimate(80);

    IgnoredSigIO ignored;
    LoopbackSocket server; // never answers
    ASSERT_TRUE(server.bound());
    agent().connection = std::make_unique<OnlineConnection>("127.0.0.1", server.port());
    agent().connection->send("(hello)");
    int clientPort = 0;
    ASSERT_EQ(server.receive(1000, &clientPort), std::string("(hello)") + '\0');
    LoopbackSocket stranger("127.0.0.2");
    ASSERT_TRUE(stranger.bound()) << "cannot bind 127.0.0.2";
    LoopbackSocket fence;
    ASSERT_TRUE(fence.bound());
    // More datagrams than a receive pass drops; the stranger's last one, to the test's own
    // socket, shows that the flood has arrived.
    const auto flood = [&] {
        for (int i = 0; i < 150; ++i)
            stranger.sendTo(clientPort, std::string("(hear 0 referee goal_l_1)") + '\0');
        stranger.sendTo(fence.port(), "arrived");
        ASSERT_EQ(fence.receive(1000), "arrived");
    };

    flood();
    EXPECT_TRUE(driver.tick(91));
    EXPECT_TRUE(contains(mainLog(), "  0091. Emergency Sending bodyCycleCommand.\n"));
    EXPECT_EQ(server.receive(1000), bodyText(cycle - 1) + HEAD + '\0');

    flood();
    testing::internal::CaptureStdout();
    const bool goesOn = driver.tick(9991);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Server does not respond in the expected time.\n");
    EXPECT_FALSE(goesOn);
}

} // namespace
