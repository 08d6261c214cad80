// Cost of the player's decisions in one cycle on the recorded scene: the body decision
// with the ball at the agent's feet (trial kicks, pass, dribbles, shoot, clear), the body
// decision without the ball (team roles, tackle, block, defense, intercept), and the head,
// say and pointing decisions that follow it.

#include <benchmark/benchmark.h>

#include <memory>

#include "RecordedScene.h"
#include "decision/Form.h"
#include "decision/GroupWorks.h"
#include "decision/HeadDecision.h"
#include "decision/Library.h"
#include "decision/PointToDecision.h"
#include "decision/SayDecision.h"
#include "decision/WithBallDecision.h"
#include "decision/WithoutBallDecision.h"
#include "withoutball/Positioning.h"

namespace
{

// The recorded scene with the decision objects of a player, built from the shipped files.
class DecisionScene : public bench::RecordedScene
{
public:
    explicit DecisionScene(bool ballAtFeet)
        : bench::RecordedScene(ballAtFeet),
          library(model.get(), CONFIGS_DIR "/Formation.conf"),
          groupWorks(model.get(), CONFIGS_DIR),
          withBall(model.get()),
          withoutBall(model.get()),
          head(model.get()),
          say(model.get()),
          pointTo(model.get())
    {
        seeAllDirections();
        model->updateCurInterCalculate();
        model->updateBallStatus();
    }

    // What the top level does before any body decision.
    void prepareBodyDecision()
    {
        form.reset();
        library.positioning->setHomePoints();
        groupWorks.updateInterceptNum(library);
        library.withoutBallSelection = groupWorks.getWithoutBallSelection(library);
    }

    Form form;
    Library library;
    GroupWorks groupWorks;
    WithBallDecision withBall;
    WithoutBallDecision withoutBall;
    HeadDecision head;
    SayDecision say;
    PointToDecision pointTo;
};

DecisionScene& kickableScene()
{
    static DecisionScene scene(true);
    return scene;
}

DecisionScene& freeBallScene()
{
    static DecisionScene scene(false);
    return scene;
}

// The body decision of a kickable cycle, trial kicks included.
void BM_WithBallBodyDecision(benchmark::State& state)
{
    DecisionScene& s = kickableScene();
    if (!s.ready || !s.model->isBallKickable())
    {
        state.SkipWithError("scene not built from the recorded stream");
        return;
    }
    for (auto _ : state)
    {
        s.prepareBodyDecision();
        s.model->updateCurKickCalculate();
        s.withBall.decide(s.form, s.library);
        std::unique_ptr<Command> command = s.withBall.getCommand();
        benchmark::DoNotOptimize(command.get());
    }
}
BENCHMARK(BM_WithBallBodyDecision)->Unit(benchmark::kMicrosecond);

// The body decision of a cycle without the ball, with the selection the team roles make.
void BM_WithoutBallBodyDecision(benchmark::State& state)
{
    DecisionScene& s = freeBallScene();
    if (!s.ready)
    {
        state.SkipWithError("scene not built from the recorded stream");
        return;
    }
    for (auto _ : state)
    {
        s.prepareBodyDecision();
        WithoutBallSelection selection = s.library.withoutBallSelection;
        if (selection == WOBS_LOOKFORBALL || selection == WOBS_POSITIONING)
            selection = WOBS_DEFENSE;
        s.withoutBall.decide(0, selection, s.form, s.library);
        std::unique_ptr<Command> command = s.withoutBall.getCommand();
        benchmark::DoNotOptimize(command.get());
    }
}
BENCHMARK(BM_WithoutBallBodyDecision)->Unit(benchmark::kMicrosecond);

// The neck, view, say, attention and pointing decisions after a body command.
void BM_HeadSayPointDecisions(benchmark::State& state)
{
    DecisionScene& s = freeBallScene();
    if (!s.ready)
    {
        state.SkipWithError("scene not built from the recorded stream");
        return;
    }
    s.prepareBodyDecision();
    s.withoutBall.decide(0, WOBS_DEFENSE, s.form, s.library);
    const std::unique_ptr<Command> body = s.withoutBall.getCommand();
    for (auto _ : state)
    {
        s.head.decide(body.get(), s.form.headDecisionForm);
        const std::unique_ptr<Command> neck = s.head.getTurnNeckCommand();
        const std::unique_ptr<Command> view = s.head.getChangeViewCommand();
        s.groupWorks.signInterceptNum(s.form.sayDecisionForm);
        s.say.decide(body.get(), s.form.sayDecisionForm);
        const std::unique_ptr<Command> said = s.say.getSayCommand();
        s.pointTo.decide(neck.get());
        const std::unique_ptr<Command> point = s.pointTo.getPointToCommand();
        benchmark::DoNotOptimize(point.get());
    }
}
BENCHMARK(BM_HeadSayPointDecisions)->Unit(benchmark::kMicrosecond);

} // namespace
