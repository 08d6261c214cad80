#ifndef WORLDMODEL_FIELDDATA_H
#define WORLDMODEL_FIELDDATA_H

#include "foundation/Point.h"

class SExpression;

// Fixed field geometry the player sees: the 53 flags, 2 goals and 4 lines, their ids from
// see names, and their positions in the program's frame turned for the side we play on.
class FieldData
{
public:
    static constexpr int FLAG_COUNT = 53;
    static constexpr int GOAL_COUNT = 2;
    static constexpr int LINE_COUNT = 4;
    // Returned by the id lookups for a name that names no landmark; such an entry is skipped.
    static constexpr int NO_ID = -1;

    FieldData() = default;

    // 1 while our team plays from the left half, -1 from the right.
    void setRightSideRate(int rate) { rightSideRate = rate; }
    // -1 once the field is reversed for a penalty shoot-out.
    void setPenaltySideRate(int rate) { penaltySideRate = rate; }
    int getRightSideRate() const { return rightSideRate; }
    int getPenaltySideRate() const { return penaltySideRate; }

    // Positions in metres for the current rate; an id outside the table is a broken invariant.
    Point getFlagPos(int id) const;
    Point getGoalPos(int id) const;
    Point getLinePos(int id) const;
    // Direction in degrees pointing out of the field across line `id`.
    float getPrependOrient(int id) const;

    // Ids from a landmark's name list as the see message writes it, e.g. (f p l b), (g r),
    // (l t); NO_ID for a name without one (including the capital forms (F), (G), (L)).
    int getFlagId(const SExpression& name) const;
    int getGoalId(const SExpression& name) const;
    int getLineId(const SExpression& name) const;

private:
    int rate() const { return rightSideRate * penaltySideRate; }

    int rightSideRate = 1;
    int penaltySideRate = 1;
};

#endif
