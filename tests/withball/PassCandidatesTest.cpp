// Pass candidates: the direct pass and its race against the opponents, the leading-pass
// lines per field area, the leading candidates found along them, and the pass kick.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "PassScene.h"
#include "withball/Pass.h"
#include "worldmodel/Predictor.h"

namespace
{
using passtest::PassScene;

// Builds small scenes and checks what Pass offers from them. Each test places the agent, the ball
// and the other players first, then constructs a Pass on the world model and calls prepareCycle,
// and only then asks for candidates, lines or a kick. Candidates and lines are appended to vectors
// the test owns, so an empty vector means nothing was offered. Candidates name their receiver by
// pointer, and the tests compare it with the address of the player they placed, so a scene must
// stay in place while its candidates are examined.
class PassCandidates : public PassScene
{
protected:
    // The agent at the centre spot with the ball, their line at x = 30.
    void standardScene()
    {
        placeAgentWithBall(Point(0.0f, 0.0f));
        defendersAt(30.0f);
    }

    // Compares by straight distance rather than per coordinate, and a distance equal to the
    // tolerance still counts as near.
    static bool near(Point a, Point b, float tolerance) { return a.getDistance(b) <= tolerance; }
};

// ---------------------------------------------------------------------------------------
// Direct pass
// ---------------------------------------------------------------------------------------

TEST_F(PassCandidates, DirectPassIsAcceptedOnlyWhenTheReceiverWinsTheRace)
{
    struct Case
    {
        const char* name;
        bool withOpponent;
        // Read only when withOpponent is set; the rows without an opponent leave it empty.
        Point opponentPos;
        Point receiverPos;
        bool accepted;
    };
    // Their goalkeeper and defenders stand ahead (x = 30 and 51): a ball rolling back or
    // sideways never comes nearer to them.
    const Case cases[] = {
        {"free receiver behind", false, {}, {-12.0f, 3.0f}, true},
        {"opponent far behind the receiver's side", true, {-20.0f, -20.0f}, {-12.0f, 3.0f}, true},
        {"opponent on the ball's path", true, {-6.0f, 1.6f}, {-12.0f, 3.0f}, false},
        {"opponent beside the receiver", true, {-12.0f, 2.0f}, {-12.0f, 3.0f}, false},
        {"opponent between, receiver far", true, {10.0f, 0.0f}, {20.0f, 0.0f}, false},
        {"receiver at the touch line, ball leaves the field", false, {}, {-4.0f, 33.0f}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The framework runs SetUp once per test, not per row, so it is called again here;
        // otherwise the opponent of one row would still stand in the next.
        SetUp();
        standardScene();
        if (c.withOpponent)
            opponent(6, c.opponentPos);
        const Player& receiver = teammate(7, c.receiverPos);
        Pass pass(wm.get());
        // Must follow the placing of the players: an opponent added afterwards would not be part
        // of what the cycle was prepared from.
        pass.prepareCycle();
        std::vector<PassPoint> out;
        pass.addDirectPassPointFor(&receiver, &out);

        // A refused pass leaves the vector empty instead of adding a marked candidate. The check
        // has to be an ASSERT, since front() on an empty vector below would be undefined; a
        // failure therefore also ends the remaining rows.
        ASSERT_EQ(out.size(), c.accepted ? 1u : 0u);
        if (!c.accepted)
            continue;
        const PassPoint& candidate = out.front();
        EXPECT_EQ(candidate.type, PT_DIRECT_PASS);
        EXPECT_EQ(candidate.receiver, &receiver);
        // A receiver standing still is aimed at exactly where it stands; the shift for a running
        // one has its own test below.
        EXPECT_TRUE(near(candidate.target, c.receiverPos, 1e-4f));
        ASSERT_TRUE(candidate.hasCommand());
        EXPECT_EQ(candidate.command->getCreator(), AT_PASS);
        // The receiver meets the ball on its way towards the target.
        Line path;
        // The line has no ends, so the distance to it says nothing about how far along the meeting
        // point lies; the bound relative to the target below covers that.
        path.setByPoints(wm->getBall().getPos().asPoint(), candidate.target);
        EXPECT_LT(path.getPointDist(candidate.interceptPoint), 0.5f) << candidate.interceptPoint;
        // Rules out a meeting point on the far side of the ball, away from the target. The extra
        // metre leaves room for a receiver that meets the ball close to where it starts.
        EXPECT_LT(candidate.interceptPoint.getDistance(candidate.target),
                  wm->getBall().getDistance(candidate.target) + 1.0f);
        // Adding a candidate does not rate it, so the rate is still exactly 0 and can be compared
        // without a tolerance.
        EXPECT_EQ(candidate.rate, 0.0f);
    }
}

TEST_F(PassCandidates, DirectPassToAFreeReceiverOutrunsAnOpponentJustBehindThePasser)
{
    // The opponent reaches the ball's first positions within a cycle or two, but the ball
    // runs away from it: the receiver ahead still gets a direct candidate.
    struct Case
    {
        float receiverX;
        // A positive distance in metres that is negated when placed: 1.5 puts the opponent at
        // (-1.5, 0.5), half a metre beside the ball's way.
        float opponentBehind;
    };
    const Case cases[] = {{12.0f, 1.0f}, {15.0f, 1.5f}, {18.0f, 2.0f}, {15.0f, 3.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "receiver at x = " << c.receiverX << ", opponent "
                                          << c.opponentBehind << " m behind");
        SetUp();
        standardScene();
        opponent(6, Point(-c.opponentBehind, 0.5f));
        const Player& receiver = teammate(7, Point(c.receiverX, 0.0f));
        Pass pass(wm.get());
        pass.prepareCycle();
        std::vector<PassPoint> out;
        pass.addDirectPassPointFor(&receiver, &out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out.front().receiver, &receiver);
    }
}

TEST_F(PassCandidates, DirectPassAimsAheadOfARunningReceiver)
{
    // No defenders are placed, so the race cannot refuse the pass and the aim is tested alone.
    placeAgentWithBall(Point(0.0f, 0.0f));
    Player& receiver = teammate(7, Point(10.0f, -4.0f));
    receiver.setVel() = Vector(0.0f, 0.6f); // running sideways: the aim still moves towards x
    Pass pass(wm.get());
    pass.prepareCycle();
    std::vector<PassPoint> out;
    pass.addDirectPassPointFor(&receiver, &out);
    ASSERT_EQ(out.size(), 1u);
    // The speed of 0.6 lies wholly along y, yet the aim moves 0.3 along x, from 10 to 10.3, and y
    // keeps the receiver's -4.
    EXPECT_NEAR(out.front().target.x, 10.3f, 1e-4f);
    EXPECT_NEAR(out.front().target.y, -4.0f, 1e-4f);
}

TEST_F(PassCandidates, DirectPassWithoutKnownOpponentsHasDefaultSafety)
{
    placeAgentWithBall(Point(0.0f, 0.0f));
    const Player& receiver = teammate(7, Point(12.0f, 5.0f));
    Pass pass(wm.get());
    pass.prepareCycle();
    std::vector<PassPoint> out;
    pass.addDirectPassPointFor(&receiver, &out);
    ASSERT_EQ(out.size(), 1u);
    // With no opponent to race or measure against, both safety values fall back to fixed defaults,
    // 5 cycles and 5 metres, which is why they are compared exactly.
    EXPECT_EQ(out.front().cycleMargin, 5u);
    EXPECT_EQ(out.front().oppDist, 5.0f);
}

TEST_F(PassCandidates, DirectPassSafetyComesFromTheOpponentNearestTheMeetingPoint)
{
    standardScene();
    // About 9.4 m from the receiver, while the defenders at x = 30 are at least 18 m from it, so
    // this opponent is the nearest one.
    opponent(6, Point(20.0f, 10.0f));
    const Player& receiver = teammate(7, Point(12.0f, 5.0f));
    Pass pass(wm.get());
    pass.prepareCycle();
    std::vector<PassPoint> out;
    pass.addDirectPassPointFor(&receiver, &out);
    ASSERT_EQ(out.size(), 1u);
    const PassPoint& candidate = out.front();
    // Index 5 is the opponent placed as number 6, the index counting from zero. The distance is
    // taken to the meeting point, not to the target.
    EXPECT_NEAR(candidate.oppDist,
                wm->getFullPlayer(TI_OPP, 5).getDistance(candidate.interceptPoint), 1e-4f);
    // An accepted pass has to leave the receiver some cycles in hand. The comparisons are
    // unsigned, so a margin that had gone below zero would show up as a huge number and fail the
    // upper bound.
    EXPECT_GT(candidate.cycleMargin, 0u);
    EXPECT_LT(candidate.cycleMargin, 20u);
}

TEST_F(PassCandidates, CandidateOperationsIgnoreNullArguments)
{
    standardScene();
    const Player& receiver = teammate(7, Point(12.0f, 5.0f));
    Pass pass(wm.get());
    pass.prepareCycle();
    std::vector<PassPoint> out;
    std::vector<PassLine> lines;
    // Each call has one null argument and an otherwise usable one, so the null alone must stop it.
    // These first four are covered by the empty checks at the end.
    pass.addDirectPassPointFor(nullptr, &out);
    pass.addLeadingPassPointFor(nullptr, &out);
    pass.addThroughPassPointFor(nullptr, &out);
    pass.getLeadingPassPointsFor(nullptr, &lines);
    // Without an output there is nothing to inspect afterwards; these calls pass by returning
    // normally.
    pass.addDirectPassPointFor(&receiver, nullptr);
    pass.addLeadingPassPointFor(&receiver, nullptr);
    pass.addThroughPassPointFor(&receiver, nullptr);
    pass.getLeadingPassPointsFor(&receiver, nullptr);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(lines.empty());
}

// ---------------------------------------------------------------------------------------
// Leading-pass lines
// ---------------------------------------------------------------------------------------

struct ExpectedLine
{
    Point begin;
    Point end;
    // Metres between neighbouring points tried along the line, counted from one end to the other.
    float step;
};

struct LinesCase
{
    const char* name;
    Point receiver;
    Point ball;
    float offsideLine; // x of their two defenders (the goalkeeper stands in goal)
    // In the order in which they must be produced, because the test compares them index by index.
    std::vector<ExpectedLine> lines;
};

TEST_F(PassCandidates, LeadingLinesFollowTheReceiversArea)
{
    // In front of their goal the first line aims where the line to the nearer post (the
    // lower one on a tie) crosses x = 49: y = r.y + (post.y - r.y) * 9 / 12.5.
    const float toUpperFrom3 = 3.0f + (7.01f - 3.0f) * 9.0f / 12.5f;
    // The factor fits a receiver at x = 40 only: 9 is 49 - 40 and 12.5 is 52.5 - 40, the way to
    // the goal line. From y = 0 this gives -7.01 * 0.72 = -5.05; from y = 3 the line above gives 3
    // + 4.01 * 0.72 = 5.89.
    const float toLowerFrom0 = -7.01f * 9.0f / 12.5f;
    // In the central band the gap between the receiver and their line sets the reach of the first
    // line: 30 - 10 = 20 m gives 10 m ahead, 26 - 20 = 6 m gives 15 m, and 30 - 27 = 3 m gives 20
    // m with the step halved. A ball at y = 5 also draws the end 3 m to its side. On the wing a
    // near line reverses that shift: with their line at 40 the end goes from y 25 to 22, with it
    // at 32 from y 20 to 23.
    const LinesCase cases[] = {
        {"goal front, above the centre", {40.0f, 3.0f}, {30.0f, 0.0f}, 45.0f,
         {{{40, 3}, {49, toUpperFrom3}, 0.5f},
          {{38, 3}, {49, 3}, 0.5f},
          {{40, 4}, {40, 5}, 1.0f},
          {{40, 2}, {40, 1}, 1.0f}}},
        {"goal front, below the centre", {40.0f, -3.0f}, {30.0f, 0.0f}, 45.0f,
         {{{40, -3}, {49, -toUpperFrom3}, 0.5f},
          {{38, -3}, {49, -3}, 0.5f},
          {{40, -2}, {40, -1}, 1.0f},
          {{40, -4}, {40, -5}, 1.0f}}},
        {"goal front, on the centre line: the lower post", {40.0f, 0.0f}, {30.0f, 0.0f}, 45.0f,
         {{{40, 0}, {49, toLowerFrom0}, 0.5f},
          {{38, 0}, {49, 0}, 0.5f},
          {{40, 1}, {40, 2}, 1.0f},
          {{40, -1}, {40, -2}, 1.0f}}},
        {"central band, far from their line, ball to the side", {10.0f, 0.0f}, {0.0f, 5.0f}, 30.0f,
         {{{10, 0}, {20, 3}, 1.0f},
          {{9.5f, 0}, {13.5f, 0}, 1.0f},
          {{10, 1}, {10, 2}, 1.0f},
          {{10, -1}, {10, -2}, 1.0f}}},
        {"central band, near their line: longer and finer", {27.0f, 0.0f}, {20.0f, 0.0f}, 30.0f,
         {{{27, 0}, {47, 0}, 0.5f},
          {{26.5f, 0}, {30.5f, 0}, 1.0f},
          {{27, 1}, {27, 2}, 1.0f},
          {{27, -1}, {27, -2}, 1.0f}}},
        {"central band, 6 m before their line", {20.0f, 0.0f}, {25.0f, 0.0f}, 26.0f,
         {{{20, 0}, {35, 0}, 1.0f}, {{19.5f, 0}, {23.5f, 0}, 1.0f}}},
        {"lower wing near half", {0.0f, -20.0f}, {-5.0f, 0.0f}, 30.0f,
         {{{0, -20}, {20, -17}, 1.0f},
          {{0, -19}, {0, -18}, 1.0f},
          {{0, -21}, {0, -22}, 1.0f}}},
        {"upper wing, next position at y >= 30: only the downward line", {0.0f, 30.5f},
         {-5.0f, 0.0f}, 30.0f,
         {{{0, 30.5f}, {20, 23}, 1.0f}, {{0, 29.5f}, {0, 28.5f}, 1.0f}}},
        {"upper wing ahead, their line far", {30.0f, 25.0f}, {20.0f, 0.0f}, 40.0f,
         {{{30, 25}, {40, 22}, 1.0f}, {{30, 26}, {30, 27}, 1.0f}, {{30, 24}, {30, 23}, 1.0f}}},
        {"upper wing ahead, their line near: away from the ball", {30.0f, 20.0f}, {20.0f, 0.0f},
         32.0f,
         {{{30, 20}, {40, 23}, 1.0f}, {{30, 21}, {30, 22}, 1.0f}, {{30, 19}, {30, 18}, 1.0f}}},
        {"lower corner", {40.0f, -25.0f}, {30.0f, 0.0f}, 45.0f,
         {{{39.5f, -25}, {47, -22}, 1.0f},
          {{40, -24}, {40, -23}, 1.0f},
          {{40, -26}, {40, -27}, 1.0f}}},
        {"own half, wide: y limited, no sideways lines", {-20.0f, 30.0f}, {-10.0f, 0.0f}, 30.0f,
         {{{-20, 25}, {-10, 22}, 1.5f}}},
    };
    for (const LinesCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        // The agent stands 0.8 m behind the ball so that the ball itself is exactly at the row's
        // coordinates, on which the expected ends depend.
        SetUpScene(Point(c.ball.x - 0.8f, c.ball.y), 0.0f);
        placeBall(c.ball, Vector(0.0f, 0.0f));
        defendersAt(c.offsideLine);
        const Player& receiver = teammate(7, c.receiver);
        Pass pass(wm.get());
        pass.prepareCycle();
        // The offside line cannot lie behind the ball, hence the maximum; in these rows the ball
        // is behind their defenders, so the defenders' x is the one taken. A wrong value here
        // would make the line comparisons meaningless, so it is asserted first.
        ASSERT_FLOAT_EQ(pass.getOppOffsideLine(), std::max(c.offsideLine, c.ball.x));

        std::vector<PassLine> lines;
        pass.getLeadingPassPointsFor(&receiver, &lines);
        // Guards the indexing of both vectors in the loop below.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << "line " << i);
            EXPECT_TRUE(near(lines[i].begin, c.lines[i].begin, 1e-3f)) << lines[i].begin;
            EXPECT_TRUE(near(lines[i].end, c.lines[i].end, 1e-3f)) << lines[i].end;
            EXPECT_FLOAT_EQ(lines[i].step, c.lines[i].step);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Leading candidates
// ---------------------------------------------------------------------------------------

TEST_F(PassCandidates, LeadingCandidatesLieOnTheLinesAndGoToOutfieldTeammates)
{
    standardScene();
    const Player& receiver = teammate(7, Point(10.0f, 0.0f));
    Pass pass(wm.get());
    pass.prepareCycle();
    std::vector<PassLine> lines;
    // Asked of the same prepared Pass as the candidates, so that both rest on the same lines.
    pass.getLeadingPassPointsFor(&receiver, &lines);
    std::vector<PassPoint> out;
    pass.addLeadingPassPointFor(&receiver, &out);

    ASSERT_FALSE(out.empty());
    std::size_t tried = 0;
    // Counts both ends: from (9.5, 0) to (13.5, 0) with step 1 there are 5 points. The 1e-4 keeps
    // a quotient that rounding left just under a whole number from losing its last point. A point
    // yields at most one candidate, so the sum is an upper bound.
    for (const PassLine& line : lines)
        tried += static_cast<std::size_t>(
                     std::floor(line.begin.getDistance(line.end) / line.step + 1e-4f)) + 1;
    EXPECT_LE(out.size(), tried);
    for (const PassPoint& candidate : out)
    {
        EXPECT_EQ(candidate.type, PT_LEADING_PASS);
        ASSERT_TRUE(candidate.hasCommand());
        EXPECT_EQ(candidate.command->getCreator(), AT_PASS);
        // No other outfield teammate is placed who could reach the ball first, so each candidate
        // stays with the receiver asked about.
        EXPECT_EQ(candidate.receiver, &receiver);
        bool onLine = false;
        for (const PassLine& line : lines)
        {
            Line l;
            l.setByPoints(line.begin, line.end);
            // One matching line is enough. The distance to the endless line is paired with a limit
            // on the distance from its beginning, which rejects points beyond the far end.
            onLine = onLine || (l.getPointDist(candidate.target) < 1e-3f &&
                                candidate.target.getDistance(line.begin) <=
                                    line.begin.getDistance(line.end) + 1e-3f);
        }
        EXPECT_TRUE(onLine) << candidate.target;
    }
    // The far end of the first line comes first.
    EXPECT_TRUE(near(out.front().target, lines.front().end, 1e-3f)) << out.front().target;
}

TEST_F(PassCandidates, LeadingBallReachedFirstByAnotherTeammateIsTheirsUnlessGoalkeeper)
{
    struct Case
    {
        const char* name;
        bool goalie;
    };
    const Case cases[] = {{"outfield teammate on the line", false},
                          {"our goalkeeper on the line", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        standardScene();
        // The far points of its first line, near x = 20, are about 10 m away from it but only a
        // few metres from the teammate at x = 18, who therefore wins the race there.
        const Player& receiver = teammate(7, Point(10.0f, 0.0f));
        // Standing on the far part of the receiver's first line, towards the ball's side.
        const Player& other = teammate(9, Point(18.0f, 0.0f), c.goalie);
        Pass pass(wm.get());
        pass.prepareCycle();
        std::vector<PassPoint> out;
        pass.addLeadingPassPointFor(&receiver, &out);
        unsigned int forOther = 0;
        for (const PassPoint& candidate : out)
        {
            // Holds in both rows: neither our goalkeeper nor the agent itself may be named as
            // receiver, even when standing nearest.
            EXPECT_FALSE(candidate.receiver->isGoalie());
            EXPECT_FALSE(candidate.receiver->isBody());
            if (candidate.receiver == &other)
                ++forOther;
        }
        // The goalkeeper must get none at all, whereas for the outfield player the exact number
        // depends on the race, so one is enough.
        if (c.goalie)
            EXPECT_EQ(forOther, 0u);
        else
            EXPECT_GT(forOther, 0u);
    }
}

// ---------------------------------------------------------------------------------------
// Pass kick
// ---------------------------------------------------------------------------------------

TEST_F(PassCandidates, PassKickEndSpeedDependsOnTheReceiversTimeAndFreshness)
{
    struct Case
    {
        const char* name;
        Point receiver;
        unsigned int seenAgo;
        Point point;
        float endSpeed; // 0: the computed end speed, above 1.05 (a full-power kick here)
    };
    // The first receiver has about 46 m to run to the point, the other two 1.5 m. The last two
    // rows differ only in the age of the sighting, which isolates the cap of 1.05 for a receiver
    // not seen this cycle.
    const Case cases[] = {
        {"receiver many cycles away: slow arrival", {-10.0f, 30.0f}, 0, {25.0f, 0.0f}, 0.6f},
        {"receiver one cycle away, seen now: computed speed", {10.0f, 1.5f}, 0, {10.0f, 0.0f}, 0.0f},
        {"receiver one cycle away, seen 3 cycles ago: capped", {10.0f, 1.5f}, 3, {10.0f, 0.0f},
         1.05f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        placeAgentWithBall(Point(0.0f, 0.0f));
        Player& receiver = teammate(7, c.receiver);
        // Set before prepareCycle, so that the age of the sighting is already known when the kick
        // is computed.
        receiver.setSeeTime(passtest::SCENE_TIME - c.seenAgo);
        Pass pass(wm.get());
        pass.prepareCycle();
        const KickCommand kick = pass.getPassCommandFor(&receiver, c.point);
        EXPECT_EQ(kick.getCreator(), AT_PASS);

        Vector next;
        Vector vel;
        // The kick is judged by the ball's motion after it, since its own power and direction also
        // depend on where the ball lies and how it moves.
        ASSERT_TRUE(wm->getPredictor().predictBallInfoAfterCommand(&kick, &next, &vel));
        const float toPoint = Vector(c.point.x - wm->getBall().getPos().getX(),
                                     c.point.y - wm->getBall().getPos().getY())
                                  .getDirection();
        EXPECT_NEAR(Degree::getDeltaAngle(vel.getDirection(), toPoint), 0.0f, 1.0f);
        // Zero is a literal marker from the table, so exact comparison is fine. Such a kick is
        // limited by full power, and the ball's speed then no longer shows which end speed was
        // asked for.
        if (c.endSpeed == 0.0f)
        {
            EXPECT_FLOAT_EQ(kick.getPower(), 100.0f);
            continue;
        }
        // Below full power the kick is not cut short, so the speed compared next really reflects
        // the end speed.
        EXPECT_LT(kick.getPower(), 100.0f);
        const float distance = wm->getBall().getDistance(c.point);
        // The ball slows down as it rolls, so the end speed is turned into the speed it needs at
        // the start to still have it after this distance.
        EXPECT_NEAR(vel.getMagnitude(),
                    wm->getPredictor().predictKickSpeedToTravel(distance, c.endSpeed), 0.01f);
    }
}

} // namespace
