#include "skills/ExactGotoPoint.h"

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
} // namespace

ExactGotoPoint::ExactGotoPoint(ActionType creator, Point target, float tolerance,
                               const Body& body, bool backward)
    : BasicAction(creator)
{
    if (body.getPos().asPoint().getDistance(target) < tolerance)
        return;
    const GotoChoice choice = GotoChoice::choose(target, body, backward, DASH_CONE, TURN_MARGIN);
    if (choice.isDash())
    {
        float power = 0.0f;
        setDashPower(body, target, choice.step == GotoChoice::DASH_FORWARD ? 100.0f : -100.0f,
                     power);
        command = std::make_unique<DashCommand>(creator, power);
        mode = GM_DASH;
        return;
    }
    command.reset(TurnAngle(creator, choice.turnAngle(), body, 0.0f).getCommand());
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
    }
    else
    {
        // A backward dash moves the body by the back-dash share of its power.
        power = -needed / body.getBackDashRate();
        if (power < body.getMinPower())
            power = body.getMinPower();
    }
    power = GotoChoice::limitByStamina(power, sign >= 0.0f, body);
}
