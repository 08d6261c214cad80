#ifndef WORLDMODEL_OBJECT_H
#define WORLDMODEL_OBJECT_H

#include "foundation/Point.h"
#include "foundation/Vector.h"

class Body;
class ConfigGroup;
class SExpression;

// Base of everything the agent sees on the field: current estimate, last see values
// and the motion parameters of its kind (program's frame, metres, degrees, cycles).
class Object
{
public:
    // Marks a see value that the last entry did not contain.
    static constexpr float NO_VALUE = 65278.0f;
    // Position deviation (metres) that means "position not known"; velocity likewise.
    static constexpr float UNKNOWN_POS_DEVIATION = 20.0f;
    static constexpr float UNKNOWN_VEL_DEVIATION = 5.0f;
    // A see entry reporting a distance beyond any field distance (metres) is rejected.
    static constexpr float MAX_SEE_DISTANCE = 200.0f;

    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object() = default;

    // Reads "maxmoment", "minmoment", "maxpower", "minpower", "quantize_step" and
    // "quantize_step_l" once, when the server parameters arrive; a missing one is fatal.
    void setServerParamVars(const ConfigGroup& serverParam);

    // Reads one entry of a see message: (name) distance [direction [distChange dirChange
    // ...]] [marker], at world-model time `time`. The entry is checked whole before
    // anything is stored: fewer than two values, a value that is not a finite number, or a
    // distance outside [0, MAX_SEE_DISTANCE] rejects it and returns false with the object
    // unchanged. A distance of 0 (an object the server rounds to 0) carries no usable
    // distance or direction change, so its changes are taken as absent.
    bool parse(const SExpression& entry, unsigned int time);

    // Marks the object lost: position and velocity deviations to "unknown".
    void kill();
    bool isValid() const { return validPosDeviation < UNKNOWN_POS_DEVIATION; }
    bool isReadyToUpdate() const { return readyToUpdate; }
    void setReadyToUpdate(bool ready) { readyToUpdate = ready; }

    // Distance in metres from the estimated position to p, or to another object's.
    float getDistance(const Point& p) const;
    float getDistance(const Object& other) const;

    float getPosDeviation() const { return posDeviation; }
    float getValidPosDeviation() const { return validPosDeviation; }
    float getVelDeviation() const { return velDeviation; }
    void setPosDeviation(float deviation) { posDeviation = deviation; }
    void setValidPosDeviation(float deviation) { validPosDeviation = deviation; }
    void setVelDeviation(float deviation) { velDeviation = deviation; }

    // seeTime of the last sighting nearer than the near distance; 0 when the last was not.
    unsigned int getLastNearSeeTime() const { return lastNearSeeTime; }
    const Vector& getLastNearAbsVec() const { return lastNearAbsVec; }

    float getSeeDistance() const { return seeDistance; }
    float getSeeDirection() const { return seeDirection; }
    float getSeeDistChange() const { return seeDistChange; }
    float getSeeDirChange() const { return seeDirChange; }
    void setSeeDistance(float distance) { seeDistance = distance; }
    void setSeeDirection(float direction) { seeDirection = direction; }
    void setSeeDistChange(float change) { seeDistChange = change; }
    void setSeeDirChange(float change) { seeDirChange = change; }

    unsigned int getSeeTime() const { return seeTime; }
    unsigned int getVelSeeTime() const { return velSeeTime; }
    void setSeeTime(unsigned int time) { seeTime = time; }
    void setVelSeeTime(unsigned int time) { velSeeTime = time; }

    const Vector& getPos() const { return pos; }
    const Vector& getVel() const { return vel; }
    const Vector& getAbsVec() const { return absVec; }
    const Vector& getBodyVec() const { return bodyVec; }
    const Vector& getHeadVec() const { return headVec; }
    Vector& setPos() { return pos; }
    Vector& setVel() { return vel; }
    Vector& setAbsVec() { return absVec; }
    Vector& setBodyVec() { return bodyVec; }
    Vector& setHeadVec() { return headVec; }

    float getAccelMax() const { return accelMax; }
    float getDecay() const { return decay; }
    float getRand() const { return rand; }
    float getSize() const { return size; }
    float getSpeedMax() const { return speedMax; }
    void setDecay(float value) { decay = value; }

    float getMaxMoment() const { return maxMoment; }
    float getMinMoment() const { return minMoment; }
    float getMaxPower() const { return maxPower; }
    float getMinPower() const { return minPower; }
    float getQuantizeStep() const { return quantizeStep; }
    float getQuantizeStepL() const { return quantizeStepL; }

    // Helpers for the readers of see entries (the subclasses' parses).
    // The marker atom ("t", "k", "f" or "l") that ends the entry, or '\0' when none does.
    static char entryMarker(const SExpression& entry);
    // Number of values: the elements after the name, less the marker.
    static unsigned int entryValueCount(const SExpression& entry);
    // Value k (0-based, element k + 1) as a finite number; false when it is missing,
    // a list, no number, or not finite.
    static bool entryValue(const SExpression& entry, unsigned int k, float& value);

protected:
    // Recomputes absVec, bodyVec and headVec from pos and the agent's body.
    void updateRelativeVectors(const Body& body);
    // When the last entry carried distance and direction changes: the velocity they give,
    // turned into the global frame, plus the agent's own.
    void updateVelocityBySeeChanges(const Body& body);
    // Velocity of an object seen nearer than `nearDistance` in two consecutive cycles, the
    // second time without changes: its move relative to the agent plus the agent's own
    // move. Only when `permitted` (the caller's own condition) and the agent did not
    // collide. Remembers a near sighting for the next cycle; true when it set the velocity.
    bool updateVelocityByNearSightings(const Body& body, bool permitted, float nearDistance);
    // A fixed landmark after a see that contained it: its known position, the vector from
    // the head given by the see values, and a position deviation growing with the seen
    // distance.
    void updateAsLandmark(const Vector& knownPos);

    bool readyToUpdate = false;   // an entry was parsed from the current see message
    float posDeviation = UNKNOWN_POS_DEVIATION;      // metres
    float validPosDeviation = UNKNOWN_POS_DEVIATION; // metres, for the validity tests
    float velDeviation = UNKNOWN_VEL_DEVIATION;      // metres per cycle
    float seeDistance = 0.0f;     // metres, last entry
    float seeDirection = 0.0f;    // degrees relative to the head, program's frame
    float seeDistChange = 0.0f;   // metres per cycle
    float seeDirChange = 0.0f;    // degrees per cycle, program's frame
    unsigned int seeTime = 0;     // world-model time of the last entry
    unsigned int velSeeTime = 0;  // world-model time the velocity was last observed
    Vector pos{0.0f, 0.0f};       // global position, metres
    Vector vel{0.0f, 0.0f};       // global velocity, metres per cycle
    Vector absVec{0.0f, 0.0f};    // object minus agent, global orientation
    Vector bodyVec{0.0f, 0.0f};   // absVec relative to the agent's body direction
    Vector headVec{0.0f, 0.0f};   // absVec relative to the agent's head direction
    float accelMax = 0.0f;        // metres per cycle squared
    float decay = 0.0f;           // velocity factor per cycle
    float rand = 0.0f;            // motion noise
    float size = 0.0f;            // radius, metres
    float speedMax = 0.0f;        // metres per cycle
    float maxMoment = 0.0f;       // degrees
    float minMoment = 0.0f;       // degrees
    float maxPower = 0.0f;
    float minPower = 0.0f;
    float quantizeStep = 0.0f;    // distance quantisation of moving objects
    float quantizeStepL = 0.0f;   // distance quantisation of landmarks
    unsigned int lastNearSeeTime = 0;  // last near sighting: its seeTime (0: none)
    Vector lastNearAbsVec{0.0f, 0.0f}; // and its absVec
};

#endif
