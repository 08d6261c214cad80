#ifndef DECISION_BODYDECISION_H
#define DECISION_BODYDECISION_H

#include <memory>
#include <vector>

#include "decision/AdvancedActionWeights.h"
#include "protocol/Command.h"

class AdvancedAction;
class Tackle;
class WorldModel;
struct Form;
struct Library;

// The weighted chooser: tries its own tackle and a run to a pointed-at or heard
// through-pass spot first, then scores the enabled behaviours and executes the one with
// the greatest weight (a level-2 behaviour at 800 or more pre-empts the rest).
class BodyDecision
{
public:
    // Quick level of a behaviour that is not evaluated in this decision.
    static constexpr int DISABLED = -1;

    explicit BodyDecision(const WorldModel* worldModel);
    virtual ~BodyDecision();

    BodyDecision(const BodyDecision&) = delete;
    BodyDecision& operator=(const BodyDecision&) = delete;

    // Registers a behaviour (not owned: the subclass keeps it for the decision's life).
    void addAdvancedAction(AdvancedAction* action, AdvancedActionWeights weights, int quickLevel);
    void resetQuickLevels();
    void resetValues();
    void updateAfterSenseBody();
    void resetWeights();

    // Chooses and executes one behaviour; its command is then held here (null when
    // nothing could be chosen).
    virtual void decide(int quickLevel, Form& form, const Library& library);

    // Hands the chosen command over to the caller; null when none is held.
    std::unique_ptr<Command> getCommand() { return std::move(command); }
    const Command* peekCommand() const { return command.get(); }

    // Registered behaviours' entries, by registration index.
    int getQuickLevel(unsigned index) const { return quickLevels.at(index); }
    float getStoredValue(unsigned index) const { return values.at(index); }
    unsigned getActionCount() const { return static_cast<unsigned>(actions.size()); }

protected:
    void setQuickLevel(unsigned index, int level) { quickLevels.at(index) = level; }

    const WorldModel* worldModel;
    std::unique_ptr<Command> command; // the chosen command; owned until handed over
    std::unique_ptr<Tackle> tackle;   // tried before the list

private:
    std::vector<AdvancedAction*> actions; // not owned
    std::vector<AdvancedActionWeights> weights;
    std::vector<int> quickLevels;
    std::vector<float> values; // last evaluation; 65278 = not computed
};

#endif
