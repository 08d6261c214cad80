#ifndef WITHBALL_BALANCE_H
#define WITHBALL_BALANCE_H

#include <map>

#include "withball/WeightObject.h"

// A set of scoring ramps under integer keys, from which a rating is formed as the sum of
// the weights of the valid ramps over the sum of their levels. A query for a key that is
// not held adds an all-zero (not valid) ramp under it and answers 0 or false.
class Balance
{
public:
    Balance() = default;

    // Stores the ramp under the key, replacing one already there.
    void addWeightObject(int key, WeightObject weightObject);
    bool isValid(int key);
    float getEffectLevel(int key);
    float getWeight(int key, float x);
    float getValue(int key, float w);
    // The stored ramp, for changing it in place.
    WeightObject& getWightObject(int key) { return weights[key]; }
    // Removes every ramp.
    void reset() { weights.clear(); }

    // Number of keys held (zero entries left by queries included).
    unsigned int size() const { return static_cast<unsigned int>(weights.size()); }

private:
    std::map<int, WeightObject> weights;
};

#endif
