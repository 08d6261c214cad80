#include "worldmodel/Ball.h"

#include <cmath>

#include "foundation/Assert.h"
#include "foundation/ConfigGroup.h"
#include "foundation/Logger.h"
#include "protocol/KickCommand.h"
#include "protocol/MoveCommand.h"
#include "worldmodel/Body.h"
#include "worldmodel/PossiblePoints.h"

namespace
{
// Deviation growth per cycle (metres, metres per cycle) while the ball moves unobserved
// or is held by someone else.
constexpr float DOUBT_POS_GROWTH = 1.5f;
constexpr float DOUBT_VEL_GROWTH = 0.03f;
// A ball not seen for more than this many cycles is held where it was last estimated.
constexpr unsigned int HOLD_AFTER_CYCLES = 5;
// A heard ball's position deviation in metres per unit of its reported speed.
constexpr float HEARD_POS_DEVIATION_RATE = 0.5f;
// Collision tolerances (metres): mode 1 asks for a clear overlap, mode 2 with a sensed
// collision accepts a gap.
constexpr float CLEAR_OVERLAP = 0.075f;
constexpr float SENSED_COLLISION_GAP = 0.2f;
// A ball that hits the agent bounces back with this factor.
constexpr float COLLISION_BOUNCE = -0.1f;
} // namespace

void Ball::setServerParamVars(const ConfigGroup& serverParam)
{
    Object::setServerParamVars(serverParam);
    accelMax = serverParam["ball_accel_max"].asFloat();
    decay = serverParam["ball_decay"].asFloat();
    rand = serverParam["ball_rand"].asFloat();
    size = serverParam["ball_size"].asFloat();
    speedMax = serverParam["ball_speed_max"].asFloat();
    kickPowerRate = serverParam["kick_power_rate"].asFloat();
    kickRandFactorL = serverParam["kick_rand_factor_l"].asFloat();
    kickRandFactorR = serverParam["kick_rand_factor_r"].asFloat();
    stoppedBallVel = serverParam["stopped_ball_vel"].asFloat();
}

bool Ball::parseFullState(const SExpression& entry, unsigned int time)
{
    float values[4];
    for (unsigned int k = 0; k < 4; ++k)
        if (!entryValue(entry, k, values[k]))
            return false;
    seeDistChange = NO_VALUE;
    seeDirChange = -NO_VALUE;
    seeDirection = -NO_VALUE;
    // The global view is in the server's frame: y is mirrored.
    pos.setAsCartesian(values[0], -values[1]);
    vel.setAsCartesian(values[2], -values[3]);
    posDeviation = 0.0f;
    validPosDeviation = 0.0f;
    seeTime = time;
    return true;
}

void Ball::update(const Body& body)
{
    float deviation = posDeviation;
    pos = possiblePoints.calculateBallPosition(*this, body, deviation, quantizeStep);
    posDeviation = deviation;
    seePosDeviation = posDeviation;
    validPosDeviation = posDeviation;
    updateRelativeVectors(body);
    absoluteUpdate = false;
    updateVelocityBySeeChanges(body);
    // A ball that bounced off the agent moved in a way the two sightings do not show.
    if (updateVelocityByNearSightings(body, !collision, NEAR_DISTANCE))
        *logger.mainLog << "ABVR: executed for the ball." << std::endl;
}

void Ball::virtualUpdate(const Body& body)
{
    if (absoluteUpdate)
        updateRelativeVectors(body);
    else
        pos = body.getPos() + absVec;
}

void Ball::updateByHear(float x, float y, float speed, float direction, const Body& body)
{
    *logger.mainLog << "Ball::updateByHear" << std::endl;
    pos.setAsCartesian(x, y);
    vel.setAsPolar(speed, direction);
    validPosDeviation = 0.0f;
    velDeviation = 0.0f;
    absoluteUpdate = true;
    posDeviation = HEARD_POS_DEVIATION_RATE * std::fabs(vel.getMagnitude());
    updateRelativeVectors(body);
}

void Ball::simulateByAction(const Body& body, const Command* command, bool moveWithAgent)
{
    if (command == nullptr)
        return;
    if (const KickCommand* kick = dynamic_cast<const KickCommand*>(command))
    {
        const float direction = kick->getDirection();
        ASSERT(direction >= body.getMinMoment() && direction <= body.getMaxMoment());
        // The kick loses power with the ball's distance from the body's edge and its angle
        // off the body direction.
        const float gap = bodyVec.getMagnitude() - body.getSize() - size;
        const float rate = 1.0f - 0.25f * gap / body.getKickableMargin() -
                           0.25f * std::fabs(bodyVec.getDirection()) / 180.0f;
        Vector accel;
        accel.setAsPolar(std::fmin(kick->getPower(), body.getMaxPower()) * kickPowerRate * rate,
                         body.getBodyDir() + direction);
        if (accel.getMagnitude() > accelMax)
            accel.setAsPolar(accelMax, accel.getDirection());
        vel += accel;
        if (vel.getMagnitude() > speedMax)
            vel.setAsPolar(speedMax, vel.getDirection());
    }
    else if (const MoveCommand* move = dynamic_cast<const MoveCommand*>(command))
    {
        if (moveWithAgent)
        {
            // The ball keeps its offset from the agent, who is placed at the move target.
            pos.setAsCartesian(move->getX() + absVec.getX(), move->getY() + absVec.getY());
            vel.setAsCartesian(0.0f, 0.0f);
        }
    }
}

void Ball::moveWithDoubt()
{
    pos += vel;
    vel *= decay;
    posDeviation += DOUBT_POS_GROWTH;
    validPosDeviation += DOUBT_POS_GROWTH;
    seePosDeviation += DOUBT_POS_GROWTH;
    velDeviation += DOUBT_VEL_GROWTH;
}

void Ball::hold()
{
    vel *= decay;
    posDeviation += DOUBT_POS_GROWTH;
    validPosDeviation += DOUBT_POS_GROWTH;
    seePosDeviation += DOUBT_POS_GROWTH;
    velDeviation += DOUBT_VEL_GROWTH;
}

void Ball::simulateByDynamics(const Body& body, unsigned int collisionMode, BallStatus status,
                              unsigned int now)
{
    if (now == FORWARD_SIMULATION)
        moveWithDoubt();
    else if (now - seeTime > HOLD_AFTER_CYCLES)
        hold();
    else
        switch (status)
        {
        case BS_NONE:
            moveWithDoubt();
            break;
        case BS_KICKABLE_TMM:
        case BS_KICKABLE_OPP:
        case BS_KICKABLE_TMM_OPP:
            hold();
            break;
        case BS_KICKABLE_BODY:
        case BS_KICKABLE_BODY_TMM:
        case BS_KICKABLE_BODY_OPP:
        case BS_FreeBall:
        case BS_FREE_BALL_TMM:
        case BS_FREE_BALL_OPP:
        case BS_FREE_BALL_BODY:
        case BS_FREE_BALL_TMM_OPP:
        case BS_FREE_BALL_BODY_TMM:
        case BS_FREE_BALL_BODY_OPP:
        {
            // The agent watches this ball: its motion is well known.
            pos += vel;
            vel *= decay;
            const float speed = vel.getMagnitude();
            const float growth = std::fmax(0.3f * speed, 0.3f);
            posDeviation += growth;
            validPosDeviation += growth;
            seePosDeviation += 0.5f * speed + 0.1f;
            velDeviation += 0.01f;
            break;
        }
        }
    posDeviation = std::fmin(posDeviation, UNKNOWN_POS_DEVIATION);
    validPosDeviation = std::fmin(validPosDeviation, UNKNOWN_POS_DEVIATION);
    seePosDeviation = std::fmin(seePosDeviation, UNKNOWN_POS_DEVIATION);
    velDeviation = std::fmin(velDeviation, UNKNOWN_VEL_DEVIATION);
    updateRelativeVectors(body);

    const float touching = body.getSize() + size;
    const float distance = absVec.getMagnitude();
    bool collided = false;
    if (collisionMode == 1)
        collided = distance <= touching - CLEAR_OVERLAP;
    else if (collisionMode == 2)
    {
        const TriAnswer sensed = body.getCollisionStatus();
        if (sensed == TA_YES)
            collided = distance <= touching + SENSED_COLLISION_GAP;
        else if (sensed == TA_UNKNOWN)
            collided = distance <= touching;
    }
    if (collided)
    {
        collision = true;
        *logger.mainLog << "*** Ball Collision ***" << std::endl;
        // Set the ball back along its own motion by the overlap.
        Vector back;
        back.setAsPolar(touching - distance, vel.getDirection());
        pos -= back;
        vel *= COLLISION_BOUNCE;
        updateRelativeVectors(body);
    }
    else
        collision = false;
}
