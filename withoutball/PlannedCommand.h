#ifndef WITHOUTBALL_PLANNEDCOMMAND_H
#define WITHOUTBALL_PLANNEDCOMMAND_H

// The first command of a plan, kept as a recipe so that only the chosen plan's command is
// ever built.
struct PlannedCommand
{
    enum Kind
    {
        PC_NONE,          // no command
        PC_TURN_TO_POINT, // turn toward the planner's default target
        PC_TURN_ANGLE,    // turn by `value` degrees relative to the body
        PC_DASH           // dash with power `value`
    };

    Kind kind = PC_NONE;
    float value = 0.0f;

    static PlannedCommand none() { return {PC_NONE, 0.0f}; }
    static PlannedCommand turnToPoint() { return {PC_TURN_TO_POINT, 0.0f}; }
    static PlannedCommand turnAngle(float angle) { return {PC_TURN_ANGLE, angle}; }
    static PlannedCommand dash(float power) { return {PC_DASH, power}; }
};

#endif
