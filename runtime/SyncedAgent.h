#ifndef RUNTIME_SYNCEDAGENT_H
#define RUNTIME_SYNCEDAGENT_H

#include <string>

#include "runtime/BasicAgent.h"
#include "worldmodel/ViewMode.h"

// The player's timing within the server's cycle: estimates when the next see arrives, asks
// the decisions for the body command and the head commands (neck, view, say, attention,
// pointing) at the right moments, sends what is ready as one datagram, sends late commands
// in an emergency, checks at each sense_body whether the last cycle's commands were executed
// and ends the player when the server falls silent.
class SyncedAgent : public BasicAgent
{
public:
    // Silence, in milliseconds since the last sense_body, after which the player ends.
    static constexpr int SERVER_SILENCE_MS = 9990;

    SyncedAgent(int argc, char** argv);
    ~SyncedAgent() override;

    // The decisions. sayDecide leaves commands in sayCommand and attentionToCommand,
    // headDecide in turnNeckCommand and changeViewCommand, pointToDecide in pointToCommand,
    // bodyDecide in bodyCycleCommand; bodyDecide returns true when a body command decided
    // before the see should be decided again once the see has arrived.
    virtual void sayDecide() = 0;
    virtual void headDecide() = 0;
    virtual void pointToDecide() = 0;
    virtual bool bodyDecide(int quickLevel) = 0;

    void logEndInf() override;
    void checkForLosts() override;
    bool isBodyCycleCommandLost() const override { return bodyCycleCommandLost; }
    bool isHeadCycleCommandLost() const override { return headCycleCommandLost; }

    void senseBody(const SExpression& message) override;
    void see(const SExpression& message) override;
    // The timing values are read again from the new parameters.
    void serverParam(const SExpression& message) override;
    void init(const SExpression& message) override;

    bool decide() override;
    bool synchronize() override;
    // The first reading at which a tick can decide or send what is still open (the body
    // without an overdue see, the emergency sending), when it comes before the end of the
    // cycle; else the silence check (9991 ms).
    int nextSynchronizeMS() const override;

    // Whether a tick at `now` decides a body still waiting for the see without it: from the
    // middle of the cycle (2 ms before it) to its last 2 ms, once the see is overdue by a
    // sixth of the cycle.
    bool isOverdueSeeTime(int now) const;
    // The first reading at which isOverdueSeeTime holds (the end of the cycle aside): the
    // middle of the cycle less 2 ms, or the first above the see estimate plus a sixth.
    int overdueSeeFromMS() const;

    // Whether a tick at `now` sends what is still unsent: before the last 2 ms of the cycle,
    // once the see is overdue by a sixth of the cycle (when it was expected after the
    // middle) or past nine tenths of the cycle.
    bool isEmergencyTime(int now) const;
    // The first reading at which the overdue see (a see expected after the middle) or the
    // nine tenths hold (the end of the cycle aside).
    int emergencyFromMS() const;

    // 1 from 0.6 of the cycle on (the decision may then spend less work), else 0.
    int getQuickLevel() const;
    // Nothing is sent by decide within 2 ms of the cycle's end.
    bool isLateForSending() const;

    void setSeeReceiveMSAfterSenseBody();
    void setSeeReceiveMSAfterSee();
    void setSeeReceiveMSAfterChangeView(const Command* command);
    void recoverSeeReceiveMSAfterChangeView(const Command* command);

    int getSeeReceiveMS() const { return seeReceiveMS; }
    void setSeeReceiveMS(int ms) { seeReceiveMS = ms; }
    int getLastSeeReceiveMS() const { return seeReceiveMS - 100; }
    bool isSeeReceived() const { return seeReceived; }
    void setSeeReceived(bool value) { seeReceived = value; }
    bool isSenseBodyReceived() const { return senseBodyReceived; }
    void setSenseBodyReceived(bool value) { senseBodyReceived = value; }
    bool isQuickDecide() const { return quickDecide; }
    void setQuickDecide(bool value) { quickDecide = value; }
    bool isBodyCycleCommandSent() const { return bodyCycleCommandSent; }
    void setBodyCycleCommandSent(bool value) { bodyCycleCommandSent = value; }
    bool isHeadCycleCommandSent() const { return headCycleCommandSent; }
    void setHeadCycleCommandSent(bool value) { headCycleCommandSent = value; }
    void setBodyCycleCommandLost(bool value) { bodyCycleCommandLost = value; }
    void setHeadCycleCommandLost(bool value) { headCycleCommandLost = value; }

    int getSyncedNarrow() const { return VMW_NARROW; }
    int getSyncedNormal() const { return VMW_NORMAL; }
    int getSyncedWide() const { return VMW_WIDE; }

    // The cycle time T ("sense_body_step" times "slow_down_factor") and the see interval of
    // the normal view width S ("send_step" times "slow_down_factor"), whole milliseconds.
    // Read from the server parameters at first use after each server_param.
    int getCycleMS() const;
    int getSeeStepMS() const;

protected:
    // Estimated arrival of the next see, in milliseconds from the start of the current cycle.
    int seeReceiveMS = 0;
    bool seeReceived = false;
    bool senseBodyReceived = false;
    bool quickDecide = false;
    bool bodyCycleCommandSent = false;
    bool headCycleCommandSent = false;
    bool bodyCycleCommandLost = false;
    bool headCycleCommandLost = false;

private:
    // bodyDecide at the present quick level; the cycle's body counts as decided.
    bool decideBody();
    // Whether a tick would decide the body command without the overdue see.
    bool isOverdueSeeBodyPending() const;
    // Whether an emergency sending would send the body command, or decide and send the head
    // commands.
    bool isBodyEmergencyPending() const;
    bool isHeadEmergencyPending() const;
    // Whether the sense_body's counters show the command executed.
    bool isCommandShown(const Command* command) const;
    // Appends a command's wire text to the datagram being built; nothing for null.
    void append(const Command* command);
    void sendBuilt();
    void readTiming() const;
    // The see interval of a view width: S / 2, S or 2 S; -1 for another width.
    int seeIntervalOf(ViewModeWidth width) const;
    void logSeeReceiveMS() const;

    // The body decision has run in this cycle. One that left no command (nothing to do)
    // still decided the cycle's body: a tick does not ask it again.
    bool bodyDecidedInCycle = false;
    // A view command went out with the head commands of this cycle (an emergency sending
    // may leave it out), so a loss of those commands may correct the estimate for it.
    bool changeViewCommandSent = false;
    // The datagram being built; reused.
    std::string sendText;
    mutable int cycleMS = -1;
    mutable int seeStepMS = -1;
};

#endif
