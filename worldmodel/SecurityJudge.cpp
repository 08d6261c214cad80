#include "worldmodel/SecurityJudge.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/Degree.h"
#include "foundation/Vector.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/Player.h"
#include "worldmodel/WorldModel.h"

namespace
{
constexpr float OWN_GOAL_LINE_X = -52.5f; // metres
// A shot ends in the goal when its roll-out ends beyond this x (metres)...
constexpr float SHOT_END_X = -51.0f;
// ... and for the shot at a stretch of the goal line beyond this one.
constexpr float TIR_END_X = -51.5f;
// The stretch of the goal line is widened by this much on either side (metres).
constexpr float TIR_MARGIN = 1.0f;
// Offsets (metres) below which an opponent counts as level with the player in x or y.
constexpr float LEVEL_OFFSET = 0.05f;
// Extra length (metres) of the path within which identified opponents count, and beyond
// which opponents of known team count.
constexpr float PATH_FULL_EXTRA = 1.0f;
constexpr float PATH_HALF_EXTRA = 4.0f;
// The widest-gap search narrows the sector beside the opponents' goalkeeper when the
// origin lies beyond this x (metres), by this angle from the direction to it (degrees).
constexpr float GOALIE_AREA_X = 26.25f;
constexpr float GOALIE_SHADOW = 33.0f;

// `angle` held within low to high (low wins when the range is empty).
float heldWithin(float angle, float low, float high)
{
    return std::max(std::min(angle, high), low);
}

// Brings an angle measured from the sector's start into [0, 360).
float fromStart(float direction, float start)
{
    float angle = Degree::normalizeAngle(direction - start);
    if (angle < 0.0f)
        angle += 360.0f;
    if (angle > 360.0f)
        angle -= 360.0f;
    return angle;
}
} // namespace

bool SecurityJudge::crossingY(const Ball& ball, float goalLineX, float& y)
{
    const Vector& pos = ball.getPos();
    const Vector& vel = ball.getVel();
    if (vel.getX() == 0.0f)
        return false;
    y = pos.getY() + (goalLineX - pos.getX()) * vel.getY() / vel.getX();
    return true;
}

float SecurityJudge::rollOutX(const WorldModel& worldModel, const Ball& ball)
{
    Ball rolled = ball;
    const Body& body = worldModel.getBody();
    for (unsigned int step = 0;
         step < MAX_ROLL_OUT_STEPS && rolled.getVel().getMagnitude() > ROLL_OUT_END_SPEED; ++step)
        rolled.simulateByDynamics(body, 0, BS_NONE, Ball::FORWARD_SIMULATION);
    return rolled.getPos().getX();
}

bool SecurityJudge::isOppBallShooted(const WorldModel& worldModel, const Ball& ball)
{
    float y = 0.0f;
    if (!crossingY(ball, OWN_GOAL_LINE_X, y) || std::fabs(y) > GOAL_HALF_WIDTH)
        return false;
    const float limit = ball.getPos().getX() < SHOT_END_X ? OWN_GOAL_LINE_X : SHOT_END_X;
    return rollOutX(worldModel, ball) < limit;
}

bool SecurityJudge::isOppBallShootedToTir(const WorldModel& worldModel, const Ball& ball,
                                          float upperY, float lowerY, Point& where)
{
    float y = 0.0f;
    if (!crossingY(ball, OWN_GOAL_LINE_X, y) || y < lowerY - TIR_MARGIN || y > upperY + TIR_MARGIN)
        return false;
    const float limit = ball.getPos().getX() < TIR_END_X ? OWN_GOAL_LINE_X : TIR_END_X;
    if (!(rollOutX(worldModel, ball) < limit))
        return false;
    where = Point(OWN_GOAL_LINE_X, y);
    return true;
}

float SecurityJudge::getSecurityStatus(const WorldModel& worldModel, const Player& player, float a,
                                       float b)
{
    if (!player.isValid())
        return 0.0f;
    float best = NO_THREAT;
    const Vector& pos = player.getPos();
    const auto rate = [&](const Player& opponent, bool identified)
    {
        const float dx = opponent.getPos().getX() - pos.getX();
        const float dy = opponent.getPos().getY() - pos.getY();
        float rating;
        if (std::fabs(dy) < LEVEL_OFFSET)
            rating = std::fabs(2.0f * dx);
        else if (std::fabs(dx) < LEVEL_OFFSET)
            rating = std::fabs(2.0f * dy * b / a);
        else if (identified)
            rating = std::fabs(2.0f * b * dx * dy) *
                     std::sqrt(std::fabs(1.0f / (a * dy) + 1.0f / (b * dx)));
        else
        {
            const float sum = 1.0f / (a * dy) + 1.0f / (a * dx);
            if (sum < 0.0f)
                return;
            rating = std::fabs(2.0f * b * dx * dy) * std::sqrt(sum);
        }
        if (rating < best)
            best = rating;
    };
    for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
    {
        const Player& opponent = worldModel.getFullPlayer(TI_OPP, i);
        if (opponent.isValid())
            rate(opponent, true);
    }
    for (unsigned int i = 0; i < WorldModel::HALF_PLAYERS_PER_TEAM; ++i)
    {
        const Player& opponent = worldModel.getHalfPlayer(TI_OPP, i);
        if (opponent.isValid())
            rate(opponent, false);
    }
    return best;
}

float SecurityJudge::getPathSecurityStatus(const WorldModel& worldModel, const Player& player,
                                           Point target, float weight)
{
    const Vector& from = player.getPos();
    const Vector path = Vector(target) - from;
    const float pathDir = Degree::absoluteAngle(path.getDirection());
    const float length = path.getMagnitude();
    const bool pathUp = Degree::normalizeAngle(pathDir) >= 0.0f;
    const bool pathDown = Degree::normalizeAngle(pathDir) <= 0.0f;

    float best = NO_THREAT;
    // An opponent on the weighted side of the path counts `weight` times more near it.
    const auto rate = [&](float alpha, float direction)
    {
        const float r = alpha * static_cast<float>(Degree::DEG_TO_RAD);
        float value = r;
        if ((direction < pathDir && pathUp) || (direction > pathDir && pathDown))
            value = (weight - 1.0f) * r * (std::sin(r) + 1.0f) + r;
        if (value < best)
            best = value;
    };
    for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
    {
        const Player& opponent = worldModel.getFullPlayer(TI_OPP, i);
        if (!opponent.isValid())
            continue;
        const Vector toOpponent = opponent.getPos() - from;
        if (toOpponent.getMagnitude() > length + PATH_FULL_EXTRA)
            continue;
        const float direction = toOpponent.getDirection();
        rate(Degree::absoluteAngle(std::fabs(pathDir - Degree::absoluteAngle(direction))),
             direction);
    }
    for (unsigned int i = 0; i < WorldModel::HALF_PLAYERS_PER_TEAM; ++i)
    {
        const Player& opponent = worldModel.getHalfPlayer(TI_OPP, i);
        if (!opponent.isValid())
            continue;
        const Vector toOpponent = opponent.getPos() - from;
        if (toOpponent.getMagnitude() < length + PATH_HALF_EXTRA)
            continue;
        const float direction = toOpponent.getDirection();
        rate(Degree::absoluteAngle(pathDir - direction), direction);
    }
    return best;
}

float SecurityJudge::getDirectionOfWidestAngle(const WorldModel& worldModel, Point origin,
                                               float lowDir, float highDir, float* gapAngle,
                                               double maxDist)
{
    // Directions to the near opponents; at most the 11 identified ones.
    std::array<float, WorldModel::TEAM_SIZE> directions{};
    unsigned int count = 0;
    const Player* goalie = nullptr;
    const Vector start(origin);
    for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
    {
        const Player& opponent = worldModel.getFullPlayer(TI_OPP, i);
        if (!opponent.isValid() || !opponent.isAlive())
            continue;
        if (opponent.isGoalie())
            goalie = &opponent;
        const Vector toOpponent = opponent.getPos() - start;
        if (static_cast<double>(toOpponent.getMagnitude()) < maxDist)
            directions[count++] = toOpponent.getDirection();
    }
    if (count == 0)
        return NO_DIRECTION;
    std::sort(directions.begin(), directions.begin() + count);

    // Near their goal, the goalkeeper covers the side of the sector towards it.
    if (origin.x > GOALIE_AREA_X && goalie != nullptr &&
        static_cast<double>(goalie->getDistance(origin)) < maxDist)
    {
        const float toGoalie = (goalie->getPos() - start).getDirection();
        if (origin.y > 0.0f)
            highDir = heldWithin(Degree::normalizeAngle(toGoalie - GOALIE_SHADOW), lowDir, highDir);
        else
            lowDir = heldWithin(Degree::normalizeAngle(toGoalie + GOALIE_SHADOW), lowDir, highDir);
    }

    // The sector reaches out to the nearest opponent direction at each end.
    float nearLow = std::fabs(directions[0] - lowDir);
    float nearHigh = std::fabs(directions[0] - highDir);
    for (unsigned int i = 1; i < count; ++i)
    {
        nearLow = std::min(nearLow, std::fabs(directions[i] - lowDir));
        nearHigh = std::min(nearHigh, std::fabs(directions[i] - highDir));
    }
    const float sectorStart = lowDir - nearLow;
    const float sectorEnd = highDir + nearHigh;

    // Angles from the sector's start: the start, the opponents inside, the end.
    std::array<float, WorldModel::TEAM_SIZE + 2> angles{};
    unsigned int angleCount = 0;
    angles[angleCount++] = 0.0f;
    for (unsigned int i = 0; i < count; ++i)
        if (directions[i] > lowDir && directions[i] < highDir)
            angles[angleCount++] = fromStart(directions[i], sectorStart);
    angles[angleCount++] = fromStart(sectorEnd, sectorStart);
    std::sort(angles.begin(), angles.begin() + angleCount);

    float widest = Degree::normalizeAngle((angles[1] - angles[0]) * 0.5f);
    float lower = angles[0];
    for (unsigned int i = 1; i + 1 < angleCount; ++i)
    {
        const float half = Degree::normalizeAngle((angles[i + 1] - angles[i]) * 0.5f);
        if (half > widest)
        {
            widest = half;
            lower = angles[i];
        }
    }
    if (gapAngle != nullptr)
        *gapAngle = widest;
    return Degree::normalizeAngle(widest + lower + sectorStart);
}
