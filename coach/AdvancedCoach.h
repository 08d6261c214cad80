#ifndef COACH_ADVANCEDCOACH_H
#define COACH_ADVANCEDCOACH_H

#include <memory>
#include <vector>

#include "coach/SyncedCoach.h"

class Task;
class Trainer;

// The online coach (or trainer): runs its tasks once per global view, each under its own
// budget of runs and period, lets a freeform text go to the players only when the server's
// freeform rules and the match budget allow, and steps the trainer's scenario.
class AdvancedCoach : public SyncedCoach
{
public:
    AdvancedCoach(int argc, char** argv);
    ~AdvancedCoach() override;

    // Appends a task (taken over): `runs` executions (-1 unlimited), then `period` passes
    // sat out after each.
    void addTask(std::unique_ptr<Task> task, int runs, int period);
    bool processTasks() override;
    // The parameters, then the freeform periods and budget read from them.
    void serverParam(const SExpression& message) override;
    void changePlayerType(const SExpression& message) override;
    // Passes an opponent's type change (two elements, number 1 to 11) to every task.
    void informChangePlayerType(const SExpression& message);

    int getNumSentFreeForm() const { return numSentFreeForm; }

    // Whether the server accepts a freeform `pastCycles` server cycles after play_on began,
    // with "freeform_wait_period" `waitPeriod` and "freeform_send_period" `sendPeriod`.
    static bool isInFreeFormWindow(int pastCycles, int waitPeriod, int sendPeriod);
    unsigned int getTaskCount() const { return static_cast<unsigned int>(tasks.size()); }
    int getRunsLeft(unsigned int i) const { return runsLeft.at(i); }
    int getCountdown(unsigned int i) const { return countdowns.at(i); }

protected:
    void createTrainer() override;
    // Whether a freeform text may go to the players in this cycle.
    bool isFreeFormAllowed();

private:
    std::vector<std::unique_ptr<Task>> tasks;
    std::vector<int> runs;       // as added; -1 unlimited
    std::vector<int> runsLeft;   // -1 unlimited, 0 finished
    std::vector<int> periods;    // passes sat out after each execution
    std::vector<int> countdowns; // passes still to sit out; 0 due
    int numSentFreeForm = 0;     // freeform commands made since the start
    std::unique_ptr<Trainer> trainer; // a trainer's scenario; owned
    std::string freeFormText;   // the cycle's text; reused
    // Read from the server's parameters when they arrive.
    int freeFormWaitPeriod = 0; // "freeform_wait_period", cycles
    int freeFormSendPeriod = 0; // "freeform_send_period", cycles
    int sayCoachCountMax = 0;   // "say_coach_cnt_max", freeforms per 6000 cycles
};

#endif
