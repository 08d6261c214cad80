#include "skills/BasicKick.h"

#include <cmath>

#include "foundation/Degree.h"
#include "foundation/Geometry.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"

BasicKick::~BasicKick() = default;

float BasicKick::getPositionFactor(const Body& body, const Ball& ball)
{
    const Vector& relative = ball.getBodyVec();
    const double gap =
        static_cast<double>(relative.getMagnitude()) - body.getSize() - ball.getSize();
    return static_cast<float>(1.0 - 0.25 * gap / body.getKickableMargin() -
                              0.25 * std::fabs(relative.getDirection()) / 180.0);
}

float BasicKick::needKick(float acceleration, const Body& body, const Ball& ball)
{
    return acceleration / getPositionFactor(body, ball);
}

float BasicKick::getKickSpeedToTravel(float distance, float endSpeed, const Ball& ball)
{
    const float decay = ball.getDecay();
    if (static_cast<double>(endSpeed) < 0.0001)
        return static_cast<float>(Geometry::getFirstInfGeomSeries(distance, decay));
    // Cycles in which the speed, growing backwards from the end speed, covers the distance.
    const float growth = 1.0f / decay;
    const float cycles =
        std::rint(static_cast<float>(Geometry::getLengthGeomSeries(endSpeed, growth, distance)));
    return endSpeed * std::pow(growth, cycles);
}

float BasicKick::directionOfMaxPowerKick(float direction, const Body& body, const Ball& ball,
                                         float power)
{
    const float factor = getPositionFactor(body, ball);
    const Vector& vel = ball.getVel();
    const float across = Degree::sin(direction) * vel.getX() - Degree::cos(direction) * vel.getY();
    return Degree::normalizeAngle(
        direction + Degree::arcSin(across / (power * ball.getKickPowerRate() * factor)));
}

std::optional<float> BasicKick::directionOfKickAlong(float direction, float speed,
                                                    const Body& body, const Ball& ball,
                                                    float power)
{
    const float push = power * ball.getKickPowerRate() * getPositionFactor(body, ball);
    // The ball's velocity in the frame of the direction: x along it, y across.
    Vector vel = ball.getVel();
    vel.rotate(-direction);
    const float across = vel.getY();
    if (!(push > 0.0f) || std::fabs(across) > push)
        return std::nullopt;
    // What is left of the push along the direction once the speed across is cancelled.
    const float along = std::sqrt(push * push - across * across);
    const float fastest = vel.getX() + along;
    const float slowest = vel.getX() - along;
    const float faster = directionOfMaxPowerKick(direction, body, ball, power);
    if (speed >= fastest)
    {
        if (fastest < 0.0f)
            return std::nullopt;
        return faster;
    }
    if (speed <= slowest)
        // The same push across, the rest of it against the ball's motion along the direction:
        // the mirror image of the faster kick about the line across the direction.
        return Degree::normalizeAngle(2.0f * direction + 180.0f - faster);
    return std::nullopt;
}

void BasicKick::takeOver(BasicKick& inner)
{
    command.reset(inner.getCommand());
    possible = inner.possible;
    trajVec = inner.trajVec;
}
