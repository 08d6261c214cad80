#ifndef DECISION_POINTTODECISION_H
#define DECISION_POINTTODECISION_H

#include <memory>

#include "foundation/Vector.h"
#include "protocol/Command.h"

class WorldModel;

// Points the arm at the spot of a through pass that a teammate has just announced for this
// player, so that the following body decisions run there; otherwise points at nothing.
class PointToDecision
{
public:
    explicit PointToDecision(const WorldModel* worldModel);

    PointToDecision(const PointToDecision&) = delete;
    PointToDecision& operator=(const PointToDecision&) = delete;

    // Makes one command (creator AT_POINT_TO_DECISION). The argument is not used.
    void decide(const Command* command);
    // Hands the command of the last decide over to the caller (null afterwards).
    std::unique_ptr<Command> getPointToCommand() { return std::move(pointToCommand); }
    const Command* peekPointToCommand() const { return pointToCommand.get(); }

    // Makes the pointing command for a field point (metres).
    void pointToPoint(Vector point);

private:
    const WorldModel* worldModel;        // not owned
    std::unique_ptr<Command> pointToCommand; // owned until handed over
};

#endif
