/*
 * Checks how the agent judges, when a sense_body arrives, whether the body and head commands of
 * the cycle before were executed, and which end-of-cycle record it writes then. The test plays the
 * server by raising counters: a raised count shows that a command took effect, an unchanged one
 * that it did not. The verdict trails by one cycle: one cycle() call has commands decided, the
 * test adjusts the counts, and the following cycle() call brings the judgement. Log searches start
 * at a mark taken between the two calls, which keeps lines about earlier commands out.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RuntimeTestSupport.h"
#include "protocol/DashCommand.h"
#include "protocol/EmptyCommand.h"
#include "protocol/KickCommand.h"
#include "protocol/TurnCommand.h"

namespace
{

using runtimetest::AgentFolder;
using runtimetest::Counters;
using runtimetest::Driver;
using runtimetest::readText;
using runtimetest::seeText;
using runtimetest::senseBodyText;
using runtimetest::splitLines;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Any line of the lost-command checks.
bool hasLossLine(const std::string& log)
{
    // The third text needs a search of its own, because "*** Last losted Body command" does not
    // contain "*** Body command". The first two prefixes match both the "lost" and the "didn't
    // send" lines.
    return contains(log, "*** Body command") || contains(log, "*** Head command")
           || contains(log, "*** Last losted Body command");
}

enum class Body
{
    Dash,
    Kick,
    Turn
};

// Cycles whose body command is chosen by the test, with sense_body counters set by hand:
// each cycle's sense_body reports the counters in `counts` as the test left them.
class LostCommandTest : public testing::Test
{
protected:
    LostCommandTest() : folder({{"AgentLog", "LogToFile", "True"}, {"AgentLog", "OffLogToFile", "True"}})
    {
        ScriptedAgent& agent = *driver.agent;
        agent.holdBody = false;
        // nextBody is read through `this` when the agent decides, not when the script is
        // installed, so a test can change the choice between cycles.
        agent.body = [this](const WorldModel&, int) -> Command* {
            switch (nextBody)
            {
            case Body::Dash:
                return new DashCommand(AT_NONE, 50.0f);
            case Body::Kick:
                return new KickCommand(AT_PASS, 80.0f, 10.0f);
            case Body::Turn:
                return new TurnCommand(AT_NONE, 20.0f);
            }
            return nullptr;
        };
        testing::internal::CaptureStdout();
        driver.connect();
        testing::internal::GetCapturedStdout();
        // Past the first cycles, every command shown as executed.
        while (driver.agent->getWorldModel()->getCurTime() < 7)
        {
            // Raised before the sense_body goes out, so that the head commands of the cycle before
            // show as executed.
            ++counts.turnNeck;
            cycle(0);
        }
        driver.takeSent();
    }

    // The sense_body of the next cycle at `ms`, then (unless `withoutSee`) its see, which has
    // the body command and the head commands decided and sent.
    void cycle(int ms, bool withoutSee = false)
    {
        // The counts travel with the sense_body that opens the cycle, so they speak about the
        // previous cycle's commands, not about those decided in this call.
        driver.deliver(ms, {senseBodyText(cycleNumber, counts)});
        if (!withoutSee)
            driver.deliver(ms, {seeText(cycleNumber)});
        ++cycleNumber;
    }
    // `from` has to come from an earlier logSize(): substr throws when it lies beyond the end of
    // the log, and gives an empty string when nothing was added.
    std::string logSince(std::size_t from) const { return readText("Zelvan1.log").substr(from); }
    std::size_t logSize() const { return readText("Zelvan1.log").size(); }
    ScriptedAgent& agent() { return *driver.agent; }

    // Declared before the driver, hence constructed first and destroyed last: the settings exist
    // before the agent is built, and the folder outlives it.
    AgentFolder folder;
    Driver driver;
    Counters counts;
    // Set it before the cycle() call that is to decide the command; the cycle() call after that
    // one judges it.
    Body nextBody = Body::Dash;
    int cycleNumber = 0;
};

TEST_F(LostCommandTest, ExecutedDashIsNotLost)
{
    nextBody = Body::Dash;
    ++counts.turnNeck;
    cycle(0);
    // Taken after a cycle whose sense_body still judged a command left by the set-up, so only the
    // verdict on this test's dash is searched.
    const std::size_t mark = logSize();
    ++counts.dash;
    ++counts.turnNeck;
    cycle(0);
    EXPECT_FALSE(agent().isBodyCycleCommandLost());
    EXPECT_FALSE(agent().isHeadCycleCommandLost());
    EXPECT_NE(dynamic_cast<DashCommand*>(agent().lastBodyCycleCommand.get()), nullptr);
    EXPECT_FALSE(hasLossLine(logSince(mark))) << logSince(mark);
}

TEST_F(LostCommandTest, LateKickIsTakenAsExecutedInPlaceOfTheDash)
{
    // A dash that shows.
    nextBody = Body::Dash;
    ++counts.turnNeck;
    cycle(0);
    ++counts.dash;
    ++counts.turnNeck;
    // Cycle t - 1: a kick that does not show at once.
    nextBody = Body::Kick;
    // The sense_body in this call judges the dash, which the raised count confirms; the kick is
    // decided only afterwards.
    cycle(0);
    EXPECT_FALSE(agent().isBodyCycleCommandLost());
    nextBody = Body::Dash;
    // The kick count stays as it was, so the kick looks lost for the time being.
    ++counts.turnNeck;
    cycle(0);
    EXPECT_TRUE(agent().isBodyCycleCommandLost());
    // Cycle t: a dash; at the next sense_body the kick count changed and the dash count not.
    const std::size_t mark = logSize();
    ++counts.kick;
    ++counts.turnNeck;
    cycle(0);
    EXPECT_FALSE(agent().isBodyCycleCommandLost());
    ASSERT_NE(dynamic_cast<KickCommand*>(agent().lastBodyCycleCommand.get()), nullptr);
    // The script creates kicks with AT_PASS and dashes with AT_NONE, so the creator confirms that
    // the earlier kick has replaced the dash as the last command.
    EXPECT_EQ(agent().lastBodyCycleCommand->getCreator(), AT_PASS);
    EXPECT_TRUE(contains(logSince(mark), "*** Last losted Body command executed ***\n"));
    EXPECT_FALSE(contains(logSince(mark), "*** Body command lost ***"));
}

TEST_F(LostCommandTest, SecondOfTwoDashesThatDoesNotShowIsLost)
{
    nextBody = Body::Dash;
    ++counts.turnNeck;
    cycle(0);
    ++counts.dash;
    ++counts.turnNeck;
    cycle(0);
    EXPECT_FALSE(agent().isBodyCycleCommandLost());
    const std::size_t mark = logSize();
    // The dash count is left alone. What matters is the change between two sense_body messages,
    // not the total: n, n + 1, n + 1 means the first dash ran and the second did not.
    ++counts.turnNeck;
    cycle(0);
    EXPECT_TRUE(agent().isBodyCycleCommandLost());
    EXPECT_TRUE(contains(logSince(mark), "*** Body command lost ***\n"));
    // The lost dash still becomes the last body command the decisions read.
    EXPECT_NE(dynamic_cast<DashCommand*>(agent().lastBodyCycleCommand.get()), nullptr);
}

TEST_F(LostCommandTest, HeldBodyCommandThatWasNeverSentIsLost)
{
    agent().holdBody = true;
    // A see expected at 50 ms: the body is decided at the sense_body and held for the see,
    // which never comes, and no tick sends it.
    agent().setSeeReceiveMS(150);
    ++counts.turnNeck;
    cycle(0, true);
    // Guards the premise: the body must really have been decided without the see, or the loss
    // below would prove nothing about a held command.
    ASSERT_TRUE(agent().isQuickDecide());
    const std::size_t mark = logSize();
    cycle(0);
    EXPECT_TRUE(agent().isBodyCycleCommandLost());
    EXPECT_TRUE(contains(logSince(mark), "*** Body command didn't send ***\n"));
}

TEST_F(LostCommandTest, SentEmptyBodyCommandCountsAsExecuted)
{
    // With a tackle still running, the agent ends up with an EmptyCommand although the script
    // offers a dash.
    counts.tackleExpires = 3;
    ++counts.turnNeck;
    cycle(0);
    counts.tackleExpires = 0;
    EXPECT_NE(dynamic_cast<EmptyCommand*>(agent().bodyCycleCommand.get()), nullptr);
    EXPECT_TRUE(agent().isBodyCycleCommandSent());
    const std::size_t mark = logSize();
    // No body count rises here, yet no loss may be reported: for an empty command, having been
    // sent is enough.
    ++counts.turnNeck;
    cycle(0);
    EXPECT_FALSE(agent().isBodyCycleCommandLost());
    EXPECT_FALSE(hasLossLine(logSince(mark))) << logSince(mark);
}

TEST_F(LostCommandTest, HeadCommandsAreJudgedByFocusThenTurnNeckCounts)
{
    struct Case
    {
        const char* name;
        bool turnNeckChanged;
        bool focusChanged;
        bool lost;
    };
    // A change in either count clears the head commands; only when both stand still are they lost.
    const Case cases[] = {
        {"both counts changed", true, true, false},
        {"only the focus count changed", false, true, false},
        {"only the turn_neck count changed", true, false, false},
        {"neither changed", false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Confirms what the previous case left behind, so that its outcome does not reach past the
        // mark.
        ++counts.dash;
        ++counts.turnNeck;
        cycle(0);
        const std::size_t mark = logSize();
        // Keeps the body command out of the picture, leaving the head counts as the only
        // difference between the cases.
        ++counts.dash;
        counts.turnNeck += c.turnNeckChanged ? 1 : 0;
        counts.focus += c.focusChanged ? 1 : 0;
        cycle(0);
        EXPECT_EQ(agent().isHeadCycleCommandLost(), c.lost);
        EXPECT_EQ(contains(logSince(mark), "*** Head command lost ***\n"), c.lost);
    }
}

TEST_F(LostCommandTest, HeadCommandsDecidedButNotSentAreLost)
{
    agent().setHeadCycleCommandSendPermitted(false);
    ++counts.turnNeck;
    cycle(0);
    agent().setHeadCycleCommandSendPermitted(true);
    const std::size_t mark = logSize();
    // The turn_neck count rises and the commands are lost all the same: unsent commands are judged
    // before the counts matter.
    ++counts.turnNeck;
    ++counts.dash;
    cycle(0);
    EXPECT_TRUE(agent().isHeadCycleCommandLost());
    EXPECT_TRUE(contains(logSince(mark), "*** Head command didn't send ***\n"));
}

TEST(LostCommandFirstCycles, EmptyNeckCommandIsNeverJudgedLost)
{
    AgentFolder folder({{"AgentLog", "LogToFile", "True"}});
    Driver driver;
    testing::internal::CaptureStdout();
    driver.connect();
    testing::internal::GetCapturedStdout();
    for (int c = 0; c < 4; ++c)
    {
        // No counters are passed, so nothing in these messages shows a command as executed, and
        // still no loss may be reported.
        driver.deliver(0, {senseBodyText(c), seeText(c)});
        EXPECT_FALSE(driver.agent->isHeadCycleCommandLost()) << "cycle " << c;
        EXPECT_FALSE(driver.agent->isBodyCycleCommandLost()) << "cycle " << c;
    }
    EXPECT_FALSE(hasLossLine(readText("Zelvan1.log"))) << readText("Zelvan1.log");
}

// The end-of-cycle records, written at the arrival of the next sense_body.
class EndOfCycleRecordTest : public LostCommandTest
{
protected:
    std::string lastOfflineRecord() const
    {
        // Keeps overwriting, so the newest record wins; the result is empty when the log holds
        // none.
        std::string record;
        for (const std::string& line : splitLines(readText("Zelvan1.log.off")))
            if (contains(line, "EndInf: "))
                record = line;
        return record;
    }
};

TEST_F(EndOfCycleRecordTest, RecordsWhatWasDecidedAndSent)
{
    struct Case
    {
        const char* name;
        std::function<void(ScriptedAgent&)> setUp;
        bool withoutSee;
        const char* record;
    };
    // The digits stand for body decided, body sent, head decided, head sent. With sending barred
    // for the head only, that gives 1110; barred for both, 1010.
    const Case cases[] = {
        {"everything sent", [](ScriptedAgent&) {}, false, "1111"},
        {"head commands decided but not sent",
         [](ScriptedAgent& a) { a.setHeadCycleCommandSendPermitted(false); }, false, "1110"},
        {"decided, nothing sent",
         [](ScriptedAgent& a) {
             a.setHeadCycleCommandSendPermitted(false);
             a.setBodyCycleCommandSendPermitted(false);
         },
         false, "1010"},
        {"body held, no see",
         [](ScriptedAgent& a) {
             a.holdBody = true;
             a.setSeeReceiveMS(150);
         },
         true, "1000"},
        {"nothing decided",
         [](ScriptedAgent& a) {
             a.setBodyCycleCommandDecidePermitted(false);
             a.setHeadCycleCommandDecidePermitted(false);
         },
         false, "0000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.setUp(agent());
        ++counts.turnNeck;
        cycle(0, c.withoutSee);
        // The hold and the four permissions go back before the next sense_body. The record is
        // unaffected, since it tells what happened in the closing cycle, and the following case
        // starts with them restored.
        agent().holdBody = false;
        agent().setBodyCycleCommandDecidePermitted(true);
        agent().setBodyCycleCommandSendPermitted(true);
        agent().setHeadCycleCommandDecidePermitted(true);
        agent().setHeadCycleCommandSendPermitted(true);
        ++counts.turnNeck;
        // The record carries the arrival time of the next sense_body in the cycle it ends.
        cycle(57);
        EXPECT_EQ(lastOfflineRecord(), std::string("  0057. EndInf: ") + c.record);
        EXPECT_TRUE(contains(readText("Zelvan1.log"), "  0057. End of cycle.\n"));
    }
}

TEST(EndOfCycleRecordFirstCycle, FirstSenseBodyWritesAnEmptyRecord)
{
    AgentFolder folder({{"AgentLog", "OffLogToFile", "True"}});
    Driver driver;
    testing::internal::CaptureStdout();
    driver.connect();
    testing::internal::GetCapturedStdout();
    driver.deliver(44, {senseBodyText(0)});
    const std::vector<std::string> lines = splitLines(readText("Zelvan1.log.off"));
    // Protects the indexing below: size() is unsigned, so subtracting 3 from a shorter list would
    // wrap around.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 3], "  0044. EndInf: 0000");
    // The offline log has no cycle lines: the sense_body follows at once, 0 ms into its cycle,
    // and its burst ends.
    EXPECT_EQ(lines[lines.size() - 2], "  0000. RecStr: " + senseBodyText(0));
    EXPECT_EQ(lines.back(), "  0000. RecEnd");
}

} // namespace
