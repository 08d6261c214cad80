#ifndef WITHOUTBALL_GOALIECATCH_H
#define WITHOUTBALL_GOALIECATCH_H

#include "decision/AdvancedAction.h"
#include "foundation/Point.h"

// The goalkeeper's catch: taken at once (800) when the ball and the goalkeeper are in the
// box before the own goal, a legal catch direction surely holds the ball, the server's ban
// after the last catch sent has run out, the previous body command was not a pass kick
// and the ball is no back pass (a teammate played it last and no opponent is near it)
// unless it runs into the goal before the goalkeeper could kick it away.
class GoalieCatch : public AdvancedAction
{
public:
    explicit GoalieCatch(const WorldModel* worldModel);
    ~GoalieCatch() override;

    float getValue(const Library& library) override;
    void execute(Form& form, const Library& library) override;

    // The box before the own goal in which the goalkeeper may catch (strict bounds, metres).
    static constexpr float BOX_X = -36.4f;
    static constexpr float BOX_HALF_WIDTH = 19.6f;
    // Half the goal's width (metres): a flagged ball is worth a free kick only if it would go in.
    static constexpr float GOAL_POST_Y = 7.01f;
    static bool isInBox(const Point& p);
    // Whether the goalkeeper can kick the ball away before it crosses our goal line: it is
    // kickable now, or slow enough for a kick to turn it and within the keeper's reach a step
    // before it would cross.
    static bool canKickAwayInTime(const WorldModel& wm);
    // Whether the referee would let the goalkeeper hold the ball as the world model knows it:
    // no back pass, or an opponent near the ball could be playing it, or it runs into our
    // goal's mouth (within a metre of a post) before the goalkeeper could kick it away, a
    // free kick costing less than a goal.
    static bool mayHoldBall(const WorldModel& wm);
    // The fastest ball (metres per cycle) a kick surely turns away: a full kick pushes the
    // ball by at least half its top acceleration, however it lies in the kick's reach.
    static constexpr float KICK_AWAY_SPEED = 1.2f;
    // The steps of the ball's run looked at.
    static constexpr int MAX_KICK_AWAY_STEPS = 50;
    // Cycles from the last evaluation's cycle until a catch may be sent again (0: now),
    // after the server's ban on the catch sent last.
    int getCatchFrom() const { return catchFrom; }

private:
    bool catchReady = false;  // the last getValue allowed the catch
    bool keepCommand = false; // execute prepares nothing while set
    float catchDirection = 0.0f; // degrees, relative to the body, of the allowed catch
    int lastCatchCycle = -1000;  // cycle of the last catch sent
    int catchFrom = 0;           // cycles until the ban on it has run out
};

#endif
