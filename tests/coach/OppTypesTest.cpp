#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoachTaskSupport.h"
#include "coach/OppTypes.h"
#include "support/MainLogCapture.h"

namespace
{

using coachtasks::ballEntry;
using coachtasks::CoachScene;
using coachtasks::playerEntry;

// The parameters of one candidate type in these scenes.
struct TypeParameters
{
    double speedMax = 0.5;
    double dashPowerRate = 0.01;
    double kickableMargin = 0.7;
};

using TypeChanges = std::vector<std::pair<int, TypeParameters>>;

std::set<int> possibleTypes(const OppTypes& task, int opponent)
{
    std::set<int> types;
    for (int type = 0; type < OppTypes::CANDIDATE_TYPES; ++type)
        if (!task.isTypeExcluded(opponent, type))
            types.insert(type);
    return types;
}

// A coach world model in play_on whose candidate types 0..6 all decay by 1/2 (the
// defaults above unless `changes` says otherwise), with the opponents' type task watching
// it. One step is one global view followed by one run.
class Watch
{
public:
    explicit Watch(const TypeChanges& changes = {})
    {
        scene.apply("(server_param (ball_decay 0.5) (player_rand 0.1) (maxpower 100) (minpower -100) "
                    "(maxmoment 180) (minmoment -180) (tackle_dist 2) (ball_size 0.085) (kick_power_rate 0.027) "
                    "(kick_rand_factor_l 1) (kick_rand_factor_r 1))");
        setTypes(changes);
        scene.hear("(hear 0 referee play_on)");
    }

    void setTypes(const TypeChanges& changes)
    {
        for (int type = 0; type < OppTypes::CANDIDATE_TYPES; ++type)
        {
            TypeParameters p;
            for (const auto& change : changes)
                if (change.first == type)
                    p = change.second;
            scene.apply("(player_type (id " + std::to_string(type) + ") (player_speed_max " +
                        std::to_string(p.speedMax) + ") (player_decay 0.5) (dash_power_rate " +
                        std::to_string(p.dashPowerRate) + ") (inertia_moment 5) (player_size 0.3) "
                        "(kickable_margin " + std::to_string(p.kickableMargin) + ") (kick_rand 0.1))");
        }
    }

    void step(const std::vector<std::string>& entries)
    {
        scene.view(cycle++, entries);
        EXPECT_TRUE(task.execute(false));
    }

    // Opponent 5 at the centre, moving along its body at `speed`; the ball far away.
    void stepOpponent5(double speed, double body = 0, const std::string& extra = "")
    {
        step({ballEntry(30, 30, 0, 0), playerEntry("Opp", 5, 0, 0, speed, 0, body, extra)});
    }

    std::set<int> possible(int opponent) const { return possibleTypes(task, opponent); }

    CoachScene scene;
    OppTypes task{scene.model.get(), scene.history};
    int cycle = 1;
};

const TypeParameters FAST{1.2, 0.01, 0.7};

TEST(OppTypesTest, EveryOpponentStartsSettledOnTypeZeroAndNothingIsSaid)
{
    Watch w;
    for (int i = 0; i < OppTypes::OPPONENTS; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.possible(i), std::set<int>{0});
        EXPECT_FLOAT_EQ(w.task.getTypeScore(i, 0), 0.01f);
        EXPECT_TRUE(w.task.isFoundSure(i));
        EXPECT_EQ(w.task.getFoundOppType(i), 0);
    }
    // Opponents that dash far beyond every type are not watched while settled.
    for (double speed : {0.0, 0.4, 1.5, 0.2, 3.0})
        w.stepOpponent5(speed);
    EXPECT_TRUE(w.task.isInitialized());
    EXPECT_FLOAT_EQ(w.task.getMaxPlayerDecay(), 0.5f);
    EXPECT_FLOAT_EQ(w.task.getMaxKickableDistance(), 0.3f + 0.7f + 0.085f);
    EXPECT_EQ(w.possible(4), std::set<int>{0});
    EXPECT_FALSE(w.task.isFreeFormReady());
    EXPECT_EQ(w.task.getFreeFormString(), "");
}

TEST(OppTypesTest, ATypeChangeOpensThatOpponentOnly)
{
    const MainLogCapture log;
    Watch w;
    w.task.informOppChangePlayerType(5);
    EXPECT_TRUE(log.contains("OppTypes: resetPlayer 4"));
    // Uniform numbers outside the team are ignored.
    w.task.informOppChangePlayerType(0);
    w.task.informOppChangePlayerType(12);
    for (int i = 0; i < OppTypes::OPPONENTS; ++i)
    {
        SCOPED_TRACE(i);
        const bool open = i == 4;
        EXPECT_EQ(w.possible(i).size(), open ? 7u : 1u);
        EXPECT_FLOAT_EQ(w.task.getTypeScore(i, 0), 0.01f);
        for (int type = 1; type < OppTypes::CANDIDATE_TYPES; ++type)
            EXPECT_EQ(w.task.getTypeScore(i, type), 0.0f);
        EXPECT_EQ(w.task.isFoundSure(i), !open);
        EXPECT_EQ(w.task.getFoundOppType(i), 0);
    }
    // Open, type 0 ahead by its head start: still reported as 0, nothing to say.
    w.stepOpponent5(0);
    EXPECT_EQ(w.task.getFoundOppType(4), 0);
    EXPECT_FALSE(w.task.isFoundSure(4));
    EXPECT_FALSE(w.task.isFreeFormReady());
    EXPECT_TRUE(log.contains("foundOppType p 5 = (0) <0.01> info:YYYYYYY"));
    EXPECT_TRUE(log.contains("foundOppType p 4 =  0  <0.01> info:YNNNNNN"));
}

// Opponent 5 is open and dashes to 0.7 from 0.5, along its body unless it turned: types
// with a speed limit of 0.5 cannot have done it.
TEST(OppTypesTest, DashesExcludeTypesAndTheBestCandidateIsReported)
{
    struct Case
    {
        const char* name;
        std::set<int> fast;    // types with a speed limit of 1.2
        double lastBody;       // body direction of the last view
        std::set<int> possible;
        int reported;
        bool sure;
        const char* text;
    };
    const Case cases[] = {
        {"one type left", {3}, 0, {3}, 3, true, "(T 00003000000)"},
        {"two equal candidates: the lower", {4, 2}, 0, {2, 4}, 2, false, "(T 00002000000)"},
        {"turned while moving: no dash", {3}, 40, {0, 1, 2, 3, 4, 5, 6}, 0, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TypeChanges changes;
        for (int type : c.fast)
            changes.push_back({type, FAST});
        Watch w(changes);
        w.task.informOppChangePlayerType(5);
        // Three views at 0.5 (dashes every type explains), then the fast one.
        for (int k = 0; k < 3; ++k)
            w.stepOpponent5(0.5);
        w.stepOpponent5(0.7, c.lastBody);
        EXPECT_EQ(w.possible(4), c.possible);
        EXPECT_EQ(w.task.getFoundOppType(4), c.reported);
        EXPECT_EQ(w.task.isFoundSure(4), c.sure);
        EXPECT_EQ(w.task.isFreeFormReady(), std::string(c.text) != "");
        EXPECT_EQ(w.task.getFreeFormString(), c.text);
    }
}

TEST(OppTypesTest, ASettledOpponentIsNoLongerWatched)
{
    Watch w({{3, FAST}});
    w.task.informOppChangePlayerType(5);
    for (double speed : {0.5, 0.5, 0.5, 0.7})
        w.stepOpponent5(speed);
    ASSERT_TRUE(w.task.isFoundSure(4));
    ASSERT_EQ(w.task.getFoundOppType(4), 3);
    // Faster than type 3 allows: not looked at any more; the text waits to be taken.
    w.stepOpponent5(1.5);
    EXPECT_EQ(w.possible(4), std::set<int>{3});
    EXPECT_TRUE(w.task.isFreeFormReady());
    EXPECT_EQ(w.task.getFreeFormString(), "(T 00003000000)");
    w.task.setFreeFormSent();
    w.stepOpponent5(1.5);
    EXPECT_FALSE(w.task.isFreeFormReady());
    // A new type change opens it again.
    w.task.informOppChangePlayerType(5);
    EXPECT_FALSE(w.task.isFoundSure(4));
    EXPECT_EQ(w.possible(4).size(), 7u);
}

TEST(OppTypesTest, DashThresholdAndRefereeWindow)
{
    // Type 5 dashes so weakly that any dash at all exceeds its power.
    struct Case
    {
        const char* name;
        double lastSpeed;   // from rest
        int refereeAfter;   // the referee speaks after this many views (0: before all)
        bool type5Excluded;
    };
    const Case cases[] = {
        {"acceleration exactly 0.3: no dash", 0.15, 0, false},
        {"acceleration 0.32: a dash", 0.16, 0, true},
        {"referee spoke 2 cycles ago", 0.16, 2, false},
        {"referee spoke 3 cycles ago", 0.16, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Watch w({{5, TypeParameters{0.5, 0.0001, 0.7}}});
        w.task.informOppChangePlayerType(5);
        for (int k = 1; k <= 4; ++k)
        {
            w.scene.view(w.cycle++, {ballEntry(30, 30, 0, 0), playerEntry("Opp", 5, 0, 0, k == 4 ? c.lastSpeed : 0, 0, 0)});
            if (k == c.refereeAfter)
                w.scene.hear("(hear " + std::to_string(w.cycle) + " referee play_on)");
            w.task.execute(false);
        }
        EXPECT_EQ(w.task.isTypeExcluded(4, 5), c.type5Excluded);
        for (int type : {0, 1, 2, 3, 4, 6})
            EXPECT_FALSE(w.task.isTypeExcluded(4, type)) << type;
    }
}

// The ball at (0.8, 0) is still in H[-1] and gets a new velocity in the last view; type 6
// cannot reach a ball that far with its small kickable margin.
TEST(OppTypesTest, KicksNeedExactlyOneOpponentWhoCouldKick)
{
    struct Case
    {
        const char* name;
        double ballSpeed;                  // of the last view; the ball decays by 1/2
        std::vector<std::string> previous; // players of the views before the last
        std::vector<std::string> last;     // players of the last view
        const char* logLine;
        bool type6Excluded;
    };
    const std::string kicker = playerEntry("Opp", 5, 0, 0, 0, 0, 0);
    const std::string teammateNear = playerEntry("Zelvan", 3, 0.8, 0.5, 0, 0, 0);
    const std::string tacklerBefore = playerEntry("Opp", 7, 2.3, 0, 0, 0, 180);
    const std::string tacklerAfter = playerEntry("Opp", 7, 2.3, 0, 0, 0, 180, "t");
    const Case cases[] = {
        {"acceleration exactly 0.2: no kick", 0.1, {kicker}, {kicker}, "", false},
        {"one opponent", 0.105, {kicker}, {kicker}, "   Opp 5 is able to kick", true},
        {"a teammate too", 0.105, {kicker, teammateNear}, {kicker, teammateNear}, "OppTypes: many kickers", false},
        {"nobody", 0.105, {}, {}, "OppTypes: WHAT!!!!! ball kicked without kicker", false},
        {"only a tackler", 0.105, {tacklerBefore}, {tacklerAfter}, "only teammate kickers or opponents tacklers",
         false},
        {"kicker and tackler", 0.105, {kicker, tacklerBefore}, {kicker, tacklerAfter}, "OppTypes: many kickers",
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const MainLogCapture log;
        Watch w({{6, TypeParameters{0.5, 0.01, 0.1}}});
        w.task.informOppChangePlayerType(5);
        w.task.informOppChangePlayerType(7);
        for (int k = 1; k <= 3; ++k)
        {
            std::vector<std::string> entries = k < 3 ? c.previous : c.last;
            entries.push_back(k < 3 ? ballEntry(0.8, 0, 0, 0) : ballEntry(0.85, 0, c.ballSpeed, 0));
            w.step(entries);
        }
        EXPECT_EQ(log.contains("OppTypes::Ball is kicked"), c.ballSpeed > 0.1);
        if (*c.logLine != '\0')
        {
            EXPECT_TRUE(log.contains(c.logLine));
        }
        EXPECT_EQ(w.task.isTypeExcluded(4, 6), c.type6Excluded);
        for (int type = 0; type < 6; ++type)
            EXPECT_FALSE(w.task.isTypeExcluded(4, type)) << type;
    }
}

TEST(OppTypesTest, MaximalTurnsRaiseTheScoresByAFifth)
{
    Watch w;
    w.task.informOppChangePlayerType(5);
    // Bodies 0, 0, 170, 100: the turn by 170 is followed by another, so it counts as maximal.
    for (double body : {0.0, 0.0, 170.0, 100.0})
        w.stepOpponent5(0, body);
    EXPECT_NEAR(w.task.getTypeScore(4, 0), 0.01f + 99.99f * 0.2f, 1e-4);
    for (int type = 1; type < OppTypes::CANDIDATE_TYPES; ++type)
        EXPECT_NEAR(w.task.getTypeScore(4, type), 20.0f, 1e-4) << type;
    EXPECT_EQ(w.task.getFoundOppType(4), 0);
    EXPECT_EQ(w.possible(4).size(), 7u);
}

TEST(OppTypesTest, MaximalDashesRaiseTheScoresByAFiftieth)
{
    // Every type fast enough; opponent 5 dashes from 0.4 to 0.6 (power 80 of 100) and on:
    // the first of the two dashes is a full one.
    Watch w({{0, FAST}, {1, FAST}, {2, FAST}, {3, FAST}, {4, FAST}, {5, FAST}, {6, FAST}});
    w.task.informOppChangePlayerType(5);
    for (double speed : {0.4, 0.4, 0.4, 0.6, 0.6})
        w.stepOpponent5(speed);
    EXPECT_NEAR(w.task.getTypeScore(4, 0), 0.01f + 99.99f * 0.02f, 1e-4);
    for (int type = 1; type < OppTypes::CANDIDATE_TYPES; ++type)
        EXPECT_NEAR(w.task.getTypeScore(4, type), 2.0f, 1e-4) << type;
    EXPECT_EQ(w.possible(4).size(), 7u);
}

TEST(OppTypesTest, AnOpponentGoalkeeperIsAlwaysTypeZero)
{
    Watch w({{3, FAST}});
    w.task.informOppChangePlayerType(1);
    for (double speed : {0.5, 0.5, 0.5, 0.7})
        w.step({ballEntry(30, 30, 0, 0), playerEntry("Opp", 1, 0, 0, speed, 0, 0, "", true)});
    EXPECT_EQ(w.possible(0), std::set<int>{0});
    EXPECT_TRUE(w.task.isFoundSure(0));
    EXPECT_EQ(w.task.getFoundOppType(0), 0);
    EXPECT_FALSE(w.task.isFreeFormReady());
}

TEST(OppTypesTest, ContradictoryObservationsOpenTheOpponentAgain)
{
    const MainLogCapture log;
    Watch w({{2, FAST}, {4, FAST}});
    w.task.informOppChangePlayerType(5);
    for (double speed : {0.5, 0.5, 0.5, 0.7})
        w.stepOpponent5(speed);
    ASSERT_EQ(w.possible(4), (std::set<int>{2, 4}));
    ASSERT_EQ(w.task.getFoundOppType(4), 2);
    // Faster than any type: every candidate goes, and find starts this opponent again.
    w.stepOpponent5(1.3);
    EXPECT_EQ(w.possible(4).size(), 7u);
    EXPECT_EQ(w.task.getFoundOppType(4), 0);
    EXPECT_FALSE(w.task.isFoundSure(4));
    EXPECT_TRUE(log.contains("OppTypes: resetPlayer 4"));
}

// The server announced no player types yet: nothing is observed, nothing stops.
TEST(OppTypesWaiting, NoObservationBeforeTheCandidateTypesHaveArrived)
{
    const MainLogCapture log;
    CoachScene scene(false);
    OppTypes task(scene.model.get(), scene.history);
    task.informOppChangePlayerType(5);
    for (int k = 1; k <= 5; ++k)
    {
        scene.view(k, {ballEntry(0.8, 0, k * 0.3, 0), playerEntry("Opp", 5, 0, 0, k * 0.4, 0, k * 50.0)});
        EXPECT_TRUE(task.execute(false));
    }
    EXPECT_FALSE(task.isInitialized());
    EXPECT_EQ(possibleTypes(task, 4).size(), 7u);
    EXPECT_TRUE(log.contains("OppTypes: waiting for the player types"));
}

} // namespace
