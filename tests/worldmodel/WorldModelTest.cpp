#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/OnlineTimer.h"
#include "foundation/VirtualTimer.h"
#include "protocol/SayLayout.h"
#include "worldmodel/BackPassJudge.h"
#include "worldmodel/WorldModelFixture.h"

using namespace wmtest;

namespace
{

TEST_F(WorldModelTest, FreshWorldModelStartsBeforeKickOffWithNothingKnown)
{
    MessageStreamFeeder::prepareConfig(TEAM_NAME);
    const WorldModel fresh;
    EXPECT_EQ(fresh.getPlayMode(), BEFORE_KICK_OFF);
    EXPECT_EQ(fresh.getVirtualPlayMode(), NO_VIRTUAL_PLAY_MODE);
    EXPECT_EQ(fresh.getCurTime(), 0u);
    EXPECT_EQ(fresh.getCurCycle(), 0u);
    EXPECT_EQ(fresh.getPlayModeRemainCycle(), 0u);
    EXPECT_EQ(fresh.getBallStatus(), BS_NONE);
    EXPECT_EQ(fresh.getHeardThroughPassPos(), nullptr);
    EXPECT_FALSE(fresh.isSeeSynch());
    EXPECT_FALSE(fresh.isBodyReplaced());
    EXPECT_EQ(fresh.getFieldSide(), SIDE_LEFT);
    EXPECT_EQ(fresh.getPlayerTypesNum(), 0u);
    for (unsigned int i = 0; i < WorldModel::VIEW_PART_COUNT; ++i)
    {
        EXPECT_FLOAT_EQ(fresh.getViewPartDir(i), 40.0f * static_cast<float>(i)) << "part " << i;
        EXPECT_EQ(fresh.getViewPartCycle(i), 50u) << "part " << i;
    }
    EXPECT_FALSE(fresh.getBall().isValid());
    for (int team = TI_TMM; team <= TI_OPP; ++team)
    {
        for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
        {
            const Player& player = fresh.getFullPlayer(static_cast<TeamId>(team), i);
            EXPECT_FALSE(player.isValid());
            EXPECT_EQ(player.getUniNum(), i + 1);
            EXPECT_EQ(player.getModel(), PM_FULL);
            EXPECT_EQ(player.getTeamId(), team);
        }
        for (unsigned int i = 0; i < WorldModel::HALF_PLAYERS_PER_TEAM; ++i)
            EXPECT_EQ(fresh.getHalfPlayer(static_cast<TeamId>(team), i).getModel(), PM_HALF);
    }
    for (unsigned int i = 0; i < WorldModel::QUARTER_PLAYER_COUNT; ++i)
    {
        EXPECT_FALSE(fresh.getQuarterPlayer(i).isValid());
        EXPECT_EQ(fresh.getQuarterPlayer(i).getModel(), PM_QUARTER);
    }
}

TEST_F(WorldModelTest, TimerKindFollowsTheOfflineSetting)
{
    MessageStreamFeeder::prepareConfig(TEAM_NAME, true);
    const WorldModel offline;
    EXPECT_NE(dynamic_cast<const VirtualTimer*>(&offline.getTimer()), nullptr);
    MessageStreamFeeder::prepareConfig(TEAM_NAME, false);
    const WorldModel online;
    EXPECT_NE(dynamic_cast<const OnlineTimer*>(&online.getTimer()), nullptr);
    MessageStreamFeeder::prepareConfig(TEAM_NAME, true);
}

TEST_F(WorldModelTest, ParametersReachTheBallTheBodyAndEveryPlayerSlot)
{
    // Values of the recorded server: ball_decay 0.94, player_decay 0.4 (type 0),
    // visible_distance 3, 18 player types; type 0's kickable_margin 0.7.
    EXPECT_FLOAT_EQ(wm->getBall().getDecay(), 0.94f);
    EXPECT_FLOAT_EQ(wm->getBody().getVisibleDistance(), 3.0f);
    EXPECT_FLOAT_EQ(wm->getBody().getDecay(), 0.4f);
    EXPECT_FLOAT_EQ(wm->getBody().getKickableMargin(), 0.7f);
    EXPECT_EQ(wm->getPlayerTypesNum(), 18u);
    EXPECT_EQ(wm->getServerParam()["ball_decay"].asString(), "0.94");
    EXPECT_EQ(wm->getPlayerParam()["player_types"].asInt(), 18);
    EXPECT_FLOAT_EQ(wm->getPlayerType(0)["player_decay"].asFloat(), 0.4f);
    // The "id" pair is not stored with the type.
    EXPECT_EQ(wm->getPlayerType(3).values.count("id"), 0u);
    const std::vector<const Player*> slots = {
        &wm->getFullPlayer(TI_TMM, 10), &wm->getFullPlayer(TI_OPP, 0),
        &wm->getHalfPlayer(TI_TMM, 19), &wm->getHalfPlayer(TI_OPP, 0), &wm->getQuarterPlayer(29)};
    for (const Player* player : slots)
    {
        EXPECT_FLOAT_EQ(player->getDecay(), 0.4f);
        EXPECT_FLOAT_EQ(player->getStaminaMax(), wm->getServerParam()["stamina_max"].asFloat());
        EXPECT_FLOAT_EQ(player->getKickableMargin(), 0.7f);
        EXPECT_EQ(player->getType(), 0u);
    }
}

TEST_F(WorldModelTest, PlayerTypeZeroResetsEveryPlayerOthersOnlyFillTheirGroup)
{
    ASSERT_TRUE(wm->parseChangePlayerType(*parsed("(change_player_type 1 3)")));
    wm->setFullPlayer(TI_OPP, 4).setType(5, wm->getPlayerType(5));
    wm->setHalfPlayer(TI_OPP, 2).setType(6, wm->getPlayerType(6));
    ASSERT_EQ(wm->getBody().getType(), 3u);

    const std::string typeFive = parameterMessages()[2 + 5];
    ASSERT_EQ(typeFive.rfind("(player_type (id 5)", 0), 0u);
    ASSERT_TRUE(wm->initPlayerType(*parsed(typeFive)));
    EXPECT_EQ(wm->getBody().getType(), 3u);
    EXPECT_EQ(wm->getFullPlayer(TI_OPP, 4).getType(), 5u);

    const std::string typeZero = parameterMessages()[2];
    ASSERT_TRUE(wm->initPlayerType(*parsed(typeZero)));
    EXPECT_EQ(wm->getBody().getType(), 0u);
    EXPECT_FLOAT_EQ(wm->getBody().getDecay(), wm->getPlayerType(0)["player_decay"].asFloat());
    EXPECT_EQ(wm->getFullPlayer(TI_OPP, 4).getType(), 0u);
    EXPECT_EQ(wm->getHalfPlayer(TI_OPP, 2).getType(), 0u);
}

TEST_F(WorldModelTest, MalformedOrOutOfRangeParameterMessagesAreDroppedWhole)
{
    struct Case
    {
        const char* text;
    };
    const Case cases[] = {
        {"(server_param (ball_decay 0.5)(ball_size))"},
        {"(server_param (ball_decay 0.5) ball_size)"},
        {"(server_param (ball_decay (0.5)))"},
        {"(server_param (ball_decay 0.5 1))"},
        {"(player_param (player_types 0)(pt_max 9))"},
        {"(player_param (player_types 65)(pt_max 9))"},
        {"(player_param (player_types -3)(pt_max 9))"},
        {"(player_param (player_types many)(pt_max 9))"},
        {"(player_param (pt_max 9)(player_types 5)(x))"},
        {"(player_type (id 18)(player_decay 0.9))"},
        {"(player_type (id -1)(player_decay 0.9))"},
        {"(player_type (id x)(player_decay 0.9))"},
        {"(player_type (player_decay 0.9))"},
        {"(player_type (id 2)(player_decay 0.9)(broken))"},
    };
    for (const Case& c : cases)
    {
        const std::unique_ptr<SExpression> message = parsed(c.text);
        const std::string_view kind = message->atomAt(0)->asString();
        bool accepted = true;
        if (kind == "server_param")
            accepted = wm->initServerParam(*message);
        else if (kind == "player_param")
            accepted = wm->initPlayerParam(*message);
        else
            accepted = wm->initPlayerType(*message);
        EXPECT_FALSE(accepted) << c.text;
        EXPECT_EQ(wm->getServerParam()["ball_decay"].asString(), "0.94") << c.text;
        EXPECT_FLOAT_EQ(wm->getBall().getDecay(), 0.94f) << c.text;
        EXPECT_EQ(wm->getPlayerTypesNum(), 18u) << c.text;
        EXPECT_EQ(wm->getPlayerParam()["pt_max"].asString(), "1") << c.text;
        EXPECT_NE(wm->getPlayerType(2)["player_decay"].asString(), "0.9") << c.text;
    }
}

// How far out the penalty goalkeeper may stand before the kick is read once, with the
// server's default 14 when the parameters name no number for it.
TEST_F(WorldModelTest, PenaltyGoalieDistanceFallsBackToTheServersDefault)
{
    struct Case { const char* pair; float expected; };
    const Case cases[] = {
        {"", 14.0f},
        {"(pen_max_goalie_dist_x 10.5)", 10.5f},
        {"(pen_max_goalie_dist_x far)", 14.0f},
        {"(pen_max_goalie_dist_x inf)", 14.0f},
    };
    const std::string& recorded = parameterMessages().front();
    ASSERT_EQ(recorded.rfind("(server_param", 0), 0u);
    for (const Case& c : cases)
    {
        const std::string text = std::regex_replace(recorded, std::regex("\\(pen_max_goalie_dist_x [^)]*\\)"), c.pair);
        MessageStreamFeeder::prepareConfig(TEAM_NAME);
        WorldModel fresh;
        ASSERT_TRUE(fresh.initServerParam(*parsed(text))) << c.pair;
        EXPECT_FLOAT_EQ(fresh.getPenMaxGoalieDistX(), c.expected) << c.pair;
    }
}

TEST_F(WorldModelTest, PlayerTypeBeforePlayerParamIsDropped)
{
    MessageStreamFeeder::prepareConfig(TEAM_NAME);
    WorldModel early;
    EXPECT_FALSE(early.initPlayerType(*parsed(parameterMessages()[2])));
    EXPECT_EQ(early.getPlayerTypesNum(), 0u);
}

TEST_F(WorldModelTest, LaterPlayerParamDiscardsTheTypesReadBefore)
{
    ASSERT_TRUE(wm->initPlayerParam(*parsed("(player_param (player_types 4))")));
    EXPECT_EQ(wm->getPlayerTypesNum(), 4u);
    EXPECT_TRUE(wm->getPlayerType(0).values.empty());
    // A type that has not arrived since cannot be given to a player.
    EXPECT_FALSE(wm->parseChangePlayerType(*parsed("(change_player_type 5 2)")));
}

TEST_F(WorldModelTest, ChangePlayerTypeTakesOnlyOurPlayersInRange)
{
    struct Case
    {
        const char* text;
        bool accepted;
        unsigned int typeOfSeven;
    };
    const Case cases[] = {
        {"(change_player_type 7)", true, 0},       // an opponent changed: not told which
        {"(change_player_type 7 3)", true, 3},
        {"(change_player_type 7 17)", true, 17},
        {"(change_player_type 7 18)", false, 0},   // not below player_types
        {"(change_player_type 7 -1)", false, 0},
        {"(change_player_type 7 x)", false, 0},
        {"(change_player_type 0 3)", false, 0},
        {"(change_player_type 12 3)", false, 0},
        {"(change_player_type -7 3)", false, 0},
        {"(change_player_type 7 3 1)", false, 0},
        {"(change_player_type)", false, 0},
    };
    for (const Case& c : cases)
    {
        makeWorldModel(SIDE_LEFT, 1);
        EXPECT_EQ(wm->parseChangePlayerType(*parsed(c.text)), c.accepted) << c.text;
        EXPECT_EQ(wm->getFullPlayer(TI_TMM, 6).getType(), c.typeOfSeven) << c.text;
        EXPECT_EQ(wm->getFullPlayer(TI_OPP, 6).getType(), 0u) << c.text;
    }
    // When the agent wears 7, its body takes the type.
    makeWorldModel(SIDE_RIGHT, 7);
    ASSERT_TRUE(wm->parseChangePlayerType(*parsed("(change_player_type 7 3)")));
    EXPECT_EQ(wm->getBody().getType(), 3u);
    EXPECT_FLOAT_EQ(wm->getBody().getDecay(), wm->getPlayerType(3)["player_decay"].asFloat());
}

TEST_F(WorldModelTest, BodyTakesItsPlayerSlotOnce)
{
    makeWorldModel(SIDE_LEFT, 0);
    wm->setBody().setUniNum(4);
    EXPECT_FALSE(wm->replaceBodyInPlayersList(0));
    EXPECT_FALSE(wm->replaceBodyInPlayersList(12));
    EXPECT_FALSE(wm->isBodyReplaced());

    ASSERT_TRUE(wm->replaceBodyInPlayersList(4));
    EXPECT_TRUE(wm->isBodyReplaced());
    EXPECT_EQ(&wm->getFullPlayer(TI_TMM, 3), &wm->getBody());
    EXPECT_TRUE(wm->getFullPlayer(TI_TMM, 3).isBody());

    // A second call leaves the tables as they are.
    EXPECT_FALSE(wm->replaceBodyInPlayersList(4));
    EXPECT_FALSE(wm->replaceBodyInPlayersList(5));
    EXPECT_EQ(&wm->getFullPlayer(TI_TMM, 3), &wm->getBody());
    EXPECT_FALSE(wm->getFullPlayer(TI_TMM, 4).isBody());
    // Even with the flag cleared the body stays where it is.
    wm->setBodyReplaced(false);
    EXPECT_FALSE(wm->replaceBodyInPlayersList(5));
    EXPECT_EQ(&wm->getFullPlayer(TI_TMM, 3), &wm->getBody());
    EXPECT_FALSE(wm->getFullPlayer(TI_TMM, 4).isBody());
    // The body is released once with the world model (checked by the sanitizer build).
    wm.reset();
}

TEST_F(WorldModelTest, SideSetsTheFieldDataRate)
{
    wm->setFieldSide(SIDE_RIGHT);
    EXPECT_EQ(wm->getFieldSide(), SIDE_RIGHT);
    EXPECT_EQ(wm->getFieldData().getRightSideRate(), -1);
    wm->setFieldSide(SIDE_LEFT);
    EXPECT_EQ(wm->getFieldData().getRightSideRate(), 1);
}

TEST_F(WorldModelTest, ViewPartCountsStopAtFifty)
{
    for (int i = 0; i < 60; ++i)
        wm->updateSeeDeltaCyclesAfterSenseBody();
    for (unsigned int i = 0; i < WorldModel::VIEW_PART_COUNT; ++i)
        EXPECT_EQ(wm->getViewPartCycle(i), 50u) << "part " << i;

    // Looking straight ahead sets the front parts to 0; each sense_body adds one.
    placeBody(Point(0.0f, 0.0f), 0.0f, 0.0f, 60.0f);
    wm->updateSeeDeltaCyclesAfterSee();
    wm->updateSeeDeltaCyclesAfterSenseBody();
    wm->updateSeeDeltaCyclesAfterSenseBody();
    EXPECT_EQ(wm->getViewPartCycle(0), 2u);
    EXPECT_EQ(wm->getViewPartCycle(4), 50u);
}

TEST_F(WorldModelTest, RemainingCyclesCountDownToZeroAndStay)
{
    ASSERT_TRUE(feedHear("(hear 0 referee offside_l)"));
    ASSERT_EQ(wm->getPlayModeRemainCycle(), 30u);
    for (int i = 0; i < 29; ++i)
        wm->updatePlayModeRemainCycleAfterSenseBody();
    EXPECT_EQ(wm->getPlayModeRemainCycle(), 1u);
    wm->updatePlayModeRemainCycleAfterSenseBody();
    EXPECT_EQ(wm->getPlayModeRemainCycle(), 0u);
    wm->updatePlayModeRemainCycleAfterSenseBody();
    EXPECT_EQ(wm->getPlayModeRemainCycle(), 0u);
}

TEST_F(WorldModelTest, SenseBodyClearsTheHeardValuesOfTheCycle)
{
    wm->setHeardThroughPassPos(10.0, -5.0);
    ASSERT_NE(wm->getHeardThroughPassPos(), nullptr);
    EXPECT_FLOAT_EQ(wm->getHeardThroughPassPos()->getX(), 10.0f);
    wm->setHeardThroughPassPos(11.0, -6.0);
    EXPECT_FLOAT_EQ(wm->getHeardThroughPassPos()->getY(), -6.0f);
    wm->updateAfterSenseBody();
    EXPECT_EQ(wm->getHeardThroughPassPos(), nullptr);
    EXPECT_EQ(wm->getHearedInterceptNum(), 0u);
    EXPECT_EQ(wm->getHearedPlanStatus(), 0);
    EXPECT_EQ(wm->getHearedSuggestPassTime(), 0u);
}

TEST_F(WorldModelTest, SimulationSkipsTheAgentsSlotAndInvalidPartialPlayers)
{
    makeWorldModel(SIDE_LEFT, 4);
    placeBody(Point(0.0f, 0.0f), 0.0f, 0.0f);
    wm->setBody().setVel() = Vector(0.5f, 0.0f);

    Player& mate = wm->setFullPlayer(TI_TMM, 1);
    placePlayer(mate, Point(10.0f, 0.0f), 1.0f, 0);
    mate.setVel() = Vector(0.4f, 0.0f);
    Player& half = wm->setHalfPlayer(TI_OPP, 0);
    placePlayer(half, Point(-10.0f, 0.0f), 1.0f, 0);
    half.setVel() = Vector(0.0f, 0.4f);
    Player& stale = wm->setHalfPlayer(TI_OPP, 1);
    placePlayer(stale, Point(-20.0f, 0.0f), 9.0f, 0); // not valid
    stale.setVel() = Vector(0.0f, 0.4f);

    const Body copy = wm->getBody();
    wm->simulateObjects(copy, nullptr);

    // The agent's slot is the body: its own simulation is the runtime's, not repeated here.
    EXPECT_FLOAT_EQ(wm->getBody().getPos().getX(), 0.0f);
    EXPECT_FLOAT_EQ(wm->getBody().getPosDeviation(), 0.1f);
    EXPECT_FLOAT_EQ(mate.getPos().getX(), 10.4f);
    EXPECT_FLOAT_EQ(half.getPos().getY(), 0.4f);
    EXPECT_FLOAT_EQ(stale.getPos().getY(), 0.0f);
    EXPECT_FLOAT_EQ(stale.getPosDeviation(), 9.0f);
}

TEST_F(WorldModelTest, PenaltyCheckAndPlayOnPastCycles)
{
    EXPECT_EQ(wm->checkPlayModeForPenalty(), 0);
    wm->setVirtualPlayMode(PENALTY_ONFIELD);
    EXPECT_EQ(wm->checkPlayModeForPenalty(), 1);
    wm->setVirtualPlayMode(PENALTY_ONFIELD_OPP);
    EXPECT_EQ(wm->checkPlayModeForPenalty(), 2);

    wm->setCurTime(30);
    ASSERT_TRUE(feedHear("(hear 30 referee play_on)"));
    wm->setCurTime(42);
    EXPECT_EQ(wm->getPlayOnPastCycles(), 12u);
}

// A teammate announces its pass or clear as it kicks, and the keeper may hear it where it
// cannot see who kicked: our side played the ball last. A routine ball report tells no kick.
TEST_F(WorldModelTest, TeammatesKickAnnouncedSetsTheBackPassFlag)
{
    std::string pass, through, routine;
    ASSERT_TRUE(SayLayout::writeBeforePass(Point(-40.0f, 20.0f), 2.9f, 275.0f, 5, pass));
    ASSERT_TRUE(SayLayout::writeBeforeThroughPass(Point(-30.0f, 10.0f), 2.5f, 300.0f, 5, through));
    ASSERT_TRUE(SayLayout::writeRoutineBall(Point(-40.0f, 20.0f), 2.9f, 275.0f, 5, true, 0, routine));
    struct Row
    {
        const char* name;
        const std::string& text;
        bool after;
    };
    // A damaged message says nothing of a kick: its kind letter alone does not count.
    const std::string damaged = pass.substr(0, 2);
    const Row rows[] = {
        {"a teammate's pass", pass, true},
        {"a teammate's through pass", through, true},
        {"a routine report by the player at the ball", routine, false},
        {"a damaged pass message", damaged, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        makeWorldModel(SIDE_LEFT, 1);
        ASSERT_TRUE(feedHear("(hear 10 referee play_on)"));
        ASSERT_FALSE(wm->isBackPass());
        ASSERT_TRUE(feedHear("(hear 12 60 our 2 \"" + row.text + "\")"));
        EXPECT_EQ(wm->isBackPass(), row.after);
    }
}

// Our #2's pass heard at cycle 40 in play, the ball at (-38, 20) before it, the agent at
// `agent`, their #8 `opponent` metres from the ball and last seen at `opponentSeen`.
class PassHeardBesideThem : public WorldModelTest
{
protected:
    // `tackleSeen`: their #8 seen with a tackle mark first at that time (0: no mark).
    void hearPass(const std::string& pass, Vector agent, float opponent, unsigned int opponentSeen,
                  unsigned int tackleSeen = 0)
    {
        makeWorldModel(SIDE_LEFT, 1);
        ASSERT_TRUE(feedHear("(hear 10 referee play_on)"));
        wm->setCurTime(40);
        wm->setBall().setPos() = Vector(-38.0f, 20.0f);
        wm->setBody().setPos() = agent;
        Player& them = wm->setFullPlayer(TI_OPP, 7);
        them.setPos() = Vector(-38.0f + opponent, 20.0f);
        them.setSeeTime(opponentSeen);
        them.setTackling(tackleSeen != 0);
        them.setTackleSeenSince(tackleSeen);
        ASSERT_TRUE(feedHear("(hear 40 60 our 2 \"" + pass + "\")"));
    }

    // The ball's velocity seen `steps` cycles after the pass heard, running on as it said
    // but for `turn` (metres per cycle), the agent `keeper` metres from it.
    void seeBallAfter(unsigned int steps, const Vector& turn, float keeper)
    {
        const Vector said = wm->getBall().getVel();
        const Vector heardAt = wm->getBall().getPos();
        const float decay = wm->getBall().getDecay();
        const unsigned int now = 40 + steps;
        wm->setCurTime(now);
        Ball& ball = wm->setBall();
        Vector run(0.0f, 0.0f);
        for (unsigned int i = 1; i <= steps; ++i)
            run = run + said * std::pow(decay, static_cast<float>(i - 1));
        ball.setPos() = heardAt + run;
        wm->setBody().setPos() = ball.getPos() - Vector(keeper, 0.0f);
        ball.setVel() = said * std::pow(decay, static_cast<float>(steps)) + turn;
        ball.setSeeTime(now);
        ball.setVelSeeTime(now);
        wm->setBackPassAfterSee(said * std::pow(decay, static_cast<float>(steps)));
    }
};

// Their player at the ball as our teammate passed it kicked it too (in matches nearly every one
// within a metre did): both sides' kicks in one step leave the ball nobody's. Seen from afar,
// the player and the ball may each be a tenth of the distance off where they stood. Where the
// model holds a player it has not seen for long says nothing, and one frozen by a tackle seen
// before the kick's step kicked nothing in it.
TEST_F(PassHeardBesideThem, TeammatesPassBesideAnOpponentAtTheBallIsNobodys)
{
    std::string pass;
    ASSERT_TRUE(SayLayout::writeBeforePass(Point(-40.0f, 20.0f), 2.9f, 275.0f, 5, pass));
    struct Row
    {
        const char* name;
        float opponent;             // their #8 from the ball before the kick (metres)
        unsigned int seenCyclesAgo; // when the agent last saw it
        float keeper;               // the agent from the ball (metres)
        unsigned int tackleSeen;    // its tackle mark first seen then (0: none)
        bool after;
    };
    const Row rows[] = {
        {"their player 0.6 m from the ball", 0.6f, 1, 5.0f, 0, false},
        {"their player 1.8 m off, the ball near", 1.8f, 1, 5.0f, 0, true},
        {"their player 2.5 m off as seen from 25 m", 2.5f, 1, 25.0f, 0, false},
        {"their player 4 m off as seen from 25 m", 4.0f, 1, 25.0f, 0, true},
        {"their player there, last seen long ago", 0.6f, 20, 5.0f, 0, true},
        {"their player there, frozen by its tackle seen before the kick", 0.6f, 1, 5.0f, 37, true},
        {"their player there, its tackle mark first seen now", 0.6f, 0, 5.0f, 40, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        hearPass(pass, Vector(-38.0f, 20.0f - row.keeper), row.opponent, 40 - row.seenCyclesAgo, row.tackleSeen);
        EXPECT_EQ(wm->isBackPass(), row.after);
    }
}

// None of theirs could have touched the ball as our teammate kicked it when none was seen lately
// within a tackle of it (the sight's error added) and none the model holds is that near, give
// or take how coarsely it holds it.
TEST_F(PassHeardBesideThem, NoneOfTheirsWithinATackleOfTheKickLeavesItUnchallenged)
{
    struct Row
    {
        const char* name;
        float opponent;       // their #8 from the ball (metres)
        unsigned int seenAgo; // cycles since it was seen
        float deviation;      // how coarsely the model holds it (metres)
        bool unchallenged;
    };
    const Row rows[] = {
        {"their player 1.8 m off, seen now", 1.8f, 0, 0.1f, false},
        {"their player 3 m off, seen now", 3.0f, 0, 0.1f, true},
        {"their player 3 m off, held 2 m coarsely since long", 3.0f, 20, 2.0f, false},
        {"their player 6 m off, held 2 m coarsely since long", 6.0f, 20, 2.0f, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        makeWorldModel(SIDE_LEFT, 1);
        wm->setCurTime(40);
        wm->setBody().setPos() = Vector(-45.0f, 20.0f);
        Player& them = wm->setFullPlayer(TI_OPP, 7);
        them.setPos() = Vector(-38.0f + row.opponent, 20.0f);
        them.setSeeTime(40 - row.seenAgo);
        them.setPosDeviation(row.deviation);
        EXPECT_EQ(BackPassJudge::isUnchallenged(*wm, Vector(-38.0f, 20.0f)), row.unchallenged);
    }
}

// Both sides' kicks in one step add up: the ball then seen running on as our pass said, within
// the see's error or the ball's own noise, shows that their player beside it did not kick it
// too, and the pass was ours alone. Turned otherwise, slow enough to hide a dribble's touch, or
// seen too long after to tell, the flag stays clear.
TEST_F(PassHeardBesideThem, TeammatesPassBesideAnOpponentSeenRunningAsSaidIsOurs)
{
    std::string pass;
    ASSERT_TRUE(SayLayout::writeBeforePass(Point(-40.0f, 20.0f), 2.9f, 275.0f, 5, pass));
    struct Row
    {
        const char* name;
        unsigned int steps; // cycles from the pass heard to the see of the ball's velocity
        Vector turn;        // the velocity seen less the one said, rolled on (metres per cycle)
        float keeper;       // the agent from the ball at the see (metres)
        bool after;
    };
    const Row rows[] = {
        {"as said, three cycles on", 3, Vector(0.0f, 0.0f), 6.5f, true},
        {"as said within the see's error", 3, Vector(0.1f, 0.05f), 6.5f, true},
        {"turned by their kick beside it", 3, Vector(0.4f, 0.0f), 6.5f, false},
        {"as said, seen twenty cycles on", 20, Vector(0.0f, 0.0f), 6.5f, false},
        {"as said within the ball's noise, seen from half a metre", 1, Vector(0.1f, 0.15f), 0.5f, true},
        {"turned by their kick, seen from half a metre", 1, Vector(0.4f, 0.0f), 0.5f, false},
        {"as said within the see's error, seen from 27 m", 3, Vector(0.3f, -0.2f), 27.0f, true},
        {"turned by their kick, seen from 27 m", 3, Vector(0.6f, 0.0f), 27.0f, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        hearPass(pass, Vector(-45.0f, 15.0f), 0.6f, 40);
        ASSERT_FALSE(wm->isBackPass());
        seeBallAfter(row.steps, row.turn, row.keeper);
        EXPECT_EQ(wm->isBackPass(), row.after);
    }
}

// Our tackle beside their player is ours: its charge voids their kick in that step when the
// server takes the tackle first. The ball then seen running far off what the tackle said, more
// than its own reckoning and the sight miss by, was kicked by theirs in that step too.
TEST_F(PassHeardBesideThem, OurTackleBesideAnOpponentIsOursUnlessSeenFarOffWhatItSaid)
{
    std::string tackle;
    ASSERT_TRUE(SayLayout::writeBallIntoOurArea(Point(-40.0f, 20.0f), 2.9f, 275.0f, true, tackle));
    struct Row
    {
        const char* name;
        Vector turn; // the velocity seen less the one said, rolled on (metres per cycle)
        bool after;
    };
    const Row rows[] = {
        {"as said", Vector(0.0f, 0.0f), true},
        {"off by what the tackle's reckoning misses by", Vector(0.4f, 0.0f), true},
        {"turned by their kick in the same step", Vector(1.0f, 0.0f), false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        hearPass(tackle, Vector(-45.0f, 15.0f), 0.6f, 40);
        ASSERT_TRUE(wm->isBackPass());
        seeBallAfter(1, row.turn, 6.5f);
        EXPECT_EQ(wm->isBackPass(), row.after);
    }
}

// Our kicker's routine report, said with its kick, tells where the ball goes: heard in the step
// the see shows that kick's mark, the ball seen well off it beside their player was tackled by
// theirs too, and is nobody's. A report from an earlier step tells nothing of this kick.
TEST_F(WorldModelTest, KickReportedAndSeenOffBesideTheirPlayerIsNobodys)
{
    std::string pass, report;
    ASSERT_TRUE(SayLayout::writeBeforePass(Point(-30.0f, 20.0f), 2.0f, 180.0f, 5, pass));
    ASSERT_TRUE(SayLayout::writeRoutineBall(Point(-38.0f, 20.0f), 0.3f, 0.0f, 5, true, 0, report));
    struct Row
    {
        const char* name;
        float seenX;          // the ball seen at (seenX, 20)
        unsigned int heardAt; // the report heard then; the see comes at 40
        bool after;
    };
    const Row rows[] = {
        {"where the report said", -38.0f, 40, true},
        {"off it beside their player", -40.5f, 40, false},
        {"off it, the report a step older", -40.5f, 39, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        makeWorldModel(SIDE_LEFT, 1);
        ASSERT_TRUE(feedHear("(hear 10 referee play_on)"));
        wm->setBody().setPos() = Vector(-45.0f, 15.0f);
        wm->setCurTime(30);
        ASSERT_TRUE(feedHear("(hear 30 60 our 3 \"" + pass + "\")"));
        ASSERT_TRUE(wm->isBackPass());
        wm->setCurTime(row.heardAt);
        ASSERT_TRUE(feedHear("(hear " + std::to_string(row.heardAt) + " 60 our 2 \"" + report + "\")"));
        wm->setCurTime(40);
        Player& kicker = wm->setFullPlayer(TI_TMM, 1);
        kicker.setPos() = Vector(-38.6f, 20.0f);
        kicker.setSeeTime(40);
        kicker.setKicking(true);
        Player& them = wm->setFullPlayer(TI_OPP, 7);
        them.setPos() = Vector(-38.6f, 21.0f);
        them.setSeeTime(40);
        them.setPosDeviation(0.5f);
        Ball& ball = wm->setBall();
        ball.setPos() = Vector(row.seenX, 20.0f);
        ball.setVel() = Vector(-1.5f, 0.0f);
        ball.setSeeTime(40);
        ball.setVelSeeTime(40);
        wm->setBackPassAfterSee(Vector(-1.5f, 0.0f));
        EXPECT_EQ(wm->isBackPass(), row.after);
    }
}

// Our player whose kick or tackle sends the ball into our penalty area says so; its routine
// reports, heard for every step since the ball's velocity was last seen, tell that it sent the
// ball nowhere near there. From a match: their dribbler's shot beside our defender, who faced
// the place and could have tackled it, was taken for his, and the keeper cleared a ball it
// could have caught.
TEST_F(WorldModelTest, TurnIntoOurAreaIsNotOurPlayersWhoseReportsCoverEveryStepOfIt)
{
    std::string report, holding;
    ASSERT_TRUE(SayLayout::writeRoutineBall(Point(-47.0f, -21.0f), 0.5f, 90.0f, 3, false, 0, report));
    ASSERT_TRUE(SayLayout::writeRoutineBall(Point(-47.0f, -21.0f), 0.5f, 90.0f, 3, true, 0, holding));
    struct Row
    {
        const char* name;
        std::vector<unsigned int> heardAt; // our #5's reports heard then; the see comes at 40
        bool atFeet;                       // the last of them with the ball at its feet
        Vector vel;                        // the ball's velocity seen then (metres per cycle)
        bool after;
    };
    const Row rows[] = {
        {"no report heard", {}, false, Vector(0.0f, 2.0f), true},
        {"reports of both steps", {39, 40}, false, Vector(0.0f, 2.0f), false},
        {"a step unreported", {40}, false, Vector(0.0f, 2.0f), true},
        // With the ball at its feet too: a kick it reckoned into our area it would have said.
        {"the ball at its feet", {39, 40}, true, Vector(0.0f, 2.0f), false},
        // Our tackle may send the ball elsewhere with only a routine report said.
        {"sent away from our area", {39, 40}, false, Vector(2.0f, 0.3f), true},
    };
    const Vector spot(-47.0f, -22.0f);
    const Vector before(-0.3f, -0.3f);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        makeWorldModel(SIDE_LEFT, 1);
        ASSERT_TRUE(feedHear("(hear 10 referee play_on)"));
        wm->setBody().setPos() = Vector(-48.0f, -5.0f);
        Ball& ball = wm->setBall();
        const float decay = ball.getDecay();
        wm->setCurTime(38);
        ball.setPos() = spot;
        ball.setVel() = before;
        ball.setSeeTime(38);
        ball.setVelSeeTime(38);
        wm->setBackPassAfterSee(before);
        ASSERT_FALSE(wm->isBackPass());
        for (unsigned int t : row.heardAt)
        {
            wm->setCurTime(t);
            const std::string& said = row.atFeet && t == row.heardAt.back() ? holding : report;
            ASSERT_TRUE(feedHear("(hear " + std::to_string(t) + " 60 our 5 \"" + said + "\")"));
        }
        wm->setCurTime(40);
        // Our #5 faces the place 1.5 m off, their #10 stands by it facing across.
        const auto seen = [](Player& player, Vector pos, float bodyDir) {
            player.setPos() = pos;
            player.setPosDeviation(0.5f);
            player.setSeeTime(40);
            player.setBodyDir(bodyDir);
            player.setRelativeBodyDir(0.0f);
        };
        seen(wm->setFullPlayer(TI_TMM, 4), Vector(-47.0f, -23.5f), 45.0f);
        seen(wm->setFullPlayer(TI_OPP, 9), Vector(-46.4f, -22.4f), 180.0f);
        ball.setPos() = spot + row.vel / decay / decay + row.vel / decay;
        ball.setVel() = row.vel;
        ball.setSeeTime(40);
        ball.setVelSeeTime(40);
        wm->setBackPassAfterSee(before * decay * decay);
        EXPECT_EQ(wm->isBackPass(), row.after);
    }
}

} // namespace
