#ifndef SKILLS_PRECISEGOTOPOINT_H
#define SKILLS_PRECISEGOTOPOINT_H

#include <memory>

#include "foundation/Point.h"
#include "protocol/Command.h"
#include "skills/BasicAction.h"
#include "skills/GotoMode.h"

class Body;

// Arrives at a point like ExactGotoPoint, dashing only within the caller's cone of
// directions (degrees); near the point the power is the one of 21 simulated one-cycle
// dashes that lands nearest.
class PreciseGotoPoint : public BasicAction
{
public:
    PreciseGotoPoint(ActionType creator, Point target, float tolerance, const Body& body,
                     bool backward, float angleTolerance);
    ~PreciseGotoPoint() override;

    Command* getCommand() override { return command.release(); }
    int getMode() const { return mode; }

    // The simulated power; sign 100 forwards, -100 backwards. More than 2 m from the
    // target it is a full dash.
    void setDashPower(const Body& body, Point target, float sign, float& power);

private:
    std::unique_ptr<Command> command; // owned until getCommand hands it over; may be null
    int mode = GM_NONE;
};

#endif
