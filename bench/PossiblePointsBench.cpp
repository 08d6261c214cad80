// Cost of locating the agent from the flags of one recorded see message, and a seen
// object from its distance and direction: the estimator's share of every see.
#include "foundation/SExpression.h"
#include "worldmodel/FieldData.h"
#include "worldmodel/FieldFlag.h"
#include "worldmodel/PossiblePoints.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{

// The flags of the first recorded see message with at least `wanted` of them.
std::vector<FieldFlag> recordedFlags(std::size_t wanted)
{
    FieldData field;
    field.setRightSideRate(-1);
    std::ifstream in(std::string(FIXTURE_DIR) + "/player-v13.txt");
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
        if (flags.size() >= wanted)
            return flags;
    }
    return {};
}

void locateByFlags(benchmark::State& state)
{
    const std::vector<FieldFlag> flags = recordedFlags(static_cast<std::size_t>(state.range(0)));
    if (flags.empty())
    {
        state.SkipWithError("fixture see not found");
        return;
    }
    std::vector<const FieldFlag*> pointers;
    for (const FieldFlag& flag : flags)
        pointers.push_back(&flag);
    const PossiblePoints::Prediction prediction{Vector(-10, 0), Vector(0, 0), 0.1f, 1.0f};
    for (auto _ : state)
    {
        float deviation = 0;
        benchmark::DoNotOptimize(possiblePoints.estimateByFlags(
            pointers.data(), static_cast<int>(pointers.size()), 0, 0.1f, prediction, deviation));
    }
}
BENCHMARK(locateByFlags)->Arg(4)->Arg(15);

void locateSeenObject(benchmark::State& state)
{
    const float distance = static_cast<float>(state.range(0));
    const PossiblePoints::Prediction prediction{Vector(distance, 0), Vector(0.5f, 0), 0.1f, 1.0f};
    for (auto _ : state)
    {
        float deviation = 0;
        benchmark::DoNotOptimize(possiblePoints.estimateBySee(
            PossiblePoints::BALL_CELL_SIZE, distance, 0, 0, Vector(0, 0), 0.1f, prediction, deviation));
    }
}
BENCHMARK(locateSeenObject)->Arg(5)->Arg(20)->Arg(50);

} // namespace
