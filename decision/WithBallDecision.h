#ifndef DECISION_WITHBALLDECISION_H
#define DECISION_WITHBALLDECISION_H

#include <memory>

#include "protocol/Command.h"

class Ball;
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
// the fallback in the own third. A kick that would leave the ball running to our keeper
// is not sent.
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

    // Whether `ball` runs at our goal (its line meets the goal line within
    // SecurityJudge::GOAL_HALF_WIDTH of the middle) and our keeper takes it in the box
    // before it: reaches it there, with a cycle to spare, before it crosses the goal line, or
    // reaches it where it stops there. False when our keeper is not known.
    static bool runsToOurKeeper(const WorldModel& worldModel, const Ball& ball);
    // Whether `command` is a kick after which the ball runs to our keeper so: the server
    // calls that catch a back pass, whatever the kick meant.
    static bool givesCatchAway(const WorldModel& worldModel, const Command* command);

    // Hands the chosen command over to the caller; null when none is held.
    std::unique_ptr<Command> getCommand() { return std::move(command); }
    const Command* peekCommand() const { return command.get(); }

private:
    // The choice by the fixed rules; its command is then held here.
    void decideKick(Form& form, const Library& library);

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
