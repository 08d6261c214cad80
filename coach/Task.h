#ifndef COACH_TASK_H
#define COACH_TASK_H

#include <memory>
#include <string>

class Command;
class CoachWorldModel;
class CoachWorldModelHistory;

// Base of the coach's periodic jobs: looks at the world model and its history and may
// leave a freeform text and one player-type change command for the task runner.
class Task
{
public:
    // Keeps both (not owned); they outlive the task.
    Task(const CoachWorldModel* worldModel, const CoachWorldModelHistory& history);
    virtual ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // A run without the trainer flag; the runner does not call it. Does nothing, true.
    virtual bool execute();
    // One run of the task; true counts as a run done. Does nothing, true.
    virtual bool execute(bool isTrainer);
    // The opponent with this uniform number (1 to 11) changed its player type. Nothing here.
    virtual void informOppChangePlayerType(unsigned int uniformNumber);

    bool isFreeFormReady() const { return freeFormReady; }
    // A copy of the prepared text.
    std::string getFreeFormString() const { return freeFormString; }
    // The text was taken: empty and not ready.
    void setFreeFormSent();

    // Whether a change command waits to be taken.
    bool hasChangePlayerCommand() const { return changePlayerCommandReady; }
    // Hands the prepared change command over (null when none); the task holds none afterwards.
    std::unique_ptr<Command> getChangePlayerCommand();
    // Looks at the prepared change command without taking it.
    const Command* peekChangePlayerCommand() const { return changePlayerCommand.get(); }
    // The command was taken: not ready, none held (one still held is released).
    void setChangePlayerCommandSent();

protected:
    // Not owned.
    const CoachWorldModel* worldModel;
    const CoachWorldModelHistory& history;

    // A subclass publishes a text by setting both, a change command likewise.
    std::string freeFormString;
    bool freeFormReady = false;
    // Owned until the runner takes it.
    std::unique_ptr<Command> changePlayerCommand;
    bool changePlayerCommandReady = false;
};

#endif
