/*
 * Drives a whole agent through its life: construction from configuration and arguments, the init
 * reply, the log files it opens, the dispatch of server messages and the signal hooks. AgentFolder
 * supplies the configuration file and must exist before Driver builds the agent. Messages go in
 * through deliver with a time in milliseconds, and the effects are read from the world model, the
 * sent texts, the captured output and the log files. An accepted init reply comes first in the log
 * and dispatch tests, because it sets side and number and opens the logs. The config store and the
 * logger are global, so they outlive a single agent.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RuntimeTestSupport.h"
#include "foundation/Config.h"
#include "foundation/Logger.h"
#include "foundation/OnlineTimer.h"
#include "foundation/SExpression.h"
#include "protocol/EmptyCommand.h"
#include "worldmodel/Body.h"
#include "worldmodel/Player.h"

namespace
{

using runtimetest::AgentFolder;
using runtimetest::Driver;
using runtimetest::parameterMessages;
using runtimetest::readText;
using runtimetest::senseBodyText;
using runtimetest::Setting;
using runtimetest::splitLines;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(BasicAgentConstruction, DefaultsThenFileThenCommandLine)
{
    // The file sets both keys and the option repeats one of them: ArgTeam replaces FileTeam, while
    // filehost stands because no argument touches it.
    AgentFolder folder({{"Public", "TeamName", "FileTeam"}, {"Server", "HostName", "filehost"}});
    Driver driver({"--team", "ArgTeam"});
    const ConfigFile& agent = config["Agent"];
    EXPECT_EQ(agent["Public"]["TeamName"].asString(), "ArgTeam");
    EXPECT_EQ(agent["Server"]["HostName"].asString(), "filehost");
    EXPECT_EQ(agent["Server"]["Version"].asString(), "13.1");
    EXPECT_EQ(agent["Server"]["PlayerPort"].asInt(), 6000);
    EXPECT_FALSE(agent["Public"]["IsGoalie"].asBool());
    EXPECT_EQ(agent["Public"]["UniformNum"].asInt(), 0);
    EXPECT_FALSE(agent["AgentLog"]["LogToFile"].asBool());
    EXPECT_EQ(agent["AgentLog"]["OutputLogAddress"].asString(), ".");

    ScriptedAgent& agentObject = *driver.agent;
    EXPECT_EQ(agentObject.bodyCycleCommand, nullptr);
    EXPECT_EQ(agentObject.turnNeckCommand, nullptr);
    // Unlike the two current commands, which start as null, the last body command starts as a real
    // EmptyCommand with creator AT_NONE, so it can be dereferenced before a first cycle has run.
    ASSERT_NE(agentObject.lastBodyCycleCommand, nullptr);
    EXPECT_NE(dynamic_cast<EmptyCommand*>(agentObject.lastBodyCycleCommand.get()), nullptr);
    EXPECT_EQ(agentObject.lastBodyCycleCommand->getCreator(), AT_NONE);
    EXPECT_TRUE(agentObject.isBodyCycleCommandDecidePermitted());
    EXPECT_TRUE(agentObject.isBodyCycleCommandSendPermitted());
    EXPECT_TRUE(agentObject.isHeadCycleCommandDecidePermitted());
    EXPECT_TRUE(agentObject.isHeadCycleCommandSendPermitted());
    EXPECT_FALSE(agentObject.isInitAccepted());
}

TEST(BasicAgentConstruction, OnlinePlayerGetsTheWallClockTimer)
{
    AgentFolder folder;
    std::vector<std::string> arguments = {"player"};
    std::vector<char*> argv = runtimetest::argvOf(arguments);
    // Built without Driver and with the program name as its sole argument, so the timer seen below
    // is the one the agent takes when no option is given.
    ScriptedAgent agent(1, argv.data());
    EXPECT_NE(dynamic_cast<const OnlineTimer*>(&agent.getWorldModel()->getTimer()), nullptr);
    EXPECT_EQ(agent.signalsMask(), 127);
    long first = 0;
    long period = 0;
    // Both values come back through reference parameters. They start at 0 so that the expected 10
    // proves they were written.
    agent.sigAlrmTiming(first, period);
    EXPECT_EQ(first, 10);
    EXPECT_EQ(period, 10);
}

TEST(BasicAgentConstructionDeathTest, InvalidOptionEndsWithStatus1)
{
    AgentFolder folder;
    // The caret ties the match to the start of standard error, so nothing may be printed before
    // the complaint. The second pattern has no caret and just needs the option's name somewhere.
    EXPECT_EXIT(Driver({"--bogus"}), testing::ExitedWithCode(1), "^Unknown option \"--bogus\"");
    EXPECT_EXIT(Driver({"--number", "12"}), testing::ExitedWithCode(1), "--number");
}

TEST(BasicAgentConstructionDeathTest, MissingConfigurationFileIsFatal)
{
    AgentFolder folder;
    // AgentFolder has just written this file; taking it away leaves the rest of the folder as a
    // normal start would find it.
    std::filesystem::remove(folder.path() + "/Configs/Agent.conf");
    EXPECT_EXIT(Driver(), testing::ExitedWithCode(1), "^Cannot open configuration file \"\\./Configs/Agent\\.conf\"");
}

TEST(BasicAgentSignals, HooksWriteTheirTextAndEndTheLoop)
{
    AgentFolder folder({{"AgentLog", "LogToFile", "True"}});
    Driver driver;
    // The log is opened when the init reply is accepted, so connecting has to come before the
    // hooks. The default reply gives number 1, hence Zelvan1.log below.
    driver.connect();
    struct Case
    {
        bool (ScriptedAgent::*hook)();
        const char* text;
    };
    const Case cases[] = {
        {&ScriptedAgent::sigIntHandler, "Interrupt Handler."},
        {&ScriptedAgent::sigTermHandler, "Termination Handler."},
        {&ScriptedAgent::sigQuitHandler, "Quit Handler."},
        {&ScriptedAgent::sigKillHandler, "Kill Handler."},
    };
    for (const Case& c : cases)
    {
        testing::internal::CaptureStdout();
        // A hook returns whether the main loop should go on; false makes it stop.
        const bool goOn = (driver.agent.get()->*c.hook)();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(c.text) + "\n");
        EXPECT_FALSE(goOn) << c.text;
        // In the log the text follows a time stamp that ends in a point and a space, so the search
        // starts there and ignores the time itself.
        EXPECT_TRUE(contains(readText("Zelvan1.log"), std::string(". ") + c.text + "\n")) << c.text;
    }
}

TEST(BasicAgentSignalsDeathTest, SegmentationViolationEndsWithStatus1)
{
    AgentFolder folder;
    Driver driver;
    // This hook does not return to the loop as the others do but ends the process, so it has to
    // run in the child of a death test. The empty pattern matches whatever is printed.
    EXPECT_EXIT(driver.agent->sigSegVHandler(), testing::ExitedWithCode(1), "");
}

TEST(BasicAgentInit, AcceptsOnlyASideANumberFrom1To11AndBeforeKickOff)
{
    struct Case
    {
        const char* reply;
        bool accepted;
        bool late = false; // refused for its play mode alone: the match there has started
    };
    // Late and refused differ by what else is wrong. With play_on, number 10 is late because side
    // and number are good, but number 12 is simply refused. The number must also be written
    // plainly: 007 and 1.5 fail, and so does a side or number in parentheses.
    const Case cases[] = {
        {"(init l 1 before_kick_off)", true},
        {"(init r 11 before_kick_off)", true},
        {"(init left 5 before_kick_off)", true},
        {"(init r 10 play_on)", false, true},
        {"(init r 12 play_on)", false},
        {"(init r 0 before_kick_off)", false},
        {"(init r 12 before_kick_off)", false},
        {"(init r -1 before_kick_off)", false},
        {"(init r 1.5 before_kick_off)", false},
        {"(init r 007 before_kick_off)", false},
        {"(init x 1 before_kick_off)", false},
        {"(init r ok)", false},
        {"(init ok)", false},
        {"(init (r) 1 before_kick_off)", false},
        {"(init r (1) before_kick_off)", false},
        {"(error no_more_team_or_player_or_goalie)", false},
    };
    for (const Case& c : cases)
    {
        const std::unique_ptr<SExpression> message = SExpression::parse(c.reply);
        // The parser takes each of these replies, so a refusal below comes from the init check and
        // not from broken syntax.
        ASSERT_NE(message, nullptr) << c.reply;
        EXPECT_EQ(BasicAgent::isInitReplyAccepted(*message), c.accepted) << c.reply;
        EXPECT_EQ(BasicAgent::isLateInitReply(*message), c.late) << c.reply;
    }
}

TEST(BasicAgentInit, ReplySetsSideNumberLogsAndSendsTheClangVersion)
{
    AgentFolder folder({{"AgentLog", "LogToFile", "True"}});
    Driver driver({"--goalie"});
    testing::internal::CaptureStdout();
    // The time 3 is what the log lines show as 0003. Number 10 becomes the letter A in the file
    // name, so the log is ZelvanA.log.
    driver.deliver(3, {"(init r 10 before_kick_off)"});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Player 10 connected.\n    Log: ./ZelvanA.log\n");

    const WorldModel& world = *driver.agent->getWorldModel();
    EXPECT_TRUE(driver.agent->isInitAccepted());
    EXPECT_EQ(world.getFieldSide(), SIDE_RIGHT);
    EXPECT_EQ(world.getBody().getUniNum(), 10u);
    EXPECT_TRUE(world.getBody().isGoalie());
    // Full players are indexed from 0, so number 10 is found at index 9, and the agent's own body
    // has taken that place.
    EXPECT_TRUE(world.getFullPlayer(TI_TMM, 9).isBody());
    EXPECT_EQ(driver.takeSent(), std::vector<std::string>{"(clang (ver 7 14))"});

    const std::vector<std::string> lines = splitLines(readText("ZelvanA.log"));
    // Stops the test before the two index accesses if the log is shorter than expected.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "  0003. RecStr: (init r 10 before_kick_off)");
    EXPECT_EQ(lines[1], "  0003. SendStr: (clang (ver 7 14))");
    // LogToFile concerns the main log alone; the offline and drawing logs have settings of their
    // own and stay absent.
    EXPECT_FALSE(std::filesystem::exists("ZelvanA.log.off"));
    EXPECT_FALSE(std::filesystem::exists("ZelvanA.log.draw"));
}

TEST(BasicAgentInit, RejectedReplyChangesNothingAndSendsNothing)
{
    // The replies fail for a started match, a number below 1, a number above 11 and missing
    // fields.
    const char* replies[] = {"(init r 10 play_on)", "(init l 0 before_kick_off)", "(init r 12 before_kick_off)",
                             "(init r)"};
    for (const char* reply : replies)
    {
        SCOPED_TRACE(reply);
        // A new folder and agent for each reply, so a change made by one cannot pass for the
        // starting state of the next.
        AgentFolder folder({{"AgentLog", "LogToFile", "True"}});
        Driver driver;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        driver.deliver(0, {reply});
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(contains(testing::internal::GetCapturedStderr(), "Init reply not accepted"));
        const WorldModel& world = *driver.agent->getWorldModel();
        EXPECT_FALSE(driver.agent->isInitAccepted());
        // Left side and number 0 are the values before an init reply. Had a reply starting with
        // init r been taken, the side would be right.
        EXPECT_EQ(world.getFieldSide(), SIDE_LEFT);
        EXPECT_EQ(world.getBody().getUniNum(), 0u);
        EXPECT_FALSE(world.isBodyReplaced());
        EXPECT_TRUE(driver.takeSent().empty());
        EXPECT_FALSE(std::filesystem::exists("Zelvan0.log"));
    }
}

TEST(BasicAgentInit, OnlyTheFirstAcceptedReplyCounts)
{
    AgentFolder folder;
    Driver driver;
    // This capture spans both replies, so the single line expected below also proves that the
    // second one announces nothing.
    testing::internal::CaptureStdout();
    driver.connect("(init l 4 before_kick_off)");
    testing::internal::CaptureStderr();
    driver.deliver(0, {"(init r 9 before_kick_off)"});
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Player 4 connected.\n");
    EXPECT_EQ(driver.agent->getWorldModel()->getFieldSide(), SIDE_LEFT);
    EXPECT_EQ(driver.agent->getWorldModel()->getBody().getUniNum(), 4u);
    // The list holds what was sent since the start. A second clang text would show that the later
    // reply was handled as a new init.
    EXPECT_EQ(driver.takeSent(), std::vector<std::string>{"(clang (ver 7 14))"});
}

TEST(BasicAgentLogs, FileNamesFollowTheOutputFolderTeamAndNumber)
{
    struct Case
    {
        const char* folder;
        const char* team;
        unsigned int number;
        bool replay;
        const char* tail;
    };
    // The tail starts with a slash unless the folder already ends in one, and an empty folder gets
    // the slash too. Numbers from 10 up are written as one letter, 10 as A and 11 as B, and a
    // replay puts .replay before .log so that it does not overwrite the log of the match.
    const Case cases[] = {
        {".", "Zelvan", 7, false, "/Zelvan7.log"},
        {"out/", "Zelvan", 7, false, "Zelvan7.log"},
        {"", "Zelvan", 1, false, "/Zelvan1.log"},
        {"/var/log", "Team-2", 10, false, "/Team-2A.log"},
        {"logs/", "T", 11, false, "TB.log"},
        {".", "Zelvan", 7, true, "/Zelvan7.replay.log"},
        {"logs/", "T", 11, true, "TB.replay.log"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BasicAgent::logFileTail(c.folder, c.team, c.number, c.replay), c.tail)
            << c.folder << " " << c.number << " " << c.replay;
    EXPECT_EQ(BasicAgent::offlineInputFileName(".", "Zelvan", 10), "./ZelvanA.log.off.in");
    // Unlike the log tail, this name puts a slash after the folder without looking at its end, so
    // in/ gives a double slash, which file systems treat as one.
    EXPECT_EQ(BasicAgent::offlineInputFileName("in/", "Zelvan", 3), "in//Zelvan3.log.off.in");
}

TEST(BasicAgentLogs, DrawingLogTakesTheSeparatorOfTheOutputFolder)
{
    // The tail is worked out once from the output folder. As out/ ends in a slash, the tail is
    // Zelvan7.log, and joined to draw it gives drawZelvan7.log.draw beside the working files, not
    // inside a folder named draw.
    AgentFolder folder({{"AgentLog", "LogToFile", "True"},
                        {"AgentLog", "OffLogToFile", "True"},
                        {"AgentLog", "OutputLogAddress", "out/"},
                        {"AgentLog", "DrawLogToFile", "True"},
                        {"AgentLog", "DrawLogAddress", "draw"}});
    // Opening a log does not create its folder, so out has to exist before the init reply arrives.
    std::filesystem::create_directory("out");
    Driver driver;
    testing::internal::CaptureStdout();
    driver.deliver(0, {"(init l 7 before_kick_off)"});
    // The main and offline logs are announced; the drawing log is opened without a line of its
    // own.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Player 7 connected.\n    Log: out/Zelvan7.log\n    OffLog: out/Zelvan7.log.off\n");
    EXPECT_TRUE(std::filesystem::exists("out/Zelvan7.log"));
    EXPECT_TRUE(std::filesystem::exists("drawZelvan7.log.draw"));
    // The offline log keeps what was received and closes the batch with RecEnd. The clang text
    // that was sent in answer does not appear in it.
    EXPECT_EQ(readText("out/Zelvan7.log.off"), "  0000. RecStr: (init l 7 before_kick_off)\n  0000. RecEnd\n");
}

TEST(BasicAgentLogs, LogThatCannotBeOpenedIsReportedNotAnnounced)
{
    AgentFolder folder({{"AgentLog", "LogToFile", "True"}, {"AgentLog", "OutputLogAddress", "missing/"}});
    Driver driver;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    driver.deliver(0, {"(init l 7 before_kick_off)"});
    const std::string errors = testing::internal::GetCapturedStderr();
    // The player still connects. Just the Log line is left out, so standard output never names a
    // file that was not opened.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Player 7 connected.\n");
    EXPECT_TRUE(contains(errors, "Cannot open log file \"missing/Zelvan7.log\"")) << errors;
}

TEST(BasicAgentLogs, SymbolicLinkInPlaceOfALogIsNotFollowed)
{
    AgentFolder folder({{"AgentLog", "LogToFile", "True"}});
    runtimetest::writeText("target.txt", "untouched\n");
    // The link takes the exact name that number 7 will use, so opening the log would write into
    // target.txt if links were followed.
    std::filesystem::create_symlink("target.txt", "Zelvan7.log");
    Driver driver;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    driver.deliver(0, {"(init l 7 before_kick_off)"});
    testing::internal::GetCapturedStderr();
    // No Log line means the opening was refused, so the unchanged target is not just a matter of
    // nothing having been written yet.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Player 7 connected.\n");
    EXPECT_EQ(readText("target.txt"), "untouched\n");
}

TEST(BasicAgentLogsDeathTest, MissingDrawingLogKeyIsFatalAtTheInitReply)
{
    AgentFolder folder({}, false);
    // Built outside the death test, so the exit can come from nothing but the delivery of the init
    // reply.
    Driver driver;
    // The store only grows: a key left by an earlier test in this process is taken out.
    config["Agent"]["AgentLog"].values.erase("DrawLogToFile");
    EXPECT_EXIT(driver.deliver(0, {"(init l 7 before_kick_off)"}), testing::ExitedWithCode(1), "DrawLogToFile");
}

TEST(BasicAgentLogs, StreamsAreClosedWithTheAgent)
{
    // Declared outside the inner block, so the log file can still be read after the driver and its
    // agent are gone.
    AgentFolder folder({{"AgentLog", "LogToFile", "True"}});
    {
        Driver driver;
        testing::internal::CaptureStdout();
        driver.connect();
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(logger.mainLog->isOutValid());
    }
    // Nothing is left that writes with the timer of the world model that is gone.
    EXPECT_FALSE(logger.mainLog->isOutValid());
    EXPECT_FALSE(logger.offlineLog->isOutValid());
    *logger.mainLog << "after the agent" << std::endl;
    // The logger object remains usable after closing; text written to it just does not reach the
    // file.
    EXPECT_FALSE(contains(readText("Zelvan1.log"), "after the agent"));
}

// Starts each test with an agent that is already connected as player 1 and logging to Zelvan1.log.
// The handled messages and the decision count are cleared after connecting, so a test counts from
// zero.
class BasicAgentDispatch : public testing::Test
{
protected:
    BasicAgentDispatch() : folder({{"AgentLog", "LogToFile", "True"}})
    {
        testing::internal::CaptureStdout();
        driver.connect();
        testing::internal::GetCapturedStdout();
        driver.agent->handled.clear();
        driver.agent->decideCount = 0;
    }

    std::vector<std::string> handledHeaders() const
    {
        std::vector<std::string> headers;
        for (const ScriptedAgent::Handled& message : driver.agent->handled)
            headers.push_back(message.header);
        return headers;
    }

    // The order of these two members matters: the folder is built first, because the driver reads
    // its configuration, and destroyed last.
    AgentFolder folder;
    Driver driver;
};

TEST_F(BasicAgentDispatch, BurstIsHandledInArrivalOrderThenDecidedOnce)
{
    driver.deliver(12, {senseBodyText(0), "(hear 0 -30 our 2 \"Abc12\")"});
    EXPECT_EQ(handledHeaders(), (std::vector<std::string>{"sense_body", "hear"}));
    EXPECT_EQ(driver.agent->decideCount, 1);
    EXPECT_EQ(driver.agent->handled[0].receiveMS, 12);

    // Two sense_body messages in one burst advance the time twice but lead to one decision. Time
    // goes from 1 to 3, the cycle is 2 as in the last message, and decideCount goes from 1 to 2.
    driver.deliver(20, {senseBodyText(1), senseBodyText(2)});
    EXPECT_EQ(driver.agent->getWorldModel()->getCurTime(), 3u);
    EXPECT_EQ(driver.agent->getWorldModel()->getCurCycle(), 2u);
    EXPECT_EQ(driver.agent->decideCount, 2);
}

TEST_F(BasicAgentDispatch, UnknownHeaderIsLoggedAsSkippedAndStillDecided)
{
    driver.deliver(5, {"(ok synch_see)"});
    EXPECT_TRUE(handledHeaders().empty());
    EXPECT_EQ(driver.agent->decideCount, 1);
    EXPECT_TRUE(contains(readText("Zelvan1.log"), "  0005. Skipping message with unknown header: (ok synch_see)\n"));
}

TEST_F(BasicAgentDispatch, ServerErrorsAndWarningsGoToStandardErrorOnceWithTheCycle)
{
    // Sets the cycle to 7, the number that the lines on standard error must carry.
    driver.deliver(5, {senseBodyText(7)});
    testing::internal::CaptureStderr();
    // The last two are counterexamples: an ok reply is no complaint, and errors shows that the
    // header must match as a whole word and not by its beginning.
    driver.deliver(8, {"(error unknown_command)", "(warning message_not_null_terminated)", "(ok synch_see)",
                       "(errors 1)"});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Cycle 7: server replied (error unknown_command)\n"
              "Cycle 7: server replied (warning message_not_null_terminated)\n");
    EXPECT_TRUE(contains(readText("Zelvan1.log"), "Skipping message with unknown header: (error unknown_command)\n"));
}

TEST_F(BasicAgentDispatch, MalformedDatagramsAreDroppedUnseenButCountAsRead)
{
    // The log already holds the RecStr line of the init reply, so the checks look just at the text
    // added after this point.
    const std::string before = readText("Zelvan1.log");
    const char* datagrams[] = {"(see 1", "", "hello", "((see) 1)", ")(", "(sense_body"};
    for (const char* datagram : datagrams)
    {
        // Reset for each datagram, so every one of them, even the empty one, has to cause a
        // decision by itself.
        driver.agent->decideCount = 0;
        driver.deliver(5, {datagram});
        EXPECT_EQ(driver.agent->decideCount, 1) << datagram;
    }
    EXPECT_TRUE(handledHeaders().empty());
    const std::string after = readText("Zelvan1.log");
    EXPECT_FALSE(contains(after.substr(before.size()), "RecStr")) << after.substr(before.size());
    EXPECT_FALSE(contains(after.substr(before.size()), "Skipping"));
}

TEST_F(BasicAgentDispatch, SenseBodyThatDoesNotReadIsDroppedWhole)
{
    driver.deliver(0, {senseBodyText(0)});
    const std::string before = readText("Zelvan1.log");
    // The time is missing, not a number, or in parentheses; in the third message it is a good 5
    // but the stamina does not read.
    const std::string dropped[] = {
        "(sense_body)",
        "(sense_body x (view_mode high normal))",
        "(sense_body 5 (view_mode high normal) (stamina nan))",
        "(sense_body (5) (view_mode high normal))",
    };
    for (const std::string& message : dropped)
        driver.deliver(40, {message});
    // Still the state after the first message: one sense_body counted, cycle 0. The readable 5
    // must not be taken over before the rest of its message has been checked.
    EXPECT_EQ(driver.agent->getWorldModel()->getCurTime(), 1u);
    EXPECT_EQ(driver.agent->getWorldModel()->getTimer().getCycle(), 0);
    const std::string added = readText("Zelvan1.log").substr(before.size());
    EXPECT_FALSE(contains(added, "End of cycle.")) << added;
    EXPECT_FALSE(contains(added, "[0005]")) << added;
}

TEST_F(BasicAgentDispatch, EveryHandlerRecordsTheMessageFirst)
{
    const std::string messages[] = {
        senseBodyText(0), runtimetest::seeText(0), "(hear 0 referee play_on)", "(fullstate 0)",
        "(think)",        "(change_player_type 2 1)",
    };
    for (const std::string& message : messages)
        driver.deliver(9, {message});
    const std::string log = readText("Zelvan1.log");
    for (const std::string& message : messages)
    {
        // The log holds the parser's own rendering of a message, so the expected text takes the
        // same way through parse and toString; differences in spacing then do not matter.
        const std::unique_ptr<SExpression> parsed = SExpression::parse(message);
        EXPECT_TRUE(contains(log, "RecStr: " + parsed->toString() + "\n")) << message;
    }
}

} // namespace
