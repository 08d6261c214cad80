#ifndef DECISION_ADVANCEDACTION_H
#define DECISION_ADVANCEDACTION_H

#include <memory>

#include "protocol/Command.h"

class WorldModel;
struct Form;
struct Library;

// Value of a behaviour that must never be chosen.
constexpr float AD_MIN_VALUE = -65535.0f;
// Value of a behaviour to take at once (where the deciding class allows it).
constexpr float AD_TAKE_AT_ONCE = 800.0f;
// Value not yet computed; also marks an object that is not seen.
constexpr float AD_NOT_COMPUTED = 65278.0f;

// Base of every behaviour (pass, dribble, shoot, intercept, block, ...): getValue scores
// the behaviour on the common scale and prepares the one body command it would send;
// execute makes that prepared command the held one, which getCommand hands over.
class AdvancedAction
{
public:
    explicit AdvancedAction(const WorldModel* worldModel) : worldModel(worldModel) {}
    virtual ~AdvancedAction();

    AdvancedAction(const AdvancedAction&) = delete;
    AdvancedAction& operator=(const AdvancedAction&) = delete;

    // Makes the command prepared by the last getValue the held one and leaves the
    // behaviour's requests in the form.
    virtual void execute(Form& form, const Library& library) = 0;
    // Scores the behaviour for the current world and prepares its command.
    virtual float getValue(const Library& library) = 0;

    // Hands the held command over to the caller (null when none is held); the caller owns
    // it from then on and the behaviour holds none.
    std::unique_ptr<Command> getCommand() { return std::move(command); }
    // The held command, still owned by the behaviour; null when none is held.
    const Command* peekCommand() const { return command.get(); }

protected:
    const WorldModel* worldModel;
    std::unique_ptr<Command> command; // the held command; owned until handed over
};

#endif
