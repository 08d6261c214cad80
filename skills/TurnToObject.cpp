/*
 * Faces an object by handing its current position to TurnToPoint; the object's own velocity is not
 * added, only the agent's drift counts.
 */
#include "skills/TurnToObject.h"

#include "skills/TurnToPoint.h"
#include "worldmodel/Body.h"
#include "worldmodel/Object.h"

TurnToObject::TurnToObject(ActionType creator, const Object& object, const Body& body,
                           float tolerance)
    : BasicTurn(creator)
{
    TurnToPoint turn(creator, object.getPos().asPoint(), body, tolerance);
    takeOver(turn, turn.getCommand());
}

TurnToObject::~TurnToObject() = default;
