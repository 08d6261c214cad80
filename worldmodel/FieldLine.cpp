/*
 * Keeps a line's id from an accepted see entry; update() then derives both its position and its
 * outward direction from that id.
 */
#include "worldmodel/FieldLine.h"

#include "worldmodel/FieldData.h"

bool FieldLine::parse(int lineId, const SExpression& entry, unsigned int time)
{
    if (lineId < 0 || lineId >= FieldData::LINE_COUNT || !Object::parse(entry, time))
        return false;
    id = lineId;
    return true;
}

void FieldLine::update(const FieldData& fieldData)
{
    updateAsLandmark(Vector(fieldData.getLinePos(id)));
    prependOrient = fieldData.getPrependOrient(id);
}
