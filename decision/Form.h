#ifndef DECISION_FORM_H
#define DECISION_FORM_H

#include "decision/HeadDecisionForm.h"
#include "decision/SayDecisionForm.h"

// The blackboard of one cycle: decisions and behaviours leave say requests and a head mode
// here during the body decision; the neck and say decisions read them in the same cycle.
struct Form
{
    SayDecisionForm sayDecisionForm;
    HeadDecisionForm headDecisionForm;

    void reset()
    {
        sayDecisionForm.reset();
        headDecisionForm.reset();
    }
};

#endif
