#ifndef WORLDMODEL_BALLSTATUS_H
#define WORLDMODEL_BALLSTATUS_H

#include <iosfwd>

// Who can kick the ball now or, when nobody can, who is among those that reach
// it first ("catchers"); "BODY" is the agent, "TMM" a teammate other than it.
enum BallStatus : int
{
    BS_NONE = 0,
    BS_KICKABLE_TMM = 1,
    BS_KICKABLE_OPP = 2,
    BS_KICKABLE_BODY = 3,
    BS_KICKABLE_TMM_OPP = 4,
    BS_KICKABLE_BODY_TMM = 5,
    BS_KICKABLE_BODY_OPP = 6,
    BS_FreeBall = 7,  // nobody reaches the ball (spelled unlike the others)
    BS_FREE_BALL_TMM = 8,
    BS_FREE_BALL_OPP = 9,
    BS_FREE_BALL_BODY = 10,
    BS_FREE_BALL_TMM_OPP = 11,
    BS_FREE_BALL_BODY_TMM = 12,
    BS_FREE_BALL_BODY_OPP = 13
};

// Writes the status's log name; nothing for a value outside BS_NONE..BS_FREE_BALL_BODY_OPP.
std::ostream& operator<<(std::ostream& out, BallStatus const& status);

#endif
