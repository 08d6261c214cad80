#ifndef SKILLS_EXACTGOTOPOINT_H
#define SKILLS_EXACTGOTOPOINT_H

#include <memory>

#include "foundation/Point.h"
#include "protocol/Command.h"
#include "skills/BasicAction.h"
#include "skills/GotoMode.h"

class Body;

// Arrives at a point and stops there: dashes (forwards, or backwards on request) with the
// power whose extra speed carries the agent to the point by the time it comes to rest,
// else turns towards it; does nothing within the tolerance (metres).
class ExactGotoPoint : public BasicAction
{
public:
    ExactGotoPoint(ActionType creator, Point target, float tolerance, const Body& body,
                   bool backward);
    ~ExactGotoPoint() override;

    Command* getCommand() override { return command.release(); }
    int getMode() const { return mode; }

    // The stopping power from the rest point of the current drift; sign >= 0 forwards,
    // < 0 backwards (only its sign matters).
    void setDashPower(const Body& body, Point target, float sign, float& power);

private:
    std::unique_ptr<Command> command; // owned until getCommand hands it over; may be null
    int mode = GM_NONE;
};

#endif
