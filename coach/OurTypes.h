#ifndef COACH_OURTYPES_H
#define COACH_OURTYPES_H

#include <memory>

#include "coach/AssignmentGraph.h"
#include "coach/Task.h"

// The coach's task that gives our field players their heterogeneous types: the types are
// ranked by the speed they reach at full power and handed out after a fixed table
// (players 11, 10 and 9 get the three fastest), one player per run, each once.
class OurTypes : public Task
{
public:
    // Marks a player whose type has not been changed.
    static constexpr int NOT_ASSIGNED = 65278;
    // Player types that take part in the ranking: 1 to 17 (the default type 0 does not).
    static constexpr int RANKED_TYPES = 17;

    OurTypes(const CoachWorldModel* worldModel, const CoachWorldModelHistory& history);
    ~OurTypes() override;

    // Prepares the change for the first field player (2 to 11) that is listed and not yet
    // changed; true when a change command waits to be taken.
    bool execute(bool isTrainer) override;

    // The change command for player `uniformNumber` (a trainer's names our team); owned by
    // the caller.
    std::unique_ptr<Command> getChangeCommand(int uniformNumber, bool isTrainer) const;
    // Metres per cycle a player of `type` reaches at full power.
    float getPlayerSpeedReal(int type) const;
    // The type the speed ranking gives to `uniformNumber` (2 to 11); -1 while a type the
    // ranking needs has not been announced.
    int getPlayerTypeBySpeed(int uniformNumber) const;
    // The type given to `uniformNumber`, or NOT_ASSIGNED.
    int getPlayerType(int uniformNumber) const;

private:
    int assignedTypes[11];
    AssignmentGraph graph; // kept for type assignment by optimisation; not used by the ranking
};

#endif
