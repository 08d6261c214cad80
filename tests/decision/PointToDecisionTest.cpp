/*
 * Checks when an agent points its arm at a spot, and with which distance and direction. Each test
 * but the silent one feeds the world model a pass message from teammate 4, written directly or
 * composed by a SayDecision; decide then produces a PointToCommand for a through pass that names
 * the agent and an EmptyCommand otherwise. A PointToDecision works on the world model it was built
 * with, so a test that changes the model builds the decision afterwards.
 */
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "HeadSayScene.h"
#include "decision/PointToDecision.h"
#include "decision/SayDecision.h"
#include "foundation/Degree.h"
#include "protocol/EmptyCommand.h"
#include "protocol/KickCommand.h"
#include "protocol/PointToCommand.h"
#include "protocol/SayCommand.h"
#include "protocol/SayLayout.h"

using headsaytest::HeadSayScene;

namespace
{

constexpr unsigned NOW = 50;

class PointToDecisionTest : public HeadSayScene
{
protected:
    void SetUp() override
    {
        HeadSayScene::SetUp();
        useAgent(9);
        wm->setCurTime(NOW);
        SetUpScene(Point(0.0f, 0.0f), 0.0f);
        pointTo = std::make_unique<PointToDecision>(wm.get());
    }

    // Teammate 4 says `kind` naming `receiver` with the point (x, y).
    void hearPass(char kind, unsigned receiver, float x, float y)
    {
        std::string text;
        // 'T' picks the through pass here, and any other kind is written as a direct pass. A
        // failed assertion returns only from this helper, so the calling test still runs on.
        if (kind == SayLayout::KIND_BEFORE_THROUGH_PASS)
            ASSERT_TRUE(SayLayout::writeBeforeThroughPass(Point(x, y), 1.0f, 0.0f, receiver, text));
        else
            ASSERT_TRUE(SayLayout::writeBeforePass(Point(x, y), 1.0f, 0.0f, receiver, text));
        ASSERT_TRUE(feedHear(fromTeammate(4, text)));
    }

    // Null both when no command is held and when the command is an EmptyCommand. The decision
    // keeps ownership, so the pointer must not be used after the next decide.
    const PointToCommand* pointing() const
    {
        return dynamic_cast<const PointToCommand*>(pointTo->peekPointToCommand());
    }

    std::unique_ptr<PointToDecision> pointTo;
};

struct PointCase
{
    const char* name;
    char kind;
    unsigned receiver;
    Point point;
    // When false, distance and direction are not read.
    bool points;
    float distance;
    float direction; // relative to the head, degrees
};

TEST_F(PointToDecisionTest, PointsOnlyAtAThroughPassMeantForTheAgent)
{
    // With the head at 0 degrees, (10, 10) lies sqrt(100 + 100) = 14.14 away at 45 degrees;
    // positive y is to the left.
    const PointCase cases[] = {
        {"through pass for the agent, straight ahead", 'T', 9, Point(30.0f, 0.0f), true, 30.0f, 0.0f},
        {"through pass for the agent, ahead left", 'T', 9, Point(10.0f, 10.0f), true,
         std::sqrt(200.0f), 45.0f},
        {"through pass for another teammate", 'T', 5, Point(30.0f, 0.0f), false, 0.0f, 0.0f},
        {"direct pass for the agent", 'A', 9, Point(30.0f, 0.0f), false, 0.0f, 0.0f},
    };
    for (const PointCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        useAgent(9);
        wm->setCurTime(NOW);
        SetUpScene(Point(0.0f, 0.0f), 0.0f);
        // Built after useAgent for this case; the fixture's pointTo belongs to the setup made in
        // SetUp.
        PointToDecision decision(wm.get());
        hearPass(c.kind, c.receiver, c.point.x, c.point.y);
        decision.decide(nullptr);
        const Command* command = decision.peekPointToCommand();
        ASSERT_NE(command, nullptr);
        // The creator is checked before the branch because the EmptyCommand has to carry it as
        // well.
        EXPECT_EQ(command->getCreator(), AT_POINT_TO_DECISION);
        const auto* point = dynamic_cast<const PointToCommand*>(command);
        if (!c.points)
        {
            EXPECT_EQ(point, nullptr);
            EXPECT_NE(dynamic_cast<const EmptyCommand*>(command), nullptr);
            EXPECT_EQ(command->toString(), "");
            continue;
        }
        ASSERT_NE(point, nullptr);
        EXPECT_NEAR(point->getDist(), c.distance, 1e-3f);
        EXPECT_NEAR(point->getDir(), c.direction, 1e-3f);
    }
}

TEST_F(PointToDecisionTest, DirectionIsRelativeToTheHeadAndNotNormalised)
{
    Body& body = wm->setBody();
    body.setHeadDir(170.0f);
    body.setBodyDir(170.0f);
    // The message makes the agent the receiver of a through pass. Its own point (30, 0) is
    // overwritten below, so it has to be heard first.
    hearPass('T', 9, 30.0f, 0.0f);
    // The point in the global direction -170, 20 away.
    Vector at;
    at.setAsPolar(20.0f, -170.0f);
    wm->setHeardThroughPassPos(at.getX(), at.getY());
    pointTo->decide(nullptr);
    ASSERT_NE(pointing(), nullptr);
    // -170 - 170 = -340, which is not wrapped to 20. The command text shows the same angle with
    // its sign turned: 340.00.
    EXPECT_NEAR(pointing()->getDir(), -340.0f, 1e-3f);
    EXPECT_NEAR(pointing()->getDist(), 20.0f, 1e-3f);
    EXPECT_EQ(pointing()->toString(), "(pointto 20.00 340.00)");
}

TEST_F(PointToDecisionTest, NothingHeardPointsAtNothing)
{
    pointTo->decide(nullptr);
    EXPECT_EQ(pointing(), nullptr);
    std::unique_ptr<Command> command = pointTo->getPointToCommand();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getCreator(), AT_POINT_TO_DECISION);
    // getPointToCommand gave the command away, so nothing is left to peek at.
    EXPECT_EQ(pointTo->peekPointToCommand(), nullptr);
}

TEST_F(PointToDecisionTest, ThroughPassSaidByATeammateMakesTheReceiverPoint)
{
    // Teammate 4 (the speaker) kicks a through pass for number 9 towards (30, -10).
    std::unique_ptr<WorldModel> hearer = takeAndMakeAnother(4);
    // From here wm is the speaker's model, while hearer holds the one SetUp prepared for number 9.
    wm->setCurTime(NOW);
    SetUpScene(Point(0.0f, 0.0f), 0.0f);
    placeSeenBall(Point(0.8f, 0.0f));
    SayDecision say(wm.get());
    SayDecisionForm form;
    form.throughPass = true;
    form.throughPassPoint = Vector(30.0f, -10.0f);
    form.receiverNum = 9;
    // The through pass is only said together with the pass's own kick.
    const KickCommand kick(AT_PASS, 80.0f, 0.0f);
    say.decide(&kick, form);
    const auto* message = dynamic_cast<const SayCommand*>(say.peekSayCommand());
    ASSERT_NE(message, nullptr);
    // A copy of the text; say is not used again, since the world model it was built on is replaced
    // next.
    const std::string text = message->getMessage();

    // The receiver hears it and points at the spot.
    wm = std::move(hearer);
    ASSERT_TRUE(feedHear(fromTeammate(4, text)));
    pointTo = std::make_unique<PointToDecision>(wm.get());
    pointTo->decide(nullptr);
    ASSERT_NE(pointing(), nullptr);
    // The exact values are sqrt(900 + 100) = 31.62 and about -18.43 degrees. The margins are wide
    // because the point has been through the text encoding.
    EXPECT_NEAR(pointing()->getDist(), std::sqrt(1000.0f), 0.3f);
    EXPECT_NEAR(pointing()->getDir(), Degree::arcTan2(-10.0f, 30.0f), 0.5f);
}

} // namespace
