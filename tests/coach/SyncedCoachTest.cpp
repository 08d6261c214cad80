#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoachTestSupport.h"
#include "foundation/Config.h"
#include "protocol/ChangePlayerCommand.h"
#include "protocol/EmptyCommand.h"
#include "protocol/FreeFormCommand.h"
#include "support/RunOutcome.h"
#include "support/StandInServer.h"

namespace
{

using coachtest::CoachDriver;
using coachtest::CoachFolder;
using coachtest::countOf;
using coachtest::mainLogLines;
using coachtest::readText;
using coachtest::seeGlobalText;
using coachtest::splitLines;
using coachtest::TestCoach;

// A connected coach whose log goes to ./ZelvanC.log.
class SyncedCoachTest : public testing::Test
{
protected:
    // Both log settings are needed: tests read the main log as well as the separate ".off" file.
    SyncedCoachTest() : folder({{"AgentLog", "LogToFile", "True"}, {"AgentLog", "OffLogToFile", "True"}})
    {
        // The output of connecting is captured and dropped here; the end-to-end test checks its
        // text.
        testing::internal::CaptureStdout();
        driver.deliver("(init r ok)");
        testing::internal::GetCapturedStdout();
    }

    // Declared before the driver so that the settings are in place when the driver is constructed,
    // and outlive it.
    CoachFolder folder;
    CoachDriver driver;
};

TEST_F(SyncedCoachTest, NothingIsDecidedBeforeTheFirstGlobalView)
{
    // These tasks would fill both slots, so an empty send list shows that they were not asked,
    // rather than that they had nothing to offer.
    driver.coach->tasks = [](const CoachWorldModel&) {
        return std::make_pair<Command*, Command*>(new FreeFormCommand(AT_ADVANCED_COACH, "x"),
                                                  new ChangePlayerCommand(AT_ADVANCED_COACH, 2, 1));
    };
    driver.deliver(0, {"(hear 0 referee kick_off_l)", "(think)", "(ok eye on)"});
    driver.deliver(0, {});
    driver.deliver("(change_player_type 2 1)");
    EXPECT_TRUE(driver.takeSent().empty());
    EXPECT_EQ(driver.coach->processTasksCount, 0);
    EXPECT_FALSE(driver.coach->isSeeGlobalReceived());
    // One decision for the init in the fixture and one for each of the three deliveries above: a
    // batch of three messages counts once, and an empty batch counts as well.
    EXPECT_EQ(countOf(mainLogLines(), "SyncedCoach::decide"), 4u);
}

TEST_F(SyncedCoachTest, OneDatagramPerViewWithTheFreeformFirst)
{
    struct Case
    {
        const char* name;
        bool freeForm;
        bool change;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"both", true, true, {"(say (freeform \"(T 01234567890)\"))(change_player_type 11 4)"}},
        {"freeform alone", true, false, {"(say (freeform \"(T 01234567890)\"))"}},
        {"change alone", false, true, {"(change_player_type 11 4)"}},
        {"neither", false, false, {}},
    };
    // Runs on across the cases because they share one coach: each case needs a view of a new
    // cycle.
    int cycle = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Holding the row by reference is fine because the callback is replaced before the next
        // row's view is delivered.
        driver.coach->tasks = [&c](const CoachWorldModel&) {
            // The cast gives both branches of the conditional a common pointer type. "Nothing to
            // send" is an EmptyCommand and not a null pointer, since a null slot would make the
            // coach ask the tasks again at the next decision.
            Command* freeForm = c.freeForm ? static_cast<Command*>(new FreeFormCommand(AT_ADVANCED_COACH, "(T 01234567890)"))
                                           : new EmptyCommand(AT_ADVANCED_COACH);
            Command* change = c.change ? static_cast<Command*>(new ChangePlayerCommand(AT_ADVANCED_COACH, 11, 4))
                                       : new EmptyCommand(AT_ADVANCED_COACH);
            return std::make_pair(freeForm, change);
        };
        // The log grows over all cases; cutting off the lines present so far makes the counts
        // below belong to this case.
        const std::size_t sendLinesBefore = mainLogLines().size();
        driver.deliver(seeGlobalText(++cycle));
        // Hear messages after the view: more decisions, nothing more sent.
        driver.deliver(5, {"(hear 1 (p \"Opp\" 3) \"abc\")"});
        driver.deliver(9, {"(hear 1 (p \"Zelvan\" 2) \"Abc12\")", "(hear 1 (p \"Opp\" 4) \"d\")"});
        EXPECT_EQ(driver.takeSent(), c.sent);
        // Both flags are set even in the "neither" case: an empty command counts as dealt with
        // although no datagram leaves.
        EXPECT_TRUE(driver.coach->isFreeFormCycleCommandSent());
        EXPECT_TRUE(driver.coach->isChangePlayerCycleCommandSent());

        std::vector<std::string> lines = mainLogLines();
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(sendLinesBefore));
        EXPECT_EQ(countOf(lines, "SyncedCoach::decide"), 3u);
        // With nothing expected, the "?" stands for a line that must occur zero times, which also
        // avoids reading the first element of an empty list.
        EXPECT_EQ(countOf(lines, "SendStr: " + (c.sent.empty() ? std::string("?") : c.sent[0])), c.sent.size());
        std::size_t sendStr = 0;
        // Counts send lines whatever their content, by the nine characters of the prefix, so an
        // additional datagram with an unexpected text is caught too.
        for (const std::string& line : lines)
            sendStr += line.compare(0, 9, "SendStr: ") == 0 ? 1 : 0;
        EXPECT_EQ(sendStr, c.sent.size());
    }
    // Four views, four runs, although the cases made twelve decisions: later decisions of a cycle
    // reuse the commands already made.
    EXPECT_EQ(driver.coach->processTasksCount, 4);
}

TEST_F(SyncedCoachTest, AViewReleasesThePastCommandsAndRunsTheTasksAgain)
{
    int made = 0;
    driver.coach->tasks = [&made](const CoachWorldModel& world) {
        ++made;
        return std::make_pair<Command*, Command*>(
            new FreeFormCommand(AT_ADVANCED_COACH, std::to_string(world.getCurCycle())),
            new EmptyCommand(AT_ADVANCED_COACH));
    };
    // Both views arrive before one decision, so the tasks run once and see the newer cycle, 5;
    // nothing is sent for cycle 4.
    driver.deliver(0, {seeGlobalText(4), seeGlobalText(5)});
    EXPECT_EQ(driver.takeSent(), std::vector<std::string>{"(say (freeform \"5\"))"});
    EXPECT_EQ(made, 1);
    driver.deliver(seeGlobalText(6));
    EXPECT_EQ(driver.takeSent(), std::vector<std::string>{"(say (freeform \"6\"))"});
    EXPECT_EQ(made, 2);

    // A view that cannot be read starts no cycle: nothing is released or run again.
    driver.deliver("(see_global 7 ((b) x 0 0 0))");
    EXPECT_TRUE(driver.takeSent().empty());
    EXPECT_EQ(made, 2);
    // The command of cycle 6 is still held after it was sent and stays readable until a valid view
    // releases it.
    ASSERT_NE(driver.coach->freeFormCycleCommand, nullptr);
    EXPECT_EQ(driver.coach->freeFormCycleCommand->toString(), "(say (freeform \"6\"))");

    driver.coach->logEndInf();
    const std::vector<std::string> off = splitLines(readText("./ZelvanC.log.off"));
    ASSERT_FALSE(off.empty());
    EXPECT_EQ(off.back(), "  0000. EndInf: 1111");
    EXPECT_EQ(mainLogLines().back(), "End of cycle.");
}

TEST_F(SyncedCoachTest, TasksLeavingASlotEmptyAreAskedAgainAtTheNextDecision)
{
    // The null second slot, unlike an EmptyCommand, leaves the change undecided.
    driver.coach->tasks = [](const CoachWorldModel&) {
        return std::make_pair<Command*, Command*>(new FreeFormCommand(AT_ADVANCED_COACH, "a"), nullptr);
    };
    driver.deliver(seeGlobalText(1));
    // An empty batch brings a second decision without a new view, so the cycle is still 1.
    driver.deliver(0, {});
    // The freeform made by the second run is a new command of the same cycle: it still goes
    // out once only.
    EXPECT_EQ(driver.takeSent(), std::vector<std::string>{"(say (freeform \"a\"))"});
    EXPECT_EQ(driver.coach->processTasksCount, 2);
    driver.coach->logEndInf();
    // With both slots filled, the test above expects 1111 in this place.
    EXPECT_EQ(splitLines(readText("./ZelvanC.log.off")).back(), "  0000. EndInf: 1100");
}

TEST_F(SyncedCoachTest, SilenceOfMoreThan9990MillisecondsEndsTheCoach)
{
    testing::internal::CaptureStdout();
    EXPECT_TRUE(driver.tick(0));
    // The limit itself is still accepted; one millisecond more ends the coach.
    EXPECT_TRUE(driver.tick(9990));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(driver.tick(9991));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Server does not respond in the expected time.\n");
    EXPECT_EQ(countOf(mainLogLines(), "Server does not respond in the expected time."), 1u);

    // A global view restarts the count; the alarm never sends anything.
    driver.deliver(seeGlobalText(1));
    EXPECT_TRUE(driver.tick(9990));
    // Passes although 9990 + 50 exceeds the limit: the two waits are not added up.
    EXPECT_TRUE(driver.tick(50));
    EXPECT_TRUE(driver.takeSent().empty());
}

// As the player: an online coach or a trainer that never got in ends with status 1 and says
// why on standard error, at once when refused; one that followed the game ends with status
// 0 when the server falls silent.
TEST(SyncedCoachBeforeTheGame, ExitStatusSaysWhetherTheCoachGotIn)
{
    struct Row
    {
        const char* name;
        bool trainer;
        std::vector<std::string> replies; // before the server falls silent
        // Whether the run must end on the reply itself instead of waiting for the silence.
        bool refused;
        int status;
        std::string errors;
    };
    // "(init ok)" without a side is accepted from a trainer but not from an online coach, and the
    // global view that follows does not make up for it. Both roles end with 0 once their init was
    // accepted and with 1 otherwise.
    const Row rows[] = {
        {"coach, no reply", false, {}, false, 1, "Not connected: no reply to the init from the server at 127.0.0.1:6002.\n"},
        {"coach, refused", false, {"(error no_such_team_or_already_have_coach)"}, true, 1,
         "Not connected: the server at 127.0.0.1:6002 refused the init with (error no_such_team_or_already_have_coach).\n"},
        {"coach, reply not accepted", false, {"(init ok)", seeGlobalText(0)}, false, 1,
         "Init reply not accepted: (init ok)\n"
         "Not connected: the server at 127.0.0.1:6002 sent no init reply that could be accepted.\n"},
        {"coach, followed the game", false, {"(init r ok)", seeGlobalText(0)}, false, 0, ""},
        {"trainer, no reply", true, {}, false, 1, "Not connected: no reply to the init from the server at 127.0.0.1:6002.\n"},
        {"trainer, refused", true, {"(error illegal_command_form)"}, true, 1,
         "Not connected: the server at 127.0.0.1:6002 refused the init with (error illegal_command_form).\n"},
        {"trainer, followed the game", true, {"(init ok)", seeGlobalText(0)}, false, 0, ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new folder and coach for each row, the folder first, so that the role is set before
        // the coach is built and no connection state carries over.
        CoachFolder folder({{"Public", "IsTrainer", row.trainer ? "True" : "False"}});
        CoachDriver driver;
        const RunOutcome outcome = runUntilSilence(driver, *driver.coach, row.replies);
        EXPECT_EQ(outcome.endedAtOnce, row.refused);
        EXPECT_EQ(outcome.errors, row.errors);
        EXPECT_EQ(outcome.status, row.status);
    }
}

// The coach's whole life against the server stand-in: init to the coach port, the replies
// from another port, "(eye on)" for each player type, "(team_names)" while the names are
// unknown at multiples of 20, one datagram of task commands per global view, and "(bye)".
TEST(SyncedCoachEndToEnd, RunsAgainstTheServerStandIn)
{
    constexpr int VIEWS = 12;
    StandInServer::Options options;
    options.role = StandInServer::Role::Coach;
    options.side = 'r';
    // Views far enough apart that a busy machine does not deliver two in one burst (the
    // coach then sends once, for the newer).
    options.cycleMS = 100;
    StandInServer server(options);
    ASSERT_TRUE(server.ok()) << server.error();
    // Has to run before the coach does, because coach.run() keeps this thread busy until the coach
    // has finished.
    server.start();

    CoachFolder folder({{"Server", "CoachPort", std::to_string(server.port())},
                        {"Server", "HostName", "127.0.0.1"},
                        {"AgentLog", "LogToFile", "True"}});
    // The strings own the characters that argv points to, so they must outlive it. The closing
    // null pointer follows the convention of main and is not part of the count 2.
    std::vector<std::string> arguments = {"coach", "--coach"};
    std::vector<char*> argv = {arguments[0].data(), arguments[1].data(), nullptr};
    TestCoach coach(2, argv.data());
    // Bounds the run: without it the coach would go on for as long as views arrive.
    coach.stopAfterSeeGlobals = VIEWS;
    // The freeform text carries the cycle, so each datagram can be matched to its view. The
    // remainder keeps the type within 0 to 17.
    coach.tasks = [](const CoachWorldModel& world) {
        return std::make_pair<Command*, Command*>(
            new FreeFormCommand(AT_ADVANCED_COACH, "c" + std::to_string(world.getCurCycle())),
            new ChangePlayerCommand(AT_ADVANCED_COACH, 2, static_cast<int>(world.getCurCycle() % 18)));
    };
    testing::internal::CaptureStdout();
    coach.run();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Coach is connected.\n    Log: ./ZelvanC.log\n");
    EXPECT_EQ(coach.connection, nullptr);
    // The coach may return before its last datagram has been read, so wait for it before stopping
    // the server.
    ASSERT_TRUE(server.waitForBye(2000));
    server.stop();

    std::vector<StandInServer::Datagram> datagrams = server.received();
    // Guards the access to the first and last element below.
    ASSERT_GE(datagrams.size(), 3u);
    EXPECT_EQ(datagrams[0].text, "(init Zelvan (version 13.1))");
    EXPECT_EQ(datagrams[0].port, server.port());
    EXPECT_EQ(datagrams.back().text, "(bye)");
    std::vector<std::string> texts;
    // Starts at 1 because the init is the one datagram sent to the coach port; the rest must go to
    // the port the replies came from.
    for (std::size_t i = 1; i < datagrams.size(); ++i)
    {
        EXPECT_EQ(datagrams[i].port, server.replyPort()) << datagrams[i].text;
        texts.push_back(datagrams[i].text);
    }
    EXPECT_EQ(countOf(texts, "(eye on)"), 18u);
    // The stand-in's views are numbered 0, 1, 2, ...: only cycle 0 asks for the names.
    EXPECT_EQ(countOf(texts, "(team_names)"), 1u);
    std::size_t cycles = 0;
    // For cycle 3 the text is (say (freeform "c3"))(change_player_type 2 3), both commands in one
    // datagram.
    for (int cycle = 0; cycle < VIEWS; ++cycle)
        cycles += countOf(texts, "(say (freeform \"c" + std::to_string(cycle) + "\"))(change_player_type 2 "
                                     + std::to_string(cycle % 18) + ")");
    EXPECT_EQ(cycles, static_cast<std::size_t>(VIEWS));
    // 18 + 1 + 12 + 1 = 32 datagrams after the init: the total rules out extra ones that the
    // counts by text would miss.
    EXPECT_EQ(texts.size(), 18u + 1u + VIEWS + 1u);
    EXPECT_EQ(coach.getWorldModel()->getFieldSide(), SIDE_RIGHT);
    EXPECT_EQ(coach.getHistory().getSize(), VIEWS);
}

} // namespace
