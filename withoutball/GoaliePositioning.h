#ifndef WITHOUTBALL_GOALIEPOSITIONING_H
#define WITHOUTBALL_GOALIEPOSITIONING_H

#include <memory>
#include <optional>

#include "decision/AdvancedAction.h"
#include "foundation/Point.h"
#include "worldmodel/PlayMode.h"

// How the goalkeeper and a shot move, for the choice of where the keeper waits behind its goal
// line: the acceleration a full dash gives the keeper (metres per cycle squared), its speed's
// decay per cycle and its top speed (metres per cycle), the distance within which it surely
// catches (metres), and the ball's speed decay per cycle. The defaults are the server's for the
// default player type.
struct SaveKinematics
{
    float dashAccel = 0.6f;
    float keeperDecay = 0.4f;
    float keeperSpeedMax = 1.05f;
    float catchDistance = 1.3f;
    float ballDecay = 0.94f;
};

// The goalkeeper's fallback behaviour: keeps its home point in front of the own goal
// (on a line before the goal, or by the bisector of the ball's angle on the goal) and
// prepares the one command that takes it there or turns it into its stance. Value 10.
class GoaliePositioning : public AdvancedAction
{
public:
    explicit GoaliePositioning(const WorldModel* worldModel);
    ~GoaliePositioning() override;

    // Recomputes the home point, prepares the cycle's command (possibly none) and
    // returns 10.
    float getValue(const Library& library) override;
    // Makes the prepared command the held one.
    void execute(Form& form, const Library& library) override;

    // Home point on a line before the goal; hands over to setGoalieParams near the goal.
    void setGoalieParamsLineMode();
    // Home point where the bisector of the ball's angle on the goal crosses a virtual wall.
    void setGoalieParams();
    // Where a goalkeeper starting at start (shifted by offset metres along facing) gets by
    // dashing along facing while a full-speed shot at start travels, at most maxDistance
    // metres from start; the agent's own position when that is within snapDistance.
    // other is not read.
    Point shootToTirSimulate(Point start, Point other, float facing, float offset,
                             float maxDistance, float snapDistance) const;

    // Where the goalkeeper waits at the opponents' set play instead of `target` (metres): out
    // of the circle the server keeps clear around `ball` and in front of the goal line.
    static Point clearOfBall(Point target, const Point& ball);
    // Where the goalkeeper waits at the opponents' free kick, kick-in or corner kick with the
    // ball at `ball`: 7 m out from the goal towards the ball; with the ball nearer, on the rim
    // of the circle kept clear around it, between it and the goal, in front of the goal line;
    // with the ball so near that the circle covers the goal mouth in front of that line, on
    // the rim behind the goal line: where the keeper (moving as `keeper` says) reaches the
    // slow shots across the goal mouth with the most to spare when some rim point reaches them
    // all, else on the line from the ball to the goal's centre.
    static Point getSetPlayWaitPoint(const Point& ball,
                                     const SaveKinematics& keeper = SaveKinematics());
    // The point the goalkeeper waiting at `wait` faces at that set play: the ball; behind the
    // goal line, where the keeper meets the slow shot at the ball's own post (it runs after
    // that shot without turning first), when that lies not far beside the ball and the keeper
    // still reaches all those shots so.
    static Point getSetPlayWaitFacing(const Point& ball, const Point& wait,
                                      const SaveKinematics& keeper = SaveKinematics());
    // Whether the ball must be looked for at the opponents' set play: not known, believed
    // where no set play's ball lies, nearer than the server lets the keeper stand and not seen
    // now, unseen for a while, or where a see since its last sighting did not show it.
    bool isBallLost() const;

    // Metres within which the goalkeeper counts as standing at its home point: looser with
    // the ball far away (metres), when tired and in set plays; fixed in the penalty modes.
    static float getPositioningTolerance(float ballDistance, float stamina, PlayMode mode);

    Point getGoalieHomePoint() const { return goalieHomePoint; }
    float getMidAngleDirection() const { return midAngleDirection; } // degrees
    // The command prepared by the last getValue while still owned here.
    const Command* peekPreparedCommand() const { return preparedCommand.get(); }

private:
    // "LatestTrick" of the agent's configuration: the goalkeeper's line moves forward.
    bool isLatestTrick();
    // getSetPlayWaitPoint for the agent and the mean of the set play's ball positions believed
    // so far (`ball` the latest).
    Point getWaitPoint(const Point& ball);
    // `ball`, seen nearer than the server lets the agent stand at the opponents' set play,
    // moved out along the line of sight to where the agent is held off.
    Point getHeldOffBall(const Point& ball) const;
    // Degrees between the known ball and the way to `target`, from the agent; negative when
    // the ball is not known or the agent stands on the target.
    float ballOffRunTo(const Point& target) const;

    std::unique_ptr<Command> preparedCommand; // owned until execute hands it over
    Point goalieHomePoint;                    // metres
    float midAngleDirection = 0.0f;           // degrees; stance = midAngleDirection - 90
    std::optional<bool> latestTrick;          // read from the configuration on first use
    bool searching = false;                   // the last getValue looks for the ball
    bool watchingKick = false;                // the last getValue waits for a kick near the goal
    unsigned int searchStart = 0;             // cycle the current search began
    unsigned int lastSearchCycle = 0;         // last cycle that searched
    std::optional<Point> waitBall;            // mean of the still ball's believed positions
    int waitBallSamples = 0;                  // cycles in that mean
    std::optional<Point> waitPointBall;       // the mean the waiting point was worked out for
    Point waitPoint;                          // metres
    std::optional<Point> waitFacing;          // faced at waitPoint instead of the ball
};

#endif
