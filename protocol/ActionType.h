#ifndef PROTOCOL_ACTIONTYPE_H
#define PROTOCOL_ACTIONTYPE_H

// Tags a command (or a basic skill) with the component that created it, so the
// decision layer can tell which behaviour produced the last cycle's command.
// Values 1, 3, 5 to 8, 21, 24 and 29 name no creator.
enum ActionType : int
{
    AT_NONE = 0,                 // runtime's empty commands, top-level body decision,
                                 // kick-off moves, positioning
    AT_GOALIE_MOVE = 2,          // goalkeeper's moves and turns after a catch in set plays
    AT_PENALTY = 4,              // penalty-shootout decision
    AT_PASS = 9,                 // passes; run to a pointed-at or heard through-pass spot
    AT_SHOOT = 10,
    AT_DRIBBLE = 11,
    AT_SRP_DRIBBLE = 12,         // the second dribble (set by re-tagging)
    AT_CLEAR = 13,
    AT_BLOCK = 14,
    AT_TACKLE = 15,
    AT_OFFENSE = 16,             // offensive positioning (set by re-tagging)
    AT_DEFENSE = 17,             // defensive positioning and marking
    AT_INTERCEPT = 18,           // intercepting, also the dribble-intercept
    AT_DRIBBLE_EXTRA = 19,       // counted as a dribble creator; builds no command
    AT_GOALIE_CATCH = 20,
    AT_GOALIE_INTERCEPT = 22,    // also the catch behaviour's fallback kick
    AT_GOALIE_POSITIONING = 23,
    AT_BASIC_AGENT = 25,         // player runtime: init, clang version, bye
    AT_BASIC_COACH = 26,         // coach runtime: init, trainer init, bye, eye, team names
    AT_ADVANCED_COACH = 27,      // coach's tasks and trainer's scenarios
    AT_KICK_CALCULATE = 28,      // the kick calculator's trial kicks
    AT_SAY_DECISION = 30,        // say and attention decision
    AT_HEAD_DECISION = 31,       // neck and view decision
    AT_POINT_TO_DECISION = 32    // pointing decision
};

#endif
