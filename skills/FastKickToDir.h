#ifndef SKILLS_FASTKICKTODIR_H
#define SKILLS_FASTKICKTODIR_H

#include "skills/BasicKick.h"

class Ball;
class Body;

// A kick with the server's full power that sends the ball as fast as possible along a
// direction (degrees, field frame), spending first what cancels the ball's sideways speed;
// not possible when the full power cannot cancel it.
class FastKickToDir : public BasicKick
{
public:
    FastKickToDir(ActionType creator, float direction, const Ball& ball, const Body& body);
    ~FastKickToDir() override;

    KickCommand* getCommand() override { return command.release(); }
};

#endif
