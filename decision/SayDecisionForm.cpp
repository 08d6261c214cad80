/*
 * Construction goes through reset, so a new form and a reused one both start with no request set.
 */
#include "decision/SayDecisionForm.h"

SayDecisionForm::SayDecisionForm()
{
    reset();
}

void SayDecisionForm::reset()
{
    throughPass = false;
    routinBallRequest = false;
    beforePass = false;
    suggestPass = false;
    receiverNum = 0;
    attentionNum = 0;
    freeKick = false;
    planStatus = 0;
    interceptNumToSay = 0;
    interceptPlayerNum = 0;
    plan = false;
    planText1.clear();
    radar = false;
}
