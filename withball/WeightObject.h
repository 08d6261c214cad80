#ifndef WITHBALL_WEIGHTOBJECT_H
#define WITHBALL_WEIGHTOBJECT_H

// One scoring ramp: turns a measured quantity into a partial score between 0 and its
// effect level by a clamped linear ramp, rising or (reversed) falling.
class WeightObject
{
public:
    WeightObject() = default;
    WeightObject(float effectLevel, float minValue, float maxValue, bool reverse)
        : effectLevel(effectLevel), minValue(minValue), maxValue(maxValue), reverse(reverse)
    {
    }

    float getEffectLevel() const { return effectLevel; }
    float getMinValue() const { return minValue; }
    float getMaxValue() const { return maxValue; }
    bool isReversed() const { return reverse; }
    void setEffectLevel(float value) { effectLevel = value; }
    void setMinValue(float value) { minValue = value; }
    void setMaxValue(float value) { maxValue = value; }
    void setReverse(bool value) { reverse = value; }

    // A ramp counts when its level is positive and its bounds are strictly ordered.
    bool isValid() const { return effectLevel > 0.0f && maxValue > minValue; }
    // The partial score of x: 0 below minValue, effectLevel above maxValue, linear between
    // (mirrored when reversed); 0 for a ramp that is not valid.
    float getWeight(float x) const;
    // The measured value that gives the partial score w (w clamped to 0..effectLevel);
    // 0 for a ramp that is not valid.
    float getValue(float w) const;

private:
    float effectLevel = 0.0f;
    float minValue = 0.0f;
    float maxValue = 0.0f;
    bool reverse = false;
};

#endif
