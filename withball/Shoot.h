#ifndef WITHBALL_SHOOT_H
#define WITHBALL_SHOOT_H

#include <memory>
#include <vector>

#include "decision/AdvancedAction.h"
#include "foundation/Point.h"

class Ball;
class Predictor;

// One shot target on the opponents' goal line and its rating.
struct shootStr
{
    float x = 52.5f;                // metres; always the goal line
    float y = 0.0f;                 // metres
    double goalkeeperDistance = 0;  // keeper's distance to the line ball -> target, metres
    int mark = -1;                  // unused
    double score = 0;               // result of the scoring
};

// Orders shot targets by ascending score.
bool m_sort(const shootStr& a, const shootStr& b);

// Kicks the ball at the opponents' goal: rates 27 goal-line targets by the keeper's
// distance and facing, the side of the goal and who could cut the ball off, and
// prepares a full-power kick at the best one.
class Shoot : public AdvancedAction
{
public:
    explicit Shoot(const WorldModel* worldModel);
    ~Shoot() override;

    float getValue(const Library& library) override;
    void execute(Form& form, const Library& library) override;

    // Kick-noise estimate for a target (offered, not used by the decision).
    float calcNoise(const shootStr& candidate) const;
    // Clears the four partial scores.
    void resteRates();

    // The targets rated by the last getValue, ascending by score.
    const std::vector<shootStr>& getCandidates() const { return candidates; }
    // The command prepared by the last getValue; still owned by the shoot.
    const Command* peekPreparedCommand() const { return preparedCommand.get(); }

private:
    bool addShootPoints();
    // `kicked`: the ball right after the full-power kick at the candidate.
    float scoring(const shootStr& candidate, const Ball& kicked);
    bool isPossible(const shootStr& candidate, const Ball& kicked) const;
    // The ball after the full-power kick at the target, before it moves.
    Ball kickedBall(const Point& target) const;
    bool rush() const;
    // The kick that pushes the ball round the agent, `angle` degrees off its direction.
    std::unique_ptr<Command> TurnBall(float angle, float speed) const;

    std::vector<shootStr> candidates;
    std::unique_ptr<Predictor> predictor;
    float keeperDistanceRate = 0;
    float keeperDirectionRate = 0;
    float sideRate = 0;
    float interceptRate = 0;
    std::unique_ptr<Command> preparedCommand; // owned until execute hands it over
};

#endif
