#ifndef WITHOUTBALL_DRIBBLEINTERCEPT_H
#define WITHOUTBALL_DRIBBLEINTERCEPT_H

#include <memory>

#include "decision/AdvancedAction.h"

// Follows the ball the agent has just pushed ahead with its own dribble: one straight
// dash, taken at once (800) when dashing on brings the ball back within reach.
class DribbleIntercept : public AdvancedAction
{
public:
    explicit DribbleIntercept(const WorldModel* worldModel);
    ~DribbleIntercept() override;

    float getValue(const Library& library) override;
    void execute(Form& form, const Library& library) override;

    // The dash prepared by the last evaluation, still owned here; null after an
    // evaluation that answered AD_MIN_VALUE or once handed over.
    const Command* peekPreparedCommand() const { return preparedCommand.get(); }

private:
    std::unique_ptr<Command> preparedCommand; // owned until execute hands it over
};

#endif
