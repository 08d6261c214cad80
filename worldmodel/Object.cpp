#include "worldmodel/Object.h"

#include <cmath>

#include "foundation/ConfigGroup.h"
#include "foundation/SExpression.h"
#include "worldmodel/Body.h"

void Object::setServerParamVars(const ConfigGroup& serverParam)
{
    maxMoment = serverParam["maxmoment"].asFloat();
    minMoment = serverParam["minmoment"].asFloat();
    maxPower = serverParam["maxpower"].asFloat();
    minPower = serverParam["minpower"].asFloat();
    quantizeStep = serverParam["quantize_step"].asFloat();
    quantizeStepL = serverParam["quantize_step_l"].asFloat();
}

char Object::entryMarker(const SExpression& entry)
{
    // The name list is element 0; a marker can only follow at least one element.
    if (entry.size() < 2)
        return '\0';
    const SExpAtomic* last = entry.atomAt(static_cast<unsigned int>(entry.size() - 1));
    if (last == nullptr || last->asString().size() != 1)
        return '\0';
    const char c = last->asString()[0];
    return (c == 't' || c == 'k' || c == 'f' || c == 'l') ? c : '\0';
}

unsigned int Object::entryValueCount(const SExpression& entry)
{
    if (entry.size() < 1)
        return 0;
    const unsigned int afterName = static_cast<unsigned int>(entry.size() - 1);
    return entryMarker(entry) != '\0' ? afterName - 1 : afterName;
}

bool Object::entryValue(const SExpression& entry, unsigned int k, float& value)
{
    const std::optional<float> read = entry.floatAt(k + 1);
    if (!read || !std::isfinite(*read))
        return false;
    value = *read;
    return true;
}

bool Object::parse(const SExpression& entry, unsigned int time)
{
    const unsigned int count = entryValueCount(entry);
    float distance = 0.0f;
    float direction = 0.0f;
    // A lone value would be a direction of the low view quality, which the agent never asks for.
    if (count < 2 || !entryValue(entry, 0, distance) || !entryValue(entry, 1, direction))
        return false;
    if (!(distance >= 0.0f && distance <= MAX_SEE_DISTANCE))
        return false;
    float distChange = NO_VALUE;
    float dirChange = NO_VALUE;
    if (count >= 4 && (!entryValue(entry, 2, distChange) || !entryValue(entry, 3, dirChange)))
        return false;
    // At distance 0 the changes cannot be turned into a velocity (no direction to the object).
    const bool changesRead = count >= 4 && distance > 0.0f;

    seeDistance = distance;
    // The server's directions are clockwise; the program's frame is mirrored in y.
    seeDirection = -direction;
    if (changesRead)
    {
        seeDistChange = distChange;
        seeDirChange = -dirChange;
        velSeeTime = time;
    }
    else
    {
        seeDistChange = NO_VALUE;
        seeDirChange = NO_VALUE;
    }
    seeTime = time;
    readyToUpdate = true;
    return true;
}

void Object::kill()
{
    posDeviation = UNKNOWN_POS_DEVIATION;
    validPosDeviation = UNKNOWN_POS_DEVIATION;
    velDeviation = UNKNOWN_VEL_DEVIATION;
}

float Object::getDistance(const Point& p) const
{
    return pos.asPoint().getDistance(p);
}

float Object::getDistance(const Object& other) const
{
    return pos.getDistanceTo(other.pos);
}

void Object::updateRelativeVectors(const Body& body)
{
    absVec = pos - body.getPos();
    bodyVec = absVec;
    bodyVec.rotate(-body.getBodyDir());
    headVec = absVec;
    headVec.rotate(-body.getHeadDir());
}

void Object::updateVelocityBySeeChanges(const Body& body)
{
    if (seeDistChange == NO_VALUE)
        return;
    Vector relativeVel;
    if (headVec.getMagnitude() > 0.0f)
        relativeVel.setByDistDirChange(headVec, seeDistChange, seeDirChange);
    else
        // On top of the agent there is no bearing to turn the changes by: take the
        // distance change along the seen direction and no tangential part.
        relativeVel.setAsPolar(seeDistChange, seeDirection);
    relativeVel.rotate(body.getHeadDir());
    vel = relativeVel + body.getVel();
}

bool Object::updateVelocityByNearSightings(const Body& body, bool permitted, float nearDistance)
{
    const float distance = absVec.getMagnitude();
    const bool estimated = permitted && seeDistChange == NO_VALUE && distance < nearDistance &&
                           body.getCollisionStatus() != TA_YES && lastNearSeeTime != 0 &&
                           lastNearSeeTime == seeTime - 1 && body.getDecay() != 0.0f;
    if (estimated)
    {
        // The agent's own move over the cycle, its velocity's decay undone, plus the
        // object's displacement relative to the agent.
        const Vector displacement = (absVec - lastNearAbsVec) + body.getVel() / body.getDecay();
        vel = displacement * decay;
        velSeeTime = seeTime;
    }
    if (distance < nearDistance)
    {
        lastNearAbsVec = absVec;
        lastNearSeeTime = seeTime;
    }
    else
        lastNearSeeTime = 0;
    return estimated;
}

void Object::updateAsLandmark(const Vector& knownPos)
{
    pos = knownPos;
    headVec.setAsPolar(seeDistance, seeDirection);
    // Quantisation error of a seen distance grows with the distance.
    posDeviation = validPosDeviation = seeDistance / 20.0f;
}
