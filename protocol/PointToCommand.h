#ifndef PROTOCOL_POINTTOCOMMAND_H
#define PROTOCOL_POINTTOCOMMAND_H

#include "protocol/Command.h"

// Points the agent's arm at a spot, or takes the arm down.
class PointToCommand : public Command
{
public:
    // Pointing switched on or off, at distance and direction 0.
    PointToCommand(ActionType creator, bool on)
        : Command(creator), on(on), dist(0.0f), dir(0.0f)
    {
    }
    // Points at the spot at `dist` metres in direction `dir`.
    PointToCommand(ActionType creator, float dist, float dir)
        : Command(creator), on(true), dist(dist), dir(dir)
    {
    }

    std::string toString() const override;

    float getDist() const { return dist; }
    float getDir() const { return dir; }

private:
    bool on;
    float dist;  // metres
    float dir;  // degrees relative to the body, program's frame
};

#endif
