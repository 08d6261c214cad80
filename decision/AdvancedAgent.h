#ifndef DECISION_ADVANCEDAGENT_H
#define DECISION_ADVANCEDAGENT_H

#include "decision/Form.h"
#include "decision/GoalieDecision.h"
#include "decision/GroupWorks.h"
#include "decision/HeadDecision.h"
#include "decision/Library.h"
#include "decision/NonPlayOnDecision.h"
#include "decision/PenaltyDecision.h"
#include "decision/PointToDecision.h"
#include "decision/RadarSystem.h"
#include "decision/SayDecision.h"
#include "decision/WithBallDecision.h"
#include "decision/WithoutBallDecision.h"
#include "runtime/SyncedAgent.h"

// The player: answers the runtime's requests for the cycle's body, neck, view, say,
// attention and pointing commands through its decision objects, and adds the world-model
// updates the decisions need after each see, sense_body and hear.
class AdvancedAgent : public SyncedAgent
{
public:
    AdvancedAgent(int argc, char** argv);
    ~AdvancedAgent() override;

    void senseBody(const SExpression& message) override;
    void see(const SExpression& message) override;
    void hear(const SExpression& message) override;
    void sayDecide() override;
    void headDecide() override;
    void pointToDecide() override;
    bool bodyDecide(int quickLevel) override;

    const Form& getForm() const { return form; }
    const Library& getLibrary() const { return library; }

private:
    // Resets the blackboard the first time a new server cycle is seen.
    void resetFormOncePerCycle();
    // The body command of the play-on and set-play decisions (null when none was chosen).
    std::unique_ptr<Command> decideBodyCommand(int quickLevel);

    GroupWorks groupWorks;
    SayDecision sayDecision;
    HeadDecision headDecision;
    PointToDecision pointToDecision;
    Form form;
    unsigned int formResetCycle = 0;
    Library library;
    RadarSystem radarSystem;
    WithBallDecision withBallDecision;
    WithoutBallDecision withoutBallDecision;
    GoalieDecision goalieDecision;
    NonPlayOnDecision nonPlayOnDecision;
    PenaltyDecision penaltyDecision;
};

#endif
