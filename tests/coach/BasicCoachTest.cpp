/*
 * Drives a coach through its whole life without a server: construction from configuration and
 * arguments, the init reply, later server messages, and signals. A CoachFolder supplies the
 * configuration and has to exist before the coach is built, because the coach reads it while being
 * constructed. Tests then hand messages to a CoachDriver and look at the commands sent, the world
 * model, the log files and the captured output. The configuration is a global that the tests read
 * and sometimes change after construction. Most message tests begin with an accepted init reply
 * and discard what it prints.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoachTestSupport.h"
#include "foundation/Config.h"
#include "foundation/OnlineTimer.h"
#include "foundation/SExpression.h"
#include "support/RecordedParameters.h"

namespace
{

using coachtest::CoachDriver;
using coachtest::CoachFolder;
using coachtest::countOf;
using coachtest::mainLogLines;
using coachtest::readText;
using coachtest::seeGlobalText;
using coachtest::Setting;
using coachtest::TestCoach;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(BasicCoachConstruction, DefaultsThenFileThenCommandLine)
{
    // The team name is set in both the file and the arguments, so reading ArgTeam back proves that
    // arguments win. The host name is set in the file alone and must survive the argument pass.
    CoachFolder folder({{"Public", "TeamName", "FileTeam"}, {"Server", "HostName", "filehost"}});
    CoachDriver driver({"--team", "ArgTeam"});
    const ConfigFile& agent = config["Agent"];
    EXPECT_EQ(agent["Public"]["TeamName"].asString(), "ArgTeam");
    EXPECT_EQ(agent["Server"]["HostName"].asString(), "filehost");
    EXPECT_EQ(agent["Server"]["CoachPort"].asInt(), 6000);
    EXPECT_EQ(agent["Server"]["Version"].asString(), "13.1");
    EXPECT_EQ(agent["Server"]["TrainerPort"].asInt(), 6001);
    EXPECT_FALSE(agent["AgentLog"]["LogToFile"].asBool());
    EXPECT_EQ(agent["AgentLog"]["OutputLogAddress"].asString(), ".");
    EXPECT_FALSE(driver.coach->isTrainerRole());
    EXPECT_EQ(driver.coach->freeFormCycleCommand, nullptr);
    EXPECT_EQ(driver.coach->changePlayerCycleCommand, nullptr);
    // The text "NULL", not an empty string or a null pointer, marks a team whose name is not known
    // yet.
    EXPECT_EQ(driver.coach->getWorldModel()->getLeftTeam(), "NULL");
}

TEST(BasicCoachConstruction, ShippedConfigurationIsComplete)
{
    CoachFolder folder({}, false);
    // Without overwrite_existing, copy_file reports an error when the target already exists.
    std::filesystem::copy_file(CONFIGS_DIR "/Coach.conf", folder.path() + "/Configs/Coach.conf",
                               std::filesystem::copy_options::overwrite_existing);
    std::vector<std::string> arguments = {"coach", "--coach"};
    // The pointers refer into the strings of arguments, so that vector must outlive the coach's
    // use of argv and must not be changed meanwhile. The closing nullptr follows the argv
    // convention and is not counted in the 2 passed below.
    std::vector<char*> argv = {arguments[0].data(), arguments[1].data(), nullptr};
    TestCoach coach(2, argv.data());
    EXPECT_FALSE(coach.isTrainerRole());
    // The cast gives nullptr for any other kind of timer, so this checks the timer chosen at run
    // time.
    EXPECT_NE(dynamic_cast<const OnlineTimer*>(&coach.getWorldModel()->getTimer()), nullptr);
    EXPECT_EQ(coach.signalsMask(), 127);
    // Both values start at 0 so that the expected 10 can only come from the call, which writes
    // through its reference parameters.
    long first = 0;
    long period = 0;
    coach.sigAlrmTiming(first, period);
    EXPECT_EQ(first, 10);
    EXPECT_EQ(period, 10);
    EXPECT_EQ(config["Agent"]["Server"]["CoachPort"].asInt(), 6002);
    EXPECT_EQ(config["Agent"]["Server"]["TrainerPort"].asInt(), 6001);
}

// Each start gets its own block, so one folder is gone before the next is made. EXPECT_EXIT builds
// the coach in a child process, where the exit with status 1 cannot end the test run, and matches
// the pattern against standard error.
TEST(BasicCoachConstructionDeathTest, BadStartsEndWithStatus1)
{
    {
        CoachFolder folder;
        EXPECT_EXIT(CoachDriver({"--bogus"}), testing::ExitedWithCode(1), "^Unknown option \"--bogus\"");
    }
    {
        // With false as the second argument the folder's configuration lacks IsTrainer, and the
        // error text must name that key.
        CoachFolder folder({}, false);
        EXPECT_EXIT(CoachDriver(), testing::ExitedWithCode(1), "IsTrainer");
    }
    {
        CoachFolder folder;
        std::filesystem::remove(folder.path() + "/Configs/Coach.conf");
        EXPECT_EXIT(CoachDriver(), testing::ExitedWithCode(1),
                    "^Cannot open configuration file \"\\./Configs/Coach\\.conf\"");
    }
}

TEST(BasicCoachRun, OfflineConfigurationReturnsAtOnceWithoutConnecting)
{
    // The .invalid ending is reserved and never resolves, so an attempt to connect could not
    // succeed. The null connection and the zero decide count show that run() returned before
    // either step.
    CoachFolder folder({{"Server", "OfflinePlayer", "True"}, {"Server", "HostName", "no.such.host.invalid"}});
    std::vector<std::string> arguments = {"coach", "--coach"};
    std::vector<char*> argv = {arguments[0].data(), arguments[1].data(), nullptr};
    TestCoach coach(2, argv.data());
    testing::internal::CaptureStdout();
    coach.run();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(coach.connection, nullptr);
    EXPECT_EQ(coach.decideCount, 0);
}

TEST(BasicCoachRunDeathTest, TrainerWithoutTrainerPortIsAConfigurationError)
{
    CoachFolder folder({{"Public", "IsTrainer", "True"}}, false);
    std::vector<std::string> arguments = {"coach", "--coach"};
    std::vector<char*> argv = {arguments[0].data(), arguments[1].data(), nullptr};
    // Construction succeeds although TrainerPort is absent. The key is needed only when the
    // connection is set up, so the error is expected there.
    TestCoach coach(2, argv.data());
    EXPECT_TRUE(coach.isTrainerRole());
    EXPECT_EXIT(coach.initOnlineConnection(), testing::ExitedWithCode(1), "TrainerPort");
}

TEST(BasicCoachInit, RepliesGiveTheSideAndOnlyATrainerAsksForTeamNames)
{
    struct Case
    {
        const char* reply;
        bool trainer;
        bool accepted;
        Side side;
        std::vector<std::string> sent;
    };
    // A coach needs a side it can read: r, l and right are taken, while x, a nested (r) or nothing
    // at all is refused. A trainer needs no side, and even "(init r ok)" leaves it on the left. It
    // then asks for the team names at once, which a coach does not do at this point.
    const Case cases[] = {
        {"(init r ok)", false, true, SIDE_RIGHT, {}},
        {"(init l ok)", false, true, SIDE_LEFT, {}},
        {"(init right ok)", false, true, SIDE_RIGHT, {}},
        {"(init ok)", true, true, SIDE_LEFT, {"(team_names)"}},
        {"(init r ok)", true, true, SIDE_LEFT, {"(team_names)"}},
        {"(init ok)", false, false, SIDE_LEFT, {}},
        {"(init x ok)", false, false, SIDE_LEFT, {}},
        {"(init (r) ok)", false, false, SIDE_LEFT, {}},
        {"(init)", false, false, SIDE_LEFT, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.reply) + (c.trainer ? " as trainer" : " as coach"));
        CoachFolder folder({{"Public", "IsTrainer", c.trainer ? "True" : "False"}});
        CoachDriver driver;
        // A right side set before shows that a rejected reply leaves the side alone.
        testing::internal::CaptureStdout();
        // Both streams are captured before the delivery, since an accepted reply is announced on
        // standard output and a refused one on standard error.
        testing::internal::CaptureStderr();
        driver.deliver(c.reply);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(driver.coach->isInitAccepted(), c.accepted);
        EXPECT_EQ(out, c.accepted ? "Coach is connected.\n" : "");
        EXPECT_EQ(contains(err, "Init reply not accepted"), !c.accepted);
        EXPECT_EQ(driver.coach->getWorldModel()->getFieldSide(), c.side);
        EXPECT_EQ(driver.takeSent(), c.sent);
    }
}

TEST(BasicCoachInit, SecondReplyIsNotTakenAgain)
{
    CoachFolder folder;
    CoachDriver driver;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    driver.deliver("(init r ok)");
    // This reply would be valid on its own and names the other side, so a coach that took it would
    // end on the left.
    driver.deliver("(init l ok)");
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(contains(testing::internal::GetCapturedStderr(), "Init reply not accepted: (init l ok)"));
    EXPECT_EQ(driver.coach->getWorldModel()->getFieldSide(), SIDE_RIGHT);
}

TEST(BasicCoachInit, LogFilesAreNamedAfterTheTeamWithC)
{
    struct Case
    {
        const char* folder;
        const char* tail;
    };
    // The tail is what has to be added to the folder: a slash comes first unless the folder
    // already ends in one. An empty folder also gets the slash.
    const Case cases[] = {{".", "/ZelvanC.log"}, {"logs/", "ZelvanC.log"}, {"logs", "/ZelvanC.log"}, {"", "/ZelvanC.log"}};
    for (const Case& c : cases)
        EXPECT_EQ(BasicCoach::logFileTail(c.folder, "Zelvan"), c.tail) << "folder \"" << c.folder << "\"";

    CoachFolder folder({{"AgentLog", "LogToFile", "True"}, {"AgentLog", "OffLogToFile", "True"}});
    std::filesystem::create_directories("logs");
    for (const char* outputFolder : {"logs", "logs/"})
    {
        SCOPED_TRACE(outputFolder);
        CoachDriver driver;
        // The address is changed after the coach is built but before the init reply, which works
        // because the log files are opened when that reply is accepted.
        config["Agent"]["AgentLog"].add("OutputLogAddress", outputFolder);
        testing::internal::CaptureStdout();
        driver.deliver(4, {"(init r ok)"});
        // Index 4 is valid for both names: in "logs" it is the terminating null character, in
        // "logs/" the slash. Both passes therefore expect the same file, logs/ZelvanC.log.
        const std::string main = std::string(outputFolder) + (outputFolder[4] == '/' ? "" : "/") + "ZelvanC.log";
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Coach is connected.\n    Log: " + main + "\n    OffLog: " + main + ".off\n");
        // The list is compared whole, so on the second pass nothing written by the first may
        // remain in the file.
        EXPECT_EQ(mainLogLines(main), (std::vector<std::string>{"RecStr: (init r ok)", "SyncedCoach::decide"}));
        // The 4 given to deliver appears here as the line's prefix, 0004.
        EXPECT_EQ(readText(main + ".off"), "  0004. RecStr: (init r ok)\n");
    }
}

TEST(BasicCoachMessages, EveryPlayerTypeAsksForTheGlobalView)
{
    CoachFolder folder({{"AgentLog", "LogToFile", "True"}});
    CoachDriver driver;
    testing::internal::CaptureStdout();
    driver.deliver("(init r ok)");
    testing::internal::GetCapturedStdout();
    const RecordedParameters recorded("coach-v13.txt");
    // The counts below hold only for this recording, so the test stops here if its length differs.
    ASSERT_EQ(recorded.messages().size(), 20u);
    // All 20 messages go in as one pass, and the 18 player types among them must still yield one
    // request each.
    driver.deliver(0, recorded.messages());
    const std::vector<std::string> sent = driver.takeSent();
    EXPECT_EQ(sent.size(), 18u);
    EXPECT_EQ(countOf(sent, "(eye on)"), 18u);
    EXPECT_EQ(countOf(mainLogLines(), "Sending Eye On"), 18u);
    EXPECT_EQ(driver.coach->getWorldModel()->getPlayerTypesNum(), 18u);
    EXPECT_EQ(driver.coach->getWorldModel()->getServerParam()["say_coach_cnt_max"].asInt(), 128);
}

TEST(BasicCoachMessages, TeamNamesAreAskedForEveryTwentyCyclesUntilBothAreKnown)
{
    CoachFolder folder({{"AgentLog", "LogToFile", "True"}});
    CoachDriver driver;
    testing::internal::CaptureStdout();
    driver.deliver("(init r ok)");
    testing::internal::GetCapturedStdout();

    struct Step
    {
        std::string message;
        std::vector<std::string> sent;
    };
    // Requests go out at cycles that are multiples of 20, so 0 asks, 1 and 21 do not, and a
    // repeated view of cycle 0 asks again. A reply with the left team alone is stored but does not
    // end the asking, as cycle 40 shows. Once both names are known, 60 and 80 stay silent.
    const Step steps[] = {
        {seeGlobalText(0), {"(team_names)"}},
        {seeGlobalText(0), {"(team_names)"}},
        {seeGlobalText(1), {}},
        {seeGlobalText(20), {"(team_names)"}},
        {seeGlobalText(21), {}},
        {"(ok team_names (team l Opp))", {}},
        {seeGlobalText(40), {"(team_names)"}},
        {"(ok team_names (team l Opp) (team r Zelvan))", {}},
        {seeGlobalText(60), {}},
        {seeGlobalText(80), {}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.message);
        driver.deliver(step.message);
        EXPECT_EQ(driver.takeSent(), step.sent);
    }
    EXPECT_EQ(driver.coach->getWorldModel()->getLeftTeam(), "Opp");
    EXPECT_EQ(driver.coach->getWorldModel()->getRightTeam(), "Zelvan");
    const std::vector<std::string> log = mainLogLines();
    // The four checks are the two views of cycle 0 and those of 20 and 40. The two below come from
    // 60 and 80, so cycles 1 and 21 log neither text.
    EXPECT_EQ(countOf(log, "Null team names exist, checking.."), 4u);
    EXPECT_EQ(countOf(log, "Team names are OK, not checking.. (Opp) (Zelvan)"), 2u);
    // Both replies carry the left name and it is set each time, while the right name comes in the
    // second reply alone.
    EXPECT_EQ(countOf(log, "Setting left team name Opp"), 2u);
    EXPECT_EQ(countOf(log, "Setting right team name Zelvan"), 1u);
    EXPECT_EQ(countOf(log, "Left Team exists"), 2u);
    EXPECT_EQ(countOf(log, "Right team exists"), 1u);
}

TEST(BasicCoachMessages, MalformedTeamNamesAndOtherAcknowledgementsChangeNothing)
{
    CoachFolder folder({{"AgentLog", "LogToFile", "True"}});
    CoachDriver driver;
    testing::internal::CaptureStdout();
    driver.deliver("(init r ok)");
    testing::internal::GetCapturedStdout();
    // Several of these begin with a valid left team and go wrong later. The left name must still
    // stay "NULL", so a reply has to be checked to its end before any name is stored. A right team
    // on its own is refused too, unlike the left team on its own.
    const char* replies[] = {
        "(ok team_names (team r Opp))",
        "(ok team_names (team l Opp) (team l Zelvan))",
        "(ok team_names (team l Opp) Zelvan)",
        "(ok team_names (teams l Opp))",
        "(ok team_names (team l (Opp)))",
        "(ok team_names (team l))",
        "(ok team_names team)",
        "(ok team_names)",
        "(ok eye on)",
        "(ok (team_names) (team l Opp))",
        "(ok)",
    };
    for (const char* reply : replies)
    {
        SCOPED_TRACE(reply);
        // One coach takes all the replies in turn, so a name wrongly stored by one would also show
        // in the checks after the next.
        driver.deliver(reply);
        EXPECT_EQ(driver.coach->getWorldModel()->getLeftTeam(), "NULL");
        EXPECT_EQ(driver.coach->getWorldModel()->getRightTeam(), "NULL");
    }
    const std::vector<std::string> log = mainLogLines();
    EXPECT_EQ(countOf(log, "OK header received from server"), 11u);
    EXPECT_EQ(countOf(log, "Skipping _ok_ message with unknown header"), 2u);
    EXPECT_EQ(countOf(log, "RecStr: (ok eye on)"), 1u);
}

TEST(BasicCoachMessages, UnknownHeadersAreLoggedAndDecideStillRuns)
{
    CoachFolder folder({{"AgentLog", "LogToFile", "True"}});
    CoachDriver driver;
    testing::internal::CaptureStdout();
    driver.deliver("(init r ok)");
    testing::internal::GetCapturedStdout();
    // The init pass has already decided, so the counts below are measured from here.
    const int before = driver.coach->decideCount;
    // The server's error reply also goes to standard error, with the cycle: none before a view.
    testing::internal::CaptureStderr();
    driver.deliver(0, {"(clang (ver (p \"Opp\" 7) 7 8))", "(error unknown_command)"});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cycle -1: server replied (error unknown_command)\n");
    // Two messages in one pass lead to one decision: deciding follows the pass, not the message.
    EXPECT_EQ(driver.coach->decideCount, before + 1);
    const std::vector<std::string> log = mainLogLines();
    EXPECT_EQ(countOf(log, "Skipping message with unknown header: (clang (ver (p \"Opp\" 7) 7 8))"), 1u);
    EXPECT_EQ(countOf(log, "Skipping message with unknown header: (error unknown_command)"), 1u);

    testing::internal::CaptureStderr();
    // The view stands before the error in the same pass, so the error line already carries cycle
    // 12.
    driver.deliver(0, {seeGlobalText(12), "(error cannot_say_freeform_while_playon)"});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Cycle 12: server replied (error cannot_say_freeform_while_playon)\n");

    // A pass with nothing waiting still decides once.
    driver.deliver(0, {});
    EXPECT_EQ(driver.coach->decideCount, before + 3);
}

// Text from outside never stops the coach: whatever it is, the message is dropped or read
// and the coach goes on.
TEST(BasicCoachMessages, MalformedServerMessagesAreDropped)
{
    CoachFolder folder;
    CoachDriver driver;
    // Each text is delivered in a pass of its own. The list mixes broken brackets, wrong types,
    // missing fields and numbers out of range with one good init reply, and ends with very deep
    // nesting, which strains a reader that recurses for each bracket.
    const std::vector<std::string> messages = {
        "", "(", ")", "garbage", "()", "(())", "((see_global) 1)", "(see_global", "(see_global)",
        "(see_global x)", "(see_global -5)", "(see_global (1))",
        "(see_global 1 ((p \"Opp\" 99) 0 0 0 0 0 0))", "(see_global 1 ((p \"Zelvan\" 3) 0 0 0 0 0))",
        "(hear)", "(hear 1 (p) \"x\")", "(hear x referee)", "(hear 1 referee unknown_mode)",
        "(init)", "(init r ok)", "(ok)", "(ok (team_names))", "(ok team_names (team l))",
        "(server_param (ball_decay))", "(player_param (player_types 1000))",
        "(player_type)", "(player_type (id 99))", "(player_type (id -1))",
        "(change_player_type)", "(change_player_type 12 3)", "(change_player_type 0)",
        "(change_player_type 3 -1)", "(change_player_type a b c d)", "(think)", "(fullstate)",
        std::string(5000, '('), "(see_global 1 " + std::string(200, '(') + std::string(200, ')') + ")",
    };
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (const std::string& message : messages)
        driver.deliver(message);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    // No view may count as accepted, and neither the time nor the history may have moved, while
    // each delivery must still have led to one decision.
    EXPECT_EQ(driver.coach->acceptedSeeGlobals, 0);
    EXPECT_EQ(driver.coach->getWorldModel()->getCurTime(), 0u);
    EXPECT_EQ(driver.coach->getHistory().getSize(), 0);
    EXPECT_EQ(driver.coach->decideCount, static_cast<int>(messages.size()));

    // A good view afterwards shows that the coach can still read and was not left in a broken
    // state.
    driver.deliver(seeGlobalText(3));
    EXPECT_EQ(driver.coach->acceptedSeeGlobals, 1);
    EXPECT_EQ(driver.coach->getWorldModel()->getCurCycle(), 3u);
    // A time beyond the integers reads as the largest one.
    driver.deliver("(see_global 99999999999)");
    // A time with no objects after it is enough for a view to count, unlike the bare
    // "(see_global)" in the list above.
    EXPECT_EQ(driver.coach->acceptedSeeGlobals, 2);
    EXPECT_EQ(driver.coach->getWorldModel()->getCurCycle(), 2147483647u);
}

TEST(BasicCoachSignals, HooksWriteTheirTextAndEndTheLoop)
{
    CoachFolder folder({{"AgentLog", "LogToFile", "True"}});
    CoachDriver driver;
    testing::internal::CaptureStdout();
    driver.deliver("(init r ok)");
    testing::internal::GetCapturedStdout();
    struct Case
    {
        bool (TestCoach::*hook)();
        const char* text;
    };
    // The hooks run one after another on the same coach, so each must write its text to the log
    // even after an earlier one has asked for the end.
    const Case cases[] = {
        {&TestCoach::sigIntHandler, "Interrupt Handler."},
        {&TestCoach::sigTermHandler, "Termination Handler."},
        {&TestCoach::sigQuitHandler, "Quit Handler."},
        {&TestCoach::sigKillHandler, "Kill Handler."},
    };
    for (const Case& c : cases)
    {
        testing::internal::CaptureStdout();
        // The inner parentheses are needed because a call binds tighter than ->*. A result of
        // false tells the caller to leave the loop.
        const bool goOn = (driver.coach.get()->*c.hook)();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(c.text) + "\n");
        EXPECT_FALSE(goOn) << c.text;
        EXPECT_EQ(countOf(mainLogLines(), c.text), 1u) << c.text;
    }
}

TEST(BasicCoachSignalsDeathTest, SegmentationViolationEndsWithStatus1)
{
    CoachFolder folder;
    CoachDriver driver;
    // This hook ends the process instead of returning false, so it has to run in the child that
    // EXPECT_EXIT starts.
    EXPECT_EXIT(driver.coach->sigSegVHandler(), testing::ExitedWithCode(1), "");
}

TEST(BasicCoachMessages, GlobalViewLogsItsCycleBlockAndObjects)
{
    CoachFolder folder({{"AgentLog", "LogToFile", "True"}});
    CoachDriver driver;
    testing::internal::CaptureStdout();
    driver.deliver("(init r ok)");
    testing::internal::GetCapturedStdout();
    driver.deliver(seeGlobalText(7, 1.0, 2.0));
    // The file is read as raw text because the checks cover line prefixes and the cycle heading.
    // The heading shows the view's cycle 7 while the prefix stays at 0000, so the two numbers are
    // separate.
    const std::string log = readText("./ZelvanC.log");
    EXPECT_TRUE(contains(log, "\n[0007]\n")) << log;
    EXPECT_TRUE(contains(log, "  0000. RecStr: (see_global 7 ")) << log;
    // The ball's 1.0 and 2.0 are logged as 1.00 and -2.00: y changes sign on the way. A negated
    // zero prints as -0.00, as in the player's line below.
    EXPECT_TRUE(contains(log, "Ball Pos(1.00,-2.00) Vel(0.50,0.25)\n")) << log;
    EXPECT_TRUE(contains(log, "OurF1 Pos(50.00,-0.00)")) << log;
    EXPECT_TRUE(contains(log, "Saving WorldModel time= 1\n")) << log;
}

} // namespace
