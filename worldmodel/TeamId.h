#ifndef WORLDMODEL_TEAMID_H
#define WORLDMODEL_TEAMID_H

// Which team a seen player belongs to, as far as the agent knows.
enum TeamId : int
{
    TI_TMM = 0,     // our team
    TI_OPP = 1,     // the opponents
    TI_UNKNOWN = 2  // a player seen without a team name
};

#endif
