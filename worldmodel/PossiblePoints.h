#ifndef WORLDMODEL_POSSIBLEPOINTS_H
#define WORLDMODEL_POSSIBLEPOINTS_H

#include <cstdint>
#include <vector>

#include "foundation/Vector.h"

class Ball;
class Body;
class FieldFlag;
class Player;

// Position estimator: lays a counting grid over the region a quantised sighting allows,
// lets further observations (more flags, the simulated prediction) vote for cells, and
// returns the mean and spread of the cells every accepted observation allowed.
// Positions in metres, program's frame; directions in degrees.
class PossiblePoints
{
public:
    // Nominal cell sizes (metres): the agent and players, the ball, velocity grids.
    static constexpr float PLAYER_CELL_SIZE = 0.2f;
    static constexpr float BALL_CELL_SIZE = 0.18f;
    static constexpr float VELOCITY_CELL_SIZE = 0.06f;
    // Upper bounds of the grid's columns and of its rows, and of its cells: a larger box
    // gets larger cells, so that no sighting, however coarse its quantisation, costs an
    // observation more than this many cell tests.
    static constexpr std::int32_t MAX_CELLS_PER_SIDE = 512;
    static constexpr std::int32_t MAX_CELLS = 4096;
    // A prediction is used only while its position deviation (metres) is below this.
    static constexpr float MAX_PREDICTION_DEVIATION = 5.0f;
    // The server rounds distances below about 0.05 m to 0; such a sighting allows the cells
    // within this distance (metres) of the seen point, in any direction.
    static constexpr float ZERO_DISTANCE_RADIUS = 0.05f;

    // Where the located object's own simulation puts it, and how sure that is.
    struct Prediction
    {
        Vector pos;         // metres
        Vector vel;         // metres per cycle
        float rand;         // motion noise of the object's kind
        float posDeviation; // metres
    };

    PossiblePoints() = default;
    PossiblePoints(const PossiblePoints&) = delete;
    PossiblePoints& operator=(const PossiblePoints&) = delete;

    // Estimation entry points; each writes the position deviation to `deviation`.
    // The agent from the flags of this see (count at least 1), cell size 0.2.
    Vector calculateBodyPosition(const Body& body, const FieldFlag* const* flags, int count,
                                 float& deviation, float step);
    // A seen player from its see distance and direction, cell size 0.2.
    Vector calculatePlayerPosition(const Player& player, const Body& body, float& deviation,
                                   float step);
    // The seen ball from its see distance and direction, cell size 0.18.
    Vector calculateBallPosition(const Ball& ball, const Body& body, float& deviation,
                                 float step);

    // The same on plain values. `step` is the distance quantise step; `headDir` the agent's
    // global head direction. With no flag the prediction is returned unchanged.
    Vector estimateByFlags(const FieldFlag* const* flags, int count, float headDir, float step,
                           const Prediction& prediction, float& deviation);
    Vector estimateBySee(float cellSize, float seeDist, float seeDir, float headDir,
                         const Vector& viewerPos, float step, const Prediction& prediction,
                         float& deviation);

    // Grid building blocks.
    void initTableByNorthEast(float x, float y, float width, float height);
    void initTableByMiddle(float mx, float my, float width, float height);
    void initTableForVelocityByNorthEast(float x, float y, float width, float height);
    void setByFlags(const FieldFlag* const* flags, int count, float headDir, float step);
    unsigned int setBySee(float seeDist, float seeDir, float headDir, const Vector& viewerPos,
                          float step);
    // Each add* returns the number of cells it incremented and counts the observation as
    // accepted exactly when that number is not zero.
    unsigned int addFlag(const FieldFlag& flag, float headDir, float step);
    unsigned int addSee(float seeDist, float seeDir, float headDir, const Vector& viewerPos,
                        float step);
    unsigned int addPositionSimulate(float x, float y, float vx, float vy, float rand,
                                     float dev, float extra);
    unsigned int addVelocitySimulate(float vx, float vy, float angle, float rand, float dev);
    unsigned int addVelocityDistDirChange(const Vector& relPos, float distChange,
                                          float dirChange, float step);
    void setByVelocitySimulate(float vx, float vy, float angle, float rand, float dev);
    // Mean and spread of the cells every accepted observation allowed.
    void calculate();
    // 1: cells of 0.2 m; anything else: 0.18 m.
    void setMode(int mode);
    // Zeroes every cell and the observation count.
    void reset();
    // Releases the grid; its dimensions stay readable.
    void destroy();
    static float quantize(float value, float step);
    static void quantizeRange(float value, float step, float& lo, float& hi);
    void view() const {}

    // Readers of the grid and of the last calculation.
    bool hasTable() const { return tableHeld; }
    // Votes of cell (col, row); 0 outside the grid or with no grid.
    std::int32_t getCount(std::int32_t col, std::int32_t row) const;
    float getMeanX() const { return meanX; }
    float getMeanY() const { return meanY; }
    float getDevX() const { return devX; }
    float getDevY() const { return devY; }
    float getOriginX() const { return originX; }
    float getOriginY() const { return originY; }
    float getCellWidth() const { return cellWidth; }
    float getCellHeight() const { return cellHeight; }
    std::int32_t getObservationCount() const { return observationCount; }
    std::int32_t getColumns() const { return columns; }
    std::int32_t getRows() const { return rows; }
    float getQuantX() const { return quantX; }
    float getQuantY() const { return quantY; }

private:
    // Where a quantised distance lets the true distance lie (strictly between lower and
    // upper), or a distance reported as 0.
    struct DistanceInterval
    {
        float lower;
        float upper;
        bool zero;
    };
    static DistanceInterval distanceInterval(float distance, float step);
    // A sighting prepared once for the test of every cell: its distance interval, its
    // direction interval around `direction` (global degrees), the squared bounds and the
    // unit vectors of the direction bounds. `fast` tells whether the prepared test applies
    // (not for a distance of 0, nor for an interval that is not a narrow arc).
    struct Sighting
    {
        DistanceInterval interval;
        float lowAngle;
        float highAngle;
        bool fast;
        double lower2;
        double upper2;
        double lowCos;
        double lowSin;
        double highCos;
        double highSin;
    };
    static Sighting prepareSighting(float distance, float direction, float step);
    static std::int32_t cellCount(float extent, float nominal);

    void initTable(float x, float y, float width, float height, float nominalX, float nominalY);
    // The grid over where a sighting (distance, direction relative to the head) lets the
    // seen point lie, as seen from `anchor` (sign 1), or where the viewer stands when it
    // saw the point `anchor` (sign -1).
    void initTableBySighting(const Vector& anchor, float sign, float seeDist, float seeDir,
                             float headDir, float step);
    // Adds the prediction's vote when it is trusted, then takes the mean and releases the
    // grid; writes the position deviation to `deviation`.
    Vector finishEstimate(const Prediction& prediction, float& deviation);
    // One cell of the nominal size centred on (x, y): the grid of a distance-0 sighting.
    void initSingleCell(float x, float y);
    bool allowsSighting(const DistanceInterval& interval, float lowAngle, float highAngle,
                        float dx, float dy) const;
    // The same answer from the prepared sighting: without a root or an arc tangent where the
    // cell is clearly inside or outside, by allowsSighting near a bound.
    bool allows(const Sighting& sighting, float dx, float dy) const;
    // Votes for the cells hit by the samples (u, v), u = -hx, -hx + s, ... up to hx and v
    // likewise, each mapped onto the field by `map`. The samples are visited only where
    // the rigid motion (rotation by `turn` degrees, then `shift`), which `map` computes,
    // can bring them onto the grid, so the work is bounded by the grid's size whatever
    // hx and hy are. `approx(u, v, x, y)` may give the mapped point in double precision
    // with a bound of its difference from `map`'s (metres), or return false; a sample
    // clearly inside one cell then needs no call of `map`.
    template <class SampleMap, class ApproxMap>
    unsigned int voteSamples(float hx, float hy, float s, float turn, const Vector& shift,
                             const SampleMap& map, const ApproxMap& approx);
    // Increments every consistent cell whose centre (cx, cy) passes `allows(cx, cy)`;
    // returns how many it incremented.
    template <class CellTest>
    unsigned int voteConsistentCells(const CellTest& allows);
    // Increments cell (fx, fy) given in cell units (truncated toward zero) when it lies on
    // the grid and is consistent; true when it did.
    bool voteCell(float fx, float fy);
    bool voteCellAt(std::int32_t col, std::int32_t row);
    unsigned int finishObservation(unsigned int incremented);

    std::vector<std::int32_t> table; // votes, cell (col, row) at col + row * columns
    bool tableHeld = false;          // the grid exists (the table's storage is kept for reuse)
    float meanX = 0.0f;
    float meanY = 0.0f;
    float devX = 0.0f;
    float devY = 0.0f;
    float originX = 0.0f;
    float originY = 0.0f;
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
    std::int32_t observationCount = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    float quantX = 0.0f; // nominal cell width, metres
    float quantY = 0.0f; // nominal cell height, metres
    std::vector<const FieldFlag*> flagOrder; // setByFlags' working order, reused
};

// The one position estimator, used by the body, ball and player updates in turn.
extern PossiblePoints possiblePoints;

#endif
