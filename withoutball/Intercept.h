#ifndef WITHOUTBALL_INTERCEPT_H
#define WITHOUTBALL_INTERCEPT_H

#include <array>

#include "withoutball/InterceptPlanner.h"

// Takes a field player who cannot kick the ball to the ball: simulates short wait, dash
// and turn-then-dash plans, scores those that reach the ball and prepares the first
// command of the best one. Its value is always the weak fallback 10.
class Intercept : public InterceptPlanner
{
public:
    explicit Intercept(const WorldModel* worldModel);
    ~Intercept() override;

    float getValue(const Library& library) override;

    // The plans' kinds and lengths as the last evaluation left them (for the deciding
    // class's logs and tests).
    float getPlanCycles(int i) const { return planCycles[i]; }
    int getPlanKind(int i) const { return planKind[i]; }

protected:
    void notePlan(int i, InterceptPlanKind kind, float cycles) override;

private:
    static Tuning tuning();

    std::array<int, PLAN_SLOTS> planKind;     // InterceptPlanKind
    std::array<float, PLAN_SLOTS> planCycles; // plan length in cycles
};

#endif
