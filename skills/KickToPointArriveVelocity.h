#ifndef SKILLS_KICKTOPOINTARRIVEVELOCITY_H
#define SKILLS_KICKTOPOINTARRIVEVELOCITY_H

#include "foundation/Point.h"
#include "skills/BasicKick.h"

class Ball;
class Body;

// Kicks the ball towards a point so that it arrives there with a given speed (metres per
// cycle).
class KickToPointArriveVelocity : public BasicKick
{
public:
    KickToPointArriveVelocity(ActionType creator, const Point& target, float endSpeed,
                              const Ball& ball, const Body& body, float extra);
    ~KickToPointArriveVelocity() override;

    KickCommand* getCommand() override { return command.release(); }
};

#endif
