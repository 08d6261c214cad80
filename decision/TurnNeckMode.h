#ifndef DECISION_TURNNECKMODE_H
#define DECISION_TURNNECKMODE_H

// The head mode a decision asks the neck and view decision to follow in this cycle.
enum TurnNeckMode : int
{
    TNM_NONE = 0,
    TNM_BY_BALL_DISTANCE = 1,
    TNM_SCAN_WIDE = 2,
    TNM_LOOK_NORMALLY = 3,
    TNM_SCAN_NORMAL = 4,
    TNM_SCAN_NARROW = 5,
    TNM_LOOK_NORMALLY_TO_BALL = 6,
    TNM_LOOK_CAREFULLY_TO_BALL = 7,
    TNM_LOOK_CAREFULLY_TO_OPP_GOALIE = 8,
    TNM_LOOK_GOALIE_NORMALLY_TO_BALL = 9,
    TNM_LOOK_GOALIE_WIDLLY_TO_BALL = 10,
    TNM_LOOK_FOR_BALL = 11 // the ball lost: the neck sweeps from side to side
};

#endif
