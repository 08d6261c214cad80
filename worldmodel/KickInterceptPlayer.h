#ifndef WORLDMODEL_KICKINTERCEPTPLAYER_H
#define WORLDMODEL_KICKINTERCEPTPLAYER_H

#include "foundation/Point.h"

class InterceptPlayer;
class Player;

// One catcher of a trial kick, saved from its runner when the race of the trial ends.
class KickInterceptPlayer
{
public:
    KickInterceptPlayer() = default;

    // Saves the runner's result.
    void init(const InterceptPlayer& runner);

    bool isExtraCatched() const { return extraCatched; }
    // Distance (metres) the catcher covered, turning first, up to its catch.
    float getDashDist() const { return dashDist; }
    // Catch cycle, counted from the kick.
    unsigned int getInterTime() const { return interTime; }
    // The world model's player (not owned).
    const Player* getPlayer() const { return player; }
    // The ball's position at the catch.
    const Point& getInterPoint() const { return interPoint; }

private:
    bool extraCatched = false;
    float dashDist = 0.0f;
    unsigned int interTime = 0;
    const Player* player = nullptr;
    Point interPoint{0.0f, 0.0f};
};

#endif
