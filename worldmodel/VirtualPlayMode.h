#ifndef WORLDMODEL_VIRTUALPLAYMODE_H
#define WORLDMODEL_VIRTUALPLAYMODE_H

// The program's finer set-play state that refines the referee's play mode.
// Values 0 to 4 and 7 stand alone; 5 and 6 are a pair (ours, then the
// opponents'), and so is every even value from 8 on with the next odd one.
enum VirtualPlayMode : int
{
    NO_VIRTUAL_PLAY_MODE = 0,
    DROP_BALL = 1,
    HALF_TIME = 2,
    TIME_EXTENDED = 3,
    PENALTY_DRAW = 4,
    GOALIE_CATCH_BALL = 5,
    GOALIE_CATCH_BALL_OPP = 6,
    GOAL_KICK_TAKEN = 7,
    FOUL = 8,
    FOUL_OPP = 9,
    PENALTY_ONFIELD = 10,
    PENALTY_ONFIELD_OPP = 11,
    PENALTY_MISS = 12,
    PENALTY_MISS_OPP = 13,
    PENALTY_SCORE = 14,
    PENALTY_SCORE_OPP = 15,
    PENALTY_WINNER = 16,
    PENALTY_WINNER_OPP = 17,
    // A foul in a penalty round called on the named side. A touch of the ball after the kick
    // by anyone but the taker (the goalkeeper included) is called on the taker's side and
    // counts as its miss.
    PENALTY_FOUL = 18,
    PENALTY_FOUL_OPP = 19,
    PENALTY_TAKEN = 20,
    PENALTY_TAKEN_OPP = 21,
    INDIRECT_FREE_KICK = 22,
    INDIRECT_FREE_KICK_OPP = 23
};

#endif
