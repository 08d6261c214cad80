/*
 * Turns one selection from the team roles into a set of enabled behaviours and leaves the pick
 * among them to BodyDecision. The constructor builds the behaviours and registers them once. Each
 * decide call then clears the quick levels, enables the tackle plus what the selection asks for,
 * sets the neck mode and runs the base chooser. The levels must be set before that last call,
 * because the chooser works from them.
 */
#include "decision/WithoutBallDecision.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "decision/Form.h"
#include "decision/Library.h"
#include "foundation/Assert.h"
#include "protocol/Command.h"
#include "withball/Tackle.h"
#include "withoutball/Block.h"
#include "withoutball/Defense.h"
#include "withoutball/DribbleIntercept.h"
#include "withoutball/Intercept.h"
#include "withoutball/Offense.h"
#include "worldmodel/Body.h"
#include "worldmodel/WorldModel.h"

namespace
{

// Quick levels: level 2 may pre-empt the list at 800, level 1 competes by weight only.
constexpr int PRE_EMPTING = 2;
constexpr int WEIGHTED = 1;

bool isDribbleCreator(const Command* command)
{
    // No previous command counts as no dribble, so callers may pass null.
    if (!command)
        return false;
    const ActionType creator = command->getCreator();
    return creator == AT_DRIBBLE || creator == AT_SRP_DRIBBLE || creator == AT_DRIBBLE_EXTRA;
}

} // namespace

// The unique_ptr members own the behaviours, while the base gets raw pointers to them, so those
// pointers are valid only as long as this object's members are.
WithoutBallDecision::WithoutBallDecision(const WorldModel* worldModel)
    : BodyDecision(worldModel),
      tackleAction(std::make_unique<Tackle>(worldModel)),
      block(std::make_unique<Block>(worldModel)),
      defense(std::make_unique<Defense>(worldModel)),
      offense(std::make_unique<Offense>(worldModel)),
      dribbleIntercept(std::make_unique<DribbleIntercept>(worldModel)),
      intercept(std::make_unique<Intercept>(worldModel))
{
    const AdvancedActionWeights plain; // weight = value
    // The order of these calls must match the index constants in the header: tackle is 0, block 1
    // and so on up to intercept 5. A behaviour inserted in the middle would make setQuickLevel
    // address the wrong one.
    addAdvancedAction(tackleAction.get(), plain, PRE_EMPTING);
    addAdvancedAction(block.get(), plain, PRE_EMPTING);
    addAdvancedAction(defense.get(), plain, WEIGHTED);
    addAdvancedAction(offense.get(), plain, WEIGHTED);
    addAdvancedAction(dribbleIntercept.get(), plain, PRE_EMPTING);
    addAdvancedAction(intercept.get(), plain, WEIGHTED);
}

// Defined here because unique_ptr needs the complete behaviour types to delete them, and the
// header only declares those.
WithoutBallDecision::~WithoutBallDecision() = default;

void WithoutBallDecision::decide(int quickLevel, WithoutBallSelection selection, Form& form,
                                 const Library& library)
{
    resetQuickLevels();
    setQuickLevel(TACKLE_INDEX, PRE_EMPTING);

    // Composed first and written at once: standard error is unbuffered, so each part
    // written on its own would cost a system call.
    char line[80];
    const int length = std::snprintf(line, sizeof line, "Cycle : %u\tSelection%d\tNumber :%u\n",
                                     worldModel->getCurCycle(), static_cast<int>(selection),
                                     worldModel->getBody().getUniNum());
    // snprintf returns the length the full text would need, which can exceed the buffer, or a
    // negative value on failure. The cap keeps the write inside the array: a needed length of 95
    // would write 79 characters, without the terminating NUL.
    if (length > 0)
        std::cerr.write(line, std::min<std::streamsize>(length, sizeof line - 1)).flush();

    switch (selection)
    {
    case WOBS_BLOCK:
        setQuickLevel(BLOCK_INDEX, PRE_EMPTING);
        setQuickLevel(DEFENSE_INDEX, WEIGHTED);
        form.headDecisionForm.tnMode = TNM_BY_BALL_DISTANCE;
        break;
    case WOBS_INTERCEPT:
        setQuickLevel(INTERCEPT_INDEX, WEIGHTED);
        // The dribble intercept joins in only when the last body command came from one of the
        // dribbles; otherwise the plain intercept competes without it.
        if (isDribbleCreator(library.lastBodyCycleCommand))
            setQuickLevel(DRIBBLE_INTERCEPT_INDEX, PRE_EMPTING);
        form.headDecisionForm.tnMode = TNM_BY_BALL_DISTANCE;
        break;
    case WOBS_OFFENSE:
    case WOBS_DEFENSE:
        // Offense and defense players both mark with Defense.
        setQuickLevel(DEFENSE_INDEX, WEIGHTED);
        form.headDecisionForm.tnMode = TNM_BY_BALL_DISTANCE;
        break;
    case WOBS_LOOKFORBALL:
    case WOBS_POSITIONING:
        // The ball is valid here and the roles resolve positioning before handing it out.
        fatalError("0", "WithoutBallDecision", __PRETTY_FUNCTION__);
    // fatalError does not return, so the case above cannot fall through to here. A value outside
    // the enum leaves just the tackle enabled and the neck mode as it was.
    default:
        break;
    }

    BodyDecision::decide(quickLevel, form, library);
}
