#ifndef WORLDMODEL_PREDICTOR_H
#define WORLDMODEL_PREDICTOR_H

#include "foundation/Point.h"

class Command;
class Player;
class Vector;
class WorldModel;

// Predictions over the world model's present state: the ball after the agent's kick, the
// speed a ball needs to travel a distance, and the cycles a player needs to reach a point.
class Predictor
{
public:
    // Cycle estimate of a player that cannot get anywhere (no speed, no decay).
    static constexpr int CANNOT_REACH = 65278;

    // `worldModel` is read, not owned; it may be set later with setWorldModel.
    explicit Predictor(const WorldModel* worldModel) : worldModel(worldModel) {}
    void setWorldModel(const WorldModel* model) { worldModel = model; }
    const WorldModel* getWorldModel() const { return worldModel; }

    // Ball acceleration per unit of kick power now, from the ball's place at the body.
    float predictActualKickPowerRate() const;
    // Kick power that gives the ball `speed` (metres per cycle) now.
    float predictKickPowerForSpeed(float speed) const;
    // Speed that decays to endSpeed after `cycles` cycles; a negative decay means the ball's.
    float predictFirstSpeedFromEndSpeed(float endSpeed, float cycles, float decay) const;
    // First speed with which the ball covers `distance` metres and arrives with endSpeed.
    float predictKickSpeedToTravel(float distance, float endSpeed) const;
    // Quick estimate of the cycles the player needs to reach the point.
    int predictNrCycleToPoint(const Player& player, Point point) const;
    // The same by simulating full-power dashes.
    int predictRealNrCycleToPoint(const Player& player, Point point) const;
    // The ball one cycle after the agent's kick (pos) and its velocity right after the kick
    // (vel); false, writing nothing, for anything but a kick within the moment limits.
    bool predictBallInfoAfterCommand(const Command* command, Vector* pos, Vector* vel) const;

private:
    // Cycles added for turning towards the point; backing up counts within backUpDistance.
    static int turnCycles(const Player& player, Point point, float distance, float backUpDistance);

    const WorldModel* worldModel;
};

#endif
