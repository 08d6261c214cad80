#ifndef SKILLS_DASHNORMALGOTOPOINT_H
#define SKILLS_DASHNORMALGOTOPOINT_H

#include <memory>

#include "foundation/Point.h"
#include "protocol/Command.h"
#include "skills/BasicAction.h"
#include "skills/GotoMode.h"

class Body;

// The ordinary run to a point: turns towards it unless the body already points at it
// closely enough, then dashes with a power chosen from the stamina and capped by the
// caller; the second form ends with a turn to a final body direction.
class DashNormalGotoPoint : public BasicAction
{
public:
    // tolerance in metres; on arrival it turns to face the target.
    DashNormalGotoPoint(ActionType creator, const Point& target, float tolerance, const Body& body,
                        float maxPower);
    // Whether an agent already facing its final direction holds its place a little beyond
    // the tolerance: a positioning run asks for it, a run that must reach its target not.
    enum class Hold
    {
        NONE,
        WHEN_FACING, // half a metre beyond the tolerance
    };
    // On arrival, or whenever maxPower is 0, it turns to finalDir (degrees, absolute).
    DashNormalGotoPoint(ActionType creator, const Point& target, float tolerance, const Body& body,
                        float finalDir, float maxPower, Hold hold = Hold::NONE);
    ~DashNormalGotoPoint() override;

    Command* getCommand() override { return command.release(); }
    int getMode() const { return mode; }

private:
    // The turn or dash towards the target; within the tolerance plus `arrivalHold` metres it
    // has arrived, and `arrivalTurn` builds the turn made then.
    template <typename ArrivalTurn>
    void decide(const Point& target, float tolerance, float arrivalHold, const Body& body,
                float power, ArrivalTurn arrivalTurn);

    std::unique_ptr<Command> command; // owned until getCommand hands it over
    int mode = GM_NONE;
};

#endif
