#ifndef WORLDMODEL_FIELDLINE_H
#define WORLDMODEL_FIELDLINE_H

#include "worldmodel/Object.h"

class FieldData;

// One of the four boundary lines; its seen direction gives the agent its heading.
class FieldLine : public Object
{
public:
    FieldLine() = default;
    ~FieldLine() override = default;

    // Reads the line's see entry (Object::parse) and takes `id` (FieldData::getLineId of
    // its name); false, with nothing changed, when the entry is rejected.
    bool parse(int id, const SExpression& entry, unsigned int time);
    // After a see that contained the line: as FieldFlag::update, and the direction that
    // points out of the field across this line.
    void update(const FieldData& fieldData);

    int getId() const { return id; }
    float getPrependOrient() const { return prependOrient; }

private:
    int id = 0;                 // field-data id, 0 to 3
    float prependOrient = 0.0f; // degrees, out of the field across the line
};

#endif
