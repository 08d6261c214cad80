/*
 * Picks one body command per decision from a list of registered behaviours. Four parallel vectors
 * hold a behaviour, its weights, its quick level and its last value, so one index must mean the
 * same entry in each of them. decide takes a tackle or a run to a through-pass spot first;
 * otherwise it scores the enabled behaviours and executes the winner. The stored values outlive a
 * decide call until resetValues, so a later call at a higher quick level can reuse them.
 */
#include "decision/BodyDecision.h"

#include <cmath>

#include "decision/AdvancedAction.h"
#include "foundation/Logger.h"
#include "skills/DashNormalGotoPoint.h"
#include "withball/Tackle.h"
#include "worldmodel/Body.h"
#include "worldmodel/WorldModel.h"

BodyDecision::BodyDecision(const WorldModel* worldModel)
    : worldModel(worldModel), tackle(std::make_unique<Tackle>(worldModel))
{
}

BodyDecision::~BodyDecision() = default;

void BodyDecision::addAdvancedAction(AdvancedAction* action, AdvancedActionWeights actionWeights,
                                     int quickLevel)
{
    actions.push_back(action);
    weights.push_back(actionWeights);
    quickLevels.push_back(quickLevel);
    values.push_back(AD_NOT_COMPUTED);
}

void BodyDecision::resetQuickLevels()
{
    for (int& level : quickLevels)
        level = DISABLED;
}

void BodyDecision::resetValues()
{
    for (float& value : values)
        value = AD_NOT_COMPUTED;
}

void BodyDecision::updateAfterSenseBody()
{
    resetValues();
}

void BodyDecision::resetWeights()
{
    for (AdvancedActionWeights& w : weights)
        w = AdvancedActionWeights();
}

void BodyDecision::decide(int quickLevel, Form& form, const Library& library)
{
    LogStream& log = *logger.mainLog;
    log << "Decide weighting:" << std::endl;

    if (tackle->getValue(library) >= AD_TAKE_AT_ONCE)
    {
        tackle->execute(form, library);
        command = tackle->getCommand();
        return;
    }

    // A teammate's through pass: run to the spot the agent points at, or to a heard one.
    const Body& body = worldModel->getBody();
    const float ballDist = worldModel->getBall().getAbsVec().getMagnitude();
    // A pointed spot that is not ahead of the agent leads straight to the scoring below; the heard
    // spot is looked at only when this first test fails.
    if (body.getArmTargetDist() > 4 && ballDist > 4)
    {
        const Vector pointed = body.getPointingPos();
        if (pointed.getX() > body.getPos().getX())
        {
            command.reset(DashNormalGotoPoint(AT_PASS, pointed, 1.0f, body, 100).getCommand());
            return;
        }
    }
    else if (const Vector* heard = worldModel->getHeardThroughPassPos())
    {
        command.reset(DashNormalGotoPoint(AT_PASS, *heard, 1.0f, body, 100).getCommand());
        return;
    }

    float best = AD_MIN_VALUE;
    int chosen = -1;
    for (unsigned i = 0; i < actions.size(); ++i)
    {
        if (quickLevels[i] == DISABLED)
            continue;
        // Behaviours below the asked level are not evaluated anew: with quickLevel 2, a level-1
        // behaviour competes with the value an earlier call stored, or sits out when there is
        // none.
        if (quickLevels[i] >= quickLevel)
            values[i] = actions[i]->getValue(library);
        else if (values[i] == AD_NOT_COMPUTED)
            continue;
        const float value = values[i];
        const float weight =
            weights[i].offset + weights[i].multiplier * std::pow(value, weights[i].exponent);
        log << "\tAdvancedAction[" << i << "]:" << " Value:" << value << " Weight:" << weight
            << std::endl;
        // Registration order matters here: the first such behaviour to reach the threshold ends
        // the loop, even when an earlier entry has a greater weight.
        if (quickLevels[i] > 1 && value >= AD_TAKE_AT_ONCE)
        {
            chosen = static_cast<int>(i);
            break;
        }
        if (weight > best) // a NaN weight never wins
        {
            best = weight;
            chosen = static_cast<int>(i);
        }
    }

    if (chosen < 0)
    {
        command.reset();
        return;
    }
    actions[chosen]->execute(form, library);
    command = actions[chosen]->getCommand();
}
