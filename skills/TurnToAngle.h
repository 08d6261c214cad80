#ifndef SKILLS_TURNTOANGLE_H
#define SKILLS_TURNTOANGLE_H

#include "skills/BasicTurn.h"

class Body;

// Turns the body towards an absolute direction (degrees), the short way.
class TurnToAngle : public BasicTurn
{
public:
    TurnToAngle(ActionType creator, float direction, const Body& body, float tolerance);
    ~TurnToAngle() override;

    TurnCommand* getCommand() override { return command.release(); }
};

#endif
