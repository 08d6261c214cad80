#ifndef WITHBALL_CLEAR_H
#define WITHBALL_CLEAR_H

#include <memory>

#include "decision/AdvancedAction.h"
#include "foundation/Point.h"

class InterceptCalculate;

// Kicks the ball out of danger when the agent can kick it: a clearance to the best of nine
// fixed points, or, with an opponent at the ball too, a shot beside the keeper near the
// opponents' goal or a quick kick towards a teammate elsewhere.
class Clear : public AdvancedAction
{
public:
    explicit Clear(const WorldModel* worldModel);
    ~Clear() override;

    float getValue(const Library& library) override;
    void execute(Form& form, const Library& library) override;

    // Uniform number of the teammate the prepared kick is meant for; 0 for nobody.
    int getReceiverNumber() const { return receiverNumber; }
    // The command prepared by the last getValue; still owned by the clear.
    const Command* peekPreparedCommand() const { return preparedCommand.get(); }

    // Weights of the nine clearance points from the last clearance rating (-65535 for a
    // kick that is not possible), and the index chosen; -1 when none was rated.
    float getPointWeight(unsigned index) const { return pointWeights[index]; }
    int getSelectedPoint() const { return selectedPoint; }

    static constexpr unsigned CLEAR_POINTS = 9;

private:
    float defense();
    float shootBesideKeeper();
    float quickKick();
    // Prepares the full-power kick to the target.
    void prepareKickTo(const Point& target);
    // Prepares the fixed full-power kick 50 degrees off the body, away from the near side line.
    void prepareSideKick();

    int receiverNumber = 0;
    float pointWeights[CLEAR_POINTS] = {};
    int selectedPoint = -1;
    // The race for the rated kicks, kept to avoid rebuilding its tables every cycle.
    std::unique_ptr<InterceptCalculate> race;
    std::unique_ptr<Command> preparedCommand; // owned until execute hands it over
};

#endif
