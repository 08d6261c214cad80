#ifndef DECISION_WITHOUTBALLDECISION_H
#define DECISION_WITHOUTBALLDECISION_H

#include <memory>

#include "decision/BodyDecision.h"
#include "decision/WithoutBallSelection.h"

class Block;
class Defense;
class DribbleIntercept;
class Intercept;
class Offense;
class Tackle;

// The body decision of a field player in play-on without the ball: turns the team roles'
// selection into the enabled behaviours (tackle, block, defense, intercept) and lets the
// weighted chooser pick one.
class WithoutBallDecision : public BodyDecision
{
public:
    // Registration indexes of the behaviours.
    static constexpr unsigned int TACKLE_INDEX = 0;
    static constexpr unsigned int BLOCK_INDEX = 1;
    static constexpr unsigned int DEFENSE_INDEX = 2;
    static constexpr unsigned int OFFENSE_INDEX = 3;
    static constexpr unsigned int DRIBBLE_INTERCEPT_INDEX = 4;
    static constexpr unsigned int INTERCEPT_INDEX = 5;

    explicit WithoutBallDecision(const WorldModel* worldModel);
    ~WithoutBallDecision() override;

    using BodyDecision::decide;
    // Enables the behaviours of the selection, writes one line to standard error and
    // decides. WOBS_LOOKFORBALL and WOBS_POSITIONING never reach here: either stops the
    // process.
    virtual void decide(int quickLevel, WithoutBallSelection selection, Form& form,
                        const Library& library);

private:
    // The registered behaviours, owned here for the decision's life.
    std::unique_ptr<Tackle> tackleAction;
    std::unique_ptr<Block> block;
    std::unique_ptr<Defense> defense;
    std::unique_ptr<Offense> offense;
    std::unique_ptr<DribbleIntercept> dribbleIntercept;
    std::unique_ptr<Intercept> intercept;
};

#endif
