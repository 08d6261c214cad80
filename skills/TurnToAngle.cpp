#include "skills/TurnToAngle.h"

#include "skills/TurnAngle.h"
#include "worldmodel/Body.h"

TurnToAngle::TurnToAngle(ActionType creator, float direction, const Body& body, float tolerance)
    : BasicTurn(creator)
{
    // Not folded here: TurnAngle folds the difference for the moment.
    TurnAngle turn(creator, direction - body.getBodyDir(), body, tolerance);
    takeOver(turn, turn.getCommand());
}

TurnToAngle::~TurnToAngle() = default;
