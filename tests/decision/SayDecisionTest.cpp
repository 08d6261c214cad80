/*
 * Checks which message and which attention target a player chooses in a cycle, how the message is
 * laid out, and what a teammate makes of it. A test fills a SayDecisionForm, hands it to decide
 * with the cycle's body command, and peeks at the say and attention commands that result. Expected
 * texts are put together with SayEncoding's own functions, so they check which values go in which
 * order, not the codec itself. The round-trip tests pass the said text to a second world model and
 * check the ball, players and pass it then holds.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadSayScene.h"
#include "decision/SayDecision.h"
#include "decision/SayDecisionForm.h"
#include "protocol/DashCommand.h"
#include "protocol/EmptyCommand.h"
#include "protocol/KickCommand.h"
#include "protocol/SayCommand.h"
#include "protocol/SayEncoding.h"
#include "protocol/SayLayout.h"
#include "protocol/TackleCommand.h"
#include "protocol/TurnCommand.h"
#include "support/MainLogCapture.h"

using headsaytest::HeadSayScene;

namespace
{

constexpr unsigned NOW = 50;

// The codec's fields, built field by field for the expected texts.
std::string position(float x, float y)
{
    std::string text;
    EXPECT_TRUE(SayEncoding::encodeObjectPosition(x, y, text));
    return text;
}

// The direction is in degrees in the field's frame, not relative to the speaker.
std::string velocity(float speed, float direction)
{
    std::string text;
    EXPECT_TRUE(SayEncoding::encodeObjectVelocity(speed, direction, text));
    return text;
}

// The index counts teammates from 0 to 10 and opponents from 11, as radarIndex does.
std::string radarObject(unsigned index, float distance, float direction)
{
    std::string text;
    EXPECT_TRUE(SayEncoding::encodeRadarObject(index, distance, direction, text));
    return text;
}

class SayDecisionTest : public HeadSayScene
{
protected:
    void SetUp() override
    {
        HeadSayScene::SetUp();
        // The expected results below rely on number 2: it is the slot spared among the teammates
        // and the sender that hearers see.
        useAgent(2);
        wm->setCurTime(NOW);
        SetUpScene(Point(0.0f, 0.0f), 0.0f);
        say = std::make_unique<SayDecision>(wm.get());
    }

    // The message said by the last decide; "" for an EmptyCommand.
    std::string said() const
    {
        const Command* command = say->peekSayCommand();
        // A function that returns a value cannot use the ASSERT macros, so a missing command is
        // recorded as a failure here and needs its own return below.
        EXPECT_NE(command, nullptr);
        if (command == nullptr)
            return "";
        EXPECT_EQ(command->getCreator(), AT_SAY_DECISION);
        if (const SayCommand* sayCommand = dynamic_cast<const SayCommand*>(command))
            return sayCommand->getMessage();
        // Silence must be an explicit EmptyCommand with the usual creator, not a missing command.
        EXPECT_NE(dynamic_cast<const EmptyCommand*>(command), nullptr);
        EXPECT_EQ(command->toString(), "");
        return "";
    }

    // The ball 10 ahead and 5 to the left rolling forward at 1, seen this cycle.
    Ball& rollingBall() { return placeSeenBall(Point(10.0f, 5.0f), Vector(1.0f, 0.0f)); }

    // The agent holds the ball: 0.8 ahead, not seen this cycle, position deviation
    // `deviation`; the agent moves sideways at 0.5.
    Ball& heldBall(float deviation)
    {
        // Speed 0.5 in direction 90. The ball itself is at rest, so a test can tell whose velocity
        // was reported.
        wm->setBody().setVel() = Vector(0.0f, 0.5f);
        Ball& ball = placeBall(Point(0.8f, 0.0f), Vector(0.0f, 0.0f));
        // Deviation and times are set after placeBall so that these values are the ones that stay.
        ball.setPosDeviation(deviation);
        ball.setSeeTime(NOW - 2);
        ball.setVelSeeTime(NOW - 2);
        return ball;
    }

    std::unique_ptr<SayDecision> say;
};

struct AttentionCase
{
    const char* name;
    unsigned attentionNum;
    unsigned interceptPlayerNum;
    bool teammates; // teammates 6 (8 from the ball), 3 and 5 (both 4 from it)
    int expected;
    // Has a default so that only the keeper's row needs to name it.
    bool goalie = false;
};

TEST_F(SayDecisionTest, AttentionGoesToTheRequestThenTheInterceptorThenTheNearestTeammate)
{
    // The agent is number 2, so an interceptor number of 2 names nobody else and the choice falls
    // to the nearest teammate. With no teammate known the attention goes to number 9.
    const AttentionCase cases[] = {
        {"radar partner", 5, 8, true, 5},
        {"teammate going for the ball", 0, 8, true, 8},
        {"agent itself going for the ball: nearest, lower number on a tie", 0, 2, true, 3},
        {"nobody: nearest", 0, 0, true, 3},
        {"nobody known", 0, 0, false, 9},
        // Our keeper listens to the teammate at the ball, whose kick into our area it must hear.
        {"the keeper: nearest, not the one going for the ball", 0, 8, true, 3, true},
    };
    for (const AttentionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUpScene(Point(0.0f, 0.0f), 0.0f);
        wm->setBody().setGoalie(c.goalie);
        // Indices start at 0 and uniform numbers at 1, so the agent's own slot is index 1. The
        // others are removed so that teammates placed for an earlier case do not count as known in
        // a later one.
        for (unsigned i = 0; i < WorldModel::TEAM_SIZE; ++i)
            if (i + 1 != 2)
                wm->setFullPlayer(TI_TMM, i).kill();
        placeSeenBall(Point(10.0f, 0.0f));
        if (c.teammates)
        {
            placeFull(TI_TMM, 6, Point(18.0f, 0.0f), 0.0f);
            // Number 5 is placed before number 3 at the same distance of 4, so a result of 3 does
            // not come from the order of placing.
            placeFull(TI_TMM, 5, Point(10.0f, -4.0f), 0.0f);
            placeFull(TI_TMM, 3, Point(10.0f, 4.0f), 0.0f);
        }
        SayDecisionForm form;
        form.attentionNum = c.attentionNum;
        // Teammate 8 is never placed in this test: the one going for the ball is attended to even
        // when its position is not known.
        form.interceptPlayerNum = c.interceptPlayerNum;
        // The attention target does not depend on a body command, so none is given.
        say->decide(nullptr, form);
        const AttentionToCommand* attention = say->peekAttentionCommand();
        ASSERT_NE(attention, nullptr);
        EXPECT_EQ(attention->getUniformNum(), c.expected);
        EXPECT_EQ(attention->getTeamId(), TI_TMM);
        EXPECT_EQ(attention->getCreator(), AT_SAY_DECISION);
        EXPECT_EQ(attention->toString(), "(attentionto our " + std::to_string(c.expected) + ")");
    }
}

struct PriorityCase
{
    const char* name;
    bool plan, radar, freeKick, beforePass, throughPass, suggestPass;
    bool ballSeen;
    char kind; // first character said; 0 for nothing
};

TEST_F(SayDecisionTest, TheRequestOfHighestPriorityIsSaid)
{
    // Each of the first six rows raises its request together with something of lower priority; for
    // the suggested pass that is the routine report of the seen ball. The last two rows raise no
    // request.
    const PriorityCase cases[] = {
        {"plan over radar", true, true, false, true, false, false, true, 'W'},
        {"radar over a pass", false, true, false, true, false, false, true, 'R'},
        {"free kick over a pass", false, false, true, true, true, false, true, 'F'},
        {"direct pass over a through pass", false, false, false, true, true, false, true, 'A'},
        {"through pass over a suggestion", false, false, false, false, true, true, true, 'T'},
        {"suggested pass over the routine", false, false, false, false, false, true, true, 'C'},
        {"routine ball when seen", false, false, false, false, false, false, true, 'Z'},
        {"nothing when the ball was not seen", false, false, false, false, false, false, false, 0},
    };
    for (const PriorityCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Placed anew in each case, because the last row sets the ball's times back.
        Ball& ball = rollingBall();
        if (!c.ballSeen)
        {
            ball.setSeeTime(NOW - 1);
            ball.setVelSeeTime(NOW - 1);
        }
        SayDecisionForm form;
        form.plan = c.plan;
        // A plan message is its first text followed by its second, so "W" is the character
        // checked.
        form.planText1 = "W";
        form.planText2 = "abc";
        form.radar = c.radar;
        form.radarCount = 1;
        // The details of every request are filled in even where its flag is off; only the flags
        // differ between cases.
        form.radarIndex[0] = 3;
        form.radarVector[0] = Vector(2.0f, 0.0f);
        form.freeKick = c.freeKick;
        form.freeKickNum = 4;
        form.beforePass = c.beforePass;
        form.throughPass = c.throughPass;
        form.throughPassPoint = Vector(20.0f, 10.0f);
        form.receiverNum = 7;
        form.suggestPass = c.suggestPass;
        form.suggestPassSpeed = 1.0f;
        // The pass kinds go with the pass's kick.
        const KickCommand kick(AT_PASS, 80.0f, 0.0f);
        // One kick serves all rows: requests above the passes are still said instead of the pass,
        // and with no pass request the kick alone does not make one.
        say->decide(&kick, form);
        const std::string message = said();
        if (c.kind == 0)
            EXPECT_EQ(message, "");
        else
        {
            ASSERT_FALSE(message.empty());
            EXPECT_EQ(message[0], c.kind);
        }
    }
}

TEST_F(SayDecisionTest, RoutineBallReportsTheBallOneCycleAheadAndTheInterceptNumber)
{
    const Ball& ball = rollingBall();
    // The ball first moves by its full speed, from (10, 5) to (11, 5), and only then slows down.
    // The message therefore pairs the new position with the decayed speed.
    const float nextSpeed = 1.0f * ball.getDecay();
    struct Case
    {
        unsigned interceptNumToSay;
        // One character per number: digits up to 9, then small letters from 10, so 15 is "f".
        const char* numberCharacter;
    } cases[] = {{7, "7"}, {15, "f"}, {0, "0"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.interceptNumToSay);
        SayDecisionForm form;
        form.interceptNumToSay = c.interceptNumToSay;
        say->decide(nullptr, form);
        EXPECT_EQ(said(), "Z" + position(11.0f, 5.0f) + velocity(nextSpeed, 0.0f) +
                              c.numberCharacter + "0");
        // decide writes into the form it is given: a routine report leaves its number in
        // receiverNum.
        EXPECT_EQ(form.receiverNum, c.interceptNumToSay);
    }
}

TEST_F(SayDecisionTest, HoldingTheBallReportsTheAgentsOwnMotion)
{
    heldBall(2.0f);
    // The precondition of this path: without a ball in reach, one not seen this cycle would not be
    // reported at all.
    ASSERT_TRUE(wm->isBallKickable());
    SayDecisionForm form;
    // The ball's position is sent as it is, but the velocity is the agent's: speed 0.5 in
    // direction 90. The shifted number tells the hearer that the ball is held; capitals carry on
    // from 36.
    form.interceptNumToSay = 7;
    say->decide(nullptr, form);
    // Index 42 = 7 + 35: "G".
    EXPECT_EQ(said(), "Z" + position(0.8f, 0.0f) + velocity(0.5f, 90.0f) + "G" + "0");
}

TEST_F(SayDecisionTest, HeldBallKnownTooLooselyIsNotReported)
{
    // The limit itself is already too loose: 5 is refused, while 2 and 4.9 pass.
    heldBall(5.0f);
    SayDecisionForm form;
    form.interceptNumToSay = 7;
    EXPECT_FALSE(say->getSayRoutinBallPermission(form));
    say->decide(nullptr, form);
    EXPECT_EQ(said(), "");

    // Asked for, the routine report still needs a ball known better than 5.
    form.routinBallRequest = true;
    EXPECT_FALSE(say->getSayRoutinBallPermission(form));
    wm->setBall().setPosDeviation(4.9f);
    EXPECT_TRUE(say->getSayRoutinBallPermission(form));

    // Seen this cycle with its velocity, it is reported as a ball, not as held.
    Ball& ball = heldBall(5.0f);
    // These come after heldBall, which has just set both times two cycles back. The deviation is
    // still 5, so only having seen the ball this cycle makes the report possible.
    ball.setSeeTime(NOW);
    ball.setVelSeeTime(NOW);
    form.routinBallRequest = false;
    say->decide(nullptr, form);
    const std::string message = said();
    ASSERT_EQ(message.size(), SayLayout::ROUTINE_LENGTH);
    // The plain '7' and not 'G' shows that the number was not shifted by the held-ball mark.
    EXPECT_EQ(message[SayLayout::ROUTINE_NUMBER_AT], '7');
}

TEST_F(SayDecisionTest, RoutineBallNeedsTheVelocitySeenThisCycleToo)
{
    Ball& ball = rollingBall();
    // The ball is sqrt(100 + 25) = 11.18 away, so the held-ball report is not open to it either,
    // and the old velocity alone blocks the routine one.
    ball.setVelSeeTime(NOW - 1);
    SayDecisionForm form;
    EXPECT_FALSE(say->getSayRoutinBallPermission(form));
}

TEST_F(SayDecisionTest, PassMessagesCarryTheKickedBall)
{
    // A kick along the body direction from 0.8 ahead.
    Ball& ball = placeSeenBall(Point(0.8f, 0.0f));
    const KickCommand kick(AT_PASS, 80.0f, 0.0f);
    // Works out the expected ball on copies, so that the world model decide reads stays as it was.
    // The kick is applied with the body as it stands now; the body then takes its own step, and
    // only then does the ball move relative to the new body.
    Ball next = ball;
    next.simulateByAction(wm->getBody(), &kick, false);
    Body nextBody = wm->getBody();
    nextBody.simulateByAction(&kick, false);
    nextBody.simulateByDynamics(false);
    next.simulateByDynamics(nextBody, 1, BS_NONE, Ball::FORWARD_SIMULATION);
    // Guards the test itself: if the kick had no effect, the comparison below could pass with a
    // ball that hardly moves.
    ASSERT_GT(next.getVel().getMagnitude(), 1.0f);
    const std::string ballVelocity = velocity(next.getVel().getMagnitude(), next.getVel().getDirection());

    SayDecisionForm form;
    form.beforePass = true;
    form.receiverNum = 7;
    say->decide(&kick, form);
    EXPECT_EQ(said(), "A" + position(next.getPos().getX(), next.getPos().getY()) + ballVelocity + "7");
    // A pass keeps the receiver the caller asked for, whereas the routine report overwrites it.
    EXPECT_EQ(form.receiverNum, 7u);

    // Needed because a direct pass left in the form would win over the through pass.
    form.reset();
    form.throughPass = true;
    form.throughPassPoint = Vector(30.0f, -10.0f);
    form.receiverNum = 11;
    say->decide(&kick, form);
    // The through pass carries the target point where the direct pass carries the ball's position;
    // the velocity is the same. Receiver 11 is written as "b".
    EXPECT_EQ(said(), "T" + position(30.0f, -10.0f) + ballVelocity + "b");
}

// A pass request said without its kick tells teammates of a pass that never leaves: the
// receiver runs for nothing and our keeper takes the ball for ours. Left by a decision that a
// later one in the cycle replaced, or by a kick that was withheld, the request is not said.
TEST_F(SayDecisionTest, PassKindsAreSaidOnlyWithThePassOrClearKick)
{
    const KickCommand passKick(AT_PASS, 80.0f, 0.0f);
    const KickCommand clearKick(AT_CLEAR, 100.0f, 50.0f);
    // A kick of the wrong origin, while the dash and the turn below have the pass's origin but are
    // no kicks. Both conditions must hold for the request to be said.
    const KickCommand dribbleKick(AT_DRIBBLE, 20.0f, 0.0f);
    const EmptyCommand letGo(AT_NONE);
    const DashCommand runToSpot(AT_PASS, 100.0f);
    const TurnCommand turn(AT_PASS, 30.0f);
    struct Case
    {
        const char* name;
        // Points at the commands above and does not own them; null stands for a cycle without a
        // body command.
        const Command* body;
        bool beforePass, throughPass;
        char kind;
    };
    const Case cases[] = {
        {"pass kick", &passKick, true, false, 'A'},
        {"clear kick", &clearKick, true, false, 'A'},
        {"through-pass kick", &passKick, false, true, 'T'},
        {"no body command", nullptr, true, false, 'Z'},
        {"kick withheld", &letGo, true, false, 'Z'},
        {"dribble kick after a replaced pass", &dribbleKick, true, false, 'Z'},
        {"run to a through-pass spot", &runToSpot, false, true, 'Z'},
        {"turn after a replaced clear", &turn, true, false, 'Z'},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A seen ball makes the routine report possible, so a dropped pass request shows as 'Z'
        // and not as silence.
        placeSeenBall(Point(0.8f, 0.0f));
        SayDecisionForm form;
        form.beforePass = c.beforePass;
        form.throughPass = c.throughPass;
        form.throughPassPoint = Vector(30.0f, -10.0f);
        form.receiverNum = 7;
        say->decide(c.body, form);
        const std::string message = said();
        ASSERT_FALSE(message.empty());
        EXPECT_EQ(message[0], c.kind);
    }
}

// From afar our keeper sees neither the kicker's mark nor which side's player by the ball
// sent it: a field player's kick or tackle that sends the ball into our penalty area is said
// as a clear, so that the keeper does not catch its own side's ball; a tackle's says so.
TEST_F(SayDecisionTest, BallSentIntoOurAreaIsAnnouncedAsAClear)
{
    const TackleCommand tackleAhead(AT_TACKLE, 0.0f, true);
    // The tackle's angle is relative to the body: with the body at 180 the ball goes off to the
    // side instead of towards our goal.
    const TackleCommand tackleTurned(AT_TACKLE, 90.0f, true);
    const KickCommand hardKick(AT_DRIBBLE, 100.0f, 0.0f);
    const KickCommand softKick(AT_DRIBBLE, 20.0f, 0.0f);
    struct Case
    {
        const char* name;
        Point agent;
        // Our goal lies in direction 180, on the negative side of x.
        float bodyDir;
        const Command* body;
        bool goalie;
        char kind;
        float speed; // of the announced ball, when said
    };
    // The tackle pushes a ball straight ahead by 100 * tackle_power_rate (2.7), then one
    // cycle's decay (0.94).
    const Case cases[] = {
        {"tackle facing our goal", Point(-20.0f, 0.0f), 180.0f, &tackleAhead, false, 'A', 2.538f},
        {"tackle turned to the side", Point(-20.0f, 0.0f), 180.0f, &tackleTurned, false, 'Z', 0.0f},
        {"tackle across the field", Point(-20.0f, 0.0f), 90.0f, &tackleAhead, false, 'Z', 0.0f},
        {"tackle too far out to reach the area", Point(30.0f, 0.0f), 180.0f, &tackleAhead, false, 'Z', 0.0f},
        {"course wide of the area", Point(-20.0f, 0.0f), 120.0f, &tackleAhead, false, 'Z', 0.0f},
        {"hard kick facing our goal", Point(-20.0f, 0.0f), 180.0f, &hardKick, false, 'A', 0.0f},
        {"hard kick into the area's corner", Point(-10.0f, 2.0f), 196.0f, &hardKick, false, 'A', 0.0f},
        {"soft kick facing our goal", Point(-20.0f, 0.0f), 180.0f, &softKick, false, 'Z', 0.0f},
        {"soft kick in our area", Point(-45.0f, 10.0f), 90.0f, &softKick, false, 'A', 0.0f},
        {"the keeper's own kick", Point(-30.0f, 0.0f), 180.0f, &hardKick, true, 'Z', 0.0f},
    };
    // A ball pushed at 2.7 that keeps 0.94 of its speed each cycle rolls about 2.7 / 0.06 = 45 in
    // all. From x = -20.8 that takes it past the front of our area; from x = 29.2 it ends near
    // -15.8, well short of it.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUpScene(c.agent, c.bodyDir);
        wm->setBody().setGoalie(c.goalie);
        Vector ahead;
        // The ball is put 0.8 along the body's direction, whichever way the agent faces, so it is
        // within reach in every case.
        ahead.setAsPolar(0.8f, c.bodyDir);
        placeSeenBall((Vector(c.agent) + ahead).asPoint());
        SayDecisionForm form;
        // The form holds no request, so an 'A' can only come from the body command itself.
        say->decide(c.body, form);
        const std::string message = said();
        // The ball was seen this cycle, so a case that is not announced still says the routine
        // 'Z'.
        ASSERT_FALSE(message.empty());
        EXPECT_EQ(message[0], c.kind);
        if (c.kind != 'A')
            continue;
        SayPassReport report;
        ASSERT_TRUE(SayLayout::readPass(message, report, SayLayout::SAY_KIND_AT));
        const bool tackle = dynamic_cast<const TackleCommand*>(c.body) != nullptr;
        // A kick's clear names no receiver, which is 0; a tackle's carries the shift in the same
        // field, and that is how the hearer tells the two apart.
        EXPECT_EQ(report.receiver, tackle ? SayLayout::PASS_TACKLE_SHIFT : 0u);
        // A speed of 0 in the table means that speed and direction are not checked for that row.
        if (c.speed > 0.0f)
        {
            EXPECT_NEAR(report.speed, c.speed, 0.05f);
            EXPECT_NEAR(report.direction, 180.0f, 1.0f);
        }
    }
}

TEST_F(SayDecisionTest, RadarFreeKickSuggestionAndPlanTexts)
{
    // Starts before the first decide, so that the lines written while the messages are composed
    // are caught.
    MainLogCapture log;
    rollingBall();
    SayDecisionForm form;
    form.radar = true;
    form.radarCount = 2;
    form.radarIndex[0] = 6;
    // Length 5 for (3, 4), and for (-2, 0) below length 2 in direction 180. The message carries
    // length and direction, not the two components.
    form.radarVector[0] = Vector(3.0f, 4.0f);
    form.radarIndex[1] = 14;
    form.radarVector[1] = Vector(-2.0f, 0.0f);
    say->decide(nullptr, form);
    EXPECT_EQ(said(), "R" + radarObject(6, 5.0f, form.radarVector[0].getDirection()) +
                          radarObject(14, 2.0f, 180.0f));
    EXPECT_TRUE(log.contains("SayDecision::sayRadar"));
    // The log counts objects from 0, so player 1 is the second entry, shown with its radar index
    // 14.
    EXPECT_TRUE(log.contains("\tPlayer 1 ID: 14 Mag: 2.00 Dir: 180.00")) << log.str();

    // Each part starts from a cleared form; a radar request left in place would win over the free
    // kick, and so on down the priorities.
    form.reset();
    form.freeKick = true;
    form.freeKickNum = 3;
    say->decide(nullptr, form);
    EXPECT_EQ(said(), "F3");

    form.reset();
    form.suggestPass = true;
    form.suggestPassSpeed = 1.5f;
    form.suggestPassDir = 30.0f;
    form.suggestPassWeight = 50.0f;
    form.suggestPassNum = 7;
    // Unlike a pass, a suggestion is said without a kick of the speaker's own.
    say->decide(nullptr, form);
    std::string weight;
    // The weight is encoded within the range from -50 to 150, so 50 lies in the middle of it.
    ASSERT_TRUE(SayEncoding::encodeWeight(50.0f, -50.0f, 150.0f, weight));
    EXPECT_EQ(said(), "C" + velocity(1.5f, 30.0f) + weight + "7");
    EXPECT_TRUE(log.contains("A SayDecision::saySuggestPass"));
    EXPECT_TRUE(log.contains("A speed dir weight num: 1.50 30.00 50.00 7")) << log.str();

    form.reset();
    form.plan = true;
    form.planText1 = "X";
    form.planText2 = "12";
    say->decide(nullptr, form);
    EXPECT_EQ(said(), "X12");
    EXPECT_EQ(say->peekSayCommand()->toString(), "(say \"X12\")");
}

TEST_F(SayDecisionTest, RelatedPassGivesTheBallFromTheReceiver)
{
    rollingBall();
    placeFull(TI_TMM, 4, Point(5.0f, 5.0f), 0.0f);
    // The ball is at (11, 5) after one cycle. Seen from teammate 4 at (5, 5) that is (6, 0), the
    // position both spoken cases expect.
    const float nextSpeed = 1.0f * wm->getBall().getDecay();
    struct Case
    {
        // A number above the team's eleven is taken back by 11 to find the player, 15 - 11 = 4,
        // but is said unchanged. The two blocks end at 22, so 23 names nobody.
        unsigned receiverNum;
        std::string expected;
    } cases[] = {
        {4, "B" + position(6.0f, 0.0f) + velocity(nextSpeed, 0.0f) + "4"},
        {15, "B" + position(6.0f, 0.0f) + velocity(nextSpeed, 0.0f) + "f"}, // block number
        {0, ""},  // no receiver: nothing to relate to
        {23, ""}, // beyond the block numbers
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.receiverNum);
        SayDecisionForm form;
        form.receiverNum = c.receiverNum;
        // Called directly, without decide and its priorities. The cases share one SayDecision, so
        // the empty results also show that a refused call replaces the message of the case before.
        say->sayBeforePassRelated(nullptr, form);
        EXPECT_EQ(said(), c.expected);
    }
}

TEST_F(SayDecisionTest, CommandsAreHandedOverOncePerDecide)
{
    rollingBall();
    SayDecisionForm form;
    say->decide(nullptr, form);
    // The caller becomes the owner of both commands. The decision keeps nothing, so a command
    // cannot be sent a second time before the next decide.
    std::unique_ptr<Command> message = say->getSayCommand();
    std::unique_ptr<AttentionToCommand> attention = say->getAttentionCommand();
    ASSERT_NE(message, nullptr);
    ASSERT_NE(attention, nullptr);
    EXPECT_EQ(say->peekSayCommand(), nullptr);
    EXPECT_EQ(say->peekAttentionCommand(), nullptr);
}

// What one player says is what its teammates' world models read.
class SayRoundTripTest : public SayDecisionTest
{
protected:
    // Builds the hearer (agent `number`) and hands it the last message of the speaker, who
    // is our number 2.
    void hearAs(unsigned number, const std::function<void()>& placeHearerScene)
    {
        // Taken first, while say and the world model it was built on are still the current ones.
        const std::string message = said();
        ASSERT_FALSE(message.empty());
        speaker = takeAndMakeAnother(number);
        // The message reaches the hearer one cycle after it was said, so things the hearer sees
        // for itself are dated NOW + 1.
        wm->setCurTime(NOW + 1);
        SetUpScene(Point(0.0f, 0.0f), 0.0f);
        if (placeHearerScene)
            placeHearerScene();
        // Comes last: placing the scene after the message would overwrite what the hearer learned
        // from it.
        ASSERT_TRUE(feedHear(fromTeammate(2, message)));
    }

    // Keeps the speaker's world model alive, since say was built on it and outlasts the switch to
    // the hearer.
    std::unique_ptr<WorldModel> speaker;
};

TEST_F(SayRoundTripTest, PassAnnouncementMovesTheHearersBallAndNamesTheReceiver)
{
    placeSeenBall(Point(0.8f, 0.0f));
    const KickCommand kick(AT_PASS, 80.0f, 0.0f);
    SayDecisionForm form;
    form.beforePass = true;
    form.receiverNum = 7;
    say->decide(&kick, form);
    SayPassReport report;
    // Read back from the text so that the expected values have the codec's rounding in them. That
    // is why the comparisons with the hearer's ball can be as tight as 1e-4.
    ASSERT_TRUE(SayLayout::readPass(said(), report, SayLayout::SAY_KIND_AT));

    hearAs(7, nullptr);
    EXPECT_EQ(wm->getHearedHeader(), 'A');
    EXPECT_EQ(wm->getHearedSender(), 2u);
    EXPECT_EQ(wm->getHearedInterceptNum(), 7u);
    EXPECT_NEAR(wm->getBall().getPos().getX(), report.position.x, 1e-4f);
    EXPECT_NEAR(wm->getBall().getPos().getY(), report.position.y, 1e-4f);
    EXPECT_NEAR(wm->getBall().getVel().getMagnitude(), report.speed, 1e-4f);
}

// Our keeper takes a ball our player sends into our area for ours. Beside their player at the
// ball, a kick is taken for both sides' (their player kicks it too) and a tackle for ours
// alone (its charge voids their kick when the server takes the tackle first).
TEST_F(SayRoundTripTest, OurKeeperTakesTheTackleSentIntoOurAreaForOurs)
{
    const TackleCommand tackle(AT_TACKLE, 0.0f, true);
    const KickCommand kick(AT_DRIBBLE, 100.0f, 0.0f);
    struct Case
    {
        const char* name;
        const Command* body;
        bool theirsBeside; // their player seen 0.6 m from the ball
        bool backPass;
    };
    const Case cases[] = {
        {"tackle", &tackle, false, true},
        {"tackle beside their player", &tackle, true, true},
        {"kick beside their player", &kick, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The case before left the keeper's world model in wm, so the speaker is built again, and
        // its SayDecision after it.
        useAgent(2);
        wm->setCurTime(NOW);
        SetUpScene(Point(-20.0f, 0.0f), 180.0f);
        // With the agent facing 180 this is 0.8 in front of it, on the way to our goal.
        placeSeenBall(Point(-20.8f, 0.0f));
        SayDecisionForm form;
        say = std::make_unique<SayDecision>(wm.get());
        say->decide(c.body, form);

        // The hearer is number 1. The lambda runs after hearAs has placed its default scene, so
        // the keeper's position here replaces that one.
        hearAs(1, [this, &c] {
            SetUpScene(Point(-50.0f, 0.0f), 0.0f);
            wm->setBody().setGoalie(true);
            placeSeenBall(Point(-20.8f, 0.0f));
            if (c.theirsBeside)
            {
                // Index 7 is number 8. The player stands at x = -20.2, which is 0.6 from the ball
                // at -20.8.
                Player& them = wm->setFullPlayer(TI_OPP, 7);
                them.setPos() = Vector(-20.2f, 0.0f);
                // The hearer's current cycle, so the player counts as seen right now.
                them.setSeeTime(NOW + 1);
            }
        });
        EXPECT_EQ(wm->getHearedHeader(), 'A');
        // The two cases beside their player differ only in the body command, so the tackle's mark
        // in the message decides between them.
        EXPECT_EQ(wm->isBackPass(), c.backPass);
    }
}

TEST_F(SayRoundTripTest, HeldBallReportPlacesTheBallAndTheSender)
{
    heldBall(2.0f);
    // Moves the agent away from the origin, where the hearer will stand, so that the reported
    // place cannot be mistaken for the hearer's own.
    wm->setBody().setPos() = Vector(10.0f, 0.0f);
    placeBall(Point(10.8f, 0.0f), Vector(0.0f, 0.0f)).setPosDeviation(2.0f);
    // placeBall is called again here, so the time is set back again to keep the ball unseen this
    // cycle.
    wm->setBall().setSeeTime(NOW - 2);
    SayDecisionForm form;
    form.interceptNumToSay = 2;
    say->decide(nullptr, form);

    // The hearer's own ball is far off and poorly known.
    hearAs(9, [this] { placeBall(Point(-20.0f, 0.0f), Vector(0.0f, 0.0f)).setPosDeviation(10.0f); });
    EXPECT_EQ(wm->getHearedHeader(), 'Z');
    // Said as 2 + 35 = 37; the hearer takes the shift off again and gets the plain number.
    EXPECT_EQ(wm->getHearedInterceptNum(), 2u);
    EXPECT_NEAR(wm->getBall().getPos().getX(), 10.8f, 0.2f);
    // Index 1 is the sender, number 2. It is placed at the ball it holds, at 10.8, not at its own
    // 10, which the message does not carry.
    EXPECT_NEAR(wm->getFullPlayer(TI_TMM, 1).getPos().getX(), 10.8f, 0.2f);
    // The sender's own velocity travelled with the held-ball mark.
    EXPECT_NEAR(wm->getBall().getVel().getMagnitude(), 0.5f, 0.01f);
}

TEST_F(SayRoundTripTest, RadarReportPlacesTheOpponentAroundTheHearersBall)
{
    rollingBall();
    SayDecisionForm form;
    form.radar = true;
    form.radarCount = 1;
    form.radarIndex[0] = 14; // opponent 4
    // Measured from the ball, not from the speaker.
    form.radarVector[0] = Vector(-2.0f, 2.0f);
    say->decide(nullptr, form);

    // The hearer knows the ball well, 3 away.
    hearAs(6, [this] { placeSeenBall(Point(3.0f, 0.0f)); });
    EXPECT_EQ(wm->getHearedHeader(), 'R');
    const Player& opponent = wm->getFullPlayer(TI_OPP, 3);
    // The hearer adds the vector to its own ball: (3, 0) + (-2, 2) = (1, 2). Where the speaker saw
    // the ball plays no part.
    EXPECT_NEAR(opponent.getPos().getX(), 1.0f, 0.3f);
    EXPECT_NEAR(opponent.getPos().getY(), 2.0f, 0.3f);
}

} // namespace
