#ifndef DECISION_HEADDECISIONFORM_H
#define DECISION_HEADDECISIONFORM_H

#include "decision/TurnNeckMode.h"

// The head mode requested for this cycle; the last writer of a cycle wins.
struct HeadDecisionForm
{
    TurnNeckMode tnMode = TNM_BY_BALL_DISTANCE;

    void reset() { tnMode = TNM_BY_BALL_DISTANCE; }
};

#endif
