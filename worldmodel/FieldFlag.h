#ifndef WORLDMODEL_FIELDFLAG_H
#define WORLDMODEL_FIELDFLAG_H

#include "worldmodel/Object.h"

class FieldData;

// One of the 53 flags around the field, a fixed landmark the agent locates itself by.
class FieldFlag : public Object
{
public:
    FieldFlag() = default;
    ~FieldFlag() override = default;

    // Reads the flag's see entry (Object::parse) and takes `id` (FieldData::getFlagId of
    // its name); false, with nothing changed, when the entry is rejected.
    bool parse(int id, const SExpression& entry, unsigned int time);
    // After a see that contained the flag: known position, head-relative vector from the
    // see values, and a position deviation growing with the seen distance.
    void update(const FieldData& fieldData);

    int getId() const { return id; }

private:
    int id = 0; // field-data id, 0 to 52
};

#endif
