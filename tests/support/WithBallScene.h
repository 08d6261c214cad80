#ifndef TESTS_SUPPORT_WITHBALLSCENE_H
#define TESTS_SUPPORT_WITHBALLSCENE_H

// Scene builder of the with-ball behaviour and decision tests: the prediction scene
// (recorded parameters, agent, ball and players placed directly) on a world model whose
// play mode and ball status the test sets, with the decision blackboard at hand.

#include <memory>

#include "decision/Form.h"
#include "decision/Library.h"
#include "protocol/KickCommand.h"
#include "support/SceneWorldModel.h"
#include "worldmodel/PredictionScene.h"

namespace withballtest
{

using SceneWorldModel = ::SceneWorldModel;

class WithBallScene : public prediction::PredictionScene
{
protected:
    void SetUp() override
    {
        prediction::PredictionScene::SetUp();
        scene().setPlayMode(PLAY_ON);
        library = std::make_unique<Library>(wm.get(), CONFIGS_DIR "/Formation.conf");
    }

    std::unique_ptr<WorldModel> createWorldModel() override
    {
        return std::make_unique<SceneWorldModel>();
    }

    SceneWorldModel& scene() { return static_cast<SceneWorldModel&>(*wm); }

    // The agent at `agent` facing `bodyDir`, the ball still at `ball`, with the given
    // ball status; the race of who reaches the ball is brought up to date.
    void placeAgentAndBall(Point agent, float bodyDir, Point ball, BallStatus status)
    {
        SetUpScene(agent, bodyDir);
        placeBall(ball, Vector(0.0f, 0.0f));
        scene().setBallStatus(status);
        wm->updateCurInterCalculate();
    }

    // The prepared or held command as a kick; null when it is another command or none.
    static const KickCommand* asKick(const Command* command)
    {
        return dynamic_cast<const KickCommand*>(command);
    }

    Form form;
    std::unique_ptr<Library> library;
};

} // namespace withballtest

#endif
