#ifndef DECISION_GOALIEDECISION_H
#define DECISION_GOALIEDECISION_H

#include <memory>

#include "decision/BodyDecision.h"

class Clear;
class GoalieCatch;
class GoalieIntercept;
class GoaliePositioning;
class Intercept;

// The goalkeeper's play-on decision: catch and clear first, then intercept when it is the
// one to go for the ball and no opponent threatens it, otherwise keep its position.
class GoalieDecision : public BodyDecision
{
public:
    // Registration indexes of the behaviours.
    static constexpr unsigned int CATCH_INDEX = 0;
    static constexpr unsigned int CLEAR_INDEX = 1;
    static constexpr unsigned int GOALIE_INTERCEPT_INDEX = 2;
    static constexpr unsigned int INTERCEPT_INDEX = 3;
    static constexpr unsigned int POSITIONING_INDEX = 4;

    explicit GoalieDecision(const WorldModel* worldModel);
    ~GoalieDecision() override;

    void decide(int quickLevel, Form& form, const Library& library) override;

    // Whether an opponent can reach the ball: within the agent's kick radius plus
    // extraRadius, plus 0.08 of its distance from the agent, at most maxMargin.
    bool isBallOppKickable(float extraRadius, float maxMargin) const;

private:
    // Whether the goalkeeper should go for the ball rather than keep its position.
    bool shouldIntercept() const;

    std::unique_ptr<GoalieCatch> goalieCatch;
    std::unique_ptr<Clear> clear;
    std::unique_ptr<GoalieIntercept> goalieIntercept;
    std::unique_ptr<Intercept> intercept;
    std::unique_ptr<GoaliePositioning> goaliePositioning;
};

#endif
