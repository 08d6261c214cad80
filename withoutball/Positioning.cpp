/*
 * Works out where each post should stand for the current ball and turns a target point into a
 * movement command. The constructor fills the anchor tables; setHomePoints then interpolates
 * between them by the ball's x, bends the result by rules per post, offside line and set play, and
 * stores it for getHomePoint and getBasicPos. It also refreshes the offside line that
 * getFormationPoint and getDashPowerCap read, so it has to run before them in a cycle.
 * getPositioningCommand works from any target and takes its power limit and facing from
 * getDashPowerCap and getFinalAngle.
 */
#include "withoutball/Positioning.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/Basics.h"
#include "foundation/Degree.h"
#include "foundation/Logger.h"
#include "foundation/Vector.h"
#include "protocol/EmptyCommand.h"
#include "skills/DashNormalGotoPoint.h"
#include "skills/ForbiddenAreaGotoPoint.h"
#include "skills/TurnToPoint.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/Player.h"
#include "worldmodel/PlayMode.h"
#include "worldmodel/WorldModel.h"

namespace
{
// 1 above 0, otherwise -1 (0 counts as negative).
float signOf(float value) { return value > 0.0f ? 1.0f : -1.0f; }

Point midpoint(Point a, Point b) { return Point((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f); }

// Anchor tables: the home point of posts 1..11 when the ball is at the slot's x.
using PostTable = std::array<Point, Positioning::POST_COUNT>;

// Entry i belongs to post i + 1. The first entry is post 1, which the loop in setHomePoints skips,
// so its (0, 0) never becomes a home point. Posts 2, 3, 7 and 10 stand at negative y, posts 4, 5,
// 6 and 11 at positive y, and later side rules depend on that.
const PostTable SLOT0 = {{{0, 0}, {-51, -7}, {-51, -3}, {-51, 3}, {-51, 7}, {-35, 17},
                          {-35, -17}, {-42, 0}, {-13, 0}, {-10, -20}, {-10, 20}}};
const PostTable SLOT1 = {{{0, 0}, {-33, -15}, {-33, -5}, {-33, 5}, {-33, 15}, {-24, 10},
                          {-24, -10}, {-27, 0}, {0, 0}, {-5, -15}, {-5, 15}}};
const PostTable SLOT2 = {{{0, 0}, {-20, -15}, {-20, -5}, {-20, 5}, {-20, 15}, {-8, 10},
                          {-8, -10}, {-14, 0}, {15, 0}, {10, -15}, {10, 15}}};
const PostTable SLOT4 = {{{0, 0}, {-5, -16}, {-5, -5.8f}, {-5, 5.8f}, {-5, 16}, {15, 10},
                          {15, -10}, {10, 0}, {28, 0}, {33, -15}, {33, 15}}};
const PostTable SLOT6 = {{{0, 0}, {20, -15}, {10, -10}, {10, 10}, {20, 15}, {40, 10},
                          {40, -10}, {24, 0}, {51, 0}, {50, -3}, {50, 3}}};
const PostTable SLOT8 = {{{0, 0}, {20, -15}, {10, -10}, {10, 10}, {20, 15}, {45, 15},
                          {45, -15}, {25, 0}, {49, 0}, {48, -40}, {48, 40}}};
// Slots 0 and 1 while the ball is deep in our half (x below -30).
const PostTable SLOT0_DEEP = {{{0, 0}, {-49, -7}, {-49, -3}, {-49, 3}, {-49, 7}, {-39, 17},
                               {-39, -17}, {-42, 0}, {-13, 0}, {-10, -20}, {-10, 20}}};
const PostTable SLOT1_DEEP = {{{0, 0}, {-28, -15}, {-28, -5}, {-28, 5}, {-28, 15}, {-20, 10},
                               {-20, -10}, {-26, 0}, {0, 0}, {-10, -15}, {-10, 15}}};

// The formation the players load and the index it starts with.
constexpr FormationT LOADED_FORMATION = FORMATION_1;
} // namespace

Positioning::Positioning(const WorldModel* worldModel, const std::string& formationFile)
    : worldModel(worldModel), formations(formationFile.c_str(), LOADED_FORMATION, 0)
{
    setSimplePos();
}

Positioning::~Positioning() = default;

// Fills the tables that setHomePoints interpolates. Only slots 0 to 6 are used as neighbours of
// the ball; slot 8 serves just as the far end from which slot 5 is derived.
void Positioning::setSimplePos()
{
    // The first seven values must keep rising: setHomePoints takes the first slot whose x lies
    // beyond the ball and divides by the distance between neighbours, so two equal values side by
    // side would divide by zero.
    const float ballX[ANCHOR_SLOTS] = {-52.5f, -24.0f, -12.0f, 0.0f, 17.0f, 24.0f,
                                       52.5f, 0.0f, 52.5f, 0.0f, 0.0f};
    for (unsigned int s = 0; s < ANCHOR_SLOTS; ++s)
    {
        anchorBallPos[s] = Point(ballX[s], 0.0f);
        ballYRates[s] = 0.35f;
    }
    // The rate is the share of the ball's y added to a home point's y. It grows from 0.35 at slot
    // 5 to 0.4 at slot 6, so the team shifts sideways slightly more as the ball nears the
    // opponents' goal line.
    ballYRates[6] = 0.4f;
    ballYRates[7] = ballYRates[9] = ballYRates[10] = 0.0f;
    anchorHomes[0] = SLOT0;
    anchorHomes[1] = SLOT1;
    anchorHomes[2] = SLOT2;
    anchorHomes[4] = SLOT4;
    anchorHomes[6] = SLOT6;
    anchorHomes[8] = SLOT8;
    // Slot 3 (ball x 0) between slots 1 and 4, slot 5 (ball x 24) between slots 4 and 8.
    for (unsigned int i = 0; i < POST_COUNT; ++i)
    {
        const Point s1 = anchorHomes[1][i];
        const Point s4 = anchorHomes[4][i];
        const Point s8 = anchorHomes[8][i];
        // Ball x 0 lies 24 m past slot 1 (-24) on the 41 m way to slot 4 (17). Post 2 goes from x
        // -33 to -5, so slot 3 gets -33 + 28 * 24 / 41, about -16.6.
        anchorHomes[3][i] = Point(s1.x + (s4.x - s1.x) * 24.0f / 41.0f,
                                  s1.y + (s4.y - s1.y) * 24.0f / 41.0f);
        // Ball x 24 lies 7 m past slot 4 on the 35.5 m way to slot 8, which is 14 / 71. Post 6
        // goes from x 15 to 45 and gets about 20.9. Slots 1, 4 and 8 must be filled before this
        // loop.
        anchorHomes[5][i] = Point(s4.x + (s8.x - s4.x) * 14.0f / 71.0f,
                                  s4.y + (s8.y - s4.y) * 14.0f / 71.0f);
    }
}

// False both when a teammate is fastest and when the race has no fastest player, so callers treat
// an undecided ball as not the opponents'.
bool Positioning::isOppOnBall() const
{
    const InterceptCalculate& race = worldModel->getCurInterCalculate();
    const Player* fastest = race.getFastestPlayer();
    return race.existFastestPlayer() && fastest != nullptr && fastest->getTeamId() == TI_OPP;
}

// The table is ordered by post, so the uniform number is translated first. A number that gives no
// post from 1 to 11 yields a default Point instead of reading outside the array.
Point Positioning::getHomePoint(unsigned int uniformNumber) const
{
    const unsigned int post = Player::uniNumToPostNum(uniformNumber);
    return (post >= 1 && post <= POST_COUNT) ? homePoints[post - 1] : Point();
}

// Takes the zero-based post index directly, without the translation from uniform number that
// getHomePoint does: index 2 is post 3.
Point Positioning::getBasicPos(unsigned int index) const
{
    return index < POST_COUNT ? homePoints[index] : Point();
}

// Gives the x of the second rearmost teammate, at most 0, as the base of the centre backs' limit.
// Entries that should not count are set to 0, which keeps them from being the rearmost while
// anyone stands in our half. With teammates at -30, -25 and -22 and the rest further up, the
// result is -25.
float Positioning::getMaxXFor34() const
{
    constexpr unsigned int VALUES = 11 + WorldModel::HALF_PLAYERS_PER_TEAM;
    float values[VALUES] = {};
    const unsigned int agentPost = worldModel->getBody().getPostNum();
    for (unsigned int u = 1; u <= 11; ++u)
    {
        const Player& p = worldModel->getFullPlayer(TI_TMM, u - 1);
        float value = 0.0f;
        // Number 5 does not count. Numbers 7 and 8 count only when the agent plays post 3 or 4
        // respectively, and then with 15 m added, so they pull the limit back only when they are
        // very deep.
        if (u == 5)
            value = 0.0f;
        else if (u == 7)
            value = (agentPost == 3 && p.isValid()) ? p.getPos().getX() + 15.0f : 0.0f;
        else if (u == 8)
            value = (agentPost == 4 && p.isValid()) ? p.getPos().getX() + 15.0f : 0.0f;
        else if (p.isValid() && !p.isGoalie())
            value = p.getPos().getX();
        values[u - 1] = value;
    }
    for (unsigned int i = 0; i < WorldModel::HALF_PLAYERS_PER_TEAM; ++i)
    {
        const Player& p = worldModel->getHalfPlayer(TI_TMM, i);
        values[11 + i] = (p.isValid() && !p.isGoalie()) ? p.getPos().getX() : 0.0f;
    }
    // nth_element puts just the second smallest value in its sorted place, which is all that is
    // read; the order of the others is unspecified.
    std::nth_element(values, values + 1, values + VALUES);
    return std::min(0.0f, values[1]);
}

// Computes the home points of posts 2 to 11 from one snapshot of the world model. Each post passes
// through interpolation, ball shift, role limits and offside in that order, and later rules
// deliberately override earlier ones. Steps after the loop then adjust several posts together, so
// moving a rule changes which one has the last word.
void Positioning::setHomePoints()
{
    const Body& body = worldModel->getBody();
    const Ball& ball = worldModel->getBall();
    const Point b = ball.getPos().asPoint();
    const Point bodyPos = body.getPos().asPoint();
    const PlayMode playMode = worldModel->getPlayMode();
    const bool oppOnBall = isOppOnBall();

    // 1-3: the player in formation, the offside line and the anchor tables. Only slots 0
    // and 1 differ from the tables setSimplePos wrote: deep ones while the ball is deep.
    formations.setPlayerInFormation(static_cast<int>(body.getUniNum()) - 1);
    // Stored in the object because getFormationPoint and getDashPowerCap use the same line later
    // without asking the world model again.
    oppOffsideLine = worldModel->getOppOffsideLine(true);
    const bool deepBall = b.x < -30.0f;
    anchorHomes[0] = deepBall ? SLOT0_DEEP : SLOT0;
    anchorHomes[1] = deepBall ? SLOT1_DEEP : SLOT1;

    // 4: the two anchor slots around the ball's x; t is not clamped.
    unsigned int lo = 5;
    // Slots 5 and 6 are the starting choice and stay for a ball beyond x 24, including one past
    // 52.5.
    unsigned int hi = 6;
    if (b.x < anchorBallPos[0].x)
    {
        lo = 0;
        hi = 1;
    }
    else if (!(b.x > anchorBallPos[5].x))
    {
        // Finds the interval that holds the ball. A ball exactly on a slot belongs to the interval
        // starting there: x -12 gives slots 2 and 3 with t = 0.
        for (unsigned int k = 0; k < 6; ++k)
            if (b.x < anchorBallPos[k + 1].x)
            {
                lo = k;
                hi = k + 1;
                break;
            }
    }
    // A ball at x -6 lies halfway between slot 2 (-12) and slot 3 (0), so t is 0.5 and post 2
    // stands between x -20 and -16.6, at about -18.3. Outside the outer slots t falls below 0 or
    // exceeds 1, and the line through the two slots is simply continued.
    const float t = (b.x - anchorBallPos[lo].x) / (anchorBallPos[hi].x - anchorBallPos[lo].x);

    // 5: at the opponents' kick-in the backs stay level with the rearmost opponent near
    // the ball.
    float kickInBound = 52.5f;
    // 52.5 means that no bound applies, and step 16 tests for exactly that value. Opponents within
    // 27 m of the ball lower it to the smallest x among them, but not below -36, so an opponent at
    // -40 leaves the bound at -36.
    if (playMode == KICK_IN_OPP)
    {
        for (unsigned int i = 0; i < 11; ++i)
        {
            const Player& opp = worldModel->getFullPlayer(TI_OPP, i);
            if (opp.isValid() && opp.getPos().getX() < kickInBound && opp.getDistance(b) < 27.0f)
                kickInBound = opp.getPos().getX();
        }
        kickInBound = std::max(kickInBound, -36.0f);
    }

    // The centre backs' limit reads only the world model: the same for posts 3 and 4.
    const float maxXFor34 = getMaxXFor34() + (b.x <= -38.0f ? 7.0f : 2.0f);
    // The ascending order matters: post 8 copies the finished x of post 3, and posts 3 to 5 test
    // the finished x of post 2. Post 1 is left out.
    for (unsigned int p = 2; p <= POST_COUNT; ++p)
    {
        const unsigned int i = p - 1;
        // 7: interpolation.
        const Point& loP = anchorHomes[lo][i];
        const Point& hiP = anchorHomes[hi][i];
        float x = loP.x + (hiP.x - loP.x) * t;
        float y = loP.y + (hiP.y - loP.y) * t;
        float r = ballYRates[lo] + (ballYRates[hi] - ballYRates[lo]) * t;

        // 8-10: the ball-y term, and midfielders not ahead of the ball when defending.
        bool toStep10 = false;
        bool toStep11 = false;
        // With the ball far forward on the other wing, post 6 holds a fixed x and follows the
        // ball's y with factor 2, which quickly draws it to the middle. For a ball at (40, -20)
        // its y of about 10.4 becomes -29.6, and step 14 then stops it at 0. Post 7 mirrors this.
        if (p == 6)
        {
            if (b.y < -5.0f && b.x > 35.0f)
            {
                x = 35.0f;
                r = 2.0f;
            }
            if (b.y < -5.0f && b.x > 45.0f)
            {
                x = 43.0f;
                r = 2.0f;
            }
        }
        else if (p == 7)
        {
            if (b.y > 5.0f && b.x > 35.0f)
            {
                x = 35.0f;
                r = 2.0f;
            }
            // Comes after the test for 35 on purpose: a ball beyond 45 satisfies both, and the
            // later one decides, giving x 43.
            if (b.y > 5.0f && b.x > 45.0f)
            {
                x = 43.0f;
                r = 2.0f;
            }
        }
        else if (p == 8 && b.x < -36.0f)
        {
            // Near our goal post 8 shifts by half of the ball's y while the opponents have it,
            // more than the usual share of about 0.35. Both branches set a flag so that the common
            // shift below is not added a second time.
            if (oppOnBall)
            {
                y += 0.5f * b.y;
                toStep10 = true;
            }
            else
            {
                y += r * b.y;
                toStep11 = true;
            }
        }
        else if (p == 9)
        {
            if (x > 44.5f)
                x = 44.5f;
        }
        else if (p == 10 || p == 11)
        {
            // In front of the goal the wide forwards nearly ignore the ball's y, so that both stay
            // in place on their sides instead of drifting together across the goal.
            if (b.x > 40.0f && std::fabs(b.y) < 15.0f)
                r = 0.1f;
        }
        // The common ball shift for posts not handled above. toStep11 becomes true when the
        // opponents are not on the ball, which makes the next test apply only when defending.
        if (!toStep10 && !toStep11)
        {
            y += r * b.y;
            toStep11 = !oppOnBall;
        }
        // A midfielder ahead of the ball drops level with it: home x 15 with the ball at x 5
        // becomes 5. Post 6 is excused while the ball is at y -15 or below and post 7 at 15 or
        // above, which is the far side for each.
        if (!toStep11 && (p == 6 || p == 7 || p == 8) && b.x > -38.0f && b.x < x)
        {
            if (p == 8 || (p == 7 && b.y < 15.0f) || (p == 6 && b.y > -15.0f))
                x = b.x;
        }

        // 11: defensive limits and the wingers' forward search.
        if (p == 2 || p == 5)
        {
            if (x > 5.0f)
                x = 4.0f;
        }
        else if (p == 3 || p == 4)
        {
            // Both centre backs share one limit, computed before the loop, so they are held to the
            // same line.
            x = std::min(x, maxXFor34);
        }
        else if ((p == 6 || p == 7) && b.x > 42.0f && std::fabs(b.y) > 10.0f)
        {
            // Looks for a free place on the way to a point 7 m beside the goal's centre, on the
            // post's own side. It tries 0 to 7 m in steps of 1 m and keeps the furthest point more
            // than 3.5 m from the opponent nearest to the start. The search ends at the offside
            // limit; with no opponent known the post stays where it began.
            const Point start(x, y);
            const Vector toGoal(Point(52.5f - x, 7.0f * signOf(y) - y));
            const float dir = toGoal.getDirection();
            Point best = start;
            const Player* nearestOpp = worldModel->getNearestOppToPoint(start);
            for (int d = 0; d <= 7; ++d)
            {
                const Point q(start.x + d * Degree::cos(dir), start.y + d * Degree::sin(dir));
                if (q.x > oppOffsideLine - 1.0f)
                    break;
                if (nearestOpp != nullptr && nearestOpp->getDistance(q) > 3.5f)
                    best = q;
            }
            x = best.x;
            y = best.y;
        }

        // 12: the offside limit.
        float offsideLimit = oppOffsideLine - 1.0f;
        // While the opponents hold the ball between x 0 and 32 the midfield drops 10 m. Otherwise,
        // forwards keep 2.5 m more from the line when the limit is over 10 m ahead of the ball:
        // with the line at 30 and the ball at 15, the limit goes from 29 to 26.5.
        if ((p == 6 || p == 7 || p == 8) && oppOnBall && b.x > 0.0f && b.x < 32.0f)
            x -= 10.0f;
        else if ((p == 9 || p == 10 || p == 11) && offsideLimit > b.x + 10.0f)
            offsideLimit -= 2.5f;

        // 13: lateral limits.
        if ((p == 10 || p == 11) && b.x > 38.0f)
            x = std::min(std::max(b.x, x), 50.0f);
        // Keeps the two wide forwards from changing sides: post 10 may cross the middle by at most
        // 2 m, and so may post 11 from the other side.
        if (p == 10 && y > 2.0f)
            y = 2.0f;
        if (p == 11 && y < -2.0f)
            y = -2.0f;
        // A y beyond 32 is set to 30, not to 32, while values between 30 and 32 stay as they are.
        // The same holds at the other touchline.
        if (y > 32.0f)
            y = 30.0f;
        if (y < -32.0f)
            y = -30.0f;

        // 14: per post.
        const float absBallY = std::fabs(b.y);
        if (p == 6 && y < 0.0f && b.x > 35.0f)
            y = 0.0f;
        if (p == 7 && y > 0.0f && b.x > 35.0f)
            y = 0.0f;
        // Reads post 3's home as already limited in this pass, so post 8 stands level with the
        // centre back while the opponents have the ball.
        if (p == 8 && oppOnBall && b.x >= -38.0f)
            x = home(3).x;
        if (p == 9 && b.x > 40.0f && absBallY > 7.0f)
        {
            const float s = absBallY > 25.0f
                                ? 3.0f
                                : Basics::reRate(absBallY, 7.0f, 25.0f, 0.0f, 3.0f, RRM_ASCENDING);
            x = std::max(36.0f, x - s);
        }
        if (p == 10)
        {
            // A ball wide on post 10's side pulls it back from the goal line and 1.5 m outwards,
            // to offer a shorter pass. At ball y -30 the full 7 m apply, so x 50 becomes 43, but
            // never less than 36. Post 11 mirrors this below.
            if (b.x > 36.0f && b.y < -7.0f)
            {
                const float s = b.y < -28.0f ? 7.0f
                                             : Basics::reRate(absBallY, 7.0f, 28.0f, 0.0f, 7.0f,
                                                              RRM_ASCENDING);
                x = std::max(36.0f, x - s);
                y -= 1.5f;
            }
            if (b.x > 36.0f && b.y > 5.0f)
                x = std::min(x, 51.0f);
        }
        if (p == 11)
        {
            if (b.x > 36.0f && b.y > 7.0f)
            {
                const float s = b.y > 28.0f ? 7.0f
                                            : Basics::reRate(absBallY, 7.0f, 28.0f, 0.0f, 7.0f,
                                                             RRM_ASCENDING);
                x = std::max(36.0f, x - s);
                y += 1.5f;
            }
            if (b.x > 36.0f && b.y < -5.0f)
                x = std::min(x, 51.0f);
        }
        if (p >= 2 && p <= 5)
        {
            // The back four is first held in our own half; only the full-backs may leave it again,
            // through the addition that follows.
            x = std::min(x, -1.0f);
            // The full-back on the ball's side moves up more.
            if ((p == 2 || p == 5) && b.x > 10.0f && (!oppOnBall || b.x > 36.0f))
            {
                // With the ball at (20, -10) and not with the opponents, post 2 goes from x -1 to
                // -1 + 4 + 2 = 5, while post 5, on the far side, gets -1 + 4 - 2 = 1. The final
                // max keeps a large subtraction from pushing the far full-back behind -1.
                x += 0.2f * b.x;
                const bool ballOnOwnSide = p == 2 ? b.y < 0.0f : b.y >= 0.0f;
                x += ballOnOwnSide ? 0.2f * absBallY : -0.2f * absBallY;
                x = std::max(x, -1.0f);
            }
        }

        // 15: behind the ball and alignment with the agent.
        if (p >= 2 && p <= 5 && b.x >= -36.0f && x > b.x)
            x = b.x - 1.5f;
        if (p == 9 && b.x < 25.0f && b.x != oppOffsideLine)
        {
            y += std::min(0.3f * b.y, 6.0f);
            // Posts 10 and 11 come later in this loop, so these two values are still those of the
            // previous call.
            y = std::min(y, home(11).y - 7.0f);
            y = std::max(y, home(10).y + 7.0f);
        }
        // Alignment: a forward or winger well ahead of the agent and nearly level with it
        // takes the agent's y; once it has fired the looser thresholds hold for good.
        if (p == 6 || p == 7 || p >= 9)
        {
            // The flag makes the condition easier to keep than to reach: a forward 7 m ahead of
            // the agent is not aligned at first, since more than 8 m is asked, but is once the
            // flag is set and 6 m suffice. One flag serves all these posts, so the first to fire
            // loosens the test for the posts after it.
            const bool forward = p >= 9;
            const float gap = forward ? (bodyAligned ? 6.0f : 8.0f) : (bodyAligned ? 4.0f : 6.0f);
            const float side = bodyAligned ? 10.0f : 8.0f;
            if (x - bodyPos.x > gap && b.x > 0.0f && std::fabs(bodyPos.y - y) < side)
            {
                bodyAligned = true;
                y = bodyPos.y;
            }
        }
        // Applies when the ball itself marks the offside line. The post then stands 10 m to its
        // own side, shifted by a quarter of the ball's y: with ball y 12, a positive y becomes 13.
        if ((p == 10 || p == 11) && b.x == oppOffsideLine && b.x < 32.0f)
            y = 10.0f * signOf(y) + 0.25f * b.y;

        // 16: the kick-in bound for the back four.
        if (p >= 2 && p <= 5 && kickInBound != 52.5f)
        {
            // Posts 3 to 5 test post 2's x rather than their own, so the back line moves to the
            // bound together instead of one by one.
            const float post2X = p == 2 ? x : home(2).x;
            if (post2X >= kickInBound)
                x = kickInBound;
        }

        // 17: offside.
        if (x > offsideLimit && playMode != KICK_IN)
            x = offsideLimit;

        // Stored inside the loop because later posts read it. Up to here x respects the offside
        // limit except at our own kick-in, from which a player cannot be offside.
        homePoints[i] = Point(x, y);
    }

    // 20: the midfield closes the gaps of the back four while the opponents have the ball.
    if (oppOnBall)
    {
        // These are the teammates' actual places by uniform number, not their home points: the
        // midfield closes gaps where the defenders really are.
        auto pos = [this](unsigned int u) {
            return worldModel->getFullPlayer(TI_TMM, u - 1).getPos().asPoint();
        };
        const Point p2 = pos(2), p3 = pos(3), p4 = pos(4), p5 = pos(5), p8 = pos(8);
        // With the ball level with or behind player 8, the three midfielders step between
        // neighbouring defenders. Otherwise the ball counts as a third corner and draws them
        // forward: ball (0, 0) with defenders at (-20, 5) and (-20, 15) puts post 6 at about
        // (-13.3, 6.7).
        if (b.x <= p8.x)
        {
            home(6) = midpoint(p4, p5);
            home(7) = midpoint(p2, p3);
            home(8) = midpoint(p3, p4);
        }
        else
        {
            home(6) = Point((b.x + p4.x + p5.x) / 3.0f, (b.y + p4.y + p5.y) / 3.0f);
            home(7) = Point((b.x + p2.x + p3.x) / 3.0f, (b.y + p2.y + p3.y) / 3.0f);
            home(8) = Point((b.x + p3.x + p4.x) / 3.0f, (b.y + p3.y + p4.y) / 3.0f);
        }
    }

    // 21: the opponents' marking points leave the home points unchanged here; marking
    // itself is the defense behaviour's work.

    // 22-23: set plays and the back line, then the centre forward between the wingers.
    makeDefensivePositions();
    // Has to come last: posts 10 and 11 may have been moved by a set play. It replaces whatever
    // post 9 got earlier, in each play mode. Wingers at (40, -15) and (40, 15) put it at (40, 0).
    home(9) = midpoint(home(10), home(11));
}

// Splits the field into three zones by the ball's x. The bounds belong to the lower zone, -17 to
// zone 1 and 17 to zone 2, and Pos_Strategy relies on this because it handles those exact values
// inside those cases.
int Positioning::getBallPosCount() const
{
    const float x = worldModel->getBall().getPos().getX();
    if (x <= -17.0f)
        return 1;
    if (x <= 17.0f)
        return 2;
    return 3;
}

// Overwrites the home points of the posts that have a task at the current set play; the others
// keep what setHomePoints gave them. In every mode, open play included, it ends by spacing the
// back line on the homes as they stand then.
void Positioning::makeDefensivePositions()
{
    const Point b = worldModel->getBall().getPos().asPoint();
    const float bx = b.x;
    const float by = b.y;
    const int zone = getBallPosCount();

    switch (worldModel->getPlayMode())
    {
    case FREE_KICK_OPP:
    case CORNER_KICK_OPP:
        Pos_Strategy();
        break;
    case KICK_IN_OPP:
        // Man-marking: the teammate nearest to each opponent outside the 9.15 m circle
        // takes that opponent's place.
        for (unsigned int u = 2; u <= 11; ++u)
        {
            const Point opp = worldModel->getFullPlayer(TI_OPP, u - 1).getPos().asPoint();
            // The margin of 1 cm over the circle's radius skips opponents standing on it, where
            // none of our players may go to mark them.
            if (opp.getDistance(b) < 9.16f)
                continue;
            const Player* nearest = worldModel->getNearestTmmToPoint(opp);
            const unsigned int post = nearest != nullptr ? nearest->getPostNum() : 0;
            // If one teammate is nearest to two opponents, the higher-numbered opponent wins,
            // because it is written later. An absent teammate gives post 0 and is skipped.
            if (post >= 1 && post <= POST_COUNT)
                home(post) = opp;
        }
        break;
    case CORNER_KICK:
        // The ball's side chooses who comes short. With the ball at (52, -33), post 10 offers
        // itself at (49, -27) and post 2 covers behind it at (39, -27), while post 8 waits at (32,
        // -13). On the other side posts 11 and 5 take these parts with y mirrored.
        if (by <= 0.0f)
        {
            home(10) = Point(bx - 3.0f, by + 6.0f);
            home(2) = Point(bx - 13.0f, by + 6.0f);
            home(8) = Point(32.0f, by + 20.0f);
            home(9) = Point(41.0f, -17.0f);
            home(11) = Point(41.0f, -10.0f);
        }
        else
        {
            home(11) = Point(bx - 3.0f, by - 6.0f);
            home(5) = Point(bx - 13.0f, by - 6.0f);
            home(8) = Point(32.0f, by - 20.0f);
            home(9) = Point(41.0f, 17.0f);
            home(10) = Point(41.0f, 10.0f);
        }
        break;
    case KICK_IN:
        // One post offers itself level with the ball and 6 m towards the middle. The zone picks
        // the line it comes from, and in the outer zones the ball's side picks the player: at
        // (-30, 33) post 4 goes to (-30, 27).
        if (zone == 1)
        {
            if (by >= 0.0f)
                home(4) = Point(bx, by - 6.0f);
            else
                home(3) = Point(bx, by + 6.0f);
        }
        else if (zone == 2)
            home(8) = Point(bx, by >= 0.0f ? by - 6.0f : by + 6.0f);
        else if (by >= 0.0f)
            home(11) = Point(bx, by - 6.0f);
        else
            home(10) = Point(bx, by + 6.0f);
        break;
    case FREE_KICK:
        // The taker stands on the ball, a partner 4 m inside.
        if (zone == 1)
        {
            // In our own zone a central ball is taken by post 3 alone. A ball more than 20 m out
            // goes to the full-back of that side, with the centre back next to it as partner: at
            // (-30, 25) post 5 is on the ball and post 4 at (-30, 21).
            if (std::fabs(by) <= 20.0f)
                home(3) = b;
            else if (by < -20.0f)
            {
                home(2) = b;
                home(3) = Point(bx, by + 4.0f);
            }
            else
            {
                home(5) = b;
                home(4) = Point(bx, by - 4.0f);
            }
        }
        else if (zone == 2)
        {
            // In midfield post 8 takes central balls and a wide midfielder partners it from the
            // ball's side, post 7 also when y is exactly 0. Further out the roles swap, and post 8
            // becomes the partner.
            if (std::fabs(by) <= 20.0f)
            {
                home(8) = b;
                if (by > 0.0f)
                    home(6) = Point(bx, by - 4.0f);
                else
                    home(7) = Point(bx, by + 4.0f);
            }
            else if (by < -20.0f)
            {
                home(7) = b;
                home(8) = Point(bx, by + 4.0f);
            }
            else
            {
                home(6) = b;
                home(8) = Point(bx, by - 4.0f);
            }
        }
        else
        {
            if (std::fabs(by) <= 20.0f)
            {
                home(9) = b;
                if (by > 0.0f)
                    home(11) = Point(bx, by - 4.0f);
                else
                    home(10) = Point(bx, by + 4.0f);
            }
            else if (by < -20.0f)
            {
                home(10) = b;
                home(9) = Point(bx, by + 4.0f);
            }
            else
            {
                home(11) = b;
                home(9) = Point(bx, by - 4.0f);
            }
        }
        break;
    default:
        break;
    }

    spaceBackLine();
}

// Corrects the homes of neighbouring defenders by where the players really are. It works on the
// homes left by the set-play step and does nothing when a teammate is first to the ball; an
// undecided race counts as a reason to defend.
void Positioning::spaceBackLine()
{
    const Point b = worldModel->getBall().getPos().asPoint();
    const InterceptCalculate& race = worldModel->getCurInterCalculate();
    const Player* fastest = race.existFastestPlayer() ? race.getFastestPlayer() : nullptr;
    if (fastest != nullptr && fastest->getTeamId() == TI_TMM)
        return;
    // Leaves the line alone when the ball is deeper than -38 or more than 12 m ahead of post 4's
    // home. Written as negated comparisons, the test also returns when a coordinate is not a
    // number.
    if (!(b.x >= -38.0f) || !(b.x - home(4).x <= 12.0f))
        return;

    struct Pair
    {
        unsigned int a, b, check;
    };
    // The centre backs come first, so that the outer pairs work with their corrected homes. In
    // each pair the first post normally has the smaller y, which the signs below depend on.
    const Pair pairs[] = {{3, 4, 8}, {4, 5, 6}, {2, 3, 7}};
    for (const Pair& pair : pairs)
    {
        const Player& playerA = worldModel->getFullPlayer(TI_TMM, pair.a - 1);
        const Player& playerB = worldModel->getFullPlayer(TI_TMM, pair.b - 1);
        if (!playerA.isValid() || !playerB.isValid())
            continue;
        const Point pa = playerA.getPos().asPoint();
        const Point pb = playerB.getPos().asPoint();
        // References, not copies: a shift made for one pair is seen by the next pair that shares
        // the defender.
        Point& ha = home(pair.a);
        Point& hb = home(pair.b);

        // Spread: the defender nearer its own home moves its home towards the partner.
        const float spread = std::fabs(pa.y - pb.y);
        const float planned = std::fabs(ha.y - hb.y);
        // Acts only when the real gap is more than 3 m wider than planned. With homes at y -5 and
        // 5 and players at -5 and 10, the excess is 5; the first player is nearer its home, so
        // that home moves to 0.
        if (spread > planned + 3.0f)
        {
            const float excess = spread - planned;
            if (std::fabs(pb.y - hb.y) <= std::fabs(pa.y - ha.y))
                hb.y -= excess;
            else
                ha.y += excess;
        }

        const Player& check = worldModel->getFullPlayer(TI_TMM, pair.check - 1);
        if (!check.isValid())
            continue;
        // Measured after the shift above, so the distances refer to the corrected homes.
        const float da = pa.getDistance(ha);
        const float db = pb.getDistance(hb);
        if (pair.a == 3)
        {
            // When one centre back is over 4 m further from its place than the other, post 8 takes
            // that one's home x to cover the gap.
            if (da > db + 4.0f)
                home(8).x = home(3).x;
            else if (db > da + 4.0f)
                home(8).x = home(4).x;
            const Player& player3 = worldModel->getFullPlayer(TI_TMM, 2);
            // Player 8 is less than 3 m ahead of player 3 and thus practically in the back line,
            // so the centre backs each move 3 m outwards to make room for it between them.
            if (check.getPos().getX() < player3.getPos().getX() + 3.0f)
            {
                home(3).y -= 3.0f;
                home(8).x = home(3).x;
                home(4).y += 3.0f;
            }
        }
        else if (da > db + 4.0f || db > da + 4.0f)
        {
            if (pair.a == 4)
                home(6).x = home(4).x;
            else
                home(7).x = home(4).x;
        }
    }
}

// Arranges posts 2 to 8 against an opposing free kick or corner. The zone and a band of the ball's
// x set how deep the lines stand, and half of the ball's y sets how far they slide sideways.
// Coordinates that a band does not write keep the values from setHomePoints.
void Positioning::Pos_Strategy()
{
    const Point b = worldModel->getBall().getPos().asPoint();
    const float bx = b.x;
    const float by = b.y;
    const float h = 0.5f * by;
    // Changes x alone, so the y of these posts must come from the band itself, from a side row or
    // from the earlier computation.
    auto setX = [this](std::initializer_list<unsigned int> posts, float x) {
        for (unsigned int p : posts)
            home(p).x = x;
    };
    // The side rows: full-backs and wide midfielders by the ball's y. `middleIncludes22`
    // tells whether |by| = 22 belongs to the middle row; `lowIncludes22` whether -22 does
    // to the middle row when it is open above.
    struct SideRow
    {
        float p2High, p7High;      // by > 22: post 2 y = h + p2High, post 7 y = (h or by) + p7High
        bool p7HighFromBall;       // post 7's high value is added to by, not h
        float p2Mid, p5Mid, p6Mid, p7Mid; // middle row, added to h
        bool p2p5MidFixed;         // the middle row's posts 2 and 5 are -15 and 15 absolute
        float p5Low, p6Low;        // by < -22: post 5 y = h + p5Low, post 6 y = (h or by) + p6Low
        bool p6LowFromBall;
    };
    enum MiddleRange
    {
        OPEN_BOTH,     // -22 < by < 22
        CLOSED_BOTH,   // -22 <= by <= 22
        CLOSED_ABOVE   // -22 < by <= 22
    };
    // Slides the wide posts by the ball's side. With the ball out at y 22 and beyond, the near
    // full-back stands 3 m inside it, and the near wide midfielder's y is left alone. With
    // OPEN_BOTH a ball at exactly 22 or -22 matches no row, and the y values stay as the band set
    // them.
    auto applySideRows = [&](const SideRow& row, MiddleRange range) {
        const bool middle = range == OPEN_BOTH      ? (by > -22.0f && by < 22.0f)
                            : range == CLOSED_BOTH  ? (by >= -22.0f && by <= 22.0f)
                                                    : (by > -22.0f && by <= 22.0f);
        if (by > 22.0f)
        {
            home(2).y = h + row.p2High;
            home(5).y = by - 3.0f;
            home(7).y = (row.p7HighFromBall ? by : h) + row.p7High;
        }
        else if (middle)
        {
            home(2).y = row.p2p5MidFixed ? -15.0f : h + row.p2Mid;
            home(5).y = row.p2p5MidFixed ? 15.0f : h + row.p5Mid;
            home(6).y = h + row.p6Mid;
            home(7).y = h + row.p7Mid;
        }
        else if (by < -22.0f)
        {
            home(2).y = by + 3.0f;
            home(5).y = h + row.p5Low;
            home(6).y = (row.p6LowFromBall ? by : h) + row.p6Low;
        }
    };
    // With rows1 and ball y 10, h is 5, so posts 2, 5, 6 and 7 get y -4, 14, 16 and -6. At ball y
    // 30, h is 15: post 2 gets 4, post 5 gets 27 and post 7 gets 0.
    const SideRow rows1{-11, -15, false, -9, 9, 11, -11, false, 11, 15, false};
    const SideRow rows2{-15, -20, false, -9, 9, 11, -11, false, 15, 20, false};
    const SideRow rows3{-25, -30, false, -13, 13, 16, -16, false, 25, 30, false};
    const SideRow rows4{-30, -15, true, 0, 0, 18, -18, true, 30, 15, true};
    const SideRow rows5{-20, -8, true, -15, 15, 18, -18, false, 20, 8, true};

    switch (getBallPosCount())
    {
    case 1:
        if (bx == -17.0f)
            setX({2, 3, 4, 5}, -32.0f);
        else if (bx >= -26.0f && bx < -17.0f)
        {
            // The line gives way 1 m for every 3 m the ball advances on it. At ball x -23, t is
            // -2, so the full-backs stand at -32, the centre backs at -34 and post 8 at -32 in
            // front of them.
            const float t = (bx + 17.0f) / 3.0f;
            setX({2, 5}, t - 30.0f);
            setX({3, 4}, t - 32.0f);
            home(3).y = h - 5.0f;
            home(4).y = h + 5.0f;
            home(8) = Point(t - 30.0f, h);
            applySideRows(rows1, OPEN_BOTH);
        }
        else if (bx >= -36.0f && bx < -26.0f)
        {
            // Closer to our goal the line keeps a fixed distance behind the ball and the centre
            // backs close up to 3 m either side of h. At ball x -30 they stand at -39, the
            // full-backs at -38.
            setX({2, 5}, bx - 8.0f);
            setX({3, 4}, bx - 9.0f);
            home(3).y = h - 3.0f;
            home(4).y = h + 3.0f;
            home(8) = Point(bx - 9.2f, h);
            if (bx < -32.0f)
            {
                setX({6, 7}, bx - 7.0f);
                applySideRows(rows2, OPEN_BOTH);
            }
            else
                applySideRows(rows1, OPEN_BOTH);
        }
        else if (bx < -36.0f)
        {
            if (std::fabs(by) < 20.5f)
            {
                // Each centre back blocks the way to one side of the goal by standing halfway to a
                // point near the line: for a ball at (-40, 0), post 3 stands at (-46, -3.5) and
                // post 4 at (-46, 3.5).
                home(3) = midpoint(b, Point(-52.0f, -7.0f));
                home(4) = midpoint(b, Point(-52.0f, 7.0f));
            }
            else if (by > 20.5f)
            {
                // The full-back stands 4 m behind the ball, but 6 m in front of it once the ball
                // is deeper than -44; at ball x -50, 4 m behind would lie beyond the goal line at
                // -52.5.
                home(5) = Point(bx < -44.0f ? bx + 6.0f : bx - 4.0f, by - 9.0f);
                home(4) = Point(bx, by - 10.0f);
                home(6) = Point(bx + 8.0f, by - 5.0f);
            }
            else if (by < -20.5f)
            {
                home(2) = Point(bx < -44.0f ? bx + 6.0f : bx - 4.0f, by + 9.0f);
                home(3) = Point(bx, by + 10.0f);
                home(7) = Point(bx + 8.0f, by + 5.0f);
            }
        }
        break;
    case 2:
        if (bx == 17.0f)
            setX({2, 3, 4, 5}, 0.0f);
        else if (bx >= 0.0f && bx < 17.0f)
        {
            // At ball x 5, t is -4: full-backs at x -8, centre backs at -9 and post 8 at -3. The
            // four defenders are spread evenly, 10 m apart in y around h.
            const float t = (bx - 17.0f) / 3.0f;
            setX({2, 5}, t - 4.0f);
            setX({3, 4}, t - 5.0f);
            home(8) = Point(t + 1.0f, h);
            home(2).y = h - 15.0f;
            home(3).y = h - 5.0f;
            home(4).y = h + 5.0f;
            home(5).y = h + 15.0f;
        }
        else if (bx >= -12.0f && bx < 0.0f)
        {
            // In our half the line no longer moves at a third of the ball's pace but stays 10 to
            // 12 m behind it, with post 8 just ahead of the full-backs.
            setX({2, 5}, bx - 10.0f);
            setX({3, 4}, bx - 12.0f);
            home(8) = Point(bx - 9.5f, h);
            setX({6, 7}, bx - 7.0f);
            home(2).y = h - 15.0f;
            home(3).y = h - 5.0f;
            home(4).y = h + 5.0f;
            home(5).y = h + 15.0f;
            home(6).y = h + 12.0f;
            home(7).y = h - 12.0f;
        }
        else if (bx > -17.0f && bx < -12.0f)
        {
            setX({2, 5}, bx - 10.0f);
            setX({3, 4}, bx - 12.0f);
            home(8) = Point(bx - 10.0f, h);
            setX({6, 7}, bx - 7.0f);
            home(3).y = h - 5.0f;
            home(4).y = h + 5.0f;
            // Runs after the centre backs are placed because the side rows supply y for the wide
            // posts only.
            applySideRows(rows3, CLOSED_BOTH);
        }
        break;
    default:
        if (bx == 52.0f)
            setX({2, 3, 4, 5}, 0.0f);
        else if (bx >= 35.0f && bx < 52.0f)
        {
            // At ball x 40, t is -4: full-backs at x -3, centre backs at -4 and post 8 at (6, 0).
            // The centre stays fixed in y, as the ball is far away.
            const float t = (bx - 52.0f) / 3.0f;
            setX({2, 5}, t + 1.0f);
            setX({3, 4}, t);
            home(3).y = -5.0f;
            home(4).y = 5.0f;
            home(8) = Point(t + 10.0f, 0.0f);
            // These fixed points must come before applySideRows, which then rewrites y for one or
            // both of them. With ball y 10 post 6 ends at (10, 23) and post 7 at (10, -13).
            home(6) = Point(10.0f, 20.0f);
            home(7) = Point(10.0f, -20.0f);
            applySideRows(rows4, CLOSED_ABOVE);
        }
        else if (bx >= 23.0f && bx < 35.0f)
        {
            const float t = (bx - 35.0f) / 3.0f;
            setX({3, 4}, t - 1.0f);
            home(5).x = t;
            home(2).y = h - 18.0f;
            home(3).y = h - 4.0f;
            home(4).y = h + 4.0f;
            home(8) = Point(t + 8.5f, h);
            setX({6, 7}, bx - 9.0f);
            applySideRows(rows5, OPEN_BOTH);
        }
        else if (bx > 17.0f && bx < 23.0f)
        {
            // At ball x 20, t is -1: full-backs at x -5, centre backs at -6, post 8 at 3 and the
            // wide midfielders at 5, which is 15 m behind the ball.
            const float t = (bx - 23.0f) / 3.0f;
            setX({2, 5}, t - 4.0f);
            setX({3, 4}, t - 5.0f);
            home(3).y = h - 4.0f;
            home(4).y = h + 4.0f;
            home(8) = Point(t + 4.0f, h);
            setX({6, 7}, bx - 15.0f);
            applySideRows(rows5, OPEN_BOTH);
        }
        break;
    }
}

// Returns a copy of the first opponent from 2 to 11 within 5 m of the player. If none is that
// near, the copy is of opponent 11, so a caller that needs a real blocker has to check the
// distance itself.
Player Positioning::oppBlock(const Player& player) const
{
    Player copy = worldModel->getFullPlayer(TI_OPP, 1);
    for (unsigned int u = 2; u <= 11; ++u)
    {
        copy = worldModel->getFullPlayer(TI_OPP, u - 1);
        if (copy.getPos().asPoint().getDistance(player.getPos().asPoint()) < 5.0f)
            break;
    }
    return copy;
}

// Places a player by the loaded formation instead of the anchor tables. It prepares two inputs,
// the furthest x allowed and the ball position to arrange around, and leaves the placing to
// getStrategicPosition. The number -1 stands for the agent itself.
Point Positioning::getFormationPoint(int uniformNumber, FormationT formation) const
{
    const Ball& ball = worldModel->getBall();
    const Point b = ball.getPos().asPoint();
    const PlayMode playMode = worldModel->getPlayMode();
    const bool ourBall = !isOppOnBall();
    const int number = uniformNumber == -1 ? static_cast<int>(worldModel->getBody().getUniNum())
                                           : uniformNumber;
    const int index = number - 1;

    // The limit stays 1.5 m short of the offside line but not behind -0.5, as there is no offside
    // in one's own half. A player behind the ball may go up to it: with the line at 20 the limit
    // is 18.5, and a ball at 25 ahead of the player raises it to 25.
    float limit = std::max(-0.5f, oppOffsideLine - 1.5f);
    if (ourBall && index >= 0 && index < static_cast<int>(POST_COUNT)
        && b.x > worldModel->getFullPlayer(TI_TMM, static_cast<unsigned int>(index)).getPos().getX())
        limit = std::max(limit, b.x);
    // The restart rules override the offside limit: outside the opponents' penalty area at their
    // goal kick, in our own half before kick-off, and behind the ball at an offside.
    if (playMode == GOAL_KICK_OPP)
        limit = std::min(limit, 35.5f);
    else if (playMode == BEFORE_KICK_OFF)
        limit = std::min(limit, -2.0f);
    else if (playMode == OFFSIDE)
        limit = b.x - 0.5f;

    // The first matching case decides. The formation is arranged around the centre when the ball
    // is unknown, 5 m ahead of it at our restarts, and around its next place when it is deep in
    // our half.
    Point p = b;
    if (playMode == BEFORE_KICK_OFF)
        p = Point();
    else if (playMode == GOAL_KICK || (playMode == FREE_KICK && b.x < -35.5f))
        p.x = -21.25f;
    else if (!ball.isValid())
        p = Point();
    else if (ourBall && playMode != PLAY_ON)
        p.x = b.x + 5.0f;
    else if (b.x < -30.5f)
        p = Point(b.x + ball.getVel().getX(), b.y + ball.getVel().getY());
    return formations.getStrategicPosition(index, p, limit, ourBall, 0.8, formation);
}

// Fixed places for our goal kicks and our goalkeeper's restarts. The full-back on the ball's side
// goes deep and wide to receive, the other stays higher; a ball at y 0 sends post 5 deep and post
// 2 to (-30, -15).
Point Positioning::getTmmGoalieKickHome() const
{
    const float by = worldModel->getBall().getPos().getY();
    switch (worldModel->getBody().getPostNum())
    {
    case 2: return by < -1.0f ? Point(-40, -25) : Point(-30, -15);
    case 3: return Point(-38, -6);
    case 4: return Point(-38, 6);
    case 5: return by > -1.0f ? Point(-40, 25) : Point(-30, 15);
    case 6: return Point(-20, 23);
    case 7: return Point(-20, -23);
    case 8: return Point(-20, 0);
    case 9: return Point(0, 0);
    case 10: return Point(5, -25);
    case 11: return Point(5, 25);
    default: return Point(-45, 0);
    }
}

// Midfielders 6 and 7 and the forwards get fixed places, other posts keep `target`, and y follows
// the ball by 15 percent: with ball y 20, post 7 stands at (15, -12). The goal-kick table is
// applied second, so it decides for the posts listed in both.
Point Positioning::getOppGoalieKickHome(Point target) const
{
    const float by = worldModel->getBall().getPos().getY();
    const unsigned int post = worldModel->getBody().getPostNum();
    Point p = target;
    if (worldModel->getVirtualPlayMode() == GOALIE_CATCH_BALL_OPP)
    {
        switch (post)
        {
        case 6: p = Point(15, 15); break;
        case 7: p = Point(15, -15); break;
        case 9: p = Point(30, 0); break;
        case 10: p = Point(30, -15); break;
        case 11: p = Point(30, 15); break;
        default: break;
        }
        p.y += 0.15f * by;
    }
    if (worldModel->getPlayMode() == GOAL_KICK_OPP)
    {
        switch (post)
        {
        case 6: p = Point(28, 10); break;
        case 7: p = Point(28, -10); break;
        case 9: p = Point(35, 0); break;
        case 10: p = Point(35, -20); break;
        case 11: p = Point(35, 20); break;
        default: break;
        }
        p.y += 0.15f * by;
    }
    return p;
}

// Lines up numbers 1 to 7 just inside our goal line, 2 m apart from y -6 to 6, with 8 one metre in
// front. It goes by uniform number, not by post.
Point Positioning::getBackPasPos() const
{
    const unsigned int number = worldModel->getBody().getUniNum();
    switch (number)
    {
    case 1: return Point(-51, 0);
    case 2: return Point(-51, -4);
    case 3: return Point(-51, -2);
    case 4: return Point(-51, 2);
    case 5: return Point(-51, 4);
    case 6: return Point(-51, 6);
    case 7: return Point(-51, -6);
    case 8: return Point(-50, 0);
    case 9:
    case 10:
    case 11: return getHomePoint(number);
    default: return Point(0, 0);
    }
}

// Limits the dash power by role, stamina and need. The value inc is what a player recovers per
// cycle, so dashing at that power holds the stamina level. Within a role the tests run in sequence
// and the last that matches decides.
float Positioning::getDashPowerCap(Point target) const
{
    const Body& body = worldModel->getBody();
    const Point bodyPos = body.getPos().asPoint();
    const float bx = worldModel->getBall().getPos().getX();
    const float stamina = body.getStamina();
    const float inc = body.getStaminaIncMax();
    const float d = bodyPos.getDistance(target);
    const unsigned int post = body.getPostNum();

    float power = 100.0f;
    if (post >= 2 && post <= 5)
    {
        if (bodyPos.x < target.x && target.x > -36.0f && bx < -15.0f)
            power = stamina < 4600.0f ? inc : 85.0f;
        // A defender that does not have to run back more than 4 m saves strength below stamina
        // 5600, and with the ball beyond x 15 it uses only half of inc. A longer way back keeps
        // the full 100.
        if (bx > -15.0f && bodyPos.x - target.x <= 4.0f && stamina < 5600.0f)
            power = inc;
        if (bx > 15.0f && bodyPos.x - target.x <= 6.0f && stamina < 5600.0f)
            power = 0.5f * inc;
    }
    else if (post >= 6 && post <= 8)
    {
        power = stamina < 4600.0f ? inc : 85.0f;
        if (stamina < 4000.0f)
            power = inc;
    }
    else if (post >= 9 && post <= 11)
    {
        // Going up, the power falls in steps with the distance left: 100 from 5 m, 90 from 3 m, 60
        // from 1.5 m and none closer, so that a forward near its place rests.
        if (bodyPos.x <= target.x)
        {
            // The forward moves up or sideways.
            power = d < 5.0f ? 90.0f : 100.0f;
            if (d < 3.0f)
                power = 60.0f;
            if (d < 1.5f)
                power = 0.0f;
        }
        else
        {
            // The forward comes back: the deeper the ball, the more it saves its stamina.
            if (bx >= 25.0f)
                power = 100.0f;
            else
            {
                power = stamina < 3400.0f ? inc : 95.0f;
                if (stamina < 3200.0f)
                    power = inc;
            }
            if (bx < 0.0f)
            {
                power = stamina < 4600.0f ? inc : 85.0f;
                if (stamina < 4000.0f)
                    power = inc;
            }
            // Replaces the result for a ball in our half. At stamina 5000 and ball x -30 the
            // forward gets inc; below 4600 it gets half of that.
            if (bx < -25.0f)
            {
                power = stamina < 5400.0f ? inc : 60.0f;
                if (stamina < 4600.0f)
                    power = 0.5f * inc;
            }
            if (d < 7.0f)
                power = inc;
            if (d < 3.0f)
                power = 0.0f;
            // Placed after the distance tests so that it overrides them: a forward close to or
            // beyond the offside line hurries back even when its target is less than 3 m away.
            if (bodyPos.x > oppOffsideLine - 1.5f && oppOffsideLine < 38.0f)
            {
                power = stamina < 3400.0f ? inc : 90.0f;
                if (stamina < 3200.0f)
                    power = inc;
            }
        }
    }
    return power;
}

// Chooses where to look on arrival, in degrees, with 0 towards the opponents' goal and 180 towards
// our own. With the ball beyond x -32, posts 1 to 5 take a fixed direction; in the other cases the
// player looks at the ball.
float Positioning::getFinalAngle(Point target) const
{
    const Body& body = worldModel->getBody();
    const Point ball = worldModel->getBall().getPos().asPoint();
    const unsigned int post = body.getPostNum();
    const float towardsBall = Vector(Point(ball.x - body.getPos().getX(),
                                           ball.y - body.getPos().getY()))
                                  .getDirection();
    if (post >= 1 && post <= 5 && ball.x > -32.0f)
    {
        // The backs face across the field, towards the ball's side.
        float angle = ball.y > target.y ? 90.0f : -90.0f;
        // For post 4 a ball at y -5 gives 180, one at 20 gives 135, which looks back and to its
        // own side, and one between 0 and 15 keeps the 90 or -90 chosen above. Post 3 mirrors
        // this.
        if (post == 4)
        {
            if (ball.y < 0.0f)
                angle = 180.0f;
            if (ball.y > 15.0f)
                angle = 135.0f;
        }
        else if (post == 3)
        {
            if (ball.y > 0.0f)
                angle = 180.0f;
            if (ball.y < -15.0f)
                angle = -135.0f;
        }
        else if (post == 5)
        {
            if (ball.y < 12.0f)
                angle = 180.0f;
        }
        else if (post == 2)
        {
            if (ball.y > -12.0f)
                angle = 180.0f;
        }
        return angle;
    }
    return towardsBall;
}

// Builds the command that leads to `target`, or to a place of its own at some restarts, and passes
// its ownership to the caller. Only open play uses the power limit and the final angle; in the
// other modes the path also keeps out of a forbidden area around the ball or goal.
std::unique_ptr<Command> Positioning::getPositioningCommand(Point target) const
{
    const Body& body = worldModel->getBody();
    const Point ball = worldModel->getBall().getPos().asPoint();
    const PlayMode playMode = worldModel->getPlayMode();
    const VirtualPlayMode virtualMode = worldModel->getVirtualPlayMode();
    const float power = getDashPowerCap(target);

    if (playMode == PLAY_ON)
    {
        DashNormalGotoPoint go(AT_NONE, target, 1.5f, body, getFinalAngle(target), power,
                               DashNormalGotoPoint::Hold::WHEN_FACING);
        return std::unique_ptr<Command>(go.getCommand());
    }

    LogStream& log = *logger.mainLog;
    log << "Positioning NPO " << std::endl;
    // Built in place: no allocation on the cycle's path.
    std::optional<ForbiddenAreaGotoPoint> go;
    if (playMode == OFFSIDE)
    {
        log << "Positioning  NPO Offside NPOX" << std::endl;
        go.emplace(AT_NONE, target, ball, 9.15f, body, true);
    }
    else if (playMode == GOAL_KICK_OPP)
    {
        log << "Positioning  NPO GoalKickOpp NPOX" << std::endl;
        // The area to avoid is bounded by x 36 and y -20 to 20, the opponents' penalty area,
        // instead of a circle around the ball.
        go.emplace(AT_NONE, getOppGoalieKickHome(target), 36.0f, -20.0f, 20.0f, body);
    }
    else if (playMode == BACK_PASS_OPP)
    {
        log << "Positioning  NPO GoalieCatchOpp NPOX" << std::endl;
        go.emplace(AT_NONE, getBackPasPos(), ball, 1.0f, body, false);
    }
    else if (playMode == FREE_KICK_OPP && virtualMode == GOALIE_CATCH_BALL_OPP)
    {
        log << "Positioning  NPO GoalieCatchOpp NPOX" << std::endl;
        go.emplace(AT_NONE, getOppGoalieKickHome(target), ball, 9.15f, body, false);
    }
    else if (playMode == FREE_KICK && virtualMode != GOALIE_CATCH_BALL
             && !worldModel->isBallInTmmCatchable() && std::fabs(ball.y) < 20.0f
             && ball.x < -36.0f)
    {
        log << "Positioning  NPO GoalKickOpp NPOX" << std::endl;
        go.emplace(AT_NONE, getTmmGoalieKickHome(), 36.0f, -20.0f, 20.0f, body);
    }
    else if (playMode == GOAL_KICK || playMode == CATCH_FAULT || virtualMode == GOALIE_CATCH_BALL
             || virtualMode == GOAL_KICK_TAKEN)
    {
        log << "Positioning  NPO Other  NPOX" << std::endl;
        go.emplace(AT_NONE, getTmmGoalieKickHome(), ball, 4.0f, body, false);
    }
    else
    {
        // At their set plays the server keeps us 9.15 m from the ball, pushing back whoever
        // comes nearer: go round that circle, not a 4 m one.
        const bool theirRestart = isOpponentsSetPlay(playMode);
        log << "Positioning  NPO Other  NPOX" << std::endl;
        go.emplace(AT_NONE, target, ball, theirRestart ? 9.15f : 4.0f, body, false);
    }

    std::unique_ptr<Command> result(go->getCommand());
    // Only status 1 together with a command counts as movement; every other outcome goes on to
    // facing the ball.
    if (go->getStatus() == 1 && result)
        return result;
    // At the goal point the agent faces the ball.
    TurnToPoint turn(AT_NONE, ball, body, 5.0f);
    std::unique_ptr<Command> faceBall(turn.getCommand());
    // When no turn is built either, an empty command takes its place, so outside open play the
    // caller does not get null.
    if (!faceBall)
        faceBall = std::make_unique<EmptyCommand>(AT_NONE);
    return faceBall;
}
