// One cycle's world-model work on the recorded player stream: parse and handle a
// sense_body and a see message, as the runtime does every cycle that brings a see.
#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/SExpression.h"
#include "support/MessageStreamFeeder.h"
#include "support/RecordedClientCommands.h"
#include "worldmodel/WorldModel.h"

namespace
{

const std::vector<std::string>& playerStream()
{
    static const std::vector<std::string> lines =
        MessageStreamFeeder::readLines(std::string(FIXTURE_DIR) + "/player-v13.txt");
    return lines;
}

unsigned int countOf(const std::string& text, const std::string& part)
{
    unsigned int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The busiest see of the stream that shows the ball (most player entries), and the
// sense_body before it: a demanding but ordinary cycle.
struct Cycle
{
    std::size_t seeIndex = 0;
    std::size_t senseBodyIndex = 0;
};

Cycle busiestCycle()
{
    const std::vector<std::string>& lines = playerStream();
    Cycle cycle;
    unsigned int most = 0;
    std::size_t lastSenseBody = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        if (lines[i].rfind("(sense_body ", 0) == 0)
            lastSenseBody = i;
        if (lines[i].rfind("(see ", 0) != 0 || countOf(lines[i], "((b)") == 0)
            continue;
        const unsigned int players = countOf(lines[i], "((p");
        if (players > most)
        {
            most = players;
            cycle.seeIndex = i;
            cycle.senseBodyIndex = lastSenseBody;
        }
    }
    return cycle;
}

// A world model fed with the stream up to (not including) the chosen see.
struct Scene
{
    Scene()
    {
        MessageStreamFeeder::prepareConfig("Zelvan");
        model = std::make_unique<WorldModel>();
        feeder = std::make_unique<MessageStreamFeeder>(*model);
        commands = std::make_unique<RecordedClientCommands>(-10.0f, 0.0f);
        feeder->setBodyCommands(commands.get());
        cycle = busiestCycle();
        const std::vector<std::string>& lines = playerStream();
        for (std::size_t i = 0; i < cycle.seeIndex; ++i)
            feeder->feed(lines[i]);
        // In the loop the counters repeat: the command counts as lost, as it would be.
        feeder->setBodyCommands(nullptr);
    }

    const std::string& senseBody() const { return playerStream()[cycle.senseBodyIndex]; }
    const std::string& see() const { return playerStream()[cycle.seeIndex]; }

    std::unique_ptr<WorldModel> model;
    std::unique_ptr<MessageStreamFeeder> feeder;
    std::unique_ptr<RecordedClientCommands> commands;
    Cycle cycle;
};

// Parse and handle both messages.
void BM_CycleParseAndHandle(benchmark::State& state)
{
    Scene scene;
    const std::string& senseBody = scene.senseBody();
    const std::string& see = scene.see();
    const unsigned long long before = bench::allocationCount.load();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(scene.feeder->feed(senseBody));
        benchmark::DoNotOptimize(scene.feeder->feed(see));
    }
    bench::reportAllocations(state, before);
    if (scene.feeder->counts().rejected != 0)
        state.SkipWithError("a message was rejected");
    state.counters["seeBytes"] = static_cast<double>(see.size());
    state.counters["seePlayers"] = static_cast<double>(countOf(see, "((p"));
}
BENCHMARK(BM_CycleParseAndHandle);

// The world model's share alone: both messages parsed once beforehand.
void BM_CycleHandleOnly(benchmark::State& state)
{
    Scene scene;
    const std::unique_ptr<SExpression> senseBody = SExpression::parse(scene.senseBody());
    const std::unique_ptr<SExpression> see = SExpression::parse(scene.see());
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(scene.feeder->handleSenseBody(*senseBody));
        benchmark::DoNotOptimize(scene.feeder->handleSee(*see));
    }
}
BENCHMARK(BM_CycleHandleOnly);

// The see message's world-model steps alone.
void BM_SeeHandleOnly(benchmark::State& state)
{
    Scene scene;
    const std::unique_ptr<SExpression> see = SExpression::parse(scene.see());
    const unsigned long long before = bench::allocationCount.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.feeder->handleSee(*see));
    bench::reportAllocations(state, before);
}
BENCHMARK(BM_SeeHandleOnly);

// The whole recorded stream (1,020 messages, 421 cycles) into a fresh world model.
void BM_WholePlayerStream(benchmark::State& state)
{
    MessageStreamFeeder::prepareConfig("Zelvan");
    const std::vector<std::string>& lines = playerStream();
    for (auto _ : state)
    {
        WorldModel model;
        MessageStreamFeeder feeder(model);
        RecordedClientCommands commands(-10.0f, 0.0f);
        feeder.setBodyCommands(&commands);
        benchmark::DoNotOptimize(feeder.feedAll(lines));
    }
    state.counters["messages"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_WholePlayerStream)->Unit(benchmark::kMillisecond);

} // namespace
