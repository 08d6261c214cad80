#include "skills/DashNormalGotoPoint.h"

#include <cmath>

#include "foundation/Degree.h"
#include "foundation/Vector.h"
#include "protocol/DashCommand.h"
#include "skills/TurnToAngle.h"
#include "skills/TurnToPoint.h"
#include "worldmodel/Body.h"

namespace
{
// Below this distance tolerance (metres) the angle tolerance would not be defined.
constexpr float MIN_TOLERANCE = 0.0001f;
// Within this many degrees of the target the body counts as pointing at it.
constexpr float DASH_ANGLE = 6.0f;
// Below these stamina levels the run spends only what one cycle recovers.
constexpr float LOW_STAMINA = 2600.0f;
constexpr float LOW_STAMINA_FINAL_DIR = 6500.0f;
constexpr float FULL_POWER = 100.0f;
// An agent that already faces its final direction (within this many degrees) counts as
// arrived up to this many metres beyond the tolerance.
constexpr float FACING_FINAL_DIR = 10.0f;
constexpr float ARRIVAL_HOLD = 0.5f;

float staminaPower(const Body& body, float lowStamina, float maxPower)
{
    float power = body.getStamina() < lowStamina ? body.getStaminaIncMax() : FULL_POWER;
    if (power > maxPower)
        power = maxPower;
    return power;
}
} // namespace

template <typename ArrivalTurn>
void DashNormalGotoPoint::decide(const Point& target, float tolerance, float arrivalHold,
                                 const Body& body, float power, ArrivalTurn arrivalTurn)
{
    const Vector toTarget = Vector(target) - body.getPos();
    const float dist = toTarget.getMagnitude();
    const float delta = Degree::getDeltaAngle(toTarget.getDirection(), body.getBodyDir());
    if (!(tolerance > MIN_TOLERANCE))
        tolerance = MIN_TOLERANCE;
    // Seen from the agent, the angle between the target and a point `tolerance` beside it.
    const float angleTolerance = Degree::arcTan2(tolerance, dist);
    // Arrived: the arrival turn whatever the body faces. Turning towards a target that is
    // already within the tolerance, and back to the final direction the cycle after, would
    // swing the body to and fro for as long as the agent stands there.
    if (dist <= tolerance + arrivalHold)
    {
        command.reset(arrivalTurn());
        mode = GM_TURN;
        return;
    }
    if (std::fabs(delta) <= DASH_ANGLE || std::fabs(delta) <= angleTolerance)
    {
        command = std::make_unique<DashCommand>(creator, power);
        mode = GM_DASH;
        return;
    }
    // The turn aims from the drifted next position.
    command.reset(TurnToPoint(creator, target, body, 0.0f).getCommand());
    mode = GM_TURN;
}

DashNormalGotoPoint::DashNormalGotoPoint(ActionType creator, const Point& target,
                                         float tolerance, const Body& body, float maxPower)
    : BasicAction(creator)
{
    decide(target, tolerance, 0.0f, body, staminaPower(body, LOW_STAMINA, maxPower),
           [&]() { return TurnToPoint(creator, target, body, 0.0f).getCommand(); });
}

DashNormalGotoPoint::DashNormalGotoPoint(ActionType creator, const Point& target,
                                         float tolerance, const Body& body, float finalDir,
                                         float maxPower, Hold hold)
    : BasicAction(creator)
{
    auto finalTurn = [&]() { return TurnToAngle(creator, finalDir, body, 0.0f).getCommand(); };
    // Once turned to the final direction a positioning agent holds its place until the
    // target moves clearly beyond the tolerance: a target that hovers at the tolerance would
    // otherwise turn it to the point and back to the final direction cycle after cycle. A run
    // that must reach its target (a kicker to the ball) never holds short of it.
    const bool facingFinalDir =
        std::fabs(Degree::getDeltaAngle(finalDir, body.getBodyDir())) <= FACING_FINAL_DIR;
    const bool holds = hold == Hold::WHEN_FACING && facingFinalDir;
    decide(target, tolerance, holds ? ARRIVAL_HOLD : 0.0f, body,
           staminaPower(body, LOW_STAMINA_FINAL_DIR, maxPower),
           finalTurn);
    // A maximum power of 0 asks only for the final body direction.
    if (maxPower == 0.0f)
    {
        command.reset(finalTurn());
        mode = GM_TURN;
    }
}

DashNormalGotoPoint::~DashNormalGotoPoint() = default;
