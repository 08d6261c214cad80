#include "worldmodel/KickModel.h"

#include <algorithm>
#include <cmath>

#include "foundation/Geometry.h"
#include "foundation/VecPosition.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/WorldModel.h"

namespace
{
// Below this (metres) an offset has no direction.
constexpr double NO_DIRECTION_OFFSET = 0.0001;
// Ball speed (metres per cycle) at which the speed part of the kick noise is full.
constexpr double KICK_RAND_SPEED = 2.82;

// Direction in degrees of (x, y); 0 for an offset too small to have one.
double directionOf(double x, double y)
{
    if (std::fabs(x) < NO_DIRECTION_OFFSET && std::fabs(y) < NO_DIRECTION_OFFSET)
        return 0.0;
    return std::atan2(y, x) * 180.0 / PI;
}

// The ball relative to the agent: distance (metres) and direction off the body (degrees,
// -180 to 180).
void ballOffset(const Ball& ball, const Body& body, double& distance, double& angle)
{
    const double x = static_cast<double>(ball.getPos().getX()) - body.getPos().getX();
    const double y = static_cast<double>(ball.getPos().getY()) - body.getPos().getY();
    distance = std::hypot(x, y);
    angle = VecPosition::normalizeAngle(directionOf(x, y) - body.getBodyDir());
}

// The part of a kick's power that reaches the ball from this offset.
double effectiveRate(const Body& body, double distance, double angle)
{
    return 1.0 - 0.25 * std::fabs(angle) / 180.0 -
           0.25 * (distance - KickModel::PLAYER_SIZE - KickModel::BALL_SIZE) /
               body.getKickableMargin();
}

constexpr unsigned int FULL_PLAYERS = 11;
constexpr unsigned int HALF_PLAYERS = 20;

// Whether a valid player of `team` (full table, then half table), other than the agent,
// lies within `reach` metres of the ball.
bool anyWithin(const WorldModel& worldModel, TeamId team, const Ball& ball, float reach)
{
    const Point ballPos = ball.getPos().asPoint();
    for (unsigned int i = 0; i < FULL_PLAYERS; ++i)
    {
        const Player& player = worldModel.getFullPlayer(team, i);
        if (!player.isBody() && player.isValid() && player.getDistance(ballPos) <= reach)
            return true;
    }
    for (unsigned int i = 0; i < HALF_PLAYERS; ++i)
    {
        const Player& player = worldModel.getHalfPlayer(team, i);
        if (!player.isBody() && player.isValid() && player.getDistance(ballPos) <= reach)
            return true;
    }
    return false;
}
} // namespace

double KickModel::getKickRand(const Ball& ball, const Body& body, double power)
{
    double distance = 0.0;
    double angle = 0.0;
    ballOffset(ball, body, distance, angle);
    const double speed = ball.getVel().getMagnitude();
    const double posRate =
        0.5 + 0.25 * (std::fabs(angle) / 180.0 +
                      (distance - PLAYER_SIZE - BALL_SIZE) / body.getKickableMargin());
    const double speedRate = 0.5 + 0.5 * speed / KICK_RAND_SPEED;
    return power / 100.0 * body.getKickRand() * (posRate + speedRate);
}

double KickModel::getKickEffPower(const Ball& ball, const Body& body, double power)
{
    double distance = 0.0;
    double angle = 0.0;
    ballOffset(ball, body, distance, angle);
    return power * body.getKickPowerRate() * effectiveRate(body, distance, angle);
}

double KickModel::getBodyMaxKickAccle(const Ball& ball, const Body& body)
{
    // The ball in the body's frame.
    VecPosition offset(static_cast<double>(ball.getPos().getX()) - body.getPos().getX(),
                       static_cast<double>(ball.getPos().getY()) - body.getPos().getY());
    offset.rotate(-body.getBodyDir());
    const double angle = std::fabs(directionOf(offset.getX(), offset.getY()));
    return body.getKickPowerRate() * 100.0 *
           effectiveRate(body, std::hypot(offset.getX(), offset.getY()), angle);
}

float KickModel::getKickableDistance(const Ball& ball, const Body& body)
{
    return ball.getSize() + body.getKickableMargin() + body.getSize();
}

float KickModel::getSureCatchLength(const Player& player)
{
    return player.getCatchableAreaL() * (2.0f - player.getCatchAreaLStretch());
}

float KickModel::getCatchableDistance(const Player& player)
{
    return static_cast<float>(std::hypot(static_cast<double>(getSureCatchLength(player)),
                                         static_cast<double>(player.getCatchableAreaW()) / 2.0));
}

std::optional<float> KickModel::getCatchDirection(const Ball& ball, const Body& body)
{
    Vector inBodyFrame = ball.getPos() - body.getPos();
    inBodyFrame.rotate(-body.getBodyDir());
    return getCatchDirection(inBodyFrame, getSureCatchLength(body), body.getCatchableAreaW());
}

std::optional<float> KickModel::getCatchDirection(const Vector& ballInBodyFrame, float length,
                                                  float width)
{
    const double r = ballInBodyFrame.getMagnitude();
    const double halfWidth = 0.5 * width;
    if (r < NO_DIRECTION_OFFSET)
        return 0.0f;
    // With the box turned by `offset` degrees off the ball's direction, the ball lies at
    // (r cos offset, r sin offset) in the box: inside when r cos offset <= length and
    // r |sin offset| <= half the width (and cos offset >= 0).
    const double minOffset = r > length ? std::acos(length / r) * 180.0 / PI : 0.0;
    const double maxOffset = r > halfWidth ? std::asin(halfWidth / r) * 180.0 / PI : 90.0;
    if (minOffset > maxOffset)
        return std::nullopt;
    const double bearing = ballInBodyFrame.getDirection();
    auto margin = [&](double direction) {
        const double offset = (bearing - direction) * PI / 180.0;
        const double along = r * std::cos(offset);
        return std::min({along, length - along, halfWidth - r * std::fabs(std::sin(offset))});
    };
    // The legal directions form up to two intervals, one each side of the ball's direction;
    // sample each within the server's angle limit and keep the deepest.
    constexpr int SAMPLES = 32;
    std::optional<float> best;
    double bestMargin = 0.0;
    for (const double side : {1.0, -1.0})
    {
        const double a = bearing - side * minOffset;
        const double b = bearing - side * maxOffset;
        const double low = std::max(std::min(a, b), -static_cast<double>(MAX_CATCH_ANGLE));
        const double high = std::min(std::max(a, b), static_cast<double>(MAX_CATCH_ANGLE));
        if (low > high)
            continue;
        for (int k = 0; k <= SAMPLES; ++k)
        {
            const double direction = low + (high - low) * k / SAMPLES;
            const double m = margin(direction);
            if (!best || m > bestMargin)
            {
                best = static_cast<float>(direction);
                bestMargin = m;
            }
        }
    }
    return best;
}

bool KickModel::isBallKickable(const Ball& ball, const Body& body, float ballSize)
{
    return ball.getAbsVec().getMagnitude() <= ballSize + body.getKickableMargin() + body.getSize();
}

bool KickModel::isBallCatchable(const Ball& ball, const Body& body)
{
    return getCatchDirection(ball, body).has_value();
}

bool KickModel::isBallInTmmKickable(const WorldModel& worldModel, const Ball& ball)
{
    return anyWithin(worldModel, TI_TMM, ball,
                     getKickableDistance(worldModel.getBall(), worldModel.getBody()));
}

bool KickModel::isBallInTmmCatchable(const WorldModel& worldModel, const Ball& ball)
{
    return anyWithin(worldModel, TI_TMM, ball, getCatchableDistance(worldModel.getBody()));
}

bool KickModel::isBallInOppKickable(const WorldModel& worldModel, const Ball& ball)
{
    return anyWithin(worldModel, TI_OPP, ball,
                     getKickableDistance(worldModel.getBall(), worldModel.getBody()));
}
