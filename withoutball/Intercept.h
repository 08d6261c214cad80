#ifndef WITHOUTBALL_INTERCEPT_H
#define WITHOUTBALL_INTERCEPT_H

#include <array>
#include <memory>

#include "decision/AdvancedAction.h"
#include "foundation/Point.h"
#include "withoutball/PlannedCommand.h"

// The kinds of short plan the field players' intercept planner tries.
enum InterceptPlanKind
{
    IPK_WAIT = 0,            // no dash: the ball comes within reach in 0 to 3 cycles
    IPK_DASH_WAIT = 1,       // dashes forward, then up to 3 cycles of waiting
    IPK_BACK_DASH_WAIT = 2,  // dashes backward, then up to 3 cycles of waiting
    IPK_TURN_DASH = 3,       // one cycle of turning, then dashes
    IPK_TWO_TURNS_DASH = 4   // two cycles of turning, then dashes
};

// Takes a field player who cannot kick the ball to the ball: simulates short wait, dash
// and turn-then-dash plans, scores those that reach the ball and prepares the first
// command of the best one. Its value is always the weak fallback 10.
class Intercept : public AdvancedAction
{
public:
    static constexpr int PLAN_SLOTS = 100;
    static constexpr int MAX_PLANS = 70;

    explicit Intercept(const WorldModel* worldModel);
    ~Intercept() override;

    float getValue(const Library& library) override;
    void execute(Form& form, const Library& library) override;

    // The table as the last evaluation left it (for the deciding class's logs and tests).
    int getBestPlan() const { return bestPlan; }
    int getPlanCount() const { return planCount; }
    float getPlanScore(int i) const { return planScore[i]; }
    float getPlanTime(int i) const { return planTime[i]; }
    float getPlanBallDist(int i) const { return planBallDist[i]; }
    float getPlanCycles(int i) const { return planCycles[i]; }
    int getPlanKind(int i) const { return planKind[i]; }
    Point getPlanTarget(int i) const { return planTarget[i]; }
    // The first command of plan i as the table keeps it (built only for the chosen plan).
    PlannedCommand getPlanCommand(int i) const { return planCommand[i]; }
    // The chosen plan's command while still owned here; null once handed over.
    const Command* peekPreparedCommand() const { return preparedCommand.get(); }

private:
    int bestPlan = 0;
    int planCount = 0;
    std::array<float, PLAN_SLOTS> planTime;      // cycles; waiting cycles count half
    std::array<float, PLAN_SLOTS> planBallDist;  // metres between body and ball at plan end
    std::array<float, PLAN_SLOTS> planWait;      // cycles of waiting at plan end
    std::array<float, PLAN_SLOTS> planBallTravel; // metres the ball moved during the plan
    std::array<float, PLAN_SLOTS> planScore;
    std::array<int, PLAN_SLOTS> planKind;         // InterceptPlanKind
    std::array<float, PLAN_SLOTS> planCycles;     // plan length in cycles
    std::array<Point, PLAN_SLOTS> planTarget;     // body position at plan end
    std::array<PlannedCommand, PLAN_SLOTS> planCommand; // first command of each plan
    std::unique_ptr<Command> preparedCommand; // the chosen plan's command; owned until execute
};

#endif
