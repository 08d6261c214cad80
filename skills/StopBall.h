#ifndef SKILLS_STOPBALL_H
#define SKILLS_STOPBALL_H

#include "skills/BasicKick.h"

class Ball;
class Body;

// Stops the ball: the kick that cancels its present velocity.
class StopBall : public BasicKick
{
public:
    StopBall(ActionType creator, const Ball& ball, const Body& body, float extra);
    ~StopBall() override;

    KickCommand* getCommand() override { return command.release(); }
};

#endif
