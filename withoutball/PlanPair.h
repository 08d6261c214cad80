#ifndef WITHOUTBALL_PLANPAIR_H
#define WITHOUTBALL_PLANPAIR_H

#include "protocol/DashCommand.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/WorldModel.h"

// A working copy of the agent's body and the ball that the intercept planners move on
// cycle by cycle without touching the world model.
struct PlanPair
{
    Body body;
    Ball ball;

    explicit PlanPair(const WorldModel& worldModel)
        : body(worldModel.getBody()), ball(worldModel.getBall())
    {
    }

    // One cycle: the dash (null for none) spends stamina, the body moves and recovers,
    // and the ball rolls on freely, seen from the moved body.
    void advance(const DashCommand* dash)
    {
        if (dash != nullptr)
            body.simulateByAction(dash, false);
        body.simulateByDynamics(false);
        ball.simulateByDynamics(body, 0, BS_NONE, Ball::FORWARD_SIMULATION);
    }

    // Metres between the body and the ball.
    float ballDistance() const { return ball.getBodyVec().getMagnitude(); }
};

#endif
