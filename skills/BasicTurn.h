#ifndef SKILLS_BASICTURN_H
#define SKILLS_BASICTURN_H

#include <memory>

#include "protocol/TurnCommand.h"
#include "skills/BasicAction.h"

class Player;

// Base of the turning skills, with the turn physics other skills use to predict a turn.
// Angles in degrees, counter-clockwise in the program's frame.
class BasicTurn : public BasicAction
{
public:
    explicit BasicTurn(ActionType creator) : BasicAction(creator) {}
    ~BasicTurn() override;

    // Turn of the body that a turn with this moment gives the player now; the moment must
    // lie within the server's moment range (a broken invariant otherwise).
    static float getTurnAngle(float moment, const Player& player);
    // Moment that turns the player by the angle (folded), not clamped.
    static float getTurnMoment(float angle, const Player& player);
    // Cycles of full-moment turns needed to come within the tolerance of the angle (an
    // angle in -180..180); more than ten is a broken invariant.
    static int actionsToTurnAngle(float angle, const Player& player, float tolerance);

    float getDeltaAngle() const { return deltaAngle; }
    float getNecessaryTurnAngle() const { return necessaryTurnAngle; }
    float getRequestedTargetAngle() const { return requestedTargetAngle; }
    float getPerformedTurnAngle() const { return performedTurnAngle; }
    float getPerformedTurnMoment() const { return performedTurnMoment; }
    bool isOneTurnPossible() const { return oneTurnPossible; }

protected:
    // Takes over another turn's values and its command (null once it has been handed over).
    void takeOver(BasicTurn& inner, TurnCommand* innerCommand);

    float deltaAngle = 0.0f;           // what the turn leaves undone
    float necessaryTurnAngle = 0.0f;   // requested relative angle, not folded
    float requestedTargetAngle = 0.0f; // body direction + requested angle, not folded
    float performedTurnAngle = 0.0f;   // turn of the body the command produces
    float performedTurnMoment = 0.0f;  // moment the command carries
    bool oneTurnPossible = false;
    std::unique_ptr<TurnCommand> command; // owned until getCommand hands it over
};

#endif
