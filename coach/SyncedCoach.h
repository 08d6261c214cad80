#ifndef COACH_SYNCEDCOACH_H
#define COACH_SYNCEDCOACH_H

#include <string>

#include "coach/BasicCoach.h"

// The coach's cycle: every global view starts one; the tasks run once at the first
// decision after it, and the cycle's freeform and change-player commands leave together
// in one datagram, each at most once. Ends the coach when the server falls silent.
class SyncedCoach : public BasicCoach
{
public:
    // Silence, in milliseconds since the last global view, after which the coach ends.
    static constexpr int SERVER_SILENCE_MS = 9990;

    SyncedCoach(int argc, char** argv);
    ~SyncedCoach() override;

    // BasicCoach's handling, then the past cycle's commands are released.
    void seeGlobal(const SExpression& message) override;
    void init(const SExpression& message) override;

    // Once a global view has arrived: runs the tasks when a cycle command is missing,
    // then sends what is not yet sent as one datagram. Always true.
    bool decide() override;
    // False (the loop ends) after more than 9990 ms without a global view.
    bool synchronize() override;
    // The silence check is the only one: 9991 ms into the cycle.
    int nextSynchronizeMS() const override;

    // Runs the coach's tasks for the cycle; must leave both cycle commands set.
    virtual bool processTasks() = 0;
    // End-of-cycle record: "End of cycle." on the main log, "EndInf: " and four 0/1 digits
    // (freeform exists, sent, change command exists, sent) on the offline log.
    virtual void logEndInf();

    bool isSeeGlobalReceived() const { return seeGlobalReceived; }
    void setSeeGlobalReceived(bool value) { seeGlobalReceived = value; }
    bool isFreeFormCycleCommandSent() const { return freeFormCycleCommandSent; }
    void setFreeFormCycleCommandSent(bool value) { freeFormCycleCommandSent = value; }
    bool isChangePlayerCycleCommandSent() const { return changePlayerCycleCommandSent; }
    void setChangePlayerCycleCommandSent(bool value) { changePlayerCycleCommandSent = value; }

protected:
    // A global view has been handled since the start; never cleared.
    bool seeGlobalReceived = false;
    bool freeFormCycleCommandSent = false;
    bool changePlayerCycleCommandSent = false;

private:
    // The datagram being built; reused.
    std::string sendText;
};

#endif
