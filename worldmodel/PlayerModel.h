#ifndef WORLDMODEL_PLAYERMODEL_H
#define WORLDMODEL_PLAYERMODEL_H

// How fully a seen player is identified; picks the table that holds it.
enum PlayerModel : int
{
    PM_QUARTER = 0,  // neither team nor uniform number known
    PM_HALF = 1,     // team known, uniform number not
    PM_FULL = 2      // team and uniform number known (also the agent's own body)
};

#endif
