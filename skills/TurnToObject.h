#ifndef SKILLS_TURNTOOBJECT_H
#define SKILLS_TURNTOOBJECT_H

#include "skills/BasicTurn.h"

class Body;
class Object;

// Turns the body to face an object's current position (from the drifted position).
class TurnToObject : public BasicTurn
{
public:
    TurnToObject(ActionType creator, const Object& object, const Body& body, float tolerance);
    ~TurnToObject() override;

    TurnCommand* getCommand() override { return command.release(); }
};

#endif
