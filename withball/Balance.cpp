/*
 * Forwards each query to the ramp under its key; std::map's operator[] default-constructs a
 * missing one, so the queries cannot be const.
 */
#include "withball/Balance.h"

void Balance::addWeightObject(int key, WeightObject weightObject)
{
    weights[key] = weightObject;
}

bool Balance::isValid(int key)
{
    return weights[key].isValid();
}

float Balance::getEffectLevel(int key)
{
    return weights[key].getEffectLevel();
}

float Balance::getWeight(int key, float x)
{
    return weights[key].getWeight(x);
}

float Balance::getValue(int key, float w)
{
    return weights[key].getValue(w);
}
