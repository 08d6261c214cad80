#include "skills/ExactGotoPoint.h"

#include <cmath>

#include "protocol/DashCommand.h"
#include "skills/GotoChoice.h"
#include "skills/TurnAngle.h"
#include "worldmodel/Body.h"

namespace
{
// Dash cone and turn margin, degrees.
constexpr float DASH_CONE = 20.0f;
constexpr float TURN_MARGIN = 10.0f;
// Below this speed (metres per cycle) the drift counts as over; the drift is followed for
// at most this many cycles, so a decay of 1 or more ends too.
constexpr float REST_SPEED = 0.01f;
constexpr int MAX_DRIFT_CYCLES = 100;
// Below these stamina levels a dash spends only what one cycle recovers (backwards, where
// a dash costs double, half of it).
constexpr float LOW_STAMINA_FORWARD = 2700.0f;
constexpr float LOW_STAMINA_BACKWARD = 2800.0f;
} // namespace

ExactGotoPoint::ExactGotoPoint(ActionType creator, Point target, float tolerance,
                               const Body& body, bool backward)
    : BasicAction(creator)
{
    if (body.getPos().asPoint().getDistance(target) < tolerance)
        return;
    const GotoChoice choice = GotoChoice::choose(target, body, backward, DASH_CONE, TURN_MARGIN);
    float power = 0.0f;
    switch (choice.step)
    {
    case GotoChoice::DASH_FORWARD:
        setDashPower(body, target, 100.0f, power);
        command = std::make_unique<DashCommand>(creator, power);
        mode = GM_DASH;
        return;
    case GotoChoice::DASH_BACKWARD:
        setDashPower(body, target, -100.0f, power);
        command = std::make_unique<DashCommand>(creator, power);
        mode = GM_DASH;
        return;
    case GotoChoice::TURN_FRONT:
        command.reset(TurnAngle(creator, choice.front, body, 0.0f).getCommand());
        break;
    case GotoChoice::TURN_BACK:
        command.reset(TurnAngle(creator, choice.back, body, 0.0f).getCommand());
        break;
    }
    mode = GM_TURN;
}

ExactGotoPoint::~ExactGotoPoint() = default;

void ExactGotoPoint::setDashPower(const Body& body, Point target, float sign, float& power)
{
    Body rest = body;
    for (int i = 0; i < MAX_DRIFT_CYCLES && rest.getVel().getMagnitude() > REST_SPEED; ++i)
        rest.simulateByDynamics(false);
    // Unsigned: a rest point beyond the target also asks for a dash.
    const float d = rest.getPos().asPoint().getDistance(target);
    // The added speed, decaying geometrically, covers d.
    const float needed =
        d * (1.0f - body.getDecay()) / (body.getDashPowerRate() * body.getEffort());
    if (sign >= 0.0f)
    {
        power = needed;
        if (power > body.getMaxPower())
            power = body.getMaxPower();
        if (power > body.getStaminaIncMax() && body.getStamina() < LOW_STAMINA_FORWARD)
            power = body.getStaminaIncMax();
    }
    else
    {
        power = -needed;
        if (power < body.getMinPower())
            power = body.getMinPower();
        if (std::fabs(power) > 0.5f * body.getStaminaIncMax() &&
            body.getStamina() < LOW_STAMINA_BACKWARD)
            power = -0.5f * body.getStaminaIncMax();
    }
}
