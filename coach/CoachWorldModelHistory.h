#ifndef COACH_COACHWORLDMODELHISTORY_H
#define COACH_COACHWORLDMODELHISTORY_H

#include <array>
#include <memory>

#include "coach/CoachWorldModel.h"

// The coach's world models of the last 100 cycles, so that a task can compare a cycle
// with the ones before it. Saved by the coach frame once per global view.
class CoachWorldModelHistory
{
public:
    // Copies kept; the oldest is dropped (and its object reused) beyond this.
    static constexpr int CAPACITY = 100;

    CoachWorldModelHistory() = default;
    ~CoachWorldModelHistory();
    CoachWorldModelHistory(const CoachWorldModelHistory&) = delete;
    CoachWorldModelHistory& operator=(const CoachWorldModelHistory&) = delete;

    // Stores a copy of `model` (required) as the copy of own time `time` (the model's
    // getCurTime, one more than the previous save).
    void saveWorldModel(const CoachWorldModel* model, unsigned int time);

    // The copy of a time. A negative time counts back from the newest copy (-1: the one
    // saved before the newest); a time of 0 or more is absolute, from getStartTime() to
    // getCurTime(). A time outside the stored range stops the process with the invariant
    // message; callers keep within getSize().
    const CoachWorldModel* operator[](int time) const;

    // Copies held, 0 to 100.
    int getSize() const { return size; }
    // Own time of the newest copy; -1 before the first save.
    int getCurTime() const { return curTime; }
    // Own time of the oldest copy; -1 before the first save.
    int getStartTime() const { return startTime; }

private:
    // Slot 0 the oldest copy, slot size - 1 the newest; owned.
    std::array<std::unique_ptr<CoachWorldModel>, CAPACITY> models;
    int size = 0;
    int curTime = -1;
    int startTime = -1;
};

#endif
