#ifndef WITHBALL_DRIBBLEPATH_H
#define WITHBALL_DRIBBLEPATH_H

#include <array>

#include "foundation/Point.h"

class WorldModel;

// Weighs ways ahead from an arbitrary begin point, as the dribble does around the agent:
// opponents in a corridor along each direction cost, staying near the first direction pays.
class DribblePath
{
public:
    static constexpr int MAX_DIRS = 40;

    explicit DribblePath(const WorldModel* worldModel);

    void setBeginPoint(const Point& point) { beginPoint = point; }
    // Target towards the opponents' goal, 36 directions, corridor 12 m, angle factor 1.6,
    // crowd factor 8, width ratio 0.25.
    void setDefaultParams();
    // The same target with the given values; the count is held to 0..MAX_DIRS.
    void setPathParams(int dirCount, float corridor, float angle, float crowd, float width);

    void setCraudWeight(int i);
    void setAngleWeight(int i);
    void setTargetWeight(int i);
    // Weighs every direction afresh and moves the target 10 m along the best one.
    void setDribbleTarget();
    // Weight of direction i (0 for an index out of range) and the best weight, each after
    // a fresh setDribbleTarget.
    float getTargetWeight(int i);
    float getBestTargetWeight();
    // Direction (degrees) of the best index of the last setDribbleTarget.
    float getBestTargetDir() const { return directions[bestIndex]; }
    const Point& getTarget() const { return target; }

private:
    void setDefaultTarget();

    int bestIndex = 0;
    float nearFlag = 0.0f;
    Point beginPoint{0.0f, 0.0f};
    Point target{0.0f, 0.0f};
    int count = 36;
    std::array<float, MAX_DIRS> directions{}; // degrees, global
    std::array<float, MAX_DIRS> weights{};
    float corridorLength = 12.0f; // metres
    float angleFactor = 1.6f;
    float widthRatio = 0.25f;
    float crowdFactor = 8.0f;
    const WorldModel* worldModel;
};

#endif
