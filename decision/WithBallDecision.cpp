#include "decision/WithBallDecision.h"

#include <cmath>

#include "decision/AdvancedAction.h"
#include "decision/Form.h"
#include "decision/Library.h"
#include "foundation/Logger.h"
#include "protocol/EmptyCommand.h"
#include "protocol/KickCommand.h"
#include "withball/Clear.h"
#include "withball/Dribble.h"
#include "withball/Pass.h"
#include "withball/SRPDribble.h"
#include "withball/Shoot.h"
#include "withoutball/GoalieCatch.h"
#include "worldmodel/Areas.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/Player.h"
#include "worldmodel/Predictor.h"
#include "worldmodel/SecurityJudge.h"
#include "worldmodel/WorldModel.h"

namespace
{
// Our goal line (metres).
constexpr float OWN_GOAL_LINE_X = -52.5f;
// A ball slower than this (metres per cycle) is taken to have stopped.
constexpr float STOPPED_SPEED = 0.05f;
// The weak-fallback value of the behaviours: a choice worth taking when nothing is better.
constexpr float WEAK = 10.0f;
// Beyond this x (metres) a weak pass beats a dribble that is only weak too.
constexpr float ATTACK_X = 38.0f;
// Cycles our keeper is given beyond its run to a moving ball: it may see the ball's course
// a cycle late, and a ball it only just reaches is not left to it.
constexpr int KEEPER_REACTION_CYCLES = 1;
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

bool WithBallDecision::runsToOurKeeper(const WorldModel& worldModel, const Ball& ball)
{
    const Vector& vel = ball.getVel();
    if (!(vel.getX() < 0.0f))
        return false;
    const Vector& pos = ball.getPos();
    const float y = pos.getY() + (OWN_GOAL_LINE_X - pos.getX()) * vel.getY() / vel.getX();
    if (std::fabs(y) > SecurityJudge::GOAL_HALF_WIDTH)
        return false;
    // Nobody known to catch it: the ball is not left to roll on.
    const Player* keeper = worldModel.getTmmGoalie();
    if (keeper == nullptr)
        return false;
    const Predictor& predictor = worldModel.getPredictor();
    Ball rolled = ball;
    const Body& body = worldModel.getBody();
    for (unsigned int step = 0; step < SecurityJudge::MAX_ROLL_OUT_STEPS; ++step)
    {
        const Point at = rolled.getPos().asPoint();
        // Over the goal line before the keeper has it: a goal or a corner.
        if (at.x < OWN_GOAL_LINE_X)
            return false;
        const bool stopped = rolled.getVel().getMagnitude() < STOPPED_SPEED;
        // The keeper catches only in its box, where it takes the ball or where the ball
        // stops and waits for it.
        if (GoalieCatch::isInBox(at))
        {
            const int cycles = predictor.predictRealNrCycleToPoint(*keeper, at);
            if (stopped ? cycles < Predictor::CANNOT_REACH
                        : cycles + KEEPER_REACTION_CYCLES <= static_cast<int>(step))
                return true;
        }
        if (stopped)
            return false;
        rolled.simulateByDynamics(body, 0, BS_NONE, Ball::FORWARD_SIMULATION);
    }
    return false;
}

bool WithBallDecision::givesCatchAway(const WorldModel& worldModel, const Command* command)
{
    if (dynamic_cast<const KickCommand*>(command) == nullptr)
        return false;
    Ball kicked = worldModel.getBall();
    kicked.simulateByAction(worldModel.getBody(), command, false);
    return runsToOurKeeper(worldModel, kicked);
}

void WithBallDecision::decide(Form& form, const Library& library)
{
    decideKick(form, library);
    if (!givesCatchAway(*worldModel, command.get()))
        return;
    // The kick cannot turn the ball away from our keeper, and its catch of a ball we kicked
    // last is a back pass. A ball on its way to our keeper anyway is let go on as it came
    // (the catch of their ball is allowed); one the kick would send there is cleared
    // instead, when the clear sends it elsewhere. A kick's announcement goes out only with
    // that kick: our keeper takes a heard pass for our touch, and would refuse the catch the
    // let-go keeps legal.
    LogStream& log = *logger.mainLog;
    SayDecisionForm& say = form.sayDecisionForm;
    if (runsToOurKeeper(*worldModel, worldModel->getBall()))
    {
        log << "WithBallDecision: the ball runs to our keeper, let go" << std::endl;
        command = std::make_unique<EmptyCommand>(AT_NONE);
        say.beforePass = false;
        say.throughPass = false;
        return;
    }
    if (command->getCreator() == AT_CLEAR)
        return;
    const SayDecisionForm beforeClear = say;
    clear->getValue(library);
    clear->execute(form, library);
    std::unique_ptr<Command> cleared = clear->getCommand();
    if (cleared && !givesCatchAway(*worldModel, cleared.get()))
    {
        log << "WithBallDecision: the kick sends the ball to our keeper, cleared instead" << std::endl;
        command = std::move(cleared);
        return;
    }
    say = beforeClear;
}

void WithBallDecision::decideKick(Form& form, const Library& library)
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
