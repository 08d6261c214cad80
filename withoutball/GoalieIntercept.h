#ifndef WITHOUTBALL_GOALIEINTERCEPT_H
#define WITHOUTBALL_GOALIEINTERCEPT_H

#include <array>
#include <memory>

#include "decision/AdvancedAction.h"
#include "foundation/Point.h"
#include "withoutball/PlannedCommand.h"

// Takes the goalkeeper to a ball coming towards the own goal: simulates short wait, dash
// and turn-then-run plans within the catch radius, prepares the first command of the best
// one, and is worth 800 when that plan ends in the box before the own goal.
class GoalieIntercept : public AdvancedAction
{
public:
    static constexpr int PLAN_SLOTS = 100;
    static constexpr int MAX_PLANS = 70;

    explicit GoalieIntercept(const WorldModel* worldModel);
    ~GoalieIntercept() override;

    float getValue(const Library& library) override;
    void execute(Form& form, const Library& library) override;

    // The table as the last evaluation left it (for logs and tests).
    int getBestPlan() const { return bestPlan; }
    int getPlanCount() const { return planCount; }
    float getPlanScore(int i) const { return planScore[i]; }
    float getPlanTime(int i) const { return planTime[i]; }
    float getPlanBallDist(int i) const { return planBallDist[i]; }
    Point getPlanTarget(int i) const { return planTarget[i]; }
    // The first command of plan i as the table keeps it (built only for the chosen plan).
    PlannedCommand getPlanCommand(int i) const { return planCommand[i]; }
    // The chosen plan's command while still owned here; null once handed over.
    const Command* peekPreparedCommand() const { return preparedCommand.get(); }

private:
    int bestPlan = 0;
    int planCount = 0;
    std::array<float, PLAN_SLOTS> planTime;       // cycles
    std::array<float, PLAN_SLOTS> planBallDist;   // metres between body and ball at plan end
    std::array<float, PLAN_SLOTS> planWait;       // cycles of waiting at plan end
    std::array<float, PLAN_SLOTS> planBallTravel; // metres the ball moved during the plan
    std::array<float, PLAN_SLOTS> planScore;
    std::array<Point, PLAN_SLOTS> planTarget;     // body position at plan end
    std::array<PlannedCommand, PLAN_SLOTS> planCommand; // first command of each plan
    std::unique_ptr<Command> preparedCommand; // the chosen plan's command; owned until execute
};

#endif
