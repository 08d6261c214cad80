/*
 * Converts a relative angle into a turn moment, clamps it to the body's limits and records how far
 * the turn really gets.
 */
#include "skills/TurnAngle.h"

#include <cmath>

#include "foundation/Degree.h"
#include "worldmodel/Body.h"

TurnAngle::TurnAngle(ActionType creator, float angle, const Body& body, float tolerance)
    : BasicTurn(creator)
{
    necessaryTurnAngle = angle;
    requestedTargetAngle = angle + body.getBodyDir();
    // The folded angle makes the body turn the short way.
    const float folded = Degree::normalizeAngle(angle);
    const float moment = getTurnMoment(folded, body);
    if (moment >= body.getMinMoment() && moment <= body.getMaxMoment())
    {
        performedTurnMoment = moment;
        performedTurnAngle = angle;
        oneTurnPossible = true;
        deltaAngle = 0.0f;
    }
    else
    {
        // Out of range, the nearest limit is sent and the shortfall measured: if 170 degrees are
        // wanted and the limit gives 120, deltaAngle is 50, and one turn suffices only with a
        // tolerance of at least 50.
        performedTurnMoment = moment < 0.0f ? body.getMinMoment() : body.getMaxMoment();
        performedTurnAngle = getTurnAngle(performedTurnMoment, body);
        deltaAngle = std::fabs(performedTurnAngle - folded);
        oneTurnPossible = deltaAngle <= tolerance;
    }
    command = std::make_unique<TurnCommand>(creator, performedTurnMoment);
}

TurnAngle::~TurnAngle() = default;
