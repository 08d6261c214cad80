/*
 * Tests what a see message does to the world model, from parsing its entries to tidying the
 * records afterwards. The first tests feed message text and check which record or pool slot
 * receives an entry. The later ones place records by hand with a fresh or an old see time and call
 * completeUpdateObjects, which merges records that may be the same player and moves unseen ones
 * out of places where the agent would have seen them. The last group covers the ages of the view
 * parts, the sectors around the agent. Loops over cases call SetUp or makeWorldModel again to
 * start clean.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "foundation/Degree.h"
#include "worldmodel/FieldFlag.h"
#include "worldmodel/FieldGoal.h"
#include "worldmodel/FieldLine.h"
#include "worldmodel/WorldModelFixture.h"

using namespace wmtest;

namespace
{

// The agent at the centre facing and looking along x, normal view, at time 10.
class SeeProcessingTest : public WorldModelTest
{
protected:
    // Also called by the tests between their cases, as it builds a new world model. References to
    // records taken before such a call must not be used after it.
    void SetUp() override
    {
        WorldModelTest::SetUp();
        wm->setCurTime(NOW);
        placeBody(Point(0.0f, 0.0f), 0.0f, 0.0f, 60.0f);
    }

    // A point at `distance` metres in direction `direction` (degrees) from the agent.
    static Point polar(float distance, float direction)
    {
        return Point(distance * Degree::cos(direction), distance * Degree::sin(direction));
    }

    // Records seen at NOW are fresh, those at BEFORE are left over from an earlier see. The
    // merging and pushing tests depend on this difference.
    static constexpr unsigned int NOW = 10;
    static constexpr unsigned int BEFORE = 5;
};

// The message carries cycle 12 while the model's time is 40: the cycle is stored as the see cycle,
// and the ball is stamped with the model's time.
TEST_F(SeeProcessingTest, BallEntryIsReadAtTheModelsTimeAndUpdated)
{
    wm->setCurTime(40);
    Player& half = wm->setHalfPlayer(TI_OPP, 0);
    // Beyond the 40 m in which a team would be recognised, so it survives the reset.
    placePlayer(half, polar(37.5f, 10.0f), 4.0f, 30);

    EXPECT_TRUE(feedSee("(see 12 ((b) 5 0))"));
    EXPECT_EQ(wm->getSeeCycle(), 12u);
    const Ball& ball = wm->getBall();
    EXPECT_EQ(ball.getSeeTime(), 40u);
    EXPECT_TRUE(ball.isValid());
    EXPECT_NEAR(ball.getPos().getX(), 5.0f, 0.5f);
    EXPECT_NEAR(ball.getPos().getY(), 0.0f, 0.5f);
    // The unseen half player within 38 m is turned out of the view cone.
    EXPECT_TRUE(half.isValid());
    // 65 is the view angle of 60 plus a margin of 5 degrees, on the side where the player already
    // was. The distance does not change.
    EXPECT_NEAR(half.getHeadVec().getDirection(), 65.0f, 1e-3f);
    EXPECT_NEAR(half.getAbsVec().getMagnitude(), 37.5f, 1e-3f);
}

// An entry with no team goes to a quarter record, one with a team to a half record, and one with
// team and number to the full record in slot number - 1.
TEST_F(SeeProcessingTest, PlayerEntriesGoToTheRecordOfTheirIdentification)
{
    struct Case
    {
        const char* entry;
        bool accepted;
        PlayerModel model;   // which table receives it
        TeamId team;
        unsigned int index;  // slot in that table
        bool goalie;
    };
    const Case cases[] = {
        {"((p) 10 0)", true, PM_QUARTER, TI_UNKNOWN, 0, false},
        {"((P) 2 -135)", true, PM_QUARTER, TI_UNKNOWN, 0, false},
        {"((p \"Zelvan\") 10 0)", true, PM_HALF, TI_TMM, 0, false},
        {"((p \"Opp\") 54.6 39 k)", true, PM_HALF, TI_OPP, 0, false},
        {"((p \"Zelvan\" 7) 10 0)", true, PM_FULL, TI_TMM, 6, false},
        {"((p \"Opp\" 3 goalie) 10 0)", true, PM_FULL, TI_OPP, 2, true},
        {"((p \"Opp\" 6) 16.4 49 -0 0.2 -130 -165 k)", true, PM_FULL, TI_OPP, 5, false},
        // Ignored: no such number, not "goalie", the agent itself, malformed names or values.
        {"((p \"Opp\" 12) 10 0)", false, PM_FULL, TI_OPP, 0, false},
        {"((p \"Opp\" 0) 10 0)", false, PM_FULL, TI_OPP, 0, false},
        {"((p \"Opp\" 3 keeper) 10 0)", false, PM_FULL, TI_OPP, 2, false},
        {"((p \"Zelvan\" 1) 10 0)", false, PM_FULL, TI_TMM, 0, false},
        {"((p \"Opp\" x) 10 0)", false, PM_FULL, TI_OPP, 0, false},
        {"((p (Opp) 3) 10 0)", false, PM_FULL, TI_OPP, 2, false},
        {"((p \"Opp\" 3) 10 zero)", false, PM_FULL, TI_OPP, 2, false},
    };
    for (const Case& c : cases)
    {
        // The agent wears 1 in this test, so the row with our own number 1 describes the agent
        // itself and must be refused.
        makeWorldModel(SIDE_LEFT, 1);
        wm->setCurTime(NOW);
        // Clears the ready flags, so a flag found below was set by this row's entry.
        wm->resetObjects();
        EXPECT_EQ(wm->parsePlayer(*parsed(c.entry)), c.accepted) << c.entry;
        // For a refused entry this is the record it could have reached, to show that it was left
        // alone. Numbers 0 and 12 have no slot of their own, so slot 0 is looked at.
        const Player* record = nullptr;
        if (c.model == PM_QUARTER)
            record = &wm->getQuarterPlayer(c.index);
        else if (c.model == PM_HALF)
            record = &wm->getHalfPlayer(c.team, c.index);
        else
            record = &wm->getFullPlayer(c.team, c.index);
        EXPECT_EQ(record->isReadyToUpdate(), c.accepted) << c.entry;
        if (!c.accepted)
            continue;
        EXPECT_EQ(record->getTeamId(), c.team) << c.entry;
        EXPECT_EQ(record->getModel(), c.model) << c.entry;
        EXPECT_EQ(record->getSeeTime(), NOW) << c.entry;
        EXPECT_EQ(record->isGoalie(), c.goalie) << c.entry;
        // Quarter and half records are stored by free slot, so their index says nothing about a
        // shirt number.
        if (c.model == PM_FULL)
        {
            EXPECT_EQ(record->getUniNum(), c.index + 1) << c.entry;
        }
    }
}

// One half slot is occupied beforehand, so the same number of entries as there are slots is one
// too many. The surplus entry is still accepted, as a full table is no parse error, and it must
// not overwrite the older valid record.
TEST_F(SeeProcessingTest, PartialPlayersTakeFreeRecordsUntilTheTableIsFull)
{
    wm->resetObjects();
    // A valid half player from an earlier see keeps its record.
    placePlayer(wm->setHalfPlayer(TI_OPP, 0), polar(30.0f, 150.0f), 1.0f, BEFORE);
    for (unsigned int i = 0; i < WorldModel::HALF_PLAYERS_PER_TEAM; ++i)
        EXPECT_TRUE(wm->parsePlayer(*parsed("((p \"Opp\") 20 10)"))) << "entry " << i;
    EXPECT_EQ(wm->getHalfPlayer(TI_OPP, 0).getSeeTime(), BEFORE);
    for (unsigned int i = 1; i < WorldModel::HALF_PLAYERS_PER_TEAM; ++i)
        EXPECT_TRUE(wm->getHalfPlayer(TI_OPP, i).isReadyToUpdate()) << "slot " << i;
    EXPECT_FALSE(wm->getHalfPlayer(TI_TMM, 0).isReadyToUpdate());

    // One entry more than the table holds; the last one finds no free record and is dropped with a
    // true result.
    for (unsigned int i = 0; i < WorldModel::QUARTER_PLAYER_COUNT + 1; ++i)
        EXPECT_TRUE(wm->parsePlayer(*parsed("((p) 20 10)"))) << "entry " << i;
    for (unsigned int i = 0; i < WorldModel::QUARTER_PLAYER_COUNT; ++i)
        EXPECT_TRUE(wm->getQuarterPlayer(i).isReadyToUpdate()) << "slot " << i;

    // The next see message renews every quarter player.
    wm->updateObjects();
    // The reset drops quarter records even when they were just updated, unlike the valid half
    // record above, which outlived later entries.
    wm->resetObjects();
    for (unsigned int i = 0; i < WorldModel::QUARTER_PLAYER_COUNT; ++i)
    {
        EXPECT_FALSE(wm->getQuarterPlayer(i).isValid()) << "slot " << i;
        EXPECT_FALSE(wm->getQuarterPlayer(i).isReadyToUpdate()) << "slot " << i;
    }
}

// The pools hold 53 flags, 2 goals and 4 lines, and this message brings at least one too many for
// each. Surplus or unknown landmarks make parseSee return false, but the rest of the message is
// still read.
TEST_F(SeeProcessingTest, LandmarkPoolsTakeOnlyKnownNamesAndNoMoreThanTheirRoom)
{
    std::string see = "(see 3";
    for (int i = 0; i < 54; ++i)
        see += " ((f c) 10 0)";
    see += " ((f x 0) 10 0) ((F) 2 10) ((G) 2.5 69) ((L) 3 90)";
    see += " ((g l) 40 0) ((g r) 60 180) ((g l) 41 0)";
    see += " ((l l) 40 80) ((l t) 30 -80) ((l r) 50 90) ((l b) 50 -90) ((l l) 40 80)";
    see += ")";
    wm->resetObjects();
    // The extra flag, goal and line and the unknown flag are not read.
    EXPECT_FALSE(wm->parseSee(*parsed(see)));
    EXPECT_EQ(wm->getFlagsNum(), 53u);
    EXPECT_EQ(wm->getGoalsNum(), 2u);
    EXPECT_EQ(wm->getLinesNum(), 4u);
    EXPECT_EQ(wm->getFieldGoal(1).getId(), 1);
    EXPECT_EQ(wm->getFieldLine(3).getId(), 3);

    wm->resetObjects();
    // A landmark too close to be named, such as (F), is skipped without counting as an error, so
    // two of the three entries are stored and the result is true. Ids come from the name and not
    // from the slot: slot 0 holds id 41.
    EXPECT_TRUE(wm->parseSee(*parsed("(see 4 ((f l t 10) 20 5) ((F) 2 10) ((f p r c) 26 0 0 0))")));
    EXPECT_EQ(wm->getFlagsNum(), 2u);
    EXPECT_EQ(wm->getFieldFlag(0).getId(), 41);
    EXPECT_EQ(wm->getFieldFlag(1).getId(), 11);
}

// A bad time ends the reading at once: the see cycle keeps its old value and the good entries
// after it are ignored. With a good time, bad entries are skipped one by one, and the flag and
// player behind them still arrive.
TEST_F(SeeProcessingTest, MalformedSeeReadsWhatItCan)
{
    wm->setSeeCycle(7);
    wm->resetObjects();
    EXPECT_FALSE(wm->parseSee(*parsed("(see x ((b) 5 0) ((f c) 10 0))")));
    EXPECT_EQ(wm->getSeeCycle(), 7u);
    EXPECT_FALSE(wm->getBall().isReadyToUpdate());
    EXPECT_EQ(wm->getFlagsNum(), 0u);

    wm->resetObjects();
    EXPECT_FALSE(wm->parseSee(
        *parsed("(see 8 ((b) abc) 7 (x) (() 1) ((z) 1 2) ((f c) 10 0) ((p \"Opp\" 2) 5 5))")));
    EXPECT_EQ(wm->getSeeCycle(), 8u);
    EXPECT_FALSE(wm->getBall().isReadyToUpdate());
    EXPECT_EQ(wm->getFlagsNum(), 1u);
    EXPECT_TRUE(wm->getFullPlayer(TI_OPP, 1).isReadyToUpdate());
}

// A stale record is dropped only when the match is one to one: a single fresh record overlaps it,
// and no other stale record overlaps that fresh one. In doubt both stay, since dropping the wrong
// record would lose a player.
TEST_F(SeeProcessingTest, StaleHalfPlayerGivesWayToTheOneFreshRecordItOverlaps)
{
    struct Case
    {
        const char* name;
        bool secondFresh;     // another fresh record overlaps the stale one
        bool otherStale;      // another stale record overlaps the fresh one
        bool staleSurvives;
    };
    const Case cases[] = {
        {"one fresh record", false, false, false},
        {"two fresh records", true, false, true},
        {"contested by another stale record", false, true, true},
    };
    for (const Case& c : cases)
    {
        SetUp();
        Player& stale = wm->setHalfPlayer(TI_TMM, 0);
        // At 120 degrees the player is outside the 60 degree view, so not being seen is no reason
        // to move it and the overlap alone decides.
        placePlayer(stale, polar(30.0f, 120.0f), 2.0f, BEFORE);
        placePlayer(wm->setHalfPlayer(TI_TMM, 1), polar(31.0f, 120.0f), 1.0f, NOW);
        if (c.secondFresh)
            placePlayer(wm->setHalfPlayer(TI_TMM, 2), polar(29.0f, 120.0f), 1.0f, NOW);
        if (c.otherStale)
            placePlayer(wm->setHalfPlayer(TI_TMM, 3), polar(32.0f, 121.0f), 1.0f, BEFORE);
        // The same place in the other team's table is another player.
        placePlayer(wm->setHalfPlayer(TI_OPP, 0), polar(30.0f, 120.0f), 2.0f, BEFORE);
        wm->completeUpdateObjects();
        EXPECT_EQ(stale.isValid(), c.staleSurvives) << c.name;
        EXPECT_TRUE(wm->getHalfPlayer(TI_TMM, 1).isValid()) << c.name;
        EXPECT_TRUE(wm->getHalfPlayer(TI_OPP, 0).isValid()) << c.name;
    }
}

// Both candidates are about half a metre away, so distance cannot explain the choice. The half
// record takes the position and see time of the quarter record and keeps its own team and model;
// the quarter record is then given up.
TEST_F(SeeProcessingTest, QuarterPlayerMergesIntoTheHalfPlayerBeforeAnyFullPlayer)
{
    Player& quarter = wm->setQuarterPlayer(0);
    placePlayer(quarter, polar(15.0f, 100.0f), 1.0f, NOW);
    Player& half = wm->setHalfPlayer(TI_OPP, 3);
    placePlayer(half, polar(15.5f, 100.0f), 1.0f, BEFORE);
    Player& full = wm->setFullPlayer(TI_TMM, 4);
    placePlayer(full, polar(15.0f, 102.0f), 1.0f, BEFORE);

    wm->completeUpdateObjects();
    EXPECT_FALSE(quarter.isValid());
    EXPECT_EQ(half.getSeeTime(), NOW);
    EXPECT_EQ(half.getTeamId(), TI_OPP);
    EXPECT_EQ(half.getModel(), PM_HALF);
    EXPECT_NEAR(half.getPos().getDistanceTo(Vector(polar(15.0f, 100.0f))), 0.0f, 1e-4f);
    EXPECT_EQ(full.getSeeTime(), BEFORE);
    EXPECT_TRUE(full.isValid());
}

// As with the half records, two candidates on either side block the merge. The full record gets
// the fresh sighting but keeps the team and number it had.
TEST_F(SeeProcessingTest, QuarterPlayerMergesIntoTheOneFullPlayerItOverlaps)
{
    struct Case
    {
        const char* name;
        bool secondFull;   // another unseen full player overlaps the quarter player
        bool secondQuarter; // another quarter player overlaps the full player
        bool merged;
    };
    const Case cases[] = {
        {"one full player", false, false, true},
        {"two full players", true, false, false},
        {"two quarter players", false, true, false},
    };
    for (const Case& c : cases)
    {
        SetUp();
        Player& quarter = wm->setQuarterPlayer(2);
        placePlayer(quarter, polar(15.0f, 100.0f), 1.0f, NOW);
        Player& full = wm->setFullPlayer(TI_OPP, 2);
        placePlayer(full, polar(15.5f, 101.0f), 1.5f, BEFORE);
        if (c.secondFull)
            placePlayer(wm->setFullPlayer(TI_TMM, 5), polar(14.5f, 99.0f), 1.5f, BEFORE);
        if (c.secondQuarter)
            placePlayer(wm->setQuarterPlayer(7), polar(16.0f, 102.0f), 1.0f, NOW);
        wm->completeUpdateObjects();
        EXPECT_EQ(quarter.isValid(), !c.merged) << c.name;
        // The see time is the sign of a merge: the record was placed at BEFORE, and just the fresh
        // quarter record can bring NOW.
        EXPECT_EQ(full.getSeeTime() == NOW, c.merged) << c.name;
        EXPECT_EQ(full.getTeamId(), TI_OPP) << c.name;
        EXPECT_EQ(full.getUniNum(), 3u) << c.name;
    }
}

TEST_F(SeeProcessingTest, QuarterPlayerNeverMergesIntoTheBody)
{
    makeWorldModel(SIDE_LEFT, 2);
    wm->setCurTime(NOW);
    placeBody(Point(0.0f, 0.0f), 0.0f, 0.0f);
    // Makes the body look like an unseen full player. Otherwise its fresh see time could be what
    // keeps the quarter player out, and the test would prove nothing.
    wm->setBody().setSeeTime(BEFORE);
    Player& quarter = wm->setQuarterPlayer(0);
    placePlayer(quarter, Point(0.5f, 0.0f), 1.0f, NOW);
    wm->completeUpdateObjects();
    EXPECT_TRUE(quarter.isValid());
    EXPECT_EQ(wm->getBody().getSeeTime(), BEFORE);
}

// The team of a half record is known, so full players of the other team are left out even when
// they stand nearer. Here the opponent is about 0.2 m away and our player about 0.7 m.
TEST_F(SeeProcessingTest, HalfPlayerMergesIntoTheOneFullPlayerOfItsTeam)
{
    struct Case
    {
        const char* name;
        bool secondFull;
        bool secondHalf;
        bool merged;
    };
    const Case cases[] = {
        {"one full player", false, false, true},
        {"two full players", true, false, false},
        {"another half player overlaps", false, true, false},
    };
    for (const Case& c : cases)
    {
        SetUp();
        Player& half = wm->setHalfPlayer(TI_TMM, 4);
        placePlayer(half, polar(12.0f, 30.0f), 1.0f, NOW);
        Player& full = wm->setFullPlayer(TI_TMM, 8);
        placePlayer(full, polar(12.5f, 32.0f), 2.0f, BEFORE);
        // An opponent at the same place is never a candidate for our half player.
        placePlayer(wm->setFullPlayer(TI_OPP, 8), polar(12.0f, 31.0f), 2.0f, BEFORE);
        if (c.secondFull)
            placePlayer(wm->setFullPlayer(TI_TMM, 9), polar(11.5f, 29.0f), 2.0f, BEFORE);
        if (c.secondHalf)
            placePlayer(wm->setHalfPlayer(TI_TMM, 11), polar(13.5f, 33.0f), 1.0f, NOW);
        wm->completeUpdateObjects();
        EXPECT_EQ(half.isValid(), !c.merged) << c.name;
        EXPECT_EQ(full.getSeeTime() == NOW, c.merged) << c.name;
        EXPECT_EQ(wm->getFullPlayer(TI_OPP, 8).getSeeTime(), BEFORE) << c.name;
    }
}

// An old record in a place the agent could see must be wrong, so it is moved to the nearest place
// that fits: out to 3.2 m when closer than that, then to 5 degrees outside the view cone. Full
// players are turned within 18 m and half players within 38 m, as farther ones may go
// unrecognised.
TEST_F(SeeProcessingTest, UnseenPlayersArePushedOutOfWhereTheyWouldHaveBeenSeen)
{
    struct Case
    {
        const char* name;
        bool half;
        bool goalie;
        float distance;     // metres from the agent
        float direction;    // degrees from the head direction
        // The new deviation is capped by the room left up to the visible distance: at 10 m that is
        // 10 - 3.2 = 6.8, so 8 falls to 6.8 and 2 stays. The opponent goalkeeper at the same
        // distance is capped at 8.3.
        float deviation;
        float newDistance;
        float newDirection;
        float newDeviation;
    };
    const Case cases[] = {
        {"within the visible distance, behind", false, false, 2.0f, 180.0f, 1.0f, 3.2f, 180.0f, 0.0f},
        {"in the view cone, left", false, false, 10.0f, 10.0f, 8.0f, 10.0f, 65.0f, 6.8f},
        {"in the view cone, right", false, false, 10.0f, -10.0f, 8.0f, 10.0f, -65.0f, 6.8f},
        {"straight ahead", false, false, 10.0f, 0.0f, 8.0f, 10.0f, -65.0f, 6.8f},
        {"beyond 18 m", false, false, 20.0f, 10.0f, 7.0f, 20.0f, 10.0f, 7.0f},
        {"near the cone's edge", false, false, 10.0f, 56.0f, 2.0f, 10.0f, 56.0f, 2.0f},
        {"half player at 20 m", true, false, 20.0f, 10.0f, 2.0f, 20.0f, 65.0f, 2.0f},
        {"half player beyond 38 m", true, false, 39.0f, 10.0f, 2.0f, 39.0f, 10.0f, 2.0f},
        {"opponent goalkeeper", false, true, 10.0f, 180.0f, 9.0f, 10.0f, 180.0f, 8.3f},
        {"field player behind", false, false, 10.0f, 180.0f, 9.0f, 10.0f, 180.0f, 6.8f},
    };
    for (const Case& c : cases)
    {
        SetUp();
        Player& player = c.half ? wm->setHalfPlayer(TI_OPP, 0) : wm->setFullPlayer(TI_OPP, 3);
        placePlayer(player, polar(c.distance, c.direction), c.deviation, BEFORE);
        player.setGoalie(c.goalie);
        wm->completeUpdateObjects();
        // The absolute, head and body vectors and the position must be moved together; a step that
        // forgot one would leave the record contradicting itself.
        EXPECT_NEAR(player.getAbsVec().getMagnitude(), c.newDistance, 1e-3f) << c.name;
        EXPECT_NEAR(player.getHeadVec().getMagnitude(), c.newDistance, 1e-3f) << c.name;
        EXPECT_NEAR(player.getBodyVec().getMagnitude(), c.newDistance, 1e-3f) << c.name;
        // Compared as an angle difference, so that 180 and -180 degrees count as the same
        // direction.
        EXPECT_NEAR(std::fabs(Degree::getDeltaAngle(player.getHeadVec().getDirection(),
                                                    c.newDirection)),
                    0.0f, 1e-3f)
            << c.name;
        EXPECT_NEAR(player.getPos().getDistanceTo(Vector(polar(c.newDistance, c.newDirection))),
                    0.0f, 1e-3f)
            << c.name;
        EXPECT_NEAR(player.getPosDeviation(), c.newDeviation, 1e-4f) << c.name;
        // Only the estimate of the error changes, not the validity.
        EXPECT_FLOAT_EQ(player.getValidPosDeviation(), c.deviation) << c.name;
    }
}

// The player at 2 m and 10 degrees takes both steps, first the distance and then the angle, and so
// logs twice. Slot 2 appears in the text as number 3.
TEST_F(SeeProcessingTest, PushOutsAreLogged)
{
    // Created before the update so that it is in place when the messages are written.
    MainLogCapture log;
    placePlayer(wm->setFullPlayer(TI_OPP, 2), polar(2.0f, 10.0f), 1.0f, BEFORE);
    placePlayer(wm->setBall(), polar(2.0f, 30.0f), 1.0f, BEFORE);
    wm->completeUpdateObjects();
    EXPECT_TRUE(log.contains("Complete updates: player 1 3 putted out of sense area.\n"));
    EXPECT_TRUE(log.contains("obj.angle: 10"));
    EXPECT_TRUE(log.contains("Complete updates: player 1 3 putted out of visible angle.\n"));
    EXPECT_TRUE(log.contains("Complete updates: ball putted out of sense area.\n"));
    // The ball has no angle step: it keeps its direction.
    EXPECT_NEAR(wm->getBall().getHeadVec().getDirection(), 30.0f, 1e-3f);
    EXPECT_NEAR(wm->getBall().getAbsVec().getMagnitude(), 3.2f, 1e-4f);
}

// The fresh player stands both inside the visible distance and in the cone, so its see time alone
// protects it. The body is at distance 0 from itself and has to be left out as well.
TEST_F(SeeProcessingTest, SeenAndBodyRecordsAreNotPushedOut)
{
    Player& seen = wm->setFullPlayer(TI_OPP, 5);
    placePlayer(seen, polar(2.0f, 10.0f), 1.0f, NOW);
    wm->completeUpdateObjects();
    EXPECT_NEAR(seen.getAbsVec().getMagnitude(), 2.0f, 1e-4f);
    EXPECT_NEAR(wm->getBody().getPos().getX(), 0.0f, 1e-6f);
}

// The nine parts are 40 degrees wide with part 0 centred at 0. The flags match a part being seen
// when its centre is less than the view angle from the head direction. With the head at 90 and a
// view of 30, part 2 at 80 is seen and part 3 at 120, exactly 30 away, is not.
TEST_F(SeeProcessingTest, SeeSetsTheViewPartsWithinTheViewCone)
{
    struct Case
    {
        float headDir;
        float viewAngle;
        bool seen[WorldModel::VIEW_PART_COUNT];
    };
    const Case cases[] = {
        {0.0f, 60.0f, {true, true, false, false, false, false, false, false, true}},
        {90.0f, 30.0f, {false, false, true, false, false, false, false, false, false}},
        {180.0f, 90.0f, {false, false, false, true, true, true, true, false, false}},
        {-47.0f, 60.0f, {true, false, false, false, false, false, false, true, true}},
    };
    for (const Case& c : cases)
    {
        SetUp();
        placeBody(Point(0.0f, 0.0f), 0.0f, c.headDir, c.viewAngle);
        wm->updateSeeDeltaCyclesAfterSee();
        // A part seen now has age 0; one not seen since the model was made has 50.
        for (unsigned int i = 0; i < WorldModel::VIEW_PART_COUNT; ++i)
            EXPECT_EQ(wm->getViewPartCycle(i), c.seen[i] ? 0u : 50u)
                << "head " << c.headDir << " view " << c.viewAngle << " part " << i;
    }
}

// At 27.5 degrees the cone's edge and the part overlap by 22.5 + 20 - 27.5 = 15 of the part's 40
// degrees, which is 0.375. Offsets of 5 and 10 degrees take off 5/40 and 10/40. The sign of the
// offset does not matter.
TEST_F(SeeProcessingTest, ViewPartCoverageFallsFromOneToZero)
{
    struct Case
    {
        float direction; // with part 0 at 0 degrees and a half view angle of 22.5
        float value;
    };
    const Case cases[] = {{0.0f, 1.0f},     {-5.0f, 0.875f}, {10.0f, 0.75f}, {27.5f, 0.375f},
                          {45.0f, 0.0f},     {90.0f, 0.0f},   {180.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(wm->getSeeViewPartValue(0, c.direction, 22.5f), c.value, 1e-5f)
            << "direction " << c.direction;
    // A wider cone covers more: 30 degrees off with 60 degrees half width is still whole.
    EXPECT_FLOAT_EQ(wm->getSeeViewPartValue(0, 30.0f, 60.0f), 1.0f);
}

TEST_F(SeeProcessingTest, SeeDeltaCycleBlendsTowardsTheNeighbourOnItsSide)
{
    // Parts 0, 1 and 8 seen, three cycles pass, then part 1 again with a narrow view.
    wm->updateSeeDeltaCyclesAfterSee();
    for (int i = 0; i < 3; ++i)
        wm->updateSeeDeltaCyclesAfterSenseBody();
    // Turns the head to the centre of part 1 with a view too narrow for its neighbours, whose
    // centres are 40 degrees away. This gives part 1 an age that differs from those around it.
    placeBody(Point(0.0f, 0.0f), 0.0f, 40.0f, 30.0f);
    wm->updateSeeDeltaCyclesAfterSee();
    // The expected blends rest on these ages, so there is no use in going on if they are wrong.
    ASSERT_EQ(wm->getViewPartCycle(0), 3u);
    ASSERT_EQ(wm->getViewPartCycle(1), 0u);
    ASSERT_EQ(wm->getViewPartCycle(8), 3u);

    struct Case
    {
        float direction;
        // Share of the part that contains the direction; the neighbour on that side gets the rest.
        float weight;
        float cycles;
    };
    // At 21 degrees part 1 (age 0) blends with part 0 (age 3): 0.2 * 0 + 0.8 * 3 = 2.4. At 60
    // degrees part 2 (age 50) blends with part 1: 0.2 * 50 = 10. At 4 degrees, close to the
    // centre, nothing is blended. -320 is the same direction as 40. Behind the agent the age is
    // still 50 after three more cycles, so it does not grow past that.
    const Case cases[] = {
        {0.0f, 0.2f, 3.0f},    {40.0f, 0.2f, 0.0f},  {4.0f, 0.2f, 3.0f},
        {21.0f, 0.2f, 2.4f},   {19.0f, 0.5f, 1.5f},  {-21.0f, 0.2f, 3.0f},
        {180.0f, 0.2f, 50.0f}, {60.0f, 0.2f, 10.0f}, {-320.0f, 0.2f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(wm->getSeeDeltaCycle(c.direction, c.weight), c.cycles, 1e-4f)
            << "direction " << c.direction << " weight " << c.weight;
}

} // namespace
