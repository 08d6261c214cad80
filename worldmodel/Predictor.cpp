/*
 * Works out kick strengths, ball motion and running times from the world model as it stands at the
 * call, keeping no result between calls. A kick weakens with the ball's angle and gap from the
 * body, and rolling distances are treated as geometric series in the ball's decay. Both
 * running-time estimates return zero for a point already within reach; otherwise they count the
 * cycles for the distance and then add those for turning. Paths that read the world model assert
 * that one has been set.
 */
#include "worldmodel/Predictor.h"

#include <cmath>

#include "foundation/Assert.h"
#include "foundation/Degree.h"
#include "foundation/Geometry.h"
#include "foundation/Vector.h"
#include "protocol/KickCommand.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/WorldModel.h"

namespace
{
// Extra reach (metres) within which a player needs no cycle at all.
constexpr float REACH_SLACK = 0.2f;
// Turn allowance: one cycle from this angle (degrees) on, two from the next.
constexpr float ONE_TURN_ANGLE = 20.0f;
constexpr float TWO_TURNS_ANGLE = 160.0f;
// A quick estimate lets a player back up to a point this near (metres); the simulated one
// this near.
constexpr float QUICK_BACK_UP_DISTANCE = 6.0f;
constexpr float REAL_BACK_UP_DISTANCE = 1.5f;
// The simulated dashes: the speed has settled when it changes less than this (metres per
// cycle) and is at least SETTLED_SPEED; at most MAX_DASHES are simulated.
constexpr float SETTLED_CHANGE = 0.0001f;
constexpr float SETTLED_SPEED = 0.3f;
constexpr int MAX_DASHES = 40;
// Below this end speed (metres per cycle) the ball is taken to stop.
constexpr float STOPPED_SPEED = 0.0001f;

// A cycle count as int; CANNOT_REACH for what is not finite or not below it.
int toCycles(double cycles)
{
    // The negated comparison also catches NaN, for which a plain >= test would be false and the
    // cast below undefined.
    if (!(cycles < static_cast<double>(Predictor::CANNOT_REACH)))
        return Predictor::CANNOT_REACH;
    return static_cast<int>(cycles);
}
} // namespace

float Predictor::predictActualKickPowerRate() const
{
    ASSERT(worldModel != nullptr);
    const Ball& ball = worldModel->getBall();
    const Body& body = worldModel->getBody();
    const Vector& offset = ball.getBodyVec();
    const float gap = offset.getMagnitude() - body.getSize() - ball.getSize();
    // Angle and gap each take off up to a quarter: a ball at 90 degrees with a gap of half the
    // margin gives 1 - 0.125 - 0.125 = 0.75 of the full rate.
    return ball.getKickPowerRate() * (1.0f - 0.25f * std::fabs(offset.getDirection()) / 180.0f -
                                      0.25f * gap / body.getKickableMargin());
}

float Predictor::predictKickPowerForSpeed(float speed) const
{
    // The ball's present velocity is not considered, and the result is not limited to the body's
    // maximum power.
    return speed / predictActualKickPowerRate();
}

float Predictor::predictFirstSpeedFromEndSpeed(float endSpeed, float cycles, float decay) const
{
    // Only this branch reads the world model, so a caller passing its own decay needs none set.
    if (decay < 0.0f)
    {
        ASSERT(worldModel != nullptr);
        decay = worldModel->getBall().getDecay();
    }
    // Undoes the decay cycle by cycle: with decay 0.5, an end speed of 1 after 2 cycles needs a
    // first speed of 4.
    return endSpeed * static_cast<float>(std::pow(1.0 / decay, static_cast<double>(cycles)));
}

float Predictor::predictKickSpeedToTravel(float distance, float endSpeed) const
{
    ASSERT(worldModel != nullptr);
    const double decay = worldModel->getBall().getDecay();
    // A ball that rolls to a stop covers an infinite series, which cannot be built backwards from
    // an end speed near zero.
    if (endSpeed < STOPPED_SPEED)
        return static_cast<float>(Geometry::getFirstInfGeomSeries(distance, decay));
    // Backwards from the end speed the ball grows by 1 / decay per cycle.
    const double cycles =
        std::round(Geometry::getLengthGeomSeries(endSpeed, 1.0 / decay, distance));
    // The exponent is a whole number of cycles, so the distance is met only to the nearest cycle.
    return static_cast<float>(endSpeed * std::pow(1.0 / decay, cycles));
}

int Predictor::turnCycles(const Player& player, Point point, float distance, float backUpDistance)
{
    const Vector& pos = player.getPos();
    const float toPoint = Degree::arcTan2(point.y - pos.getY(), point.x - pos.getX());
    const float fromPoint = Degree::arcTan2(pos.getY() - point.y, pos.getX() - point.x);
    const float forward = std::fabs(Degree::normalizeAngle(toPoint - player.getBodyDir()));
    const float backward = std::fabs(Degree::normalizeAngle(fromPoint - player.getBodyDir()));
    // For a point 3 m straight behind, forward is 180 and backward 0 degrees: the quick estimate
    // backs up and adds nothing, while the simulated one, limited to 1.5 m, turns and adds 2.
    const float angle = (backward < forward && distance <= backUpDistance) ? backward : forward;
    if (angle >= TWO_TURNS_ANGLE)
        return 2;
    if (angle >= ONE_TURN_ANGLE)
        return 1;
    return 0;
}

int Predictor::predictNrCycleToPoint(const Player& player, Point point) const
{
    ASSERT(worldModel != nullptr);
    const Body& body = worldModel->getBody();
    // The agent's own reach, whoever runs.
    const float reach =
        worldModel->getBall().getSize() + body.getKickableMargin() + body.getSize() + REACH_SLACK;
    const float distance = player.getDistance(point);
    if (distance <= reach)
        return 0;
    const float remaining = distance - (player.isGoalie() ? player.getCatchableAreaL() : reach);
    if (!(player.getSpeedMax() > 0.0f))
        return CANNOT_REACH;
    // Part cycles are dropped: 3.9 m at 1 m per cycle counts as 3.
    const int cycles = toCycles(std::trunc(static_cast<double>(remaining / player.getSpeedMax())));
    // Returns before the turn allowance can be added to the sentinel.
    if (cycles >= CANNOT_REACH)
        return CANNOT_REACH;
    return cycles + turnCycles(player, point, distance, QUICK_BACK_UP_DISTANCE);
}

int Predictor::predictRealNrCycleToPoint(const Player& player, Point point) const
{
    ASSERT(worldModel != nullptr);
    const float margin = worldModel->getBody().getKickableMargin();
    const float distance = player.getDistance(point);
    if (distance <= margin + REACH_SLACK)
        return 0;
    float remaining = distance - (player.isGoalie() ? player.getCatchableAreaL() : margin);
    int cycles = 0;
    if (remaining > margin)
    {
        const float decay = player.getDecay();
        const float dashAccel = player.getMaxPower() * player.getDashPowerRate();
        // An impossible earlier speed, so that the settled test cannot pass before one dash has
        // been simulated.
        float prev = -1.0f;
        float cur = player.getVel().getMagnitude();
        for (int i = 0;; ++i)
        {
            // Tested before dash i, so i is the number of dashes already made. A player whose
            // speed settles below SETTLED_SPEED runs on to MAX_DASHES.
            if ((std::fabs(cur - prev) <= SETTLED_CHANGE && cur >= SETTLED_SPEED) || i == MAX_DASHES)
            {
                // Extrapolate at the settled speed per cycle.
                if (!(decay > 0.0f))
                    return CANNOT_REACH;
                // cur is the speed after decay, while the ground covered in a cycle is the speed
                // before it: 0.4 at decay 0.4 means 1 m per cycle.
                const float speed = cur / decay;
                if (!(speed > 0.0f))
                    return CANNOT_REACH;
                const double rest = std::ceil(static_cast<double>((remaining - margin) / speed));
                cycles = toCycles(static_cast<double>(i) + (rest > 0.0 ? rest : 0.0));
                if (cycles >= CANNOT_REACH)
                    return CANNOT_REACH;
                break;
            }
            // Each cycle accelerates, caps the speed, moves by it and only then decays it.
            const float next = std::fmin(cur + dashAccel, player.getSpeedMax());
            remaining = std::fmax(0.0f, remaining - next);
            if (remaining <= margin)
            {
                cycles = i + 1;
                break;
            }
            prev = cur;
            cur = next * decay;
        }
    }
    return cycles + turnCycles(player, point, distance, REAL_BACK_UP_DISTANCE);
}

bool Predictor::predictBallInfoAfterCommand(const Command* command, Vector* pos, Vector* vel) const
{
    if (command == nullptr || (pos == nullptr && vel == nullptr))
        return false;
    const KickCommand* kick = dynamic_cast<const KickCommand*>(command);
    if (kick == nullptr)
        return false;
    ASSERT(worldModel != nullptr);
    const Ball& ball = worldModel->getBall();
    const Body& body = worldModel->getBody();
    const float direction = kick->getDirection();
    // A kick outside the moment limits is refused, not clamped to them.
    if (direction > body.getMaxMoment() || direction < body.getMinMoment())
        return false;

    const Vector& offset = ball.getBodyVec();
    const float gap = offset.getMagnitude() - body.getSize() - ball.getSize();
    const float rate = 1.0f - 0.25f * gap / body.getKickableMargin() -
                       0.25f * std::fabs(offset.getDirection()) / 180.0f;
    Vector accel;
    accel.setAsPolar(std::fmin(kick->getPower(), body.getMaxPower()) * ball.getKickPowerRate() * rate,
                     body.getBodyDir() + direction);
    // Both caps shorten the vector and keep its direction; acceleration is capped before it is
    // added to the ball's velocity.
    if (accel.getMagnitude() > ball.getAccelMax())
        accel.setAsPolar(ball.getAccelMax(), accel.getDirection());
    Vector velocity = ball.getVel() + accel;
    if (velocity.getMagnitude() > ball.getSpeedMax())
        velocity.setAsPolar(ball.getSpeedMax(), velocity.getDirection());
    if (vel != nullptr)
        *vel = velocity;
    // The ball moves by the full velocity, before any decay, which matches the value given in vel.
    if (pos != nullptr)
        *pos = ball.getPos() + velocity;
    return true;
}
