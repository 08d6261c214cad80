#ifndef WORLDMODEL_BALL_H
#define WORLDMODEL_BALL_H

#include "foundation/Vector.h"
#include "worldmodel/BallStatus.h"
#include "worldmodel/Object.h"

class Body;
class Command;
class ConfigGroup;
class SExpression;

// The world model's ball: located from sightings, carried forward by the agent's command
// and one cycle of ball physics; a plain value that behaviours copy to look ahead.
class Ball : public Object
{
public:
    // Balls nearer than this (metres) get velocity estimates from consecutive sightings.
    static constexpr float NEAR_DISTANCE = 7.5f;
    // The `now` argument of simulateByDynamics for a forward simulation.
    static constexpr unsigned int FORWARD_SIMULATION = 65535;

    Ball() = default;
    Ball(const Ball&) = default;
    Ball& operator=(const Ball&) = default;
    ~Ball() override = default;

    // Reads the ball's server parameters once, when they arrive; a missing one is fatal.
    void setServerParamVars(const ConfigGroup& serverParam);
    // Position and velocity from a ball of the coach's global view; false (ball unchanged)
    // when the entry lacks any of its four finite numbers.
    bool parseFullState(const SExpression& entry, unsigned int time);
    // After a see in which the ball was seen.
    void update(const Body& body);
    // After a see in which the ball was not seen, while it is valid.
    void virtualUpdate(const Body& body);
    // A teammate's report of position (metres) and velocity (speed, global direction).
    void updateByHear(float x, float y, float speed, float direction, const Body& body);
    // The ball's velocity after the agent's command; `moveWithAgent`: a move carries it.
    void simulateByAction(const Body& body, const Command* command, bool moveWithAgent);
    // One cycle of motion and deviation growth, then the collision test with the agent.
    // collisionMode 0: none, 1: by distance, 2: by the agent's sensed collision; `now` is
    // the world-model time, or FORWARD_SIMULATION.
    void simulateByDynamics(const Body& body, unsigned int collisionMode, BallStatus status,
                            unsigned int now);

    bool isCollision() const { return collision; }
    bool isAbsoluteUpdate() const { return absoluteUpdate; }
    bool isUpdateByHearPermitted() const { return updateByHearPermitted; }
    float getSeePosDeviation() const { return seePosDeviation; }
    float getKickPowerRate() const { return kickPowerRate; }
    float getKickRandFactorL() const { return kickRandFactorL; }
    float getKickRandFactorR() const { return kickRandFactorR; }
    float getStoppedBallVel() const { return stoppedBallVel; }
    void setCollision(bool value) { collision = value; }
    void setAbsoluteUpdate(bool value) { absoluteUpdate = value; }
    void setUpdateByHearPermitted(bool value) { updateByHearPermitted = value; }
    void setSeePosDeviation(float deviation) { seePosDeviation = deviation; }

private:
    // Position moves by the velocity; deviations grow as for a ball nobody controls.
    void moveWithDoubt();
    // Position held, velocity decays; deviations grow as for a ball someone else holds.
    void hold();

    bool collision = false;
    bool absoluteUpdate = false;
    bool updateByHearPermitted = true;
    float seePosDeviation = UNKNOWN_POS_DEVIATION;
    float kickPowerRate = 0.0f;
    float kickRandFactorL = 0.0f;
    float kickRandFactorR = 0.0f;
    float stoppedBallVel = 0.0f;
};

#endif
