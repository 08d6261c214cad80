// The world model: queries (kick and catch, nearest players, field areas, offside and
// defense lines, security and shots).

#include "worldmodel/WorldModel.h"

#include "foundation/Basics.h"
#include "worldmodel/Body.h"
#include "worldmodel/KickModel.h"
#include "worldmodel/SecurityJudge.h"
#include "worldmodel/TeamLines.h"
#include "worldmodel/SituationJudge.h"

namespace
{
// Goalkeepers weigh this much when opponents are counted up to a line.
constexpr int GOALIE_WEIGHT = 3;
// Field half-length and half-width (metres), and the wider box of isBallInField.
constexpr float FIELD_HALF_LENGTH = 52.5f;
constexpr float FIELD_HALF_WIDTH = 34.0f;
// This box reaches half a metre past the lines on each side, so isBallInField and
// getBallOutDistance can disagree near them: a ball at x = 52.8 is still in the field for the
// first, yet 0.3 m out for the second.
constexpr float BALL_IN_FIELD_X = 53.0f;
constexpr float BALL_IN_FIELD_Y = 34.5f;
// Shoot areas (metres).
constexpr float OPP_SHOOT_AREA_X = 30.0f;
// The two shoot areas are not mirror images: ours starts 32.5 m from our goal line (52.5 - 20),
// theirs only 22.5 m from the other (52.5 - 30).
constexpr float OUR_SHOOT_AREA_X = -20.0f;
constexpr float SHOOT_AREA_HALF_WIDTH = 25.0f;
} // namespace

// The kick queries hand the model's current ball and body to KickModel on each call, so an answer
// applies to the state at that moment and not to a later cycle.
double WorldModel::getKickRand(double power) const
{
    return KickModel::getKickRand(*ball, *body, power);
}

double WorldModel::getKickEffPower(double power) const
{
    return KickModel::getKickEffPower(*ball, *body, power);
}

double WorldModel::getBodyMaxKickAccle() const
{
    return KickModel::getBodyMaxKickAccle(*ball, *body);
}

bool WorldModel::isBallKickable() const
{
    return KickModel::isBallKickable(*ball, *body, ball->getSize());
}

// Judges a ball other than the model's own, against the body where it stands now. The size still
// comes from the model's own ball, not from `other`.
bool WorldModel::isBallKickable(const Ball& other) const
{
    return KickModel::isBallKickable(other, *body, ball->getSize());
}

bool WorldModel::isBallCatchable() const
{
    return KickModel::isBallCatchable(*ball, *body);
}

bool WorldModel::isBallCatchable(const Ball& other) const
{
    return KickModel::isBallCatchable(other, *body);
}

// The teammate and opponent forms pass the whole model instead of the body, because the answer
// depends on the other players it holds.
bool WorldModel::isBallInTmmKickable() const
{
    return KickModel::isBallInTmmKickable(*this, *ball);
}

bool WorldModel::isBallInTmmKickable(const Ball& other) const
{
    return KickModel::isBallInTmmKickable(*this, other);
}

bool WorldModel::isBallInTmmCatchable() const
{
    return KickModel::isBallInTmmCatchable(*this, *ball);
}

bool WorldModel::isBallInTmmCatchable(const Ball& other) const
{
    return KickModel::isBallInTmmCatchable(*this, other);
}

bool WorldModel::isBallInOppKickable() const
{
    return KickModel::isBallInOppKickable(*this, *ball);
}

bool WorldModel::isBallInOppKickable(const Ball& other) const
{
    return KickModel::isBallInOppKickable(*this, other);
}

const Player* WorldModel::getBallOwner() const
{
    return SituationJudge::getBallOwner(*this);
}

// Gives 1 when our side has the penalty on the field, 2 when the opponents have it, and 0
// otherwise. parseRefereeHear sets the mode: "penalty_onfield_l" gives 1 if we play on the left
// and 2 if on the right. Later calls such as a miss or a score replace the virtual mode, and the
// answer returns to 0.
int WorldModel::checkPlayModeForPenalty() const
{
    if (virtualPlayMode == PENALTY_ONFIELD)
        return 1;
    if (virtualPlayMode == PENALTY_ONFIELD_OPP)
        return 2;
    return 0;
}

// ---------------------------------------------------------------------------------------
// Nearest-player queries

namespace
{

// The nearest of `count` players by `distanceOf` among those `accept` takes, scanned in
// uniform-number order so that the first of equally near players wins; null when none.
template <class PlayerAt, class Accept, class DistanceOf>
const Player* nearestPlayer(unsigned int count, PlayerAt playerAt, Accept accept,
                            DistanceOf distanceOf)
{
    // Null also means that no candidate has been taken yet, so the starting 0 in `best` is never
    // compared with a real distance.
    const Player* nearest = nullptr;
    float best = 0.0f;
    for (unsigned int i = 0; i < count; ++i)
    {
        const Player& player = playerAt(i);
        // Validity is tested before `accept`, so a filter that reads the player's position is
        // asked only about valid players.
        if (!player.isValid() || !accept(i))
            continue;
        const float distance = distanceOf(player);
        if (nearest == nullptr || distance < best)
        {
            nearest = &player;
            best = distance;
        }
    }
    return nearest;
}

// Filter for queries without a condition of their own; nearestPlayer still leaves out invalid
// players.
bool anyPlayer(unsigned int) { return true; }

} // namespace

// Once replaceBodyInPlayersList has moved the body into its slot, the scan covers our own player
// too, so the answer may be ourselves.
const Player* WorldModel::getNearestTmmToPoint(const Point& point) const
{
    const Player* nearest = nearestPlayer(
        TEAM_SIZE, [this](unsigned int i) -> const Player& { return fullPlayer(TI_TMM, i); },
        anyPlayer, [&point](const Player& player) { return player.getDistance(point); });
    // With no valid teammate the body stands in, unlike the opponent queries, which return null.
    return nearest != nullptr ? nearest : body;
}

const Player* WorldModel::getNearestTmmToBall() const
{
    return getNearestTmmToPoint(ball->getPos());
}

// Returns null when no opponent is valid, so callers must test the result before using it.
const Player* WorldModel::getNearestOppToPoint(const Point& point) const
{
    return nearestPlayer(
        TEAM_SIZE, [this](unsigned int i) -> const Player& { return fullPlayer(TI_OPP, i); },
        anyPlayer, [&point](const Player& player) { return player.getDistance(point); });
}

const Player* WorldModel::getNearestOppToBall() const
{
    return nearestPlayer(
        TEAM_SIZE, [this](unsigned int i) -> const Player& { return fullPlayer(TI_OPP, i); },
        anyPlayer, [this](const Player& player) { return player.getDistance(*ball); });
}

// A candidate must be named in `in` and not in `out`; a number in both is left out. There is no
// fall-back to the body here: null means that no valid teammate passed both lists.
const Player* WorldModel::getNearestTmmToPointFromList(const Point& point, const std::string& in,
                                                       const std::string& out) const
{
    return nearestPlayer(
        TEAM_SIZE, [this](unsigned int i) -> const Player& { return fullPlayer(TI_TMM, i); },
        [&in, &out](unsigned int i) {
            // The lists hold uniform numbers, which start at 1, while the slots start at 0.
            return Basics::isInPlayers(i + 1, in.c_str()) &&
                   !Basics::isInPlayers(i + 1, out.c_str());
        },
        [&point](const Player& player) { return player.getDistance(point); });
}

// Treats the line as the stretch between its two defining points: an opponent for whom isInBetween
// fails is passed over, however close to the line it is. Null when none qualifies.
const Player* WorldModel::getNearestOppToLine(const Line& line) const
{
    return nearestPlayer(
        TEAM_SIZE, [this](unsigned int i) -> const Player& { return fullPlayer(TI_OPP, i); },
        [this, &line](unsigned int i) {
            const Point pos = fullPlayer(TI_OPP, i).getPos();
            return line.isInBetween(pos, line.getFirstPoint(), line.getSecondPoint());
        },
        [&line](const Player& player) { return line.getPointDist(player.getPos()); });
}

// A weighted sum, not a head count: two field players and the goalkeeper at or behind `x` give 1 +
// 1 + 3 = 5. An opponent exactly on `x` is counted.
int WorldModel::getOppPlayersBeforeLine(float x) const
{
    int count = 0;
    const auto add = [&count, x](const Player& player) {
        if (player.isValid() && player.getPos().getX() <= x)
            count += player.isGoalie() ? GOALIE_WEIGHT : 1;
    };
    for (unsigned int i = 0; i < TEAM_SIZE; ++i)
        add(fullPlayer(TI_OPP, i));
    // Half players are kept per team, so the opponents' ones can be added. Quarter players are
    // stored without a team and stay out of the sum.
    for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM; ++i)
        add(halfPlayer(TI_OPP, i));
    return count;
}

int WorldModel::getOppPlayersBetweenLines(float x1, float x2) const
{
    return getOppPlayersBeforeLine(x2) - getOppPlayersBeforeLine(x1);
}

// Straight-line distance from the point to the field's rectangle, zero inside it and on its lines.
// Past a corner both parts count: (55.5, 38) is 3 m and 4 m out, which gives 5.
float WorldModel::getOutDistance(const Point& point)
{
    float dx = 0.0f;
    if (point.x < -FIELD_HALF_LENGTH)
        dx = -FIELD_HALF_LENGTH - point.x;
    else if (point.x > FIELD_HALF_LENGTH)
        dx = point.x - FIELD_HALF_LENGTH;
    float dy = 0.0f;
    if (point.y < -FIELD_HALF_WIDTH)
        dy = -FIELD_HALF_WIDTH - point.y;
    else if (point.y > FIELD_HALF_WIDTH)
        dy = point.y - FIELD_HALF_WIDTH;
    return static_cast<float>(std::hypot(static_cast<double>(dx), static_cast<double>(dy)));
}

float WorldModel::getBallOutDistance() const
{
    return getOutDistance(ball->getPos());
}

// The bounds are strict, so a player at exactly x = 30 is outside. There is no upper limit on x: a
// player behind the goal line still counts if its y fits.
bool WorldModel::isPlayerInOppShootArea(const Player& player)
{
    const Vector& pos = player.getPos();
    return pos.getX() > OPP_SHOOT_AREA_X && pos.getY() > -SHOOT_AREA_HALF_WIDTH &&
           pos.getY() < SHOOT_AREA_HALF_WIDTH;
}

bool WorldModel::isPlayerInOurShootArea(const Player& player)
{
    const Vector& pos = player.getPos();
    return pos.getX() < OUR_SHOOT_AREA_X && pos.getY() > -SHOOT_AREA_HALF_WIDTH &&
           pos.getY() < SHOOT_AREA_HALF_WIDTH;
}

bool WorldModel::isPlayerInOppField(const Player& player)
{
    return player.getPos().getX() > 0.0f;
}

// The halfway line belongs to our half: x = 0 is accepted here and refused by isPlayerInOppField,
// so no player is in both halves.
bool WorldModel::isPlayerInOurField(const Player& player)
{
    return player.getPos().getX() <= 0.0f;
}

// Needs only the ball it is given and no model state, so it also serves for balls other than the
// model's own.
bool WorldModel::isBallInField(const Ball& ball)
{
    const Vector& pos = ball.getPos();
    return pos.getX() > -BALL_IN_FIELD_X && pos.getX() < BALL_IN_FIELD_X &&
           pos.getY() > -BALL_IN_FIELD_Y && pos.getY() < BALL_IN_FIELD_Y;
}

bool WorldModel::isBallInField() const
{
    return isBallInField(*ball);
}

// ---------------------------------------------------------------------------------------
// Offside and defense lines; security, shot and widest-angle queries

const Player* WorldModel::getOppGoalie() const
{
    return TeamLines::getOppGoalie(*this);
}

const Player* WorldModel::getTmmGoalie() const
{
    return TeamLines::getTmmGoalie(*this);
}

// The line queries hold no rule of their own; `withBall` goes on unchanged, and a change to how a
// line is drawn belongs in TeamLines.
float WorldModel::getTmmOffsideLine(bool withBall) const
{
    return TeamLines::getTmmOffsideLine(*this, withBall);
}

float WorldModel::getOppOffsideLine(bool withBall) const
{
    return TeamLines::getOppOffsideLine(*this, withBall);
}

float WorldModel::getOppLocalOffLine() const
{
    return TeamLines::getOppLocalOffLine(*this);
}

float WorldModel::getTmmDefenseLine() const
{
    return TeamLines::getTmmDefenseLine(*this);
}

Point WorldModel::getOppDefenseYMax() const
{
    return TeamLines::getOppDefenseYMax(*this);
}

Point WorldModel::getOppDefenseYMin() const
{
    return TeamLines::getOppDefenseYMin(*this);
}

Point WorldModel::getOppDefenseMedium() const
{
    return TeamLines::getOppDefenseMedium(*this);
}

// Judges the ball passed in, not the model's own, against the players the model holds now.
bool WorldModel::isOppBallShooted(const Ball& shotBall) const
{
    return SecurityJudge::isOppBallShooted(*this, shotBall);
}

// `where` is passed on by reference and not set here, so its value after the call is whatever
// SecurityJudge leaves in it.
bool WorldModel::isOppBallShootedToTir(const Ball& shotBall, float upperY, float lowerY,
                                       Point& where) const
{
    return SecurityJudge::isOppBallShootedToTir(*this, shotBall, upperY, lowerY, where);
}

float WorldModel::getSecurityStatus(const Player& player, float a, float b) const
{
    return SecurityJudge::getSecurityStatus(*this, player, a, b);
}

float WorldModel::getPathSecurityStatus(const Player& player, Point target, float weight) const
{
    return SecurityJudge::getPathSecurityStatus(*this, player, target, weight);
}

// `gapAngle` is handed on without a null test here, so SecurityJudge decides what a null pointer
// means.
float WorldModel::getDirectionOfWidestAngle(Point origin, float lowDir, float highDir,
                                            float* gapAngle, double maxDist) const
{
    return SecurityJudge::getDirectionOfWidestAngle(*this, origin, lowDir, highDir, gapAngle,
                                                    maxDist);
}
