#ifndef DECISION_SAYDECISION_H
#define DECISION_SAYDECISION_H

#include <memory>
#include <string>

#include "decision/SayDecisionForm.h"
#include "protocol/AttentionToCommand.h"
#include "protocol/Command.h"

class Ball;
class Body;
class TackleCommand;
class WorldModel;

// Decides once per cycle what the player tells its teammates and whom it listens to: picks
// the say request of highest priority left in the cycle's form (plan, radar, free kick,
// pass, through pass, suggested pass, routine ball report) and encodes it as a say message,
// and chooses the teammate to attend to. A field player's kick or tackle that sends the ball
// into our penalty area is announced as a clear ahead of the suggested pass and routine
// report.
class SayDecision
{
public:
    explicit SayDecision(const WorldModel* worldModel);

    SayDecision(const SayDecision&) = delete;
    SayDecision& operator=(const SayDecision&) = delete;

    // Makes one AttentionToCommand and one say command (a SayCommand, or an EmptyCommand when
    // nothing is said), creator AT_SAY_DECISION. `bodyCommand` is the cycle's body command
    // (may be null), not kept; a pass or through-pass request is said only when it is the
    // kick of a pass or a clear. `form` changes only in receiverNum.
    void decide(const Command* bodyCommand, SayDecisionForm& form);

    // Hand the commands of the last decide over to the caller (null afterwards).
    std::unique_ptr<Command> getSayCommand() { return std::move(sayCommand); }
    std::unique_ptr<AttentionToCommand> getAttentionCommand() { return std::move(attentionToCommand); }
    const Command* peekSayCommand() const { return sayCommand.get(); }
    const AttentionToCommand* peekAttentionCommand() const { return attentionToCommand.get(); }

    // Whether the routine ball report may be said: the ball seen this cycle with its
    // velocity, or well known (position deviation below 5) and kickable or asked for.
    bool getSayRoutinBallPermission(const SayDecisionForm& form) const;

    // One operation per message kind; each leaves a new command in the say slot.
    void sayPlan(const SayDecisionForm& form);
    void sayRadar(const SayDecisionForm& form);
    void sayFreeKick(const SayDecisionForm& form);
    void sayBeforePass(const Command* bodyCommand, const SayDecisionForm& form);
    void sayBeforeThroughPass(const Command* bodyCommand, const SayDecisionForm& form);
    // "A" with no receiver, the ball one cycle after the kick or tackle.
    void sayBallIntoOurArea(const Command* bodyCommand);
    void saySuggestPass(const SayDecisionForm& form);
    void sayRoutinBall(const Command* bodyCommand, const SayDecisionForm& form);
    // "B": the ball relative to the receiver; offered, never called by decide. The receiver
    // number must be 1..22 (a block number counts as number - 11); otherwise nothing is said.
    void sayBeforePassRelated(const Command* bodyCommand, const SayDecisionForm& form);

private:
    // The uniform number to attend to this cycle.
    unsigned attentionTarget(const SayDecisionForm& form) const;
    // The body and ball one cycle ahead under the body command; `actedBody` (may be null)
    // receives the body after the command, before its motion.
    void predict(const Command* bodyCommand, Body& nextBody, Ball& nextBall,
                 Body* actedBody) const;
    // The ball's velocity after the agent's tackle, before its motion.
    void pushByTackle(const TackleCommand& tackle, Ball& ball) const;
    // Whether a field player's kick or tackle sends the ball rolling into our penalty area, or
    // leaves it lying there.
    bool isSentIntoOurArea(const Command* bodyCommand) const;
    // Wraps the message buffer into the say slot; nothing is said when the codec refused
    // a field (`written` false) or the text is empty.
    void setSay(bool written);

    const WorldModel* worldModel;                          // not owned
    std::unique_ptr<Command> sayCommand;                   // owned until handed over
    std::unique_ptr<AttentionToCommand> attentionToCommand; // owned until handed over
    std::string messageBuffer;                             // reused per cycle
};

#endif
