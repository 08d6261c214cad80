/*
 * Converts between a measured quantity and its partial score along one clamped ramp, with getValue
 * undoing getWeight inside the bounds.
 */
#include "withball/WeightObject.h"

float WeightObject::getWeight(float x) const
{
    if (effectLevel <= 0.0f || maxValue <= minValue)
        return 0.0f;
    float c;
    if (x < minValue)
        c = 0.0f;
    else if (x > maxValue)
        c = 1.0f;
    else
        c = (x - minValue) / (maxValue - minValue);
    if (reverse)
        c = 1.0f - c;
    return effectLevel * c;
}

float WeightObject::getValue(float w) const
{
    if (effectLevel <= 0.0f || maxValue <= minValue)
        return 0.0f;
    if (w > effectLevel)
        w = effectLevel;
    else if (w < 0.0f)
        w = 0.0f;
    float a = w / effectLevel;
    // Mirroring twice cancels out: with level 10 over 0..20 reversed, x = 5 scores 7.5, and 7.5
    // gives back 5.
    if (reverse)
        a = 1.0f - a;
    return minValue + a * (maxValue - minValue);
}
