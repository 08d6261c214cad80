#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <memory>

#include <gtest/gtest.h>

#include "WithoutBallScene.h"
#include "decision/Form.h"
#include "decision/Library.h"
#include "foundation/ConfigGroup.h"
#include "withoutball/GoalieCatch.h"

namespace
{

using wobtest::WithoutBallScene;

class GoalieCatchTest : public WithoutBallScene
{
protected:
    void SetUp() override
    {
        WithoutBallScene::SetUp();
        library = std::make_unique<Library>(wm.get(), CONFIGS_DIR "/Formation.conf");
    }

    std::unique_ptr<Library> library;
    Form form;
};

// The creator of the previous body command, or none.
enum class Last { NONE, EMPTY, DASH, PASS };

std::unique_ptr<Command> lastCommand(Last last)
{
    switch (last)
    {
    case Last::EMPTY: return std::make_unique<EmptyCommand>(AT_NONE);
    case Last::DASH: return std::make_unique<DashCommand>(AT_GOALIE_POSITIONING, 100.0f);
    case Last::PASS: return std::make_unique<KickCommand>(AT_PASS, 80.0f, 10.0f);
    case Last::NONE: break;
    }
    return nullptr;
}

TEST_F(GoalieCatchTest, CatchesOnlyInsideTheBoxWithinReachAndNotAfterItsOwnPass)
{
    const float inside = 0.9f;  // times the catch radius
    const float outside = 1.01f;
    struct Case
    {
        const char* name;
        Point agent;
        float ballDistance; // times the catch radius
        float ballDirection; // degrees from the body direction
        Last last;
        float value;
    };
    const Case cases[] = {
        {"in the box, within reach", Point(-45.0f, 0.0f), inside, 30.0f, Last::EMPTY, 800.0f},
        {"own dash before", Point(-45.0f, 5.0f), inside, -60.0f, Last::DASH, 800.0f},
        {"no previous command", Point(-45.0f, 5.0f), inside, 0.0f, Last::NONE, 800.0f},
        {"just out of reach", Point(-45.0f, 0.0f), outside, 30.0f, Last::EMPTY, -65535.0f},
        {"after its own pass", Point(-45.0f, 0.0f), inside, 30.0f, Last::PASS, -65535.0f},
        // The ball stays inside the box while the agent stands on or beyond its edges.
        {"agent x on the edge", Point(-36.4f, 0.0f), inside, 180.0f, Last::EMPTY, -65535.0f},
        {"agent y on the edge", Point(-40.0f, 19.6f), inside, -90.0f, Last::EMPTY, -65535.0f},
        {"agent outside", Point(-36.0f, 0.0f), 0.6f, 180.0f, Last::EMPTY, -65535.0f},
        // The agent inside, the ball on or beyond the edges.
        {"agent y negative edge", Point(-40.0f, -19.6f), inside, 90.0f, Last::EMPTY, -65535.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeAgent(c.agent, 0.0f);
        Vector offset;
        offset.setAsPolar(c.ballDistance * catchRadius(), c.ballDirection);
        placeBall(Point(c.agent.x + offset.getX(), c.agent.y + offset.getY()), Vector(0.0f, 0.0f));
        const std::unique_ptr<Command> last = lastCommand(c.last);
        library->lastBodyCycleCommand = last.get();

        GoalieCatch behaviour(wm.get());
        EXPECT_FLOAT_EQ(behaviour.getValue(*library), c.value);
        behaviour.execute(form, *library);
        const std::unique_ptr<Command> handed = behaviour.getCommand();
        ASSERT_NE(handed, nullptr);
        if (c.value == 800.0f)
        {
            const auto* catchCommand = dynamic_cast<const CatchCommand*>(handed.get());
            ASSERT_NE(catchCommand, nullptr) << handed->toString();
            EXPECT_EQ(catchCommand->getCreator(), AT_GOALIE_CATCH);
            // Turned off the ball's direction no more than the box allows.
            EXPECT_NEAR(catchCommand->getDirection(), c.ballDirection, 26.0f);
        }
        else
        {
            // Executed without a catch decision: the straight full kick.
            const KickCommand straight(AT_GOALIE_INTERCEPT, 100.0f, 0.0f);
            EXPECT_TRUE(wobtest::sameCommand(handed.get(), &straight));
        }
        EXPECT_EQ(behaviour.getCommand(), nullptr) << "handed over twice";
    }
}

TEST_F(GoalieCatchTest, BallOnTheBoxEdgeIsNotCaught)
{
    // The ball exactly on x = -36.4 or |y| = 19.6, within reach of an agent inside.
    struct Case
    {
        Point agent;
        Point ball;
    };
    const Case cases[] = {
        {Point(-37.0f, 0.0f), Point(-36.4f, 0.0f)},
        {Point(-40.0f, 19.0f), Point(-40.0f, 19.6f)},
        {Point(-40.0f, -19.0f), Point(-40.0f, -19.6f)},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        placeAgent(cases[i].agent, 0.0f);
        placeBall(cases[i].ball, Vector(0.0f, 0.0f));
        ASSERT_TRUE(wm->isBallCatchable());
        GoalieCatch behaviour(wm.get());
        EXPECT_FLOAT_EQ(behaviour.getValue(*library), -65535.0f);
    }
}

TEST_F(GoalieCatchTest, CatchDirectionIsMirroredOnTheWire)
{
    placeAgent(Point(-45.0f, 0.0f), 20.0f);
    Vector offset;
    offset.setAsPolar(0.8f, 50.0f); // 30 degrees left of the body
    placeBall(Point(-45.0f + offset.getX(), offset.getY()), Vector(0.0f, 0.0f));
    GoalieCatch behaviour(wm.get());
    ASSERT_FLOAT_EQ(behaviour.getValue(*library), 800.0f);
    behaviour.execute(form, *library);
    const std::unique_ptr<Command> handed = behaviour.getCommand();
    const auto* catchCommand = dynamic_cast<const CatchCommand*>(handed.get());
    ASSERT_NE(catchCommand, nullptr);
    EXPECT_GT(catchCommand->getDirection(), 15.0f); // to the left, near the ball's direction
    EXPECT_LE(catchCommand->getDirection(), 30.0f);
    char wire[32];
    std::snprintf(wire, sizeof wire, "(catch %.2f)", -catchCommand->getDirection());
    EXPECT_EQ(handed->toString(), wire);
}

// The server's catch, written out: the direction is clamped to +-90 degrees of the body;
// the ball, relative to the goalkeeper and turned into the catch direction, is caught
// surely inside the box [0, l * (2 - stretch)] x [-w / 2, w / 2]. `margin` metres of
// slack (negative: the ball must lie that deep inside).
bool serverCatches(const Vector& ballRel, float bodyDir, float catchDir, float length,
                   float width, float margin)
{
    if (std::fabs(catchDir) > 90.0f + 1e-3f)
        return false;
    Vector inBox = ballRel;
    inBox.rotate(-(bodyDir + catchDir));
    return inBox.getX() >= -margin && inBox.getX() <= length + margin &&
           std::fabs(inBox.getY()) <= width / 2.0f + margin;
}

TEST_F(GoalieCatchTest, EveryCatchSentHoldsByTheServersBoxAndEveryLegalCatchIsSent)
{
    const float areaL = wm->getBody().getCatchableAreaL();
    const float areaW = wm->getBody().getCatchableAreaW();
    const ConfigGroup baseType = wm->getPlayerType(0);
    const float stretches[] = {1.0f, 1.15f, 1.3f};
    const float bodyDirs[] = {0.0f, 90.0f, -135.0f};
    const float distances[] = {0.5f, 0.8f, 1.0f, 1.1f, 1.18f, 1.22f, 1.26f, 1.29f, 1.35f, 1.5f};
    const Point agent(-45.0f, 0.0f);
    int sent = 0;
    for (float stretch : stretches)
    {
        ConfigGroup type = baseType;
        type.add("catchable_area_l_stretch", std::to_string(stretch));
        const float sureLength = areaL * (2.0f - stretch);
        for (float bodyDir : bodyDirs)
            for (float distance : distances)
                for (float bearing = -180.0f; bearing < 180.0f; bearing += 10.0f)
                {
                    SCOPED_TRACE(::testing::Message() << "stretch " << stretch << " body " << bodyDir
                                                      << " ball " << distance << " m at "
                                                      << bearing);
                    placeAgent(agent, bodyDir);
                    wm->setBody().setType(0, type);
                    Vector rel;
                    rel.setAsPolar(distance, bodyDir + bearing);
                    placeBall(Point(agent.x + rel.getX(), agent.y + rel.getY()), Vector(0.0f, 0.0f));
                    bool legal = false; // some direction holds the ball 1 cm inside the box
                    for (float d = -90.0f; d <= 90.0f && !legal; d += 0.05f)
                        legal = serverCatches(rel, bodyDir, d, sureLength, areaW, -0.01f);

                    GoalieCatch behaviour(wm.get());
                    const bool caught = behaviour.getValue(*library) == 800.0f;
                    behaviour.execute(form, *library);
                    const std::unique_ptr<Command> handed = behaviour.getCommand();
                    const auto* catchCommand = dynamic_cast<const CatchCommand*>(handed.get());
                    EXPECT_EQ(catchCommand != nullptr, caught);
                    if (catchCommand != nullptr)
                    {
                        ++sent;
                        EXPECT_TRUE(serverCatches(rel, bodyDir, catchCommand->getDirection(),
                                                  sureLength, areaW, 1e-3f))
                            << handed->toString();
                    }
                    if (legal)
                    {
                        EXPECT_NE(catchCommand, nullptr) << "a legal catch was not sent";
                    }
                }
    }
    EXPECT_GT(sent, 100);
}

// The server bans catches for catch_ban_cycle cycles after one it got: the ban runs from the
// catch sent, which the next cycle shows as the body command sent or in the sense_body's catch
// count, never from one prepared. A body decided before the see and again when it comes
// prepares the catch twice in one cycle.
TEST_F(GoalieCatchTest, TheCatchBanRunsFromTheCatchSentNotFromOnePrepared)
{
    const int ban = wm->getBody().getCatchBanCycle();
    ASSERT_EQ(ban, 5);
    struct Row
    {
        const char* name;
        bool sent;    // the next cycle's last body command is the catch
        bool counted; // the next cycle's sense_body counts a catch
    };
    const Row rows[] = {
        {"sent and counted", true, true},
        {"counted only (it arrived late)", false, true},
        {"sent only", true, false},
        {"prepared, never sent", false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        placeAgent(Point(-45.0f, 0.0f), 0.0f);
        placeBall(Point(-44.2f, 0.0f), Vector(0.0f, 0.0f));
        setCatchCount(3);
        setCatchCount(3); // no change since the last sense_body
        library->lastBodyCycleCommand = nullptr;
        GoalieCatch behaviour(wm.get());
        wm->setCurCycle(100);
        // Decided before the see, then again when the see comes.
        for (int decision = 0; decision < 2; ++decision)
        {
            ASSERT_FLOAT_EQ(behaviour.getValue(*library), 800.0f) << "decision " << decision;
            behaviour.execute(form, *library);
        }
        const std::unique_ptr<Command> sent = behaviour.getCommand();
        ASSERT_NE(dynamic_cast<const CatchCommand*>(sent.get()), nullptr);
        const std::unique_ptr<Command> dash = lastCommand(Last::DASH);
        for (int after = 1; after <= ban; ++after)
        {
            // The sense_body of each cycle: the catch shows in the first one after it.
            setCatchCount(row.counted ? 4 : 3);
            library->lastBodyCycleCommand = after == 1 && row.sent ? sent.get() : dash.get();
            wm->setCurCycle(static_cast<unsigned int>(100 + after));
            const bool banned = (row.sent || row.counted) && after < ban;
            EXPECT_FLOAT_EQ(behaviour.getValue(*library), banned ? -65535.0f : 800.0f)
                << after << " cycles after";
        }
    }
}

// The back-pass veto: our side played the ball last (the keeper's own kick, or a teammate
// near it with no opponent near it then) and no opponent near the ball could be playing it
// now. Each row: the players near the ball where it was last played, the world model's update
// there; then the ball 0.8 m ahead of the goalkeeper with the players near it now, which the
// sense_body's update saw or, in the rows marked so, which only the see after it showed.
TEST_F(GoalieCatchTest, BackPassVetoOnlyForABallATeammatePlayedLastThatNoOpponentIsPlaying)
{
    constexpr float FAR = -1.0f;
    struct Row
    {
        const char* name;
        float playedTeammate; // metres from the ball where it was last played (FAR: not near)
        float playedOpponent;
        float nowTeammate;    // metres from the ball now
        float nowOpponent;
        bool seenAtTheSee;    // the players near it now came with the see, after the update
        bool shot;            // the ball runs into our goal
        float value;
        bool ownKick = false;      // the keeper kicked it where it was played
        bool theirRestart = false; // then the opponents restarted play (their free kick)
    };
    const Row rows[] = {
        {"nobody played it", FAR, FAR, FAR, FAR, false, false, 800.0f},
        {"a teammate played it", 0.5f, FAR, FAR, FAR, false, false, -65535.0f},
        {"an opponent played it", FAR, 0.5f, FAR, FAR, false, false, 800.0f},
        {"a teammate and an opponent pressing it", 0.5f, 1.0f, FAR, FAR, false, false, 800.0f},
        {"an opponent played it with a teammate beside", 1.0f, 0.5f, FAR, FAR, false, false, 800.0f},
        {"a teammate played it, a teammate near it now", 0.5f, FAR, 1.0f, FAR, false, false, -65535.0f},
        // The ball an opponent is playing: 0.6 m from it, a teammate 1.0 m.
        {"a teammate played it, an opponent playing it now", 0.5f, FAR, 1.0f, 0.6f, false, false, 800.0f},
        {"a teammate played it, an opponent seen at it now", 0.5f, FAR, 1.0f, 0.6f, true, false, 800.0f},
        {"a teammate played it, an opponent seen alone at it now", 0.5f, FAR, FAR, 0.6f, true, false, 800.0f},
        {"a teammate played it and it runs into the goal", 0.5f, FAR, FAR, FAR, false, true, 800.0f},
        // The server calls a back pass on the keeper's catch of its own kick.
        {"the keeper kicked it", FAR, FAR, FAR, FAR, false, false, -65535.0f, true},
        {"the keeper kicked it, an opponent seen at it now", FAR, FAR, FAR, 0.6f, true, false, 800.0f, true},
        {"the keeper kicked it, then an opponent played it", FAR, FAR, FAR, 0.6f, false, false, 800.0f, true},
        {"the keeper kicked it, then they restarted play", FAR, FAR, FAR, FAR, false, false, 800.0f, true, true},
        {"a teammate played it, then they restarted play", 0.5f, FAR, FAR, FAR, false, false, 800.0f, false, true},
    };
    const Point agent(-45.0f, 0.0f);
    const Point played(-30.0f, 10.0f);
    const Point ball(-44.2f, 0.0f);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        placeAgent(agent, 0.0f);
        // Everyone else far from both spots; positions along one axis keep distances exact.
        auto placeNear = [&](const Point& spot, float teammate, float opponent) {
            for (unsigned int number = 1; number <= 11; ++number)
            {
                if (!wm->getFullPlayer(TI_TMM, number - 1).isBody())
                    placeFull(TI_TMM, number, Point(0.0f, 30.0f), 0.0f);
                placeFull(TI_OPP, number, Point(20.0f, -30.0f), 0.0f);
            }
            if (teammate != FAR)
                placeFull(TI_TMM, 4, Point(spot.x, spot.y + teammate), 0.0f);
            if (opponent != FAR)
                placeFull(TI_OPP, 9, Point(spot.x, spot.y - opponent), 0.0f);
        };
        // A fresh start: an opponent on the ball clears the flag.
        placeBall(played, Vector(0.0f, 0.0f));
        placeNear(played, FAR, 0.1f);
        wm->setBackPass();
        ASSERT_FALSE(wm->isBackPass());
        // Where it was played.
        placeNear(played, row.playedTeammate, row.playedOpponent);
        if (row.ownKick)
            setKickCount(wm->getBody().getKickCount() + 1);
        wm->setBackPass();
        setKickCount(wm->getBody().getKickCount()); // the sense_bodies after it count no kick
        if (row.theirRestart)
        {
            setPlayMode("free_kick_r");
            wm->setBackPass();
            setPlayMode("play_on");
        }
        // Now at the goalkeeper.
        placeBall(ball, row.shot ? Vector(-2.0f, 0.0f) : Vector(0.0f, 0.0f));
        ASSERT_TRUE(wm->isBallCatchable());
        ASSERT_EQ(wm->isOppBallShooted(wm->getBall()), row.shot);
        placeNear(ball, row.seenAtTheSee ? FAR : row.nowTeammate, row.seenAtTheSee ? FAR : row.nowOpponent);
        wm->setBackPass();
        if (row.seenAtTheSee)
            placeNear(ball, row.nowTeammate, row.nowOpponent);

        GoalieCatch behaviour(wm.get());
        EXPECT_FLOAT_EQ(behaviour.getValue(*library), row.value);
    }
}

// Rows played in order: the back-pass flag carries from one row to the next, as it does
// from one sense_body to the next.
TEST_F(GoalieCatchTest, NoCatchOfABallATeammatePlayedLastUntilAnOpponentPlaysIt)
{
    struct Row
    {
        const char* name;
        float teammateDistance; // teammate 4 from the ball; < 0: far away
        float opponentDistance; // opponent 9 from the ball; < 0: far away
        bool shot;              // the ball runs into the own goal, else it lies still
        float value;
    };
    const Row rows[] = {
        {"nobody near: caught", -1.0f, -1.0f, false, 800.0f},
        {"teammate near: back pass", 1.0f, -1.0f, false, -65535.0f},
        {"teammate gone: still a back pass", -1.0f, -1.0f, false, -65535.0f},
        // A free kick in the box costs less than a goal.
        {"back pass running into the goal: caught", -1.0f, -1.0f, true, 800.0f},
        {"opponent near: caught", -1.0f, 1.0f, false, 800.0f},
        {"opponent gone: still caught", -1.0f, -1.0f, false, 800.0f},
    };
    const Point agent(-45.0f, 0.0f);
    const Point ball(-44.2f, 0.0f);
    placeAgent(agent, 0.0f);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        placeBall(ball, row.shot ? Vector(-2.0f, 0.0f) : Vector(0.0f, 0.0f));
        ASSERT_TRUE(wm->isBallCatchable());
        ASSERT_EQ(wm->isOppBallShooted(wm->getBall()), row.shot);
        for (unsigned int number = 1; number <= 11; ++number)
        {
            if (!wm->getFullPlayer(TI_TMM, number - 1).isBody())
                placeFull(TI_TMM, number, Point(0.0f, 0.0f), 0.0f);
            placeFull(TI_OPP, number, Point(20.0f, 0.0f), 0.0f);
        }
        if (row.teammateDistance >= 0.0f)
            placeFull(TI_TMM, 4, Point(ball.x, ball.y + row.teammateDistance), 0.0f);
        if (row.opponentDistance >= 0.0f)
            placeFull(TI_OPP, 9, Point(ball.x, ball.y - row.opponentDistance), 0.0f);
        wm->setBackPass();

        GoalieCatch behaviour(wm.get());
        EXPECT_FLOAT_EQ(behaviour.getValue(*library), row.value);
        behaviour.execute(form, *library);
        const std::unique_ptr<Command> handed = behaviour.getCommand();
        EXPECT_EQ(dynamic_cast<const CatchCommand*>(handed.get()) != nullptr, row.value == 800.0f)
            << (handed ? handed->toString() : std::string("no command"));
    }
}

} // namespace
