#ifndef SKILLS_TURNTOPOINT_H
#define SKILLS_TURNTOPOINT_H

#include "foundation/Point.h"
#include "skills/BasicTurn.h"

class Body;

// Turns the body to face a point as seen from where the agent drifts to in the next cycle.
class TurnToPoint : public BasicTurn
{
public:
    TurnToPoint(ActionType creator, const Point& point, const Body& body, float tolerance);
    ~TurnToPoint() override;

    TurnCommand* getCommand() override { return command.release(); }
};

#endif
