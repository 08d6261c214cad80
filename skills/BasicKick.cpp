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

void BasicKick::takeOver(BasicKick& inner)
{
    command.reset(inner.getCommand());
    possible = inner.possible;
    trajVec = inner.trajVec;
}
