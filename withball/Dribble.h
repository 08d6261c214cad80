#ifndef WITHBALL_DRIBBLE_H
#define WITHBALL_DRIBBLE_H

#include <array>
#include <memory>

#include "decision/AdvancedAction.h"
#include "foundation/Point.h"
#include "protocol/Command.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"

class Player;

// Carries the ball along with the agent in one of twelve directions fixed relative to its
// body, then looks further ahead for the freest way towards the opponents' goal.
class Dribble : public AdvancedAction
{
public:
    // Rows of the direction table and the target directions weighed ahead.
    static constexpr unsigned int ROWS = 12;
    static constexpr unsigned int MAX_TARGET_DIRS = 40;

    explicit Dribble(const WorldModel* worldModel);
    ~Dribble() override;

    void execute(Form& form, const Library& library) override;
    // Chooses a row, prepares a dash, placing kick or turn (creator AT_DRIBBLE) and returns
    // a weight without fixed scale; the library is not read.
    float getValue(const Library& library) override;

    // The point the dribble heads for, and the nominal one of the last table fill.
    const Point& getTarget() const { return target; }
    const Point& getNominalTarget() const { return nominalTarget; }

protected:
    // One dribble direction and how the ball is carried in it.
    struct DirectionRow
    {
        float direction = 0.0f;   // degrees relative to the body
        int rank = 0;             // priority of the row
        float pointDepth = 0.0f;  // metres inside the kickable radius of the dribble point
        float kickDepth = 0.0f;   // metres inside the kickable radius of the kick target
        float dashPower = 0.0f;
        float nearFactor = 0.0f;  // ball near the dribble point within radius x this
        float kickCycles = 1.0f;  // cycles the placing kick takes to its target
        float stayMargin = 0.0f;  // metres under the radius for a ball that stays kickable
        float angleLimit = 0.0f;  // degrees: beyond it the placing kick takes two cycles
        float kickShare = 1.0f;   // rows 0 and 1: share of the way to the kick target
    };

    // Table fills: normal, and with the crowded values.
    void setDribblePoints();
    void setDribbleArgumentsByOpponent();
    // Writes the rows: the fixed columns with the normal values (by the ball's speed) or
    // the crowded ones.
    void writeRows(bool crowded);
    // The dribble point of a direction (degrees relative to the body) `depth` metres
    // inside the kickable radius, around the agent moved one cycle without action.
    Point setByPointInformation(float direction, float depth) const;
    // The same around `next`, the agent already moved one cycle without action.
    Point pointAround(const Body& next, float direction, float depth) const;
    // The row to dribble in (crowd scans with radius 2, crowded fill when needed).
    unsigned int bestDribblePoint();
    // Crowd scan of every dribble point with `radius` metres.
    void setOpponentInWeight(float radius);
    // Sum (0 or less) of how far opponents stand inside `radius` of dribble point `row`.
    float getInlineDribbleWeight(unsigned int row, float radius);
    // Whether an opponent stands within 1.2 m of the kept ball.
    bool ballInOppKickable() const;
    float getBlockedWeight() const;
    float getPlayerBlockWeight(const Player& player) const;
    // Bonus for an open shooting angle near the goal.
    float getBodyCrossWeight() const;

    // Target direction: looks 12 m ahead in 36 directions, moves the target and may
    // replace the prepared command by a turn or a placing kick (false when replaced).
    bool checkDribbleTarget(unsigned int row);
    void setDribbleTarget(unsigned int row);
    void setCraudWeight(unsigned int i);
    void setAngleWeight(unsigned int i);
    void setTargetWeight(unsigned int i);

    // The agent's kickable radius: its size, kickable margin and the ball's size (metres).
    float kickableRadius() const;
    // Sets the nominal target, the flags, the weighing parameters, the dribble points and
    // the scores after the table was written.
    void finishFill();
    void setTargetAndFlags();
    void prepare(Command* newCommand);

    float nearOppFlag = 0.0f;
    int crowdFlag = 0;
    int targetDirsNum = 36;
    std::array<float, MAX_TARGET_DIRS> targetDirs{};    // degrees, global
    std::array<float, MAX_TARGET_DIRS> targetWeights{};
    float corridorLength = 12.0f; // metres
    float angleFactor = 1.6f;
    float crowdFactor = 8.0f;
    std::unique_ptr<Command> preparedCommand; // owned until execute hands it over
    std::array<Point, ROWS> dribblePoints{};
    Ball keptBall;   // the ball one cycle ahead without action, from the last evaluation
    Body keptBody;   // the agent one cycle ahead without action, from the last evaluation
    Point target{0.0f, 0.0f};
    Point nominalTarget{0.0f, 0.0f};
    std::array<float, ROWS> crowdScores{};
    std::array<DirectionRow, ROWS> rows{};
};

#endif
