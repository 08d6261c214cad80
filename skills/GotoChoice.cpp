/*
 * Decides from the target's direction relative to the body whether a go-to-point skill dashes or
 * turns this cycle, and caps the dash power of a tired agent. Both functions only read the body;
 * the caller builds the command from the returned step and angles.
 */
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
// Below these stamina levels a dash spends only what one cycle recovers.
constexpr float LOW_STAMINA_FORWARD = 2700.0f;
constexpr float LOW_STAMINA_BACKWARD = 2800.0f;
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
    // The front is preferred whenever one near-full turn brings it within the margin. With front
    // 100, a turn of 60 and a margin of 10, 40 degrees would remain, so the back is tried: it lies
    // at -80 and is chosen.
    if (std::fabs(choice.front) - turn < turnMargin || !backward)
        choice.step = TURN_FRONT;
    // The signed back angle: a negative one always passes.
    else if (choice.back - turn < turnMargin)
        choice.step = TURN_BACK;
    else
        choice.step = TURN_FRONT;
    return choice;
}

float GotoChoice::limitByStamina(float power, bool forward, const Body& body)
{
    // Backward power is negative, so its magnitude is compared and the cap gets its minus sign
    // back.
    if (forward)
    {
        if (power > body.getStaminaIncMax() && body.getStamina() < LOW_STAMINA_FORWARD)
            return body.getStaminaIncMax();
    }
    else if (std::fabs(power) > 0.5f * body.getStaminaIncMax() &&
             body.getStamina() < LOW_STAMINA_BACKWARD)
        return -0.5f * body.getStaminaIncMax();
    return power;
}
