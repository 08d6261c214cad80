/*
 * Checks how a coach world model reads global views and hear messages. The fixture hands single
 * texts straight to the model's parser and then inspects goals, ball, players and play mode. The
 * two stream tests instead push recorded lines through a whole coach and compare the model and its
 * history with those lines. Two rules run through the tests: y values and body angles change sign
 * on the way in, and a malformed view is rejected without applying its good entries.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoachTestSupport.h"
#include "coach/BasicCoach.h"
#include "coach/CoachWorldModel.h"
#include "foundation/SExpression.h"
#include "support/MainLogCapture.h"
#include "worldmodel/Ball.h"
#include "worldmodel/FieldGoal.h"
#include "worldmodel/Player.h"

namespace
{

using coachtest::CoachDriver;
using coachtest::CoachFolder;
using coachtest::fixtureLines;
using coachtest::startsWith;

// Text that is no valid expression fails the test here and comes back as null. A case that expects
// a rejection therefore cannot pass just because its text was unreadable.
std::unique_ptr<SExpression> parsed(const std::string& text)
{
    std::unique_ptr<SExpression> message = SExpression::parse(text);
    EXPECT_NE(message, nullptr) << text;
    return message;
}

// A fresh coach world model under the coach's default configuration (team "Zelvan").
class CoachWorldModelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        BasicCoach::setConfigDefaults();
        model = std::make_unique<CoachWorldModel>();
    }

    bool read(const std::string& text)
    {
        const std::unique_ptr<SExpression> message = parsed(text);
        return message && model->parseSeeGlobal(*message);
    }
    bool hear(const std::string& text)
    {
        const std::unique_ptr<SExpression> message = parsed(text);
        return message && model->parseHear(*message);
    }

    std::unique_ptr<CoachWorldModel> model;
};

TEST_F(CoachWorldModelTest, ReadsGoalsBallAndPlayersInTheProgramsFrame)
{
    // Differs from the cycle 3 in the message on purpose: the see time checked below must be the
    // model's own time, 7.
    model->setCurTime(7);
    // Uniform numbers start at 1 and player slots at 0, so number 11 lands in slot 10. The ball's
    // y of -2 becomes 2, its y speed of 0.4 becomes -0.4, and the goalkeeper's body angle of 90
    // becomes -90. The trailing t and k set tackling and kicking.
    ASSERT_TRUE(read("(see_global 3 ((g l) -52.5 0) ((g r) 52.5 0) ((b) 1.5 -2 0.3 0.4) "
                     "((p \"Zelvan\" 1 goalie) 50 -3 0.1 -0.2 90 -30 t) ((p \"Opp\" 11) -1 2 0 0 -179 64 k))"));
    // A global view names teams only inside player entries and does not set the names of the left
    // and right team.
    EXPECT_EQ(model->getLeftTeam(), "NULL");
    EXPECT_EQ(model->getRightTeam(), "NULL");
    EXPECT_EQ(model->getGoalsNum(), 2u);
    // Slots follow the order of the message, while the id tells the side: 0 for the left goal, 1
    // for the right.
    EXPECT_EQ(model->getFieldGoal(0).getId(), 0);
    EXPECT_EQ(model->getFieldGoal(1).getId(), 1);

    const Ball& ball = model->getBall();
    EXPECT_FLOAT_EQ(ball.getPos().getX(), 1.5f);
    EXPECT_FLOAT_EQ(ball.getPos().getY(), 2.0f);
    EXPECT_FLOAT_EQ(ball.getVel().getX(), 0.3f);
    EXPECT_FLOAT_EQ(ball.getVel().getY(), -0.4f);

    const Player& goalie = model->getFullPlayer(TI_TMM, 0);
    EXPECT_TRUE(goalie.isValid());
    EXPECT_TRUE(goalie.isAlive());
    EXPECT_TRUE(goalie.isGoalie());
    EXPECT_TRUE(goalie.isTackling());
    EXPECT_EQ(goalie.getTeamId(), TI_TMM);
    EXPECT_FLOAT_EQ(goalie.getPos().getY(), 3.0f);
    EXPECT_FLOAT_EQ(goalie.getBodyDir(), -90.0f);
    EXPECT_EQ(goalie.getSeeTime(), 7u);

    const Player& opponent = model->getFullPlayer(TI_OPP, 10);
    EXPECT_TRUE(opponent.isValid());
    EXPECT_FALSE(opponent.isGoalie());
    EXPECT_TRUE(opponent.isKicking());
    EXPECT_EQ(opponent.getUniNum(), 11u);
    EXPECT_FALSE(model->getFullPlayer(TI_OPP, 0).isValid());
    EXPECT_FALSE(model->getFullPlayer(TI_TMM, 1).isValid());
}

TEST_F(CoachWorldModelTest, OnlyTheConfiguredNameInQuotesIsOurs)
{
    struct Case
    {
        const char* team;
        TeamId expected;
    };
    // The quotes belong to the atom and are compared with it, so the bare name counts as an
    // opponent. So do another case, a longer name and a shorter one.
    const Case cases[] = {
        {"\"Zelvan\"", TI_TMM}, {"Zelvan", TI_OPP},    {"\"zelvan\"", TI_OPP},
        {"\"Zelvan2\"", TI_OPP}, {"\"Zelva\"", TI_OPP}, {"\"Opp\"", TI_OPP},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.team);
        // Called by hand to get a new model for each case; players of the previous case would
        // otherwise still be valid and spoil the check of the other team.
        SetUp();
        ASSERT_TRUE(read(std::string("(see_global 1 ((p ") + c.team + " 4) 1 2 0 0 0 0))"));
        const TeamId other = c.expected == TI_TMM ? TI_OPP : TI_TMM;
        EXPECT_TRUE(model->getFullPlayer(c.expected, 3).isValid());
        EXPECT_EQ(model->getFullPlayer(c.expected, 3).getTeamId(), c.expected);
        EXPECT_FALSE(model->getFullPlayer(other, 3).isValid());
    }
}

TEST_F(CoachWorldModelTest, FourthNameAtomBeginningWithGMarksTheGoalkeeper)
{
    struct Case
    {
        const char* name;
        bool goalie;
    };
    // Only the first letter decides, so g and gx mark a goalkeeper too. Another atom in that place
    // does not make the view invalid; the player is just no goalkeeper.
    const Case cases[] = {
        {"(p \"Opp\" 1 goalie)", true}, {"(p \"Opp\" 1 g)", true}, {"(p \"Opp\" 1 gx)", true},
        {"(p \"Opp\" 1 x)", false},     {"(p \"Opp\" 1)", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_TRUE(read(std::string("(see_global 1 (") + c.name + " 1 2 0 0 0 0))"));
        EXPECT_EQ(model->getFullPlayer(TI_OPP, 0).isGoalie(), c.goalie);
    }
}

// Every form outside the global view is rejected whole: nothing of the message is applied.
TEST_F(CoachWorldModelTest, MalformedGlobalViewChangesNothing)
{
    // Where a bad entry follows a good ball at (1, 1), a reader that applied entries as it went
    // would already have moved the ball. The number 4294967297 is 2^32 + 1 and would turn into
    // player 1 if it were cut to 32 bits.
    const char* messages[] = {
        "(see_global)",
        "(see_global (1) ((b) 1 1 0 0))",
        "(see_globalx 1 ((b) 1 1 0 0))",
        "((see_global) 1 ((b) 1 1 0 0))",
        "(see_global 1 ((b) 1 1 0 0) b)",
        "(see_global 1 ((b) 1 1 0 0) (b 1 2 0 0))",
        "(see_global 1 ((b) 1 1 0 0) (((b)) 1 2 0 0))",
        "(see_global 1 ((b) 1 1 0 0) (() 1 2))",
        "(see_global 1 ((b) 1 1 0 0) ((f c) 0 0))",
        "(see_global 1 ((b) 1 1 0 0) ((\"\" x) 0 0))",
        "(see_global 1 ((b) 1 1 0 0) ((g x) 52.5 0))",
        "(see_global 1 ((b) 1 1 0 0) ((g l) 52.5))",
        "(see_global 1 ((b) 1 1 0 0) ((b) 1 2 3))",
        "(see_global 1 ((b) 1 1 0 0) ((b) 1 nan 0 0))",
        "(see_global 1 ((b) 1 1 0 0) ((b) 1 (2) 0 0))",
        "(see_global 1 ((b) 1 1 0 0) ((p \"Opp\" 0) 1 2 0 0 0 0))",
        "(see_global 1 ((b) 1 1 0 0) ((p \"Opp\" 12) 1 2 0 0 0 0))",
        "(see_global 1 ((b) 1 1 0 0) ((p \"Opp\" -1) 1 2 0 0 0 0))",
        "(see_global 1 ((b) 1 1 0 0) ((p \"Opp\" 4294967297) 1 2 0 0 0 0))",
        "(see_global 1 ((b) 1 1 0 0) ((p \"Opp\" x) 1 2 0 0 0 0))",
        "(see_global 1 ((b) 1 1 0 0) ((p \"Opp\") 1 2 0 0 0 0))",
        "(see_global 1 ((b) 1 1 0 0) ((p (\"Opp\") 3) 1 2 0 0 0 0))",
        "(see_global 1 ((b) 1 1 0 0) ((p \"Opp\" (3)) 1 2 0 0 0 0))",
        "(see_global 1 ((b) 1 1 0 0) ((p \"Opp\" 3 (goalie)) 1 2 0 0 0 0))",
        "(see_global 1 ((b) 1 1 0 0) ((p \"Opp\" 3) 1 2 0 0 0))",
        "(see_global 1 ((b) 1 1 0 0) ((p \"Opp\" 3) 1 2 0 0 0 inf))",
    };
    for (const char* text : messages)
    {
        SCOPED_TRACE(text);
        SetUp();
        // Gives the model known values first: the ball at x 5 and opponent 3 at x 7 must survive
        // the rejected message.
        ASSERT_TRUE(read("(see_global 0 ((b) 5 5 0 0) ((p \"Opp\" 3) 7 7 0 0 0 0))"));
        EXPECT_FALSE(read(text));
        EXPECT_FLOAT_EQ(model->getBall().getPos().getX(), 5.0f);
        EXPECT_FLOAT_EQ(model->getFullPlayer(TI_OPP, 2).getPos().getX(), 7.0f);
        // Slot 0 would be filled if an out-of-range number were wrapped or clamped to player 1.
        EXPECT_FALSE(model->getFullPlayer(TI_OPP, 0).isValid());
        EXPECT_EQ(model->getGoalsNum(), 0u);
    }
}

TEST_F(CoachWorldModelTest, AbsentObjectsKeepTheirLastEntryAndAThirdGoalIsIgnored)
{
    ASSERT_TRUE(read("(see_global 0 ((b) 5 5 0 0) ((p \"Opp\" 3) 7 7 0 0 0 0))"));
    model->resetObjects();
    ASSERT_TRUE(read("(see_global 1)"));
    EXPECT_FLOAT_EQ(model->getBall().getPos().getX(), 5.0f);
    // The player stays alive even though objects were reset and the new view does not mention him,
    // so being alive does not mean having been seen in the latest view.
    EXPECT_TRUE(model->getFullPlayer(TI_OPP, 2).isAlive());
    EXPECT_FLOAT_EQ(model->getFullPlayer(TI_OPP, 2).getPos().getX(), 7.0f);

    model->resetObjects();
    ASSERT_TRUE(read("(see_global 2 ((g r) 52.5 0) ((g l) -52.5 0) ((g l) -52.5 0))"));
    EXPECT_EQ(model->getGoalsNum(), 2u);
    // The right goal comes first in this message and so takes slot 0 with id 1. The third goal
    // finds no slot and is dropped, but the view still counts as read.
    EXPECT_EQ(model->getFieldGoal(0).getId(), 1);
    EXPECT_EQ(model->getFieldGoal(1).getId(), 0);
}

TEST_F(CoachWorldModelTest, RefereeHearSetsThePlayModeAndTheHearTime)
{
    // The side turns the server's l and r into ours and theirs. On the right, kick_off_r is our
    // kick-off and goal_l_1 is a goal of the opponents; the count at the end of the goal message
    // does not disturb the reading.
    model->setFieldSide(SIDE_RIGHT);
    model->setCurTime(12);
    ASSERT_TRUE(hear("(hear 0 referee kick_off_r)"));
    EXPECT_EQ(model->getPlayMode(), KICK_OFF);
    // The hear time is the model's own time, 12, and not the 0 written in the message; below, 40
    // is likewise kept rather than 25.
    EXPECT_EQ(model->getRefereeHearTime(), 12u);
    model->setCurTime(40);
    ASSERT_TRUE(hear("(hear 25 referee play_on)"));
    EXPECT_EQ(model->getPlayMode(), PLAY_ON);
    EXPECT_EQ(model->getRefereeHearTime(), 40u);
    EXPECT_EQ(model->getPlayOnPastCycles(), 0u);
    ASSERT_TRUE(hear("(hear 97 referee goal_l_1)"));
    EXPECT_EQ(model->getPlayMode(), GOAL_OPP);
}

TEST_F(CoachWorldModelTest, PlayersSayAndMalformedHearsChangeNothing)
{
    model->setCurTime(5);
    // Sets a play mode and a hear time of 5, so that any later message that wrongly took effect
    // would show, the own time being 9 by then.
    ASSERT_TRUE(hear("(hear 3 referee play_on)"));
    model->setCurTime(9);
    // A player's message is accepted, unlike the malformed ones below, but it must not touch the
    // referee's play mode or hear time.
    EXPECT_TRUE(hear("(hear 13 (p \"Opp\" 3) \"Rh)6_CkhwK\")"));
    const char* rejected[] = {
        "(hear)",
        "(hear 4)",
        "(hear (4) referee kick_off_l)",
        "(hear 4 referee)",
        "(hear 4 referee (kick_off_l))",
        "(hear 4 opp \"text\")",
        "(hear 4 -30 our 2 \"text\")",
        "(heard 4 referee kick_off_l)",
    };
    for (const char* text : rejected)
    {
        SCOPED_TRACE(text);
        EXPECT_FALSE(hear(text));
    }
    EXPECT_EQ(model->getPlayMode(), PLAY_ON);
    EXPECT_EQ(model->getRefereeHearTime(), 5u);
}

TEST_F(CoachWorldModelTest, ObjectTableListsValidPlayersOursFirstWithTheGoalkeeperMarked)
{
    ASSERT_TRUE(read("(see_global 0 ((b) 1 -2 0.5 0) ((p \"Opp\" 2) -10 5 0 0 90 0) "
                     "((p \"Zelvan\" 3) 4 0 0 0 0 0) ((p \"Zelvan\" 1 goalie) 50 0 0 0 180 0 t))"));
    MainLogCapture log;
    model->logObjects();
    // The order does not follow the message: our players come first, by number, although the view
    // lists the opponent first and our number 3 before number 1. The zeros with a minus sign come
    // from the change of sign, which turns 0 into negative zero, so they have to stay in the
    // expected text.
    const std::vector<std::string> expected = {
        "Ball Pos(1.00,2.00) Vel(0.50,-0.00)",
        "OurF1 Pos(50.00,-0.00) Vel(0.00,-0.00) Bod-180.00 Hed-180.00 Nec0.00 Tac1 G",
        "OurF3 Pos(4.00,-0.00) Vel(0.00,-0.00) Bod-0.00 Hed-0.00 Nec0.00 Tac0",
        "OppF2 Pos(-10.00,-5.00) Vel(0.00,-0.00) Bod-90.00 Hed-90.00 Nec0.00 Tac0",
    };
    EXPECT_EQ(log.lines(), expected);
}

TEST_F(CoachWorldModelTest, CopyKeepsNamesAndObjects)
{
    ASSERT_TRUE(read("(see_global 0 ((b) 1 -2 0.5 0) ((p \"Opp\" 2) -10 5 0 0 90 0))"));
    model->setLeftTeam("Opp");
    model->setRightTeam("Zelvan");
    // The capture has to start before the copy is made, because the copy constructor writes the
    // line checked next.
    MainLogCapture log;
    const CoachWorldModel copy(*model);
    EXPECT_TRUE(log.contains("CoachWorldModel copied."));
    EXPECT_EQ(copy.getLeftTeam(), "Opp");
    EXPECT_EQ(copy.getRightTeam(), "Zelvan");
    EXPECT_FLOAT_EQ(copy.getBall().getPos().getY(), 2.0f);
    EXPECT_TRUE(copy.getFullPlayer(TI_OPP, 1).isValid());

    // The history refills existing objects in the same manner, so copying into a model that is
    // already built must carry names and players over as well.
    CoachWorldModel reused;
    reused.copyFrom(*model, true);
    EXPECT_EQ(reused.getLeftTeam(), "Opp");
    EXPECT_FLOAT_EQ(reused.getFullPlayer(TI_OPP, 1).getPos().getX(), -10.0f);
}

// The recorded coach stream through the frame: every global view is read, and the model,
// the history and the team names follow the stream.
TEST(CoachRecordedStream, EveryGlobalViewIsReadIntoTheModelAndTheHistory)
{
    // The folder comes before the driver because the coach is built in the current folder and
    // needs the configuration there. Being declared first, it is also removed last.
    CoachFolder folder;
    CoachDriver driver;
    const std::vector<std::string> lines = fixtureLines("coach-v13.txt");
    ASSERT_EQ(lines.size(), 476u);

    int views = 0;
    // The stream does not say which own time the kick-off falls on, so it is noted when that line
    // is delivered and compared with the model after the last line.
    unsigned int kickOffHearTime = 0;
    std::unique_ptr<SExpression> previousView;
    for (const std::string& line : lines)
    {
        driver.deliver(0, {line});
        if (line == "(hear 97 referee kick_off_r)")
            kickOffHearTime = driver.coach->getWorldModel()->getCurTime();
        if (!startsWith(line, "(see_global "))
            continue;
        ++views;
        SCOPED_TRACE("view " + std::to_string(views));
        ASSERT_TRUE(driver.coach->isLastSeeGlobalAccepted());
        const CoachWorldModel& world = *driver.coach->getWorldModel();
        const std::unique_ptr<SExpression> view = SExpression::parse(line);
        ASSERT_NE(view, nullptr);
        // Own time and cycle are separate counts: the first grows by one with each view, the
        // second is whatever the message says.
        EXPECT_EQ(world.getCurTime(), static_cast<unsigned int>(views));
        EXPECT_EQ(world.getCurCycle(), static_cast<unsigned int>(*view->intAt(1)));
        // Every object's entry, mirrored in y, is in the model.
        for (int i = 2; i < view->size(); ++i)
        {
            const SExpression& entry = *view->listAt(static_cast<unsigned int>(i));
            const SExpression& name = *entry.listAt(0);
            const float x = *entry.floatAt(1);
            const float y = -*entry.floatAt(2);
            // Stays null for the goals, which are left out of the position check below.
            const Object* object = nullptr;
            if (name.atomAt(0)->asString() == "b")
                object = &world.getBall();
            else if (name.atomAt(0)->asString() == "p")
            {
                const TeamId team = name.atomAt(1)->asString() == "\"Zelvan\"" ? TI_TMM : TI_OPP;
                // Turns the uniform number into a slot: player 1 is in slot 0.
                const Player& player = world.getFullPlayer(team, static_cast<unsigned int>(*name.intAt(2) - 1));
                // A name such as (p "Opp" 2) has three parts, so a fourth one can only be the
                // goalkeeper mark in this stream.
                EXPECT_EQ(player.isGoalie(), name.size() > 3);
                EXPECT_TRUE(player.isAlive());
                object = &player;
            }
            if (object != nullptr)
            {
                EXPECT_FLOAT_EQ(object->getPos().getX(), x) << entry.toString();
                EXPECT_FLOAT_EQ(object->getPos().getY(), y) << entry.toString();
            }
        }
        // The history holds this view as its newest copy and the one before one step back.
        const CoachWorldModelHistory& history = driver.coach->getHistory();
        EXPECT_EQ(history.getCurTime(), views);
        EXPECT_FLOAT_EQ(history[views]->getBall().getPos().getX(), world.getBall().getPos().getX());
        // The first view has nothing before it, and a step of -1 would end the process while only
        // one copy is saved.
        if (previousView && history.getSize() > 1)
        {
            // Index 4 is the ball: 0 is the header, 1 the cycle, and 2 and 3 are the goals.
            const SExpression* ball = previousView->listAt(4);
            ASSERT_NE(ball, nullptr);
            EXPECT_FLOAT_EQ(history[-1]->getBall().getPos().getX(), *ball->floatAt(1));
            EXPECT_EQ(history[-1]->getCurTime(), static_cast<unsigned int>(views - 1));
        }
        // Parsed again because view is const and cannot be moved from; it would be gone at the end
        // of this round.
        previousView = SExpression::parse(line);
    }
    EXPECT_EQ(views, 220);

    const CoachWorldModel& world = *driver.coach->getWorldModel();
    const CoachWorldModelHistory& history = driver.coach->getHistory();
    EXPECT_EQ(history.getSize(), 100);
    // Of 220 views the last 100 remain, so the oldest is 220 - 100 + 1 = 121, which is also what a
    // step of -99 reaches.
    EXPECT_EQ(history.getStartTime(), 121);
    EXPECT_EQ(history[-99]->getCurTime(), 121u);
    EXPECT_EQ(world.getFieldSide(), SIDE_RIGHT);
    EXPECT_EQ(world.getLeftTeam(), "Opp");
    EXPECT_EQ(world.getRightTeam(), "Zelvan");
    // The last kick-off was called for the right side, which is ours here, so it reads as our own
    // kick-off.
    EXPECT_EQ(world.getPlayMode(), KICK_OFF);
    EXPECT_EQ(world.getRefereeHearTime(), kickOffHearTime);
    EXPECT_GT(kickOffHearTime, 0u);
    EXPECT_EQ(world.getPlayerTypesNum(), 18u);
    // "(change_player_type 2 1)": our player 2 took type 1.
    EXPECT_EQ(world.getFullPlayer(TI_TMM, 1).getType(), 1u);
}

TEST(CoachRecordedStream, TrainerStreamIsReadWithTheLeftSide)
{
    // The same reading path is used with the trainer setting on and a trainer's recording.
    CoachFolder folder({{"Public", "IsTrainer", "True"}});
    CoachDriver driver;
    int views = 0;
    for (const std::string& line : fixtureLines("trainer-v13.txt"))
    {
        driver.deliver(0, {line});
        if (startsWith(line, "(see_global "))
        {
            ++views;
            EXPECT_TRUE(driver.coach->isLastSeeGlobalAccepted()) << line;
        }
    }
    EXPECT_EQ(views, 55);
    const CoachWorldModel& world = *driver.coach->getWorldModel();
    // The trainer keeps the left side even though "Zelvan", the configured team, is named as the
    // right team just below. Code that works out sides for a trainer must not take one from the
    // other.
    EXPECT_EQ(world.getFieldSide(), SIDE_LEFT);
    EXPECT_EQ(world.getCurTime(), 55u);
    EXPECT_EQ(world.getLeftTeam(), "Opp");
    EXPECT_EQ(world.getRightTeam(), "Zelvan");
    // The moved ball of the recording: ((b) 0 0 1 1) until play_on.
    EXPECT_EQ(driver.coach->getHistory().getSize(), 55);
}

} // namespace
