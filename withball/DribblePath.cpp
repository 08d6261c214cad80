/*
 * Picks the best way ahead from a freely chosen begin point. A fan of directions in 10 degree
 * steps starts at the bearing from the begin point to the current target; each direction is
 * weighed by the opponents near it and by its turn away from the first, and the target then moves
 * along the winner. Begin point and parameters have to be set before weighing. As the target is
 * both input and result, asking for a weight can re-aim the next fan.
 */
#include "withball/DribblePath.h"

#include <algorithm>
#include <cmath>

#include "foundation/Degree.h"
#include "foundation/Vector.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Player.h"
#include "worldmodel/WorldModel.h"

namespace
{

// How far ahead (metres) the target moves in its best direction.
constexpr float TARGET_STEP = 10.0f;

} // namespace

DribblePath::DribblePath(const WorldModel* worldModel) : worldModel(worldModel)
{
}

void DribblePath::setDefaultTarget()
{
    nearFlag = 0.0f;
    const Vector& ball = worldModel->getBall().getPos();
    target = Point(51.0f, ball.getX() < 42.0f ? ball.getY() : 0.0f);
}

void DribblePath::setDefaultParams()
{
    setPathParams(36, 12.0f, 1.6f, 8.0f, 0.25f);
}

void DribblePath::setPathParams(int dirCount, float corridor, float angle, float crowd,
                                float width)
{
    setDefaultTarget();
    count = std::min(std::max(dirCount, 0), MAX_DIRS);
    corridorLength = corridor;
    angleFactor = angle;
    crowdFactor = crowd;
    widthRatio = width;
}

void DribblePath::setCraudWeight(int i)
{
    if (i < 0 || i >= count)
        return;
    const WorldModel& wm = *worldModel;
    // Turning by this axis lays the weighed direction on the positive y axis, so that y is the
    // distance ahead and x the offset to the side.
    const float axis = Degree::normalizeAngle(directions[i] - 90.0f);
    float worst = 0.0f;
    auto weigh = [&](const Player& player) {
        const Vector rel = player.getPos() - Vector(beginPoint);
        const float d = rel.getMagnitude();
        Vector v;
        v.setAsPolar(d, Degree::normalizeAngle(rel.getDirection() - axis));
        if (d < 1.2f * corridorLength)
            nearFlag = 1.0f;
        const float side = std::fabs(v.getX());
        if (v.getY() > 0.0f && v.getY() <= corridorLength && side <= widthRatio * corridorLength)
        {
            // With corridor 12 and ratio 0.25, an opponent 4 m ahead and 1 m aside gives 1/3 * (1
            // - 4) = -1. Being nearer than 5 m scales it by 1.5 to -1.5, and the crowd factor 8
            // makes it -12.
            float w = (side / corridorLength / widthRatio) * (side - v.getY());
            if (d < 5.0f)
                w *= std::max(1.5f, 5.0f - d);
            // The worst single opponent decides; costs are not summed.
            worst = std::min(worst, std::min(w, 0.0f));
        }
    };
    for (unsigned int k = 0; k < WorldModel::TEAM_SIZE; ++k)
        if (wm.getFullPlayer(TI_OPP, k).isValid())
            weigh(wm.getFullPlayer(TI_OPP, k));
    for (unsigned int k = 0; k < WorldModel::HALF_PLAYERS_PER_TEAM; ++k)
        if (wm.getHalfPlayer(TI_OPP, k).isValid())
            weigh(wm.getHalfPlayer(TI_OPP, k));
    for (unsigned int k = 0; k < WorldModel::QUARTER_PLAYER_COUNT; ++k)
        if (wm.getQuarterPlayer(k).isAlive())
            weigh(wm.getQuarterPlayer(k));
    weights[i] += worst * crowdFactor;
}

void DribblePath::setAngleWeight(int i)
{
    if (i < 0 || i >= count)
        return;
    // Needs directions[0] filled first. With factor 1.6 the bonus falls from 1.44 straight on to
    // 0.72 at 90 degrees and 0 at 180.
    const float r = Degree::normalizeAngle(directions[i] - directions[0]);
    weights[i] += (180.0f - std::fabs(r)) / 30.0f * 0.15f * angleFactor;
}

void DribblePath::setTargetWeight(int i)
{
    setCraudWeight(i);
    setAngleWeight(i);
}

void DribblePath::setDribbleTarget()
{
    if (count <= 0)
        return;
    const Vector& ball = worldModel->getBall().getPos();
    const float start = Vector(target.x - beginPoint.x, target.y - beginPoint.y).getDirection();
    // Weighed afresh: the weights of an earlier call do not add up.
    weights.fill(0.0f);
    for (int i = 0; i < count; ++i)
    {
        directions[i] = Degree::normalizeAngle(start + 10.0f * static_cast<float>(i));
        setTargetWeight(i);
    }
    // Ways over a side line (from the begin point) or the goal line (from the ball).
    for (int i = 0; i < count; ++i)
    {
        // The 1000 is subtracted, not used to drop the direction, so a best index still exists
        // when all are barred.
        const float dir = directions[i];
        if (beginPoint.y >= 31.0f && (dir > 0.0f || (beginPoint.y >= 32.0f && dir == 0.0f)))
            weights[i] -= 1000.0f;
        if (beginPoint.y <= -31.0f && (dir < 0.0f || (beginPoint.y <= -32.0f && dir == 0.0f)))
            weights[i] -= 1000.0f;
        if (ball.getX() >= 50.0f &&
            (std::fabs(dir) < 90.0f || (ball.getX() >= 51.0f && std::fabs(dir) == 90.0f)))
            weights[i] -= 1000.0f;
    }
    // The strict comparison leaves a tie to the lower index.
    bestIndex = 0;
    for (int i = 1; i < count; ++i)
        if (weights[i] > weights[bestIndex])
            bestIndex = i;
    Vector step;
    step.setAsPolar(TARGET_STEP, directions[bestIndex]);
    target = Point(beginPoint.x + step.getX(), beginPoint.y + step.getY());
}

float DribblePath::getTargetWeight(int i)
{
    setDribbleTarget();
    return i >= 0 && i < count ? weights[i] : 0.0f;
}

float DribblePath::getBestTargetWeight()
{
    setDribbleTarget();
    return count > 0 ? weights[bestIndex] : 0.0f;
}
