/*
 * Feeds hear messages as text to a world model and checks what each one changes: play modes, the
 * remaining cycles of a set play, the ball, the opponents' player types, and the say messages
 * passed on. The model under test is a subclass that overrides the two say handlers, so the tests
 * can see which voices reach them and with what arguments. The result of feedHear tells whether a
 * message was accepted, which is separate from whether it changed anything. Times are taken from
 * the model's current time and not from the message, so tests that check times set the current
 * time before feeding.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "worldmodel/WorldModelFixture.h"

using namespace wmtest;

namespace
{

// A world model that records the say messages handed to its handlers, and marks the heard
// values as a say handler would, so that the resets at each hear show.
class RecordingWorldModel : public WorldModel
{
public:
    // One handler call. The agent's own voice carries no direction or sender, so both are stored
    // as 0 and self tells the two kinds apart.
    struct Said
    {
        bool self;
        float direction;
        unsigned int sender;
        std::string text;
    };

    void selfHear(const std::string& message) override
    {
        said.push_back({true, 0.0f, 0, message});
        markHeard(0);
    }
    void teammateHear(float direction, unsigned int sender, const std::string& message) override
    {
        said.push_back({false, direction, sender, message});
        markHeard(sender);
    }

    // Calls in order of arrival. The list is not cleared between messages, so tests compare its
    // size before and after a hear.
    std::vector<Said> said;

private:
    // Sets values that differ from the cleared ones (0, 0 and an empty string), so a later hear
    // that resets them can be told from one that leaves them alone. For the agent's own voice the
    // sender is 0, and only the header and plan text show the mark.
    void markHeard(unsigned int sender)
    {
        hearedHeader = 'A';
        hearedSender = sender;
        hearedPlanInfo = "plan";
    }
};

class HearProcessingTest : public WorldModelTest
{
protected:
    // Replaces the fixture's factory so that wm points to a recording model. The unchecked cast in
    // recording() relies on this.
    std::unique_ptr<WorldModel> createWorldModel() override
    {
        return std::make_unique<RecordingWorldModel>();
    }
    RecordingWorldModel& recording() { return static_cast<RecordingWorldModel&>(*wm); }

    // Every opponent full player's type, by uniform number 1 to 11.
    std::vector<unsigned int> opponentTypes() const
    {
        // Index 0 holds uniform number 1, because the model counts players from 0.
        std::vector<unsigned int> types;
        for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
            types.push_back(wm->getFullPlayer(TI_OPP, i).getType());
        return types;
    }
};

TEST_F(HearProcessingTest, RefereeTextsSetThePlayModesAndTheSetPlayLength)
{
    // Marks a row whose mode must stay as it was. It works only while no play mode has the value
    // -1.
    constexpr int KEEP = -1;
    // The suffix l or r names a side of the field, and side tells which one is ours, so the same
    // text gives our mode for one team and the opponent's for the other. A row with known false
    // expects feedHear to return false.
    struct Case
    {
        Side side;
        const char* text;
        bool known;
        int playMode;        // KEEP: unchanged
        int virtualPlayMode; // KEEP: unchanged
        unsigned int remain;
    };
    // The recorded server drops the ball after 100 cycles of a kick-off, free kick, kick-in,
    // goal kick or corner kick: those last 100 cycles here.
    const Case cases[] = {
        {SIDE_LEFT, "before_kick_off", true, BEFORE_KICK_OFF, KEEP, 0},
        {SIDE_LEFT, "play_on", true, PLAY_ON, NO_VIRTUAL_PLAY_MODE, 0},
        {SIDE_LEFT, "kick_off_l", true, KICK_OFF, KEEP, 100},
        {SIDE_LEFT, "kick_off_r", true, KICK_OFF_OPP, KEEP, 100},
        {SIDE_RIGHT, "kick_off_r", true, KICK_OFF, KEEP, 100},
        {SIDE_RIGHT, "kick_off_l", true, KICK_OFF_OPP, KEEP, 100},
        {SIDE_LEFT, "free_kick_l", true, FREE_KICK, KEEP, 100},
        {SIDE_LEFT, "free_kick_r", true, FREE_KICK_OPP, KEEP, 100},
        {SIDE_LEFT, "indirect_free_kick_l", true, FREE_KICK, INDIRECT_FREE_KICK, 100},
        {SIDE_LEFT, "indirect_free_kick_r", true, FREE_KICK_OPP, INDIRECT_FREE_KICK_OPP, 100},
        {SIDE_RIGHT, "indirect_free_kick_r", true, FREE_KICK, INDIRECT_FREE_KICK, 100},
        {SIDE_LEFT, "kick_in_l", true, KICK_IN, KEEP, 100},
        {SIDE_LEFT, "kick_in_r", true, KICK_IN_OPP, KEEP, 100},
        {SIDE_LEFT, "offside_l", true, OFFSIDE, KEEP, 30},
        {SIDE_LEFT, "offside_r", true, OFFSIDE_OPP, KEEP, 30},
        {SIDE_LEFT, "goal_kick_l", true, GOAL_KICK, NO_VIRTUAL_PLAY_MODE, 100},
        {SIDE_LEFT, "goal_kick_r", true, GOAL_KICK_OPP, NO_VIRTUAL_PLAY_MODE, 100},
        {SIDE_LEFT, "corner_kick_r", true, CORNER_KICK_OPP, KEEP, 100},
        {SIDE_RIGHT, "corner_kick_r", true, CORNER_KICK, KEEP, 100},
        {SIDE_LEFT, "free_kick_fault_l", true, FREE_KICK_FAULT, KEEP, 30},
        {SIDE_LEFT, "free_kick_fault_r", true, FREE_KICK_FAULT_OPP, KEEP, 30},
        {SIDE_LEFT, "catch_fault_l", true, CATCH_FAULT, KEEP, 30},
        {SIDE_LEFT, "catch_fault_r", true, CATCH_FAULT_OPP, KEEP, 30},
        {SIDE_LEFT, "penalty_setup_l", true, PENALTY_SETUP, NO_VIRTUAL_PLAY_MODE, 100},
        {SIDE_LEFT, "penalty_setup_r", true, PENALTY_SETUP_OPP, NO_VIRTUAL_PLAY_MODE, 100},
        {SIDE_LEFT, "penalty_ready_l", true, PENALTY_READY, NO_VIRTUAL_PLAY_MODE, 50},
        {SIDE_LEFT, "penalty_ready_r", true, PENALTY_READY_OPP, NO_VIRTUAL_PLAY_MODE, 50},
        {SIDE_LEFT, "goal_l", true, GOAL, KEEP, 50},
        {SIDE_LEFT, "goal_l_3", true, GOAL, KEEP, 50},
        {SIDE_LEFT, "goal_r_1", true, GOAL_OPP, KEEP, 50},
        {SIDE_RIGHT, "goal_l_1", true, GOAL_OPP, KEEP, 50},
        {SIDE_LEFT, "drop_ball", true, KEEP, DROP_BALL, 0},
        {SIDE_LEFT, "time_up_without_a_team", true, TIME_UP_WITHOUT_A_TEAM, KEEP, 0},
        {SIDE_LEFT, "time_up", true, TIME_UP, KEEP, 0},
        {SIDE_LEFT, "time_over", true, TIME_UP, KEEP, 0},
        {SIDE_LEFT, "half_time", true, KEEP, HALF_TIME, 0},
        {SIDE_LEFT, "time_extended", true, KEEP, TIME_EXTENDED, 0},
        {SIDE_LEFT, "penalty_draw", true, KEEP, PENALTY_DRAW, 0},
        {SIDE_LEFT, "goalie_catch_ball_l", true, KEEP, GOALIE_CATCH_BALL, 0},
        {SIDE_LEFT, "goalie_catch_ball_r", true, KEEP, GOALIE_CATCH_BALL_OPP, 0},
        {SIDE_RIGHT, "goalie_catch_ball_r", true, KEEP, GOALIE_CATCH_BALL, 0},
        {SIDE_LEFT, "foul_l", true, KEEP, FOUL, 0},
        {SIDE_LEFT, "foul_r", true, KEEP, FOUL_OPP, 0},
        {SIDE_LEFT, "back_pass_l", true, BACK_PASS, KEEP, 0},
        {SIDE_LEFT, "back_pass_r", true, BACK_PASS_OPP, KEEP, 0},
        {SIDE_LEFT, "penalty_onfield_l", true, KEEP, PENALTY_ONFIELD, 0},
        {SIDE_LEFT, "penalty_onfield_r", true, KEEP, PENALTY_ONFIELD_OPP, 0},
        {SIDE_LEFT, "penalty_miss_l", true, KEEP, PENALTY_MISS, 0},
        {SIDE_LEFT, "penalty_miss_r", true, KEEP, PENALTY_MISS_OPP, 0},
        {SIDE_LEFT, "penalty_score_l", true, KEEP, PENALTY_SCORE, 0},
        {SIDE_LEFT, "penalty_score_r", true, KEEP, PENALTY_SCORE_OPP, 0},
        {SIDE_LEFT, "penalty_winner_l", true, KEEP, PENALTY_WINNER, 0},
        {SIDE_LEFT, "penalty_winner_r", true, KEEP, PENALTY_WINNER_OPP, 0},
        {SIDE_LEFT, "penalty_foul_l", true, KEEP, PENALTY_FOUL, 0},
        {SIDE_LEFT, "penalty_foul_r", true, KEEP, PENALTY_FOUL_OPP, 0},
        {SIDE_LEFT, "penalty_taken_l", true, KEEP, PENALTY_TAKEN, 0},
        {SIDE_LEFT, "penalty_taken_r", true, KEEP, PENALTY_TAKEN_OPP, 0},
        // The foul charge follows the side rule: our side's text gives FOUL_CHARGE.
        {SIDE_LEFT, "foul_charge_l", true, FOUL_CHARGE, KEEP, 200},
        {SIDE_LEFT, "foul_charge_r", true, FOUL_CHARGE_OPP, KEEP, 200},
        {SIDE_RIGHT, "foul_charge_r", true, FOUL_CHARGE, KEEP, 200},
        {SIDE_RIGHT, "foul_charge_l", true, FOUL_CHARGE_OPP, KEEP, 200},
        {SIDE_LEFT, "yellow_card_r_5", true, KEEP, KEEP, 0},
        {SIDE_LEFT, "red_card_l_2", true, KEEP, KEEP, 0},
        {SIDE_LEFT, "yellow_card", true, KEEP, KEEP, 0},
        // Not in the table: only the remaining cycles change.
        {SIDE_LEFT, "kick_off", false, KEEP, KEEP, 0},
        {SIDE_LEFT, "kick_off_x", false, KEEP, KEEP, 0},
        {SIDE_LEFT, "kick_off_lr", false, KEEP, KEEP, 0},
        {SIDE_LEFT, "free_kick_l_2", false, KEEP, KEEP, 0},
        {SIDE_LEFT, "goal", false, KEEP, KEEP, 0},
        {SIDE_LEFT, "goal_x_1", false, KEEP, KEEP, 0},
        {SIDE_LEFT, "Play_on", false, KEEP, KEEP, 0},
        {SIDE_LEFT, "play_on_l", false, KEEP, KEEP, 0},
        {SIDE_LEFT, "red_car", false, KEEP, KEEP, 0},
    };
    for (const Case& c : cases)
    {
        // A new model for each row keeps the modes and counts of one text from leaking into the
        // next.
        makeWorldModel(c.side, 1);
        // A set play in progress, and a virtual play mode set by the decision layer.
        ASSERT_TRUE(feedHear("(hear 3 referee corner_kick_l)"));
        // No row expects GOAL_KICK_TAKEN as its own result, so finding it afterwards proves that
        // the message left the virtual mode alone.
        wm->setVirtualPlayMode(GOAL_KICK_TAKEN);
        // Read from the model because it depends on the side: the corner kick for the left team is
        // ours only when we play on the left.
        const PlayMode before = wm->getPlayMode();
        // Differs from the 20 in the message on purpose. The referee hear time expected below is
        // 17, which shows that the model's own clock is used.
        wm->setCurTime(17);

        // Some texts are echoed to the output or error stream. The capture only keeps the test log
        // quiet here; the echoed text itself is checked in RefereeTextsAreEchoedSafely.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const bool known = feedHear(std::string("(hear 20 referee ") + c.text + ")");
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();

        EXPECT_EQ(known, c.known) << c.text;
        EXPECT_EQ(wm->getPlayMode(), c.playMode == KEEP ? before : c.playMode) << c.text;
        EXPECT_EQ(wm->getVirtualPlayMode(),
                  c.virtualPlayMode == KEEP ? GOAL_KICK_TAKEN : c.virtualPlayMode)
            << c.text;
        // The corner kick left a count running, so 0 here means that the message ended it, even
        // when the text is unknown or changes no mode.
        EXPECT_EQ(wm->getPlayModeRemainCycle(), c.remain) << c.text;
        // Every referee message counts as heard, an unknown one too.
        EXPECT_EQ(wm->getRefereeHearTime(), 17u) << c.text;
    }
}

// A set play the server drops lasts no longer than "drop_ball_time"; 0 never drops. The
// kick-off is dropped like the free kicks; the short calls (offside) keep their own length.
TEST_F(HearProcessingTest, SetPlayLengthIsBoundByTheServersDropTime)
{
    // The drop time is kept as text so that a row can also hold a value that is not a number.
    struct Case
    {
        const char* dropBallTime;
        const char* text;
        unsigned int remain;
    };
    // The set plays here last the smaller of 200 and the drop time: 250 gives 200, 150 gives 150
    // and 20 gives 20. With 0 there is no bound and the full 200 remains. Offside stays at 30 even
    // when the drop time is 20.
    const Case cases[] = {
        {"0", "free_kick_l", 200},      {"0", "goal_kick_r", 200},       {"200", "kick_in_l", 200},
        {"250", "corner_kick_l", 200},  {"100", "corner_kick_l", 100},   {"150", "indirect_free_kick_r", 150},
        {"100", "kick_off_l", 100},     {"150", "kick_off_r", 150},      {"0", "kick_off_l", 200},
        {"20", "offside_l", 30},         {"20", "free_kick_l", 20},
        // A drop time that is no positive number counts as never.
        {"-5", "kick_in_r", 200},       {"soon", "goal_kick_l", 200},
    };
    for (const Case& c : cases)
    {
        makeWorldModel(SIDE_LEFT, 1);
        // The parameter goes in before the referee text, because hearing the text is what sets the
        // count.
        ASSERT_TRUE(wm->initServerParam(*parsed(std::string("(server_param (drop_ball_time ") + c.dropBallTime + "))")));
        ASSERT_TRUE(feedHear(std::string("(hear 20 referee ") + c.text + ")"));
        EXPECT_EQ(wm->getPlayModeRemainCycle(), c.remain) << c.dropBallTime << " " << c.text;
    }
}

TEST_F(HearProcessingTest, KickOffPlacesTheBallOnTheCentreSpot)
{
    // The same text is our kick-off on the right side and the opponent's on the left. The ball
    // must be placed in both cases.
    for (Side side : {SIDE_RIGHT, SIDE_LEFT})
    {
        makeWorldModel(side, 1);
        ASSERT_TRUE(feedHear("(hear 0 referee kick_off_r)"));
        EXPECT_EQ(wm->getPlayMode(), side == SIDE_RIGHT ? KICK_OFF : KICK_OFF_OPP);
        // The recorded server drops an untaken kick-off after 100 cycles.
        EXPECT_EQ(wm->getPlayModeRemainCycle(), 100u);
        const Ball& ball = wm->getBall();
        EXPECT_TRUE(ball.isValid());
        EXPECT_FLOAT_EQ(ball.getPos().getX(), 0.0f);
        EXPECT_FLOAT_EQ(ball.getPos().getY(), 0.0f);
        EXPECT_FLOAT_EQ(ball.getVel().getMagnitude(), 0.0f);
    }
}

// At every setup of a shoot-out the server lays the ball on the spot, "pen_dist_x" (42.5) in
// front of the goal it is held at. The decision layer has mirrored the field by then for our
// field players or our goalkeeper: the spot is at x = 10 for a field player,
// who shoots at the goal at x = 52.5, and at x = -10 for the goalkeeper, wherever it is held.
TEST_F(HearProcessingTest, ShootOutSetupLaysTheBallOnTheSpot)
{
    // The goal letter says at which end the shoot-out is held, and spotX is the expected ball
    // position in the frame the player uses after mirroring.
    struct Case
    {
        Side side;
        char goal;
        bool goalie;
        float spotX;
    };
    // The goal lies at 52.5 and the spot 42.5 in front of it, so 52.5 - 42.5 gives 10 for a field
    // player, and the goalkeeper sees the same spot at -10. Side and goal letter must make no
    // difference.
    const Case cases[] = {
        {SIDE_LEFT, 'l', false, 10.0f}, {SIDE_LEFT, 'r', false, 10.0f},  {SIDE_RIGHT, 'l', false, 10.0f},
        {SIDE_RIGHT, 'r', false, 10.0f}, {SIDE_LEFT, 'l', true, -10.0f},  {SIDE_LEFT, 'r', true, -10.0f},
        {SIDE_RIGHT, 'l', true, -10.0f}, {SIDE_RIGHT, 'r', true, -10.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.side == SIDE_LEFT ? "left" : "right") + " side at goal " + c.goal
                     + (c.goalie ? ", goalkeeper" : ", field player"));
        makeWorldModel(c.side, c.goalie ? 1 : 7);
        // This message starts the shoot-out. Without it the setup further down would lay no ball,
        // as the end of the test shows.
        ASSERT_TRUE(feedHear(std::string("(hear 200 referee penalty_onfield_") + c.goal + ")"));
        EXPECT_TRUE(wm->isShootOut());
        // True when the goal in use stands at our own end, such as goal l for the left team.
        const bool ourGoalOfPlay = (c.goal == 'l') == (c.side == SIDE_LEFT);
        // Plays the part of the decision layer. A field player needs the goal ahead, so the field
        // is mirrored when it is our own end; a goalkeeper needs it behind, so it is mirrored when
        // it is the other end. This has to come before the setup message, which places the ball
        // using the current rates.
        if (ourGoalOfPlay != c.goalie)
            wm->setFieldData().setPenaltySideRate(-1);
        // The setup is for side r in every row, so the spot is shown not to depend on which team
        // shoots.
        ASSERT_TRUE(feedHear("(hear 200 referee penalty_setup_r)"));
        const Ball& ball = wm->getBall();
        EXPECT_TRUE(ball.isValid());
        EXPECT_FLOAT_EQ(ball.getPos().getX(), c.spotX);
        EXPECT_FLOAT_EQ(ball.getPos().getY(), 0.0f);
        EXPECT_FLOAT_EQ(ball.getVel().getMagnitude(), 0.0f);
    }
    // Outside a shoot-out nothing is laid.
    makeWorldModel(SIDE_LEFT, 7);
    EXPECT_FALSE(wm->isShootOut());
    ASSERT_TRUE(feedHear("(hear 200 referee penalty_setup_l)"));
    EXPECT_FALSE(wm->getBall().isValid());
}

// Our goalkeeper and our field players see the shoot-out in opposite frames: what one of them
// says of the ball would be taken for the ball's mirror image by the other.
TEST_F(HearProcessingTest, TeammatesVoicesAreNotTakenInAShootOut)
{
    // Before the shoot-out the same kind of message does reach the handler. This makes the
    // unchanged size below meaningful and leaves 7 as the heard sender.
    ASSERT_TRUE(feedHear("(hear 199 -30 our 7 \"Abc12\")"));
    ASSERT_EQ(recording().said.size(), 1u);
    ASSERT_TRUE(feedHear("(hear 200 referee penalty_onfield_l)"));
    // The message is still accepted as well formed; it is just not passed on to the handler.
    EXPECT_TRUE(feedHear("(hear 201 -30 our 1 \"Abc12\")"));
    EXPECT_EQ(recording().said.size(), 1u);
    // The sender was 7 after the first message, so 0 shows that the heard values are cleared even
    // when the voice is dropped.
    EXPECT_EQ(wm->getHearedSender(), 0u);
    // The agent's own voice and the referee are heard as before.
    EXPECT_TRUE(feedHear("(hear 201 self \"Abc12\")"));
    EXPECT_EQ(recording().said.size(), 2u);
    ASSERT_TRUE(feedHear("(hear 201 referee penalty_setup_l)"));
    EXPECT_EQ(wm->getPlayMode(), PENALTY_SETUP);
}

TEST_F(HearProcessingTest, GoalStopsTheBallAfterTheGoalsOwnStep)
{
    placeBody(Point(40.0f, 0.0f), 0.0f, 0.0f);
    Ball& ball = wm->setBall();
    placePlayer(ball, Point(52.0f, 3.0f), 1.0f, 0);
    // A speed of 0.8 along x makes the one remaining step easy to tell from a ball stopped at
    // once: x would stay at 52 instead of reaching 52.8.
    ball.setVel() = Vector(0.8f, 0.0f);
    // The goal is announced before the sense_body of the step in which the ball crossed.
    ASSERT_TRUE(feedHear("(hear 100 referee goal_l_1)"));
    const Body copy = wm->getBody();
    // The first step after the goal still moves the ball, from 52 to 52.8, and then sets its
    // velocity to zero. The three further steps must leave it where it is.
    wm->simulateObjects(copy, nullptr);
    EXPECT_FLOAT_EQ(ball.getPos().getX(), 52.8f);
    EXPECT_FLOAT_EQ(ball.getVel().getMagnitude(), 0.0f);
    for (int step = 0; step < 3; ++step)
        wm->simulateObjects(copy, nullptr);
    EXPECT_FLOAT_EQ(ball.getPos().getX(), 52.8f);
    EXPECT_FLOAT_EQ(ball.getPos().getY(), 3.0f);
    // Seen moving away during the pause: it still rests.
    ASSERT_TRUE(feedSee("(see 100 ((b) 12.2 -14 0.5 0))"));
    EXPECT_FLOAT_EQ(ball.getVel().getMagnitude(), 0.0f);
    // The kick-off ends the pause and moves the ball to the centre.
    ASSERT_TRUE(feedHear("(hear 100 referee kick_off_r)"));
    EXPECT_FLOAT_EQ(ball.getPos().getX(), 0.0f);
}

TEST_F(HearProcessingTest, DropBallForgetsWhereTheBallIs)
{
    // The kick-off first gives the ball a valid position, so that losing it below is an effect of
    // the drop ball.
    ASSERT_TRUE(feedHear("(hear 0 referee kick_off_l)"));
    ASSERT_TRUE(wm->getBall().isValid());
    ASSERT_TRUE(feedHear("(hear 90 referee drop_ball)"));
    // A drop ball changes the virtual play mode only, and the real mode remains the kick-off.
    EXPECT_EQ(wm->getPlayMode(), KICK_OFF);
    EXPECT_EQ(wm->getVirtualPlayMode(), DROP_BALL);
    // The ball's three position deviations are all raised to 20, and the ball no longer counts as
    // valid.
    EXPECT_FLOAT_EQ(wm->getBall().getPosDeviation(), 20.0f);
    EXPECT_FLOAT_EQ(wm->getBall().getSeePosDeviation(), 20.0f);
    EXPECT_FLOAT_EQ(wm->getBall().getValidPosDeviation(), 20.0f);
    EXPECT_FALSE(wm->getBall().isValid());
}

TEST_F(HearProcessingTest, IndirectFreeKickThenPlayOn)
{
    wm->setCurTime(55);
    ASSERT_TRUE(feedHear("(hear 50 referee indirect_free_kick_l)"));
    EXPECT_EQ(wm->getPlayMode(), FREE_KICK);
    EXPECT_EQ(wm->getVirtualPlayMode(), INDIRECT_FREE_KICK);
    // The clock runs 5 ahead of the message time, so the two cannot be confused in the count
    // below.
    wm->setCurTime(60);
    ASSERT_TRUE(feedHear("(hear 55 referee play_on)"));
    EXPECT_EQ(wm->getPlayMode(), PLAY_ON);
    EXPECT_EQ(wm->getVirtualPlayMode(), NO_VIRTUAL_PLAY_MODE);
    EXPECT_EQ(wm->getPlayOnPastCycles(), 0u);
    wm->setCurTime(64);
    // Counted from the model's time when play_on was heard: 64 - 60 gives 4. Counting from the 55
    // in the message would give 9.
    EXPECT_EQ(wm->getPlayOnPastCycles(), 4u);
}

TEST_F(HearProcessingTest, NewSetPlayRestartsTheCountOtherMessagesEndIt)
{
    ASSERT_TRUE(feedHear("(hear 10 referee kick_in_r)"));
    // The kick-in starts at 100, and each sense_body update takes one away, so 20 remain after 80
    // updates.
    for (int i = 0; i < 80; ++i)
        wm->updatePlayModeRemainCycleAfterSenseBody();
    ASSERT_EQ(wm->getPlayModeRemainCycle(), 20u);
    ASSERT_TRUE(feedHear("(hear 90 referee free_kick_l)"));
    // The count starts again at 100; the 20 cycles left of the kick-in are neither kept nor added.
    EXPECT_EQ(wm->getPlayModeRemainCycle(), 100u);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(feedHear("(hear 95 referee yellow_card_l_4)"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "yellow_card_l_4\n");
    // A card ends the count although it is no set play and the free kick remains the play mode.
    EXPECT_EQ(wm->getPlayModeRemainCycle(), 0u);
    EXPECT_EQ(wm->getPlayMode(), FREE_KICK);
}

TEST_F(HearProcessingTest, RefereeTextsAreEchoedSafely)
{
    testing::internal::CaptureStdout();
    // The escape and bell bytes must not reach the terminal, so each is printed as a question
    // mark, while the printable [2J after the escape is kept. An unknown text goes to standard
    // output and is refused.
    EXPECT_FALSE(feedHear("(hear 3 referee mystery_mode\x1b[2J\x07)"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "mystery_mode?[2J?\n");
    EXPECT_EQ(wm->getPlayMode(), BEFORE_KICK_OFF);

    testing::internal::CaptureStderr();
    EXPECT_TRUE(feedHear("(hear 4 referee foul_charge_r)"));
    // The byte 0x9b lies outside ASCII and is replaced as well. It does not stop the text from
    // being recognised as a red card, and it is echoed on the error stream like the foul charge.
    EXPECT_TRUE(feedHear("(hear 5 referee red_card_r_9\x9b)"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "foul_charge_r\nred_card_r_9?\n");
}

TEST_F(HearProcessingTest, OwnCoachTellsTheOpponentsPlayerTypes)
{
    makeWorldModel(SIDE_RIGHT, 1);
    // The capture starts after the model is built, so only lines logged from here on are compared.
    MainLogCapture log;
    ASSERT_TRUE(feedHear("(hear 10 online_coach_right (freeform \"(T 01234560123)\"))"));
    // The digit at each place is the type of the opponent with that number: the first digit
    // belongs to number 1 and the eleventh to number 11.
    EXPECT_EQ(opponentTypes(), (std::vector<unsigned int>{0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3}));
    // Setting a type also brings in that type's parameters. Index 4 is number 5, whose digit is 4,
    // so its decay must be that of type 4.
    EXPECT_FLOAT_EQ(wm->getFullPlayer(TI_OPP, 4).getDecay(),
                    wm->getPlayerType(4)["player_decay"].asFloat());
    // Our own players are not touched.
    EXPECT_EQ(wm->getFullPlayer(TI_TMM, 4).getType(), 0u);
    std::vector<std::string> expected = {"WorldModel::parseTeammateCoachHear"};
    const unsigned int types[] = {0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3};
    // Index k counts from 0 while the log names uniform numbers from 1. Opponents told type 0 get
    // a line too.
    for (unsigned int k = 0; k < 11; ++k)
        expected.push_back("\tAOTR: Opp Num " + std::to_string(k + 1) + " setted to type " +
                           std::to_string(types[k]));
    EXPECT_EQ(log.lines(), expected);
}

TEST_F(HearProcessingTest, CoachAdviceOfTheOtherSideOrMalformedChangesNoType)
{
    // The fifth digit of the usual advice is 4, so typeOfFive is 4 when the advice was applied and
    // 0 when it was not.
    struct Case
    {
        Side side;
        const char* message;
        bool accepted;
        unsigned int typeOfFive;
    };
    // Being accepted does not mean being applied. Advice from the other side's coach, a digit
    // string that is too short and an unknown entry are accepted and change nothing, while a
    // message without quoted text in a list, or with unbalanced brackets inside the quotes, is
    // refused.
    const Case cases[] = {
        {SIDE_LEFT, "(hear 10 online_coach_right (freeform \"(T 01234560123)\"))", true, 0},
        {SIDE_RIGHT, "(hear 10 online_coach_left (freeform \"(T 01234560123)\"))", true, 0},
        {SIDE_LEFT, "(hear 10 online_coach_left (freeform \"(T 01234560123)\"))", true, 4},
        // The character after "online_coach" is not examined.
        {SIDE_LEFT, "(hear 10 online_coachXleft (freeform \"(T 01234560123)\"))", true, 4},
        {SIDE_LEFT, "(hear 10 online_coach_ (freeform \"(T 01234560123)\"))", true, 0},
        {SIDE_LEFT, "(hear 10 online_coach (freeform \"(T 01234560123)\"))", false, 0},
        {SIDE_LEFT, "(hear 10 online_coach_left \"(T 01234560123)\")", false, 0},
        {SIDE_LEFT, "(hear 10 online_coach_left (freeform \"(T 0123)\"))", true, 0},
        {SIDE_LEFT, "(hear 10 online_coach_left (freeform \"(X 01234560123)\"))", true, 0},
        {SIDE_LEFT, "(hear 10 online_coach_left (freeform \"(T (01234560123))\"))", true, 0},
        {SIDE_LEFT, "(hear 10 online_coach_left (freeform \"T 01234560123\"))", true, 0},
        {SIDE_LEFT, "(hear 10 online_coach_left (freeform \"((T 01234560123)\"))", false, 0},
        {SIDE_LEFT, "(hear 10 online_coach_left (freeform \"\"))", true, 0},
        {SIDE_LEFT, "(hear 10 online_coach_left (freeform (T 01234560123)))", false, 0},
        {SIDE_LEFT, "(hear 10 online_coach_left (info \"(T 01234560123)\"))", true, 0},
        // Later entries are read after a skipped one.
        {SIDE_LEFT, "(hear 10 online_coach_left (freeform \"(X 1)(T 01234569999)\"))", true, 4},
    };
    for (const Case& c : cases)
    {
        makeWorldModel(c.side, 1);
        EXPECT_EQ(feedHear(c.message), c.accepted) << c.message;
        EXPECT_EQ(wm->getFullPlayer(TI_OPP, 4).getType(), c.typeOfFive) << c.message;
    }
}

TEST_F(HearProcessingTest, CoachAdviceSkipsDigitsWithoutAReceivedType)
{
    // All opponents start with type 9, so a skipped digit shows as 9 and cannot be mistaken for a
    // default of 0.
    for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
        wm->setFullPlayer(TI_OPP, i).setType(9, wm->getPlayerType(9));
    // The types are announced anew; only types 1 to 3 arrive again.
    ASSERT_TRUE(wm->initPlayerParam(*parsed("(player_param (player_types 18))")));
    // In the fixture's message list the entry for a type stands at 2 plus its id, so the types 1
    // to 3 are entries 3 to 5.
    for (unsigned int id = 1; id <= 3; ++id)
        ASSERT_TRUE(wm->initPlayerType(*parsed(parameterMessages()[2 + id])));

    MainLogCapture log;
    ASSERT_TRUE(feedHear("(hear 10 online_coach_left (freeform \"(T 0123456x123)\"))"));
    // A skipped character still uses up its place. The digits 0, 4, 5 and 6 name types that have
    // not arrived again and x is no digit, so those five opponents keep 9, and the last three
    // still read 1, 2 and 3.
    EXPECT_EQ(opponentTypes(), (std::vector<unsigned int>{9, 1, 2, 3, 9, 9, 9, 9, 1, 2, 3}));
    // One line per opponent whose type changed, after the heading line.
    EXPECT_EQ(log.lines().size(), 1u + 6u);
}

TEST_F(HearProcessingTest, PlayersVoicesReachTheSayHandlersOnlyFromTeammates)
{
    // An opponent's voice is a valid message, so it is accepted, but no handler is called for it.
    EXPECT_TRUE(feedHear("(hear 12 -30 opp \"QyL)nzYs7\")"));
    EXPECT_TRUE(recording().said.empty());

    EXPECT_TRUE(feedHear("(hear 12 -30 our 7 \"Abc12\")"));
    ASSERT_EQ(recording().said.size(), 1u);
    EXPECT_FALSE(recording().said[0].self);
    EXPECT_FLOAT_EQ(recording().said[0].direction, -30.0f);
    EXPECT_EQ(recording().said[0].sender, 7u);
    // The handler receives the text with its quotes still around it, so code that decodes a
    // message must allow for them.
    EXPECT_EQ(recording().said[0].text, "\"Abc12\"");
    EXPECT_EQ(wm->getHearedSender(), 7u);

    EXPECT_TRUE(feedHear("(hear 13 self \"RMy 7b8M/p\")"));
    ASSERT_EQ(recording().said.size(), 2u);
    EXPECT_TRUE(recording().said[1].self);
    EXPECT_EQ(recording().said[1].text, "\"RMy 7b8M/p\"");

    // Each hear starts with the heard values cleared.
    EXPECT_EQ(wm->getHearedHeader(), 'A');
    // These values were set by the handler during the hear of the agent's own voice, after the
    // clearing, and so they last until the next hear.
    EXPECT_EQ(wm->getHearedPlanInfo(), "plan");
    // Even a voice that is passed to no handler clears the values of the hear before it.
    EXPECT_TRUE(feedHear("(hear 14 -30 opp \"x\")"));
    EXPECT_EQ(wm->getHearedHeader(), 0);
    EXPECT_EQ(wm->getHearedSender(), 0u);
    EXPECT_EQ(wm->getHearedPlanInfo(), "");
}

TEST_F(HearProcessingTest, MalformedHearMessagesAreIgnored)
{
    // The cases break one part at a time: the time, the sender, a missing or bracketed text, and
    // the uniform number, which has to lie from 1 to 11, so 0, 12, 99 and -3 are refused. The last
    // one is well formed but is not a hear message.
    const char* cases[] = {
        "(hear x referee play_on)",
        "(hear (1) referee play_on)",
        "(hear 1 (referee) play_on)",
        "(hear 1)",
        "(hear 1 referee)",
        "(hear 1 referee (play_on))",
        "(hear 1 self)",
        "(hear 1 abc our 3 \"x\")",
        "(hear 1 -30 their 3 \"x\")",
        "(hear 1 -30 our)",
        "(hear 1 -30 our 3)",
        "(hear 1 -30 our x \"x\")",
        "(hear 1 -30 our -3 \"x\")",
        "(hear 1 -30 our 0 \"x\")",
        "(hear 1 -30 our 12 \"x\")",
        "(hear 1 -30 our 99 \"x\")",
        "(hear 1 -30 opp)",
        "(hear 1 -30)",
        "(see 1 referee play_on)",
    };
    for (const char* text : cases)
    {
        makeWorldModel(SIDE_LEFT, 1);
        // A time other than 0 is needed here. If a refused message still recorded the referee's
        // time, it would show as 9 and not as the initial 0.
        wm->setCurTime(9);
        EXPECT_FALSE(feedHear(text)) << text;
        EXPECT_EQ(wm->getPlayMode(), BEFORE_KICK_OFF) << text;
        EXPECT_EQ(wm->getRefereeHearTime(), 0u) << text;
        // A voice with a bad sender or no text must be refused before the say handler is called,
        // and not merely reported as refused afterwards.
        EXPECT_TRUE(recording().said.empty()) << text;
    }
}

} // namespace
