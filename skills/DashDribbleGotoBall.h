#ifndef SKILLS_DASHDRIBBLEGOTOBALL_H
#define SKILLS_DASHDRIBBLEGOTOBALL_H

#include <memory>

#include "protocol/DashCommand.h"
#include "skills/BasicAction.h"

class Ball;
class Body;

// A dash after the ball that is handed out only when repeating it brings the ball into
// kicking range within 30 cycles.
class DashDribbleGotoBall : public BasicAction
{
public:
    DashDribbleGotoBall(ActionType creator, const Ball& ball, const Body& body);
    ~DashDribbleGotoBall() override;

    DashCommand* getCommand() override { return command.release(); }

private:
    std::unique_ptr<DashCommand> command; // owned until getCommand hands it over; may be null
};

#endif
