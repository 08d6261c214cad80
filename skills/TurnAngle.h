#ifndef SKILLS_TURNANGLE_H
#define SKILLS_TURNANGLE_H

#include "skills/BasicTurn.h"

class Body;

// Turns the body by an angle relative to its current direction (degrees), clamped to the
// server's moment range; the tolerance (degrees) only decides isOneTurnPossible.
class TurnAngle : public BasicTurn
{
public:
    TurnAngle(ActionType creator, float angle, const Body& body, float tolerance);
    ~TurnAngle() override;

    TurnCommand* getCommand() override { return command.release(); }
};

#endif
