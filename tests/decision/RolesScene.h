#ifndef TESTS_DECISION_ROLESSCENE_H
#define TESTS_DECISION_ROLESSCENE_H

// Scene builder of the team-role and without-ball decision tests: the prediction scene
// (recorded parameters, agent, ball and players placed directly) on a world model whose
// play mode and ball status the test sets, with the blackboard at hand.

#include <memory>

#include "decision/Form.h"
#include "decision/Library.h"
#include "withoutball/Positioning.h"
#include "support/SceneWorldModel.h"
#include "worldmodel/PredictionScene.h"

namespace rolestest
{

using RolesWorldModel = SceneWorldModel;

class RolesScene : public prediction::PredictionScene
{
protected:
    void SetUp() override
    {
        prediction::PredictionScene::SetUp();
        useAgent(1);
    }

    std::unique_ptr<WorldModel> createWorldModel() override
    {
        return std::make_unique<RolesWorldModel>();
    }

    RolesWorldModel& scene() { return static_cast<RolesWorldModel&>(*wm); }

    // A fresh scene with the agent wearing `number`, in play-on at time 100, with a
    // library on the shipped formation.
    void useAgent(unsigned int number)
    {
        library.reset();
        makeWorldModel(SIDE_LEFT, number);
        scene().setPlayMode(PLAY_ON);
        wm->setCurTime(100);
        wm->setCurCycle(100);
        library = std::make_unique<Library>(wm.get(), CONFIGS_DIR "/Formation.conf");
    }

    // The agent at `agent` facing `bodyDir` and the ball at rest at `ball`, seen now.
    void placeAgentAndBall(Point agent, float bodyDir, Point ball)
    {
        SetUpScene(agent, bodyDir);
        placeBall(ball, Vector(0.0f, 0.0f)).setSeeTime(wm->getCurTime());
    }

    // Reruns the race and sets the ball status the test asks for.
    void finishScene(BallStatus status)
    {
        wm->updateCurInterCalculate();
        scene().setBallStatus(status);
        library->positioning->setHomePoints();
    }

    const InterceptCalculate& race() const { return wm->getCurInterCalculate(); }

    Form form;
    std::unique_ptr<Library> library;
};

} // namespace rolestest

#endif
