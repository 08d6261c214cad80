#ifndef SKILLS_GOTOCHOICE_H
#define SKILLS_GOTOCHOICE_H

#include "foundation/Point.h"

class Body;

// Which way the stopping go-to-point skills move this cycle: dash forwards, dash
// backwards, or turn the front or the back towards the target; and how much stamina their
// dash may spend.
struct GotoChoice
{
    enum Step
    {
        DASH_FORWARD,
        DASH_BACKWARD,
        TURN_FRONT,
        TURN_BACK
    };

    // Dashes when the target lies strictly within `dashCone` degrees of the front (or of
    // the back, when backward is allowed); otherwise turns, the back only when backward is
    // allowed and the back needs `turnMargin` degrees less than a near-full turn can give.
    static GotoChoice choose(const Point& target, const Body& body, bool backward,
                             float dashCone, float turnMargin);
    // The dash power (forwards, or backwards, where a dash costs double) held, when the
    // agent is tired, to what one cycle recovers: stamina_inc_max forwards below stamina
    // 2700, half of it backwards below 2800.
    static float limitByStamina(float power, bool forward, const Body& body);

    bool isDash() const { return step == DASH_FORWARD || step == DASH_BACKWARD; }
    // What a turn step turns towards the target: the front or the back (degrees).
    float turnAngle() const { return step == TURN_BACK ? back : front; }

    Step step = TURN_FRONT;
    float front = 0.0f; // target direction relative to the body, degrees
    float back = 0.0f;  // target direction relative to the agent's back, degrees
};

#endif
