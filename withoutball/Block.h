#ifndef WITHOUTBALL_BLOCK_H
#define WITHOUTBALL_BLOCK_H

#include <memory>

#include "decision/AdvancedAction.h"
#include "foundation/Point.h"
#include "protocol/Command.h"
#include "worldmodel/InterceptCalculate.h"

// The blocker: assumes the player who reaches the ball first dribbles it straight at our
// goal and sends the agent to the point where it would meet that dribble.
class Block : public AdvancedAction
{
public:
    explicit Block(const WorldModel* worldModel);
    ~Block() override;

    // 800 with a run to the block point prepared (AT_BLOCK); AD_MIN_VALUE when nobody
    // reaches the ball or the agent catches no dribble at any speed.
    float getValue(const Library& library) override;
    // Hands the prepared command over, or an empty AT_BLOCK command when there is none.
    void execute(Form& form, const Library& library) override;

    // The point of the latest evaluation that answered 800.
    Point getBlockPoint() const { return blockPoint; }

private:
    InterceptCalculate blockCalculate;         // refilled by every evaluation
    Point blockPoint{0.0f, 0.0f};              // metres
    std::unique_ptr<Command> preparedCommand;  // owned until execute hands it over
};

#endif
