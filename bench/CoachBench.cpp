// The coach's per-cycle history save: a copy of its world model (with the recorded server
// and player parameters and all player types) into a full history, as every global view
// does once the first 100 cycles are past. Time and heap allocations per save.
#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "coach/BasicCoach.h"
#include "coach/CoachWorldModel.h"
#include "coach/CoachWorldModelHistory.h"
#include "foundation/SExpression.h"
#include "support/MessageStreamFeeder.h"
#include "support/RecordedParameters.h"

namespace
{

// A coach world model fed the recorded coach stream's parameters and its last global view.
std::unique_ptr<CoachWorldModel> recordedCoachModel()
{
    BasicCoach::setConfigDefaults();
    auto model = std::make_unique<CoachWorldModel>();
    const RecordedParameters recorded("coach-v13.txt");
    for (const std::string& text : recorded.messages())
    {
        const std::unique_ptr<SExpression> message = SExpression::parse(text);
        if (!message || message->atomAt(0) == nullptr)
            continue;
        const std::string header(message->atomAt(0)->asString());
        if (header == "server_param")
            model->initServerParam(*message);
        else if (header == "player_param")
            model->initPlayerParam(*message);
        else if (header == "player_type")
            model->initPlayerType(*message);
    }
    std::string lastView;
    for (const std::string& line : MessageStreamFeeder::readLines(FIXTURE_DIR "/coach-v13.txt"))
        if (line.compare(0, 12, "(see_global ") == 0)
            lastView = line;
    if (const std::unique_ptr<SExpression> view = SExpression::parse(lastView))
    {
        model->resetObjects();
        model->parseSeeGlobal(*view);
    }
    return model;
}

void BM_CoachHistorySave(benchmark::State& state)
{
    const std::unique_ptr<CoachWorldModel> model = recordedCoachModel();
    if (model->getPlayerTypesNum() == 0)
    {
        state.SkipWithError("recorded parameters not found");
        return;
    }
    CoachWorldModelHistory history;
    unsigned int time = 0;
    while (history.getSize() < CoachWorldModelHistory::CAPACITY)
    {
        model->setCurTime(++time);
        history.saveWorldModel(model.get(), time);
    }
    const unsigned long long before = bench::allocationCount.load();
    for (auto _ : state)
    {
        model->setCurTime(++time);
        history.saveWorldModel(model.get(), time);
    }
    bench::reportAllocations(state, before);
    state.counters["playerTypes"] = static_cast<double>(model->getPlayerTypesNum());
}
BENCHMARK(BM_CoachHistorySave);

} // namespace
