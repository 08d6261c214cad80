#ifndef DECISION_NONPLAYONDECISION_H
#define DECISION_NONPLAYONDECISION_H

#include <memory>

#include "foundation/Point.h"
#include "protocol/Command.h"

class Clear;
class GoalieCatch;
class GoaliePositioning;
class Pass;
class WorldModel;
struct Form;
struct Library;

// The body command outside play-on: kick-off places before kick-off and after a goal, the
// designated player to the ball in set plays (it passes or clears there), everybody else
// to their places, and the goalkeeper's fixed walk after a catch.
class NonPlayOnDecision
{
public:
    explicit NonPlayOnDecision(const WorldModel* worldModel);
    ~NonPlayOnDecision();

    NonPlayOnDecision(const NonPlayOnDecision&) = delete;
    NonPlayOnDecision& operator=(const NonPlayOnDecision&) = delete;

    void decide(Form& form, Library& library);
    // The agent's place without the ball: the field player's home point, the goalkeeper's
    // own positioning (a catch it may make still comes first).
    void takePlace(Form& form, const Library& library);

    // Hands the chosen command over; null when none is held.
    std::unique_ptr<Command> getCommand() { return std::move(command); }
    const Command* peekCommand() const { return command.get(); }

    int getSetPlayCount() const { return setPlayCount; }
    int getGoalieHoldCount() const { return goalieHoldCount; }
    // The player who takes a free kick, kick-in, corner, offside or back-pass kick with the
    // ball at `ball`.
    static unsigned int designatedKicker(const Point& ball);

    // When the waits of a set play end, in decisions: a player within a metre of the ball
    // looks around while the set-play count is at most `lookAround`; after a catch the
    // goalkeeper turns while its hold count is at most `goalieTurns`, moves to its kicking
    // place and waits there while it is at most `goalieMoves`, then kicks. A limit below 1 means no wait. From `backupAfter`
    // cycles into a set play the server drops, the field player nearest the ball goes to it
    // besides the designated kicker.
    struct SetPlayLimits
    {
        int lookAround;
        int goalieTurns;
        int goalieMoves;
        int backupAfter; // cycles
    };
    // The limits under the server's "drop_ball_time" (0: the server never drops the ball).
    static SetPlayLimits setPlayLimits(unsigned int dropBallTime);

private:
    // Whether the agent goes to the ball besides the designated kicker.
    bool isBackupKicker(int setPlayCycles, const SetPlayLimits& limits) const;
    void turnTo(ActionType creator, const Point& point);
    // Passes when the pass is worth it (value 0 or more), else clears. At our goal kick
    // (`goalKick`) a pass met inside our penalty area is not taken either.
    void passOrClear(Form& form, const Library& library, bool goalKick = false);
    // Scores and executes the clear; its command becomes the held one.
    void clearBall(Form& form, const Library& library);
    void position(Form& form, const Library& library, bool asFieldPlayer);
    // One metre ahead of the agent along +x.
    Point aheadOfAgent() const;

    const WorldModel* worldModel;
    std::unique_ptr<Command> command; // owned until handed over
    std::unique_ptr<GoaliePositioning> goaliePositioning;
    std::unique_ptr<GoalieCatch> goalieCatch;
    std::unique_ptr<Pass> pass;
    std::unique_ptr<Clear> clear;
    int goalieHoldCount = -10; // decisions since the goalkeeper's catch
    bool kickPlaceMoveMade = false; // the goalkeeper's second move after the catch
    int lastDecideCycle = -10; // server cycle of the last decision
    int setPlayCount = -10;    // consecutive decisions (a gap of three cycles restarts it)
};

#endif
