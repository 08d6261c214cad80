#ifndef WITHOUTBALL_INTERCEPTPLANNER_H
#define WITHOUTBALL_INTERCEPTPLANNER_H

#include <array>
#include <memory>

#include "decision/AdvancedAction.h"
#include "foundation/Point.h"
#include "protocol/ActionType.h"
#include "withoutball/PlannedCommand.h"

// The kinds of short plan the intercept planners try, in the order of their stages.
enum InterceptPlanKind
{
    IPK_WAIT = 0,            // no dash: the ball comes within reach in 0 to 3 cycles
    IPK_DASH_WAIT = 1,       // dashes forward, then up to 3 cycles of waiting
    IPK_BACK_DASH_WAIT = 2,  // dashes backward, then up to 3 cycles of waiting
    IPK_TURN_DASH = 3,       // one cycle of turning, then dashes
    IPK_TWO_TURNS_DASH = 4   // two cycles of turning, then dashes
};

// Plan table and stage simulation shared by the field players' and the goalkeeper's
// intercept: simulates short wait, dash and turn-then-run plans that bring the ball within
// a reach and records them; the planners score the table and prepare the chosen command.
class InterceptPlanner : public AdvancedAction
{
public:
    static constexpr int PLAN_SLOTS = 100;
    static constexpr int MAX_PLANS = 70;

    ~InterceptPlanner() override;

    // Makes the chosen plan's prepared command the held one; the arguments are not read.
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

protected:
    // The values in which the two planners differ.
    struct Tuning
    {
        ActionType creator;          // of every command the planner makes
        const char* executeLine;     // written to "MainLog" by execute
        PlannedCommand waitCommand;  // of a waiting plan, and of every slot at the start
        float waitPenalty;           // taken off a waiting plan's score
        float waitTimeDivisor;       // a waiting cycle of stages 1 and 2 costs 1 / this cycle
        int backwardIterations;      // at most, in the backward-dash stage
        float backToleranceDivisor;  // divides the tolerance when no crossing lies behind
        float dashFullAngle;         // degrees: below it a dash plan's extra has factor 1.5
        float dashSmallAngle;        // degrees: below it 0.2, from it 0.4
        float runExtraAngle;         // degrees: a run plan gains extra reach from this angle
    };

    InterceptPlanner(const WorldModel* worldModel, const Tuning& tuning);

    // Clears the table and records the plans of all five stages that bring the ball within
    // `reach` metres; `dashTolerance` (metres) widens the reach of the dash stages.
    void simulatePlans(float reach, float dashTolerance);
    // bestPlan becomes the first plan of the highest score.
    void chooseBestPlan();
    // Builds a turn by an angle or a dash as the prepared command; nothing for the others.
    void prepareCommand(const PlannedCommand& chosen);
    // Told of every plan recorded at index i: its kind and its length in cycles.
    virtual void notePlan(int i, InterceptPlanKind kind, float cycles);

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

private:
    const Tuning tuning;
};

#endif
