#ifndef DECISION_PENALTYDECISION_H
#define DECISION_PENALTYDECISION_H

#include <memory>

#include "decision/BodyDecision.h"
#include "foundation/Point.h"
#include "worldmodel/PlayMode.h"

class Dribble;
class Shoot;

// The penalty shoot-out: one kicker per round of ours chosen by kick randomness, which
// walks to the ball and shoots (or dribbles); the other field players wait on a circle
// around the centre spot and the goalkeeper takes its place. Fixed rules, no weighting.
class PenaltyDecision : public BodyDecision
{
public:
    explicit PenaltyDecision(const WorldModel* worldModel);
    ~PenaltyDecision() override;

    void decide(int quickLevel, Form& form, const Library& library) override;

    // The uniform number at `index` (0..9) of our field players ordered by kick randomness.
    unsigned int selectPlayerkicker(unsigned int index) const;
    // 2 when the agent is the designated kicker of the current round of ours, else 1: the
    // field players in the order of selectPlayerkicker, and every eleventh round the
    // goalkeeper.
    int selectBallKicker();
    // At "penalty_ready": whether the agent takes the kick. It is the player of ours nearest
    // to the ball, and either the designated kicker or the one the server put at the ball
    // (within PUT_AT_BALL of it).
    bool kicksWhenReady(bool designated) const;

    int getKickerRound() const { return kickerRound; }

private:
    // Where the goalkeeper goes for a ball at `aim`: the point itself, before the kick no
    // farther out than "pen_max_goalie_dist_x" from the goal line.
    Point keeperPlace(const Point& aim) const;
    // Our goalkeeper's kick as the taker: full power at the shoot-out's goal.
    std::unique_ptr<Command> goalieShot() const;
    // A kick of `power` sending the ball towards the absolute `direction` (degrees).
    std::unique_ptr<Command> kickAlong(float direction, float power) const;
    // The command of a walk to `target`; null once within `tolerance` metres.
    std::unique_ptr<Command> walkTo(const Point& target, float tolerance) const;
    // Where field player `uniNum` waits: on a circle of 5 m around the centre spot.
    static Point circlePoint(unsigned int uniNum);

    std::unique_ptr<Shoot> shoot;
    std::unique_ptr<Dribble> dribble;
    int kickerRound = 0;         // rounds of ours seen
    PlayMode pmPrev = BEFORE_KICK_OFF; // the play mode at the previous selectBallKicker
};

#endif
