#ifndef WITHOUTBALL_OFFENSE_H
#define WITHOUTBALL_OFFENSE_H

#include <memory>

#include "decision/AdvancedAction.h"
#include "foundation/Point.h"

class InterceptCalculate;

// The offensive run without the ball: goes to the agent's own home point. Never preferred
// by a deciding class (its value is AD_MIN_VALUE).
class Offense : public AdvancedAction
{
public:
    explicit Offense(const WorldModel* worldModel);
    ~Offense() override;

    float getValue(const Library& library) override;
    void execute(Form& form, const Library& library) override;

    // The home point of the given uniform number from the library's positioning.
    Point getHomePoint(int uniformNumber, const Library& library) const;

private:
    // A race of its own for the run's planning; built and released with the behaviour.
    std::unique_ptr<InterceptCalculate> interCalculate;
};

#endif
