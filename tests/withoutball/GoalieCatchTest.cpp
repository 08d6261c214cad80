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
#include "support/MessageStreamFeeder.h"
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

    // A fresh scene for the back-pass judgement: the agent at `agent` facing along x, every
    // other player far from the ball (ours at (0, 30), theirs at (20, -30)).
    void startBackPassScene(Point agent)
    {
        SetUp();
        placeAgent(agent, 0.0f);
        for (unsigned int number = 1; number <= 11; ++number)
        {
            if (!wm->getFullPlayer(TI_TMM, number - 1).isBody())
                placeFull(TI_TMM, number, Point(0.0f, 30.0f), 0.0f);
            placeFull(TI_OPP, number, Point(20.0f, -30.0f), 0.0f);
        }
    }

    // A fresh keeper on `side` (the init's letter `sideLetter`) fed a fixture of its own
    // messages in play, each line `keep` lets through.
    template <typename Keep>
    void feedKeeperFixture(Side side, const std::string& sideLetter, const std::string& file, Keep keep)
    {
        makeWorldModel(side, 0);
        MessageStreamFeeder feeder(*wm);
        feeder.setGoalie(true);
        ASSERT_TRUE(feeder.feed("(init " + sideLetter + " 1 play_on)"));
        for (const std::string& line : MessageStreamFeeder::readLines(file))
            if (keep(line))
                feeder.feed(line);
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
// The keeper's sight of the ball, one see a cycle: the ball at `pos` with `vel` (position
// and velocity seen now), after the model held `velBefore`; the players stand where the
// test put them (seen in the same see).
class BackPassSight
{
public:
    explicit BackPassSight(WorldModel& wm) : wm(wm) {}

    // `velocitySeen` false: a ball too far for the see to give its velocity.
    void see(Point pos, Vector vel, Vector velBefore, bool velocitySeen = true)
    {
        const unsigned int now = wm.getCurTime() + 1;
        wm.setCurTime(now);
        Ball& ball = wm.setBall();
        ball.setPos() = Vector(pos);
        ball.setVel() = vel;
        ball.setAbsVec() = ball.getPos() - wm.getBody().getPos();
        ball.setSeeTime(now);
        if (velocitySeen)
            ball.setVelSeeTime(now);
        for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
        {
            wm.setFullPlayer(TI_TMM, i).setSeeTime(now);
            wm.setFullPlayer(TI_OPP, i).setSeeTime(now);
        }
        wm.setBackPassAfterSee(velBefore);
    }

private:
    WorldModel& wm;
};

TEST_F(GoalieCatchTest, BackPassVetoOnlyForABallOurSideMayHavePlayedLast)
{
    constexpr float FAR = -1.0f;
    struct Row
    {
        const char* name;
        float teammate;    // metres from the ball where it was kicked (FAR: not near)
        float opponent;
        bool kickSeen;     // its velocity changed there beyond the sight's noise
        float value;
        bool opponentPassedBy = false; // later an opponent beside its path, not touching it
        bool opponentKicked = false;   // later an opponent kicked it
        bool ownKick = false;          // the keeper kicked it where it was kicked
        bool theirRestart = false;     // then the opponents restarted play (their free kick)
        bool shot = false;             // at the keeper it runs into our goal
        float opponentAtKeeper = FAR;  // an opponent that near the ball at the keeper
        bool teammateTackling = false; // the teammate was seen tackling where it was kicked
        float keeperGap = 0.8f;        // metres from the keeper to the ball at it
        float crossingY = 0.0f;        // where a shot crosses our goal line
        float shotSpeed = 2.0f;        // metres per cycle
    };
    const Row rows[] = {
        {"nobody kicked it", FAR, FAR, true, 800.0f},
        {"a teammate kicked it", 0.5f, FAR, true, -65535.0f},
        {"an opponent kicked it", FAR, 0.5f, true, 800.0f},
        // The server clears its back passer only on an opponent's kick: the nearer player
        // is the one that could have kicked it.
        {"a teammate kicked it, an opponent beside", 0.5f, 1.0f, true, -65535.0f},
        {"an opponent kicked it, a teammate beside", 1.0f, 0.5f, true, 800.0f},
        // Both played it in the same step (the self-match's other back pass): the server may
        // take our tackle as the last touch.
        {"an opponent kicked it, a teammate beside tackling", 1.4f, 0.6f, true, -65535.0f, false,
         false, false, false, false, FAR, true},
        // A kick that hardly turned the ball: the teammate at it may have played it.
        {"a teammate at it, no kick seen", 0.5f, FAR, false, -65535.0f},
        {"an opponent at it, no kick seen", FAR, 0.5f, false, 800.0f},
        // Seen from 18 m the players by it may be off by 1.8 m.
        {"a teammate kicked it, seen 2.5 m off", 2.5f, FAR, true, -65535.0f},
        {"a teammate kicked it, then an opponent by its path", 0.5f, FAR, true, -65535.0f, true},
        {"a teammate kicked it, then an opponent kicked it", 0.5f, FAR, true, 800.0f, false, true},
        // A free kick costs less than a goal, but a ball it can kick away costs neither (a
        // self-match's back pass: caught 0.4 m from the keeper).
        {"a teammate kicked it and it runs into the goal out of kick reach", 0.5f, FAR, true, 800.0f,
         false, false, false, false, true, FAR, false, 1.15f},
        {"a teammate kicked it and it runs into the goal within kick reach", 0.5f, FAR, true,
         -65535.0f, false, false, false, false, true},
        // Slow, it comes into kick reach long before the line (a match's back pass: our
        // defender's stop left it rolling at 0.8 m/cycle 7 m before our goal, 1.6 m from the
        // keeper, which caught it).
        {"a teammate kicked it and it rolls slowly into the goal out of kick reach", 0.5f, FAR, true,
         -65535.0f, false, false, false, false, true, FAR, false, 1.15f, 0.0f, 1.0f},
        // Going wide it costs nothing (a peer match's back pass: crossing at -8.5).
        {"a teammate kicked it and it runs wide of the goal out of kick reach", 0.5f, FAR, true, -65535.0f,
         false, false, false, false, true, FAR, false, 1.15f, -8.4f},
        {"a teammate kicked it, an opponent at it by the keeper", 0.5f, FAR, true, 800.0f, false,
         false, false, false, false, 0.6f},
        // The server calls a back pass on the keeper's catch of its own kick.
        {"the keeper kicked it", FAR, FAR, true, -65535.0f, false, false, true},
        {"the keeper kicked it, then an opponent kicked it", FAR, FAR, true, 800.0f, false, true, true},
        {"the keeper kicked it, then they restarted play", FAR, FAR, true, 800.0f, false, false, true,
         true},
        {"a teammate kicked it, then they restarted play", 0.5f, FAR, true, 800.0f, false, false, false,
         true},
    };
    const Point agent(-45.0f, 0.0f);
    const Point kicked(-30.0f, 10.0f);
    const Vector kick(-1.5f, -0.9f);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const Point atKeeper(agent.x + row.keeperGap, 0.0f);
        SetUp();
        placeAgent(agent, 0.0f);
        const float decay = wm->getBall().getDecay();
        BackPassSight sight(*wm);
        // Everyone else far from the ball; positions along one axis keep distances exact.
        for (unsigned int number = 1; number <= 11; ++number)
        {
            if (!wm->getFullPlayer(TI_TMM, number - 1).isBody())
                placeFull(TI_TMM, number, Point(0.0f, 30.0f), 0.0f);
            placeFull(TI_OPP, number, Point(20.0f, -30.0f), 0.0f);
        }
        if (row.teammate != FAR)
            placeFull(TI_TMM, 4, Point(kicked.x, kicked.y + row.teammate), 0.0f);
        if (row.opponent != FAR)
            placeFull(TI_OPP, 9, Point(kicked.x, kicked.y - row.opponent), 0.0f);
        wm->setFullPlayer(TI_TMM, 3).setTackling(row.teammateTackling);
        // Still where it is kicked, then kicked (or already moving so, no kick seen).
        const Vector before = row.kickSeen ? Vector(0.0f, 0.0f) : kick;
        sight.see(kicked, before, before);
        if (row.ownKick)
            setKickCount(wm->getBody().getKickCount() + 1);
        wm->setBackPass();
        setKickCount(wm->getBody().getKickCount()); // the sense_bodies after it count no kick
        Point next(kicked.x + kick.getX(), kicked.y + kick.getY());
        sight.see(next, kick * decay, before * decay);
        // On its way: the kicker left behind.
        placeFull(TI_TMM, 4, Point(0.0f, 30.0f), 0.0f);
        wm->setFullPlayer(TI_TMM, 3).setTackling(false);
        placeFull(TI_OPP, 9, Point(20.0f, -30.0f), 0.0f);
        const Vector rolling = kick * decay;
        if (row.opponentKicked)
        {
            // At the ball where it was seen last, and kicks it on.
            placeFull(TI_OPP, 7, Point(next.x, next.y - 0.6f), 0.0f);
            const Vector again(-1.2f, 0.8f);
            sight.see(Point(next.x + again.getX(), next.y + again.getY()), again * decay, rolling * decay);
        }
        else
        {
            next = Point(next.x + rolling.getX(), next.y + rolling.getY());
            if (row.opponentPassedBy)
                placeFull(TI_OPP, 7, Point(next.x, next.y - 0.6f), 0.0f);
            sight.see(next, rolling * decay, rolling * decay);
        }
        placeFull(TI_OPP, 7, Point(20.0f, -30.0f), 0.0f);
        if (row.theirRestart)
        {
            setPlayMode("free_kick_r");
            wm->setBackPass();
            setPlayMode("play_on");
        }
        // Now at the goalkeeper.
        Vector shot;
        shot.setByPoints(atKeeper, Point(-52.5f, row.crossingY));
        shot.setAsPolar(row.shotSpeed, shot.getDirection());
        placeBall(atKeeper, row.shot ? shot : Vector(0.0f, 0.0f));
        ASSERT_TRUE(wm->isBallCatchable());
        ASSERT_EQ(wm->isBallKickable(), row.keeperGap < 1.0f);
        ASSERT_EQ(wm->isOppBallShooted(wm->getBall()), row.shot);
        if (row.opponentAtKeeper != FAR)
            placeFull(TI_OPP, 9, Point(atKeeper.x, atKeeper.y - row.opponentAtKeeper), 0.0f);

        GoalieCatch behaviour(wm.get());
        EXPECT_FLOAT_EQ(behaviour.getValue(*library), row.value);
        behaviour.execute(form, *library);
        const std::unique_ptr<Command> handed = behaviour.getCommand();
        EXPECT_EQ(dynamic_cast<const CatchCommand*>(handed.get()) != nullptr, row.value == 800.0f)
            << (handed ? handed->toString() : std::string("no command"));
    }
}

// The self-match's back pass, as our keeper saw it: their kick from (-21.5, -1.3) sent the
// ball at our goal; our #7 at (-25.1, -0.6) kicked it and hardly turned it. The opponent is
// within the sight's error of the ball too, but our #7 is nearer: our side played it.
TEST_F(GoalieCatchTest, KeeperKnowsOurDefenderPlayedTheBallItHardlyTurned)
{
    placeAgent(Point(-48.0f, -2.0f), 0.0f);
    const float decay = wm->getBall().getDecay();
    for (unsigned int number = 1; number <= 11; ++number)
    {
        if (!wm->getFullPlayer(TI_TMM, number - 1).isBody())
            placeFull(TI_TMM, number, Point(0.0f, 30.0f), 0.0f);
        placeFull(TI_OPP, number, Point(20.0f, -30.0f), 0.0f);
    }
    placeFull(TI_OPP, 9, Point(-21.5f, -1.3f), 180.0f);
    BackPassSight sight(*wm);
    const Vector theirs(-2.78f, 0.26f);
    sight.see(Point(-21.5f + 0.5f * theirs.getX(), -1.3f + 0.5f * theirs.getY()), theirs, theirs);
    ASSERT_FALSE(wm->isBackPass());
    placeFull(TI_TMM, 7, Point(-25.1f, -0.6f), 0.0f);
    sight.see(Point(-24.4f, -0.75f), theirs * decay, theirs * decay);
    const Vector ours(-2.73f, -0.64f);
    sight.see(Point(-24.4f + ours.getX(), -0.75f + ours.getY()), ours * decay, theirs * decay * decay);
    EXPECT_TRUE(wm->isBackPass());
}

// A self-match's refused catch, from our keeper at (-46.4, -2.2): their #9 kicked the ball at
// (-14.1, -8.2), 33 m off, too far for the see to give its velocity; our nearest, #8, stood 4.3 m
// from it. The ball rolled on alone into our box to the keeper. The flag was set before (our
// side at the ball earlier); the side seen at the ball out there decides it now.
TEST_F(GoalieCatchTest, KeeperCatchesABallTheyPlayedOutOfSightOfItsVelocity)
{
    constexpr float FAR = -1.0f;
    struct Row
    {
        const char* name;
        float opponent; // their #9 from the ball out there (FAR: not near)
        float teammate; // our #8
        float value;
    };
    const Row rows[] = {
        {"their #9 at it, our #8 4.3 m off", 0.77f, 4.32f, 800.0f},
        {"our #8 at it, their #9 4.3 m off", 4.32f, 0.77f, -65535.0f},
        // Both sides at it contest it: in a duel both kick it.
        {"their #9 at it, our #8 nearer", 0.77f, 0.6f, 800.0f},
        {"their #9 1.5 m off: not at it", 1.5f, FAR, -65535.0f},
    };
    const Point out(-14.1f, -8.2f);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        startBackPassScene(Point(-46.4f, -2.2f));
        const float decay = wm->getBall().getDecay();
        BackPassSight sight(*wm);
        // Earlier: our #4 at the ball, its velocity seen.
        placeFull(TI_TMM, 4, Point(-30.0f, 10.5f), 0.0f);
        sight.see(Point(-30.0f, 10.0f), Vector(0.0f, 0.0f), Vector(0.0f, 0.0f));
        ASSERT_TRUE(wm->isBackPass());
        placeFull(TI_TMM, 4, Point(0.0f, 30.0f), 0.0f);
        // Out there, offsets along one axis keep the distances exact.
        if (row.opponent != FAR)
            placeFull(TI_OPP, 9, Point(out.x + row.opponent, out.y), 0.0f);
        if (row.teammate != FAR)
            placeFull(TI_TMM, 8, Point(out.x, out.y + row.teammate), 0.0f);
        const Vector kicked(-1.92f, 0.91f);
        sight.see(out, kicked, Vector(0.0f, 0.0f), false);
        // At our keeper, 20 cycles on, nobody near it on the way.
        placeFull(TI_OPP, 9, Point(20.0f, -30.0f), 0.0f);
        placeFull(TI_TMM, 8, Point(0.0f, 30.0f), 0.0f);
        placeAgent(Point(-37.8f, 1.9f), 0.0f);
        const Vector rolling(-0.53f, 0.23f);
        sight.see(Point(-37.2f, 2.6f), rolling, rolling / decay);
        placeBall(Point(-37.2f, 2.6f), rolling);
        ASSERT_TRUE(wm->isBallCatchable());
        GoalieCatch behaviour(wm.get());
        EXPECT_FLOAT_EQ(behaviour.getValue(*library), row.value);
    }
}

// A self-match's refused catch, from our keeper at (-47.0, 4.5): their #10 tackled the ball
// from 1.2 m while our #4 stood 0.66 m from it; the ball ran 6 cycles into our box to the keeper.
// Their tackler's mark showed in the see after the step; our #4, seen with its body, showed
// none: theirs, though ours was nearer.
TEST_F(GoalieCatchTest, KeeperCatchesABallTheirMarkedPlayerPlayedBesideOurNearerPlayer)
{
    enum Ours
    {
        NO_MARK,   // seen with its body and no mark
        UNREADABLE, // seen without its team named: no mark shows
        KICKING,   // seen kicking
    };
    struct Row
    {
        const char* name;
        Ours ours;
        unsigned int gap; // cycles between the sights of the ball's velocity
        float value;
        bool theirKick = false; // their #10 marked kicking instead
    };
    const Row rows[] = {
        {"their tackle, ours unmarked", NO_MARK, 1, 800.0f},
        {"their tackle, ours unreadable", UNREADABLE, 1, -65535.0f},
        {"their tackle, ours kicking too", KICKING, 1, -65535.0f},
        // Over two steps ours may have kicked in the first, its mark gone by now, and a
        // tackle mark stays on for cycles: it need not be the last touch.
        {"their tackle seen two cycles on", NO_MARK, 2, -65535.0f},
        // A kick mark shows a kick in the last step: theirs came after any of ours (against
        // the peer their #9's kick was seen so, our #2 nearer the place).
        {"their kick seen two cycles on", NO_MARK, 2, 800.0f, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        startBackPassScene(Point(-47.0f, 4.5f));
        const float decay = wm->getBall().getDecay();
        BackPassSight sight(*wm);
        // Our #4 at the rolling ball (may be playing it), their #10 coming.
        const Point tackled(-33.45f, 11.69f);
        const Vector rolling(-0.61f, -0.15f);
        placeFull(TI_TMM, 4, Point(-33.3f, 11.0f), 0.0f);
        placeFull(TI_OPP, 10, Point(-32.3f, 11.6f), 0.0f);
        sight.see(tackled, rolling, rolling / decay);
        ASSERT_TRUE(wm->isBackPass());
        // Tackled: their #10 marked, frozen; our #4 a step on.
        Player& ours = placeFull(TI_TMM, 4, Point(-33.7f, 11.1f), 0.0f);
        ours.setKicking(row.ours == KICKING);
        ours.setMarkShown(row.ours != UNREADABLE);
        Player& theirs = placeFull(TI_OPP, 10, Point(-32.7f, 11.4f), 0.0f);
        theirs.setTackling(!row.theirKick);
        theirs.setKicking(row.theirKick);
        const Vector pushed(-2.32f, -1.17f);
        wm->setCurTime(wm->getCurTime() + row.gap - 1);
        const Point next(tackled.x + pushed.getX() / decay, tackled.y + pushed.getY() / decay);
        Vector before = rolling;
        for (unsigned int i = 0; i < row.gap; ++i)
            before = before * decay;
        sight.see(next, pushed, before);
        // At our keeper, nobody near it on the way; it bounced off the keeper (no shot now).
        placeFull(TI_TMM, 4, Point(0.0f, 30.0f), 0.0f).setKicking(false);
        placeFull(TI_OPP, 10, Point(20.0f, -30.0f), 0.0f).setTackling(false);
        wm->setFullPlayer(TI_OPP, 9).setKicking(false);
        placeAgent(Point(-46.4f, 5.5f), 0.0f);
        const Vector slowed(0.16f, 0.08f);
        sight.see(Point(-46.0f, 5.4f), slowed, slowed / decay);
        placeBall(Point(-46.0f, 5.4f), slowed);
        ASSERT_TRUE(wm->isBallCatchable());
        GoalieCatch behaviour(wm.get());
        EXPECT_FLOAT_EQ(behaviour.getValue(*library), row.value);
    }
}

// A self-match's back pass, from our keeper at (-46.85, 1.14): our #8 kicked the ball 51 m
// away; the see after it gave the ball at 49 m without its velocity and a teammate without its
// number, with a kick mark, 5 m from it. The ball ran on alone 30 cycles to the keeper, whose
// catch the server called a back pass.
TEST_F(GoalieCatchTest, KeeperKnowsATeammateSeenKickingFromAfarPlayedTheBall)
{
    struct Row
    {
        const char* name;
        bool kickMark;
        float value;
    };
    const Row rows[] = {
        {"the teammate seen kicking", true, -65535.0f},
        {"the teammate seen without a mark", false, 800.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        startBackPassScene(Point(-46.85f, 1.14f));
        const float decay = wm->getBall().getDecay();
        BackPassSight sight(*wm);
        ASSERT_FALSE(wm->isBackPass());
        Player& kicker = wm->setHalfPlayer(TI_TMM, 0);
        placePlayer(kicker, Point(6.0f, 15.3f), 0.8f, wm->getCurTime() + 1);
        kicker.setKicking(row.kickMark);
        sight.see(Point(0.97f, 13.95f), Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), false);
        kicker.kill();
        // At our keeper, nobody near it on the way.
        placeAgent(Point(-38.04f, 9.58f), 0.0f);
        const Vector rolling(-0.53f, -0.03f);
        sight.see(Point(-37.3f, 10.3f), rolling, rolling / decay);
        placeBall(Point(-37.3f, 10.3f), rolling);
        ASSERT_TRUE(wm->isBallCatchable());
        GoalieCatch behaviour(wm.get());
        EXPECT_FLOAT_EQ(behaviour.getValue(*library), row.value);
    }
}

// A self-match's back pass, fed as the keeper's messages (the game log's places; our keeper on
// the right, at (46.4, -0.7) in the server's frame, looking at the field with a narrow view).
// Our #8 tackled the ball from 1.3 m beside their #9, 0.7 m from it, into our keeper; it
// bounced off the keeper and the server called the catch a back pass. Our tackles go out as
// fouls, and a foul tackle beside an opponent leaves no tackle mark: their #9, unmarked too,
// did not kick it.
TEST_F(GoalieCatchTest, KeeperKnowsOurFoulTackleBesideTheirNearerPlayerPlayedTheBall)
{
    struct Row
    {
        const char* name;
        const char* mark; // our #8's mark in the see after the tackle
    };
    const Row rows[] = {
        {"our foul tackle, no mark", ""},
        {"our tackle marked", " t"},
    };
    const auto bodyAt = [](int cycle, int neck, const char* collision) {
        char text[512];
        std::snprintf(text, sizeof text,
                      "(sense_body %d (view_mode high narrow) (stamina 8000 1 130600) (speed 0.05 89)"
                      " (head_angle %d) (kick 0) (dash 455) (turn 5527) (say 300) (turn_neck 6245) (catch 0)"
                      " (move 256) (change_view 6245) (arm (movable 0) (expires 0) (target 0 0) (count 0))"
                      " (focus (target none) (count 0)) (tackle (expires 0) (count 0)) (collision %s))",
                      cycle, neck, collision);
        return std::string(text);
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        makeWorldModel(SIDE_RIGHT, 0);
        library = std::make_unique<Library>(wm.get(), CONFIGS_DIR "/Formation.conf");
        MessageStreamFeeder feeder(*wm);
        feeder.setGoalie(true);
        const std::string lines[] = {
            "(init r 1 play_on)",
            "(hear 5656 referee play_on)",
            bodyAt(5657, -87, "none"),
            "(see 5657 ((f p r c) 10.4 -8) ((f c) 46.5 -5) ((f t l 20) 76.7 26) ((f p l c) 82.3 -4)"
            " ((b) 5.5 0 -0.33 -0.5) ((p \"Opp\" 9) 6.0 -1 -0.36 -1.7 -165 149)"
            " ((p \"Zelvan\" 8) 6.7 -1 -0.402 -1.2 -171 -111) ((l l) 99.1 86))",
            bodyAt(5658, -87, "none"),
            "(see 5658 ((f p r c) 10.4 -7) ((f c) 46.5 -4) ((f t l 20) 76.7 27) ((f p l c) 82.3 -4)"
            " ((b) 5.0 -1 -0.3 -0.5) ((p \"Opp\" 9) 5.5 -3 0 -0.1 148 72)"
            " ((p \"Zelvan\" 8) 6.0 -3 0 -0.1 -170 -150) ((l l) 99.0 87))",
            bodyAt(5659, -87, "none"),
            "(see 5659 ((f p r c) 10.4 -7) ((f c) 46.5 -4) ((f t l 20) 76.7 26) ((f p l c) 82.3 -4)"
            " ((b) 2.5 -4 -2.4 -7.6) ((p \"Opp\" 9) 5.5 -2 0 0.6 147 -169)"
            " ((p \"Zelvan\" 8) 6.0 -2 0 0.5 -171 -81" + std::string(row.mark) + ") ((l l) 99.1 86))",
            // Bounced off the keeper, whose neck turned towards it.
            bodyAt(5660, -36, "(ball)"),
            "(see 5660 ((f p r t) 22.6 8) ((f t r 40) 39.6 26) ((f t r 30) 42.1 12) ((f t r 20) 47.0 1)"
            " ((b) 0.4 -26 0.208 -13.6) ((p \"Zelvan\" 3) 7.4 -16 -0.296 0.5 150 160) ((l t) 41.5 -55))",
        };
        for (const std::string& line : lines)
            ASSERT_TRUE(feeder.feed(line)) << line;
        ASSERT_NEAR(wm->getBody().getPos().getX(), -46.4f, 0.5f);
        EXPECT_TRUE(wm->isBackPass());
        ASSERT_TRUE(wm->isBallCatchable());
        GoalieCatch behaviour(wm.get());
        EXPECT_FLOAT_EQ(behaviour.getValue(*library), -65535.0f);
    }
}

// A self-match's back pass, the keeper's own messages (our keeper on the right, 12 m off): our
// #8's foul tackle (no mark) turned their dribbler's ball towards our goal, and before the keeper
// saw the ball again our #2 reported it running on. The report carries no turn: judged against
// it, the keeper saw none and caught the ball, a back pass.
TEST_F(GoalieCatchTest, KeeperJudgesATurnAReportHidAgainstTheBallItLastSaw)
{
    for (const bool withReport : {true, false})
    {
        SCOPED_TRACE(withReport ? "as heard" : "without our #2's report");
        const auto keep = [&](const std::string& line) {
            return withReport || line.rfind("(hear 3948 129 our 2", 0) != 0;
        };
        feedKeeperFixture(SIDE_RIGHT, "r", FIXTURE_DIR "/keeper-tackle-reported.txt", keep);
        EXPECT_TRUE(wm->isBackPass());
    }
}

// From a match: our keeper, 40 m off with a wide view, saw the ball without its velocity and
// a player of each side at it, the same distance away. They then kicked it in one step and it
// ran into the keeper's hands; the referee had forgotten the back passer.
TEST_F(GoalieCatchTest, KeeperTakesAFarBallBothSidesContestAsNobodys)
{
    feedKeeperFixture(SIDE_LEFT, "l", FIXTURE_DIR "/keeper-far-duel.txt",
                      [](const std::string&) { return true; });
    EXPECT_FALSE(wm->isBackPass());
}

// From a self-match (our keeper on the right, 27 m off): their #7 kicked the ball past our #8,
// seen with its kick mark but without the ball's velocity; two steps on the keeper saw the new
// velocity, turned since four steps before, and traced the turn back to our #8 beside the kick.
// The ball then rolled into the keeper's hands, which kicked it away.
TEST_F(GoalieCatchTest, KeeperTakesATurnFromTheirKickSeenByItsMark)
{
    feedKeeperFixture(SIDE_RIGHT, "r", FIXTURE_DIR "/keeper-kick-out-of-velocity-sight.txt",
                      [](const std::string&) { return true; });
    ASSERT_EQ(wm->getBall().getVelSeeTime(), wm->getBall().getSeeTime());
    EXPECT_FALSE(wm->isBackPass());
}

} // namespace
