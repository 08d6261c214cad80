#include "skills/DashDribbleGotoBall.h"

#include <cmath>

#include "foundation/Vector.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"

namespace
{
// Cycles of the look-ahead.
constexpr int MAX_CYCLES = 30;
// The kicking range is taken this much larger.
constexpr float REACH_FACTOR = 1.1f;
// Stamina (besides the thresholds' share of the maximum) kept in reserve.
constexpr float STAMINA_RESERVE = 150.0f;
constexpr float FULL_POWER = 100.0f;
} // namespace

DashDribbleGotoBall::DashDribbleGotoBall(ActionType creator, const Ball& ball, const Body& body)
    : BasicAction(creator)
{
    const float reach = (body.getSize() + body.getKickableMargin() + ball.getSize()) * REACH_FACTOR;
    const float threshold = std::fmax(body.getEffortDecThr(), body.getRecoverDecThr());
    const float power = body.getStaminaMax() * threshold + STAMINA_RESERVE > body.getStamina()
                            ? body.getStaminaIncMax()
                            : FULL_POWER;
    // The trial dash lives here; only a dash that reaches the ball is handed out.
    const DashCommand trial(creator, power);

    Body runner = body;
    Vector ballPos = ball.getPos();
    Vector ballVel = ball.getVel();
    float distance = (ballPos - runner.getPos()).getMagnitude();
    for (int i = 0; i < MAX_CYCLES && distance >= reach; ++i)
    {
        runner.simulateByAction(&trial, false);
        runner.simulateByDynamics(false);
        ballPos += ballVel;
        ballVel *= ball.getDecay();
        distance = (ballPos - runner.getPos()).getMagnitude();
    }
    if (distance < reach)
        command = std::make_unique<DashCommand>(trial);
}

DashDribbleGotoBall::~DashDribbleGotoBall() = default;
