#ifndef DECISION_WITHOUTBALLSELECTION_H
#define DECISION_WITHOUTBALLSELECTION_H

// What a field player without the ball does this cycle, chosen by the team roles.
enum WithoutBallSelection : int
{
    WOBS_LOOKFORBALL = 0, // the ball's position is not valid
    WOBS_BLOCK = 1,       // block the opponent who gets the ball
    WOBS_INTERCEPT = 2,   // go for the ball
    WOBS_POSITIONING = 3, // intermediate: always turned into offense or defense before use
    WOBS_OFFENSE = 4,     // positioning for attack
    WOBS_DEFENSE = 5      // positioning for defence
};

#endif
