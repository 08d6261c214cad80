#ifndef DECISION_WITHBALLDECISION_H
#define DECISION_WITHBALLDECISION_H

#include <memory>

#include "protocol/Command.h"

class Clear;
class Dribble;
class Pass;
class SRPDribble;
class Shoot;
class WorldModel;
struct Form;
struct Library;

// Behaviour the with-ball rules pick.
enum WithBallChoice
{
    WBC_SHOOT,
    WBC_PASS,
    WBC_CLEAR,
    WBC_DRIBBLE,
    WBC_SRP_DRIBBLE
};

// Chooses the body command of a field player who can kick the ball in play: asks pass,
// shoot and the two dribbles for their values and applies fixed rules, with the clear as
// the fallback in the own third.
class WithBallDecision
{
public:
    explicit WithBallDecision(const WorldModel* worldModel);
    ~WithBallDecision();

    WithBallDecision(const WithBallDecision&) = delete;
    WithBallDecision& operator=(const WithBallDecision&) = delete;

    // Chooses and executes one behaviour; its command is then held here (null when the
    // chosen behaviour left none).
    void decide(Form& form, const Library& library);

    // The fixed rules over the values of pass, shoot, SRP dribble and dribble; agentX in
    // metres, ballInOwnThird whether the ball lies in the defending area.
    static WithBallChoice choose(float passValue, float shootValue, float srpDribbleValue,
                                 float dribbleValue, float agentX, bool ballInOwnThird);

    // Hands the chosen command over to the caller; null when none is held.
    std::unique_ptr<Command> getCommand() { return std::move(command); }
    const Command* peekCommand() const { return command.get(); }

private:
    const WorldModel* worldModel;
    std::unique_ptr<Command> command; // the chosen command; owned until handed over
    // Built in this order, destroyed in reverse.
    std::unique_ptr<Pass> pass;
    std::unique_ptr<Clear> clear;
    std::unique_ptr<Shoot> shoot;
    std::unique_ptr<Dribble> dribble;
    std::unique_ptr<SRPDribble> srpDribble;
};

#endif
