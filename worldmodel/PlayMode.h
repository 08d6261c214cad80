#ifndef WORLDMODEL_PLAYMODE_H
#define WORLDMODEL_PLAYMODE_H

// The referee's play mode. Values 0 to 3 stand alone; from 4 on they come in
// pairs: the even value for our side, the next odd one for the opponents'.
enum PlayMode : int
{
    TIME_UP_WITHOUT_A_TEAM = 0,
    TIME_UP = 1,
    BEFORE_KICK_OFF = 2,
    PLAY_ON = 3,
    KICK_OFF = 4,
    KICK_OFF_OPP = 5,
    FREE_KICK = 6,
    FREE_KICK_OPP = 7,
    KICK_IN = 8,
    KICK_IN_OPP = 9,
    OFFSIDE = 10,
    OFFSIDE_OPP = 11,
    GOAL = 12,
    GOAL_OPP = 13,
    GOAL_KICK = 14,
    GOAL_KICK_OPP = 15,
    CORNER_KICK = 16,
    CORNER_KICK_OPP = 17,
    FREE_KICK_FAULT = 18,
    FREE_KICK_FAULT_OPP = 19,
    CATCH_FAULT = 20,
    CATCH_FAULT_OPP = 21,
    BACK_PASS = 22,
    BACK_PASS_OPP = 23,
    PENALTY_SETUP = 24,
    PENALTY_SETUP_OPP = 25,
    PENALTY_READY = 26,
    PENALTY_READY_OPP = 27,
    FOUL_CHARGE = 28,
    FOUL_CHARGE_OPP = 29
};

// The same play mode for the other side: from KICK_OFF on, the other value of its pair.
inline PlayMode withSidesSwapped(PlayMode mode)
{
    return mode < KICK_OFF ? mode : static_cast<PlayMode>(mode ^ 1);
}

// The set plays in which one of ours kicks first: our kick-offs, free kicks (also after
// their faults and fouls, and after our keeper's catch), kick-ins, corner kicks and goal
// kicks. Their set plays are the same list with the sides swapped.
inline bool isOurSetPlay(PlayMode mode)
{
    switch (mode)
    {
    case KICK_OFF:
    case FREE_KICK:
    case KICK_IN:
    case GOAL_KICK:
    case CORNER_KICK:
    case OFFSIDE_OPP:
    case FREE_KICK_FAULT_OPP:
    case CATCH_FAULT_OPP:
    case BACK_PASS_OPP:
    case FOUL_CHARGE_OPP:
        return true;
    default:
        return false;
    }
}

// The opponents' set plays, in which the server keeps our players off the ball: their free
// kicks, kick-ins and corner kicks, and their free kicks after our fault, or after our foul
// with the pause before it (not their goal kick nor their kick-off).
inline bool isOpponentsSetPlay(PlayMode mode)
{
    return mode != GOAL_KICK_OPP && mode != KICK_OFF_OPP && isOurSetPlay(withSidesSwapped(mode));
}

#endif
