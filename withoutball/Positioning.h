#ifndef WITHOUTBALL_POSITIONING_H
#define WITHOUTBALL_POSITIONING_H

#include <memory>
#include <string>

#include "foundation/Point.h"
#include "protocol/Command.h"

class WorldModel;

// The team's strategic positioning: reads the formation file and keeps every player's
// home point, recomputed from the ball's position at each body decision, and takes the
// agent towards its place for the current play mode.
class Positioning
{
public:
    Positioning(const WorldModel* worldModel, const std::string& formationFile);
    ~Positioning();

    Positioning(const Positioning&) = delete;
    Positioning& operator=(const Positioning&) = delete;

    // Recomputes every player's home point from the ball's position.
    void setHomePoints();
    // That player's home point as last set by setHomePoints (uniform number 1..11).
    Point getHomePoint(unsigned int uniformNumber) const;
    // A new command (creator AT_NONE) that takes the agent towards its place for the
    // current play mode; the caller owns it.
    std::unique_ptr<Command> getPositioningCommand(Point homePoint) const;

private:
    const WorldModel* worldModel;
};

#endif
