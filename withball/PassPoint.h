#ifndef WITHBALL_PASSPOINT_H
#define WITHBALL_PASSPOINT_H

#include <optional>

#include "foundation/Point.h"
#include "protocol/KickCommand.h"

class Command;
class Player;

// Kind of a pass candidate (1 and 3 are not used).
enum PassType : int
{
    PT_THROUGH_PASS = 0,
    PT_DIRECT_PASS = 2,
    PT_LEADING_PASS = 4
};

// One pass candidate: where the kick aims, where the receiver meets the ball, the prepared
// kick (held by value, so candidates are copied and discarded without allocation), and
// how safe it is from the opponents.
struct PassPoint
{
    // Values of the empty candidate every producer starts from.
    static constexpr float NO_POINT = 1000.0f;
    static constexpr unsigned int DEFAULT_CYCLE_MARGIN = 10;
    static constexpr float DEFAULT_OPP_DIST = 4000.0f;

    PassPoint() = default;
    PassPoint(Point target, Point interceptPoint, std::optional<KickCommand> command, float rate,
              unsigned int cycleMargin, float oppDist, const Player* receiver, PassType type)
        : target(target), interceptPoint(interceptPoint), command(command), type(type),
          receiver(receiver), cycleMargin(cycleMargin), oppDist(oppDist), rate(rate)
    {
    }

    // Back to the empty candidate.
    void reset() { *this = PassPoint(); }
    bool hasCommand() const { return command.has_value(); }

    Point target{NO_POINT, NO_POINT};         // where the kick aims, metres
    Point interceptPoint{NO_POINT, NO_POINT}; // where the receiver meets the ball, metres
    std::optional<KickCommand> command;       // the prepared kick (creator AT_PASS); none yet
    PassType type = PT_THROUGH_PASS;
    const Player* receiver = nullptr;         // the teammate (the agent's body for a self pass)
    unsigned int cycleMargin = DEFAULT_CYCLE_MARGIN; // cycles the nearest opponent needs more
    float oppDist = DEFAULT_OPP_DIST;         // nearest opponent to the interception point, metres
    float rate = 0.0f;                        // the candidate's rating, 0 until rated
};

// A segment along which leading-pass points are tried, every `step` metres.
struct PassLine
{
    PassLine() = default;
    PassLine(Point begin, Point end, float step) : begin(begin), end(end), step(step) {}

    Point begin;
    Point end;
    float step = 1.0f; // metres
};

// A command with a score; offered for callers that rank kicks (not owned).
struct PassCommand
{
    PassCommand(const Command* command, float value) : command(command), value(value) {}

    const Command* command = nullptr;
    float value = 0.0f;
};

#endif
