#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RuntimeTestSupport.h"
#include "foundation/Logger.h"
#include "foundation/SExpression.h"

namespace
{

using runtimetest::AgentFolder;
using runtimetest::Counters;
using runtimetest::Driver;
using runtimetest::parameterMessages;
using runtimetest::readText;
using runtimetest::seeText;
using runtimetest::senseBodyText;
using runtimetest::sentByCycle;
using runtimetest::Setting;
using runtimetest::splitLines;
using runtimetest::writeText;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// One offline-log line as the player writes it.
std::string logLine(int ms, const std::string& entry)
{
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "  %04d. ", ms);
    return prefix + entry + "\n";
}

// The init reply and the parameters at the top of an offline log, with the first record.
std::string logStart(int firstSenseBodyMS)
{
    std::string text = logLine(0, "RecStr: (init l 1 before_kick_off)");
    for (const std::string& message : parameterMessages())
        text += logLine(0, "RecStr: " + message);
    return text + logLine(firstSenseBodyMS, "EndInf: 0000");
}

TEST(OfflineReplayLines, LineGivesItsMillisecondsHeaderAndText)
{
    struct Case
    {
        const char* line;
        int ms;
        const char* header;
        const char* text;
    };
    const Case cases[] = {
        {"  0012. RecStr: (see 1 ((b) 1 2))", 12, "RecStr", "(see 1 ((b) 1 2))"},
        {"  0093. EmgSend", 93, "EmgSend", ""},
        {"  0057. EndInf: 1110", 57, "EndInf", "1110"},
        {"  12345. RecStr: (think)", 12345, "RecStr", "(think)"},
        {"  0004. RecStr: (hear 5 -30 our 2 \"a:b\")", 4, "RecStr", "(hear 5 -30 our 2 \"a:b\")"},
        {"  0012. RecStr:", 12, "RecStr", ""},
        {"  0012. RecStr: ", 12, "RecStr", ""},
        {"0012 . EndInf: 1", 12, "EndInf", "1"},
        {"  0012.", 0, "", ""},
        {"  -001. RecStr: (see 1)", 0, "", ""},
        {"RecStr: (see 1)", 0, "", ""},
        {"", 0, "", ""},
        {"  99999999999999. RecStr: x", 0, "", ""},
    };
    for (const Case& c : cases)
    {
        std::istringstream in(std::string(c.line) + "\n");
        std::string header = "old";
        std::string text = "old";
        EXPECT_EQ(BasicAgent::parseOfflinePlayerLogLine(in, header, text), c.ms) << "\"" << c.line << "\"";
        EXPECT_EQ(header, c.header) << "\"" << c.line << "\"";
        EXPECT_EQ(text, c.text) << "\"" << c.line << "\"";
        EXPECT_EQ(BasicAgent::parseOfflinePlayerLogLine(in, header, text), -1) << "end after \"" << c.line << "\"";
    }
}

// A replaying agent: its connection records what it would send.
class OfflineReplayTest : public testing::Test
{
protected:
    explicit OfflineReplayTest(std::vector<Setting> settings = {{"AgentLog", "LogToFile", "True"}})
        : folder(settings)
    {
    }

    // Replays `log` as player `number`'s input file; returns standard output.
    std::string replay(const std::string& log, const std::string& number = "1", const char* fileName = "Zelvan1")
    {
        writeText(std::string(fileName) + ".log.off.in", log);
        driver = std::make_unique<Driver>(std::vector<std::string>{"--number", number});
        // The server cycles in which the body was decided.
        ScriptedAgent::BodyScript decide = driver->agent->body;
        driver->agent->body = [this, decide](const WorldModel& world, int quickLevel) {
            bodyCycles.push_back(static_cast<int>(world.getCurCycle()));
            return decide(world, quickLevel);
        };
        testing::internal::CaptureStdout();
        driver->agent->offlinePlayerManager();
        return testing::internal::GetCapturedStdout();
    }
    ScriptedAgent& agent() { return *driver->agent; }
    std::vector<ScriptedAgent::Handled> handledAfterParameters() const
    {
        const std::vector<ScriptedAgent::Handled>& all = driver->agent->handled;
        std::vector<ScriptedAgent::Handled> later;
        for (const ScriptedAgent::Handled& message : all)
            if (message.header != "init")
                later.push_back(message);
        return later;
    }

    AgentFolder folder;
    std::unique_ptr<Driver> driver;
    std::vector<int> bodyCycles;
};

TEST_F(OfflineReplayTest, SenseBodyAndTeammatesHearAreOneBurstAtTheRecordedArrival)
{
    const std::string log = logStart(30) + logLine(0, "RecStr: " + senseBodyText(0))
                            + logLine(0, "RecStr: (hear 0 -30 our 2 \"Abc12\")")
                            + logLine(42, "RecStr: " + seeText(0)) + logLine(61, "EndInf: 1111")
                            + logLine(0, "RecStr: " + senseBodyText(1))
                            + logLine(0, "RecStr: (hear 1 referee play_on)")
                            + logLine(20, "RecStr: " + seeText(1));
    EXPECT_EQ(replay(log), "Player 1 connected.\n    Log: ./Zelvan1.replay.log\n");

    const std::vector<ScriptedAgent::Handled> handled = handledAfterParameters();
    ASSERT_EQ(handled.size(), 6u);
    const char* headers[] = {"sense_body", "hear", "see", "sense_body", "hear", "see"};
    // A message after the sense_body counts in the sense_body's new cycle.
    const int ms[] = {30, 0, 42, 61, 0, 20};
    for (std::size_t i = 0; i < handled.size(); ++i)
    {
        EXPECT_EQ(handled[i].header, headers[i]) << i;
        EXPECT_EQ(handled[i].receiveMS, ms[i]) << i;
    }
    // The sense_body and a teammate's hear in one call; the see in a call of its own; a
    // referee's hear in a call of its own too.
    EXPECT_EQ(handled[0].burst, handled[1].burst);
    EXPECT_EQ(handled[2].burst, handled[1].burst + 1);
    EXPECT_EQ(handled[4].burst, handled[3].burst + 1);
    EXPECT_EQ(handled[5].burst, handled[4].burst + 1);
    // After a last block without a record everything is permitted again.
    EXPECT_TRUE(agent().isBodyCycleCommandDecidePermitted());
    EXPECT_TRUE(agent().isHeadCycleCommandSendPermitted());
    EXPECT_TRUE(contains(readText("Zelvan1.replay.log"), ". End of input offline log.\n"));
}

// A log that marks the ends of bursts ("RecEnd") is replayed as the player took it: each
// message at its own time, one decision at each burst end at that end's time, also for a burst
// of messages the player skipped, and for a burst across a cycle's end.
TEST_F(OfflineReplayTest, MarkedBurstsAreReplayedAsTheyCame)
{
    const std::string log = logLine(0, "RecStr: (init l 1 before_kick_off)") + logLine(0, "RecEnd")
                            + logStart(30).substr(logLine(0, "RecStr: (init l 1 before_kick_off)").size())
                            + logLine(0, "RecStr: " + senseBodyText(0)) + logLine(1, "RecEnd")
                            + logLine(3, "RecStr: (hear 0 -30 our 2 \"Abc12\")") + logLine(4, "RecEnd")
                            + logLine(12, "RecEnd") + logLine(42, "RecStr: " + seeText(0))
                            + logLine(43, "RecStr: (hear 0 referee play_on)") + logLine(44, "RecEnd")
                            + logLine(98, "RecStr: (hear 0 -10 our 3 \"Abc12\")") + logLine(98, "EndInf: 1111")
                            + logLine(0, "RecStr: " + senseBodyText(1)) + logLine(0, "RecEnd");
    replay(log);

    const std::vector<ScriptedAgent::Handled> handled = handledAfterParameters();
    ASSERT_EQ(handled.size(), 6u);
    const char* headers[] = {"sense_body", "hear", "see", "hear", "hear", "sense_body"};
    const int ms[] = {30, 3, 42, 43, 98, 98};
    for (std::size_t i = 0; i < handled.size(); ++i)
    {
        EXPECT_EQ(handled[i].header, headers[i]) << i;
        EXPECT_EQ(handled[i].receiveMS, ms[i]) << i;
    }
    // The teammate's hear came after the sense_body's decision; the see and the referee
    // together; the last hear of cycle 0 with the sense_body of cycle 1.
    EXPECT_EQ(handled[1].burst, handled[0].burst + 1);
    EXPECT_EQ(handled[2].burst, handled[1].burst + 2);
    EXPECT_EQ(handled[3].burst, handled[2].burst);
    EXPECT_EQ(handled[5].burst, handled[4].burst);
    std::vector<std::string> decideTimes;
    for (const std::string& line : splitLines(readText("Zelvan1.replay.log")))
        if (contains(line, ". SyncedAgent::decide"))
            decideTimes.push_back(line.substr(2, 4));
    const std::vector<std::string> expected = {"0000", "0001", "0004", "0012", "0044", "0000"};
    ASSERT_GE(decideTimes.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(decideTimes.end() - 6, decideTimes.end()), expected);
}

TEST_F(OfflineReplayTest, EndOfCycleRecordsSetWhatMayBeDecidedAndSent)
{
    // Eight cycles with a see each; cycle 7 was recorded as decided but not sent.
    std::string log = logStart(0);
    for (int c = 0; c < 9; ++c)
    {
        log += logLine(0, "RecStr: " + senseBodyText(c)) + logLine(10, "RecStr: " + seeText(c));
        if (c < 8)
            log += logLine(5, c == 7 ? "EndInf: 1010" : "EndInf: 1111");
    }
    replay(log);
    const std::map<int, std::string> sent = sentByCycle(readText("Zelvan1.replay.log"));
    EXPECT_TRUE(contains(sent.at(6), "(turn -30.00)")) << sent.at(6);
    EXPECT_EQ(sent.count(7), 0u) << sent.at(7);
    EXPECT_TRUE(contains(sent.at(8), "(turn -30.00)")) << sent.at(8);
    EXPECT_TRUE(contains(sent.at(8), "(synch_see)"));
    // Cycle 7's commands were decided all the same: the body's and (as in cycles 3 to 8) the
    // head commands.
    EXPECT_NE(std::find(bodyCycles.begin(), bodyCycles.end(), 7), bodyCycles.end());
    EXPECT_EQ(agent().headDecideCount, 6);
}

TEST_F(OfflineReplayTest, EmergencyTickIsRepeatedAtItsTime)
{
    std::string log = logStart(0);
    for (int c = 0; c < 8; ++c)
    {
        log += logLine(0, "RecStr: " + senseBodyText(c));
        if (c < 7)
            log += logLine(10, "RecStr: " + seeText(c)) + logLine(5, "EndInf: 1111");
    }
    // Cycle 7 has no see: its head commands are decided and sent by the tick at 91 ms.
    log += logLine(91, "EmgSend") + logLine(3, "EndInf: 0011");
    replay(log);
    const std::string main = readText("Zelvan1.replay.log");
    EXPECT_TRUE(contains(main, "  0091. Emergency Sending headCycleCommand.\n")) << main;
    EXPECT_EQ(sentByCycle(main).at(7), "(turn_neck 10.00)(change_view normal high)(say \"test\")(attentionto our 2)"
                                       "(pointto 10.00 -0.00)");
}

TEST_F(OfflineReplayTest, UnreadableLinesAreSkipped)
{
    const std::string log = logStart(0) + "garbage line\n\n" + logLine(0, "RecStr:")
                            + logLine(0, "Unknown: (see 0)") + logLine(0, "RecStr: " + senseBodyText(0))
                            + logLine(7, "RecStr: not a message");
    replay(log);
    const std::vector<ScriptedAgent::Handled> handled = handledAfterParameters();
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].header, "sense_body");
}

TEST_F(OfflineReplayTest, InputFileIsNamedByTeamAndNumberCharacter)
{
    const std::string out = replay(logLine(0, "RecStr: (init l 10 before_kick_off)"), "10", "ZelvanA");
    EXPECT_EQ(out, "Player 10 connected.\n    Log: ./ZelvanA.replay.log\n");
}

// A replay that cannot run says why on standard error and fails the run (exit status 1); one
// that ran does not.
TEST_F(OfflineReplayTest, MissingNumberOrFileIsReportedAndFailsTheRun)
{
    {
        driver = std::make_unique<Driver>();
        testing::internal::CaptureStderr();
        agent().offlinePlayerManager();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Offline Player Manager : you must specify player number.\nType \"--number pnum\" after command.\n");
        EXPECT_EQ(agent().exitStatus(), 1);
    }
    driver = std::make_unique<Driver>(std::vector<std::string>{"--number", "3"});
    testing::internal::CaptureStderr();
    agent().offlinePlayerManager();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Offline Player Manager : can not open input log file for player 3 (./Zelvan3.log.off.in)\n");
    EXPECT_TRUE(agent().handled.empty());
    EXPECT_EQ(agent().exitStatus(), 1);

    replay(logLine(0, "RecStr: (init l 1 before_kick_off)"));
    EXPECT_EQ(agent().exitStatus(), 0);
}

TEST(OfflineReplayDeathTest, ReplayNeedsTheOfflineConnection)
{
    AgentFolder folder;
    Driver driver({"--number", "1"});
    driver.agent->connection.reset();
    EXPECT_EXIT(driver.agent->offlinePlayerManager(), testing::ExitedWithCode(1), "virtualConnection != nullptr");
}

// An agent driven by hand as in a match writes its offline log; a second agent replaying that
// log decides and sends exactly the same.
TEST(OfflineReplayRoundTrip, ReplayReproducesTheRecordedDecisionsAndSendings)
{
    AgentFolder folder({{"AgentLog", "LogToFile", "True"}, {"AgentLog", "OffLogToFile", "True"}});
    std::vector<std::string> recorded;
    std::vector<int> recordedQuickLevels;
    {
        Driver driver;
        driver.agent->holdBody = true;
        testing::internal::CaptureStdout();
        driver.connect();
        Counters counts;
        for (int c = 0; c < 30; ++c)
        {
            // A mixture: sees early, late and missing; a teammate speaking; ticks all along.
            driver.deliver(c == 0 ? 0 : 3 + c % 4, {senseBodyText(c, counts), "(hear " + std::to_string(c)
                                                                                   + " -30 our 2 \"Abc12\")"});
            // Sees early and late, some missing; after a cycle without a see, one too late to
            // send anything (no tick from the middle of that cycle on, which would decide the
            // body without it), and one with no tick after 80 ms.
            int seeMS = (c * 37) % 95;
            int lastTick = 95;
            if (c == 9 || c == 15 || c == 16 || c == 22)
                seeMS = -1;
            if (c == 10)
            {
                seeMS = 99;
                lastTick = 40;
            }
            if (c == 16)
                lastTick = 80;
            for (const int ms : {10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 100})
            {
                if (seeMS >= 0 && seeMS < ms && seeMS >= ms - 10)
                    driver.deliver(seeMS, {seeText(c)});
                if (ms <= lastTick)
                    driver.tick(ms);
            }
            if (c % 3 != 0)
                ++counts.dash;
            else
                ++counts.turn;
            counts.turnNeck += c % 7 == 3 ? 0 : 1;
        }
        testing::internal::GetCapturedStdout();
        recorded = driver.takeSent();
        recordedQuickLevels = driver.agent->bodyDecideQuickLevels;
    }
    ASSERT_GT(recorded.size(), 25u);
    const std::string recordedSends = readText("Zelvan1.log");
    std::filesystem::rename("Zelvan1.log.off", "Zelvan1.log.off.in");
    // The match had emergency sendings and cycles whose head commands were not sent.
    const std::string offlineLog = readText("Zelvan1.log.off.in");
    EXPECT_TRUE(contains(offlineLog, ". EmgSend\n"));
    std::set<std::string> records;
    for (const std::string& line : splitLines(offlineLog))
        if (contains(line, "EndInf: "))
            records.insert(line.substr(line.find("EndInf: ") + 8));
    EXPECT_EQ(records.count("1010"), 1u);
    EXPECT_EQ(records.count("1111"), 1u);
    EXPECT_GE(records.size(), 4u) << records.size();

    Driver replaying({"--number", "1"});
    replaying.agent->holdBody = true;
    testing::internal::CaptureStdout();
    replaying.agent->offlinePlayerManager();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(replaying.takeSent(), recorded);
    EXPECT_EQ(replaying.agent->bodyDecideQuickLevels, recordedQuickLevels);
    EXPECT_EQ(sentByCycle(readText("Zelvan1.replay.log")), sentByCycle(recordedSends));
    // The replay's logs have names of their own: the match's stay as they were.
    EXPECT_EQ(readText("Zelvan1.log"), recordedSends);
}

} // namespace
