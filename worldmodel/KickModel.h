#ifndef WORLDMODEL_KICKMODEL_H
#define WORLDMODEL_KICKMODEL_H

#include <optional>

class Ball;
class Body;
class Player;
class Vector;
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
    // The server's catch box is laid from the goalkeeper along the catch direction, which
    // may lie at most this many degrees off the body direction.
    static constexpr float MAX_CATCH_ANGLE = 90.0f;
    // Length (metres) of the box in which the server's catch is sure: the catchable area's
    // length shrunk by the type's stretch, catchable_area_l * (2 - stretch); the stretched
    // box beyond it catches only by chance.
    static float getSureCatchLength(const Player& player);
    // Farthest reach (metres) of the sure box: hypot(its length, half its width).
    static float getCatchableDistance(const Player& player);
    // The catch direction (degrees, relative to the body) that surely holds `ball`: the ball
    // where the server tests it (its position now, relative to the agent) lies in the sure
    // box laid along it, and it lies within MAX_CATCH_ANGLE of the body. Of such directions
    // the one keeping the ball farthest inside the box's edges; none when there is none.
    static std::optional<float> getCatchDirection(const Ball& ball, const Body& body);
    // The same for a ball at `ballInBodyFrame` (metres; x along the body direction) and a
    // box `length` long and `width` wide.
    static std::optional<float> getCatchDirection(const Vector& ballInBodyFrame, float length,
                                                  float width);

    // `ball` lies within the agent's kickable distance (inclusive); `ballSize` is the
    // world model's ball's size.
    static bool isBallKickable(const Ball& ball, const Body& body, float ballSize);
    // Some catch direction surely holds `ball` (getCatchDirection).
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
