#ifndef TESTS_WORLDMODEL_PREDICTIONSCENE_H
#define TESTS_WORLDMODEL_PREDICTIONSCENE_H

// Scene builder of the prediction tests (races, trial kicks, ball status): a world model
// with the recorded parameters in which the test places the agent, the ball and players
// directly, and sets how recently each view direction was seen.

#include <string>
#include <vector>

#include "WorldModelFixture.h"
#include "worldmodel/InterceptCalculate.h"

namespace prediction
{

class PredictionScene : public wmtest::WorldModelTest
{
protected:
    // The agent at `pos` facing `bodyDir`, standing still, with a fresh view of every
    // direction.
    void SetUpScene(Point pos, float bodyDir)
    {
        placeBody(pos, bodyDir, bodyDir, 90.0f);
        wm->setBody().setVel() = Vector(0.0f, 0.0f);
        seeAround();
    }

    // Looks in three directions with a wide view: every view part seen this cycle.
    void seeAround()
    {
        Body& body = wm->setBody();
        const float head = body.getHeadDir();
        const float angle = body.getViewAngle();
        body.setViewAngle(90.0f);
        for (float dir : {0.0f, 120.0f, 240.0f})
        {
            body.setHeadDir(dir);
            wm->updateSeeDeltaCyclesAfterSee();
        }
        body.setHeadDir(head);
        body.setViewAngle(angle);
    }

    // Every view part one cycle older, `cycles` times.
    void ageView(unsigned int cycles)
    {
        for (unsigned int i = 0; i < cycles; ++i)
            wm->updateSeeDeltaCyclesAfterSenseBody();
    }

    // Looks towards `dir` with a wide view: the parts around it become fresh.
    void seeTowards(float dir)
    {
        Body& body = wm->setBody();
        const float head = body.getHeadDir();
        const float angle = body.getViewAngle();
        body.setHeadDir(dir);
        body.setViewAngle(90.0f);
        wm->updateSeeDeltaCyclesAfterSee();
        body.setHeadDir(head);
        body.setViewAngle(angle);
    }

    // The world model's ball at `pos` moving with `vel`, well known, its relative vectors
    // taken from the agent.
    Ball& placeBall(Point pos, Vector vel)
    {
        Ball& ball = wm->setBall();
        const Body& body = wm->getBody();
        ball.setPos() = Vector(pos);
        ball.setVel() = vel;
        ball.setPosDeviation(0.1f);
        ball.setValidPosDeviation(0.1f);
        ball.setAbsVec() = ball.getPos() - body.getPos();
        ball.setBodyVec() = ball.getAbsVec();
        ball.setBodyVec().rotate(-body.getBodyDir());
        ball.setHeadVec() = ball.getAbsVec();
        ball.setHeadVec().rotate(-body.getHeadDir());
        return ball;
    }

    // A fully identified player of `team` with uniform number `number`, standing still at
    // `pos` facing `bodyDir`, with no position error (so no head start or handicap).
    Player& placeFull(TeamId team, unsigned int number, Point pos, float bodyDir,
                      bool goalie = false)
    {
        Player& player = wm->setFullPlayer(team, number - 1);
        placePlayer(player, pos, 0.0f, wm->getCurTime());
        // Seen with its number, and so with its team and any mark it has.
        player.setMarkShown(true);
        player.setBodyDir(bodyDir);
        player.setGoalie(goalie);
        return player;
    }

    // A ball copy at `pos` with velocity `vel`, for races of the test's own.
    Ball ballAt(Point pos, Vector vel) const
    {
        Ball ball = wm->getBall();
        ball.setPos() = Vector(pos);
        ball.setVel() = vel;
        return ball;
    }
};

} // namespace prediction

#endif
