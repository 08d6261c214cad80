#ifndef TESTS_SUPPORT_WITHBALLSCENE_H
#define TESTS_SUPPORT_WITHBALLSCENE_H

// Scene builder of the with-ball behaviour and decision tests: the prediction scene
// (recorded parameters, agent, ball and players placed directly) on a world model whose
// play mode and ball status the test sets, with the decision blackboard at hand.

#include <memory>
#include <string>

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

    // Stamina as the last sense_body reported it, with full effort and the head straight.
    void setStamina(float stamina)
    {
        const std::string text = "(sense_body 0 (view_mode high normal) (stamina " +
                                 std::to_string(stamina) +
                                 " 1 130600) (speed 0 0) (head_angle 0) (kick 0) (dash 0) (turn 0) "
                                 "(say 0) (turn_neck 0) (catch 0) (move 1) (change_view 0) (arm "
                                 "(movable 0) (expires 0) (target 0 0) (count 0)) (focus (target "
                                 "none) (count 0)) (tackle (expires 0) (count 0)) (collision none))";
        ASSERT_TRUE(wm->setBody().parseSenseBody(*wmtest::parsed(text), SIDE_LEFT));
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
