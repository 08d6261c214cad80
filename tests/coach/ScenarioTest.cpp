/*
 * Steps a scripted scenario and the sample scenario by hand and checks, step by step, which hooks
 * ran, whether the scenario is running and which commands reached the recording connection. Model,
 * history and connection are created by the test and handed to the scenario, so the test can set
 * the cycle and read what was sent. Sent commands pile up in the connection, so they are cleared
 * between steps to keep one step's output out of the next comparison. The scenario keeps its state
 * from step to step, which makes the order of the table rows part of the test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoachTaskSupport.h"
#include "coach/SampleScenario.h"
#include "coach/Scenario.h"
#include "protocol/ChangePlayModeCommand.h"
#include "protocol/MoveBallCommand.h"
#include "protocol/MovePlayerCommand.h"
#include "support/MainLogCapture.h"

namespace
{

using coachtasks::CoachScene;
using coachtest::RecordingConnection;

// A scenario whose conditions the test sets, recording which steps of its life it took.
class ScriptedScenario : public Scenario
{
public:
    using Scenario::Scenario;

    bool startCondition() override { return start; }
    bool endCondition() override { return end; }
    void setUp() override { calls += "S"; }
    void monitor() override { calls += "M"; }
    void conclude() override { calls += "C"; }
    // The other hooks replace the base version; this one also runs it, so the base clean-up stays
    // part of the ending step.
    void cleanUp() override
    {
        calls += "U";
        Scenario::cleanUp();
    }

    bool start = false;
    bool end = false;
    // One letter per hook, in call order, and not cleared between steps.
    std::string calls;
};

TEST(ScenarioTest, LifeCycleStartsMonitorsEndsAndWaitsAgain)
{
    // Must exist before the scenario, because the line logged by the constructor is checked too.
    const MainLogCapture log;
    CoachScene scene;
    RecordingConnection connection;
    ScriptedScenario scenario(scene.model.get(), &scene.history, &connection);
    EXPECT_TRUE(log.contains("TRAINER::@constructor"));
    EXPECT_FALSE(scenario.running());

    struct Step
    {
        bool start;
        bool end;
        const char* calls; // added by this step
        bool runningAfter;
        std::vector<std::string> sent;
    };
    // In the fifth row both conditions hold, yet the scenario ends without starting again in that
    // step; it takes the seventh row to restart it.
    const Step steps[] = {
        {false, false, "", false, {}},
        {false, true, "", false, {}},
        {true, true, "S", true, {}}, // the end condition is not asked in the starting step
        {false, false, "M", true, {}},
        {true, true, "MCU", false, {"(recover)"}},
        {false, false, "", false, {}},
        {true, false, "S", true, {}},
    };
    int index = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE("step " + std::to_string(index++));
        scenario.start = step.start;
        scenario.end = step.end;
        // Marks where this step's letters begin: after "SM" the length is 2, so the ending step
        // compares just "MCU".
        const std::size_t before = scenario.calls.size();
        scenario.execute(true);
        EXPECT_EQ(scenario.calls.substr(before), step.calls);
        EXPECT_EQ(scenario.running(), step.runningAfter);
        EXPECT_EQ(connection.sent, step.sent);
        connection.sent.clear();
    }
    const std::vector<std::string> lines = log.lines();
    // The state logged is the one on entering the step: rows 1, 2, 3, 6 and 7 enter idle, rows 4
    // and 5 running.
    EXPECT_EQ(coachtest::countOf(lines, "Scenario::execute ... isRunning = false"), 5u);
    EXPECT_EQ(coachtest::countOf(lines, "Scenario::execute ... isRunning = true"), 2u);
    EXPECT_EQ(coachtest::countOf(lines, "Scenario::execute ... startCondition() reached"), 2u);
    EXPECT_EQ(coachtest::countOf(lines, "Scenario::execute ... endCondition() reached"), 1u);
}

TEST(ScenarioDeathTest, OnlyATrainerMayStepIt)
{
    CoachScene scene;
    RecordingConnection connection;
    ScriptedScenario scenario(scene.model.get(), &scene.history, &connection);
    // The death check runs the call in a child process and matches the pattern against its
    // standard error.
    EXPECT_DEATH(scenario.execute(false), "isTrainer.*Scenario");
}

TEST(SampleScenarioTest, FirstStepSetsUpThenEveryStepMonitors)
{
    const MainLogCapture log;
    CoachScene scene;
    RecordingConnection connection;
    SampleScenario scenario(scene.model.get(), &scene.history, &connection);

    // Capturing spans the set-up step and the whole loop, so a warning repeated by monitoring
    // would show up in the final comparison.
    testing::internal::CaptureStderr();
    scene.model->setCurCycle(0);
    scenario.execute(true);
    const std::vector<std::string> setUp = {
        MovePlayerCommand(AT_ADVANCED_COACH, "Zelvan", 1, 10, 10, 20, 0.5f, 0.5f).toString(),
        ChangePlayModeCommand(AT_ADVANCED_COACH, "play_on").toString(),
        MoveBallCommand(AT_ADVANCED_COACH, 0, 0, 0, 1, 1).toString(),
    };
    // Cycle 0 is a multiple of 200, but the starting step does not monitor.
    EXPECT_EQ(connection.sent, setUp);
    // The expected list is built with the same command classes, so literal texts pin the format of
    // the first two independently.
    EXPECT_EQ(setUp[0], "(move (player Zelvan 1) 10 10 20 0.5 0.5)");
    EXPECT_EQ(setUp[1], "(change_mode play_on)");
    EXPECT_FALSE(log.contains("monitoring"));
    connection.sent.clear();

    struct Case
    {
        unsigned int cycle;
        bool recover;
    };
    // Multiples of 200 and their neighbours. Cycle 0 comes again because the scenario is now
    // running and therefore monitors, which gives three refreshes with 200 and 400.
    const Case cases[] = {{0, true}, {1, false}, {199, false}, {200, true}, {399, false}, {400, true}, {401, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cycle);
        scene.model->setCurCycle(c.cycle);
        scenario.execute(true);
        EXPECT_EQ(connection.sent, c.recover ? std::vector<std::string>{"(recover)"} : std::vector<std::string>{});
        connection.sent.clear();
        EXPECT_TRUE(scenario.running());
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: Doing stupid thing\n");
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(coachtest::countOf(lines, "Warning: Doing stupid thing"), 1u);
    // One line per case and none for the starting step.
    EXPECT_EQ(coachtest::countOf(lines, "SampleScenario is now monitoring the scene ... "), 7u);
    EXPECT_EQ(coachtest::countOf(lines, "Refreshing people!"), 3u);
    EXPECT_FALSE(log.contains("concluding"));
}

} // namespace
