#ifndef WITHOUTBALL_GOALIEINTERCEPT_H
#define WITHOUTBALL_GOALIEINTERCEPT_H

#include "withoutball/InterceptPlanner.h"

// Takes the goalkeeper to a ball coming towards the own goal: simulates short wait, dash
// and turn-then-run plans within the catch radius, prepares the first command of the best
// one, and is worth 800 when that plan ends in the box before the own goal.
class GoalieIntercept : public InterceptPlanner
{
public:
    explicit GoalieIntercept(const WorldModel* worldModel);
    ~GoalieIntercept() override;

    float getValue(const Library& library) override;

private:
    static Tuning tuning();
};

#endif
