#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoachTaskSupport.h"
#include "coach/Task.h"
#include "protocol/ChangePlayerCommand.h"
#include "support/MainLogCapture.h"

namespace
{

using coachtasks::ballEntry;
using coachtasks::globalView;
using coachtasks::playerEntry;
using coachtasks::TaskCoachDriver;
using coachtest::CoachFolder;
using coachtest::countOf;

// A task that does what the test tells it and records how the runner called it.
class ScriptedTask : public Task
{
public:
    using Task::Task;
    using Task::execute;

    bool execute(bool isTrainer) override
    {
        ++calls;
        trainerFlags += isTrainer ? "T" : "F";
        if (!text.empty())
        {
            freeFormString = text;
            freeFormReady = true;
            if (publishOnce)
                text.clear();
        }
        if (changeType >= 0)
        {
            changePlayerCommand = std::make_unique<ChangePlayerCommand>(AT_ADVANCED_COACH, 7, changeType);
            changePlayerCommandReady = true;
        }
        return results.empty() ? true : results[static_cast<std::size_t>(calls - 1) % results.size()];
    }
    void informOppChangePlayerType(unsigned int uniformNumber) override { notices.push_back(uniformNumber); }

    std::string text;
    bool publishOnce = false;
    int changeType = -1;
    std::vector<bool> results; // cycled; empty: always true
    int calls = 0;
    std::string trainerFlags;
    std::vector<unsigned int> notices;
};

// What the coach sent, without its requests for the team names.
std::vector<std::string> withoutTeamNames(const std::vector<std::string>& sent)
{
    std::vector<std::string> kept;
    for (const std::string& text : sent)
        if (text != "(team_names)")
            kept.push_back(text);
    return kept;
}

// An online coach with the recorded parameters, whose main log the test reads.
class AdvancedCoachTest : public testing::Test
{
protected:
    AdvancedCoachTest() { driver.deliverParameters(); driver.takeSent(); }

    // A scripted task appended to the table; the coach owns it.
    ScriptedTask& addTask(int runs, int period)
    {
        auto task = std::make_unique<ScriptedTask>(driver.coach->getWorldModel(), driver.coach->getHistory());
        ScriptedTask& kept = *task;
        driver.coach->addTask(std::move(task), runs, period);
        return kept;
    }

    void setServer(int wait, int send, int countMax)
    {
        driver.deliver("(server_param (freeform_wait_period " + std::to_string(wait) + ") (freeform_send_period " +
                       std::to_string(send) + ") (say_coach_cnt_max " + std::to_string(countMax) + "))");
    }

    // play_on since `pastCycles` server cycles, counted to the current cycle.
    void playOnSince(unsigned int pastCycles)
    {
        driver.deliver("(hear " + std::to_string(driver.world().getCurCycle() - pastCycles) + " referee play_on)");
    }

    std::string freeFormText() const
    {
        return driver.coach->freeFormCycleCommand ? driver.coach->freeFormCycleCommand->toString() : "<none>";
    }
    std::string changeText() const
    {
        return driver.coach->changePlayerCycleCommand ? driver.coach->changePlayerCycleCommand->toString() : "<none>";
    }

    CoachFolder folder;
    TaskCoachDriver driver;
};

TEST_F(AdvancedCoachTest, TheTableHoldsTheTwoTypeTasks)
{
    EXPECT_EQ(driver.coach->getTaskCount(), 2u);
    EXPECT_EQ(driver.coach->getRunsLeft(0), -1);
    EXPECT_EQ(driver.coach->getRunsLeft(1), 11);
    EXPECT_EQ(driver.coach->getCountdown(0), 0);
    EXPECT_EQ(driver.coach->getCountdown(1), 0);
    EXPECT_EQ(driver.coach->getNumSentFreeForm(), 0);
}

// The server's play_on windows, as tried on the real server cycle by cycle: with P the
// server cycles since play_on began, W "freeform_wait_period" and S
// "freeform_send_period", a freeform is accepted when P > W and P mod W < S.
TEST(FreeformWindow, OpensForSendPeriodCyclesAtEveryMultipleOfTheWaitPeriod)
{
    struct Row { int wait; int send; std::vector<int> open; std::vector<int> closed; };
    const Row rows[] = {
        {600, 20, {601, 610, 619, 1200, 1219, 1800, 6000}, {-1, 0, 1, 20, 599, 600, 620, 1199, 1220, 1799}},
        {100, 30, {101, 129, 200, 229, 300}, {100, 130, 199, 230}},
        {90, 20, {91, 109, 180, 199, 270}, {90, 110, 179, 200}},
        {7, 3, {8, 9, 14, 16, 21}, {7, 10, 13, 17, 20}},
        // A send period beyond the wait period leaves every cycle after the first wait open.
        {50, 70, {51, 99, 100, 333, 1000}, {0, 50}},
        // No send period: never; no wait period: the server cannot run, no window here.
        {10, 0, {}, {11, 20, 21}},
        {0, 5, {}, {0, 1, 5}},
    };
    for (const Row& row : rows)
    {
        for (int p : row.open)
            EXPECT_TRUE(AdvancedCoach::isInFreeFormWindow(p, row.wait, row.send))
                << "W " << row.wait << " S " << row.send << " P " << p;
        for (int p : row.closed)
            EXPECT_FALSE(AdvancedCoach::isInFreeFormWindow(p, row.wait, row.send))
                << "W " << row.wait << " S " << row.send << " P " << p;
    }
}

// The permission counts P in server cycles from the time in the referee's play_on call,
// which may come before the global view of its own cycle.
TEST_F(AdvancedCoachTest, FreeformPermissionFollowsThePlayOnWindows)
{
    struct Case
    {
        const char* name;
        int wait;
        int send;
        bool playOn;
        int pastCycles; // server cycles since the play_on call
        bool allowed;
        std::vector<std::string> steps; // the numbered allowSFF lines before "45"
    };
    const Case cases[] = {
        {"not play_on", 600, 20, false, 0, true, {"1"}},
        {"P = W", 600, 20, true, 600, false, {"2"}},
        {"P = W + 1", 600, 20, true, 601, true, {"2", "3", "4"}},
        {"P = W + S", 600, 20, true, 620, false, {"2", "3"}},
        {"P = 2W", 600, 20, true, 1200, true, {"2", "3", "4"}},
        {"the call came before its global view", 600, 20, true, -1, false, {"2"}},
        {"other periods, P = 22", 10, 3, true, 22, true, {"2", "3", "4"}},
        {"other periods, P = 23", 10, 3, true, 23, false, {"2", "3"}},
        {"send period 0", 2, 0, true, 10, false, {"2", "3"}},
        {"send period 0, not play_on", 2, 0, false, 10, true, {"1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CoachFolder caseFolder;
        TaskCoachDriver fresh;
        fresh.deliverParameters();
        fresh.deliver("(server_param (freeform_wait_period " + std::to_string(c.wait) + ") (freeform_send_period " +
                      std::to_string(c.send) + ") (say_coach_cnt_max 60))");
        fresh.deliver("(hear " + std::to_string(6000 - c.pastCycles) + " referee "
                      + (c.playOn ? "play_on)" : "kick_off_l)"));
        fresh.world().setCurCycle(6000);
        const MainLogCapture log;
        EXPECT_EQ(fresh.coach->isFreeFormAllowed(), c.allowed);
        std::vector<std::string> expected;
        for (const std::string& step : c.steps)
            expected.push_back("allowSFF - " + step);
        expected.push_back("allowSFF - 45 check : numSentFreeForm = 0");
        expected.push_back("allowSFF - 45 check : curCycle = 6000");
        expected.push_back("allowSFF - 5");
        EXPECT_EQ(log.lines(), expected);
    }
}

TEST_F(AdvancedCoachTest, MatchBudgetAtCycle3000)
{
    // say_coach_cnt_max 60 at cycle 3000 allows 60 * 0.5 = 30 made before: the 31st is made,
    // the 32nd waits until the budget grows.
    setServer(2, 10, 60);
    ScriptedTask& task = addTask(-1, 0);
    task.text = "(T 01234567890)";
    driver.world().setCurCycle(3000);
    for (int made = 1; made <= 31; ++made)
    {
        ASSERT_TRUE(driver.coach->processTasks());
        ASSERT_EQ(freeFormText(), "(say (freeform \"(T 01234567890)\"))") << made;
        ASSERT_EQ(driver.coach->getNumSentFreeForm(), made);
    }
    const MainLogCapture log;
    driver.coach->processTasks();
    EXPECT_EQ(freeFormText(), "");
    EXPECT_EQ(driver.coach->getNumSentFreeForm(), 31);
    EXPECT_TRUE(log.contains("allowSFF - 6( no allow )"));
    // The task still ran and its text waits.
    EXPECT_EQ(task.calls, 32);
    EXPECT_TRUE(task.isFreeFormReady());

    driver.world().setCurCycle(3100);
    driver.coach->processTasks();
    EXPECT_EQ(freeFormText(), "(say (freeform \"(T 01234567890)\"))");
    EXPECT_EQ(driver.coach->getNumSentFreeForm(), 32);
}

TEST_F(AdvancedCoachTest, BeforeKickOffOnlyOneFreeformGoesOut)
{
    ScriptedTask& task = addTask(-1, 0);
    task.text = "a";
    driver.world().setCurCycle(0);
    driver.coach->processTasks();
    EXPECT_EQ(freeFormText(), "(say (freeform \"a\"))");
    for (int pass = 0; pass < 3; ++pass)
    {
        driver.coach->processTasks();
        EXPECT_EQ(freeFormText(), "");
    }
    EXPECT_EQ(driver.coach->getNumSentFreeForm(), 1);
}

TEST_F(AdvancedCoachTest, AHeldTextIsSentInALaterAllowedPassInWhichItsTaskRuns)
{
    setServer(10, 3, 60);
    driver.world().setCurCycle(6000);
    ScriptedTask& first = addTask(-1, 0);
    first.text = "A";
    first.publishOnce = true;
    ScriptedTask& second = addTask(-1, 0);
    second.text = "B";
    second.publishOnce = true;

    playOnSince(13);
    driver.coach->processTasks();
    EXPECT_EQ(freeFormText(), "");
    EXPECT_EQ(first.getFreeFormString(), "A");
    EXPECT_TRUE(second.isFreeFormReady());

    // Allowed: both texts, in table order, without a separator.
    driver.world().setCurCycle(6007); // P = 20
    driver.coach->processTasks();
    EXPECT_EQ(freeFormText(), "(say (freeform \"AB\"))");
    EXPECT_FALSE(first.isFreeFormReady());
    EXPECT_EQ(second.getFreeFormString(), "");
    EXPECT_EQ(driver.coach->getNumSentFreeForm(), 1);

    // Allowed, but nothing ready: an empty command, no freeform counted.
    driver.coach->processTasks();
    EXPECT_EQ(freeFormText(), "");
    EXPECT_EQ(driver.coach->getNumSentFreeForm(), 1);
}

TEST_F(AdvancedCoachTest, RunsAndPeriodsOfATask)
{
    ScriptedTask& periodic = addTask(2, 3);
    ScriptedTask& failing = addTask(1, 0);
    failing.results = {false, false, true};
    ScriptedTask& unlimited = addTask(-1, 1);

    // Calls of each task after each pass.
    struct Pass
    {
        int periodicCalls, periodicRuns, periodicCountdown;
        int failingCalls, failingRuns;
        int unlimitedCalls;
    };
    const Pass passes[] = {
        {0, 2, 2, 1, 1, 0}, {0, 2, 1, 2, 1, 1}, {0, 2, 0, 3, 0, 1}, {1, 1, 3, 3, 0, 2},
        {1, 1, 2, 3, 0, 2}, {1, 1, 1, 3, 0, 3}, {1, 1, 0, 3, 0, 3}, {2, 0, 3, 3, 0, 4},
        // Finished: never called again, its countdown frozen.
        {2, 0, 3, 3, 0, 4}, {2, 0, 3, 3, 0, 5}, {2, 0, 3, 3, 0, 5}, {2, 0, 3, 3, 0, 6},
    };
    int number = 0;
    for (const Pass& pass : passes)
    {
        SCOPED_TRACE("pass " + std::to_string(++number));
        driver.coach->processTasks();
        EXPECT_EQ(periodic.calls, pass.periodicCalls);
        EXPECT_EQ(driver.coach->getRunsLeft(2), pass.periodicRuns);
        EXPECT_EQ(driver.coach->getCountdown(2), pass.periodicCountdown);
        EXPECT_EQ(failing.calls, pass.failingCalls);
        EXPECT_EQ(driver.coach->getRunsLeft(3), pass.failingRuns);
        EXPECT_EQ(driver.coach->getCountdown(3), 0);
        EXPECT_EQ(unlimited.calls, pass.unlimitedCalls);
        EXPECT_EQ(driver.coach->getRunsLeft(4), -1);
    }
    EXPECT_EQ(periodic.trainerFlags, "FF");
}

TEST_F(AdvancedCoachTest, TheLastChangeCommandOfAPassWins)
{
    const MainLogCapture log;
    ScriptedTask& first = addTask(-1, 0);
    first.changeType = 4;
    ScriptedTask& second = addTask(-1, 0);
    second.changeType = 5;
    ScriptedTask& declining = addTask(-1, 0);
    declining.changeType = 6;
    declining.results = {false};
    driver.coach->processTasks();
    EXPECT_EQ(changeText(), "(change_player_type 7 5)");
    EXPECT_EQ(driver.coach->changePlayerCycleCommand->getCreator(), AT_ADVANCED_COACH);
    EXPECT_FALSE(first.hasChangePlayerCommand());
    EXPECT_FALSE(second.hasChangePlayerCommand());
    // A task whose run was not done keeps its command.
    EXPECT_TRUE(declining.hasChangePlayerCommand());
    EXPECT_TRUE(log.contains("AdvancedCoach::task[2] changePlayer = true"));
    EXPECT_TRUE(log.contains("AdvancedCoach::task[3] changePlayer = true"));
    EXPECT_FALSE(log.contains("AdvancedCoach::task[4]"));

    first.changeType = -1;
    second.changeType = -1;
    driver.coach->processTasks();
    EXPECT_EQ(changeText(), "");
}

TEST_F(AdvancedCoachTest, OnlyAnOpponentsChangeNoticeReachesTheTasks)
{
    ScriptedTask& first = addTask(-1, 0);
    ScriptedTask& second = addTask(3, 2);
    struct Case
    {
        const char* message;
        std::vector<unsigned int> notices;
    };
    const Case cases[] = {
        {"(change_player_type 7)", {7}},
        {"(change_player_type 1)", {1}},
        {"(change_player_type 11)", {11}},
        {"(change_player_type 7 3)", {}},
        {"(change_player_type 0)", {}},
        {"(change_player_type 12)", {}},
        {"(change_player_type -7)", {}},
        {"(change_player_type 4294967303)", {}},
        {"(change_player_type seven)", {}},
        {"(change_player_type (7))", {}},
        {"(change_player_type)", {}},
        {"(change_player_type 7 3 2)", {}},
        {"(change_player_type 7 (3))", {}},
        {"(change_player_type 12 3)", {}},
        {"(change_player_type 7 99)", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        first.notices.clear();
        second.notices.clear();
        driver.deliver(c.message);
        EXPECT_EQ(first.notices, c.notices);
        EXPECT_EQ(second.notices, c.notices);
    }
}

TEST_F(AdvancedCoachTest, OwnTypesGoOutOnePerCycle)
{
    std::vector<std::string> ours;
    for (int number = 1; number <= 11; ++number)
        ours.push_back(playerEntry("Zelvan", number, -number, 3, 0, 0, 0, "", number == 1));
    std::vector<std::string> sent;
    for (int cycle = 0; cycle < 12; ++cycle)
    {
        driver.deliver(globalView(cycle, ours));
        // More messages in the same cycle send nothing more.
        driver.deliver("(hear " + std::to_string(cycle) + " (p \"Opp\" 3) \"abc\")");
        const std::vector<std::string> now = withoutTeamNames(driver.takeSent());
        ASSERT_LE(now.size(), 1u) << cycle;
        sent.insert(sent.end(), now.begin(), now.end());
    }
    ASSERT_EQ(sent.size(), 10u);
    const std::regex change(R"(\(change_player_type (\d+) (\d+)\))");
    for (std::size_t k = 0; k < sent.size(); ++k)
    {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(sent[k], match, change)) << sent[k];
        EXPECT_EQ(match[1].str(), std::to_string(k + 2));
        const int type = std::stoi(match[2].str());
        EXPECT_GE(type, 1);
        EXPECT_LE(type, 17);
    }
    // Ten runs done of eleven; the task keeps being asked.
    EXPECT_EQ(driver.coach->getRunsLeft(1), 1);
}

TEST(AdvancedCoachTrainer, TheScenarioStepsOncePerViewAfterTheTasks)
{
    CoachFolder folder({{"Public", "IsTrainer", "True"}});
    TaskCoachDriver driver;
    driver.deliverParameters();
    driver.coach->createTrainer();
    driver.takeSent();
    const MainLogCapture log;
    driver.deliver(globalView(0, {ballEntry(0, 0, 0, 0)}));
    const std::vector<std::string> first = withoutTeamNames(driver.takeSent());
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].rfind("(move (player Zelvan 1) ", 0), 0u);
    EXPECT_EQ(first[1], "(change_mode play_on)");
    EXPECT_EQ(first[2].rfind("(move (ball) ", 0), 0u);
    // A second pass in the same cycle does not step the scenario again.
    driver.deliver("(hear 0 (p \"Opp\" 3) \"abc\")");
    EXPECT_TRUE(driver.takeSent().empty());
    driver.deliver(globalView(200, {ballEntry(0, 0, 0, 0)}));
    EXPECT_EQ(withoutTeamNames(driver.takeSent()), std::vector<std::string>{"(recover)"});

    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(countOf(lines, "Trainer OK, calling execute method"), 2u);
    // After the tasks of the pass.
    std::size_t tasksLine = 0;
    for (std::size_t k = 0; k < lines.size(); ++k)
    {
        if (lines[k] == "AdvancedCoach::processTasks")
            tasksLine = k;
        else if (lines[k] == "Trainer OK, calling execute method")
        {
            EXPECT_GT(k, tasksLine);
        }
    }
}

TEST(AdvancedCoachTrainer, TheOnlineCoachHasNoScenario)
{
    CoachFolder folder;
    TaskCoachDriver driver;
    driver.deliverParameters();
    driver.coach->createTrainer();
    driver.takeSent();
    const MainLogCapture log;
    driver.deliver(globalView(0, {ballEntry(0, 0, 0, 0)}));
    EXPECT_TRUE(withoutTeamNames(driver.takeSent()).empty());
    EXPECT_FALSE(log.contains("Trainer OK"));
}

// The recorded online-coach stream, whole: the opponents change their types before
// kick-off and the coach watches them; our player 2 is listed.
TEST(AdvancedCoachRecordedMatch, ARecordedStreamRunsThroughTheTasks)
{
    CoachFolder folder;
    TaskCoachDriver driver;
    std::vector<std::string> sent;
    int views = 0;
    testing::internal::CaptureStdout();
    for (const std::string& line : coachtest::fixtureLines("coach-v13.txt"))
    {
        driver.deliver(line);
        const std::vector<std::string> now = driver.takeSent();
        const bool view = line.rfind("(see_global ", 0) == 0;
        views += view ? 1 : 0;
        for (const std::string& text : now)
            if (text != "(eye on)" && text != "(team_names)")
            {
                EXPECT_TRUE(view) << line;
                sent.push_back(text);
            }
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(views, 220);
    const std::regex allowed(R"re((\(say \(freeform "\(T 0\d{10}\)"\)\))?(\(change_player_type \d+ \d+\))?)re");
    for (const std::string& text : sent)
        EXPECT_TRUE(std::regex_match(text, allowed)) << text;
    // Player 2 is changed once, and only player 2 of ours plays.
    int changes = 0;
    for (const std::string& text : sent)
        changes += text.find("(change_player_type 2 ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(changes, 1);
    // Every freeform made went out; the budget of 128 a match allows one before kick-off
    // and about one per 47 cycles after it (play_on gives none before its 600th cycle).
    int freeForms = 0;
    for (const std::string& text : sent)
        freeForms += text.rfind("(say ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(freeForms, driver.coach->getNumSentFreeForm());
    EXPECT_GE(freeForms, 1);
    EXPECT_LE(freeForms, 1 + 128 * 150 / 6000);
}

} // namespace
