// Cost of the position estimator, the part of a see whose work depends on the sighting:
// locating the agent from the flags of the busiest recorded see beside a see whose every
// flag reads 65 m, and locating a seen object, with the recorded quantise steps and with
// extreme ones (64).
#include "foundation/SExpression.h"
#include "support/RecordedParameters.h"
#include "worldmodel/FieldData.h"
#include "worldmodel/FieldFlag.h"
#include "worldmodel/PossiblePoints.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace
{

// The flags of the recorded see message with the most of them, over both recorded players.
std::vector<FieldFlag> busiestRecordedFlags()
{
    FieldData field;
    field.setRightSideRate(-1);
    std::vector<FieldFlag> busiest;
    for (const char* fixture : {"/player-v13.txt", "/goalie-v13.txt"})
    {
        std::ifstream in(std::string(FIXTURE_DIR) + fixture);
        for (std::string line; std::getline(in, line);)
        {
            if (line.rfind("(see ", 0) != 0)
                continue;
            const std::unique_ptr<SExpression> message = SExpression::parse(line);
            std::vector<FieldFlag> flags;
            for (int i = 2; message && i < message->size(); ++i)
            {
                const SExpression* entry = message->listAt(static_cast<unsigned int>(i));
                const SExpression* name = entry ? entry->listAt(0) : nullptr;
                if (name == nullptr || name->atomAt(0) == nullptr || name->atomAt(0)->asString() != "f")
                    continue;
                FieldFlag flag;
                if (flag.parse(field.getFlagId(*name), *entry, 1))
                {
                    flag.update(field);
                    flags.push_back(flag);
                }
            }
            if (flags.size() > busiest.size())
                busiest = flags;
        }
    }
    return busiest;
}

// Every flag of the field at 65 m, spread over the view cone.
std::vector<FieldFlag> flagsAllAt65()
{
    FieldData field;
    field.setRightSideRate(-1);
    std::vector<FieldFlag> flags(FieldData::FLAG_COUNT);
    for (unsigned int i = 0; i < flags.size(); ++i)
    {
        const float direction = -45.0f + 90.0f * static_cast<float>(i) / static_cast<float>(flags.size());
        const std::string text = "((f c) 65 " + std::to_string(direction) + ")";
        const std::unique_ptr<SExpression> entry = SExpression::parse(text);
        flags[i].parse(static_cast<int>(i), *entry, 1);
        flags[i].update(field);
    }
    return flags;
}

float recordedStep(const char* name)
{
    static const std::optional<ConfigGroup> params = RecordedParameters().serverParam();
    return params ? (*params)[name].asFloat() : 0.0f;
}

// The agent located from `flags` with the landmark step `step`.
void locate(benchmark::State& state, const std::vector<FieldFlag>& flags, float step)
{
    if (flags.empty())
    {
        state.SkipWithError("no flags");
        return;
    }
    std::vector<const FieldFlag*> pointers;
    for (const FieldFlag& flag : flags)
        pointers.push_back(&flag);
    const PossiblePoints::Prediction prediction{Vector(-10, 0), Vector(0.3f, 0), 0.1f, 1.0f};
    for (auto _ : state)
    {
        float deviation = 0;
        benchmark::DoNotOptimize(possiblePoints.estimateByFlags(
            pointers.data(), static_cast<int>(pointers.size()), 0, step, prediction, deviation));
    }
    state.counters["flags"] = static_cast<double>(flags.size());
}

void locateBusiestRecordedSee(benchmark::State& state)
{
    locate(state, busiestRecordedFlags(), recordedStep("quantize_step_l"));
}
BENCHMARK(locateBusiestRecordedSee)->Unit(benchmark::kMicrosecond);

void locateEveryFlagAt65(benchmark::State& state)
{
    locate(state, flagsAllAt65(), recordedStep("quantize_step_l"));
}
BENCHMARK(locateEveryFlagAt65)->Unit(benchmark::kMicrosecond);

void locateEveryFlagAt65Step64(benchmark::State& state)
{
    locate(state, flagsAllAt65(), 64.0f);
}
BENCHMARK(locateEveryFlagAt65Step64)->Unit(benchmark::kMicrosecond);

// A seen object at the given distance (metres) with the recorded step, or with 64 for
// arguments of 1000 and more (distance = argument - 1000).
void locateSeenObject(benchmark::State& state)
{
    const bool extreme = state.range(0) >= 1000;
    const float distance = static_cast<float>(extreme ? state.range(0) - 1000 : state.range(0));
    const float step = extreme ? 64.0f : recordedStep("quantize_step");
    const PossiblePoints::Prediction prediction{Vector(distance, 0), Vector(0.5f, 0), 0.1f, 1.0f};
    for (auto _ : state)
    {
        float deviation = 0;
        benchmark::DoNotOptimize(possiblePoints.estimateBySee(
            PossiblePoints::BALL_CELL_SIZE, distance, 0, 0, Vector(0, 0), step, prediction, deviation));
    }
}
BENCHMARK(locateSeenObject)->Arg(5)->Arg(20)->Arg(50)->Arg(1065)->Unit(benchmark::kMicrosecond);

} // namespace
