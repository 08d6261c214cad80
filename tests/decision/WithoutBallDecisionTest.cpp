/*
 * Checks which of its six behaviours a WithoutBallDecision enables for a given selection, and
 * which behaviour supplies the command. Tests start from one scene, call decide() with a
 * selection, the form and the library, and then read quick levels, stored values or the command
 * from getCommand(). The previous body command reaches the decision through
 * library->lastBodyCycleCommand, a plain pointer to an object on the test's stack. Because
 * decide() writes to standard error, that stream is captured around the call, either to compare
 * the text or to keep it out of the test output.
 */
#include <array>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "RolesScene.h"
#include "decision/AdvancedAction.h"
#include "decision/WithoutBallDecision.h"
#include "protocol/EmptyCommand.h"

namespace rolestest
{
namespace
{

// Keeps the level tables below narrow: a behaviour that the selection leaves out reads as this
// level.
constexpr int OFF = BodyDecision::DISABLED;

class WithoutBallDecisionTest : public RolesScene
{
protected:
    // The agent (number 7) in midfield, the ball 8 m ahead, nobody else near.
    void SetUp() override
    {
        RolesScene::SetUp();
        useAgent(7);
        placeAgentAndBall(Point(0, 0), 0.0f, Point(8, 0));
        finishScene(BS_FREE_BALL_BODY);
        // Built once the scene is finished. It gets a plain pointer, so wm keeps ownership of the
        // world model.
        decision = std::make_unique<WithoutBallDecision>(wm.get());
    }

    // Position i is the behaviour's registration index. The array has a fixed size, so a seventh
    // behaviour would go unseen here; the getActionCount() check catches that.
    std::array<int, 6> quickLevels() const
    {
        std::array<int, 6> levels{};
        for (unsigned int i = 0; i < levels.size(); ++i)
            levels[i] = decision->getQuickLevel(i);
        return levels;
    }

    std::unique_ptr<WithoutBallDecision> decision;
};

// For failure messages: {2, 2, 1, 1, 2, 1} becomes "2 2 1 1 2 1 ", with a blank at the end.
std::string text(const std::array<int, 6>& levels)
{
    std::string out;
    for (int level : levels)
        out += std::to_string(level) + " ";
    return out;
}

// No decide() has run yet, so these are the levels from registration and none is disabled. The
// later tables list levels by position, so a new order would shift their columns.
TEST_F(WithoutBallDecisionTest, RegistersSixBehavioursInOrder)
{
    ASSERT_EQ(decision->getActionCount(), 6u);
    const std::array<int, 6> registered = {2, 2, 1, 1, 2, 1};
    EXPECT_EQ(quickLevels(), registered) << text(quickLevels());
}

TEST_F(WithoutBallDecisionTest, SelectionEnablesItsBehaviours)
{
    struct Row
    {
        const char* name;
        // An int, not the enum, so that a row can hold a value outside the named selections, such
        // as 9.
        int selection;
        ActionType lastCreator; // AT_NONE: no last body command
        std::array<int, 6> levels; // tackle, block, defense, offense, dribble-int., intercept
        TurnNeckMode neck;
    };
    // Tackle stays enabled in all rows. The three intercept rows with a dribble as last command
    // also enable dribble-intercept; after a pass or without a command it stays off. An unknown
    // selection leaves the neck mode as it was, which is why the loop presets TNM_SCAN_WIDE.
    const Row rows[] = {
        {"block", WOBS_BLOCK, AT_NONE, {2, 2, 1, OFF, OFF, OFF}, TNM_BY_BALL_DISTANCE},
        {"intercept after a pass", WOBS_INTERCEPT, AT_PASS, {2, OFF, OFF, OFF, OFF, 1},
         TNM_BY_BALL_DISTANCE},
        {"intercept without last command", WOBS_INTERCEPT, AT_NONE, {2, OFF, OFF, OFF, OFF, 1},
         TNM_BY_BALL_DISTANCE},
        {"intercept after a dribble", WOBS_INTERCEPT, AT_DRIBBLE, {2, OFF, OFF, OFF, 2, 1},
         TNM_BY_BALL_DISTANCE},
        {"intercept after an SRP dribble", WOBS_INTERCEPT, AT_SRP_DRIBBLE,
         {2, OFF, OFF, OFF, 2, 1}, TNM_BY_BALL_DISTANCE},
        {"intercept after an extra dribble", WOBS_INTERCEPT, AT_DRIBBLE_EXTRA,
         {2, OFF, OFF, OFF, 2, 1}, TNM_BY_BALL_DISTANCE},
        {"offense marks with defense", WOBS_OFFENSE, AT_NONE, {2, OFF, 1, OFF, OFF, OFF},
         TNM_BY_BALL_DISTANCE},
        {"defense", WOBS_DEFENSE, AT_NONE, {2, OFF, 1, OFF, OFF, OFF}, TNM_BY_BALL_DISTANCE},
        {"unknown selection: tackle only", 9, AT_NONE, {2, OFF, OFF, OFF, OFF, OFF}, TNM_SCAN_WIDE},
    };
    for (const Row& row : rows)
    {
        const EmptyCommand last(row.lastCreator);
        library->lastBodyCycleCommand = row.lastCreator == AT_NONE ? nullptr : &last;
        form.headDecisionForm.tnMode = TNM_SCAN_WIDE; // an earlier request of the cycle
        // GoogleTest allows one capture of standard error at a time, so each start needs its
        // GetCapturedStderr() before the next row.
        testing::internal::CaptureStderr();
        decision->decide(0, static_cast<WithoutBallSelection>(row.selection), form, *library);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(quickLevels(), row.levels) << row.name << ": " << text(quickLevels());
        EXPECT_EQ(form.headDecisionForm.tnMode, row.neck) << row.name;
        decision->getCommand();
        // Cleared before `last` goes out of scope, or the library would hold a dangling address.
        library->lastBodyCycleCommand = nullptr;
    }
}

TEST_F(WithoutBallDecisionTest, WritesOneLineToStandardErrorBeforeChoosing)
{
    struct Row
    {
        int selection;
        const char* line;
    };
    // The selection is printed as a number, even when it is unknown like 12. The comparison covers
    // the whole captured text, so a second line would fail too.
    const Row rows[] = {
        {WOBS_BLOCK, "Cycle : 100\tSelection1\tNumber :7\n"},
        {WOBS_DEFENSE, "Cycle : 100\tSelection5\tNumber :7\n"},
        {12, "Cycle : 100\tSelection12\tNumber :7\n"},
    };
    for (const Row& row : rows)
    {
        testing::internal::CaptureStderr();
        decision->decide(0, static_cast<WithoutBallSelection>(row.selection), form, *library);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), row.line);
    }
}

TEST_F(WithoutBallDecisionTest, OffensePlayerTakesTheDefenseCommand)
{
    testing::internal::CaptureStderr();
    decision->decide(0, WOBS_OFFENSE, form, *library);
    testing::internal::GetCapturedStderr();
    // The offense behaviour is disabled for this selection, so its value is not computed. Tackle
    // is enabled, but with the ball 8 m away the defense command wins.
    EXPECT_EQ(decision->getStoredValue(WithoutBallDecision::OFFENSE_INDEX), AD_NOT_COMPUTED);
    const std::unique_ptr<Command> command = decision->getCommand();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getCreator(), AT_DEFENSE);
}

TEST_F(WithoutBallDecisionTest, InterceptAfterPassEvaluatesOnlyTackleAndIntercept)
{
    const EmptyCommand pass(AT_PASS);
    library->lastBodyCycleCommand = &pass;
    testing::internal::CaptureStderr();
    decision->decide(0, WOBS_INTERCEPT, form, *library);
    testing::internal::GetCapturedStderr();
    for (unsigned int i : {WithoutBallDecision::BLOCK_INDEX, WithoutBallDecision::DEFENSE_INDEX,
                           WithoutBallDecision::OFFENSE_INDEX,
                           WithoutBallDecision::DRIBBLE_INTERCEPT_INDEX})
        EXPECT_EQ(decision->getStoredValue(i), AD_NOT_COMPUTED) << "behaviour " << i;
    EXPECT_NE(decision->getStoredValue(WithoutBallDecision::INTERCEPT_INDEX), AD_NOT_COMPUTED);
    const std::unique_ptr<Command> command = decision->getCommand();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getCreator(), AT_INTERCEPT);
}

TEST_F(WithoutBallDecisionTest, OpponentOnTheBallInFrontIsTackled)
{
    // Replaces the positions from SetUp(), so finishScene() has to run again. The decision built
    // earlier sees the new scene through the same world model.
    placeAgentAndBall(Point(0, 0), 0.0f, Point(0.6f, 0));
    placeFull(TI_OPP, 9, Point(1.2f, 0), 180.0f);
    finishScene(BS_KICKABLE_OPP);
    testing::internal::CaptureStderr();
    decision->decide(0, WOBS_BLOCK, form, *library);
    testing::internal::GetCapturedStderr();
    const std::unique_ptr<Command> command = decision->getCommand();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getCreator(), AT_TACKLE);
}

using WithoutBallDecisionDeathTest = WithoutBallDecisionTest;

// EXPECT_EXIT runs the call in a child process, so the exit does not end the test run. The
// DeathTest suffix makes GoogleTest run this suite ahead of ordinary ones.
TEST_F(WithoutBallDecisionDeathTest, LookForBallOrPositioningStopsTheProcess)
{
    // A regular expression, hence the escaped brackets and dot. It holds the full signature of
    // decide(), so a change to the parameters must be repeated here.
    const char* message = "Assertion failed: \\(0\\), file WithoutBallDecision, function virtual "
                          "void WithoutBallDecision::decide\\(int, WithoutBallSelection, Form&, "
                          "const Library&\\)\\.";
    for (WithoutBallSelection selection : {WOBS_LOOKFORBALL, WOBS_POSITIONING})
        EXPECT_EXIT(decision->decide(0, selection, form, *library),
                    ::testing::ExitedWithCode(1), message)
            << selection;
}

} // namespace
} // namespace rolestest
