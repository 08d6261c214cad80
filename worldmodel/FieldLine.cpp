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
    pos = Vector(fieldData.getLinePos(id));
    headVec.setAsPolar(seeDistance, seeDirection);
    // Quantisation error of a seen distance grows with the distance.
    posDeviation = validPosDeviation = seeDistance / 20.0f;
    prependOrient = fieldData.getPrependOrient(id);
}
