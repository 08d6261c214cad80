#ifndef SKILLS_KICKTODIRECTIONVELOCITY_H
#define SKILLS_KICKTODIRECTIONVELOCITY_H

#include "skills/BasicKick.h"

class Ball;
class Body;

// The core kick: gives the ball a speed (metres per cycle) in an absolute direction
// (degrees, field frame) in this cycle. Possible when the power is at most 100 + extra and
// the ball lies where a kick reaches it. A velocity beyond the server's maxpower gets the
// full-power kick that comes nearest to it along the same direction (directionOfKickAlong).
class KickToDirectionVelocity : public BasicKick
{
public:
    KickToDirectionVelocity(ActionType creator, float direction, float speed, const Ball& ball,
                            const Body& body, float extra);
    ~KickToDirectionVelocity() override;

    KickCommand* getCommand() override { return command.release(); }
};

#endif
