/*
 * Feeds say messages to the world model, as heard from a teammate or from the agent itself, and
 * checks what each kind changes and what it leaves alone. Texts come from the SayLayout writers
 * or, where the exact characters matter, from literals; they are wrapped as hear messages, parsed
 * by feedHear and judged through the model's getters. The first character of a text selects its
 * kind. Tests that must show that nothing changed compare two printouts from stateOf. After every
 * makeWorldModel a test has to call prepareScene before it places the ball and the players, since
 * the new model has neither clock nor body set.
 */
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Degree.h"
#include "protocol/SayEncoding.h"
#include "protocol/SayLayout.h"
#include "worldmodel/TeammateSayHandler.h"
#include "worldmodel/WorldModelFixture.h"

using namespace wmtest;

namespace
{

// A hear message as the server sends a teammate's say: direction -30, our `sender`.
std::string fromTeammate(unsigned sender, const std::string& text)
{
    return "(hear 12 -30 our " + std::to_string(sender) + " \"" + text + "\")";
}

// An own message carries no direction and no number; the sender has to come from the agent's own
// uniform number.
std::string fromSelf(const std::string& text)
{
    return "(hear 12 self \"" + text + "\")";
}

// Say texts built by the layouts the writers use.
std::string pass(char kind, Point position, float speed, float direction, unsigned receiver)
{
    std::string text;
    bool written = false;
    // A kind other than the two compared here is written as a through pass.
    if (kind == SayLayout::KIND_BEFORE_PASS)
        written = SayLayout::writeBeforePass(position, speed, direction, receiver, text);
    else if (kind == SayLayout::KIND_BEFORE_PASS_RELATED)
        written = SayLayout::writeBeforePassRelated(position, speed, direction, receiver, text);
    else
        written = SayLayout::writeBeforeThroughPass(position, speed, direction, receiver, text);
    // An EXPECT is used because ASSERT cannot stand in a function that returns a value. If the
    // writer refuses its arguments, the test is marked as failed and goes on with whatever text
    // there is.
    EXPECT_TRUE(written);
    return text;
}

std::string routine(Point ball, float speed, float direction, unsigned interceptNum,
                    bool senderCanKick, unsigned planStatus)
{
    std::string text;
    EXPECT_TRUE(SayLayout::writeRoutineBall(ball, speed, direction, interceptNum, senderCanKick,
                                            planStatus, text));
    return text;
}

std::string radar(const std::vector<SayRadarObject>& objects)
{
    // Object indices run through both teams: 0 to 10 are our numbers 1 to 11, and 11 to 21 are the
    // opponents'.
    std::string text;
    EXPECT_TRUE(SayLayout::writeRadar(objects.data(), static_cast<unsigned>(objects.size()), text));
    return text;
}

std::string plan(const std::vector<Vector>& vectors)
{
    std::string text;
    EXPECT_TRUE(SayLayout::writePlanFive(vectors, text));
    return text;
}

Vector polar(float magnitude, float direction)
{
    // Lets a vector given by length and angle be written inside the braces of a plan.
    Vector v;
    v.setAsPolar(magnitude, direction);
    return v;
}

// Three characters holding any number up to 73^3 - 1, as no writer would send it.
std::string rawField(unsigned v)
{
    // The lowest digit comes first. With base 73, 238365 becomes the digits 20, 53 and 44, because
    // 20 + 53 * 73 + 44 * 5329 gives 238365 again.
    std::string field;
    for (int k = 0; k < 3; ++k, v /= SayEncoding::BASE)
        field += SayEncoding::sayCodeKey[v % SayEncoding::BASE];
    return field;
}

char digit(unsigned n)
{
    // Looks the character up directly, so n must be below SayEncoding::BASE.
    return SayEncoding::sayCodeKey[n];
}

// Everything a say handler may change, as text, so that a difference prints.
std::string stateOf(const WorldModel& wm)
{
    // The heard header is not printed, because even a rejected message may store it; tests check
    // it separately. Our half players and the quarter players are not printed either.
    std::string text;
    // One buffer serves all lines; snprintf cuts a longer line instead of writing past the end.
    char line[256];
    const auto object = [&](const char* name, unsigned i, const Player& p) {
        std::snprintf(line, sizeof line, "%s%u pos(%.4f,%.4f) vel(%.4f,%.4f) dev %.3f/%.3f see %u m%d\n",
                      name, i, p.getPos().getX(), p.getPos().getY(), p.getVel().getX(),
                      p.getVel().getY(), p.getPosDeviation(), p.getValidPosDeviation(),
                      p.getSeeTime(), static_cast<int>(p.getModel()));
        text += line;
    };
    const Ball& ball = wm.getBall();
    std::snprintf(line, sizeof line, "ball pos(%.4f,%.4f) vel(%.4f,%.4f) dev %.3f/%.3f\n",
                  ball.getPos().getX(), ball.getPos().getY(), ball.getVel().getX(),
                  ball.getVel().getY(), ball.getPosDeviation(), ball.getValidPosDeviation());
    text += line;
    object("body", 0, wm.getBody());
    for (unsigned i = 0; i < WorldModel::TEAM_SIZE; ++i)
    {
        // Full players are labeled by uniform number, half players further down by slot index.
        object("ourF", i + 1, wm.getFullPlayer(TI_TMM, i));
        object("oppF", i + 1, wm.getFullPlayer(TI_OPP, i));
    }
    for (unsigned i = 0; i < WorldModel::HALF_PLAYERS_PER_TEAM; ++i)
        object("oppH", i, wm.getHalfPlayer(TI_OPP, i));
    // The word "sender" divides the text: objects stand before it, heard values after it. Tests
    // that expect only the objects to stay the same cut at its first occurrence, so no object
    // label may contain that word.
    std::snprintf(line, sizeof line,
                  "sender %u intercept %u planStatus %d/%u suggest %u@%u %.3f %.3f %.3f "
                  "freeKick %u@%u plan '%s'@%u from %u\n",
                  wm.getHearedSender(), wm.getHearedInterceptNum(), wm.getHearedPlanStatus(),
                  wm.getPlanStatusSender(), wm.getHearedSuggestPassNum(),
                  wm.getHearedSuggestPassTime(), wm.getHearedSuggestPassDir(),
                  wm.getHearedSuggestPassSpeed(), wm.getHearedSuggestPassWeight(),
                  wm.getFreeKickAdvicerSayNumber(), wm.getFreeKickAdvicerSayCycle(),
                  wm.getHearedPlanInfo().c_str(), wm.getHearedPlanTime(), wm.getHearedPlanSender());
    text += line;
    // The pointer is null while no through pass is known. The line is then missing, so gaining or
    // losing the point also shows as a difference.
    if (const Vector* through = wm.getHeardThroughPassPos())
    {
        std::snprintf(line, sizeof line, "through (%.4f,%.4f)\n", through->getX(), through->getY());
        text += line;
    }
    text += "viewParts";
    for (unsigned j = 0; j < WorldModel::VIEW_PART_COUNT; ++j)
        text += " " + std::to_string(wm.getViewPartCycle(j));
    return text;
}

// The agent wears number 1 on the left, stands at the origin facing 0 degrees; the world
// model's clock stands at 10, well after any referee message.
class TeammateSayTest : public WorldModelTest
{
protected:
    static constexpr unsigned NOW = 10;

    void SetUp() override
    {
        WorldModelTest::SetUp();
        prepareScene();
    }

    // Kept apart from SetUp so that tests which build a new model for each case can repeat it.
    void prepareScene()
    {
        wm->setCurTime(NOW);
        placeBody(Point(0.0f, 0.0f), 0.0f, 0.0f);
    }

    // The ball at `pos`, known with deviation `deviation`, seen with `seeDeviation`.
    void placeBall(Point pos, float deviation, float seeDeviation)
    {
        // The ball carries two deviations: how well its position is known by now, and how well it
        // was last seen. Radar use depends on the first, acceptance of routine reports on the
        // second, so tests set them separately.
        placePlayer(wm->setBall(), pos, deviation, NOW);
        wm->setBall().setSeePosDeviation(seeDeviation);
    }

    void placeTeammate(unsigned number, Point pos, float deviation = 1.0f)
    {
        // Dated one cycle back, and opponents three, so a record that a message refreshes can be
        // told by its see time of NOW.
        placePlayer(wm->setFullPlayer(TI_TMM, number - 1), pos, deviation, NOW - 1);
    }

    void placeOpponent(unsigned number, Point pos, float deviation = 1.0f)
    {
        placePlayer(wm->setFullPlayer(TI_OPP, number - 1), pos, deviation, NOW - 3);
    }

    const Ball& ball() const { return wm->getBall(); }
};

void expectAt(const Object& object, float x, float y, const char* what)
{
    EXPECT_NEAR(object.getPos().getX(), x, 1e-3f) << what;
    EXPECT_NEAR(object.getPos().getY(), y, 1e-3f) << what;
}

// Compares the angle as a plain number, so the expected direction must be in the range that
// getDirection returns: a pass said at 300 degrees is expected at -60.
void expectVelocity(const Object& object, float speed, float direction, const char* what)
{
    EXPECT_NEAR(object.getVel().getMagnitude(), speed, 1e-3f) << what;
    EXPECT_NEAR(object.getVel().getDirection(), direction, 1e-2f) << what;
}

// The literal pins down the characters on the wire. A writer and a reader that changed together
// would still agree with each other, but not with this text.
TEST_F(TeammateSayTest, BeforePassMovesTheBallAndAgreesTheInterceptNumber)
{
    // The ball is known well here and yet gets replaced: for an announced pass the quality of our
    // own knowledge does not matter, unlike for a routine report.
    placeBall(Point(10.0f, 10.0f), 0.5f, 0.5f);

    ASSERT_TRUE(feedHear("(hear 12 -30 our 2 \"AdxhgHE7\")"));

    EXPECT_EQ(wm->getHearedHeader(), 'A');
    EXPECT_EQ(wm->getHearedSender(), 2u);
    EXPECT_EQ(wm->getHearedInterceptNum(), 7u);
    expectAt(ball(), 0.0f, 0.0f, "ball");
    expectVelocity(ball(), 1.5f, 90.0f, "ball");
    EXPECT_TRUE(ball().isValid());
}

// The position in this kind is an offset from the receiver, so it can only be used while the
// receiver's own place is known.
TEST_F(TeammateSayTest, RelatedPassPlacesTheBallFromTheReceiverOrLeavesIt)
{
    struct Case
    {
        const char* name;
        unsigned receiver;        // as said: a block number is the teammate + 11
        bool teammateThreeValid;
        bool ballMoves;
    };
    // Number 14 stands for teammate 14 - 11 = 3 when the ball is placed, but the intercept number
    // is kept as said, 14. Receiver 0 gives no player to measure from.
    const Case cases[] = {
        {"receiver 3", 3, true, true},
        {"block number 14 names teammate 3", 14, true, true},
        {"receiver not known well", 3, false, false},
        {"no receiver", 0, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        makeWorldModel(SIDE_LEFT, 1);
        prepareScene();
        placeBall(Point(-20.0f, 10.0f), 0.5f, 0.5f);
        // A deviation of 12 makes the receiver's record invalid while its coordinates are still
        // there.
        placeTeammate(3, Point(5.0f, -5.0f), c.teammateThreeValid ? 1.0f : 12.0f);

        ASSERT_TRUE(feedHear(fromTeammate(4, pass('B', Point(1.0f, 2.0f), 1.0f, 46.0f, c.receiver))));

        EXPECT_EQ(wm->getHearedHeader(), 'B');
        EXPECT_EQ(wm->getHearedSender(), 4u);
        // Header, sender and receiver are taken over even when the ball cannot be placed.
        EXPECT_EQ(wm->getHearedInterceptNum(), c.receiver);
        if (c.ballMoves)
        {
            // Teammate 3 at (5, -5) plus the offset (1, 2).
            expectAt(ball(), 6.0f, -3.0f, c.name);
            expectVelocity(ball(), 1.0f, 46.0f, c.name);
        }
        else
            expectAt(ball(), -20.0f, 10.0f, c.name);
    }
}

TEST_F(TeammateSayTest, SuggestedPassChangesOnlyTheSuggestionAndTheSender)
{
    // The seen deviation of 5 lets the routine report below be accepted, including its intercept
    // number.
    placeBall(Point(20.0f, 10.0f), 5.0f, 5.0f);
    // A routine report first gives an intercept number and a plan status to keep.
    ASSERT_TRUE(feedHear(fromTeammate(3, routine(Point(21.0f, 10.0f), 0.5f, 10.0f, 6, false, 4))));
    ASSERT_EQ(wm->getHearedInterceptNum(), 6u);
    // Read after the routine report, which has moved the ball, so the comparison at the end
    // concerns the suggestion alone.
    const Vector ballPos = ball().getPos();

    std::string text;
    ASSERT_TRUE(SayLayout::writeSuggestPass(2.0f, 120.0f, 50.0f, 9, text));
    ASSERT_TRUE(feedHear(fromTeammate(5, text)));

    EXPECT_EQ(wm->getHearedHeader(), 'C');
    EXPECT_EQ(wm->getHearedSender(), 5u);
    EXPECT_EQ(wm->getHearedSuggestPassNum(), 9u);
    EXPECT_NEAR(wm->getHearedSuggestPassSpeed(), 2.0f, 1e-3f);
    // The tolerance is wider than for the speed, because the direction loses more precision in its
    // encoding.
    EXPECT_NEAR(wm->getHearedSuggestPassDir(), 120.0f, 0.3f);
    EXPECT_NEAR(wm->getHearedSuggestPassWeight(), 50.0f, 1e-2f);
    EXPECT_EQ(wm->getHearedSuggestPassTime(), NOW);
    EXPECT_EQ(wm->getHearedInterceptNum(), 6u);
    EXPECT_EQ(wm->getHearedPlanStatus(), 4);
    expectAt(ball(), ballPos.getX(), ballPos.getY(), "ball");
}

// The sender appears in the log line only; the heard sender stays at 0, its value in a model that
// has heard nobody.
TEST_F(TeammateSayTest, FreeKickAdviceIsStoredAndLoggedWithoutTheSender)
{
    MainLogCapture log;
    ASSERT_TRUE(feedHear(fromTeammate(6, "F5")));

    EXPECT_EQ(wm->getHearedHeader(), 'F');
    EXPECT_EQ(wm->getFreeKickAdvicerSayNumber(), 5u);
    EXPECT_EQ(wm->getFreeKickAdvicerSayCycle(), NOW);
    EXPECT_EQ(wm->getHearedSender(), 0u);
    EXPECT_TRUE(log.contains("WorldModel::freeKickAdvicerHear sender=6 adviceNumber=5\n"))
        << log.str();
}

// The point is where the pass is meant to go, so it is stored on its own and the ball keeps its
// place. Of two messages, the later one replaces point, receiver and velocity.
TEST_F(TeammateSayTest, ThroughPassKeepsTheLastPointAndTakesOnlyTheBallsVelocity)
{
    placeBall(Point(-5.0f, 3.0f), 0.5f, 0.5f);

    ASSERT_TRUE(feedHear(fromTeammate(7, pass('T', Point(30.0f, 20.0f), 2.0f, 10.0f, 9))));
    ASSERT_TRUE(feedHear(fromTeammate(8, pass('T', Point(25.0f, -12.0f), 1.8f, 300.0f, 11))));

    EXPECT_EQ(wm->getHearedHeader(), 'T');
    EXPECT_EQ(wm->getHearedSender(), 8u);
    EXPECT_EQ(wm->getHearedInterceptNum(), 11u);
    ASSERT_NE(wm->getHeardThroughPassPos(), nullptr);
    EXPECT_NEAR(wm->getHeardThroughPassPos()->getX(), 25.0f, 1e-3f);
    EXPECT_NEAR(wm->getHeardThroughPassPos()->getY(), -12.0f, 1e-3f);
    expectAt(ball(), -5.0f, 3.0f, "ball stays where the agent knows it");
    expectVelocity(ball(), 1.8f, -60.0f, "ball");

    // The heard point lasts only until the next sense body update, which clears it.
    wm->updateAfterSenseBody();
    EXPECT_EQ(wm->getHeardThroughPassPos(), nullptr);
}

TEST_F(TeammateSayTest, RoutineBallFromAKickingTeammateMovesBallAndTeammateOutsideOurReach)
{
    // Whether the ball is in our reach is judged by where the agent knows it before the message,
    // here (10, 10). The reported place is the agent's own position, and the report is accepted
    // all the same.
    placeBall(Point(10.0f, 10.0f), 0.5f, 0.5f);
    placeTeammate(2, Point(12.0f, 12.0f));

    // Intercept number 3 of a sender that can kick: the number character is 3 + 35.
    ASSERT_TRUE(feedHear("(hear 12 -30 our 2 \"ZdxhgHEC0\")"));

    EXPECT_EQ(wm->getHearedHeader(), 'Z');
    EXPECT_EQ(wm->getHearedInterceptNum(), 3u);
    EXPECT_EQ(wm->getHearedSender(), 2u);
    EXPECT_EQ(wm->getPlanStatusSender(), 2u);
    EXPECT_EQ(wm->getHearedPlanStatus(), 0);
    expectAt(ball(), 0.0f, 0.0f, "ball");
    expectVelocity(ball(), 1.5f, 90.0f, "ball");
    // A sender that can kick must be at the ball, so its record takes over the ball's position and
    // velocity.
    expectAt(wm->getFullPlayer(TI_TMM, 1), 0.0f, 0.0f, "teammate 2");
    expectVelocity(wm->getFullPlayer(TI_TMM, 1), 1.5f, 90.0f, "teammate 2");
}

// A report is refused while the ball is within our reach. Outside it, a sender that can kick is
// believed even when we see the ball well, whereas one that cannot kick needs our view to be poor
// and heard updates to be permitted.
TEST_F(TeammateSayTest, RoutineBallUpdatesTheBallOnlyWhenOurOwnKnowledgeIsPoor)
{
    struct Case
    {
        const char* name;
        bool senderCanKick;
        float seeDeviation;
        Point ballAt;            // the agent stands at the origin
        bool permitted;
        bool ballMoves;
        // The intercept number is accepted or refused together with the ball; 0 is what the new
        // model starts with.
        unsigned interceptNum;   // heard value afterwards
    };
    const Case cases[] = {
        {"can kick, out of our reach", true, 0.5f, Point(10.0f, 0.0f), true, true, 4},
        {"can kick, within our reach", true, 5.0f, Point(0.5f, 0.0f), true, false, 0},
        {"cannot kick, seen poorly, out of reach", false, 5.0f, Point(10.0f, 0.0f), true, true, 4},
        {"cannot kick, seen well", false, 2.0f, Point(10.0f, 0.0f), true, false, 0},
        {"cannot kick, within our reach", false, 5.0f, Point(0.5f, 0.0f), true, false, 0},
        {"cannot kick, heard updates not permitted", false, 5.0f, Point(10.0f, 0.0f), false,
         false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        makeWorldModel(SIDE_LEFT, 1);
        prepareScene();
        placeBall(c.ballAt, 1.0f, c.seeDeviation);
        wm->setBall().setUpdateByHearPermitted(c.permitted);
        placeTeammate(5, Point(20.0f, 20.0f));

        ASSERT_TRUE(feedHear(fromTeammate(5, routine(Point(-7.0f, 4.0f), 0.8f, 180.0f, 4,
                                                     c.senderCanKick, 9))));

        EXPECT_EQ(wm->getHearedInterceptNum(), c.interceptNum);
        // Sender and plan status are stored in every row, whether or not the ball is taken.
        EXPECT_EQ(wm->getHearedSender(), 5u);
        EXPECT_EQ(wm->getPlanStatusSender(), 5u);
        EXPECT_EQ(wm->getHearedPlanStatus(), 9);
        if (c.ballMoves)
            expectAt(ball(), -7.0f, 4.0f, c.name);
        else
            expectAt(ball(), c.ballAt.x, c.ballAt.y, c.name);
        // The teammate moves only if both hold: the ball was accepted and the sender can kick.
        // Otherwise teammate 5 stays at (20, 20).
        const bool teammateMoves = c.ballMoves && c.senderCanKick;
        expectAt(wm->getFullPlayer(TI_TMM, 4), teammateMoves ? -7.0f : 20.0f,
                 teammateMoves ? 4.0f : 20.0f, "teammate 5");
    }
}

// Slot 0 of our full table is the agent's body in this scene, so applying the kicking sender's
// position blindly would move the agent to (5, 5).
TEST_F(TeammateSayTest, RoutineBallNeverMovesTheAgentsOwnRecord)
{
    placeBall(Point(10.0f, 10.0f), 0.5f, 5.0f);
    // A teammate's message that claims our own number (1): the ball is taken, the agent's
    // place stays its own.
    ASSERT_TRUE(feedHear(fromTeammate(1, routine(Point(5.0f, 5.0f), 0.5f, 0.0f, 2, true, 0))));

    expectAt(ball(), 5.0f, 5.0f, "ball");
    expectAt(wm->getBody(), 0.0f, 0.0f, "body");
    EXPECT_EQ(wm->getHearedSender(), 1u);
}

// Radar positions are polar offsets from the ball as the agent knows it. From (3, 0), 2 m at 90
// degrees is (3, 2) and 4.5 m at 180 degrees is (-1.5, 0).
TEST_F(TeammateSayTest, RadarPlacesPlayersAroundTheBallAndCountsAsALook)
{
    MainLogCapture log;
    placeBall(Point(3.0f, 0.0f), 1.0f, 1.0f);

    // Teammate 5 two metres from the ball at 90 degrees, opponent 3 (index 13) 4.5 m at 180.
    ASSERT_TRUE(feedHear(fromTeammate(2, radar({{4, 2.0f, 90.0f}, {13, 4.5f, 180.0f}}))));

    EXPECT_EQ(wm->getHearedHeader(), 'R');
    EXPECT_EQ(wm->getHearedSender(), 2u);
    expectAt(wm->getFullPlayer(TI_TMM, 4), 3.0f, 2.0f, "teammate 5");
    expectAt(wm->getFullPlayer(TI_OPP, 2), -1.5f, 0.0f, "opponent 3");
    EXPECT_TRUE(wm->getFullPlayer(TI_TMM, 4).isValid());
    // Teammate 5 is seen from the agent at about 34 degrees: the 40-degree part.
    for (unsigned j = 0; j < WorldModel::VIEW_PART_COUNT; ++j)
        EXPECT_EQ(wm->getViewPartCycle(j), j == 1 ? 1u : WorldModel::VIEW_PART_CYCLE_MAX) << j;
    const std::vector<std::string> lines = log.lines();
    const std::vector<std::string> expected = {"WorldModel::radarHear",
                                               "\tPlayer 0 ID: 4 Mag: 2.00 Dir: 90.00",
                                               "\tPlayer 1 ID: 13 Mag: 4.50 Dir: 180.00"};
    // The log also holds the object table, so only the radar's own lines are collected and
    // compared, in their order.
    std::vector<std::string> radarLines;
    for (const std::string& line : lines)
        if (line.find("radarHear") != std::string::npos || line.rfind("\tPlayer", 0) == 0)
            radarLines.push_back(line);
    EXPECT_EQ(radarLines, expected) << log.str();
}

// Since every position is added to the ball's, an uncertain or distant ball would misplace all
// players. The preceding test shows acceptance at 3 m with a deviation of 1; here one of the two
// is raised at a time, to 8 m or to 3.5.
TEST_F(TeammateSayTest, RadarIsUsedOnlyWhileTheAgentKnowsTheBallWellAndNearby)
{
    struct Case
    {
        const char* name;
        Point ballAt;
        float deviation;
    };
    const Case cases[] = {
        {"ball 8 m away", Point(8.0f, 0.0f), 1.0f},
        {"ball known poorly", Point(3.0f, 0.0f), 3.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        makeWorldModel(SIDE_LEFT, 1);
        prepareScene();
        placeBall(c.ballAt, c.deviation, c.deviation);
        MainLogCapture log;
        const std::string before = stateOf(*wm);

        ASSERT_TRUE(feedHear(fromTeammate(2, radar({{4, 2.0f, 90.0f}}))));

        // Not even the sender is stored, and the log shows that the message was recognized but
        // none of its objects was read out.
        EXPECT_EQ(stateOf(*wm), before);
        EXPECT_TRUE(log.contains("WorldModel::radarHear"));
        EXPECT_FALSE(log.contains("\tPlayer 0"));
    }
}

TEST_F(TeammateSayTest, RadarSkipsUnknownIndicesAndNeverMovesTheAgent)
{
    placeBall(Point(3.0f, 0.0f), 1.0f, 1.0f);
    // Index 0 is our number 1, the agent itself; index 22 names nobody; then opponent 1.
    std::string text = radar({{0, 2.0f, 90.0f}});
    // Built by hand because the index is out of range: the sum is 238365, which fits into three
    // characters.
    text += rawField(22 * 10800 + 4 * 180 + 45);
    // Appends to the text, so a usable object follows the two that are skipped. Its arrival at (3
    // + 3, 0) shows that a skipped object does not end the reading.
    ASSERT_TRUE(SayEncoding::encodeRadarObject(11, 3.0f, 0.0f, text));

    ASSERT_TRUE(feedHear(fromTeammate(2, text)));

    expectAt(wm->getBody(), 0.0f, 0.0f, "body");
    expectAt(wm->getFullPlayer(TI_OPP, 0), 6.0f, 0.0f, "opponent 1");
    EXPECT_EQ(wm->getHearedSender(), 2u);
    // Neither the agent's own entry nor the opponent counts as a look.
    for (unsigned j = 0; j < WorldModel::VIEW_PART_COUNT; ++j)
        EXPECT_EQ(wm->getViewPartCycle(j), WorldModel::VIEW_PART_CYCLE_MAX) << j;
}

// The agent plays post 4; teammate 6 is nearest to the ball, at (2, 0).
class SayPlanTest : public TeammateSayTest
{
protected:
    // Goes past TeammateSayTest::SetUp to the base, because the model is built again for number 4
    // and prepared only then. One test calls this again for each of its cases, so it must always
    // start from a new model.
    void SetUp() override
    {
        WorldModelTest::SetUp();
        makeWorldModel(SIDE_LEFT, 4);
        prepareScene();
        placeBall(Point(1.5f, 0.0f), 0.5f, 0.5f);
        // Teammate 6 is half a meter from the ball and the agent 1.5 m. The plan's positions are
        // measured from teammate 6, so all expected coordinates start at (2, 0).
        placeTeammate(6, Point(2.0f, 0.0f));
    }

    // An entry with this magnitude means that nobody is given in its place; all five entries are
    // sent in any case.
    static constexpr float ABSENT = SayEncoding::PLAN_ABSENT_MAGNITUDE;

    // Teammate 10 ten metres straight up from teammate 6; an opponent two metres along vector
    // 0's direction; vector 3 an opponent 4 m at 10 degrees, mirrored and turned; 2 and 4 absent.
    std::string fivePlayers() const
    {
        return plan({polar(10.0f, 90.0f), polar(2.0f, 0.0f), polar(ABSENT, 0.0f),
                     polar(4.0f, 10.0f), polar(ABSENT, 0.0f)});
    }
};

// Vector 0 is taken as it is: 10 m at 90 degrees from (2, 0) gives (2, 10). The others are
// mirrored and turned by its direction: an angle of 0 becomes 90 and leads to (2, 2), and an angle
// of 10 becomes 90 - 10 = 80.
TEST_F(SayPlanTest, FivePositionsPlaceTheTeammateOfThePostAndTheOpponents)
{
    MainLogCapture log;
    // Opponent 7 is known near where the plan puts the first opponent.
    placeOpponent(7, Point(2.0f, 2.5f));

    const std::string text = fivePlayers();
    ASSERT_TRUE(feedHear(fromTeammate(6, text)));

    EXPECT_EQ(wm->getHearedPlanInfo(), text);
    EXPECT_EQ(wm->getHearedPlanTime(), NOW);
    EXPECT_EQ(wm->getHearedPlanSender(), 6u);

    const Player& partner = wm->getFullPlayer(TI_TMM, 9);
    expectAt(partner, 2.0f, 10.0f, "teammate 10");
    EXPECT_EQ(partner.getModel(), PM_FULL);
    EXPECT_FLOAT_EQ(partner.getPosDeviation(), 0.5f);
    EXPECT_EQ(partner.getSeeTime(), NOW);

    // The first opponent merged into opponent 7; the second stays a half player.
    const Player& seven = wm->getFullPlayer(TI_OPP, 6);
    expectAt(seven, 2.0f, 2.0f, "opponent 7");
    EXPECT_EQ(seven.getSeeTime(), NOW);
    // Both opponents first receive half slots 0 and 1. Merging empties slot 0 and does not move
    // the second one up.
    EXPECT_FALSE(wm->getHalfPlayer(TI_OPP, 0).isValid());
    const Player& second = wm->getHalfPlayer(TI_OPP, 1);
    EXPECT_TRUE(second.isValid());
    EXPECT_EQ(second.getModel(), PM_HALF);
    expectAt(second, 2.0f + 4.0f * Degree::cos(80.0f), 4.0f * Degree::sin(80.0f), "half 1");
    for (unsigned h = 2; h < WorldModel::HALF_PLAYERS_PER_TEAM; ++h)
        EXPECT_FALSE(wm->getHalfPlayer(TI_OPP, h).isValid()) << h;

    // The places are logged as heard, so the opponent that was merged into number 7 also has its
    // line.
    EXPECT_TRUE(log.contains("Heared Player:(2.00,10.00)\n")) << log.str();
    EXPECT_TRUE(log.contains("Heared Player:(2.00,2.00)\n")) << log.str();
    EXPECT_TRUE(log.contains("Heared Player:(2.69,3.94)\n")) << log.str();
}

// A half record is merged into a full player only if the match is unique from both sides: one full
// player close to it, and no other half record closer to that player.
TEST_F(SayPlanTest, HalfPlayerIsNotMergedWhenTheCandidateIsAmbiguousOrAnotherIsNearer)
{
    struct Case
    {
        const char* name;
        Point secondOpponent;    // opponent 8, besides opponent 7 at (2, 2.5)
        Point knownHalf;         // a half opponent in slot 5, known before
        bool merged;             // the plan's opponent went into opponent 7
        float sevenY;            // opponent 7's y afterwards
    };
    // The plan puts its opponent at (2, 2). With opponents at (2, 2.5) and (2, 1.5), both are 0.5
    // m away and the choice is open. In the last row the known half record at (2, 2.4) is only 0.1
    // m from opponent 7, so that one is merged and the plan's opponent keeps slot 0.
    const Case cases[] = {
        {"one candidate", Point(40.0f, 30.0f), Point(-40.0f, -30.0f), true, 2.0f},
        {"two candidates", Point(2.0f, 1.5f), Point(-40.0f, -30.0f), false, 2.5f},
        // The nearer half record merges instead, when its own turn comes.
        {"a nearer half player", Point(40.0f, 30.0f), Point(2.0f, 2.4f), false, 2.4f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Called directly to give each case a new model, so merged records of the preceding row
        // are gone.
        SetUp();
        placeOpponent(7, Point(2.0f, 2.5f));
        placeOpponent(8, c.secondOpponent);
        Player& known = wm->setHalfPlayer(TI_OPP, 5);
        placePlayer(known, c.knownHalf, 0.5f, NOW - 1);
        // Placing a record does not make it a half player here; the model is set explicitly.
        known.setModel(PM_HALF);

        ASSERT_TRUE(feedHear(fromTeammate(6, plan({polar(10.0f, 90.0f), polar(2.0f, 0.0f),
                                                   polar(ABSENT, 0.0f), polar(ABSENT, 0.0f),
                                                   polar(ABSENT, 0.0f)}))));

        // The plan's opponent went into the first free half slot, 0.
        EXPECT_EQ(wm->getHalfPlayer(TI_OPP, 0).isValid(), !c.merged);
        expectAt(wm->getFullPlayer(TI_OPP, 6), 2.0f, c.sevenY, "opponent 7");
    }
}

TEST_F(SayPlanTest, OpponentsBeyondTheFreeHalfSlotsAreDropped)
{
    for (unsigned h = 0; h < WorldModel::HALF_PLAYERS_PER_TEAM; ++h)
    {
        Player& half = wm->setHalfPlayer(TI_OPP, h);
        // The records stand 3 m apart and far from the plan's positions, and no full opponent is
        // placed, so nothing can merge and free a slot.
        placePlayer(half, Point(-40.0f, -30.0f + 3.0f * static_cast<float>(h)), 0.5f, NOW - 1);
        half.setModel(PM_HALF);
    }
    const std::string before = stateOf(*wm);

    // Vector 0 names nobody but still has a direction of 90 degrees.
    ASSERT_TRUE(feedHear(fromTeammate(6, plan({polar(ABSENT, 90.0f), polar(2.0f, 0.0f),
                                               polar(3.0f, 0.0f), polar(ABSENT, 0.0f),
                                               polar(ABSENT, 0.0f)}))));

    // Only the objects are compared, since the plan's text, time and sender are stored even though
    // its opponents found no slot.
    EXPECT_EQ(stateOf(*wm).substr(0, before.find("sender")), before.substr(0, before.find("sender")));
}

// The same message means a different teammate depending on the agent's own number: 4 and 11 work
// with 10, 3 and 10 work with 11, and 5 and 2 with nobody.
TEST_F(SayPlanTest, VectorZeroPlacesTheTeammateThatThePostWorksWith)
{
    struct Case
    {
        unsigned post;
        unsigned teammate; // 0: nobody
    };
    const Case cases[] = {{4, 10}, {11, 10}, {3, 11}, {10, 11}, {5, 0}, {2, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("post " + std::to_string(c.post));
        makeWorldModel(SIDE_LEFT, c.post);
        prepareScene();
        placeBall(Point(1.5f, 0.0f), 0.5f, 0.5f);
        placeTeammate(6, Point(2.0f, 0.0f));

        ASSERT_TRUE(feedHear(fromTeammate(6, fivePlayers())));

        for (unsigned n = 10; n <= 11; ++n)
        {
            const Player& player = wm->getFullPlayer(TI_TMM, n - 1);
            if (n == c.teammate)
                expectAt(player, 2.0f, 10.0f, "the post's teammate");
            else if (n != c.post)
            {
                EXPECT_FALSE(player.isValid()) << n;
            }
        }
    }
}

TEST_F(SayPlanTest, AbsentVectorZeroPlacesNobody)
{
    // Teammate 10 would be placed for post 4 if the vector were given; here its record stays
    // invalid while the plan itself counts as heard.
    ASSERT_TRUE(feedHear(fromTeammate(6, plan({polar(ABSENT, 90.0f), polar(ABSENT, 0.0f),
                                               polar(ABSENT, 0.0f), polar(ABSENT, 0.0f),
                                               polar(ABSENT, 0.0f)}))));

    EXPECT_FALSE(wm->getFullPlayer(TI_TMM, 9).isValid());
    EXPECT_EQ(wm->getHearedPlanSender(), 6u);
}

// The text is kept whole, with its kind character, and no player or ball is moved.
TEST_F(SayPlanTest, OtherPlanKindsKeepOnlyTheirText)
{
    const std::string before = stateOf(*wm);

    ASSERT_TRUE(feedHear(fromTeammate(5, "Xq(7)")));

    EXPECT_EQ(wm->getHearedHeader(), 'X');
    EXPECT_EQ(wm->getHearedPlanInfo(), "Xq(7)");
    EXPECT_EQ(wm->getHearedPlanTime(), NOW);
    EXPECT_EQ(wm->getHearedPlanSender(), 5u);
    EXPECT_EQ(stateOf(*wm).substr(0, before.find("sender")), before.substr(0, before.find("sender")));

    ASSERT_TRUE(feedHear(fromTeammate(5, "cabc")));
    EXPECT_EQ(wm->getHearedHeader(), 'c');
    EXPECT_EQ(wm->getHearedPlanInfo(), "cabc");

    // The next hear of another kind empties the plan text again.
    ASSERT_TRUE(feedHear("(hear 12 -30 our 2 \"AdxhgHE7\")"));
    EXPECT_EQ(wm->getHearedPlanInfo(), "");
}

// The agent knows the ball itself when it passes, so its own message only settles who is to
// receive. The sender becomes its own number, 8.
TEST_F(TeammateSayTest, OwnPassMessageSetsHeaderSenderAndInterceptNumberOnly)
{
    makeWorldModel(SIDE_LEFT, 8);
    prepareScene();
    placeBall(Point(10.0f, 10.0f), 0.5f, 0.5f);
    const std::string before = stateOf(*wm);

    ASSERT_TRUE(feedHear(fromSelf("AdxhgHE7")));

    EXPECT_EQ(wm->getHearedHeader(), 'A');
    EXPECT_EQ(wm->getHearedSender(), 8u);
    EXPECT_EQ(wm->getHearedInterceptNum(), 7u);
    expectAt(ball(), 10.0f, 10.0f, "ball");

    ASSERT_TRUE(feedHear(fromSelf(pass('B', Point(1.0f, 1.0f), 1.0f, 0.0f, 14))));
    EXPECT_EQ(wm->getHearedHeader(), 'B');
    EXPECT_EQ(wm->getHearedInterceptNum(), 14u);

    // The agent's own routine message is ignored.
    ASSERT_TRUE(feedHear(fromSelf("ZdxhgHE30")));
    // Header and sender return to 0 although the message is not used, so no value of the preceding
    // own pass remains there.
    EXPECT_EQ(wm->getHearedHeader(), 0);
    EXPECT_EQ(wm->getHearedSender(), 0u);
    EXPECT_EQ(stateOf(*wm).substr(0, before.find("sender")), before.substr(0, before.find("sender")));
}

// The scene would let every one of these messages take effect without the referee's call. Passes
// and suggestions from teammates are still applied; advice, radar, routine reports and own passes
// are not.
TEST_F(TeammateSayTest, RightAfterARefereeMessageSomeKindsAreOnlyLogged)
{
    struct Case
    {
        const char* name;
        std::string hear;
        bool applied;
    };
    const Case cases[] = {
        {"free kick advice", fromTeammate(2, "F5"), false},
        {"radar", fromTeammate(2, radar({{4, 2.0f, 90.0f}})), false},
        {"routine ball", fromTeammate(2, "ZdxhgHEC0"), false},
        {"own pass", fromSelf("AdxhgHE7"), false},
        {"teammate's pass", fromTeammate(2, "AdxhgHE7"), true},
        {"suggested pass", fromTeammate(2, "CgHEAAA9"), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        makeWorldModel(SIDE_LEFT, 1);
        prepareScene();
        placeBall(Point(3.0f, 0.0f), 1.0f, 5.0f);
        ASSERT_TRUE(feedHear("(hear 10 referee play_on)"));
        // Puts the clock just one cycle after the referee's message at 10.
        wm->setCurTime(NOW + 1);
        // Taken after the referee's message, so changes made by that message itself are not
        // counted.
        const std::string before = stateOf(*wm);
        MainLogCapture log;

        ASSERT_TRUE(feedHear(c.hear));

        EXPECT_EQ(stateOf(*wm) != before, c.applied);
        // Every teammate message logs the object table; the agent's own does not.
        EXPECT_EQ(log.contains("Ball Pos("), c.hear.find(" our ") != std::string::npos);
    }
}

TEST_F(TeammateSayTest, CapturedShortPassMessageKeepsOnlyItsKind)
{
    placeBall(Point(10.0f, 10.0f), 0.5f, 0.5f);
    // The unchanged state includes the sender, so a text too short for its kind does not even
    // record who spoke.
    const std::string before = stateOf(*wm);

    // As a teammate of the recorded server run said it: too short for a pass.
    ASSERT_TRUE(feedHear("(hear 6 -123 our 2 \"Abc12\")"));

    EXPECT_EQ(wm->getHearedHeader(), 'A');
    EXPECT_EQ(stateOf(*wm), before);
}

// Each row is a malformed or out-of-range message beside a well-formed one of its kind; the
// scene is one in which the well-formed message changes the model.
TEST_F(TeammateSayTest, MalformedOrOutOfRangeMessagesChangeNothing)
{
    struct Case
    {
        const char* name;
        std::string bad;
        std::string good;
        // The kind is stored before the rest is checked, so a teammate's bad message still leaves
        // its first character. For an empty text this is the closing quote, and a rejected own
        // message leaves 0.
        char header; // stored for the bad message
    };
    const std::string passText = "AdxhgHE7";
    // The bad radar row cuts this after the kind and one object of three characters. Its first
    // object is thus readable, but one bad object rejects the whole message.
    const std::string radarText = radar({{4, 2.0f, 90.0f}, {13, 4.5f, 180.0f}});
    const std::string planText = plan({polar(10.0f, 90.0f), polar(2.0f, 0.0f),
                                       polar(4.0f, 10.0f), polar(4.0f, 20.0f), polar(1.0f, 0.0f)});
    // Receivers reach 11 + 11 = 22, so 23 is the first one out of range. Ordinary passes and
    // routine reports also accept numbers shifted by 35, which makes 35 + 23 = 58 too large and
    // leaves 34 in the gap between both ranges. Related and through passes know no shift.
    // Suggested receivers and advice must lie from 1 to 11.
    const Case cases[] = {
        {"pass too short", fromTeammate(2, "AdxhgHE"), fromTeammate(2, passText), 'A'},
        {"pass with a character outside the alphabet", fromTeammate(2, "Adx!gHE7"),
         fromTeammate(2, passText), 'A'},
        {"pass receiver 23", fromTeammate(2, std::string("AdxhgHE") + digit(23)),
         fromTeammate(2, passText), 'A'},
        {"pass receiver 72", fromTeammate(2, "AdxhgHE_"), fromTeammate(2, passText), 'A'},
        {"tackled pass receiver 23", fromTeammate(2, std::string("AdxhgHE") + digit(35 + 23)),
         fromTeammate(2, passText), 'A'},
        {"related pass receiver 3 shifted as a tackle", fromTeammate(2, std::string("BdxhgHE") + digit(35 + 3)),
         fromTeammate(2, "BdxhgHE3"), 'B'},
        {"related pass receiver 23", fromTeammate(2, std::string("BdxhgHE") + digit(23)),
         fromTeammate(2, "BdxhgHE3"), 'B'},
        {"through pass receiver 35", fromTeammate(2, std::string("TdxhgHE") + digit(35)),
         fromTeammate(2, "TdxhgHE9"), 'T'},
        {"through pass too short", fromTeammate(2, "Tdxh"), fromTeammate(2, "TdxhgHE9"), 'T'},
        {"suggested receiver 0", fromTeammate(2, "CgHEAAA0"), fromTeammate(2, "CgHEAAA9"), 'C'},
        {"suggested receiver 12", fromTeammate(2, std::string("CgHEAAA") + digit(12)),
         fromTeammate(2, "CgHEAAA9"), 'C'},
        {"suggested weight with a bad character", fromTeammate(2, "CgHEA#A9"),
         fromTeammate(2, "CgHEAAA9"), 'C'},
        {"free kick advice 0", fromTeammate(2, "F0"), fromTeammate(2, "F5"), 'F'},
        {"free kick advice 12", fromTeammate(2, std::string("F") + digit(12)),
         fromTeammate(2, "F5"), 'F'},
        {"free kick advice missing", fromTeammate(2, "F"), fromTeammate(2, "F5"), 'F'},
        {"free kick advice outside the alphabet", fromTeammate(2, "F="), fromTeammate(2, "F5"),
         'F'},
        {"routine intercept number 23", fromTeammate(2, std::string("ZdxhgHE") + digit(23) + "0"),
         fromTeammate(2, "ZdxhgHE30"), 'Z'},
        {"routine intercept number 34", fromTeammate(2, std::string("ZdxhgHE") + digit(34) + "0"),
         fromTeammate(2, "ZdxhgHE30"), 'Z'},
        {"routine kicking intercept number 23",
         fromTeammate(2, std::string("ZdxhgHE") + digit(35 + 23) + "0"),
         fromTeammate(2, "ZdxhgHEC0"), 'Z'},
        {"routine without plan status", fromTeammate(2, "ZdxhgHE3"),
         fromTeammate(2, "ZdxhgHE30"), 'Z'},
        {"routine plan status outside the alphabet", fromTeammate(2, "ZdxhgHE3!"),
         fromTeammate(2, "ZdxhgHE30"), 'Z'},
        {"radar without objects", fromTeammate(2, "R"), fromTeammate(2, radarText), 'R'},
        {"radar with a bad second object", fromTeammate(2, radarText.substr(0, 4) + "a@b"),
         fromTeammate(2, radarText), 'R'},
        {"plan too short", fromTeammate(2, planText.substr(0, 9)), fromTeammate(2, planText),
         'W'},
        {"plan with a digit beyond base 72", fromTeammate(2, "W_" + planText.substr(2)),
         fromTeammate(2, planText), 'W'},
        {"unknown kind", fromTeammate(2, "QdxhgHE7"), fromTeammate(2, passText), 'Q'},
        {"empty text", fromTeammate(2, ""), fromTeammate(2, passText), '"'},
        {"own pass receiver 23", fromSelf(std::string("AdxhgHE") + digit(23)),
         fromSelf(passText), 0},
        {"own pass too short", fromSelf("Abc12"), fromSelf(passText), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        makeWorldModel(SIDE_LEFT, 4);
        prepareScene();
        // One scene has to suit all kinds: the ball is near and known well for radar but seen
        // poorly for routine reports, teammate 3 serves the related pass, and teammate 6 is the
        // start of the plan.
        placeBall(Point(3.0f, 0.0f), 1.0f, 5.0f);
        placeTeammate(3, Point(5.0f, -5.0f));
        placeTeammate(6, Point(2.0f, 0.0f));
        const std::string before = stateOf(*wm);

        // feedHear succeeds for bad texts too: the hear message itself is well formed, and only
        // the say text inside it is refused.
        ASSERT_TRUE(feedHear(c.bad)) << c.bad;
        EXPECT_EQ(wm->getHearedHeader(), c.header);
        EXPECT_EQ(stateOf(*wm), before) << c.bad;

        ASSERT_TRUE(feedHear(c.good)) << c.good;
        // Guards the row against proving nothing: if the scene blocked this kind anyway, the
        // unchanged state above would say nothing about the malformed text.
        EXPECT_NE(stateOf(*wm), before) << "the well-formed message changes nothing: " << c.good;
    }
}

// Texts of every kind and of any length up to beyond the longest layout, made of say
// characters mixed with others, never lead to a number out of its range.
TEST_F(TeammateSayTest, ArbitraryTextsKeepEveryHeardNumberInRange)
{
    const std::string kinds = "ABCFRTWXcZQ";
    const std::string others = "\"!# @=[]";
    // A fixed start value makes every run produce the same texts, so a failure can be repeated.
    unsigned seed = 12345;
    const auto next = [&seed]() {
        // Unsigned arithmetic wraps around by definition. The result is taken from the upper bits
        // because the lowest bits of such a generator repeat after very few steps.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fffu;
    };
    placeBall(Point(3.0f, 0.0f), 1.0f, 5.0f);
    placeTeammate(6, Point(2.0f, 0.0f));
    // The model is not rebuilt between the 11 * 15 * 40 = 6600 texts, so values left by earlier
    // messages are checked along with the new ones.
    for (char kind : kinds)
        for (unsigned length = 0; length <= 14; ++length)
            for (int sample = 0; sample < 40; ++sample)
            {
                // The handlers are called without the parser here, so the text must bring its own
                // opening quote. The length does not count the kind.
                std::string text = "\"";
                text += kind;
                // About one character in eight comes from outside the say alphabet. This leaves
                // many short texts entirely readable, so both the range checks and the character
                // checks are reached.
                for (unsigned i = 0; i < length; ++i)
                    text += next() % 8 == 0 ? others[next() % others.size()]
                                            : SayEncoding::sayCodeKey[next() % SayEncoding::BASE];
                // About one text in four lacks its closing quote, so a handler may not rely on
                // finding one.
                if (next() % 4 != 0)
                    text += '"';
                wm->teammateHear(-30.0f, 1 + next() % 11, text);
                wm->selfHear(text);
                // The numbers are unsigned, so an upper bound is enough. The first failure ends
                // the test and prints the text that caused it.
                ASSERT_LE(wm->getHearedInterceptNum(), TeammateSayHandler::MAX_INTERCEPT_NUM) << text;
                ASSERT_LE(wm->getHearedSuggestPassNum(), WorldModel::TEAM_SIZE) << text;
                ASSERT_LE(wm->getFreeKickAdvicerSayNumber(), WorldModel::TEAM_SIZE) << text;
            }
}

} // namespace
