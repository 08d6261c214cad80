#include "skills/FastKickToPoint.h"

#include "foundation/Vector.h"
#include "skills/FastKickToDir.h"
#include "worldmodel/Body.h"

FastKickToPoint::FastKickToPoint(ActionType creator, const Point& target, const Ball& ball,
                                 const Body& body)
    : BasicKick(creator)
{
    const Vector toTarget = Vector(target) - body.getPos();
    FastKickToDir kick(creator, toTarget.getDirection(), ball, body);
    command.reset(kick.getCommand());
    possible = kick.isPossible();
}

FastKickToPoint::~FastKickToPoint() = default;
