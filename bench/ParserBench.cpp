// Cost of parsing one recorded datagram, the parser's share of every cycle.
#include "foundation/SExpression.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace
{

// The first line of the player's recorded stream that opens with `prefix`.
std::string recordedLine(const std::string& prefix)
{
    std::ifstream in(std::string(FIXTURE_DIR) + "/player-v13.txt");
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            return line;
    return "";
}

void parseLine(benchmark::State& state, const std::string& prefix)
{
    const std::string line = recordedLine(prefix);
    if (line.empty())
    {
        state.SkipWithError("fixture line not found");
        return;
    }
    for (auto _ : state)
    {
        std::unique_ptr<SExpression> message = SExpression::parse(line);
        benchmark::DoNotOptimize(message.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
    state.counters["bytes"] = static_cast<double>(line.size());
}

void BM_ParseSee(benchmark::State& state)
{
    parseLine(state, "(see ");
}

void BM_ParseSenseBody(benchmark::State& state)
{
    parseLine(state, "(sense_body ");
}

void BM_ParseServerParam(benchmark::State& state)
{
    parseLine(state, "(server_param ");
}

// A reader's typical walk: parse, find a few sub-lists and convert their numbers.
void BM_ParseSenseBodyAndRead(benchmark::State& state)
{
    const std::string line = recordedLine("(sense_body ");
    for (auto _ : state)
    {
        std::unique_ptr<SExpression> message = SExpression::parse(line);
        float sum = 0;
        for (const char* header : {"stamina", "speed", "head_angle", "kick", "dash", "turn"})
            if (const SExpression* list = message->find(header))
                sum += list->floatAt(1).value_or(0.0f);
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

BENCHMARK(BM_ParseSee);
BENCHMARK(BM_ParseSenseBody);
BENCHMARK(BM_ParseServerParam);
BENCHMARK(BM_ParseSenseBodyAndRead);
