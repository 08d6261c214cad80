/*
 * Sets up the goalkeeper's choice and leaves the choosing to BodyDecision::decide. Before each
 * choice it switches the behaviours on or off through their quick levels: catch and clear stay on,
 * while the two intercepts and positioning exclude each other. shouldIntercept decides between
 * these from the interception race and from how close the opponents are to the ball. The head mode
 * for the neck is set from the ball distance in the same call.
 */
#include "decision/GoalieDecision.h"

#include <algorithm>
#include <cmath>

#include "decision/Form.h"
#include "withball/Clear.h"
#include "withoutball/GoalieCatch.h"
#include "withoutball/GoalieIntercept.h"
#include "withoutball/GoaliePositioning.h"
#include "withoutball/Intercept.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/InterceptCalculate.h"
#include "worldmodel/InterceptPlayer.h"
#include "worldmodel/KickModel.h"
#include "worldmodel/WorldModel.h"

// goalieIntercept receives the raw pointer of goalieCatch, so goalieCatch must stay declared
// before it in the class: members are built in declaration order.
GoalieDecision::GoalieDecision(const WorldModel* worldModel)
    : BodyDecision(worldModel),
      goalieCatch(std::make_unique<GoalieCatch>(worldModel)),
      clear(std::make_unique<Clear>(worldModel)),
      goalieIntercept(std::make_unique<GoalieIntercept>(worldModel, goalieCatch.get())),
      intercept(std::make_unique<Intercept>(worldModel)),
      goaliePositioning(std::make_unique<GoaliePositioning>(worldModel))
{
    const AdvancedActionWeights plain;
    // The order of these calls must match the index constants in the header, because decide
    // switches the behaviours by those indexes.
    addAdvancedAction(goalieCatch.get(), plain, 2);
    addAdvancedAction(clear.get(), plain, 2);
    addAdvancedAction(goalieIntercept.get(), plain, 1);
    addAdvancedAction(intercept.get(), plain, 1);
    addAdvancedAction(goaliePositioning.get(), plain, 1);
}

GoalieDecision::~GoalieDecision() = default;

bool GoalieDecision::isBallOppKickable(float extraRadius, float maxMargin) const
{
    const Ball& ball = worldModel->getBall();
    const Body& body = worldModel->getBody();
    const float radius = KickModel::getKickableDistance(ball, body) + extraRadius;
    auto reaches = [&](const Player& opponent) {
        if (!opponent.isValid())
            return false;
        // The allowance grows with the distance from the agent: 0.8 m for an opponent 10 m away.
        // With a maxMargin of 1.5 it stops growing at 18.75 m.
        const float fromAgent = (opponent.getPos() - body.getPos()).getMagnitude();
        const float fromBall = (opponent.getPos() - ball.getPos()).getMagnitude();
        return fromBall <= radius + std::min(0.08f * fromAgent, maxMargin);
    };
    for (unsigned i = 0; i < WorldModel::TEAM_SIZE; ++i)
        if (reaches(worldModel->getFullPlayer(TI_OPP, i)))
            return true;
    for (unsigned i = 0; i < WorldModel::HALF_PLAYERS_PER_TEAM; ++i)
        if (reaches(worldModel->getHalfPlayer(TI_OPP, i)))
            return true;
    return false;
}

bool GoalieDecision::shouldIntercept() const
{
    if (worldModel->isOppBallShooted(worldModel->getBall()) && !worldModel->isBallInOppKickable())
        return true;
    const InterceptCalculate& race = worldModel->getCurInterCalculate();
    if (!race.existFastestTmmPlayer())
        return false;
    const Player* fastestTmm = race.getFastestTmmPlayer();
    if (!fastestTmm || !fastestTmm->isBody())
        return false;
    // An opponent's shot no opponent can kick was taken above.
    if (isBallOppKickable(0.2f, 1.5f))
        return false;
    // The agent must be the fastest of both teams, not just of its own, and its interception point
    // must lie less than 22 m from the pitch's long axis.
    const Player* fastest = race.existFastestPlayer() ? race.getFastestPlayer() : nullptr;
    const InterceptPlayer* runner = race.getFastestTmmInterPlayer();
    return fastest && fastest->isBody() && runner && std::fabs(runner->getInterPoint().y) < 22;
}

void GoalieDecision::decide(int quickLevel, Form& form, const Library& library)
{
    // Levels left from the previous cycle would keep both the intercepts and positioning enabled,
    // so they are cleared first. The stored values stay.
    resetQuickLevels();
    setQuickLevel(CATCH_INDEX, 2);
    setQuickLevel(CLEAR_INDEX, 2);
    if (shouldIntercept())
    {
        setQuickLevel(GOALIE_INTERCEPT_INDEX, 1);
        setQuickLevel(INTERCEPT_INDEX, 1);
    }
    else
        setQuickLevel(POSITIONING_INDEX, 1);

    const float ballDist = worldModel->getBall().getAbsVec().getMagnitude();
    if (ballDist >= 30)
        form.headDecisionForm.tnMode = TNM_LOOK_GOALIE_WIDLLY_TO_BALL;
    else if (ballDist >= 10)
        form.headDecisionForm.tnMode = TNM_LOOK_GOALIE_NORMALLY_TO_BALL;
    else
        form.headDecisionForm.tnMode = TNM_LOOK_CAREFULLY_TO_BALL;

    // Called last, since it reads the quick levels set above; a behaviour executed in it receives
    // the form with the head mode already filled in.
    BodyDecision::decide(quickLevel, form, library);
}
