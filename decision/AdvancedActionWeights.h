#ifndef DECISION_ADVANCEDACTIONWEIGHTS_H
#define DECISION_ADVANCEDACTIONWEIGHTS_H

// How a weighted decision turns a behaviour's value v into its weight:
// offset + multiplier * v ^ exponent.
struct AdvancedActionWeights
{
    float offset = 0.0f;
    float exponent = 1.0f;
    float multiplier = 1.0f;
};

#endif
