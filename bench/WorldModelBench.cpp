// One cycle's world-model work on the recorded player stream: parse and handle a
// sense_body and a see message, as the runtime does every cycle that brings a see.
#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordedScene.h"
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

// `text` with the value of parameter `name` replaced by `value`.
std::string withParameter(std::string text, const std::string& name, const std::string& value)
{
    const std::string key = "(" + name + " ";
    const std::size_t at = text.find(key);
    if (at != std::string::npos)
        text.replace(at + key.size(), text.find(')', at) - at - key.size(), value);
    return text;
}

// A world model fed with the stream up to (not including) the chosen see; with
// `extremeSteps` both distance quantise steps are 64.
struct Scene
{
    explicit Scene(bool extremeSteps = false)
    {
        MessageStreamFeeder::prepareConfig("Zelvan");
        model = std::make_unique<WorldModel>();
        feeder = std::make_unique<MessageStreamFeeder>(*model);
        commands = std::make_unique<RecordedClientCommands>(-10.0f, 0.0f);
        feeder->setBodyCommands(commands.get());
        cycle = busiestCycle();
        const std::vector<std::string>& lines = playerStream();
        for (std::size_t i = 0; i < cycle.seeIndex; ++i)
        {
            if (extremeSteps && lines[i].rfind("(server_param ", 0) == 0)
                feeder->feed(withParameter(withParameter(lines[i], "quantize_step", "64"),
                                           "quantize_step_l", "64"));
            else
                feeder->feed(lines[i]);
        }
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
BENCHMARK(BM_SeeHandleOnly)->Unit(benchmark::kMicrosecond);

// The busiest see with every one of the 53 flags at 65 m (spread over the view cone) in
// place of the flags it shows, completed to 21 identified players.
std::string everyFlagAt65(const std::string& see)
{
    static const char* const names[] = {
        "f c", "f l t", "f l b", "f c t", "f c b", "f r t", "f r b", "f p l t", "f p l c",
        "f p l b", "f p r t", "f p r c", "f p r b", "f g l t", "f g l b", "f g r t", "f g r b",
        "f l 0", "f r 0", "f t 0", "f b 0", "f t l 10", "f t l 20", "f t l 30", "f t l 40",
        "f t l 50", "f t r 10", "f t r 20", "f t r 30", "f t r 40", "f t r 50", "f b l 10",
        "f b l 20", "f b l 30", "f b l 40", "f b l 50", "f b r 10", "f b r 20", "f b r 30",
        "f b r 40", "f b r 50", "f l t 10", "f l t 20", "f l t 30", "f l b 10", "f l b 20",
        "f l b 30", "f r t 10", "f r t 20", "f r t 30", "f r b 10", "f r b 20", "f r b 30"};
    const std::unique_ptr<SExpression> message =
        SExpression::parse(bench::completedSee(see, false));
    std::string text = "(see " + std::string(message->atomAt(1)->asString());
    int i = 0;
    for (const char* name : names)
        text += " ((" + std::string(name) + ") 65 " + std::to_string(-44 + (88 * i++) / 52) + ")";
    for (int e = 2; e < message->size(); ++e)
    {
        const SExpression* entry = message->listAt(static_cast<unsigned int>(e));
        const SExpression* name = entry ? entry->listAt(0) : nullptr;
        if (name != nullptr && name->atomAt(0) != nullptr && name->atomAt(0)->asString() != "f")
            text += " " + entry->toString();
    }
    return text + ")";
}

// The see message's world-model steps for that see, with the recorded quantise steps
// (argument 0) and with both steps 64 (argument 1).
void BM_WorstSeeHandleOnly(benchmark::State& state)
{
    Scene scene(state.range(0) != 0);
    const std::string text = everyFlagAt65(scene.see());
    const std::unique_ptr<SExpression> see = SExpression::parse(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.feeder->handleSee(*see));
    state.counters["seePlayers"] = static_cast<double>(countOf(text, "((p"));
}
BENCHMARK(BM_WorstSeeHandleOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
