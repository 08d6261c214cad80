/*
 * Keeps a flag's id from an accepted see entry, so that update() can place it from the field
 * table.
 */
#include "worldmodel/FieldFlag.h"

#include "worldmodel/FieldData.h"

bool FieldFlag::parse(int flagId, const SExpression& entry, unsigned int time)
{
    if (flagId < 0 || flagId >= FieldData::FLAG_COUNT || !Object::parse(entry, time))
        return false;
    id = flagId;
    return true;
}

void FieldFlag::update(const FieldData& fieldData)
{
    updateAsLandmark(Vector(fieldData.getFlagPos(id)));
}
