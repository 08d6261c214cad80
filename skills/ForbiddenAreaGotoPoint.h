#ifndef SKILLS_FORBIDDENAREAGOTOPOINT_H
#define SKILLS_FORBIDDENAREAGOTOPOINT_H

#include <memory>

#include "foundation/Point.h"
#include "protocol/Command.h"
#include "skills/BasicAction.h"

class Body;

// Runs to a point without entering a forbidden circle (the 9.15 m around the ball of an
// opponents' set play) or the open rectangle x > X1, Y1 < y < Y2: a target inside is
// pushed out, an agent deep inside leaves first, and a blocked path goes by a detour
// point. The run itself is the one of DashNormalGotoPoint.
class ForbiddenAreaGotoPoint : public BasicAction
{
public:
    // Forbids the open disc of `radius` metres around `centre`; with `ownSide` also
    // everything with x beyond centre.x - 1.5.
    ForbiddenAreaGotoPoint(ActionType creator, const Point& target, Point centre, float radius,
                           const Body& body, bool ownSide);
    // Forbids x > x1, y1 < y < y2 (the bounds of y in either order).
    ForbiddenAreaGotoPoint(ActionType creator, const Point& target, float x1, float y1, float y2,
                           const Body& body);
    ~ForbiddenAreaGotoPoint() override;

    Command* getCommand() override { return command.release(); }
    int getStatus() const { return status; }
    bool isForbiddenSource() const { return forbiddenSource; }
    bool isForbiddenTarget() const { return forbiddenTarget; }
    int getRealTargetPlace() const { return realTargetPlace; }
    Point getRealTargetPoint() const { return realTargetPoint; }
    bool isClockwise() const { return clockwise; }

private:
    // Runs to `point` with DashNormalGotoPoint's tolerance (metres) and maximum power.
    void runTo(const Point& point, float tolerance, float maxPower, const Body& body);

    std::unique_ptr<Command> command; // owned until getCommand hands it over
    int status = 0;                   // 1 when the run built a command
    bool forbiddenSource = false;     // the agent stood inside and is led out
    bool forbiddenTarget = false;     // the target lay in the forbidden region and was moved
    int realTargetPlace = 0;          // rectangle: place 1..5 of the point run to
    Point realTargetPoint;            // the point run to when no detour is needed
    bool clockwise = false;
};

#endif
