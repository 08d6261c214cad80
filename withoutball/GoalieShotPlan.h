#ifndef WITHOUTBALL_GOALIESHOTPLAN_H
#define WITHOUTBALL_GOALIESHOTPLAN_H

#include <array>

#include "foundation/Point.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"

// The goalkeeper's answer to a shot at its goal: the motion that brings the ball into its
// catch box soonest, before the ball crosses the goal line. Each motion is simulated cycle
// by cycle as it will be sent: stand (no command), dash forwards or backwards along the
// body, or turn towards a direction (over as many cycles as the speed asks) and dash that
// way. The catch test is the catch command's own box, in the box before the goal where a
// catch is allowed, and not before `catchFrom` cycles (the ban after a catch). A ball that
// no motion catches is blocked if a motion puts the body in its way; else the motion is
// taken that would catch it were it a cycle later at the line (a first sighting may place
// it too far along its path), else the one it passes nearest.
class GoalieShotPlan
{
public:
    enum Move
    {
        GSP_STAND,   // no body command
        GSP_DASH,    // dash along the body (the power's sign tells the way)
        GSP_TURN     // turn by `turnMoment`
    };
    struct Result
    {
        Move first = GSP_STAND;
        float dashPower = 0.0f;   // of the first command when it is a dash
        float turnMoment = 0.0f;  // of the first command when it is a turn (degrees)
        bool catches = false;     // the ball comes into the catch box before the goal line
        int cycle = -1;           // when it does, cycles from now; -1 when it does not
        float passDistance = 0.0f; // otherwise the nearest the ball passes the body (metres)
        Point where;               // the body's place at that cycle
    };

    // The most cycles of a shot's flight looked at.
    static constexpr int MAX_CYCLES = 50;
    // Directions the body may turn to, evenly round the circle.
    static constexpr int DIRECTIONS = 72;

    // `body` and `ball` are copied; neither is changed.
    static Result plan(const Body& body, const Ball& ball, int catchFrom);

private:
    struct Flight;
};

#endif
