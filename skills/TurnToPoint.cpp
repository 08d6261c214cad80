/*
 * Turns a point into an absolute direction for TurnToAngle.
 */
#include "skills/TurnToPoint.h"

#include "foundation/Vector.h"
#include "skills/TurnToAngle.h"
#include "worldmodel/Body.h"

TurnToPoint::TurnToPoint(ActionType creator, const Point& point, const Body& body,
                         float tolerance)
    : BasicTurn(creator)
{
    // The turn takes effect after this cycle's drift.
    const Vector reference = body.getPos() + body.getVel();
    // From (0, 0) with velocity (0.4, 0), a point at (0.4, 5) lies straight along the y axis after
    // the drift.
    const Vector toPoint = Vector(point) - reference;
    TurnToAngle turn(creator, toPoint.getDirection(), body, tolerance);
    takeOver(turn, turn.getCommand());
}

TurnToPoint::~TurnToPoint() = default;
