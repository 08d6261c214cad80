#include "skills/GotoChoice.h"

#include <cmath>

#include "foundation/Degree.h"
#include "foundation/Vector.h"
#include "skills/BasicTurn.h"
#include "worldmodel/Body.h"

namespace
{
// A near-full turn: the moment 179, or the server's largest when its range is narrower.
constexpr float NEAR_FULL_MOMENT = 179.0f;
} // namespace

GotoChoice GotoChoice::choose(const Point& target, const Body& body, bool backward,
                              float dashCone, float turnMargin)
{
    GotoChoice choice;
    const Vector toTarget = Vector(target) - body.getPos();
    choice.front = Degree::normalizeAngle(toTarget.getDirection() - body.getBodyDir());
    choice.back = Degree::normalizeAngle(toTarget.getDirection() -
                                         Degree::normalizeAngle(body.getBodyDir() - 180.0f));
    if (std::fabs(choice.front) < dashCone)
    {
        choice.step = DASH_FORWARD;
        return choice;
    }
    if (backward && std::fabs(choice.back) < dashCone)
    {
        choice.step = DASH_BACKWARD;
        return choice;
    }
    const float moment = std::fmin(NEAR_FULL_MOMENT, body.getMaxMoment());
    const float turn = BasicTurn::getTurnAngle(moment, body);
    if (std::fabs(choice.front) - turn < turnMargin || !backward)
        choice.step = TURN_FRONT;
    // The signed back angle: a negative one always passes.
    else if (choice.back - turn < turnMargin)
        choice.step = TURN_BACK;
    else
        choice.step = TURN_FRONT;
    return choice;
}
