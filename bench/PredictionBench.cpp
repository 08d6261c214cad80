// Cost of the prediction work of a player's cycle: the intercept race over every player
// seen, the 363 trial kicks of a kickable cycle, the whole kickable cycle from the
// message texts on, and the goalkeeper's plan against a shot. The scene is the recorded player stream up to its cycle 209, whose see
// message is completed to 21 identified players (the recording has only 13 clients); the
// ball rolls 11 m away as recorded or, for the kickable cycle, lies at the agent's feet.

#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RecordedScene.h"
#include "foundation/Point.h"
#include "foundation/SExpression.h"
#include "foundation/Timer.h"
#include "foundation/Vector.h"
#include "support/MessageStreamFeeder.h"
#include "withoutball/GoalieShotPlan.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/InterceptCalculate.h"
#include "worldmodel/KickCalculate.h"
#include "worldmodel/KickModel.h"
#include "worldmodel/SituationJudge.h"
#include "worldmodel/WorldModel.h"

namespace
{

using namespace bench;

// A recorded scene with the prediction work of the world model's calculators at hand.
class Scene : public bench::RecordedScene
{
public:
    explicit Scene(bool ballAtFeet) : bench::RecordedScene(ballAtFeet) { kicks.init(); }

    // The world model's race: every known player, the ball as it rolls on.
    void updateIntercept()
    {
        race.startSession(0, nullptr, nullptr);
        race.updateByWorldModel(model.get(), false, false, false);
        race.run();
        race.logCheckedPlayers();
    }

    bool kickable() const
    {
        return KickModel::isBallKickable(model->getBall(), model->getBody(), model->getBall().getSize());
    }

    unsigned int validTrials() const
    {
        unsigned int count = 0;
        for (unsigned int i = 0; i < kicks.getSimulatesNum(); ++i)
            count += kicks.getSimulate(i)->isValid() ? 1 : 0;
        return count;
    }

    InterceptCalculate race;
    KickCalculate kicks;
    SituationJudge::PosHistories oppPosHistories;
    std::vector<Vector> bodyPosHistory;
    std::set<unsigned int> markers;
};

// The recorded ball, rolling 11 m from the agent.
Scene& freeBallScene()
{
    static Scene instance(false);
    return instance;
}

// The ball at the agent's feet.
Scene& kickableScene()
{
    static Scene instance(true);
    return instance;
}

// One intercept update with every player seen, the ball rolling free: race set-up (reach
// tables) and run.
void BM_InterceptUpdate(benchmark::State& state)
{
    Scene& s = freeBallScene();
    if (!s.ready)
    {
        state.SkipWithError("scene not built from the recorded stream");
        return;
    }
    for (auto _ : state)
    {
        s.updateIntercept();
        benchmark::DoNotOptimize(s.race.getFastestPlayerNum());
    }
    state.counters["runners"] = s.race.getPlayersNum();
    state.counters["catchers"] = s.race.getCheckedPlayersNum();
    state.counters["catchCycle"] =
        s.race.existFastestPlayer() ? s.race.getFastestInterPlayer()->getInterTime() : 0;
}
BENCHMARK(BM_InterceptUpdate)->Unit(benchmark::kMicrosecond);

// The 363 trial kicks of a kickable ball, every direction seen lately: all are raced.
void BM_TrialKicksAllRaced(benchmark::State& state)
{
    Scene& s = kickableScene();
    if (!s.ready || !s.kickable())
    {
        state.SkipWithError("no kickable ball in the scene");
        return;
    }
    s.seeAllDirections();
    s.updateIntercept(); // for the runner count only
    for (auto _ : state)
    {
        s.kicks.update(s.model.get());
        benchmark::DoNotOptimize(s.kicks.getSimulate(0));
    }
    state.counters["runners"] = s.race.getPlayersNum();
    state.counters["valid"] = s.validTrials();
}
BENCHMARK(BM_TrialKicksAllRaced)->Unit(benchmark::kMicrosecond);

// The whole kickable cycle from the texts: parse and handle the sense_body and its
// intercept update and ball status, parse and handle the see with its intercept update,
// ball status and marking, then the trial kicks (with the view as the messages leave it).
void BM_KickableCycle(benchmark::State& state)
{
    Scene& s = kickableScene();
    if (!s.ready || !s.kickable())
    {
        state.SkipWithError("no kickable ball in the scene");
        return;
    }
    for (auto _ : state)
    {
        const std::unique_ptr<SExpression> senseBody = SExpression::parse(s.senseBodyText);
        s.model->setTimer().resetCycle(s.model->getCurCycle());
        s.handleSenseBody(*senseBody);
        s.updateIntercept();
        benchmark::DoNotOptimize(SituationJudge::getBallStatus(*s.model, s.race));

        const std::unique_ptr<SExpression> see = SExpression::parse(s.seeText);
        s.handleSee(*see);
        s.updateIntercept();
        benchmark::DoNotOptimize(SituationJudge::getBallStatus(*s.model, s.race));
        SituationJudge::updateMarkingPlayers(*s.model, s.model->getCurCycle(), s.oppPosHistories,
                                             s.bodyPosHistory, s.markers);
        if (s.kickable())
            s.kicks.update(s.model.get());
        benchmark::DoNotOptimize(s.kicks.getSimulate(0));
    }
    state.counters["runners"] = s.race.getPlayersNum();
    state.counters["valid"] = s.validTrials();
    state.counters["kickable"] = s.kickable() ? 1 : 0;
}
BENCHMARK(BM_KickableCycle)->Unit(benchmark::kMicrosecond);

// The goalkeeper's plan against a shot: the keeper standing still at `keeper`, its body
// turned to `bodyDir`, the ball at `ballPos` running at `ballVel`.
void runGoalieShotPlan(benchmark::State& state, const Point& keeper, float bodyDir, const Point& ballPos,
                       const Vector& ballVel)
{
    Scene& s = freeBallScene();
    if (!s.ready)
    {
        state.SkipWithError("no scene");
        return;
    }
    Body body = s.model->getBody();
    body.setPos().setAsCartesian(keeper.x, keeper.y);
    body.setVel().setAsCartesian(0.0f, 0.0f);
    body.setBodyDir(bodyDir);
    Ball ball = s.model->getBall();
    ball.setPos().setAsCartesian(ballPos.x, ballPos.y);
    ball.setVel() = ballVel;
    GoalieShotPlan::Result plan;
    for (auto _ : state)
    {
        plan = GoalieShotPlan::plan(body, ball, 0);
        benchmark::DoNotOptimize(plan);
    }
    state.counters["catches"] = plan.catches ? 1 : 0;
}

// A shot that no motion catches (every motion is played out to the goal line): a hard shot at
// the far corner, the keeper at its post facing the field.
void BM_GoalieShotPlan(benchmark::State& state)
{
    runGoalieShotPlan(state, Point(-51.0f, -4.0f), 90.0f, Point(-47.0f, 3.0f), Vector(-2.6f, 1.0f));
}
BENCHMARK(BM_GoalieShotPlan)->Unit(benchmark::kMicrosecond);

// A shot that many motions catch, each rated by how surely: the ball passing a metre beside
// the keeper, which faces the field.
void BM_GoalieShotPlanCatch(benchmark::State& state)
{
    runGoalieShotPlan(state, Point(-49.0f, 0.0f), 0.0f, Point(-38.0f, 1.0f), Vector(-2.0f, 0.0f));
}
BENCHMARK(BM_GoalieShotPlanCatch)->Unit(benchmark::kMicrosecond);

} // namespace
