/*
 * Provides the default task behaviour and the handover of prepared texts and commands to the
 * runner.
 */
#include "coach/Task.h"

#include "protocol/Command.h"

Task::Task(const CoachWorldModel* worldModel, const CoachWorldModelHistory& history)
    : worldModel(worldModel), history(history)
{
}

Task::~Task() = default;

bool Task::execute()
{
    return true;
}

bool Task::execute(bool)
{
    return true;
}

void Task::informOppChangePlayerType(unsigned int)
{
}

void Task::setFreeFormSent()
{
    freeFormReady = false;
    freeFormString.clear();
}

std::unique_ptr<Command> Task::getChangePlayerCommand()
{
    // Empties the pointer but leaves the ready flag set; setChangePlayerCommandSent() must follow
    // to clear it.
    return std::move(changePlayerCommand);
}

void Task::setChangePlayerCommandSent()
{
    changePlayerCommandReady = false;
    changePlayerCommand.reset();
}
