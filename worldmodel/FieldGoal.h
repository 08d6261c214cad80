#ifndef WORLDMODEL_FIELDGOAL_H
#define WORLDMODEL_FIELDGOAL_H

#include "worldmodel/Object.h"

class FieldData;

// One of the two goals, a fixed landmark; the coach also reads it from its global view.
class FieldGoal : public Object
{
public:
    FieldGoal() = default;
    ~FieldGoal() override = default;

    // Reads the goal's see entry (Object::parse) and takes `id` (FieldData::getGoalId of
    // its name); false, with nothing changed, when the entry is rejected.
    bool parse(int id, const SExpression& entry, unsigned int time);
    // After a see that contained the goal: as FieldFlag::update.
    void update(const FieldData& fieldData);
    // Reads a goal entry of the coach's global view, ((g r) x y) in the server's frame;
    // false, with nothing changed, when x or y is missing or not a finite number.
    bool parseFullState(int id, const SExpression& entry, unsigned int time);

    int getId() const { return id; }

private:
    int id = 0; // field-data id, 0 (left) or 1 (right)
};

#endif
