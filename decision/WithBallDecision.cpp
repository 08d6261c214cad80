#include "decision/WithBallDecision.h"

#include "decision/AdvancedAction.h"
#include "decision/Form.h"
#include "decision/Library.h"
#include "foundation/Logger.h"
#include "withball/Clear.h"
#include "withball/Dribble.h"
#include "withball/Pass.h"
#include "withball/SRPDribble.h"
#include "withball/Shoot.h"
#include "worldmodel/Areas.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/WorldModel.h"

namespace
{
// The weak-fallback value of the behaviours: a choice worth taking when nothing is better.
constexpr float WEAK = 10.0f;
// Beyond this x (metres) a weak pass beats a dribble that is only weak too.
constexpr float ATTACK_X = 38.0f;
} // namespace

WithBallDecision::WithBallDecision(const WorldModel* worldModel)
    : worldModel(worldModel),
      pass(std::make_unique<Pass>(worldModel)),
      clear(std::make_unique<Clear>(worldModel)),
      shoot(std::make_unique<Shoot>(worldModel)),
      dribble(std::make_unique<Dribble>(worldModel)),
      srpDribble(std::make_unique<SRPDribble>(worldModel))
{
}

// The members go in the reverse order of their construction.
WithBallDecision::~WithBallDecision() = default;

WithBallChoice WithBallDecision::choose(float passValue, float shootValue, float srpDribbleValue,
                                        float dribbleValue, float agentX, bool ballInOwnThird)
{
    const bool srpBetter = srpDribbleValue > dribbleValue;
    const float bestDribble = srpBetter ? srpDribbleValue : dribbleValue;
    if (shootValue >= AD_TAKE_AT_ONCE)
        return WBC_SHOOT;
    if (passValue >= AD_TAKE_AT_ONCE)
        return WBC_PASS;
    if (passValue >= WEAK && shootValue < WEAK &&
        (bestDribble < WEAK || (bestDribble <= WEAK && agentX > ATTACK_X)))
        return WBC_PASS;
    if (shootValue >= WEAK && bestDribble < WEAK)
        return WBC_SHOOT;
    if (bestDribble < WEAK && ballInOwnThird)
        return WBC_CLEAR;
    return srpBetter ? WBC_SRP_DRIBBLE : WBC_DRIBBLE;
}

void WithBallDecision::decide(Form& form, const Library& library)
{
    const float passValue = pass->getValue(library);
    const float shootValue = shoot->getValue(library);
    const float srpValue = srpDribble->getValue(library);
    const float dribbleValue = dribble->getValue(library);
    const WithBallChoice choice =
        choose(passValue, shootValue, srpValue, dribbleValue, worldModel->getBody().getPos().getX(),
               Areas::isInArea(AREA_DEFEND, worldModel->getBall().getPos().asPoint()));
    *logger.mainLog << "WithBallDecision: pass " << passValue << " shoot " << shootValue
                      << " srpDribble " << srpValue << " dribble " << dribbleValue << " choice "
                      << static_cast<int>(choice) << std::endl;

    const auto take = [&](AdvancedAction& action) {
        action.execute(form, library);
        command = action.getCommand();
    };
    switch (choice)
    {
    case WBC_SHOOT:
        take(*shoot);
        return;
    case WBC_PASS:
        take(*pass);
        return;
    case WBC_CLEAR:
        clear->getValue(library);
        take(*clear);
        break;
    case WBC_DRIBBLE:
        take(*dribble);
        break;
    case WBC_SRP_DRIBBLE:
        take(*srpDribble);
        break;
    }
    // The clear is the last resort of the dribble and clearing rules.
    if (!command)
    {
        clear->getValue(library);
        take(*clear);
    }
}
