#ifndef TESTS_WITHBALL_DRIBBLESCENE_H
#define TESTS_WITHBALL_DRIBBLESCENE_H

// Scene builder of the dribble tests: the prediction scene with a world model whose play
// modes the test sets, the agent's stamina and effort as a sense_body reports them, and a
// library built from the formation file.

#include <memory>
#include <string>

#include "decision/Form.h"
#include "decision/Library.h"
#include "worldmodel/PredictionScene.h"

namespace dribbletest
{

// A world model whose play mode a test may set directly.
class SceneWorldModel : public WorldModel
{
public:
    void forcePlayMode(PlayMode mode) { playMode = mode; }
};

class DribbleScene : public prediction::PredictionScene
{
protected:
    void SetUp() override
    {
        PredictionScene::SetUp();
        library = std::make_unique<Library>(wm.get(), CONFIGS_DIR "/Formation.conf");
        setStamina(8000.0f);
    }

    std::unique_ptr<WorldModel> createWorldModel() override
    {
        return std::make_unique<SceneWorldModel>();
    }

    SceneWorldModel& sceneModel() { return static_cast<SceneWorldModel&>(*wm); }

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

    // The agent at `pos` facing `bodyDir`, still, with the ball at `ballRel` from it in the
    // body's frame, moving with `ballVel` (global).
    void placeAgentWithBall(Point pos, float bodyDir, Point ballRel, Vector ballVel = Vector())
    {
        SetUpScene(pos, bodyDir);
        Vector rel(ballRel);
        rel.rotate(bodyDir);
        placeBall(Point(pos.x + rel.getX(), pos.y + rel.getY()), ballVel);
    }

    // The agent's kickable radius in metres.
    float kickableRadius() const
    {
        const Body& body = wm->getBody();
        return body.getSize() + body.getKickableMargin() + wm->getBall().getSize();
    }

    Form form;
    std::unique_ptr<Library> library;
};

} // namespace dribbletest

#endif
