/*
 * Fills a goal either from the agent's see entry, placed later by update(), or straight from the
 * coach's global view.
 */
#include "worldmodel/FieldGoal.h"

#include "worldmodel/FieldData.h"

bool FieldGoal::parse(int goalId, const SExpression& entry, unsigned int time)
{
    if (goalId < 0 || goalId >= FieldData::GOAL_COUNT || !Object::parse(entry, time))
        return false;
    id = goalId;
    return true;
}

void FieldGoal::update(const FieldData& fieldData)
{
    updateAsLandmark(Vector(fieldData.getGoalPos(id)));
}

bool FieldGoal::parseFullState(int goalId, const SExpression& entry, unsigned int time)
{
    float x = 0.0f;
    float y = 0.0f;
    if (goalId < 0 || goalId >= FieldData::GOAL_COUNT || !entryValue(entry, 0, x) ||
        !entryValue(entry, 1, y))
        return false;
    // Both coordinates were read into locals first, so a rejected entry changes nothing. The
    // global view gives positions only, so these see values are cleared.
    seeDirection = NO_VALUE;
    seeDistChange = NO_VALUE;
    seeDirChange = NO_VALUE;
    // The global view uses the server's frame; ours is mirrored in y.
    pos = Vector(x, -y);
    seeTime = time;
    id = goalId;
    return true;
}
