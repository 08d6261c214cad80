/*
 * Drives the chooser that picks one body command per decision, using stub behaviours whose values
 * the tests set. A decision first considers the agent's own tackle and the run to a through pass;
 * otherwise it evaluates the registered behaviours, turns values into weights and executes the
 * winner, whose command is then fetched with getCommand. Each stub tags its command with its own
 * creator number, which is how a test learns who won. Quick levels decide which behaviours are
 * evaluated again, which reuse a stored value and which may win at once.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RolesScene.h"
#include "decision/AdvancedAction.h"
#include "decision/BodyDecision.h"
#include "foundation/SExpression.h"
#include "protocol/EmptyCommand.h"
#include "support/MainLogCapture.h"

namespace rolestest
{
namespace
{

// A behaviour with a fixed value whose command carries a creator of the test's choice.
class StubAction : public AdvancedAction
{
public:
    StubAction(const WorldModel* worldModel, float value, ActionType creator)
        : AdvancedAction(worldModel), value(value), creator(creator)
    {
    }

    // Prepares the command along with the value, and execute later hands that command on. A
    // behaviour that wins on a stored value, without a new evaluation, therefore still has the
    // command of its last one.
    float getValue(const Library&) override
    {
        ++evaluations;
        prepared = std::make_unique<EmptyCommand>(creator);
        return value;
    }
    // Moves the prepared command out, so a second execute without a getValue in between would hand
    // over null.
    void execute(Form&, const Library&) override
    {
        ++executions;
        command = std::move(prepared);
    }

    // Public, so that a test can change the value between two decisions and see whether the
    // chooser asked again.
    float value;
    ActionType creator;
    int evaluations = 0;
    int executions = 0;

private:
    std::unique_ptr<Command> prepared;
};

// The weighted chooser with its quick levels open to the test.
class OpenBodyDecision : public BodyDecision
{
public:
    using BodyDecision::BodyDecision;
    using BodyDecision::setQuickLevel;
};

class BodyDecisionTest : public RolesScene
{
protected:
    struct Entry
    {
        float value;
        int quickLevel;
        AdvancedActionWeights weights;
    };

    // The agent in midfield, the ball 10 m ahead with nobody near it: no tackle.
    void SetUp() override
    {
        RolesScene::SetUp();
        placeAgentAndBall(Point(0, 0), 0.0f, Point(10, 0));
        finishScene(BS_FREE_BALL_BODY);
    }

    // One behaviour per entry; behaviour i creates commands tagged with creator 100 + i.
    void build(const std::vector<Entry>& entries)
    {
        // The old chooser is replaced before the behaviours are cleared, because it holds plain
        // pointers to them.
        decision = std::make_unique<OpenBodyDecision>(wm.get());
        actions.clear();
        for (const Entry& entry : entries)
        {
            // The size is read before the new element goes in, so the first behaviour gets 100.
            // Holding them by unique_ptr keeps their addresses valid when the vector grows.
            actions.push_back(std::make_unique<StubAction>(
                wm.get(), entry.value, static_cast<ActionType>(100 + actions.size())));
            decision->addAdvancedAction(actions.back().get(), entry.weights, entry.quickLevel);
        }
    }

    // Index of the behaviour whose command was chosen; -1 for none, -2 for another creator.
    int decide(int quickLevel)
    {
        decision->decide(quickLevel, form, *library);
        // Takes the command out of the chooser; a second getCommand gives null until something is
        // decided again.
        const std::unique_ptr<Command> command = decision->getCommand();
        if (!command)
            return -1;
        // Undoes the tagging of build: creator 101 gives index 1, while a creator outside the
        // registered behaviours gives -2.
        const int index = static_cast<int>(command->getCreator()) - 100;
        return index >= 0 && index < static_cast<int>(actions.size()) ? index : -2;
    }

    // Feeds a sense_body whose arm points `dist` metres away at `dir` degrees.
    void pointArm(float dist, float dir)
    {
        const std::string text =
            "(sense_body 100 (view_mode high normal) (stamina 8000 1 130600) (speed 0 0) "
            "(head_angle 0) (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0) (catch 0) "
            "(move 0) (change_view 0) (arm (movable 0) (expires 10) (target " +
            std::to_string(dist) + " " + std::to_string(dir) +
            ") (count 1)) (focus (target none) (count 0)) (tackle (expires 0) (count 0)) "
            "(collision none))";
        const std::unique_ptr<SExpression> message = SExpression::parse(text);
        ASSERT_NE(message, nullptr);
        ASSERT_TRUE(wm->setBody().parseSenseBody(*message, SIDE_LEFT));
        // Makes sure the message really reached the body model, so that a later failure points to
        // the decision and not to the set-up.
        ASSERT_NEAR(wm->getBody().getArmTargetDist(), dist, 1e-3f);
    }

    std::unique_ptr<OpenBodyDecision> decision;
    std::vector<std::unique_ptr<StubAction>> actions;
};

// Default weights leave the value as it is: a value of 20 is logged with weight 20.
const AdvancedActionWeights PLAIN;

TEST_F(BodyDecisionTest, GreatestWeightWinsAndTiesGoToTheEarlier)
{
    struct Row
    {
        const char* name;
        std::vector<Entry> entries;
        int chosen;
    };
    // The weights rows work out as 10 + 50 = 60 against 40, and 4 squared = 16 against 15. In the
    // NaN row the square root of -4 is not a number and loses even to a value just above the
    // minimum. A level 2 behaviour wins at once from 800 on, whereas 799 has to compete and loses
    // to 900.
    const Row rows[] = {
        {"greatest value", {{10, 1, PLAIN}, {30, 1, PLAIN}, {20, 1, PLAIN}}, 1},
        {"tie", {{10, 1, PLAIN}, {25, 1, PLAIN}, {25, 1, PLAIN}}, 1},
        {"all impossible", {{AD_MIN_VALUE, 1, PLAIN}, {AD_MIN_VALUE, 2, PLAIN}}, -1},
        {"disabled never wins", {{10, 1, PLAIN}, {500, BodyDecision::DISABLED, PLAIN}}, 0},
        {"level 1 at 900 waits for the weights", {{900, 1, PLAIN}, {1000, 1, PLAIN}}, 1},
        {"level 2 at 800 pre-empts", {{5, 1, PLAIN}, {800, 2, PLAIN}, {1000, 1, PLAIN}}, 1},
        {"level 2 below 800 competes", {{799, 2, PLAIN}, {900, 1, PLAIN}}, 1},
        {"weights: offset and multiplier", {{10, 1, {50, 1, 1}}, {40, 1, {0, 1, 1}}}, 0},
        {"weights: exponent", {{4, 1, {0, 2, 1}}, {15, 1, PLAIN}}, 0},
        {"NaN weight never wins", {{-4, 1, {0, 0.5f, 1}}, {AD_MIN_VALUE + 1, 1, PLAIN}}, 1},
        {"nothing registered", {}, -1},
    };
    for (const Row& row : rows)
    {
        build(row.entries);
        EXPECT_EQ(decide(0), row.chosen) << row.name;
        // Besides the winner's command, exactly one execute may have run, and none at all when
        // nothing was chosen.
        for (std::size_t i = 0; i < actions.size(); ++i)
            EXPECT_EQ(actions[i]->executions, static_cast<int>(i) == row.chosen ? 1 : 0)
                << row.name << ", behaviour " << i;
    }
}

TEST_F(BodyDecisionTest, PreemptingBehaviourStopsTheEvaluation)
{
    build({{800, 2, PLAIN}, {1000, 1, PLAIN}});
    EXPECT_EQ(decide(0), 0);
    EXPECT_EQ(actions[1]->evaluations, 0);
    // A behaviour the evaluation never reached keeps the marker for not computed, not a value of
    // zero.
    EXPECT_EQ(decision->getStoredValue(1), AD_NOT_COMPUTED);
}

TEST_F(BodyDecisionTest, BehaviourBelowTheAskedLevelReusesItsLastValue)
{
    build({{10, 1, PLAIN}, {20, 2, PLAIN}});
    MainLogCapture log;
    // Level 2 asked: behaviour 0 was never evaluated and is skipped without a log line.
    EXPECT_EQ(decide(2), 1);
    EXPECT_EQ(actions[0]->evaluations, 0);
    EXPECT_FALSE(log.contains("AdvancedAction[0]"));
    EXPECT_TRUE(log.contains("\tAdvancedAction[1]: Value:20.00 Weight:20.00"));

    // Evaluated once at level 0, its stored value competes later without a new evaluation.
    EXPECT_EQ(decide(0), 1);
    ASSERT_EQ(actions[0]->evaluations, 1);
    // Stays unseen by the next two decisions: they ask for level 2 and this behaviour has level 1,
    // so its stored 10 is used.
    actions[0]->value = 50; // would win if evaluated again
    actions[1]->value = 30;
    log.clear();
    EXPECT_EQ(decide(2), 1); // the stored 10 loses to a fresh 30
    EXPECT_EQ(actions[0]->evaluations, 1);
    EXPECT_TRUE(log.contains("\tAdvancedAction[0]: Value:10.00 Weight:10.00"));
    actions[1]->value = 5;
    EXPECT_EQ(decide(2), 0); // and beats a fresh 5
    EXPECT_EQ(actions[0]->evaluations, 1);
}

TEST_F(BodyDecisionTest, ResetValuesForgetsEveryEvaluation)
{
    build({{10, 1, PLAIN}, {20, 1, PLAIN}});
    decide(0);
    EXPECT_EQ(decision->getStoredValue(0), 10);
    decision->resetValues();
    EXPECT_EQ(decision->getStoredValue(0), AD_NOT_COMPUTED);
    EXPECT_EQ(decision->getStoredValue(1), AD_NOT_COMPUTED);
    decide(0);
    // A new sense_body drops the stored values just as resetValues does, so no value outlives the
    // body state it was computed from.
    decision->updateAfterSenseBody();
    EXPECT_EQ(decision->getStoredValue(1), AD_NOT_COMPUTED);

    // The offset lifts the first behaviour to 10 + 100 = 110 against 20. After resetWeights the
    // bare values count and the second one wins.
    build({{10, 1, {100, 1, 1}}, {20, 1, PLAIN}});
    EXPECT_EQ(decide(0), 0);
    decision->resetWeights();
    EXPECT_EQ(decide(0), 1);

    // Resetting the levels disables every behaviour, so the next decision yields no command.
    decision->resetQuickLevels();
    EXPECT_EQ(decision->getQuickLevel(0), BodyDecision::DISABLED);
    EXPECT_EQ(decision->getQuickLevel(1), BodyDecision::DISABLED);
    EXPECT_EQ(decide(0), -1);
}

TEST_F(BodyDecisionTest, OwnTackleComesBeforeEverything)
{
    // An opponent with the ball right in front of the agent, facing their goal.
    placeAgentAndBall(Point(0, 0), 0.0f, Point(0.6f, 0));
    placeFull(TI_OPP, 9, Point(1.2f, 0), 180.0f);
    finishScene(BS_KICKABLE_OPP);
    // The heard spot and the pre-empting behaviour of value 800 below are both rivals the tackle
    // has to beat.
    wm->setHeardThroughPassPos(20, 0);
    build({{800, 2, PLAIN}});
    decision->decide(0, form, *library);
    const std::unique_ptr<Command> command = decision->getCommand();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getCreator(), AT_TACKLE);
    EXPECT_EQ(actions[0]->evaluations, 0);
    EXPECT_EQ(decision->getCommand(), nullptr); // handed over once
}

TEST_F(BodyDecisionTest, ThroughPassRunToPointedOrHeardSpot)
{
    struct Row
    {
        const char* name;
        float armDist;      // 0: not pointing
        float armDir;       // degrees, the program's frame
        Point ball;
        bool heard;
        bool runs;          // the command is the run (AT_PASS), else the list decides
    };
    // A pointing arm counts when both it and the ball are far enough: 10 m and 6 m do, 3 m does
    // not for either. Then the arm alone settles the matter, and pointing behind means no run even
    // with a heard spot. In the other cases a heard spot starts the run, and without one the list
    // decides.
    const Row rows[] = {
        {"pointing ahead, ball far", 10, 0, Point(6, 0), false, true},
        {"pointing behind, ball far: heard spot ignored", 10, 180, Point(6, 0), true, false},
        {"pointing ahead, ball near: heard spot", 10, 0, Point(3, 0), true, true},
        {"pointing ahead, ball near, nothing heard", 10, 0, Point(3, 0), false, false},
        {"short arm, heard spot", 3, 0, Point(6, 0), true, true},
        {"not pointing, nothing heard", 0, 0, Point(6, 0), false, false},
    };
    for (const Row& row : rows)
    {
        // Set up again for each row, since an arm or a heard spot left from the row before would
        // change the result.
        useAgent(7);
        placeAgentAndBall(Point(0, 0), 0.0f, row.ball);
        finishScene(BS_FREE_BALL_BODY);
        if (row.armDist > 0)
            pointArm(row.armDist, -row.armDir); // the wire's y is mirrored
        // This spot lies behind the agent, yet it is run to: the direction matters for the
        // pointing arm, not for what was heard.
        if (row.heard)
            wm->setHeardThroughPassPos(-15, 10);
        build({{10, 1, PLAIN}});
        decision->decide(0, form, *library);
        const std::unique_ptr<Command> command = decision->getCommand();
        ASSERT_NE(command, nullptr) << row.name;
        EXPECT_EQ(command->getCreator(), row.runs ? AT_PASS : static_cast<ActionType>(100))
            << row.name;
        // The run is chosen before the list is looked at, so the behaviour is not evaluated at all
        // in those rows.
        EXPECT_EQ(actions[0]->evaluations, row.runs ? 0 : 1) << row.name;
    }
}

TEST_F(BodyDecisionTest, LogsEachEvaluatedBehaviour)
{
    build({{10, 1, PLAIN}, {AD_MIN_VALUE, 1, PLAIN}, {3, BodyDecision::DISABLED, PLAIN}});
    MainLogCapture log;
    decide(0);
    const std::vector<std::string> lines = log.lines();
    // Guards the indexing below: the heading and two behaviour lines are the least expected, as
    // the disabled third behaviour logs nothing.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "Decide weighting:");
    // Counted from the end, so further lines between the heading and the behaviours do no harm.
    EXPECT_EQ(lines[lines.size() - 2], "\tAdvancedAction[0]: Value:10.00 Weight:10.00");
    EXPECT_EQ(lines.back(), "\tAdvancedAction[1]: Value:-65535.00 Weight:-65535.00");
}

} // namespace
} // namespace rolestest
