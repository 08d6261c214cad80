#ifndef TESTS_WITHBALL_DRIBBLESCENE_H
#define TESTS_WITHBALL_DRIBBLESCENE_H

// Scene builder of the dribble tests: the with-ball scene with the agent at full stamina
// and the ball placed in its body's frame.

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
