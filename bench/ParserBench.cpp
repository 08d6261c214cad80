// Cost of parsing one recorded datagram, the parser's share of every cycle: time and heap
// allocations per message.
#include "AllocationCounter.h"
#include "foundation/SExpression.h"
#include "foundation/SExpressionTree.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace
{

// The first line of the player's recorded stream that opens with `prefix`.
std::string recordedLine(const std::string& prefix)
{
    std::ifstream in(std::string(FIXTURE_DIR) + "/player-v13.txt");
    // A file that can't be opened fails the first getline, so the loop body is skipped and the
    // result is the same empty string as for a prefix that no line has.
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            return line;
    return "";
}

// Counts the places where two parentheses open together, as each object entry does with its name
// list: "(see 7 ((b) 11 0) ((f c) 20 3))" gives 2. The search resumes two characters on, so no
// parenthesis is counted twice.
unsigned int entriesOf(const std::string& line)
{
    unsigned int count = 0;
    for (std::size_t at = line.find("(("); at != std::string::npos; at = line.find("((", at + 2))
        ++count;
    return count;
}

// The see of the player's recorded stream with the most object entries.
std::string busiestSee()
{
    std::ifstream in(std::string(FIXTURE_DIR) + "/player-v13.txt");
    std::string busiest;
    // The strict comparison keeps the earliest of equally busy lines, and a see without entries
    // never replaces the empty start value.
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, 5, "(see ") == 0 && entriesOf(line) > entriesOf(busiest))
            busiest = line;
    return busiest;
}

void parseText(benchmark::State& state, const std::string& line)
{
    if (line.empty())
    {
        state.SkipWithError("fixture line not found");
        return;
    }
    // Read after the line has been loaded, so that the fixture's own strings stay out of the
    // count.
    const unsigned long long before = bench::allocationCount.load();
    for (auto _ : state)
    {
        // The tree is destroyed at the end of each pass, so the measured time covers freeing it as
        // well as building it.
        std::unique_ptr<SExpression> message = SExpression::parse(line);
        benchmark::DoNotOptimize(message.get());
    }
    bench::reportAllocations(state, before);
    // Total bytes over all passes, from which the library derives a throughput: 1000 passes over a
    // 500-byte line make 500000.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
    state.counters["bytes"] = static_cast<double>(line.size());
}

// The receive loop's parse: in place, into one tree reused from message to message.
void parseInPlace(benchmark::State& state, const std::string& line)
{
    if (line.empty())
    {
        state.SkipWithError("fixture line not found");
        return;
    }
    SExpressionTree tree;
    // One parse ahead of the count keeps whatever the tree sets up on first use out of the time
    // and the allocations.
    benchmark::DoNotOptimize(tree.parse(line));
    const unsigned long long before = bench::allocationCount.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.parse(line));
    bench::reportAllocations(state, before);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}

void parseLine(benchmark::State& state, const std::string& prefix)
{
    parseText(state, recordedLine(prefix));
}

void BM_ParseSee(benchmark::State& state)
{
    // The trailing space ends the header, so a longer one such as "(see_global" does not match.
    parseLine(state, "(see ");
}

void BM_ParseBusiestSee(benchmark::State& state)
{
    const std::string line = busiestSee();
    parseText(state, line);
    state.counters["entries"] = static_cast<double>(entriesOf(line));
}

void BM_ParseBusiestSeeInPlace(benchmark::State& state)
{
    parseInPlace(state, busiestSee());
}

void BM_ParseServerParamInPlace(benchmark::State& state)
{
    parseInPlace(state, recordedLine("(server_param "));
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
        // A header that is absent, or whose first value is no number, adds nothing to the sum.
        for (const char* header : {"stamina", "speed", "head_angle", "kick", "dash", "turn"})
            if (const SExpression* list = message->find(header))
                sum += list->floatAt(1).value_or(0.0f);
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

// No unit is set here, so times are reported in the library's default, nanoseconds.
BENCHMARK(BM_ParseSee);
BENCHMARK(BM_ParseBusiestSee);
BENCHMARK(BM_ParseBusiestSeeInPlace);
BENCHMARK(BM_ParseServerParamInPlace);
BENCHMARK(BM_ParseSenseBody);
BENCHMARK(BM_ParseServerParam);
BENCHMARK(BM_ParseSenseBodyAndRead);
