/*
 * Builds small scenes of players and a ball and checks the lines the world model derives from
 * them: both offside lines, the local offside line, our defense line, the shape of the opponents'
 * defense and the two goalkeepers. Scenes are lists of records made by short builder functions,
 * and placeScene writes them straight into the model's tables without any vision message. Each
 * scene replaces the whole model, so whatever a test needs beyond it, such as the agent's own body
 * or another referee call, has to be added after placeScene. Expected values follow from the x and
 * y values given in the scene.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "worldmodel/TeamLines.h"
#include "worldmodel/WorldModelFixture.h"

using namespace wmtest;

namespace
{

// Where a player record sits in the tables and how it is seen.
enum Table
{
    FULL,
    HALF,
    QUARTER
};

// Filled by aggregate initialization, both in the builders and directly in the scenes, so the
// order of the members is part of its use.
struct Placed
{
    TeamId team;
    Table table;
    unsigned int slot; // uniform number - 1 for FULL, slot index otherwise
    float x, y;
    bool goalie;
    float deviation; // below 8: valid
};

// The two values lie well to either side of the validity bound of 8, so no scene depends on the
// exact bound.
constexpr float SEEN = 0.5f;
constexpr float LOST = 10.0f;

// Takes a uniform number, while the full table counts from 0: number 2 goes to slot 1. The number
// must be at least 1, because 0 would wrap around to the largest unsigned value.
Placed tmm(unsigned int number, float x, bool goalie = false, float y = 0.0f)
{
    return {TI_TMM, FULL, number - 1, x, y, goalie, SEEN};
}
Placed opp(unsigned int number, float x, bool goalie = false, float y = 0.0f)
{
    return {TI_OPP, FULL, number - 1, x, y, goalie, SEEN};
}
// The slot is used as given, without the shift by one that tmm and opp make.
Placed half(TeamId team, unsigned int slot, float x, bool goalie = false, float y = 0.0f)
{
    return {team, HALF, slot, x, y, goalie, SEEN};
}
// Works on a copy, so it can wrap any builder: lost(tmm(4, -45.0f)) keeps the place and the
// goalkeeper flag and only becomes too uncertain to count.
Placed lost(Placed placed)
{
    placed.deviation = LOST;
    return placed;
}

// A world model whose player records are placed directly. The agent wears 11, so its body
// sits in our slot 11; it stays unseen (invalid) unless a scene places it.
class TeamLinesTest : public WorldModelTest
{
protected:
    // Does not call the base SetUp, so the agent wears 11 from the start.
    void SetUp() override
    {
        MessageStreamFeeder::prepareConfig(TEAM_NAME);
        makeWorldModel(SIDE_LEFT, 11);
    }

    // Builds a new model for every scene, so neither records nor the play mode of the preceding
    // case remain. The ASSERT macros need a function returning void and leave only this helper,
    // not the calling test.
    void placeScene(const std::vector<Placed>& players, Point ballPos, bool ourKickIn)
    {
        makeWorldModel(SIDE_LEFT, 11);
        // The body is also one of our full players. If it were valid here, it would count in our
        // lines without being listed in the scene.
        ASSERT_FALSE(wm->getBody().isValid());
        if (ourKickIn)
        {
            // We play on the left, so kick_in_l is our own kick-in. It is fed before the ball and
            // the players are placed, so the placed records have the last word.
            ASSERT_TRUE(feedHear("(hear 10 referee kick_in_l)"));
            ASSERT_EQ(wm->getPlayMode(), KICK_IN);
        }
        placePlayer(wm->setBall(), ballPos, SEEN, 0);
        for (const Placed& p : players)
        {
            // Quarter players have no team in the call, so p.team is ignored for them; the scenes
            // give TI_UNKNOWN.
            Player& player = p.table == FULL   ? wm->setFullPlayer(p.team, p.slot)
                             : p.table == HALF ? wm->setHalfPlayer(p.team, p.slot)
                                               : wm->setQuarterPlayer(p.slot);
            placePlayer(player, Point(p.x, p.y), p.deviation, 0);
            player.setGoalie(p.goalie);
        }
    }
};

// Shared by the tests of both offside lines. The ball is always placed at (ballX, 0); withBall is
// only the argument handed to the getter.
struct LineCase
{
    const char* name;
    std::vector<Placed> players;
    float ballX;
    bool withBall;
    bool ourKickIn;
    float expected;
};

// With a known goalkeeper the line is the smallest x of the other players. Without one, the
// rearmost player takes that role and the second smallest x counts. The ball can only pull the
// line further back, and the result never exceeds 0.
TEST_F(TeamLinesTest, OurOffsideLineIsTheLastDefenderNeverAboveHalfway)
{
    // Without a goalkeeper, -10, -50 and -30 sort to -50, -30, -10 and give -30. When the
    // goalkeeper at -50 is lost, its record drops out altogether: -30 and -10 remain, nobody is
    // known as goalkeeper, and the second smallest is -10. With field players at 5 and 20 and the
    // ball at 10, the smallest is 5, which is then held at 0.
    const LineCase cases[] = {
        {"nobody valid: 65535 held at 0", {}, 10.0f, false, false, 0.0f},
        {"nobody valid, with the ball at -30", {}, -30.0f, true, false, -30.0f},
        {"no goalkeeper: second smallest",
         {tmm(2, -10.0f), tmm(3, -50.0f), tmm(4, -30.0f)},
         0.0f,
         false,
         false,
         -30.0f},
        {"no goalkeeper: the ball behind the line is ignored without withBall",
         {tmm(2, -10.0f), tmm(3, -50.0f), tmm(4, -30.0f)},
         -40.0f,
         false,
         false,
         -30.0f},
        {"goalkeeper known: smallest field player",
         {tmm(1, -50.0f, true), tmm(2, -30.0f), tmm(3, -10.0f)},
         0.0f,
         false,
         false,
         -30.0f},
        {"goalkeeper known, the ball behind the line",
         {tmm(1, -50.0f, true), tmm(2, -30.0f), tmm(3, -10.0f)},
         -40.0f,
         true,
         false,
         -40.0f},
        {"goalkeeper known, the ball in front of the line",
         {tmm(1, -50.0f, true), tmm(2, -30.0f), tmm(3, -10.0f)},
         -20.0f,
         true,
         false,
         -30.0f},
        {"everybody in their half: held at 0",
         {tmm(1, -50.0f, true), tmm(2, 5.0f), tmm(3, 20.0f)},
         10.0f,
         true,
         false,
         0.0f},
        {"a single valid player without goalkeeper: no second, held at 0",
         {tmm(2, -40.0f)},
         10.0f,
         false,
         false,
         0.0f},
        {"two players level: the second smallest is that x",
         {tmm(2, -30.0f), tmm(3, -30.0f), tmm(4, -10.0f)},
         0.0f,
         false,
         false,
         -30.0f},
        {"goalkeeper known only from a half player",
         {half(TI_TMM, 4, -51.0f, true), tmm(2, -30.0f), half(TI_TMM, 0, -35.0f)},
         0.0f,
         false,
         false,
         -35.0f},
        {"an invalid goalkeeper is not known",
         {lost(tmm(1, -50.0f, true)), tmm(2, -30.0f), tmm(3, -10.0f)},
         0.0f,
         false,
         false,
         -10.0f},
        {"invalid and quarter players do not count",
         {tmm(2, -20.0f),
          tmm(3, -15.0f),
          lost(tmm(4, -45.0f)),
          {TI_UNKNOWN, QUARTER, 0, -48.0f, 0.0f, false, SEEN}},
         0.0f,
         false,
         false,
         -15.0f},
        {"opponents do not count",
         {tmm(2, -20.0f), tmm(3, -15.0f), opp(5, -45.0f)},
         0.0f,
         false,
         false,
         -15.0f},
    };
    for (const LineCase& c : cases)
    {
        // The EXPECT below does not stop the loop, so all rows run and this name tells which one
        // failed.
        SCOPED_TRACE(c.name);
        placeScene(c.players, Point(c.ballX, 0.0f), c.ourKickIn);
        EXPECT_FLOAT_EQ(wm->getTmmOffsideLine(c.withBall), c.expected);
    }
}

// Mirrors our line with the largest x, but the bound at halfway differs: 0 and the ball step in
// only when the players give no line. A line found from players may lie in our half.
TEST_F(TeamLinesTest, TheirOffsideLineIsTheirLastDefenderOrTheBall)
{
    // Opponents at -10 and -20 without a goalkeeper give the second largest, -20; the ball at -30
    // is not beyond it and 0 is not applied. A single opponent at 20 has no second, so the ball at
    // 12 wins over 0. During our kick-in the result is the goal line at 52.5, although the field
    // player at 20 would otherwise set it.
    const LineCase cases[] = {
        {"our kick-in: 52.5 whatever the players",
         {opp(1, 50.0f, true), opp(2, 20.0f)},
         10.0f,
         true,
         true,
         52.5f},
        {"nobody valid, the ball in our half: 0", {}, -20.0f, false, false, 0.0f},
        {"nobody valid, the ball in their half: the ball", {}, 30.0f, false, false, 30.0f},
        {"goalkeeper known: largest field player",
         {opp(1, 50.0f, true), opp(2, 20.0f), opp(3, 35.0f)},
         0.0f,
         false,
         false,
         35.0f},
        {"goalkeeper known, the ball beyond the line",
         {opp(1, 50.0f, true), opp(2, 20.0f), opp(3, 35.0f)},
         40.0f,
         true,
         false,
         40.0f},
        {"goalkeeper known, the ball beyond the line without withBall",
         {opp(1, 50.0f, true), opp(2, 20.0f), opp(3, 35.0f)},
         40.0f,
         false,
         false,
         35.0f},
        {"no goalkeeper: second largest",
         {opp(4, 50.0f), opp(2, 20.0f), opp(3, 35.0f)},
         0.0f,
         false,
         false,
         35.0f},
        {"a single opponent without goalkeeper: the larger of 0 and the ball",
         {opp(2, 20.0f)},
         12.0f,
         true,
         false,
         12.0f},
        {"not limited to their half",
         {opp(2, -10.0f), opp(3, -20.0f)},
         -30.0f,
         true,
         false,
         -20.0f},
        {"their kick-in is no exception",
         {opp(1, 50.0f, true), opp(2, 20.0f)},
         0.0f,
         false,
         false,
         20.0f},
        {"goalkeeper known from a half player, field players in the half table",
         {half(TI_OPP, 3, 51.0f, true), half(TI_OPP, 0, 33.0f), opp(5, 30.0f)},
         0.0f,
         false,
         false,
         33.0f},
        {"lost opponents do not count",
         {opp(1, 50.0f, true), opp(2, 20.0f), lost(opp(3, 45.0f))},
         0.0f,
         false,
         false,
         20.0f},
    };
    for (const LineCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeScene(c.players, Point(c.ballX, 0.0f), c.ourKickIn);
        EXPECT_FLOAT_EQ(wm->getOppOffsideLine(c.withBall), c.expected);
    }
}

// LineCase can only ask for our own kick-in, so the opponents' one is fed here.
TEST_F(TeamLinesTest, TheirOffsideLineDuringTheirKickInFollowsThePlayers)
{
    placeScene({opp(1, 50.0f, true), opp(2, 20.0f)}, Point(0.0f, 0.0f), false);
    // Has to follow placeScene, which would otherwise throw the play mode away with the old model.
    // For a team on the left, kick_in_r belongs to the opponents.
    ASSERT_TRUE(feedHear("(hear 10 referee kick_in_r)"));
    ASSERT_EQ(wm->getPlayMode(), KICK_IN_OPP);
    EXPECT_FLOAT_EQ(wm->getOppOffsideLine(false), 20.0f);
}

// Both limits are strict and measured from the ball. A player at (29, 14) is 19 off in x and 9 off
// in y and counts; one at x = 30 is exactly 20 off, one at y = 15 exactly 10 off, and neither
// counts. The distance applies in both directions, so (-9, -4) counts too.
TEST_F(TeamLinesTest, LocalOffsideLineCountsFieldPlayersNearTheBallOnly)
{
    struct Case
    {
        const char* name;
        std::vector<Placed> players;
        // -65535 is the value when nobody qualifies; unlike in the offside lines, neither 0 nor
        // the ball replaces it.
        float expected;
    };
    // The ball lies at (10, 5).
    const Case cases[] = {
        {"9 off in y and 19 in x counts", {opp(2, 29.0f, false, 14.0f)}, 29.0f},
        {"10 off in y does not", {opp(2, 29.0f, false, 15.0f)}, -65535.0f},
        {"20 off in x does not", {opp(2, 30.0f, false, 5.0f)}, -65535.0f},
        {"behind the ball counts too", {opp(2, -9.0f, false, -4.0f)}, -9.0f},
        {"the largest x wins", {opp(2, 12.0f), opp(3, 20.0f), half(TI_OPP, 1, 25.0f)}, 25.0f},
        {"the goalkeeper does not count", {opp(1, 28.0f, true, 5.0f), opp(2, 12.0f)}, 12.0f},
        {"a lost opponent does not count", {lost(opp(2, 20.0f)), opp(3, 12.0f)}, 12.0f},
        {"nobody", {}, -65535.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeScene(c.players, Point(10.0f, 5.0f), false);
        EXPECT_FLOAT_EQ(wm->getOppLocalOffLine(), c.expected);
    }
}

// The choice goes by uniform number in the full table alone. Numbers 6, 7, 9 and 10 are passed
// over however deep they stand, and number 1 counts with or without the goalkeeper flag.
TEST_F(TeamLinesTest, DefenseLineIsOurRearmostOfTheDefensiveNumbers)
{
    struct Case
    {
        const char* name;
        std::vector<Placed> players;
        float expected;
    };
    // In the second row number 6 at -45 is skipped, and of -20 and -10 the smaller one is the
    // line. If no number that counts is valid, the line falls back to our goal line at -52.5.
    const Case cases[] = {
        {"only number 6 valid: the goal line", {tmm(6, -40.0f)}, -52.5f},
        {"numbers 8 and 2", {tmm(8, -20.0f), tmm(2, -10.0f), tmm(6, -45.0f)}, -20.0f},
        {"the goalkeeper's flag is not consulted", {tmm(1, -50.0f, true), tmm(3, -30.0f)}, -50.0f},
        {"numbers 7, 9, 10 and half players do not count",
         {tmm(7, -40.0f), tmm(9, -41.0f), tmm(10, -42.0f), half(TI_TMM, 0, -43.0f), tmm(5, -12.0f)},
         -12.0f},
        {"a lost number 4 does not count", {lost(tmm(4, -40.0f)), tmm(5, -12.0f)}, -12.0f},
        {"nobody", {}, -52.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeScene(c.players, Point(0.0f, 0.0f), false);
        EXPECT_FLOAT_EQ(wm->getTmmDefenseLine(), c.expected);
    }
}

// The two extremes are the positions of the players with the largest and smallest y, and the
// medium is the mean position. Goalkeeper and lost players are left out of all three.
TEST_F(TeamLinesTest, OpponentDefenseShapeOverTheirFieldPlayers)
{
    struct Case
    {
        const char* name;
        std::vector<Placed> players;
        Point yMax, yMin, medium;
    };
    // With nobody to count, the extremes keep y values of -100 and 100, far outside the field.
    // Players at (10, 5) and (20, -7) average to (15, -1); the goalkeeper at y = 30 or the lost
    // one at y = 33 would have taken the maximum. When two players are level in y, the earlier one
    // stays, so both extremes are (10, 5).
    const Case cases[] = {
        {"nobody", {}, Point(0.0f, -100.0f), Point(0.0f, 100.0f), Point(0.0f, 0.0f)},
        {"only their goalkeeper",
         {opp(1, 50.0f, true, 3.0f)},
         Point(0.0f, -100.0f),
         Point(0.0f, 100.0f),
         Point(0.0f, 0.0f)},
        {"two field players, a goalkeeper and a lost one",
         {opp(1, 50.0f, true, 30.0f), opp(2, 10.0f, false, 5.0f),
          half(TI_OPP, 2, 20.0f, false, -7.0f), lost(opp(3, 0.0f, false, 33.0f))},
         Point(10.0f, 5.0f),
         Point(20.0f, -7.0f),
         Point(15.0f, -1.0f)},
        {"level in y: the first in scan order",
         {opp(2, 10.0f, false, 5.0f), opp(3, 12.0f, false, 5.0f)},
         Point(10.0f, 5.0f),
         Point(10.0f, 5.0f),
         Point(11.0f, 5.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeScene(c.players, Point(0.0f, 0.0f), false);
        const Point yMax = wm->getOppDefenseYMax();
        const Point yMin = wm->getOppDefenseYMin();
        const Point medium = wm->getOppDefenseMedium();
        EXPECT_FLOAT_EQ(yMax.x, c.yMax.x);
        EXPECT_FLOAT_EQ(yMax.y, c.yMax.y);
        EXPECT_FLOAT_EQ(yMin.x, c.yMin.x);
        EXPECT_FLOAT_EQ(yMin.y, c.yMin.y);
        EXPECT_FLOAT_EQ(medium.x, c.medium.x);
        EXPECT_FLOAT_EQ(medium.y, c.medium.y);
    }
}

// The search goes through the full table in number order, then through the half table, and ends at
// the first valid player with the flag.
TEST_F(TeamLinesTest, GoalkeepersAreTheFirstValidPlayersWithTheFlag)
{
    struct Case
    {
        const char* name;
        std::vector<Placed> players;
        // Expected goalkeepers as (table, slot); table QUARTER stands for none.
        Table tmmTable;
        // A table index, so number 5 is slot 4. It is not used when the table is QUARTER.
        unsigned int tmmSlot;
        Table oppTable;
        unsigned int oppSlot;
    };
    // The order in which a scene lists its players has no influence: number 3 is placed before
    // number 2, yet slot 1 is expected.
    const Case cases[] = {
        {"none", {tmm(2, 0.0f), opp(2, 0.0f)}, QUARTER, 0, QUARTER, 0},
        {"full players", {tmm(1, -50.0f, true), opp(1, 50.0f, true)}, FULL, 0, FULL, 0},
        {"a lost goalkeeper is none",
         {lost(tmm(1, -50.0f, true)), lost(opp(1, 50.0f, true))},
         QUARTER,
         0,
         QUARTER,
         0},
        {"full players before half players",
         {half(TI_TMM, 0, -49.0f, true), tmm(5, -50.0f, true), half(TI_OPP, 0, 49.0f, true),
          opp(9, 50.0f, true)},
         FULL,
         4,
         FULL,
         8},
        {"half players when no full one is valid",
         {lost(tmm(1, -50.0f, true)), half(TI_TMM, 6, -49.0f, true), half(TI_OPP, 3, 49.0f, true)},
         HALF,
         6,
         HALF,
         3},
        {"the first in number order",
         {tmm(3, -50.0f, true), tmm(2, -40.0f, true)},
         FULL,
         1,
         QUARTER,
         0},
        {"quarter players are never goalkeepers",
         {{TI_UNKNOWN, QUARTER, 0, 50.0f, 0.0f, true, SEEN}},
         QUARTER,
         0,
         QUARTER,
         0},
    };
    // Gives addresses, so the test checks that the getter returns the very record in the table and
    // not an equal one. It reads wm when called, so it must run after placeScene has put the
    // current model in place.
    const auto expectedPlayer = [this](TeamId team, Table table, unsigned int slot) -> const Player*
    {
        if (table == FULL)
            return &wm->getFullPlayer(team, slot);
        if (table == HALF)
            return &wm->getHalfPlayer(team, slot);
        return nullptr;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeScene(c.players, Point(0.0f, 0.0f), false);
        EXPECT_EQ(wm->getTmmGoalie(), expectedPlayer(TI_TMM, c.tmmTable, c.tmmSlot));
        EXPECT_EQ(wm->getOppGoalie(), expectedPlayer(TI_OPP, c.oppTable, c.oppSlot));
    }
}

// The agent's record takes part in our lines like that of any teammate once it is placed.
TEST_F(TeamLinesTest, TheAgentInItsSlotIsOneOfOurPlayers)
{
    // The agent (number 11) is our goalkeeper and stands deepest.
    placeScene({tmm(2, -30.0f), tmm(3, -10.0f)}, Point(0.0f, 0.0f), false);
    // Comes after placeScene, which creates a new model and insists on an unseen body.
    placeBody(Point(-50.0f, 0.0f), 0.0f, 0.0f);
    wm->setBody().setGoalie(true);
    EXPECT_EQ(wm->getTmmGoalie(), &wm->getBody());
    EXPECT_FLOAT_EQ(wm->getTmmOffsideLine(false), -30.0f);
    // The line stays at -30 for another reason. With the flag, -30 is the smallest of the field
    // players; without it, it is the second smallest of -50, -30 and -10.
    wm->setBody().setGoalie(false);
    EXPECT_EQ(wm->getTmmGoalie(), nullptr);
    EXPECT_FLOAT_EQ(wm->getTmmOffsideLine(false), -30.0f);
    // Now -30, -20 and -10 are sorted with nobody known as goalkeeper, so the agent itself is the
    // second smallest.
    placeBody(Point(-20.0f, 0.0f), 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(wm->getTmmOffsideLine(false), -20.0f);
}

} // namespace
