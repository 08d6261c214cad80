// Ball status, marking statistics, the back-pass flag and the ball owner.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PredictionScene.h"
#include "foundation/Degree.h"
#include "foundation/SExpression.h"
#include "worldmodel/BackPassJudge.h"
#include "worldmodel/InterceptCalculate.h"
#include "worldmodel/SituationJudge.h"

namespace
{
using prediction::PredictionScene;

class Situation : public PredictionScene
{
protected:
    void SetUp() override
    {
        PredictionScene::SetUp();
        makeWorldModel(SIDE_LEFT, 7);
        SetUpScene(Point(0.0f, 0.0f), 0.0f);
    }

    // Every teammate but the agent seen at (-40, 0), every opponent at `opponents`.
    void placeEveryone(Point opponents)
    {
        for (unsigned int i = 0; i < 11; ++i)
        {
            if (!wm->getFullPlayer(TI_TMM, i).isBody())
                placeFull(TI_TMM, i + 1, Point(-40.0f, 0.0f), 0.0f);
            placeFull(TI_OPP, i + 1, opponents, 0.0f);
        }
    }

    // A sense_body counting `kicks` kicks of the agent (one more than the last counted its own
    // kick in the step before), with `collision` as what the agent ran into.
    void senseBody(int kicks, const std::string& collision = "none")
    {
        const std::string text = "(sense_body 10 (view_mode high normal) (stamina 8000 1 130600) (speed 0 0) "
                                 "(head_angle 0) (kick " + std::to_string(kicks) + ") (dash 0) (turn 0) (say 0) "
                                 "(turn_neck 0) (catch 0) (move 0) (change_view 0) (arm (movable 0) (expires 0) "
                                 "(target 0 0) (count 0)) (focus (target none) (count 0)) (tackle (expires 0) "
                                 "(count 0)) (collision " + collision + "))";
        const std::unique_ptr<SExpression> message = SExpression::parse(text);
        ASSERT_NE(message, nullptr);
        ASSERT_TRUE(wm->setBody().parseSenseBody(*message, SIDE_LEFT));
    }

    // The ball seen now, its velocity too: sent from `spot` at `sent` (metres per cycle) `gap`
    // cycles ago and run on since at that velocity as seen (0: lying at the spot).
    Ball& seeBallSentFrom(Point spot, Vector sent, unsigned int gap)
    {
        const float decay = wm->getBall().getDecay();
        Vector run(0.0f, 0.0f);
        for (unsigned int i = gap; i > 0; --i)
            run = run + sent / std::pow(decay, static_cast<float>(i));
        Ball& ball = placeBall(Point(spot.x + run.getX(), spot.y + run.getY()), gap == 0 ? Vector(0.0f, 0.0f) : sent);
        ball.setSeeTime(wm->getCurTime());
        ball.setVelSeeTime(wm->getCurTime());
        return ball;
    }

    // Every player but the agent out of sight (at its last position).
    void clearPlayers()
    {
        for (unsigned int i = 0; i < 11; ++i)
        {
            wm->setFullPlayer(TI_OPP, i).setValidPosDeviation(20.0f);
            if (!wm->getFullPlayer(TI_TMM, i).isBody())
                wm->setFullPlayer(TI_TMM, i).setValidPosDeviation(20.0f);
        }
        for (unsigned int i = 0; i < 20; ++i)
        {
            wm->setHalfPlayer(TI_TMM, i).setValidPosDeviation(20.0f);
            wm->setHalfPlayer(TI_OPP, i).setValidPosDeviation(20.0f);
        }
    }

    // The world model's race as it runs after each message.
    void runWorldModelRace()
    {
        race.startSession(0, nullptr, nullptr);
        race.updateByWorldModel(wm.get(), false, false, false);
        race.run();
    }

    InterceptCalculate race;
};

// Every status of the ball: who can kick it, else who is among the catchers.
TEST_F(Situation, BallStatusFromKickersAndCatchers)
{
    // Who stands where: within kicking reach of the ball (0.5 m), among the first catchers
    // (2 m, facing it) or out of it all.
    enum Where
    {
        AWAY,
        KICKS,
        CATCHES
    };
    struct Row
    {
        Where agent;
        Where teammate;
        Where opponent;
        bool emptyRace; // the race found no catcher at all
        BallStatus status;
        const char* name;
    };
    const Row rows[] = {
        {AWAY, KICKS, AWAY, false, BS_KICKABLE_TMM, "BS_KICKABLE_TMM"},
        {AWAY, AWAY, KICKS, false, BS_KICKABLE_OPP, "BS_KICKABLE_OPP"},
        {KICKS, AWAY, AWAY, false, BS_KICKABLE_BODY, "BS_KICKABLE_BODY"},
        {AWAY, KICKS, KICKS, false, BS_KICKABLE_TMM_OPP, "BS_KICKABLE_TMM_OPP"},
        {KICKS, KICKS, AWAY, false, BS_KICKABLE_BODY_TMM, "BS_KICKABLE_BODY_TMM"},
        {KICKS, AWAY, KICKS, false, BS_KICKABLE_BODY_OPP, "BS_KICKABLE_BODY_OPP"},
        {KICKS, KICKS, KICKS, false, BS_KICKABLE_BODY_OPP, "BS_KICKABLE_BODY_OPP"},
        {KICKS, AWAY, AWAY, true, BS_FreeBall, "BS_FreeBall"},
        {AWAY, CATCHES, AWAY, false, BS_FREE_BALL_TMM, "BS_FREE_BALL_TMM"},
        {AWAY, AWAY, CATCHES, false, BS_FREE_BALL_OPP, "BS_FREE_BALL_OPP"},
        {CATCHES, AWAY, AWAY, false, BS_FREE_BALL_BODY, "BS_FREE_BALL_BODY"},
        {AWAY, CATCHES, CATCHES, false, BS_FREE_BALL_TMM_OPP, "BS_FREE_BALL_TMM_OPP"},
        {CATCHES, CATCHES, AWAY, false, BS_FREE_BALL_BODY_TMM, "BS_FREE_BALL_BODY_TMM"},
        {CATCHES, AWAY, CATCHES, false, BS_FREE_BALL_BODY_OPP, "BS_FREE_BALL_BODY_OPP"},
        {CATCHES, CATCHES, CATCHES, false, BS_FREE_BALL_BODY_OPP, "BS_FREE_BALL_BODY_OPP"},
    };
    const Point ballPos(10.0f, 0.0f);
    // Each on its own ray from the ball, facing it.
    auto spot = [&](Where where, float ray) {
        const float distance = where == KICKS ? 0.5f : where == CATCHES ? 2.0f : 30.0f;
        return Point(ballPos.x + distance * Degree::cos(ray), ballPos.y + distance * Degree::sin(ray));
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        clearPlayers();
        const Point agent = spot(row.agent, 180.0f);
        placeBody(agent, 0.0f, 0.0f);
        placeBall(ballPos, Vector(0.0f, 0.0f));
        placeFull(TI_TMM, 3, spot(row.teammate, 60.0f), -120.0f);
        placeFull(TI_OPP, 4, spot(row.opponent, -60.0f), 120.0f);
        if (row.emptyRace)
        {
            race.startSession(0, nullptr, nullptr);
            race.run();
        }
        else
            runWorldModelRace();

        MainLogCapture log;
        EXPECT_EQ(SituationJudge::getBallStatus(*wm, race), row.status);
        EXPECT_EQ(log.lines(), std::vector<std::string>{std::string("ballStatus: ") + row.name});
    }
}

// Opponents within 7 m are recorded, at most 10 positions each; a history disappears when
// its opponent was not near in the cycle; three close pairs of positions make a marker.
TEST_F(Situation, MarkingStatisticsFromRecentSightings)
{
    struct Step
    {
        const char* name;
        unsigned int cycle;
        float opponentDistance; // opponent 5 straight ahead of the agent; < 0: not seen
        std::size_t recorded;   // positions kept for opponent 5 (0: no history)
        bool marker;
        const char* logLine;    // a line expected in the log, or null
    };
    const Step steps[] = {
        {"first sighting", 1, 2.0f, 1, false, "Not enough data to decide about statistics..."},
        {"two close pairs weigh 1.8", 2, 2.0f, 2, false, nullptr},
        {"three close pairs weigh 2.44", 3, 2.0f, 3, true, "Adding 5 to markers..."},
        {"7 m is near but not close", 4, 7.0f, 4, false, nullptr},
        {"7.01 m: the history goes", 5, 7.01f, 0, false, nullptr},
        {"second see of the cycle: near again", 5, 2.0f, 1, false, "Not enough data to decide about statistics..."},
        {"third see of the cycle: kept", 5, 7.01f, 1, false, "Not enough data to decide about statistics..."},
        {"not seen at all", 6, -1.0f, 0, false, nullptr},
    };
    SituationJudge::PosHistories histories;
    std::vector<Vector> bodyHistory;
    std::set<unsigned int> markers;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        Player& opponent = placeFull(TI_OPP, 5, Point(step.opponentDistance, 0.0f), 180.0f);
        if (step.opponentDistance < 0.0f)
            opponent.setValidPosDeviation(20.0f);
        MainLogCapture log;
        SituationJudge::updateMarkingPlayers(*wm, step.cycle, histories, bodyHistory, markers);
        const auto entry = histories.find(5);
        EXPECT_EQ(entry == histories.end() ? 0u : entry->second.first.size(), step.recorded);
        EXPECT_EQ(markers.count(5), step.marker ? 1u : 0u);
        if (step.logLine != nullptr)
        {
            EXPECT_TRUE(log.contains(step.logLine)) << log.str();
        }
        else
        {
            EXPECT_EQ(log.str(), "");
        }
    }

    // The eleventh sighting drops the oldest position; the agent's list is bounded too.
    for (unsigned int cycle = 10; cycle < 25; ++cycle)
    {
        placeFull(TI_OPP, 5, Point(1.0f + 0.1f * static_cast<float>(cycle - 10), 0.0f), 180.0f);
        SituationJudge::updateMarkingPlayers(*wm, cycle, histories, bodyHistory, markers);
    }
    ASSERT_EQ(histories.at(5).first.size(), SituationJudge::MAX_HISTORY);
    EXPECT_FLOAT_EQ(histories.at(5).first.front().getX(), 1.0f + 0.1f * 5.0f);
    EXPECT_FLOAT_EQ(histories.at(5).first.back().getX(), 1.0f + 0.1f * 14.0f);
    EXPECT_EQ(bodyHistory.size(), SituationJudge::MAX_HISTORY);
    EXPECT_EQ(markers.count(5), 1u);
}

// An opponent that follows a moving agent is judged against the agent's positions of the
// same sightings, also while its own history is shorter than the agent's.
TEST_F(Situation, MarkerFollowingAMovingAgent)
{
    SituationJudge::PosHistories histories;
    std::vector<Vector> bodyHistory;
    std::set<unsigned int> markers;
    for (unsigned int cycle = 1; cycle <= 8; ++cycle)
    {
        const float x = 3.0f * static_cast<float>(cycle);
        placeBody(Point(x, 0.0f), 0.0f, 0.0f);
        // Near the agent from cycle 6 on, 1 m behind it.
        placeFull(TI_OPP, 9, Point(cycle >= 6 ? x - 1.0f : -30.0f, 0.0f), 0.0f);
        SituationJudge::updateMarkingPlayers(*wm, cycle, histories, bodyHistory, markers);
    }
    ASSERT_EQ(histories.at(9).first.size(), 3u);
    EXPECT_EQ(bodyHistory.size(), 8u);
    EXPECT_EQ(markers.count(9), 1u);
}

// The back-pass flag: whether a teammate played the ball last. An opponent near the ball
// clears it (it could be the one playing it), a teammate near it alone sets it; numbers 1 and
// players never seen or lost never count; nobody near keeps it.
// The flag after a see: who was by the ball when its motion changed (the kicker), or, with
// no change seen, a teammate at the ball that may be playing it. The server clears its back
// passer only on an opponent's kick.
TEST_F(Situation, BackPassFollowsWhoCouldHaveKickedTheBall)
{
    constexpr float FAR = -1.0f;
    struct Row
    {
        const char* name;
        float teammateDistance; // teammate from where the ball was kicked (FAR: far away)
        float opponentDistance; // opponent
        bool kicked;            // its velocity changed there
        bool before;
        bool after;
        unsigned int teammateNumber = 6;
        unsigned int opponentNumber = 8;
        bool lost = false;       // the near players' positions are unknown (never seen, or lost)
        float spotX = 20.0f;     // where the ball was kicked (metres from the agent at the origin)
        bool velocitySeen = true; // false: too far for the see to give it
        float kickSpeed = 2.0f;   // metres per cycle
    };
    const Row rows[] = {
        {"nobody near keeps true", FAR, FAR, true, true, true},
        {"nobody near keeps false", FAR, FAR, true, false, false},
        {"an opponent's kick clears it", FAR, 1.0f, true, true, false},
        {"an opponent merely near does not clear it", FAR, 1.0f, false, true, true},
        {"teammate and a nearer opponent: the opponent's kick", 1.0f, 0.5f, true, true, false},
        {"opponent and a nearer teammate: ours may be the kick", 0.5f, 1.0f, true, false, true},
        {"a teammate's kick sets it", 1.0f, FAR, true, false, true},
        {"a teammate at it may be playing it", 1.0f, FAR, false, false, true},
        // From 20 m the sight may be off by 2 m: within 3.2 m of a kick's place is near.
        {"a teammate 2.5 m from its kick, seen from 20 m", 2.5f, FAR, true, false, true},
        {"3.3 m from 20 m is not near", 3.3f, FAR, true, false, false},
        {"1.5 m seen from close by is not near", 1.5f, FAR, true, false, false, 6, 8, false, 1.0f},
        // With no kick seen only a teammate seen within 1.2 m counts (one 2.9 m off, seen
        // from 27 m, was running by: the keeper kicked a ball it could have caught).
        {"a teammate 2.5 m from it, no kick seen from 20 m", 2.5f, FAR, false, false, false},
        {"their goalkeeper's kick clears it", FAR, 0.5f, true, true, false, 6, 1},
        {"our number 1 never counts", 0.5f, FAR, true, false, false, 1, 8},
        // Never-seen players stand at the origin, where the ball is at a kick-off.
        {"a lost teammate does not set it", 0.5f, FAR, true, false, false, 6, 8, true},
        {"a lost opponent does not clear it", FAR, 0.5f, true, true, true, 6, 8, true},
        // Too far to see its velocity, no kick can be seen: the side at the ball plays it.
        {"out of velocity sight: an opponent at it clears it", FAR, 1.0f, false, true, false, 6, 8,
         false, 20.0f, false},
        {"out of velocity sight: a teammate at it sets it", 0.5f, FAR, false, false, true, 6, 8,
         false, 20.0f, false},
        // Both sides at it contest it, and both kick the ball they reach (from a match: seen from
        // 40 m, our player and theirs at the ball, which ran on into our keeper's hands).
        {"out of velocity sight: both sides at it clear it", 0.5f, 1.0f, false, true, false, 6, 8,
         false, 20.0f, false},
        {"out of velocity sight: a teammate nearer, the opponent 1.5 m off, sets it", 0.5f, 1.5f, false,
         false, true, 6, 8, false, 20.0f, false},
        {"out of velocity sight: an opponent 1.5 m off keeps it", FAR, 1.5f, false, true, true, 6,
         8, false, 20.0f, false},
        // The see's velocity is off by up to 0.2 m/cycle at 20 m: so small a turn is no kick.
        {"a turn of 0.36 m/cycle seen from 20 m beside an opponent", FAR, 1.0f, true, true, true, 6, 8,
         false, 20.0f, true, 0.38f},
        {"the same seen from 5 m is its kick", FAR, 1.0f, true, true, false, 6, 8, false, 5.0f, true, 0.38f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const Vector kick(0.0f, row.kickSpeed);
        placeEveryone(Point(40.0f, 0.0f));
        // Offsets along one axis from the spot keep the distances exact.
        const Point spot(row.spotX, 0.0f);
        if (row.teammateDistance != FAR)
        {
            Player& teammate = placeFull(TI_TMM, row.teammateNumber, Point(spot.x + row.teammateDistance, spot.y), 0.0f);
            // Last known position: validity does not matter.
            teammate.setValidPosDeviation(20.0f);
            if (row.lost)
                teammate.kill();
        }
        if (row.opponentDistance != FAR)
        {
            Player& opponent = placeFull(TI_OPP, row.opponentNumber, Point(spot.x - row.opponentDistance, spot.y), 0.0f);
            if (row.lost)
                opponent.kill();
        }
        // Seen now: one cycle after the kick, or still at the spot.
        const float decay = wm->getBall().getDecay();
        Ball& ball = row.kicked ? placeBall(Point(spot.x, spot.y + kick.getY()), kick * decay)
                                : placeBall(spot, Vector(0.0f, 0.0f));
        ball.setSeeTime(wm->getCurTime());
        ball.setVelSeeTime(row.velocitySeen ? wm->getCurTime() : wm->getCurTime() - 1);
        EXPECT_EQ(SituationJudge::getBackPassAfterSee(*wm, row.before, Vector(0.0f, 0.0f), 1), row.after);
    }
}

// From matches: seen from farther than 25 m, a turn traced to our player by its place alone was
// often their touch (their pass past our defender, their tackle beside it), and the flag set
// there kept the keeper from legal catches when the ball came on. Marks still name
// the toucher from afar, and their player by the place still clears the flag.
TEST_F(Situation, BackPassFromAfarIsNotSetByPlacesAlone)
{
    enum Evidence
    {
        OUR_PLACE,    // our #6 1 m from the turn's place, unmarked
        OURS_AT_BALL, // our #6 0.5 m from the ball, which shows no turn
        OUR_KICK,     // our #6 1 m from the turn's place with its kick mark
        THEIR_PLACE   // their #8 1 m from the turn's place, unmarked
    };
    struct Row
    {
        const char* name;
        Evidence evidence;
        float distance; // the turn's place from the agent (metres)
        bool before;
        bool after;
    };
    const Row rows[] = {
        {"our player by the turn seen from 22 m", OUR_PLACE, 22.0f, false, true},
        {"our player by the turn seen from 30 m", OUR_PLACE, 30.0f, false, false},
        {"our player by the turn seen from 30 m keeps a set flag", OUR_PLACE, 30.0f, true, true},
        {"our player at the ball seen from 22 m", OURS_AT_BALL, 22.0f, false, true},
        {"our player at the ball seen from 30 m", OURS_AT_BALL, 30.0f, false, false},
        {"our kick mark by the turn seen from 30 m", OUR_KICK, 30.0f, false, true},
        {"their player by the turn seen from 30 m", THEIR_PLACE, 30.0f, true, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        placeEveryone(Point(40.0f, 30.0f));
        const Point spot(row.distance, 0.0f);
        const bool turned = row.evidence != OURS_AT_BALL;
        const Ball& ball = seeBallSentFrom(spot, Vector(0.0f, 2.0f), turned ? 1 : 0);
        if (row.evidence == THEIR_PLACE)
            placeFull(TI_OPP, 8, Point(spot.x + 1.0f, spot.y), 180.0f);
        else if (row.evidence == OURS_AT_BALL)
            placeFull(TI_TMM, 6, Point(ball.getPos().getX() + 0.5f, ball.getPos().getY()), 180.0f);
        else
            placeFull(TI_TMM, 6, Point(spot.x + 1.0f, spot.y), 180.0f).setKicking(row.evidence == OUR_KICK);
        EXPECT_EQ(SituationJudge::getBackPassAfterSee(*wm, row.before, Vector(0.0f, 0.0f), 1), row.after);
    }
}

// From a match: their dribbler's ball rolled on unturned between two touches, our defender
// 1.1 m from it and a little nearer than the dribbler. The flag set there kept our keeper from
// a legal catch after both sides' touches that followed. A ball at rest by our player, held
// still, is still his.
TEST_F(Situation, BallRollingOnUnturnedIsNotOursByPlaceAlone)
{
    struct Row
    {
        const char* name;
        float speed; // m/cycle, the same a step before
        bool after;
    };
    const Row rows[] = {
        {"rolling on at 0.5 m/cycle", 0.5f, false},
        {"at rest", 0.0f, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        placeEveryone(Point(40.0f, 0.0f));
        const Point spot(8.0f, 0.0f);
        placeFull(TI_TMM, 2, Point(spot.x + 1.1f, spot.y), 0.0f);
        placeFull(TI_OPP, 11, Point(spot.x - 1.3f, spot.y), 0.0f);
        const Vector rolling(0.0f, row.speed);
        Ball& ball = placeBall(spot, rolling);
        ball.setSeeTime(wm->getCurTime());
        ball.setVelSeeTime(wm->getCurTime());
        EXPECT_EQ(SituationJudge::getBackPassAfterSee(*wm, false, rolling, 1), row.after);
    }
}

// From a self-match: the keeper, 17 m off, saw the ball's new motion two cycles after the
// kick. The kicker had stopped by the ball while a chaser of the other side ran on past the
// place of the kick: where each stood when the ball was kicked decides, not where each
// stands at the see.
TEST_F(Situation, BackPassTakesWhereThePlayersStoodAtTheKick)
{
    struct Row
    {
        const char* name;
        TeamId kicker; // the side whose player stopped at the kick; the other side's ran on
        bool before;
        bool after;
    };
    const Row rows[] = {
        {"their kicker stopped, ours ran on past it", TI_OPP, true, false},
        {"our kicker stopped, theirs ran on past it", TI_TMM, false, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        SetUpScene(Point(-46.6f, -3.1f), 0.0f);
        placeEveryone(Point(40.0f, 0.0f));
        const TeamId chaserTeam = row.kicker == TI_OPP ? TI_TMM : TI_OPP;
        placeFull(row.kicker, 10, Point(-27.6f, -9.9f), 0.0f).setValidPosDeviation(20.0f);
        // 0.5 m a cycle, 0.5 m from the kick's place now and 1.5 m from it then.
        Player& chaser = placeFull(chaserTeam, 5, Point(-28.1f, -10.4f), 180.0f);
        chaser.setValidPosDeviation(20.0f);
        chaser.setVel() = Vector(-0.21f, 0.02f);
        chaser.setVelSeeTime(wm->getCurTime());
        // Kicked at (-28.6, -10.33) two steps before this see.
        Ball& ball = placeBall(Point(-30.73f, -9.83f), Vector(-0.97f, 0.23f));
        ball.setSeeTime(wm->getCurTime());
        ball.setVelSeeTime(wm->getCurTime());
        EXPECT_EQ(SituationJudge::getBackPassAfterSee(*wm, row.before, Vector(-0.30f, -0.11f), 2),
                  row.after);
    }
}

// A change of the ball's motion in the one step before the see, nobody by it marked: a kick
// shows its mark in that see, a foul tackle beside an opponent (ours always go out so) shows
// none. A change at the agent is its bounce off the agent: nobody's touch.
TEST_F(Situation, BackPassAtAnUnmarkedChangeTakesOurTacklerAndNotTheBounce)
{
    enum Opponent
    {
        UNMARKED,
        KICKING,
        NO_TEAM, // seen without its team named: no mark shows
    };
    struct Row
    {
        const char* name;
        Point spot;        // where the ball was a step before the see (metres)
        Vector vel;        // its velocity seen now (metres per cycle)
        Point teammate;    // our #6 then, standing still
        float teammateDir; // its body direction (degrees)
        Point opponent;    // their #8
        Opponent mark;
        bool before;
        bool after;
        Vector held = Vector(-0.3f, 0.0f); // the ball's velocity the model held (metres per cycle)
    };
    // Tackled from 1.2 m, their player 0.6 m from the ball: a tackle adds at most 2.7 m/cycle
    // to the ball's velocity. Or bounced off the agent at the origin, the others 0.9 m beside
    // it: a ball that runs into a player comes back at a tenth of its speed.
    const Point spot(20.0f, 0.0f);
    const Vector tackled(2.3f, 0.4f);
    const Vector comingFast(-2.0f, 0.0f);
    const Point ours(18.8f, 0.0f);
    const Point theirs(20.0f, -0.6f);
    const Point atAgent(0.2f, 0.0f);
    const Vector bounced(0.2f, 0.03f);
    const Point away(40.0f, 0.0f);
    const Row rows[] = {
        {"our tackle beside their nearer player", spot, tackled, ours, 0.0f, theirs, UNMARKED, false, true},
        {"their nearer player kicked", spot, tackled, ours, 0.0f, theirs, KICKING, true, false},
        {"their nearer player's mark unseen", spot, tackled, ours, 0.0f, theirs, NO_TEAM, true, false},
        // A tackle reaches forward only.
        {"our player's back to the ball", spot, tackled, ours, 180.0f, theirs, UNMARKED, true, false},
        {"a bounce off the agent beside our player", atAgent, bounced, Point(0.2f, 0.9f), -90.0f, away, UNMARKED,
         false, false, comingFast},
        {"a bounce off the agent beside their player", atAgent, bounced, away, 0.0f, Point(0.2f, -0.9f), UNMARKED,
         true, true, comingFast},
    };
    const float decay = wm->getBall().getDecay();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        placeEveryone(Point(40.0f, 0.0f));
        placeFull(TI_TMM, 6, row.teammate, row.teammateDir);
        Player& opponent = placeFull(TI_OPP, 8, row.opponent, 90.0f);
        opponent.setKicking(row.mark == KICKING);
        opponent.setRelativeBodyDir(0.0f);
        opponent.setMarkShown(row.mark != NO_TEAM);
        // A step on from the spot with its new motion.
        Ball& ball = placeBall(
            Point(row.spot.x + row.vel.getX() / decay, row.spot.y + row.vel.getY() / decay), row.vel);
        ball.setSeeTime(wm->getCurTime());
        ball.setVelSeeTime(wm->getCurTime());
        EXPECT_EQ(SituationJudge::getBackPassAfterSee(*wm, row.before, row.held, 1), row.after);
    }
}

// The same tackle seen two steps on (the keeper's normal view sees one cycle in three not at
// all): the marks of the touch are gone by then, so their unmarked nearer player need not have
// played it; our player facing the place may have.
TEST_F(Situation, BackPassSeenTwoStepsOnTakesOurPlayerFacingThePlace)
{
    struct Row
    {
        const char* name;
        float teammateDir; // our #6's body direction (degrees)
        bool opponentKicking;
        bool opponentTackling; // its tackle mark stays while it is frozen
        Vector before; // the ball's velocity the model held (metres per cycle)
        Vector vel;    // its velocity seen now
        bool after;
        Point teammate = Point(18.8f, 0.0f); // where our #6 stands
        Point opponent = Point(20.0f, -0.6f); // where their #8 stands
        float opponentDir = 90.0f;            // its body direction (degrees)
    };
    const Vector sent(2.1f, 0.35f);
    const Vector slow(-0.3f, 0.0f);
    const Row rows[] = {
        {"our player facing the place", 0.0f, false, false, slow, sent, true},
        {"our player's back to the place", 180.0f, false, false, slow, sent, false},
        // Within the sight's margin from 20 m, beyond a tackle's reach: their dribbler beside
        // our defender kicked it on.
        {"our player facing the place 2.5 m off", 0.0f, false, false, slow, sent, false, Point(17.5f, 0.0f)},
        {"their player seen kicking", 0.0f, true, false, slow, sent, false},
        // Both sides' foul tackles show no mark; theirs faced along the ball's new course, ours
        // 9 degrees off it (from a match: their foul tackle beside our defender).
        {"their unmarked player's body along the push", 0.0f, false, false, slow, sent, false, Point(18.8f, 0.0f),
         Point(19.0f, -0.3f), 10.0f},
        // From a match: their tackle beside our player; the keeper kicked the ball away
        // instead of catching it.
        {"their player seen tackling", 0.0f, false, true, slow, sent, false},
        // Their shot past our player facing the shooter: a tackle sends the ball along the
        // tackler's body, weaker the more it turns it.
        {"a push back past our player facing the place", 0.0f, false, false, Vector(0.3f, 0.0f),
         Vector(-2.1f, -0.35f), false},
        {"a push weaker than our tackles", 0.0f, false, false, Vector(1.5f, 0.2f), sent, false},
        // Their player ran into the ball, which came off it at a tenth of its speed: no touch.
        {"the ball run into", 0.0f, false, false, sent, Vector(-0.2f, -0.03f), false},
    };
    const Point spot(20.0f, 0.0f);
    const float decay = wm->getBall().getDecay();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        placeEveryone(Point(40.0f, 0.0f));
        placeFull(TI_TMM, 6, row.teammate, row.teammateDir);
        Player& opponent = placeFull(TI_OPP, 8, row.opponent, row.opponentDir);
        opponent.setKicking(row.opponentKicking);
        opponent.setTackling(row.opponentTackling);
        opponent.setRelativeBodyDir(0.0f);
        // Two steps on from the spot with its new motion.
        const Vector run = row.vel / decay / decay + row.vel / decay;
        Ball& ball = placeBall(Point(spot.x + run.getX(), spot.y + run.getY()), row.vel);
        ball.setSeeTime(wm->getCurTime());
        ball.setVelSeeTime(wm->getCurTime());
        EXPECT_EQ(SituationJudge::getBackPassAfterSee(*wm, false, row.before, 2), row.after);
    }
}

// From a match: the keeper lost sight of the ball for some cycles while their cross and our
// defender's deflection turned it, saw it again rolling slowly across its goal, and caught it:
// a back pass. Unseen that long, the change still shows where the ball was turned last, though
// not that nobody touched it after: our player by that place sets the flag, theirs does not
// clear it, and the ball is judged as it is now.
TEST_F(Situation, BackPassAfterTheBallWentUnseenIsSetByOurPlayerByTheTurnAndNeverCleared)
{
    struct Row
    {
        const char* name;
        unsigned int gap; // cycles since its velocity was last seen
        TeamId deflector; // whose player stood where ours did
        bool before;
        bool after;
        bool teammateAtBall = false; // our #4 0.8 m from the ball now
    };
    const Row rows[] = {
        {"unseen four cycles, our deflection", 4, TI_TMM, false, true},
        {"unseen five cycles", 5, TI_TMM, false, true},
        {"unseen six cycles: too long to trace", 6, TI_TMM, false, false},
        {"their player there does not clear it", 4, TI_OPP, true, true},
        {"their player there within three cycles clears it", 3, TI_OPP, true, false},
        {"their player there, ours at the ball now", 4, TI_OPP, false, true, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        SetUpScene(Point(-49.53f, -6.25f), -179.9f);
        placeEveryone(Point(40.0f, 0.0f));
        // Last seen before the gap; their crosser 3 m and more from the traced path.
        placeFull(row.deflector, 5, Point(-49.4f, -15.0f), 80.0f).setValidPosDeviation(20.0f);
        placeFull(TI_OPP, 10, Point(-50.3f, -19.2f), 100.0f).setValidPosDeviation(20.0f);
        placeFull(TI_OPP, 11, Point(-45.2f, -10.8f), 160.0f);
        if (row.teammateAtBall)
            placeFull(TI_TMM, 4, Point(-48.11f, -12.2f), -90.0f);
        Ball& ball = placeBall(Point(-48.11f, -13.03f), Vector(0.05f, 0.81f));
        ball.setSeeTime(wm->getCurTime());
        ball.setVelSeeTime(wm->getCurTime());
        // The velocity last seen, (-0.09, 0.65), run on four cycles.
        EXPECT_EQ(SituationJudge::getBackPassAfterSee(*wm, row.before, Vector(-0.07f, 0.51f), row.gap), row.after);
    }
}

// Marks by their age: a kick mark shows a kick in the step before the see, a tackle mark stays
// while the tackler is frozen (also after a tackle that missed), so it counts only with a turn
// of the ball, and below a fresh kick mark. Both sides kicking in one step leave the ball
// nobody's, as the server's referee takes it: from matches, the keeper kicked away balls it
// could have caught.
TEST_F(Situation, BackPassTakesKickMarksAsFreshAndTackleMarksOnlyWithATurn)
{
    enum Mark
    {
        NONE,
        KICK,
        TACKLE,
        // A tackle mark no earlier see showed on that player.
        NEW_TACKLE
    };
    struct Row
    {
        const char* name;
        Mark ours;       // our #6's mark, 1 m from the ball's place
        Mark theirs;     // their #8's, 0.6 m from it
        unsigned int gap; // cycles since the ball's velocity was seen (0: no turn seen)
        bool before;
        bool after;
    };
    const Row rows[] = {
        {"both kicked at the turn", KICK, KICK, 1, true, false},
        {"both kicked, no turn seen", KICK, KICK, 0, true, false},
        {"both kicked, seen two steps on", KICK, KICK, 2, true, false},
        {"our kick at the turn", KICK, NONE, 1, false, true},
        {"our old tackle, their kick two steps before", TACKLE, KICK, 2, true, false},
        {"our old tackle, no turn seen", TACKLE, NONE, 0, false, false},
        {"our tackle at the turn", TACKLE, NONE, 1, false, true},
        {"our tackle seen two steps on", TACKLE, NONE, 2, false, true},
        {"both tackled at the turn", TACKLE, TACKLE, 1, true, false},
        {"their kick at the ball, no turn seen", NONE, KICK, 0, true, false},
        // The new tackle dates the turn's step as the kick does; an older one is a frozen tackler's.
        {"our kick and their new tackle at the turn", KICK, NEW_TACKLE, 1, false, false},
        {"our kick beside their old tackle at the turn", KICK, TACKLE, 1, false, true},
    };
    const Point spot(20.0f, 0.0f);
    const Vector sent(0.0f, 2.0f);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        placeEveryone(Point(40.0f, 0.0f));
        Player& teammate = placeFull(TI_TMM, 6, Point(spot.x + 1.0f, spot.y), 180.0f);
        teammate.setKicking(row.ours == KICK);
        teammate.setTackling(row.ours == TACKLE || row.ours == NEW_TACKLE);
        teammate.setTackleSeenSince(row.ours == NEW_TACKLE ? wm->getCurTime() : wm->getCurTime() - 3);
        teammate.setRelativeBodyDir(0.0f);
        Player& opponent = placeFull(TI_OPP, 8, Point(spot.x - 0.6f, spot.y), 0.0f);
        opponent.setKicking(row.theirs == KICK);
        opponent.setTackling(row.theirs == TACKLE || row.theirs == NEW_TACKLE);
        opponent.setTackleSeenSince(row.theirs == NEW_TACKLE ? wm->getCurTime() : wm->getCurTime() - 3);
        opponent.setRelativeBodyDir(0.0f);
        seeBallSentFrom(spot, sent, row.gap);
        EXPECT_EQ(SituationJudge::getBackPassAfterSee(*wm, row.before, Vector(0.0f, 0.0f), row.gap == 0 ? 1 : row.gap),
                  row.after);
    }
}

// From a match: their dribbler kicked the ball 27 m from our keeper beside our defender; that far
// the see names neither's number, nor body, but marks both (theirs kicking), and the keeper saw
// the turn four cycles on. A player seen without its team shows no mark.
TEST_F(Situation, BackPassTakesTheMarksOfEveryPlayerSeenWithItsTeam)
{
    struct Row
    {
        const char* name;
        bool teamShown; // our #6's sighting named its team
        bool after;
    };
    const Row rows[] = {
        {"ours seen without its number, theirs kicking", true, false},
        {"ours seen without its team", false, true},
    };
    const Point spot(20.0f, 0.0f);
    const Vector sent(0.0f, 2.0f);
    const unsigned int gap = 4;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        placeEveryone(Point(40.0f, 0.0f));
        Player& teammate = placeFull(TI_TMM, 6, Point(spot.x + 0.5f, spot.y), 0.0f);
        teammate.setRelativeBodyDir(Object::NO_VALUE);
        teammate.setMarkShown(row.teamShown);
        // 1.5 m off: no duel, whose touch the marks would not tell.
        placeFull(TI_OPP, 8, Point(spot.x - 1.5f, spot.y), 0.0f).setKicking(true);
        seeBallSentFrom(spot, sent, gap);
        EXPECT_EQ(SituationJudge::getBackPassAfterSee(*wm, false, Vector(0.0f, 0.0f), gap), row.after);
    }
}

// From matches: their player tackled the ball away from ours, and the keeper saw the turn two
// cycles on, ours nearer the place. A tackle mark stays while the tackler is frozen, so only a
// tackler seen unmarked since the ball's velocity was seen tackled within the gap.
TEST_F(Situation, BackPassTakesTheirTackleWithinTheGapBesideOurNearerPlayer)
{
    struct Row
    {
        const char* name;
        unsigned int unmarkedCyclesAgo; // their #8 last seen without the mark (0: never)
        bool after;
    };
    const Row rows[] = {
        {"seen unmarked when the ball's velocity was", 2, false},
        {"seen unmarked a cycle later", 1, false},
        {"last seen unmarked before that", 5, true},
        {"never seen unmarked", 0, true},
    };
    const Point spot(20.0f, 0.0f);
    const Vector sent(0.0f, 2.0f);
    const unsigned int gap = 2;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        placeEveryone(Point(40.0f, 0.0f));
        // Ours dribbled the ball, facing on; theirs came in from 1.5 m.
        placeFull(TI_TMM, 6, Point(spot.x - 0.5f, spot.y), 0.0f).setRelativeBodyDir(0.0f);
        Player& opponent = placeFull(TI_OPP, 8, Point(spot.x + 1.5f, spot.y), 180.0f);
        opponent.setRelativeBodyDir(0.0f);
        opponent.setTackling(true);
        opponent.setTackleSeenSince(wm->getCurTime());
        opponent.setUnmarkedSeenTime(row.unmarkedCyclesAgo == 0 ? 0 : wm->getCurTime() - row.unmarkedCyclesAgo);
        seeBallSentFrom(spot, sent, gap);
        EXPECT_EQ(SituationJudge::getBackPassAfterSee(*wm, false, Vector(0.0f, 0.0f), gap), row.after);
    }
}

// From a self-match: our #8's foul tackle 25 m from our keeper, seen without its number; the
// keeper took the turn for the other side's nearer player and caught a back pass.
TEST_F(Situation, BackPassCountsTeammatesSeenWithoutTheirNumbers)
{
    struct Row
    {
        const char* name;
        bool seenNow; // the unnumbered teammate is in this see
        bool after;
    };
    const Row rows[] = {
        {"seen in this see", true, true},
        {"from an earlier see only", false, false},
    };
    const Point spot(20.0f, 0.0f);
    const Vector kick(0.0f, 2.0f);
    const float decay = wm->getBall().getDecay();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        placeEveryone(Point(40.0f, 0.0f));
        Player& teammate = wm->setHalfPlayer(TI_TMM, 0);
        placePlayer(teammate, Point(spot.x + 0.5f, spot.y), 0.5f, wm->getCurTime() - (row.seenNow ? 0 : 1));
        teammate.setMarkShown(true);
        Ball& ball = placeBall(Point(spot.x, spot.y + kick.getY()), kick * decay);
        ball.setSeeTime(wm->getCurTime());
        ball.setVelSeeTime(wm->getCurTime());
        EXPECT_EQ(SituationJudge::getBackPassAfterSee(*wm, false, Vector(0.0f, 0.0f), 1), row.after);
        teammate.kill();
    }
}

// From a match: their pass ran by our #7, 1.4 m off, seen from 20 m unturned since its velocity
// was seen two cycles before: nobody at it touched it. A slow ball at our player may be one it
// holds, and over a longer gap it may have been turned unseen. From another: their cross ran on
// unturned past our #2, seen with a kick mark from 5 m; its kick had missed the ball (the see
// marks those too), and the keeper kicked away the ball it could have caught. A dribble's kick
// may turn a slower ball by less than the see's error, and a kick announced is the ball's
// velocity before.
TEST_F(Situation, BackPassLeavesABallRunningPastOurPlayerAsItWas)
{
    struct Row
    {
        const char* name;
        float speed;      // metres per cycle, along x
        unsigned int gap; // cycles since its velocity was seen
        bool kickMark;    // our #6 seen with a kick mark
        bool announced;   // the velocity before is the one our kick announced
        bool after;
    };
    const Row rows[] = {
        {"running past at 2 m/cycle", 2.0f, 2, false, false, false},
        {"rolling at 0.5 m/cycle by it", 0.5f, 2, false, false, true},
        {"its velocity seen five cycles before", 2.0f, 5, false, false, true},
        {"running on at 2 m/cycle past our kick mark", 2.0f, 1, true, false, false},
        {"running at a dribble's 1.2 m/cycle by our kick mark", 1.2f, 1, true, false, true},
        {"running on as our kicker announced", 2.0f, 1, true, true, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        placeEveryone(Point(40.0f, 0.0f));
        Player& teammate = placeFull(TI_TMM, 6, Point(20.0f, 1.0f), 0.0f);
        teammate.setRelativeBodyDir(0.0f);
        teammate.setKicking(row.kickMark);
        const Vector vel(row.speed, 0.0f);
        Ball& ball = placeBall(Point(20.0f, 0.0f), vel);
        ball.setSeeTime(wm->getCurTime());
        ball.setVelSeeTime(wm->getCurTime());
        const BackPassJudge::HeardKick heard =
            row.announced ? BackPassJudge::HeardKick{6, false} : BackPassJudge::HeardKick();
        EXPECT_EQ(SituationJudge::getBackPassAfterSee(*wm, false, vel, row.gap, heard), row.after);
    }
}

// From a match: our #3 turned their shot 7 m from our keeper, which saw our #3 with a kick mark
// but not the ball, out of its view; our #3's report placed it, and the ball rolled unseen turns
// later into the keeper's hands: a back pass. A see without the ball still shows who kicked it.
TEST_F(Situation, BackPassTakesAKickMarkByTheBallOutOfView)
{
    enum Kicker
    {
        NOBODY,
        OURS,
        THEIRS
    };
    struct Row
    {
        const char* name;
        Kicker kicker;    // seen with a kick mark 1.4 m from the ball
        float deviation;  // how coarsely the model holds the ball (metres)
        bool before;
        bool after;
    };
    const Row rows[] = {
        {"our kick mark", OURS, 0.1f, false, true},
        {"their kick mark", THEIRS, 0.1f, true, false},
        {"no mark", NOBODY, 0.1f, true, true},
        {"our kick mark by a ball held coarsely", OURS, 3.0f, false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        placeEveryone(Point(40.0f, 0.0f));
        Ball& ball = placeBall(Point(-40.4f, 4.8f), Vector(-0.23f, 0.25f));
        ball.setPosDeviation(row.deviation);
        placeFull(TI_TMM, 3, Point(-39.4f, 5.8f), 0.0f).setKicking(row.kicker == OURS);
        placeFull(TI_OPP, 9, Point(-41.4f, 3.8f), 0.0f).setKicking(row.kicker == THEIRS);
        EXPECT_EQ(BackPassJudge::afterSeeWithoutBall(*wm, row.before), row.after);
    }
}

// From a match: their #7 kicked the ball 27 m from our keeper, which saw its kick mark at the
// ball but not the ball's velocity (too far); two steps on it saw the new velocity, turned
// since it was last seen four steps before, traced the turn back to our #8 standing by the kick
// and set the flag; the keeper kicked away the ball it could have caught. The kick seen within
// the gap turned it, unless the ball has not run on from where that see placed it, or left
// there slower than a kick sends it off (a dribble's kick, which our tackle may follow).
TEST_F(Situation, BackPassTakesATurnFromAKickSeenByItsMarkWithinTheGap)
{
    struct Row
    {
        const char* name;
        unsigned int markedGap; // steps since a see showed a kick at the ball (0: none)
        float offCourse;        // that see's ball off the ball's course now (metres)
        bool after;
        float speed = 2.48f;    // the ball's speed as it left that place (metres per cycle)
    };
    const Row rows[] = {
        {"their kick seen two steps before", 2, 0.0f, false},
        {"their kick seen, the ball placed 0.9 m off its course", 2, 0.9f, false},
        {"no kick seen", 0, 0.0f, true},
        {"their kick seen, the ball turned again after it", 2, 6.0f, true},
        {"their kick seen, the ball left there at a dribble's pace", 2, 0.0f, true, 1.8f},
    };
    const Point kicked(-20.6f, 9.7f);
    const float decay = wm->getBall().getDecay();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        SetUpScene(Point(-46.8f, 3.1f), 0.0f);
        placeEveryone(Point(40.0f, 0.0f));
        placeFull(TI_TMM, 8, Point(kicked.x + 1.2f, kicked.y + 1.0f), 0.0f);
        placeFull(TI_OPP, 9, Point(kicked.x - 2.5f, kicked.y + 2.5f), 0.0f);
        const Vector sent = Vector(-2.0f, -1.2f) * (row.speed / std::hypot(2.0f, 1.2f));
        seeBallSentFrom(kicked, sent * decay * decay, 2);
        BackPassJudge::MarkedKick markedKick;
        markedKick.gap = row.markedGap;
        markedKick.ball = Vector(kicked.x - row.offCourse * 0.5f, kicked.y + row.offCourse * 0.85f);
        EXPECT_EQ(SituationJudge::getBackPassAfterSee(*wm, false, Vector(0.0f, -1.47f), 4,
                                                      BackPassJudge::HeardKick(), markedKick),
                  row.after);
    }
}

// From a match: our #2 (0.7 m from the ball) and their #11 (0.9 m) kicked it in one step, 19 m
// from our keeper, which saw the turn only steps later, the marks gone; the referee forgot the
// back passer, and the keeper kicked away the ball it could have caught. Both sides at the
// ball in a duel both kick it.
TEST_F(Situation, BackPassInADuelSeenStepsLaterIsNobodys)
{
    struct Row
    {
        const char* name;
        float theirs;     // their #11 from the place of the turn (metres)
        bool tackling;    // their #11 seen with a tackle mark
        unsigned int gap; // cycles since the ball's velocity was seen
        bool after;
        float theirBody = -90.0f; // their #11's body direction (degrees)
    };
    const Row rows[] = {
        {"both at the ball, seen two steps on", 0.9f, false, 2, false},
        {"both at the ball, seen four steps on", 0.9f, false, 4, false},
        {"ours alone at the ball", 2.5f, false, 2, true},
        // Frozen after its tackle, their player kicks no more; ours may have.
        {"their tackler beside ours", 0.9f, true, 2, true},
        // Seen in the step after, both with their bodies and no mark: nobody kicked it there.
        // Their #11 faces along the new course, ours across it: its foul tackle (no mark).
        {"both unmarked, seen in the step after", 0.9f, false, 1, false},
        {"both unmarked, their body across the course", 0.9f, false, 1, true, 0.0f},
    };
    const Point spot(-50.24f, 26.65f);
    const Vector sent(0.37f, -2.66f);
    const float decay = wm->getBall().getDecay();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        SetUpScene(Point(-47.2f, 7.4f), 90.0f);
        placeEveryone(Point(40.0f, 0.0f));
        // Facing away from the ball's new course: no tackle of ours sent it so.
        placeFull(TI_TMM, 2, Point(spot.x - 0.7f, spot.y), 90.0f).setRelativeBodyDir(0.0f);
        Player& opponent = placeFull(TI_OPP, 11, Point(spot.x - row.theirs, spot.y + 0.3f), row.theirBody);
        opponent.setRelativeBodyDir(0.0f);
        opponent.setTackling(row.tackling);
        seeBallSentFrom(spot, sent * std::pow(decay, static_cast<float>(row.gap - 1)), row.gap);
        const Vector held = Vector(0.05f, -0.81f) * std::pow(decay, static_cast<float>(row.gap));
        EXPECT_EQ(SituationJudge::getBackPassAfterSee(*wm, true, held, row.gap), row.after);
    }
}

// A teammate's pass heard as it kicked sets the flag and gives the ball it announced; seen
// running otherwise in the next cycles beside their player, the kick was not the only touch of
// its step (their player kicked too): nobody's ball, unless ours touched it too (the agent's
// own kick, another teammate's kick mark) or is at it now; the kicker's own mark is the kick
// heard. With none of theirs by the kick, the kicker reckoned the ball wrongly: its mark names
// the touch, and seen in the kick's own step with none of theirs within a tackle of it, so does
// the kick alone. Seen in the kick's own step running on as it ran before the message, the kick
// missed the ball, and the flag stands as it stood before the message.
TEST_F(Situation, BackPassAfterAnAnnouncedKickTurnedOtherwiseIsNobodys)
{
    enum Other
    {
        NONE,
        OURS_AT_BALL,       // our #9 0.5 m from the ball now
        ANNOUNCER_MARKED,   // our #6, the announcer, seen with its kick's mark
        TEAMMATE_MARKED,    // our #5 beside it seen with a kick mark too
        AGENT_KICKED        // the agent's own kick counted in the step
    };
    struct Row
    {
        const char* name;
        Vector seen;   // the ball's velocity seen a step after the kick (metres per cycle)
        Other other;
        bool beside;       // their #8 stood by the ball as our #6 kicked
        bool unchallenged; // none of theirs within a tackle of the kick
        bool inKickStep;   // seen in the step the kick's message tells of
        bool after;
        bool ranSoBefore = false; // seen running so a step before the message (the flag clear then)
    };
    const Vector announced(0.0f, 2.0f);
    const Vector turned(1.0f, 1.6f);
    const Row rows[] = {
        {"running as announced", announced, NONE, true, false, false, true},
        {"turned otherwise", turned, NONE, true, false, false, false},
        {"turned otherwise, ours at the ball now", turned, OURS_AT_BALL, true, false, false, true},
        {"turned otherwise, the announcer's own kick marked", turned, ANNOUNCER_MARKED, true, false, false, false},
        {"turned otherwise, another teammate's kick marked", turned, TEAMMATE_MARKED, true, false, false, true},
        {"turned otherwise by the agent's own kick", turned, AGENT_KICKED, true, false, false, true},
        {"turned otherwise with none of theirs by it, its mark seen", turned, ANNOUNCER_MARKED, false, false, false,
         true},
        {"turned otherwise in the kick's step, none of theirs within a tackle", turned, NONE, false, true, true, true},
        {"turned otherwise in the kick's step, theirs within a tackle", turned, NONE, false, false, true, false},
        {"turned otherwise a step after the kick's, none of theirs near", turned, NONE, false, true, false, false},
        {"running on in the kick's step as before the message", turned, NONE, false, true, true, false, true},
        {"running on a step after the kick's as before the message", turned, ANNOUNCER_MARKED, false, false, false,
         true, true},
    };
    const Point spot(20.0f, 0.0f);
    const float decay = wm->getBall().getDecay();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        placeEveryone(Point(40.0f, 0.0f));
        senseBody(1);
        senseBody(row.other == AGENT_KICKED ? 2 : 1);
        Player& kicker = placeFull(TI_TMM, 6, Point(spot.x + 0.7f, spot.y), 180.0f);
        kicker.setRelativeBodyDir(0.0f);
        kicker.setKicking(row.other == ANNOUNCER_MARKED || row.other == TEAMMATE_MARKED);
        if (row.other == TEAMMATE_MARKED)
            placeFull(TI_TMM, 5, Point(spot.x + 0.5f, spot.y + 0.6f), 180.0f).setKicking(true);
        if (row.beside)
            placeFull(TI_OPP, 8, Point(spot.x - 0.7f, spot.y + 0.3f), 0.0f).setRelativeBodyDir(0.0f);
        const Point now(spot.x + row.seen.getX() / decay, spot.y + row.seen.getY() / decay);
        if (row.other == OURS_AT_BALL)
            placeFull(TI_TMM, 9, Point(now.x + 0.5f, now.y), 0.0f);
        Ball& ball = placeBall(now, row.seen);
        ball.setSeeTime(wm->getCurTime());
        ball.setVelSeeTime(wm->getCurTime());
        BackPassJudge::HeardKick heard{6, row.beside, row.unchallenged, row.inKickStep};
        heard.runKnown = row.ranSoBefore;
        heard.runBefore = row.seen;
        EXPECT_EQ(SituationJudge::getBackPassAfterSee(*wm, true, announced, 1, heard), row.after);
    }
}

// Our kicker's routine report said where its kick sends the ball: the ball seen well off it,
// with their player within a tackle of the kicker, was tackled by theirs in that step too (a
// foul tackle shows no mark), and the ball is nobody's.
TEST_F(Situation, BackPassAfterAKickReportedTakesTheBallSeenOffTheReportForBothSides)
{
    struct Row
    {
        const char* name;
        float x;        // where the kick and the ball are, metres ahead of the agent
        float off;      // the ball seen this far off the report (metres)
        bool theirs;    // their #8 1 m from our kicker
        bool marked;    // our kicker seen with its kick mark
        bool seen;      // our kicker seen in this see
        bool after;
    };
    const Row rows[] = {
        {"where the report said", 10.0f, 0.3f, true, true, true, true},
        {"off it beside their player", 10.0f, 2.5f, true, true, true, false},
        {"off it with none of theirs by the kicker", 10.0f, 2.5f, false, true, true, true},
        {"off it, the kicker unmarked", 10.0f, 2.5f, true, false, true, true},
        {"off it, the kicker not seen now", 10.0f, 2.5f, true, true, false, true},
        {"from afar, within the sight's error", 20.0f, 2.3f, true, true, true, true},
        {"from afar, beyond it", 20.0f, 3.5f, true, true, true, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        placeEveryone(Point(40.0f, 20.0f));
        Player& kicker = placeFull(TI_TMM, 6, Point(row.x - 0.6f, 0.0f), 0.0f);
        kicker.setKicking(row.marked);
        if (!row.seen)
            kicker.setSeeTime(wm->getCurTime() - 1);
        if (row.theirs)
            placeFull(TI_OPP, 8, Point(row.x - 0.6f, 1.0f), 0.0f);
        Ball& ball = placeBall(Point(row.x, row.off), Vector(1.0f, 0.0f));
        ball.setSeeTime(wm->getCurTime());
        ball.setVelSeeTime(wm->getCurTime());
        const BackPassJudge::ReportedBall report{6, Vector(row.x, 0.0f)};
        EXPECT_EQ(BackPassJudge::afterKickReported(*wm, true, report), row.after);
        EXPECT_FALSE(BackPassJudge::afterKickReported(*wm, false, report));
    }
}

// Too far for its velocity, the ball is contested only by players seen at it in this see (one
// last seen long ago stands where it stood then) and not right after our pass was heard (it
// runs on past them).
TEST_F(Situation, BackPassTakesAContestOutOfVelocitySightFromPlayersSeenAtTheBall)
{
    struct Row
    {
        const char* name;
        bool opponentSeenNow;
        bool passHeard;
        bool after;
    };
    const Row rows[] = {
        {"both seen at it", true, false, false},
        {"their player last seen cycles ago", false, false, true},
        {"both seen at it, our pass heard", true, true, true},
    };
    const Point spot(30.0f, 0.0f);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        placeEveryone(Point(-40.0f, 30.0f));
        placeFull(TI_TMM, 6, Point(spot.x + 0.5f, spot.y), 0.0f);
        Player& opponent = placeFull(TI_OPP, 8, Point(spot.x - 0.8f, spot.y), 0.0f);
        if (!row.opponentSeenNow)
            opponent.setSeeTime(wm->getCurTime() - 20);
        Ball& ball = placeBall(spot, Vector(0.0f, 0.0f));
        ball.setSeeTime(wm->getCurTime());
        ball.setVelSeeTime(wm->getCurTime() - 30);
        const BackPassJudge::HeardKick heard =
            row.passHeard ? BackPassJudge::HeardKick{6, true} : BackPassJudge::HeardKick();
        EXPECT_EQ(SituationJudge::getBackPassAfterSee(*wm, true, Vector(0.0f, 0.0f), 30, heard), row.after);
    }
}

// From a self-match: our keeper, 33 m off, saw the ball's velocity for the first time in many
// cycles, running at 2.7 m/cycle past our #5, beside it now; their #10, seen unmarked three
// cycles before and with a tackle mark now, had tackled it where it was a step before. So fast
// a ball was kicked within the last few steps: the players by where it was then decide, not
// the one it runs past.
TEST_F(Situation, BackPassOfABallFirstSeenRunningFastTracesItsKick)
{
    struct Row
    {
        const char* name;
        float speed;      // metres per cycle, seen now
        bool ourKick;     // our #6 with a kick mark by where the ball was a step before
        bool theirTackle; // their #10 with a tackle mark there
        bool oursAtBall;  // our #5 0.5 m from the ball now
        bool before;
        bool after;
    };
    const Row rows[] = {
        {"their tackle back along its path, ours at it now", 2.73f, false, true, true, true, false},
        {"our kick back along its path", 2.73f, true, false, false, false, true},
        // A ball this slow may have been kicked long before: ours at it is playing it.
        {"slow, ours at it now", 1.0f, false, true, true, false, true},
    };
    const Point spot(20.0f, -8.0f);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        placeEveryone(Point(-40.0f, 30.0f));
        const Vector sent(0.0f, row.speed);
        const Ball& ball = seeBallSentFrom(spot, sent, 1);
        const unsigned int now = wm->getCurTime();
        Player& opponent = placeFull(TI_OPP, 10, Point(spot.x - 1.2f, spot.y), 0.0f);
        opponent.setTackling(row.theirTackle);
        opponent.setTackleSeenSince(now);
        opponent.setUnmarkedSeenTime(now - 3);
        placeFull(TI_TMM, 6, Point(spot.x + (row.ourKick ? 0.8f : 20.0f), spot.y), 180.0f).setKicking(row.ourKick);
        if (row.oursAtBall)
            placeFull(TI_TMM, 5, Point(ball.getPos().getX() + 0.5f, ball.getPos().getY()), 90.0f);
        EXPECT_EQ(SituationJudge::getBackPassAfterSee(*wm, row.before, Vector(0.0f, 0.0f), 0), row.after);
    }
}

// From a match: their cross ran into our keeper, the agent, with our #4 0.7 m beside the ball,
// and the keeper saw it lying there. The bounce is no touch of ours, and the sense_body tells
// the agent ran into the ball: the flag stays as it was. Without the collision, our player at
// a ball lying still is taken to play it.
TEST_F(Situation, BackPassKeepsTheFlagWhenTheBallRanIntoTheAgent)
{
    struct Row
    {
        const char* name;
        bool collided;
        bool before;
        bool after;
    };
    const Row rows[] = {
        {"no collision: our player at the ball", false, false, true},
        {"the ball ran into the agent", true, false, false},
        {"the ball ran into the agent, the flag set before", true, true, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        SetUpScene(Point(-42.0f, -3.8f), 0.0f);
        placeEveryone(Point(40.0f, 0.0f));
        senseBody(0, row.collided ? "(ball)" : "none");
        const Point at(-41.8f, -4.1f);
        placeFull(TI_TMM, 4, Point(at.x + 0.5f, at.y - 0.5f), 180.0f);
        const Vector vel(-0.04f, -0.16f);
        Ball& ball = placeBall(at, vel);
        ball.setSeeTime(wm->getCurTime());
        ball.setVelSeeTime(wm->getCurTime());
        EXPECT_EQ(SituationJudge::getBackPassAfterSee(*wm, row.before, vel, 2), row.after);
    }
}

// At a sense_body: false at their restart, true after the agent's own kick, else kept.
TEST_F(Situation, BackPassAtASenseBodyFollowsTheirRestartAndOurOwnKick)
{
    placeEveryone(Point(40.0f, 0.0f));
    placeBall(Point(20.0f, 0.0f), Vector(0.0f, 0.0f));
    placeFull(TI_TMM, 6, Point(20.5f, 0.0f), 0.0f);
    // A teammate at the ball says nothing at a sense_body: the see judges it.
    EXPECT_FALSE(SituationJudge::getBackPass(*wm, false));
    EXPECT_TRUE(SituationJudge::getBackPass(*wm, true));
}

// The owner: the nearer of the nearest teammate and opponent, when within 1.2 m.
TEST_F(Situation, BallOwnerIsTheNearerPlayerCloseToTheBall)
{
    enum Owner
    {
        NOBODY,
        TEAMMATE,
        OPPONENT,
        AGENT
    };
    struct Row
    {
        const char* name;
        float teammateDistance; // < 0: no valid teammate
        float opponentDistance; // < 0: no valid opponent
        Owner owner;
    };
    const Row rows[] = {
        {"opponent nearer and close", 2.0f, 0.5f, OPPONENT},
        {"teammate nearer and close", 0.5f, 2.0f, TEAMMATE},
        {"both close, teammate nearer", 0.5f, 0.9f, TEAMMATE},
        {"both too far", 1.5f, 1.3f, NOBODY},
        {"equally near", 0.8f, 0.8f, NOBODY},
        {"no opponent, teammate close", 1.0f, -1.0f, TEAMMATE},
        {"no opponent, teammate too far", 1.3f, -1.0f, NOBODY},
        {"no teammate: the agent counts", -1.0f, 3.0f, NOBODY},
    };
    // At the origin the distances are exact.
    const Point ballPos(0.0f, 0.0f);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        clearPlayers();
        placeBody(Point(30.0f, 30.0f), 0.0f, 0.0f);
        placeBall(ballPos, Vector(0.0f, 0.0f));
        const Player* teammate = nullptr;
        const Player* opponent = nullptr;
        if (row.teammateDistance >= 0.0f)
            teammate = &placeFull(TI_TMM, 2, Point(ballPos.x + row.teammateDistance, ballPos.y), 0.0f);
        if (row.opponentDistance >= 0.0f)
            opponent = &placeFull(TI_OPP, 10, Point(ballPos.x, ballPos.y - row.opponentDistance), 0.0f);
        const Player* expected = row.owner == TEAMMATE   ? teammate
                                 : row.owner == OPPONENT ? opponent
                                 : row.owner == AGENT    ? &wm->getBody()
                                                         : nullptr;
        EXPECT_EQ(SituationJudge::getBallOwner(*wm), expected);
    }

    // Without any valid teammate the agent is the teammate candidate.
    clearPlayers();
    placeBody(Point(ballPos.x + 0.6f, ballPos.y), 0.0f, 0.0f);
    placeBall(ballPos, Vector(0.0f, 0.0f));
    EXPECT_EQ(SituationJudge::getBallOwner(*wm), &wm->getBody());
}

} // namespace
