#ifndef WORLDMODEL_KICKMODEL_H
#define WORLDMODEL_KICKMODEL_H

class Ball;
class Body;
class WorldModel;

// The server's kick model and the reach tests as the agent judges them: how strongly and
// how noisily a kick accelerates the ball from where it lies, and who can kick or catch it.
// The world model answers its kick and reach questions with these.
class KickModel
{
public:
    // Player and ball radii (metres) the kick formulas use as fixed numbers.
    static constexpr double PLAYER_SIZE = 0.3;
    static constexpr double BALL_SIZE = 0.085;

    // Bound of the kick noise for a kick of `power` now.
    static double getKickRand(const Ball& ball, const Body& body, double power);
    // Acceleration (metres per cycle squared) a kick of `power` gives the ball now.
    static double getKickEffPower(const Ball& ball, const Body& body, double power);
    // Acceleration a kick of power 100 gives the ball now.
    static double getBodyMaxKickAccle(const Ball& ball, const Body& body);

    // Ball size + the agent's kickable margin + the agent's size (metres).
    static float getKickableDistance(const Ball& ball, const Body& body);
    // hypot(catchable area length, half its width) of the agent (metres).
    static float getCatchableDistance(const Body& body);

    // `ball` lies within the agent's kickable distance (inclusive); `ballSize` is the
    // world model's ball's size.
    static bool isBallKickable(const Ball& ball, const Body& body, float ballSize);
    // `ball` lies strictly within the agent's catchable distance.
    static bool isBallCatchable(const Ball& ball, const Body& body);
    // A valid teammate other than the agent (full table, then half table) has `ball`
    // within the agent's kickable, respectively catchable, distance.
    static bool isBallInTmmKickable(const WorldModel& worldModel, const Ball& ball);
    static bool isBallInTmmCatchable(const WorldModel& worldModel, const Ball& ball);
    // A valid opponent (full table, then half table) has `ball` within the agent's
    // kickable distance.
    static bool isBallInOppKickable(const WorldModel& worldModel, const Ball& ball);
};

#endif
