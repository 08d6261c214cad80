#ifndef WORLDMODEL_SECURITYJUDGE_H
#define WORLDMODEL_SECURITYJUDGE_H

#include "foundation/Point.h"

class Ball;
class Player;
class WorldModel;

// Geometric questions about the opponents and the ball: whether a ball is on its way into
// our goal (the goalkeeper asks), how safe a player or a path is from the opponents, and
// where the widest opponent-free gap of a sector lies. Program's frame, metres, degrees.
class SecurityJudge
{
public:
    // Roll-out steps of a shot test at most: a ball whose decay is 1 or more never slows
    // down to the end speed.
    static constexpr unsigned int MAX_ROLL_OUT_STEPS = 200;
    // The roll-out of a shot test ends at this speed (metres per cycle).
    static constexpr float ROLL_OUT_END_SPEED = 0.4f;
    // Half the width of the goal mouth the shot test looks at (metres).
    static constexpr float GOAL_HALF_WIDTH = 8.5f;
    // Security values of nobody near and the widest-gap result without opponents.
    static constexpr float NO_THREAT = 100000.0f;
    static constexpr float NO_DIRECTION = 1000.0f;

    // Whether `ball` will end in or at our goal: its line meets the goal line within the
    // goal mouth and its roll-out ends beyond x = -51 (beyond -52.5 when it already lies
    // beyond -51). The roll-out is the ball's own dynamics, at most MAX_ROLL_OUT_STEPS.
    static bool isOppBallShooted(const WorldModel& worldModel, const Ball& ball);
    // The same for the stretch of the goal line from `lowerY` - 1 to `upperY` + 1, with the
    // limit x = -51.5 (-52.5 when the ball lies beyond -51.5); on true `where` receives the
    // crossing point (-52.5, y).
    static bool isOppBallShootedToTir(const WorldModel& worldModel, const Ball& ball, float upperY,
                                      float lowerY, Point& where);
    // How far the nearest valid opponent is from `player` in a measure scaled by `a` and
    // `b`: 0 for an invalid player, NO_THREAT when nobody rates below it.
    static float getSecurityStatus(const WorldModel& worldModel, const Player& player, float a,
                                   float b);
    // The smallest angular clearance (radians, weighted on one side by `weight`) of the
    // opponents from the path from `player` to `target`; at most NO_THREAT.
    static float getPathSecurityStatus(const WorldModel& worldModel, const Player& player,
                                       Point target, float weight);
    // The direction (degrees) through the middle of the widest gap between the valid and
    // alive identified opponents nearer than `maxDist` to `origin`, in the sector from
    // `lowDir` to `highDir` (narrowed beside the opponents' goalkeeper near their goal).
    // NO_DIRECTION, `gapAngle` untouched, without such opponents; else half the gap's
    // width goes to `gapAngle` when it is not null.
    static float getDirectionOfWidestAngle(const WorldModel& worldModel, Point origin, float lowDir,
                                           float highDir, float* gapAngle, double maxDist);

private:
    // The y at which the ball's line meets x = `goalLineX`; false for a ball at rest in x.
    static bool crossingY(const Ball& ball, float goalLineX, float& y);
    // x at the end of the ball's roll-out with the agent's body.
    static float rollOutX(const WorldModel& worldModel, const Ball& ball);
};

#endif
