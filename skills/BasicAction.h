#ifndef SKILLS_BASICACTION_H
#define SKILLS_BASICACTION_H

#include "protocol/ActionType.h"

class Command;

// Base of the one-cycle skills: a skill computes its one command when constructed and
// hands it over through getCommand; until then the skill owns it (an unclaimed command
// dies with the skill), afterwards the caller does.
class BasicAction
{
public:
    explicit BasicAction(ActionType creator) : creator(creator) {}
    virtual ~BasicAction();

    BasicAction(const BasicAction&) = delete;
    BasicAction& operator=(const BasicAction&) = delete;

    // Hands the command over to the caller, who owns it from then on; null when the
    // skill built none or has already handed it over.
    virtual Command* getCommand() = 0;

    ActionType getCreator() const { return creator; }

protected:
    ActionType creator; // tag of every command the skill builds
};

#endif
