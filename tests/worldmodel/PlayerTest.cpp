/*
 * Checks how a Player record takes in see entries, heard and radar reports, full-state entries and
 * other records, and how it moves on between sightings. An entry, written in the server's
 * clockwise frame, is parsed into an expression; Player::parse stores its raw values, and
 * Player::update combines them with the agent's Body into global position, velocity and
 * directions. The see helper runs both steps, while tests of a single step call parse, an
 * estimator or the simulation directly. Where rows of a table share one player, as in the
 * tackle-mark and running-player tests, the order of the rows is part of the test.
 */
#include <cmath>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "MovingObjectsFixture.h"
#include "foundation/SExpression.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/Player.h"

using moving::makeBody;
using moving::parsed;

namespace
{

// Stands for a see value the entry did not carry. The tests compare it with ==, so it has to be a
// value that equals itself; a NaN would fail every such check.
constexpr float NO_VALUE = Object::NO_VALUE;

// Builds a player ready for parse and update. The server parameters go in before the type, because
// the recorded types have no kick_power_rate of their own and take the server's. Type 0 has a
// player_decay of 0.4, the number the velocity tests below calculate with.
Player makePlayer(PlayerModel model = PM_FULL)
{
    Player player(model);
    player.setServerParamVars(moving::serverParam());
    player.setType(0, moving::playerType(0));
    return player;
}

// The see values a player entry leaves, as text.
std::string seenState(const Player& p)
{
    // Joining the values into one string lets a single comparison show whether a rejected entry
    // changed anything. The stream prints floats with its default six significant digits, so a
    // smaller difference would not show.
    std::ostringstream out;
    // These are the values parse stores. Position, velocity and the global directions come from
    // update and are left out, so a change in those would need a check of its own.
    out << p.getSeeDistance() << ' ' << p.getSeeDirection() << ' ' << p.getSeeDistChange() << ' '
        << p.getSeeDirChange() << ' ' << p.getRelativeBodyDir() << ' ' << p.getRelativeHeadDir()
        << ' ' << p.getRelativePointingDir() << ' ' << p.isTackling() << p.isKicking()
        << p.isLying() << ' ' << p.getUniNum() << ' ' << p.getPostNum() << ' ' << p.getTeamId()
        << ' ' << p.getModel() << ' ' << p.isGoalie() << ' ' << p.getSeeTime() << ' '
        << p.getVelSeeTime() << ' ' << p.isReadyToUpdate();
    return out.str();
}

// Sees `entry` (server frame) at `time` and updates the player from it.
void see(Player& player, const Body& body, const std::string& entry, unsigned int time,
         PlayMode mode = PLAY_ON, TeamId team = TI_TMM, unsigned int number = 5)
{
    // Team and number are passed beside the entry, so a caller has to keep them in step with the
    // name inside it. A failed ASSERT here leaves only this helper: the calling test carries on
    // with a player that was not updated.
    const auto expression = parsed(entry);
    ASSERT_TRUE(player.parse(team, number, false, *expression, time)) << entry;
    player.update(body, mode);
}

} // namespace

// The count of values decides what they mean. Two are distance and direction, a third alone is the
// arm, four add the two changes, five the changes and the arm, six the changes with body and head,
// seven all of them. Angles change sign on the way in, so 20 is stored as -20 and a direction
// change of -3 as 3, while the distance change keeps its sign.
TEST(PlayerParse, ReadsValuesByTheirCountAndMarker)
{
    // The expected angles are in the program's frame, the entry text is in the server's.
    struct Row
    {
        const char* entry;
        TeamId team;
        unsigned int number;
        float direction, distChange, dirChange;
        float relativeBody, relativeHead, relativePointing;
        bool tackling, kicking, lying;
        PlayerModel model;
        // Equals the time of the see only when the entry's changes were taken; a fresh player
        // keeps 0.
        unsigned int velSeeTime;
    };
    // Any time but 0 will do: a velocity time of 0 has to stay distinguishable from one set by
    // this see.
    const unsigned int T = 7;
    const Row rows[] = {
        {"((p \"A\" 5) 10 20)", TI_TMM, 5, -20, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE,
         false, false, false, PM_FULL, 0},
        {"((p \"A\" 5) 10 20 40)", TI_TMM, 5, -20, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, -40,
         false, false, false, PM_FULL, 0},
        {"((p \"A\" 5) 10 20 0.5 -3)", TI_TMM, 5, -20, 0.5f, 3, NO_VALUE, NO_VALUE, NO_VALUE,
         false, false, false, PM_FULL, T},
        {"((p \"A\" 5) 10 20 0.5 -3 60)", TI_TMM, 5, -20, 0.5f, 3, NO_VALUE, NO_VALUE, -60, false,
         false, false, PM_FULL, T},
        {"((p \"A\" 5) 10 20 0.5 -3 45 50 t)", TI_TMM, 5, -20, 0.5f, 3, -45, -50, NO_VALUE, true,
         false, false, PM_FULL, T},
        {"((p \"A\" 5) 10 20 0.5 -3 45 50 -70 k)", TI_TMM, 5, -20, 0.5f, 3, -45, -50, 70, false,
         true, false, PM_FULL, T},
        // Three values and a marker: the third is the arm, not a change.
        {"((p \"A\") 10 20 30 f)", TI_OPP, 0, -20, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, -30,
         false, false, true, PM_HALF, 0},
        {"((p \"A\") 10 20 l)", TI_OPP, 0, -20, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE,
         false, false, false, PM_HALF, 0},
        // Without a team the markers set nothing.
        {"((p) 54.6 39 k)", TI_UNKNOWN, 0, -39, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE,
         false, false, false, PM_QUARTER, 0},
        // A number outside 1 to 11 counts as no number.
        {"((p \"A\" 12) 10 20)", TI_OPP, 12, -20, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE,
         false, false, false, PM_HALF, 0},
        // At distance 0 there is no bearing for the changes: they are absent.
        {"((p \"A\" 5) 0 20 0.5 -3)", TI_TMM, 5, -20, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE,
         NO_VALUE, false, false, false, PM_FULL, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.entry);
        // Starting as a quarter player shows that parse derives the model from the team and number
        // it is given: team and valid number make it full, a team alone half, neither leaves it
        // quarter.
        Player player = makePlayer(PM_QUARTER);
        // Leftovers of an earlier sighting must not survive the new one.
        player.setTackling(true);
        // Each mark is set by hand first, so a row that expects false proves that parse clears it
        // and does not merely leave a default.
        player.setKicking(true);
        player.setLying(true);
        // No row expects 1 for a relative direction, so a value that survives from here cannot
        // pass for one that was read.
        player.setRelativeBodyDir(1.0f);
        player.setRelativeHeadDir(1.0f);
        player.setRelativePointingDir(1.0f);
        const auto entry = parsed(row.entry);
        // The goalie flag is a separate argument and false for every row. Only parse runs here,
        // since all the checked values are stored before any update.
        ASSERT_TRUE(player.parse(row.team, row.number, false, *entry, T));
        EXPECT_FLOAT_EQ(player.getSeeDirection(), row.direction);
        EXPECT_FLOAT_EQ(player.getSeeDistChange(), row.distChange);
        EXPECT_FLOAT_EQ(player.getSeeDirChange(), row.dirChange);
        EXPECT_FLOAT_EQ(player.getRelativeBodyDir(), row.relativeBody);
        EXPECT_FLOAT_EQ(player.getRelativeHeadDir(), row.relativeHead);
        EXPECT_FLOAT_EQ(player.getRelativePointingDir(), row.relativePointing);
        EXPECT_EQ(player.isTackling(), row.tackling);
        EXPECT_EQ(player.isKicking(), row.kicking);
        EXPECT_EQ(player.isLying(), row.lying);
        EXPECT_EQ(player.getModel(), row.model);
        EXPECT_EQ(player.getTeamId(), row.team);
        // A number of 12 is stored as 0, and the same row expects a half player: an invalid number
        // costs the identity but not the team.
        EXPECT_EQ(player.getUniNum(), row.number <= 11 ? row.number : 0u);
        EXPECT_EQ(player.getPostNum(), player.getUniNum());
        EXPECT_EQ(player.getVelSeeTime(), row.velSeeTime);
        EXPECT_EQ(player.getSeeTime(), T);
        // update takes this flag as the sign of a new sighting, so every accepted entry has to
        // raise it, even the one at distance 0.
        EXPECT_TRUE(player.isReadyToUpdate());
    }
}

// A tackle mark stays while the tackler is frozen: only a mark no earlier see of that player
// showed within a freeze is new, and may date the step before the see; the last see that
// showed it unmarked bounds when a tackle came.
TEST(PlayerParse, TackleMarkKeepsTheSeeItWasFirstSeenIn)
{
    // One row is one see of the same record, in order of time; the expected times depend on the
    // rows before it.
    struct Sighting
    {
        const char* entry;
        unsigned int number;
        unsigned int time;
        unsigned int since; // expected while marked (0: unmarked)
        unsigned int unmarked; // the last see without the mark
    };
    // The mark of 100 is still the same tackle at 103. The unmarked see at 104 ends it, so the
    // mark at 105 is new. At 116 the last marked see is 11 cycles old, longer than a freeze, so
    // the mark is dated 116 although no unmarked see came between.
    const Sighting sightings[] = {
        {"((p \"A\" 5) 10 20 0.5 -3 45 50 t)", 5, 100, 100, 0},
        {"((p \"A\" 5) 10 20 0.5 -3 45 50 t)", 5, 103, 100, 0},
        {"((p \"A\" 5) 10 20 0.5 -3 45 50)", 5, 104, 0, 104},
        {"((p \"A\" 5) 10 20 0.5 -3 45 50 t)", 5, 105, 105, 104},
        // Last seen marked longer ago than a freeze: another tackle.
        {"((p \"A\" 5) 10 20 0.5 -3 45 50 t)", 5, 116, 116, 104},
        // Another number in the same record: not that player's mark.
        {"((p \"A\" 6) 10 20 0.5 -3 45 50 t)", 6, 117, 117, 104},
        // Without a number there is no earlier sighting to go by, marked or not.
        {"((p \"A\") 10 20 t)", 0, 118, 118, 0},
    };
    // A single player goes through all rows, because the remembered times are what is tested. A
    // fresh player for each row would make every mark look new.
    Player player = makePlayer(PM_FULL);
    for (const Sighting& sighting : sightings)
    {
        SCOPED_TRACE(sighting.time);
        const auto entry = parsed(sighting.entry);
        ASSERT_TRUE(player.parse(TI_TMM, sighting.number, false, *entry, sighting.time));
        // A since of 0 means unmarked, so no sighting in the table may use time 0.
        if (sighting.since != 0)
        {
            EXPECT_TRUE(player.isTackling());
            EXPECT_EQ(player.getTackleSeenSince(), sighting.since);
        }
        else
            EXPECT_FALSE(player.isTackling());
        // This time moves only with an unmarked see: it stays 104 through the marks at 105, 116
        // and 117, and falls back to 0 when the number is unknown.
        EXPECT_EQ(player.getUnmarkedSeenTime(), sighting.unmarked);
    }
}

// parse either takes an entry whole or leaves the record alone. In the row ending in "0.5 x" three
// good values precede the bad one, so storing values while reading them would leave a half-changed
// player.
TEST(PlayerParse, MalformedEntryLeavesPlayerUnchanged)
{
    const char* rows[] = {
        "((p \"A\" 5))",                          // no value
        "((p \"A\" 5) 10)",                       // distance alone
        "((p \"A\" 5) ten 20)",                   // distance not a number
        "((p \"A\" 5) 10 twenty)",                // direction not a number
        "((p \"A\" 5) 10 20 0.5 x)",              // direction change not a number
        "((p \"A\" 5) 10 20 0.5 -3 45 body)",     // body direction not a number
        "((p \"A\" 5) 10 20 0.5 -3 45 50 arm t)", // arm not a number
        "((p \"A\" 5) nan 20)",                   // not finite
        "((p \"A\" 5) 10 inf)",
        "((p \"A\" 5) 10 20 0.5 -3 45 50 -70 1)", // eight values
        "((p \"A\" 5) 200.5 20)",                 // beyond any field distance
        "((p \"A\" 5) -1 20)",                    // negative distance
        "((p \"A\" 5) 10 (20))",                  // a list where a value belongs
    };
    const Body body = makeBody();
    Player player = makePlayer();
    // The player starts from a sighting that carries changes, body, head and a tackle mark, so
    // that a rejected entry has something to overwrite.
    see(player, body, "((p \"A\" 5) 10 20 0.5 -3 45 50 t)", 3);
    const std::string before = seenState(player);
    for (const char* row : rows)
    {
        SCOPED_TRACE(row);
        // Each row works on its own copy, so a row that fails does not spoil the rows after it.
        Player copy = player;
        const auto entry = parsed(row);
        // Team, number, goalie flag and time all differ from the stored ones. If parse stored any
        // of them before it had checked the values, the text would differ.
        EXPECT_FALSE(copy.parse(TI_OPP, 7, true, *entry, 4));
        EXPECT_EQ(seenState(copy), before);
    }
}

// The arm direction carries the stamina, and the play mode decides how it is read. Above a base of
// 1000, an arm at 135 degrees gives 750 in play on and 1425 outside it, an arm at 300 degrees 1500
// and 2850: outside play on the share is 1.9 times as large. Reading an arm with the wrong mode
// therefore gives a wrong stamina.
TEST(PlayerUpdate, FacingFromTheEntryAndStaminaFromTheArm)
{
    struct Row
    {
        const char* name;
        float absoluteArm; // global arm direction, program's frame; NO_VALUE: no arm seen
        PlayMode mode;
        float stamina;
    };
    // -60 is the normalized form of 300 degrees. Without an arm the stamina is 8000, the same as
    // the type's stamina maximum.
    const Row rows[] = {
        {"arm at 135 outside play on", 135.0f, KICK_OFF, 2425.0f},
        {"arm at 135 in play on", 135.0f, PLAY_ON, 1750.0f},
        {"arm at 300 outside play on", -60.0f, FREE_KICK, 3850.0f},
        {"arm at 300 in play on", -60.0f, PLAY_ON, 2500.0f},
        {"arm at 0", 0.0f, PLAY_ON, 1000.0f},
        {"no arm", NO_VALUE, PLAY_ON, 8000.0f},
    };
    Body body = makeBody();
    // A head direction other than 0 makes relative and global angles differ, so leaving out the
    // agent's head direction would be noticed.
    body.setHeadDir(10.0f);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Player player = makePlayer();
        // Body 45 and head 50 in the server's frame, relative to the agent's head.
        std::ostringstream entry;
        // Two changes have to precede body and head, since only an entry of six or seven values
        // carries facing. Zeros serve for them, as velocity is not checked here.
        entry << "((p \"A\" 5) 10 20 0 0 45 50";
        // Undoes what the player does with the arm. For 135 the entry gets -(135 - 10) = -125;
        // parse turns it into 125 and update adds the head's 10 to reach 135 again.
        if (row.absoluteArm != NO_VALUE)
            entry << " " << -(row.absoluteArm - 10.0f); // relative to the head, server frame
        entry << ")";
        see(player, body, entry.str(), 2, row.mode);
        // The body's 45 becomes -45 relative to the head, and -45 + 10 = -35. The head's 50 gives
        // -50 + 10 = -40 in the same way.
        EXPECT_FLOAT_EQ(player.getBodyDir(), -35.0f);
        EXPECT_FLOAT_EQ(player.getHeadDir(), -40.0f);
        EXPECT_FLOAT_EQ(player.getStamina(), row.stamina);
        if (row.absoluteArm == NO_VALUE)
        {
            // A sighting without an arm leaves no pointing direction, and the stamina above then
            // does not come from an arm.
            EXPECT_EQ(player.getPointingDir(), NO_VALUE);
        }
        else
        {
            EXPECT_NEAR(player.getPointingDir(), row.absoluteArm, 1e-4);
        }
    }

    // Without facing values the directions stay as they were.
    Player player = makePlayer();
    // 77 and 88 could not come from this sighting, so finding them afterwards shows that update
    // did not write the directions.
    player.setBodyDir(77.0f);
    player.setHeadDir(88.0f);
    see(player, body, "((p \"A\" 5) 10 20)", 2);
    EXPECT_FLOAT_EQ(player.getBodyDir(), 77.0f);
    EXPECT_FLOAT_EQ(player.getHeadDir(), 88.0f);
}

// Follows one sighting through all the vectors. The entry's 90 is clockwise, so it means -90
// relative to the head; with the head at 90 the player is seen at global direction 0, and 20 m
// from (-10, 5) gives (10, 5).
TEST(PlayerUpdate, PositionAndVelocityFromTheSighting)
{
    Body body = makeBody();
    body.setPos() = Vector(-10.0f, 5.0f);
    body.setVel() = Vector(0.3f, 0.0f);
    body.setHeadDir(90.0f);
    Player player = makePlayer();
    // 20 m to the right of the head direction, moving away at 0.5 m per cycle.
    see(player, body, "((p \"A\" 5) 20 90 0.5 0)", 4);
    // A quantised distance stands for a range, not for a point, so the position is the middle of
    // an area and can only be near the ideal value.
    EXPECT_NEAR(player.getPos().getX(), 10.0f, 0.3f);
    EXPECT_NEAR(player.getPos().getY(), 5.0f, 0.3f);
    EXPECT_LT(player.getPosDeviation(), 1.0f);
    EXPECT_FLOAT_EQ(player.getValidPosDeviation(), player.getPosDeviation());
    // The absolute vector is the player's position minus the agent's, and the agent stands at x =
    // -10, hence the + 10. The head vector is the same vector turned back by the head direction of
    // 90.
    EXPECT_NEAR(player.getAbsVec().getX(), player.getPos().getX() + 10.0f, 1e-5);
    EXPECT_NEAR(player.getHeadVec().getDirection(), player.getAbsVec().getDirection() - 90.0f, 1e-3);
    // Radial 0.5 along +x plus the agent's own velocity.
    EXPECT_NEAR(player.getVel().getX(), 0.8f, 0.02f);
    // The direction change is 0 and the agent moves along x only, so nothing may appear across the
    // line of sight.
    EXPECT_NEAR(player.getVel().getY(), 0.0f, 0.02f);
    EXPECT_TRUE(player.isValid());

    // A player reported at distance 0 gets a finite position and keeps a finite velocity.
    Player onTop = makePlayer();
    // At distance 0 there is no direction to divide by or to project the changes on. parse drops
    // the changes, and update has to manage without a bearing; a NaN here would spread into every
    // later simulated step.
    see(onTop, body, "((p \"A\" 5) 0 0 0.4 5)", 5);
    EXPECT_TRUE(std::isfinite(onTop.getPos().getX()) && std::isfinite(onTop.getPos().getY()));
    EXPECT_TRUE(std::isfinite(onTop.getVel().getX()) && std::isfinite(onTop.getVel().getY()));
}

// When the server sends no changes, the velocity can still come from two positions one cycle
// apart. The rows remove one condition at a time: both sightings near, consecutive cycles, no
// collision of the agent, no changes from the server, and a known number, since without one the
// two sightings need not be of the same player.
TEST(PlayerEstimators, VelocityFromTwoNearSightings)
{
    struct Row
    {
        const char* name;
        const char* first;
        unsigned int firstTime;
        const char* second;
        unsigned int secondTime;
        PlayerModel model;
        // The collision status of the agent's body, not of the player seen. After a collision the
        // agent's velocity no longer tells how far it moved.
        TriAnswer collision;
        bool estimated;
        bool nearAfter;
    };
    const Row rows[] = {
        {"near in consecutive cycles", "((p \"A\" 5) 5 0)", 10, "((p \"A\" 5) 5.5 0)", 11, PM_FULL,
         TA_NO, true, true},
        {"far away", "((p \"A\" 5) 8 0)", 10, "((p \"A\" 5) 8.5 0)", 11, PM_FULL, TA_NO, false, false},
        {"one cycle missed", "((p \"A\" 5) 5 0)", 10, "((p \"A\" 5) 5.5 0)", 12, PM_FULL, TA_NO,
         false, true},
        {"the agent collided", "((p \"A\" 5) 5 0)", 10, "((p \"A\" 5) 5.5 0)", 11, PM_FULL, TA_YES,
         false, true},
        {"the server gave changes", "((p \"A\" 5) 5 0)", 10, "((p \"A\" 5) 5.5 0 0.1 0)", 11,
         PM_FULL, TA_NO, false, true},
        {"team known, number not", "((p \"A\") 5 0)", 10, "((p \"A\") 5.5 0)", 11, PM_HALF, TA_NO,
         false, true},
        {"near then far", "((p \"A\" 5) 5 0)", 10, "((p \"A\" 5) 9 0)", 11, PM_FULL, TA_NO, false,
         false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The log line is the sign by which the test tells whether the estimator ran, so the
        // capture has to exist before the first sighting.
        MainLogCapture log;
        Body body = makeBody();
        body.setCollisionStatus(row.collision);
        // This is the agent's velocity after decay. It moved by 0.2 / 0.4 = 0.5 m in the cycle,
        // which the estimate has to add to the change of the relative position.
        body.setVel() = Vector(0.2f, 0.0f);
        Player player = makePlayer();
        // A half player is passed as number 0, which is also the number the log text is searched
        // for.
        const unsigned int number = row.model == PM_FULL ? 5 : 0;
        see(player, body, row.first, row.firstTime, PLAY_ON, TI_OPP, number);
        // Position and velocity have to be copied between the two sightings, as the second one
        // overwrites both.
        const Vector firstAbs = player.getAbsVec();
        const Vector velBefore = player.getVel();
        see(player, body, row.second, row.secondTime, PLAY_ON, TI_OPP, number);

        // All rows see a player of TI_OPP, which the log writes as 1.
        EXPECT_EQ(log.contains("APVR: executed for player 1 " + std::to_string(number) + "."),
                  row.estimated);
        if (row.estimated)
        {
            // Displacement relative to the agent plus the agent's own move before its decay.
            const Vector expected =
                ((player.getAbsVec() - firstAbs) + Vector(0.2f / 0.4f, 0.0f)) * 0.4f;
            // For sightings at 5 m and 5.5 m the player moved about 0.5 m relative to the agent
            // and the agent 0.5 m itself, so about 1 m in all. Multiplied by the decay of 0.4 this
            // leaves a velocity of about 0.4.
            EXPECT_NEAR(player.getVel().getX(), expected.getX(), 1e-5);
            EXPECT_NEAR(player.getVel().getY(), expected.getY(), 1e-5);
            EXPECT_EQ(player.getVelSeeTime(), row.secondTime);
        }
        else if (player.getSeeDistChange() == NO_VALUE)
        {
            // No estimate and no changes from the server: the velocity stays.
            EXPECT_EQ(player.getVel().getX(), velBefore.getX());
            EXPECT_EQ(player.getVel().getY(), velBefore.getY());
        }
        // Each near sighting is remembered even when no estimate came of it, so the next cycle can
        // use it. A far one resets the time to 0: after "near then far" the sighting at cycle 10
        // no longer counts.
        EXPECT_EQ(player.getLastNearSeeTime(), row.nearAfter ? row.secondTime : 0u);
    }
}

// A dash accelerates a player along its body, so the acceleration between two observed velocities
// gives the body direction. Clear change: (0.04, 0.08) / 0.4 is (0.1, 0.2), less the first (0.1,
// 0) leaves (0, 0.2), a body at 90 degrees. The small change leaves only (0, 0.05), too little to
// trust its direction.
TEST(PlayerEstimators, BodyDirectionFromAChangeOfVelocity)
{
    struct Row
    {
        const char* name;
        Vector firstVel;
        Vector secondVel; // observed one cycle later (or `gap` cycles later)
        unsigned int gap;
        bool turned;
    };
    // Type 0: player_decay 0.4, so a = second / 0.4 - first.
    const Row rows[] = {
        {"clear change", Vector(0.1f, 0.0f), Vector(0.04f, 0.08f), 1, true},
        {"small change", Vector(0.1f, 0.0f), Vector(0.04f, 0.02f), 1, false},
        {"not consecutive", Vector(0.1f, 0.0f), Vector(0.04f, 0.08f), 2, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const Body body = makeBody();
        Player player = makePlayer();
        // No row produces -123 as a direction, so it tells a kept direction from a computed one.
        player.setBodyDir(-123.0f);
        player.setSeeTime(20);
        // executeAPDR counts the velocity as observed only when its time equals the see time, so
        // both have to be set before the call.
        player.setVelSeeTime(20);
        player.setVel() = row.firstVel;
        // The first call has no earlier velocity to compare with; it only stores this one and its
        // time for the next call.
        player.executeAPDR(body);
        EXPECT_EQ(player.getLastVelTime(), 20u);

        player.setSeeTime(20 + row.gap);
        player.setVelSeeTime(20 + row.gap);
        player.setVel() = row.secondVel;
        player.executeAPDR(body);
        // Dividing by the decay gives the velocity the player had while it moved; less the
        // velocity it started the cycle with, that is the acceleration.
        const Vector change = row.secondVel / 0.4f - row.firstVel;
        if (row.turned)
        {
            EXPECT_NEAR(player.getBodyDir(), change.getDirection(), 1e-3);
        }
        else
        {
            EXPECT_FLOAT_EQ(player.getBodyDir(), -123.0f);
        }
        // The history moves on in every row, also when the direction was kept, so that the next
        // observed velocity is compared with the latest one.
        EXPECT_EQ(player.getLastVelTime(), 20u + row.gap);
    }

    // A sighting without an observed velocity clears the history.
    const Body body = makeBody();
    Player player = makePlayer();
    player.setSeeTime(30);
    // The velocity is one cycle older than the sighting, so this see observed none. Keeping the
    // old history would later compare velocities that are not one cycle apart.
    player.setVelSeeTime(29);
    player.executeAPDR(body);
    EXPECT_EQ(player.getLastVelTime(), 0u);
}

// A player seen running is assumed to keep dashing for two more cycles. Each simulated cycle adds
// the push while it lasts, limits the speed, moves the player and then lets the velocity decay.
TEST(PlayerSimulation, RunningPlayerIsPushedForTwoCycles)
{
    MainLogCapture log;
    Body body = makeBody();
    Player player = makePlayer(); // player_decay 0.4, player_speed_max 1.05
    // Seen running at 0.5 m per cycle along x, facing x.
    see(player, body, "((p \"A\" 5) 20 0 0.5 0 0 0)", 3, PLAY_ON, TI_OPP, 4);
    // The steps below count down from 2, so there is no point in going on with another start
    // value.
    ASSERT_EQ(player.getDashExpires(), 2u);
    EXPECT_TRUE(log.contains("APMR: started for player 1 4."));
    const Vector start = player.getVel();

    struct Step
    {
        float speedBeforeMove; // the velocity the cycle moves the player by
        unsigned int dashExpiresAfter;
    };
    // With a start speed of about 0.5 the first push would give 1.1 and is cut to 1.05. The second
    // cycle reaches 1.05 * 0.4 + 0.6 = 1.02, and the third, without a push, 1.02 * 0.4 = 0.408.
    const float first = std::fmin(start.getMagnitude() + 0.6f, 1.05f);
    const float second = std::fmin(first * 0.4f + 0.6f, 1.05f);
    const float third = second * 0.4f;
    const Step steps[] = {{first, 1}, {second, 0}, {third, 0}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.speedBeforeMove);
        const Vector before = player.getPos();
        player.simulateByDynamics(body);
        // The position moves by the speed before decay, while the velocity read afterwards already
        // has the decay in it. Swapping the two steps would shorten every move to 0.4 of its
        // length.
        EXPECT_NEAR((player.getPos() - before).getMagnitude(), step.speedBeforeMove, 1e-4);
        EXPECT_NEAR(player.getVel().getMagnitude(), step.speedBeforeMove * 0.4f, 1e-4);
        EXPECT_EQ(player.getDashExpires(), step.dashExpiresAfter);
    }
}

TEST(PlayerSimulation, DeviationsGrowToTheirCapsAndDecideValidity)
{
    const Body body = makeBody();
    Player player = makePlayer();
    // A heard report starts with a position deviation of 0.5 and a velocity deviation of 0, which
    // fixes where the growth begins.
    player.updateByHear(1.0f, 2.0f, 0.0f, 0.0f, body);
    for (int cycle = 0; cycle < 20; ++cycle)
        player.simulateByDynamics(body);
    EXPECT_FLOAT_EQ(player.getPosDeviation(), 20.0f);
    EXPECT_FLOAT_EQ(player.getValidPosDeviation(), 20.0f);
    // Twenty cycles give 0.4, so the velocity deviation grows by 0.02 per cycle. After 320 cycles
    // that would be 6.4, and the cap holds it at 5.
    EXPECT_NEAR(player.getVelDeviation(), 0.4f, 1e-5);
    for (int cycle = 0; cycle < 300; ++cycle)
        player.simulateByDynamics(body);
    EXPECT_FLOAT_EQ(player.getVelDeviation(), 5.0f);

    // Valid is stricter than alive. With a deviation of 10 a full player is still kept but not
    // used, while a half player is given up at once; at 15 the full player goes too.
    struct Row
    {
        PlayerModel model;
        float validPosDeviation;
        bool alive;
        bool valid;
    };
    const Row rows[] = {
        {PM_FULL, 10.0f, true, false}, {PM_FULL, 15.0f, false, false},
        {PM_FULL, 7.9f, true, true},   {PM_HALF, 10.0f, false, false},
        {PM_HALF, 7.9f, true, true},   {PM_QUARTER, 8.0f, false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << row.model << " " << row.validPosDeviation);
        Player p(row.model);
        // Only the valid deviation is set, so these answers may depend on nothing but it and the
        // model.
        p.setValidPosDeviation(row.validPosDeviation);
        EXPECT_EQ(p.isAlive(), row.alive);
        EXPECT_EQ(p.isValid(), row.valid);
    }
}

// A player counts as visible within 45 degrees to either side of the head, or within 3 m in any
// direction. A full player must also be near enough to be identified: at 25 m ahead it is not
// expected, while a half or quarter player at the same place is.
TEST(PlayerVisibility, CanBodySeeByDistanceAngleAndIdentificationRange)
{
    struct Row
    {
        const char* name;
        PlayerModel model;
        Vector pos; // the agent at the origin, head along +x
        float posDeviation;
        bool seen;
    };
    // The deviation counts against the player. At 15 m an uncertainty of 4 m is about 15 degrees,
    // so a player at 40 degrees may lie outside the cone; one 2.5 m behind with a deviation of 1
    // may be 3.5 m away.
    const Row rows[] = {
        {"full player 25 m ahead", PM_FULL, Vector(25, 0), 0, false},
        {"half player 25 m ahead", PM_HALF, Vector(25, 0), 0, true},
        {"quarter player 25 m ahead", PM_QUARTER, Vector(25, 0), 0, true},
        {"full player 2 m behind", PM_FULL, Vector(-2, 0), 0, true},
        {"half player 2 m behind", PM_HALF, Vector(-2, 0), 0, true},
        {"full player 15 m at 40 degrees", PM_FULL, Vector(11.49f, 9.64f), 0, true},
        {"full player 15 m at 50 degrees", PM_FULL, Vector(9.64f, 11.49f), 0, false},
        {"uncertain player reaches out of the cone", PM_FULL, Vector(11.49f, 9.64f), 4, false},
        {"uncertain player may be within reach", PM_FULL, Vector(-2.5f, 0), 1, false},
        {"certain player just within reach", PM_FULL, Vector(-2.9f, 0), 0, true},
    };
    const Body body = makeBody();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Player player(row.model);
        player.setPosDeviation(row.posDeviation);
        // No update runs here, so the vectors it would fill are set by hand. With the agent at the
        // origin and its head along x the absolute and the head vector are equal.
        player.setAbsVec() = row.pos;
        player.setHeadVec() = row.pos;
        EXPECT_EQ(player.canBodySee(body.getPos(), 45.0f, 3.0f), row.seen);
    }
}

TEST(PlayerReports, HeardAndRadarReportsMakeThePlayerValid)
{
    Body body = makeBody();
    // The agent stands away from the origin and is turned, so global, absolute and body vectors
    // all differ.
    body.setPos() = Vector(1.0f, 1.0f);
    body.setBodyDir(90.0f);
    body.setHeadDir(90.0f);
    Player player = makePlayer();
    ASSERT_FALSE(player.isValid());
    // The arguments are x, y, speed and direction: speed 1 at 90 degrees is the velocity (0, 1).
    // The agent at (1, 1) then has the player at (3, 4), which its body direction of 90 turns into
    // (4, -3).
    player.updateByHear(4.0f, 5.0f, 1.0f, 90.0f, body);
    EXPECT_TRUE(player.isValid());
    EXPECT_FLOAT_EQ(player.getPosDeviation(), 0.5f);
    EXPECT_FLOAT_EQ(player.getVelDeviation(), 0.0f);
    EXPECT_NEAR(player.getVel().getY(), 1.0f, 1e-6);
    EXPECT_FLOAT_EQ(player.getAbsVec().getX(), 3.0f);
    EXPECT_FLOAT_EQ(player.getAbsVec().getY(), 4.0f);
    EXPECT_NEAR(player.getBodyVec().getX(), 4.0f, 1e-5); // turned by -90
    EXPECT_NEAR(player.getBodyVec().getY(), -3.0f, 1e-5);

    Ball ball;
    ball.setPos() = Vector(10.0f, 0.0f);
    Player radar = makePlayer();
    radar.setVel() = Vector(0.25f, 0.0f);
    // The report is relative to the ball: 2 m at 180 degrees from (10, 0) is (8, 0). The direction
    // is global, so the agent's own 90 degrees play no part.
    radar.updateByRadar(2.0f, 180.0f, body, ball);
    EXPECT_NEAR(radar.getPos().getX(), 8.0f, 1e-5);
    EXPECT_NEAR(radar.getPos().getY(), 0.0f, 1e-5);
    EXPECT_FLOAT_EQ(radar.getPosDeviation(), 1.0f);
    EXPECT_TRUE(radar.isValid());
    EXPECT_FLOAT_EQ(radar.getVel().getX(), 0.25f); // left as it was
    EXPECT_NEAR(radar.getAbsVec().getX(), 7.0f, 1e-5);
}

// Position, deviations, see time, directions and marks come over from any source. Number and type
// pass only from full to full, and the team only from a source that knows it, so a vaguer sighting
// never erases what the record already knew.
TEST(PlayerMerge, TakesOverTheSightingByModel)
{
    struct Row
    {
        const char* name;
        PlayerModel target;
        PlayerModel source;
        bool takesNumberAndType;
        bool takesTeam;
    };
    const Row rows[] = {
        {"full into full", PM_FULL, PM_FULL, true, true},
        {"half into full", PM_FULL, PM_HALF, false, true},
        {"quarter into half", PM_HALF, PM_QUARTER, false, false},
        {"quarter into full", PM_FULL, PM_QUARTER, false, false},
    };
    const Body body = makeBody();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Player target = makePlayer(row.target);
        // Number, team and type of the target differ from the source's, so each check can tell
        // which of the two a value came from.
        target.setUniNum(row.target == PM_FULL ? 4 : 0);
        target.setTeamId(TI_TMM);
        Player source(row.source);
        source.setServerParamVars(moving::serverParam());
        source.setType(3, moving::playerType(3));
        source.setUniNum(row.source == PM_FULL ? 9 : 0);
        source.setTeamId(row.source == PM_QUARTER ? TI_UNKNOWN : TI_OPP);
        source.setGoalie(true);
        source.setKicking(true);
        source.setPos() = Vector(3.0f, 4.0f);
        source.setPosDeviation(0.7f);
        source.setValidPosDeviation(0.7f);
        source.setSeeTime(50);
        source.setBodyDir(33.0f);

        // The body is passed along because vectors relative to the agent have to match the
        // position taken over.
        target.setByAnotherPlayer(source, body);
        EXPECT_FLOAT_EQ(target.getPos().getX(), 3.0f);
        EXPECT_FLOAT_EQ(target.getPosDeviation(), 0.7f);
        EXPECT_EQ(target.getSeeTime(), 50u);
        EXPECT_FLOAT_EQ(target.getBodyDir(), 33.0f);
        EXPECT_TRUE(target.isGoalie());
        // The marks are the sighting's: a record's older kick mark would pass for this see's.
        EXPECT_TRUE(target.isKicking());
        // The target keeps its own model, even where the source knows less.
        EXPECT_EQ(target.getModel(), row.target);
        // For full into full the 9 of the source wins. Otherwise the old number stays, 4 for a
        // full target and 0 for a half one.
        EXPECT_EQ(target.getUniNum(), row.takesNumberAndType ? 9u : (row.target == PM_FULL ? 4u : 0u));
        EXPECT_EQ(target.getType(), row.takesNumberAndType ? 3u : 0u);
        EXPECT_EQ(target.getTeamId(), row.takesTeam ? TI_OPP : TI_TMM);
    }
}

TEST(PlayerParameters, TypesOfProtocol13TakeTheServerKickPowerRate)
{
    Player player = makePlayer();
    // The recorded types carry neither kick_power_rate nor foul_detect_probability.
    player.setType(1, moving::playerType(1));
    EXPECT_EQ(player.getType(), 1u);
    EXPECT_FLOAT_EQ(player.getKickPowerRate(), 0.027f);
    EXPECT_FLOAT_EQ(player.getFoulDetectProbability(), 0.5f);
    EXPECT_FLOAT_EQ(player.getDashPowerRate(), 0.00629011f);
    EXPECT_FLOAT_EQ(player.getInertiaMoment(), 4.83873f);
    EXPECT_FLOAT_EQ(player.getDecay(), 0.393549f);
    EXPECT_FLOAT_EQ(player.getKickableMargin(), 0.670053f);
    EXPECT_FLOAT_EQ(player.getEffortMax(), 0.881875f);
    EXPECT_FLOAT_EQ(player.getSpeedMax(), 1.05f);
    EXPECT_FLOAT_EQ(player.getSize(), 0.3f);
    // Server parameters every player shares.
    EXPECT_FLOAT_EQ(player.getAccelMax(), 1.0f);
    EXPECT_FLOAT_EQ(player.getStaminaMax(), 8000.0f);
    EXPECT_FLOAT_EQ(player.getMaxNeckAng(), 90.0f);
    EXPECT_FLOAT_EQ(player.getCatchableAreaL(), 1.2f);
    EXPECT_FLOAT_EQ(player.getMaxMoment(), 180.0f);
    EXPECT_FLOAT_EQ(player.getQuantizeStep(), 0.1f);

    // A type of a later protocol brings its own values.
    ConfigGroup later = moving::playerType(1);
    // The additions go into a copy of type 1, so only these two values can differ from those
    // checked above.
    later.add("kick_power_rate", "0.03");
    later.add("foul_detect_probability", "0.6");
    // Type 2 is set on the same player, so the values filled in for type 1 must not remain.
    player.setType(2, later);
    EXPECT_FLOAT_EQ(player.getKickPowerRate(), 0.03f);
    EXPECT_FLOAT_EQ(player.getFoulDetectProbability(), 0.6f);
}

// A full-state entry gives global values directly: x, y, velocity, body, neck, and an arm if there
// is a seventh value. Everything is mirrored in y, and no update is needed before the player is
// valid.
TEST(PlayerFullState, ReadsAPlayerOfTheGlobalView)
{
    Player player(PM_HALF);
    // A half player with a tackle mark shows that the entry raises the model to full and replaces
    // old marks.
    player.setTackling(true);
    const auto entry =
        parsed("((p \"Opp\" 11) -0.395122 -0.0582711 -0.000747275 -4.18697e-05 -179 64 k)");
    ASSERT_TRUE(player.parseFullState(TI_OPP, 11, false, *entry, 42));
    EXPECT_FLOAT_EQ(player.getPos().getX(), -0.395122f);
    // Mirroring changes the sign of y, of the y velocity and of every angle: -0.0582711 becomes
    // 0.0582711 and a body of -179 becomes 179.
    EXPECT_FLOAT_EQ(player.getPos().getY(), 0.0582711f);
    EXPECT_FLOAT_EQ(player.getVel().getY(), 4.18697e-05f);
    EXPECT_FLOAT_EQ(player.getBodyDir(), 179.0f);
    // The neck is reported relative to the body: the head looks 64 degrees to its right.
    EXPECT_FLOAT_EQ(player.getHeadDir(), 115.0f);
    EXPECT_TRUE(player.isKicking());
    EXPECT_FALSE(player.isTackling());
    EXPECT_EQ(player.getModel(), PM_FULL);
    EXPECT_EQ(player.getUniNum(), 11u);
    EXPECT_EQ(player.getSeeTime(), 42u);
    EXPECT_TRUE(player.isValid());
    EXPECT_EQ(player.getSeeDistChange(), NO_VALUE);

    const auto pointing = parsed("((p \"Zelvan\" 1 goalie) 10 -0 0 0 33 0 -45)");
    ASSERT_TRUE(player.parseFullState(TI_TMM, 1, true, *pointing, 43));
    // The arm is global here: -45 is only mirrored to 45, and the body's 33 is not added.
    EXPECT_FLOAT_EQ(player.getPointingDir(), 45.0f);
    EXPECT_FALSE(player.isKicking());
    EXPECT_TRUE(player.isGoalie());

    const std::string before = seenState(player);
    // Five values lack the neck, one fewer than the shortest accepted entry. As with see entries,
    // a rejected entry must leave the record and its see time as they were.
    const auto shortEntry = parsed("((p \"Opp\" 11) 1 2 3 4 5)");
    EXPECT_FALSE(player.parseFullState(TI_OPP, 11, false, *shortEntry, 44));
    EXPECT_EQ(seenState(player), before);
    EXPECT_EQ(player.getSeeTime(), 43u);
}
