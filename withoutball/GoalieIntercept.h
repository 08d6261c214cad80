#ifndef WITHOUTBALL_GOALIEINTERCEPT_H
#define WITHOUTBALL_GOALIEINTERCEPT_H

#include "withoutball/GoalieShotPlan.h"
#include "withoutball/InterceptPlanner.h"

class GoalieCatch;

// Takes the goalkeeper to a ball coming towards the own goal: simulates short wait, dash
// and turn-then-run plans within the catch radius, prepares the first command of the best
// one, and is worth 800 when that plan ends in the box before the own goal. A shot at the
// own goal, and a ball the goalkeeper may hold when a motion brings it into the catch box,
// are met with the motion that catches it soonest once the catch ban has run out.
class GoalieIntercept : public InterceptPlanner
{
public:
    // `catchRule`, when given, is the goalkeeper's catch behaviour, evaluated before this
    // one in each cycle: its catch ban delays the shot plan's catch (not owned).
    explicit GoalieIntercept(const WorldModel* worldModel, const GoalieCatch* catchRule = nullptr);
    ~GoalieIntercept() override;

    float getValue(const Library& library) override;

private:
    static Tuning tuning();
    // Cycles until the catch ban lifts (0 without a catch rule).
    int catchFrom() const;
    // Prepares the first motion of a catch plan (none when it stands).
    void prepareShotCommand(const GoalieShotPlan::Result& plan);

    const GoalieCatch* catchRule;
};

#endif
