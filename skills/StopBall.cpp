#include "skills/StopBall.h"

#include "skills/KickToDirectionVelocity.h"
#include "worldmodel/Ball.h"

StopBall::StopBall(ActionType creator, const Ball& ball, const Body& body, float extra)
    : BasicKick(creator)
{
    // Speed 0 along the ball's own direction, so that the trajectory keeps that direction.
    KickToDirectionVelocity kick(creator, ball.getVel().getDirection(), 0.0f, ball, body, extra);
    takeOver(kick);
}

StopBall::~StopBall() = default;
