// Cost of the goalkeeper's waiting point at the opponents' set play near our goal: behind the
// goal line it weighs rim points against slow shots across the goal mouth. The keeper works it
// out again only when the ball moves; this is the cost of one working out.

#include <benchmark/benchmark.h>

#include "foundation/Point.h"
#include "withoutball/GoaliePositioning.h"

namespace
{

// Ball far enough out that a rim point reaches every shot: the whole search, and its choice.
void BM_WaitPointBehindTheGoalReachingAll(benchmark::State& state)
{
    const Point ball(-45.0f, 2.5f);
    for (auto _ : state)
        benchmark::DoNotOptimize(GoaliePositioning::getSetPlayWaitPoint(ball));
}
BENCHMARK(BM_WaitPointBehindTheGoalReachingAll)->Unit(benchmark::kMicrosecond);

// Ball by the goal area's line: no rim point reaches all, the line to the goal's centre stands.
void BM_WaitPointBehindTheGoalOnTheCentreLine(benchmark::State& state)
{
    const Point ball(-47.0f, 2.0f);
    for (auto _ : state)
        benchmark::DoNotOptimize(GoaliePositioning::getSetPlayWaitPoint(ball));
}
BENCHMARK(BM_WaitPointBehindTheGoalOnTheCentreLine)->Unit(benchmark::kMicrosecond);

// In front of the goal line: no search.
void BM_WaitPointInFrontOfTheGoal(benchmark::State& state)
{
    const Point ball(-40.0f, -8.0f);
    for (auto _ : state)
        benchmark::DoNotOptimize(GoaliePositioning::getSetPlayWaitPoint(ball));
}
BENCHMARK(BM_WaitPointInFrontOfTheGoal)->Unit(benchmark::kMicrosecond);

// The direction the keeper faces there: the shots worked out once more, two weighings.
void BM_WaitFacingBehindTheGoal(benchmark::State& state)
{
    const Point ball(-46.0f, 3.0f);
    const Point wait = GoaliePositioning::getSetPlayWaitPoint(ball);
    for (auto _ : state)
        benchmark::DoNotOptimize(GoaliePositioning::getSetPlayWaitFacing(ball, wait));
}
BENCHMARK(BM_WaitFacingBehindTheGoal)->Unit(benchmark::kMicrosecond);

} // namespace
