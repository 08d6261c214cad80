#ifndef SKILLS_FREEKICKGOTOPOINT_H
#define SKILLS_FREEKICKGOTOPOINT_H

#include <memory>

#include "foundation/Point.h"
#include "protocol/Command.h"
#include "skills/BasicAction.h"

class Body;

// Walks to the spot behind a point (on its far side from a direction) without passing
// over the point itself, by a detour around it when the straight path would.
class FreeKickGotoPoint : public BasicAction
{
public:
    // direction in degrees (absolute); gap in metres between the body and the point.
    FreeKickGotoPoint(ActionType creator, const Point& point, float direction, float gap,
                      const Body& body);
    ~FreeKickGotoPoint() override;

    Command* getCommand() override { return command.release(); }
    // 1 when a command was built or a detour was taken, else 0.
    int getStatus() const { return status; }

private:
    std::unique_ptr<Command> command; // owned until getCommand hands it over; may be null
    int status = 0;
};

#endif
