#include "support/RecordedClientCommands.h"

#include "protocol/DashCommand.h"
#include "protocol/MoveCommand.h"
#include "protocol/TurnCommand.h"
#include "worldmodel/Body.h"

namespace
{
// The recorded client's turn, "(turn 30)" on the wire: clockwise in the server's frame,
// so -30 degrees in the program's frame.
constexpr float RECORDED_TURN = -30.0f;
constexpr float RECORDED_DASH = 60.0f;
} // namespace

RecordedClientCommands::RecordedClientCommands(float moveX, float moveY)
    : move(std::make_unique<MoveCommand>(AT_NONE, moveX, moveY)),
      turn(std::make_unique<TurnCommand>(AT_NONE, RECORDED_TURN)),
      dash(std::make_unique<DashCommand>(AT_NONE, RECORDED_DASH)),
      pending(move.get())
{
}

RecordedClientCommands::~RecordedClientCommands() = default;

const Command* RecordedClientCommands::lastBodyCommand(const Body& body)
{
    const Command* sent = pending;
    // The client answers this sense_body by its cycle number.
    pending = body.getSenseBodyCycle() % 2 == 0 ? turn.get() : dash.get();

    if (sent == move.get())
        return body.isMoveCountChanged() ? sent : nullptr;
    if (sent == turn.get())
        return body.isTurnCountChanged() ? sent : nullptr;
    return body.isDashCountChanged() ? sent : nullptr;
}
