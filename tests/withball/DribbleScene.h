#ifndef TESTS_WITHBALL_DRIBBLESCENE_H
#define TESTS_WITHBALL_DRIBBLESCENE_H

// Scene builder of the dribble tests: the with-ball scene with the agent's stamina and
// effort as a sense_body reports them.

#include <string>

#include "support/WithBallScene.h"

namespace dribbletest
{

class DribbleScene : public withballtest::WithBallScene
{
protected:
    void SetUp() override
    {
        WithBallScene::SetUp();
        setStamina(8000.0f);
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
};

} // namespace dribbletest

#endif
