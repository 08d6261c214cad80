/*
 * Checks the estimator that finds positions by voting on a grid of cells. A first sighting lays a
 * box around the area it allows and marks its cells; further sightings or a prediction add votes,
 * and an observation that would leave no cell agreed on by all is dropped. The cells whose count
 * equals the number of observations give the mean position and its deviation. Tests that inspect
 * cells use a grid of their own, while those of the estimate calls use the shared possiblePoints,
 * whose counts stay readable until the next call. The last test runs the whole path on a recorded
 * game.
 */
#include "worldmodel/PossiblePoints.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Degree.h"
#include "foundation/SExpression.h"
#include "worldmodel/FieldData.h"
#include "worldmodel/FieldFlag.h"
#include "PlayerRecording.h"

namespace {

// The server's distance quantise step for moving objects ("quantize_step"), which the
// body, ball and player updates pass to the estimator.
constexpr float STEP = 0.1f;
// Its deviation of 20 is above the limit of 5 for a vote, so passing it means the sightings alone
// decide.
const PossiblePoints::Prediction NO_PREDICTION{Vector(0, 0), Vector(0, 0), 0.1f, 20.0f};

// A flag with known position seen at a distance and a direction relative to the head
// (program's frame), as FieldFlag::update leaves it.
FieldFlag flagSeen(int id, float distance, float direction)
{
    // A default field keeps the flags at their unmirrored places; update looks up the position
    // that belongs to the id.
    const FieldData field;
    // The see entry carries the server's clockwise direction.
    const std::unique_ptr<SExpression> entry = SExpression::parse(
        "((f) " + std::to_string(distance) + " " + std::to_string(-direction) + ")");
    // EXPECT is used because ASSERT cannot leave a function that returns a value.
    FieldFlag flag;
    EXPECT_TRUE(flag.parse(id, *entry, 1));
    flag.update(field);
    return flag;
}

// The flag `id` as seen exactly from `viewer` with head direction `headDir`.
FieldFlag flagFrom(int id, Point viewer, float headDir)
{
    // Seen from (-10, 5), the centre flag lies at (10, -5), a distance of 11.18 m in direction
    // -26.6; with the head at 20 it is seen at -46.6. The distance is not quantised here, as the
    // grid works out the range of a reading itself.
    const FieldData field;
    const Vector rel = Vector(field.getFlagPos(id)) - Vector(viewer);
    return flagSeen(id, rel.getMagnitude(), Degree::normalizeAngle(rel.getDirection() - headDir));
}

float upperOf(float distance) { return std::exp(std::rint(std::log(distance) / STEP) * STEP + STEP / 2); }
float lowerOf(float distance) { return std::exp(std::rint(std::log(distance) / STEP) * STEP - STEP / 2); }

// Cells whose count equals the observation count.
std::vector<std::pair<int, int>> consistentCells(const PossiblePoints& grid)
{
    // Before any observation both counts are 0 and every cell would qualify, so callers need at
    // least one vote first.
    std::vector<std::pair<int, int>> cells;
    for (int col = 0; col < grid.getColumns(); ++col)
        for (int row = 0; row < grid.getRows(); ++row)
            if (grid.getCount(col, row) == grid.getObservationCount())
                cells.emplace_back(col, row);
    return cells;
}

Vector centreOf(const PossiblePoints& grid, std::pair<int, int> cell)
{
    // The half cell matters: votes of a sighting are decided at the cell centres, not at their
    // corners.
    return Vector(grid.getOriginX() + (cell.first + 0.5f) * grid.getCellWidth(),
                  grid.getOriginY() + (cell.second + 0.5f) * grid.getCellHeight());
}

// A sighting allows the cells between two radii and within half a degree to either side of its
// direction. The rows cover all quadrants, viewers away from the origin and an interval that runs
// through 0 degrees.
TEST(PossiblePointsTest, SeenObjectMarksItsAnnularSector)
{
    struct Row
    {
        float distance;
        float seeDir;
        float headDir;
        Vector viewer;
    };
    const Row rows[] = {
        {10, 0, 0, Vector(0, 0)},     {10, 30, 60, Vector(-5, 3)},  {3.3f, -170, -15, Vector(1, 1)},
        {25, 89.8f, 0, Vector(0, 0)}, {47, 10, -100, Vector(20, -30)},
        // 359.8 degrees: the direction interval wraps through 0.
        {10, 9.8f, 350, Vector(0, 0)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE("distance " + std::to_string(row.distance) + " direction " +
                     std::to_string(row.seeDir + row.headDir));
        PossiblePoints grid;
        grid.setMode(2);
        // The return value is the number of cells marked. After one sighting it has to equal the
        // number of consistent cells.
        const unsigned int marked = grid.setBySee(row.distance, row.seeDir, row.headDir, row.viewer, STEP);
        EXPECT_EQ(grid.getObservationCount(), 1);
        const auto cells = consistentCells(grid);
        ASSERT_EQ(cells.size(), marked);
        // Without this an empty sector would pass, since the loop below would check nothing.
        ASSERT_GT(marked, 0u);
        for (const auto& cell : cells)
        {
            const Vector rel = centreOf(grid, cell) - row.viewer;
            // For a reading of 10 m every marked centre lies between 9.49 m and 10.49 m from the
            // viewer, who need not be at the origin.
            EXPECT_GT(rel.getMagnitude(), lowerOf(row.distance));
            EXPECT_LT(rel.getMagnitude(), upperOf(row.distance));
            // The difference is taken on the circle: the row at 359.8 degrees has cells at about
            // -0.2 degrees, which a plain subtraction would put a full turn away.
            EXPECT_LE(std::fabs(Degree::getDeltaAngle(rel.getDirection(), row.seeDir + row.headDir)), 0.5f);
        }
    }
}

// The corners of a sector do not always bound it. Where the arc crosses an axis, its farthest
// point lies on that axis, between the corners.
TEST(PossiblePointsTest, SectorBoxReachesTheArcWhereItCrossesAnAxis)
{
    PossiblePoints grid;
    grid.setMode(1);
    // Seen at 359.8 degrees: the arc's farthest point in x lies on the 0-degree ray.
    grid.setBySee(10, 9.8f, 350, Vector(0, 0), STEP);
    // The interval runs from 359.3 to 0.3 degrees. The nearer corner reaches only cos 0.3 of the
    // radius, about 0.00014 m short of 10.49 m, so the tolerance of 1e-5 is fine enough to tell a
    // box built from corners alone.
    EXPECT_NEAR(grid.getOriginX() + grid.getColumns() * grid.getCellWidth(), upperOf(10), 1e-5);
    // Seen at 90.2 degrees: the farthest point in y lies on the 90-degree ray.
    grid.setBySee(10, 90.2f, 0, Vector(0, 0), STEP);
    // The same case turned by a quarter: 89.7 to 90.7 degrees crosses the y axis. The second
    // sighting lays a new box and replaces the first.
    EXPECT_NEAR(grid.getOriginY() + grid.getRows() * grid.getCellHeight(), upperOf(10), 1e-5);
}

TEST(PossiblePointsTest, SingleFlagDeviationGrowsWithTheSectorSize)
{
    // Seen straight ahead: the sector is about d * (e^0.05 - e^-0.05) deep and
    // d * 1 degree wide; its cells spread like a uniform box of that size.
    float previous = 0;
    // Each distance doubles the one before, so depth and width of the sector double roughly too,
    // and the deviation has to rise with every step.
    for (const float distance : {5.0f, 10.0f, 20.0f, 40.0f})
    {
        SCOPED_TRACE("distance " + std::to_string(distance));
        const FieldFlag flag = flagSeen(0, distance, 0); // (f c) at the centre
        const FieldFlag* flags[] = {&flag};
        // A negative start value shows that the call writes the deviation.
        float deviation = -1;
        const Vector pos = possiblePoints.estimateByFlags(flags, 1, 0, STEP, NO_PREDICTION, deviation);
        const float depth = upperOf(distance) - lowerOf(distance);
        const float width = distance * 1.0f * static_cast<float>(Degree::DEG_TO_RAD);
        // The flag at the origin is seen straight ahead with the head at 0, so the agent stands at
        // -distance on the x axis.
        EXPECT_NEAR(pos.getX(), -distance, 0.05f * distance);
        EXPECT_NEAR(pos.getY(), 0, 0.2f);
        // A uniform spread over a length L has a standard deviation of L / sqrt(12), and the
        // estimator reports half of the two sides combined. At 10 m the depth is 1.0 and the width
        // 0.17, which gives about 0.146.
        const float expected = 0.5f * std::hypot(depth, width) / std::sqrt(12.0f);
        // Whole cells only approximate the sector, so the bound has a relative part and a small
        // fixed part for short distances.
        EXPECT_NEAR(deviation, expected, 0.25f * expected + 0.02f);
        EXPECT_GT(deviation, previous);
        previous = deviation;
        // The estimate gives up its table when it is done; only figures such as the observation
        // count remain.
        EXPECT_FALSE(possiblePoints.hasTable());
    }
}

// The nearest flag has the smallest sector, so it lays the box and the others only vote in it.
// Between equally near flags the first in the list decides, which keeps the result dependent on
// the input order alone.
TEST(PossiblePointsTest, NearestFlagBoundsTheGridAndTheFirstOfEqualsLeads)
{
    const Point viewer(-10, 5);
    const FieldFlag centre = flagFrom(0, viewer, 20);    // (f c), about 11.2 m
    // The distance is taken from the other flag's stored value, so the two are exactly equal and
    // the tie is real.
    const FieldFlag top = flagSeen(3, centre.getSeeDistance(), 100);  // (f c t), same distance
    const FieldFlag far = flagFrom(17, viewer, 20);      // (f l 0), farther

    // These two grids show the box each of the tied flags lays when it is alone; the rows are
    // compared with them.
    PossiblePoints alone;
    const FieldFlag* first[] = {&centre};
    alone.setByFlags(first, 1, 20, STEP);
    PossiblePoints otherAlone;
    const FieldFlag* second[] = {&top};
    otherAlone.setByFlags(second, 1, 20, STEP);
    // If both flags laid the same box, the rows could not tell which one led.
    ASSERT_NE(alone.getOriginX(), otherAlone.getOriginX());

    struct Row
    {
        std::vector<const FieldFlag*> flags;
        const PossiblePoints* sameBoxAs;
    };
    // The farther flag stands first, in the middle or is missing, so that only the order of the
    // two tied flags can explain the box.
    const Row rows[] = {
        {{&far, &centre, &top}, &alone},
        {{&far, &top, &centre}, &otherAlone},
        {{&centre, &top}, &alone},
        {{&top, &far, &centre}, &otherAlone},
    };
    for (std::size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i)
    {
        SCOPED_TRACE("row " + std::to_string(i));
        PossiblePoints grid;
        grid.setByFlags(rows[i].flags.data(), static_cast<int>(rows[i].flags.size()), 20, STEP);
        EXPECT_FLOAT_EQ(grid.getOriginX(), rows[i].sameBoxAs->getOriginX());
        EXPECT_FLOAT_EQ(grid.getOriginY(), rows[i].sameBoxAs->getOriginY());
        EXPECT_EQ(grid.getColumns(), rows[i].sameBoxAs->getColumns());
        EXPECT_EQ(grid.getRows(), rows[i].sameBoxAs->getRows());
    }
}

// Both second flags are farther away than the reference, so the reference lays the grid each time
// and the results can be compared with its lone estimate.
TEST(PossiblePointsTest, FlagsAgreeingNarrowAndContradictingAreDropped)
{
    const Point viewer(-20, 10);
    const float head = -30;
    const FieldFlag reference = flagFrom(0, viewer, head);  // (f c), about 22 m: many cells
    const FieldFlag agreeing = flagFrom(4, viewer, head);   // (f c b), from another side
    FieldFlag contradicting = flagFrom(8, viewer, head);    // (f p l c) ...
    // The quantised range is about 5 percent to either side, so a distance 30 percent too long
    // misses the true place. It also moves the flag from about 18.9 m to 24.5 m, behind the
    // reference at 22.4 m, which would otherwise not lead.
    contradicting = flagSeen(8, contradicting.getSeeDistance() * 1.3f, contradicting.getSeeDirection());

    float aloneDeviation = 0;
    const FieldFlag* alone[] = {&reference};
    const Vector alonePos = possiblePoints.estimateByFlags(alone, 1, head, STEP, NO_PREDICTION, aloneDeviation);
    // The counts below are read from the same shared object, so this value has to be checked
    // before the next estimate.
    ASSERT_EQ(possiblePoints.getObservationCount(), 1);

    struct Row
    {
        const char* name;
        const FieldFlag* second;
        int observations;
    };
    const Row rows[] = {{"agreeing", &agreeing, 2}, {"contradicting", &contradicting, 1}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        float deviation = 0;
        const FieldFlag* flags[] = {&reference, row.second};
        const Vector pos = possiblePoints.estimateByFlags(flags, 2, head, STEP, NO_PREDICTION, deviation);
        EXPECT_EQ(possiblePoints.getObservationCount(), row.observations);
        if (row.observations == 1)
        {
            // A dropped flag may leave no trace: the estimate has to be the one of the reference
            // alone, not just close to it.
            EXPECT_FLOAT_EQ(pos.getX(), alonePos.getX());
            EXPECT_FLOAT_EQ(pos.getY(), alonePos.getY());
            EXPECT_FLOAT_EQ(deviation, aloneDeviation);
        }
        else
        {
            // Two sectors from different sides overlap in a smaller area, so agreement shows as a
            // lower deviation and a mean near the true place.
            EXPECT_LT(deviation, aloneDeviation);
            EXPECT_LT(pos.getDistanceTo(Vector(viewer)), 0.5f);
        }
    }
}

// Once a handful of cells is left, another flag could hardly improve the estimate, so none is
// added.
TEST(PossiblePointsTest, FewCellsLeftStopAddingFlags)
{
    const Point viewer(-1.5f, 0.3f);
    const FieldFlag nearFlag = flagFrom(0, viewer, 0);  // (f c), about 1.5 m: one to four cells
    const FieldFlag agreeing = flagFrom(3, viewer, 0);  // (f c t), would agree
    PossiblePoints grid;
    grid.setMode(1);
    // The near flag comes second in the list but is still used first, as the nearest one.
    const FieldFlag* flags[] = {&agreeing, &nearFlag};
    grid.setByFlags(flags, 2, 0, STEP);
    const std::size_t marked = consistentCells(grid).size();
    EXPECT_GE(marked, 1u);
    EXPECT_LE(marked, 4u);
    // The other flag was made from the same viewer and would fit, so a count of 1 means that it
    // was not asked, not that it contradicted.
    EXPECT_EQ(grid.getObservationCount(), 1);
}

// A prediction votes only with a deviation below 5, and counts as an observation only if it hits
// cells the sighting allows. Otherwise the sighting stands alone with a count of 1.
TEST(PossiblePointsTest, PredictionVotesOnlyWhenSureEnoughAndNear)
{
    struct Row
    {
        const char* name;
        Vector predicted;
        float deviation;
        int observations;
    };
    const Vector truth(12, -4);
    const Row rows[] = {
        {"near and sure", Vector(12.1f, -4), 1.0f, 2},
        {"just below the limit", Vector(12.1f, -4), 4.99f, 2},
        {"at the limit", Vector(12.1f, -4), 5.0f, 1},
        {"far away", Vector(30, 20), 1.0f, 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        float deviation = 0;
        const PossiblePoints::Prediction prediction{row.predicted, Vector(0, 0), 0.1f, row.deviation};
        // The viewer stands at (2, 1), so the object at (12, -4) is seen along (10, -5); with the
        // head at 0 its direction needs no further turn.
        const Vector seen = truth - Vector(2, 1);
        possiblePoints.estimateBySee(PossiblePoints::PLAYER_CELL_SIZE, seen.getMagnitude(),
                                     seen.getDirection(), 0, Vector(2, 1), STEP, prediction, deviation);
        // A prediction that is ignored and one that misses the grid look the same here: both leave
        // 1.
        EXPECT_EQ(possiblePoints.getObservationCount(), row.observations);
    }
}

TEST(PossiblePointsTest, PredictionBoxShrinksWithSignedVelocity)
{
    PossiblePoints grid;
    grid.setMode(1);
    grid.setBySee(10, 0, 0, Vector(0, 0), STEP);
    const float r0 = 1.0f / std::sqrt(2.0f);
    struct Row
    {
        float vx;
        float vy;
        bool votes;
    };
    // Half extents r0 + v * rand: a negative component can close the box.
    const Row rows[] = {
        {0, 0, true}, {5, 0, true}, {-5, 0, true}, {-(r0 + 0.01f) * 10, 0, false},
        {0, -(r0 + 0.01f) * 10, false}, {-(r0 - 0.01f) * 10, 0, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE("velocity " + std::to_string(row.vx) + ", " + std::to_string(row.vy));
        // reset clears the counts but keeps the box, so the votes come from the prediction alone
        // and each row starts from zero.
        grid.reset();
        const unsigned int votes = grid.addPositionSimulate(10, 0, row.vx, row.vy, 0.1f, 1.0f, 0);
        EXPECT_EQ(votes > 0, row.votes);
        // A prediction without votes must not raise the observation count, or no cell could equal
        // it any more.
        EXPECT_EQ(grid.getObservationCount(), row.votes ? 1 : 0);
    }
}

// Plain sampling as the estimator defines it: every sample u = -hx + i s, v = -hy + j s,
// rotated against the velocity and put at the predicted position.
std::set<std::pair<int, int>> sampledCells(const PossiblePoints& grid, float x, float y, float vx,
                                           float vy, float rand, float dev)
{
    // A set, because many samples may fall into one cell and a cell gets one vote at most from a
    // prediction.
    std::set<std::pair<int, int>> cells;
    // The corner of a square with half side r0 lies exactly one deviation from its centre.
    const float r0 = dev / std::sqrt(2.0f);
    const float hx = r0 + vx * rand;
    const float hy = r0 + vy * rand;
    // The samples are spaced by the smaller cell side, but never closer than half a quantise step
    // in either direction.
    const float s = std::max({std::min(grid.getCellWidth(), grid.getCellHeight()), grid.getQuantX() / 2,
                              grid.getQuantY() / 2});
    const float against = -Vector(vx, vy).getDirection();
    // Each sample is computed from its index, so rounding does not add up along a row. With a
    // negative half side the start already lies above the end and the loop does not run.
    for (double i = 0; -hx + i * s <= hx; ++i)
        for (double j = 0; -hy + j * s <= hy; ++j)
        {
            Vector sample(static_cast<float>(-hx + i * s), static_cast<float>(-hy + j * s));
            sample.rotate(against);
            const float fx = (sample.getX() + x - grid.getOriginX()) / grid.getCellWidth();
            const float fy = (sample.getY() + y - grid.getOriginY()) / grid.getCellHeight();
            // The conversion to int cuts towards 0, so a value between -1 and 0 lands in the first
            // column or row. The test for > -1 keeps those samples, and the expected cells have to
            // include them.
            if (fx > -1 && fy > -1 && fx < grid.getColumns() && fy < grid.getRows())
                cells.emplace(static_cast<int>(fx), static_cast<int>(fy));
        }
    return cells;
}

// Compares the estimator cell by cell with plain sampling. The rows cover no velocity, slanted
// boxes, one far larger than the grid, negative components and a prediction at (-30, 30) that hits
// nothing.
TEST(PossiblePointsTest, PredictionVotesForTheCellsItsSamplesHit)
{
    struct Row
    {
        float x, y, vx, vy, rand, dev;
    };
    const Row rows[] = {
        {-10, 0, 0, 0, 0.1f, 0.5f},      {-10, 0.2f, 3, 1, 0.1f, 1.0f},  {-10.6f, 0, -2, 4, 0.1f, 2.0f},
        {-9.4f, -0.1f, 1, -1, 0.05f, 0.3f}, {-12, 3, 30, 20, 0.1f, 0.5f}, {-10, 0, -1, -1, 0.1f, 4.9f},
        {-30, 30, 0, 0, 0.1f, 1.0f},     {-10.2f, 0.1f, 0.3f, -8, 0.1f, 1.2f},
    };
    for (std::size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i)
    {
        const Row& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        PossiblePoints grid;
        grid.setMode(1);
        // A sighting of 10 m at 180 degrees only serves to lay a grid of realistic size; reset
        // then takes its votes away again.
        grid.setBySee(10, 180, 0, Vector(0, 0), STEP); // a grid around (-10, 0)
        grid.reset();
        const std::set<std::pair<int, int>> expected =
            sampledCells(grid, row.x, row.y, row.vx, row.vy, row.rand, row.dev);
        const unsigned int votes = grid.addPositionSimulate(row.x, row.y, row.vx, row.vy, row.rand, row.dev, 0);
        // The count alone could hide a shifted box, so every cell is compared as well, including
        // those that should stay 0.
        EXPECT_EQ(votes, expected.size());
        for (int col = 0; col < grid.getColumns(); ++col)
            for (int r = 0; r < grid.getRows(); ++r)
                EXPECT_EQ(grid.getCount(col, r), expected.count({col, r}) ? 1 : 0)
                    << "cell " << col << ", " << r;
    }
}

// The number of samples grows with the velocity, so the estimator must not visit them one by one.
// Finite velocities that open the box still vote, while infinite and NaN ones give no vote at all.
TEST(PossiblePointsTest, HugeOrBrokenVelocityEndsQuickly)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row
    {
        float vx;
        float vy;
        bool votes;
    };
    const Row rows[] = {
        {1e3f, 0, true},   {1e6f, 0, true},  {1e12f, 0, true},    {1e30f, 0, true},
        {1e30f, 1e30f, true}, {-1e30f, 0, false}, {inf, 0, false}, {0, -inf, false},
        {nan, 0, false},   {0, nan, false},
    };
    // The clock runs over all rows together, so a single slow one is enough to fail.
    const auto start = std::chrono::steady_clock::now();
    for (const Row& row : rows)
    {
        SCOPED_TRACE("velocity " + std::to_string(row.vx) + ", " + std::to_string(row.vy));
        PossiblePoints grid;
        grid.setMode(1);
        grid.setBySee(20, 45, 0, Vector(0, 0), STEP);
        // The number of cells is the upper bound for the votes, however many samples fall on each
        // cell.
        const int cells = grid.getColumns() * grid.getRows();
        grid.reset();
        // Aiming at the mean of the grid places the box over its cells, so a missing vote can only
        // come from the velocity.
        const Vector centre(grid.getMeanX(), grid.getMeanY());
        const unsigned int votes =
            grid.addPositionSimulate(centre.getX(), centre.getY(), row.vx, row.vy, 0.1f, 1.0f, 0);
        EXPECT_EQ(votes > 0, row.votes);
        EXPECT_LE(votes, static_cast<unsigned int>(cells));
    }
    // Plain sampling of the largest rows would run for years.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// Width and height give the cell counts before the table is allocated, so extreme boxes have to be
// limited first. The numbers fit cells of 0.2 m, floor(size / 0.2) + 1 of them and at most 512 per
// side; a NaN or negative size gives 1.
TEST(PossiblePointsTest, CellCountIsCappedForAnyBox)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row
    {
        float width;
        float height;
        int columns;
        int rows;
    };
    // For 1e9 by 2 the sides would be 512 and 11, together 5632 cells. Both are scaled by
    // sqrt(4096 / 5632) = 0.853 to 436 and 9. For 3e9 on both sides 512 by 512 shrinks by 8 to 64
    // by 64.
    const Row rows[] = {
        // Beyond 4096 cells both sides shrink in proportion.
        {0, 0, 1, 1},          {0.5f, 0.1f, 3, 1},    {1e9f, 2, 436, 9},    {3e9f, 3e9f, 64, 64},
        {inf, 1, 512, 6},      {nan, 1, 1, 6},        {-5, -1e30f, 1, 1},   {103, 0, 512, 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE("box " + std::to_string(row.width) + " x " + std::to_string(row.height));
        PossiblePoints grid;
        grid.setMode(1);
        grid.initTableByNorthEast(0, 0, row.width, row.height);
        EXPECT_EQ(grid.getColumns(), row.columns);
        EXPECT_EQ(grid.getRows(), row.rows);
        EXPECT_LE(grid.getColumns() * grid.getRows(), PossiblePoints::MAX_CELLS);
        // Reading the last cell shows that the table really has the reported size and starts at 0.
        EXPECT_EQ(grid.getCount(row.columns - 1, row.rows - 1), 0);
    }
}

// However coarse the quantisation, a sighting lays no more cells than the bound, and the
// sighting still allows some of them.
TEST(PossiblePointsTest, CoarseSightingsStayWithinTheCellBound)
{
    // A huge step makes the range of distances enormous: at step 64, ln 65 / 64 rounds to 0 and
    // the reading stands for anything from e^-32 to e^32 m.
    struct Row
    {
        float distance;
        float direction;
        float step;
    };
    const Row rows[] = {{65, 0, 64}, {65, 45, 64}, {65, -135, 20}, {0.1f, 10, 64}, {120, 30, 1}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE("distance " + std::to_string(row.distance) + " step " + std::to_string(row.step));
        PossiblePoints grid;
        grid.setMode(2);
        // The cells are very large here, so a sector can slip between all their centres; at least
        // one cell must be marked all the same.
        EXPECT_GT(grid.setBySee(row.distance, row.direction, 0, Vector(0, 0), row.step), 0u);
        EXPECT_LE(grid.getColumns() * grid.getRows(), PossiblePoints::MAX_CELLS);

        // Every flag reads the same distance: the nearest bounds the grid, the others
        // contradict it and are dropped.
        std::vector<FieldFlag> flags;
        for (int id = 0; id < FieldData::FLAG_COUNT; ++id)
            flags.push_back(flagSeen(id, row.distance, row.direction + id));
        // The pointers are taken only after the list of flags is complete, since a growing vector
        // moves its elements.
        std::vector<const FieldFlag*> seen;
        for (const FieldFlag& flag : flags)
            seen.push_back(&flag);
        // The grid of the sighting above is used again, so laying the flags' box must replace the
        // old one completely.
        grid.setByFlags(seen.data(), static_cast<int>(seen.size()), 0, row.step);
        EXPECT_LE(grid.getColumns() * grid.getRows(), PossiblePoints::MAX_CELLS);
        EXPECT_GE(grid.getObservationCount(), 1);
        // Dropping the contradicting flags has to leave cells that agree with every observation
        // still counted.
        EXPECT_FALSE(consistentCells(grid).empty());
    }
}

// A cell centre on a bound of the direction interval is allowed (the interval is closed),
// one a little past it is not; so near the distance bounds, the side of the bound decides.
TEST(PossiblePointsTest, SightingBoundsHoldForCellCentresOnThem)
{
    struct Row
    {
        const char* name;
        float direction; // seen direction, degrees; the cell centre lies at 0 degrees, 10 m
        bool allowed;
    };
    // With the centre at 0 degrees, a sighting at 0.5 covers 0 to 1 and just includes it, while
    // one at 0.5001 starts past it. 360.5 covers 360 to 361, the same interval a turn later.
    const Row rows[] = {
        {"straight ahead", 0, true},
        {"on the low bound", 0.5f, true},
        {"on the high bound", -0.5f, true},
        {"past the low bound", 0.5001f, false},
        {"past the high bound", -0.5001f, false},
        {"on the low bound a turn later", 360.5f, true},
        {"on the high bound a turn earlier", -360.5f, true},
        {"beside it", 3, false},
        {"behind", 180, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        PossiblePoints grid;
        grid.setMode(1);
        // One cell centred on (10, 0).
        grid.initTableByNorthEast(9.95f, -0.05f, 0.1f, 0.1f);
        // With one cell the return value of addSee is a plain yes or no for its centre.
        ASSERT_EQ(grid.getColumns() * grid.getRows(), 1);
        EXPECT_EQ(grid.addSee(10, row.direction, 0, Vector(0, 0), STEP), row.allowed ? 1u : 0u);
    }
    struct Distance
    {
        float distance; // from the viewer to the cell centre, metres
        bool allowed;
    };
    // The bounds for a reading of 10 m are about 9.49 and 10.49. A millionth of that is some
    // 0.00001 m, close to the finest difference a float holds there, and still has to decide the
    // right way.
    const Distance distances[] = {
        {lowerOf(10) * 0.999999f, false},
        {lowerOf(10) * 1.000001f, true},
        {upperOf(10) * 0.999999f, true},
        {upperOf(10) * 1.000001f, false},
    };
    for (const Distance& d : distances)
    {
        SCOPED_TRACE("distance " + std::to_string(d.distance));
        PossiblePoints grid;
        grid.setMode(1);
        grid.initTableByNorthEast(9.95f, -0.05f, 0.1f, 0.1f);
        // The reading stays at 10 m and the viewer moves along x instead, so only the true
        // distance to the centre changes.
        EXPECT_EQ(grid.addSee(10, 0, 0, Vector(10 - d.distance, 0), STEP), d.allowed ? 1u : 0u);
    }
}

// A distance of 0 has no logarithm and no sector, so it is a case of its own: one cell centred on
// the viewer, or on the flag for the agent's own place.
TEST(PossiblePointsTest, DistanceZeroGivesOneCellAtTheSeenPoint)
{
    // Seen object: the viewer's own place, one cell of the nominal size, no spread.
    float deviation = -1;
    // The seen direction of 37 and head of 10 must have no effect at distance 0.
    const Vector ball = possiblePoints.estimateBySee(PossiblePoints::BALL_CELL_SIZE, 0, 37, 10,
                                                     Vector(3, 4), STEP, NO_PREDICTION, deviation);
    EXPECT_FLOAT_EQ(ball.getX(), 3);
    EXPECT_FLOAT_EQ(ball.getY(), 4);
    // With a single cell there is nothing to spread, so the deviation is exactly 0 and not a small
    // remainder.
    EXPECT_FLOAT_EQ(deviation, 0);
    EXPECT_EQ(possiblePoints.getColumns(), 1);
    EXPECT_EQ(possiblePoints.getRows(), 1);
    EXPECT_FLOAT_EQ(possiblePoints.getCellWidth(), PossiblePoints::BALL_CELL_SIZE);
    EXPECT_EQ(possiblePoints.getObservationCount(), 1);

    // A prediction inside the cell votes with it.
    const PossiblePoints::Prediction near{Vector(3.05f, 4), Vector(0, 0), 0.05f, 0.1f};
    // The single cell still accepts a vote: the prediction lies 0.05 m beside its centre and
    // raises the count to 2.
    possiblePoints.estimateBySee(PossiblePoints::BALL_CELL_SIZE, 0, 37, 10, Vector(3, 4), STEP, near, deviation);
    EXPECT_EQ(possiblePoints.getObservationCount(), 2);

    // The agent standing on a flag: the flag's place, whatever the other flags say.
    const FieldFlag under = flagSeen(0, 0, 120);
    const FieldFlag other = flagFrom(3, Point(0, 0), 0);
    // The flag at distance 0 is listed last and has to be found as the nearest. The other one is
    // seen from the origin as well, so it does not contradict the result.
    const FieldFlag* flags[] = {&other, &under};
    const Vector agent = possiblePoints.estimateByFlags(flags, 2, 0, STEP, NO_PREDICTION, deviation);
    EXPECT_FLOAT_EQ(agent.getX(), 0);
    EXPECT_FLOAT_EQ(agent.getY(), 0);
    EXPECT_FLOAT_EQ(deviation, 0);
    EXPECT_TRUE(std::isfinite(agent.getX()) && std::isfinite(agent.getY()));
}

// Without a flag there is no sector to lay a grid from, so the predicted position and its
// deviation are returned as they are. A null list is allowed because the count of 0 keeps it from
// being read.
TEST(PossiblePointsTest, NoFlagKeepsThePrediction)
{
    float deviation = 2.5f;
    const PossiblePoints::Prediction prediction{Vector(-7, 8), Vector(0.3f, 0), 0.1f, 2.5f};
    const Vector pos = possiblePoints.estimateByFlags(nullptr, 0, 0, STEP, prediction, deviation);
    EXPECT_FLOAT_EQ(pos.getX(), -7);
    EXPECT_FLOAT_EQ(pos.getY(), 8);
    EXPECT_FLOAT_EQ(deviation, 2.5f);
}

// The grid can also hold velocities: it is laid around a predicted velocity, and the server's
// changes vote for the cells that would produce them.
TEST(PossiblePointsTest, VelocityGridAcceptsApproachingAndRecedingObjects)
{
    struct Row
    {
        float radial; // metres per cycle along the line of sight, away from the agent
        float distChange;
    };
    // An object 10 m ahead moving straight away or towards the agent: the server's distance
    // change is its radial speed (scaled by the quantised distance over the true one).
    const Row rows[] = {{0.5f, 0.5f}, {-0.5f, -0.5f}, {0.3f, 0.3f}, {-1.2f, -1.2f}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE("radial " + std::to_string(row.radial));
        PossiblePoints grid;
        // The prediction already is the true velocity, so the change has to find cells in the
        // grid. With a lost sign the approaching rows would look for them on the wrong side.
        grid.setByVelocitySimulate(row.radial, 0, 0, 0.1f, 0.1f);
        // At 10 m the quantised distance is e^2.3 = 9.97, so a radial speed of 0.5 gives a change
        // of 0.499, which the given 0.5 matches within the range of its own rounding.
        EXPECT_GT(grid.addVelocityDistDirChange(Vector(10, 0), row.distChange, 0, STEP), 0u);
        EXPECT_EQ(grid.getObservationCount(), 1);
        // No direction to the object: nothing to say about its velocity.
        EXPECT_EQ(grid.addVelocityDistDirChange(Vector(0, 0), row.distChange, 0, STEP), 0u);
    }
}

// The extent of the velocity grid grows with the predicted speed, so both its size and the time to
// fill it need a bound that holds for any speed.
TEST(PossiblePointsTest, VelocityGridWithHugeVelocityStaysBounded)
{
    const auto start = std::chrono::steady_clock::now();
    for (const float v : {1e3f, 1e8f, 1e30f})
    {
        SCOPED_TRACE("velocity " + std::to_string(v));
        PossiblePoints grid;
        // The components have opposite signs, so one half side of the box grows while the other
        // turns negative.
        grid.setByVelocitySimulate(v, -v, 30, 0.1f, 0.5f);
        EXPECT_LE(grid.getColumns(), PossiblePoints::MAX_CELLS_PER_SIDE);
        EXPECT_LE(grid.getRows(), PossiblePoints::MAX_CELLS_PER_SIDE);
        // Only the time of this vote matters here; for such velocities the number of cells hit is
        // not checked.
        grid.addVelocitySimulate(v, -v, 30, 0.1f, 0.5f);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(PossiblePointsTest, QuantizeHelpers)
{
    // 1.26 / 0.1 = 12.6 rounds to 13 steps, and -12.4 rounds to -12, towards the nearest step and
    // not always downwards.
    EXPECT_FLOAT_EQ(PossiblePoints::quantize(1.26f, 0.1f), 1.3f);
    EXPECT_FLOAT_EQ(PossiblePoints::quantize(-1.24f, 0.1f), -1.2f);
    float lo = 0;
    float hi = 0;
    // A value of 2 at step 0.5 may come from anything within half a step, hence 1.75 to 2.25.
    PossiblePoints::quantizeRange(2, 0.5f, lo, hi);
    EXPECT_FLOAT_EQ(lo, 1.75f);
    EXPECT_FLOAT_EQ(hi, 2.25f);
    PossiblePoints grid;
    grid.setMode(1);
    // The mode chooses the quantise steps of the grid, 0.2 in mode 1 and 0.18 in mode 0.
    EXPECT_FLOAT_EQ(grid.getQuantX(), 0.2f);
    grid.setMode(0);
    EXPECT_FLOAT_EQ(grid.getQuantY(), 0.18f);
}

// The recorded right-side player, located from the flags of each of its see messages with
// its true head direction, stands where the server had it; so does every ball it saw.
TEST(PossiblePointsTest, LocatesTheRecordedPlayerAndBall)
{
    // Landmarks and moving objects have their own distance quantise steps.
    const float flagStep = recording::serverParams()["quantize_step_l"].asFloat();
    const float step = recording::serverParams()["quantize_step"].asFloat();
    FieldData field;
    // The player was on the right side. Without this the flags would keep the left side's places
    // and not match the truth, which is given in the right side's frame.
    field.setRightSideRate(-1);
    const std::vector<recording::SeeAtStep> sees = recording::seesWithTruth();
    // An unreadable recording gives an empty list, and the loop below would then pass without
    // checking anything.
    ASSERT_GT(sees.size(), 150u);
    double playerErrorSum = 0;
    int players = 0;
    int balls = 0;
    std::vector<FieldFlag> flags;
    std::vector<const FieldFlag*> seenFlags;
    for (const recording::SeeAtStep& see : sees)
    {
        SCOPED_TRACE("line " + std::to_string(see.lineNumber));
        const std::unique_ptr<SExpression> message = SExpression::parse(see.text);
        ASSERT_TRUE(message);
        flags.clear();
        flags.reserve(FieldData::FLAG_COUNT);
        const SExpression* ballEntry = nullptr;
        // The first two elements are the word see and the time; the objects begin at index 2.
        for (int i = 2; i < message->size(); ++i)
        {
            const SExpression* object = message->listAt(static_cast<unsigned int>(i));
            // listAt gives null where the element is no list, so an unexpected element is skipped
            // and not read.
            const SExpression* name = object ? object->listAt(0) : nullptr;
            if (name == nullptr || name->atomAt(0) == nullptr)
                continue;
            if (name->atomAt(0)->asString() == "b")
                ballEntry = object;
            // Only names that begin with exactly f are used. Goals, lines and flags too close to
            // be identified have other first letters and are passed over.
            if (name->atomAt(0)->asString() != "f")
                continue;
            flags.emplace_back();
            ASSERT_TRUE(flags.back().parse(field.getFlagId(*name), *object, 1));
            flags.back().update(field);
        }
        // Some sees show no flag. The position cannot be estimated from them, and their ball is
        // skipped as well.
        if (flags.empty())
            continue;
        // The pointers are collected after the last flag was added, when the vector no longer
        // changes.
        seenFlags.clear();
        for (const FieldFlag& flag : flags)
            seenFlags.push_back(&flag);
        float deviation = 0;
        // Using the true head direction leaves the position estimate as the only source of error.
        const Vector pos = possiblePoints.estimateByFlags(seenFlags.data(), static_cast<int>(seenFlags.size()),
                                                          see.truth.headDir, flagStep, NO_PREDICTION, deviation);
        const float error = pos.getDistanceTo(see.truth.pos);
        // Bounds every single estimate; the mean checked after the loop is much tighter and would
        // show a small shift common to all of them.
        EXPECT_LT(error, 0.35f);
        playerErrorSum += error;
        ++players;

        if (ballEntry == nullptr)
            continue;
        Object ball;
        ASSERT_TRUE(ball.parse(*ballEntry, 1));
        // The ball is placed from the true position, not the estimated one, so an error of the
        // agent's place does not add to the ball's. Its step is the one for moving objects, not
        // the one for flags.
        const Vector ballPos = possiblePoints.estimateBySee(PossiblePoints::BALL_CELL_SIZE, ball.getSeeDistance(),
                                                            ball.getSeeDirection(), see.truth.headDir,
                                                            see.truth.pos, step, NO_PREDICTION, deviation);
        // The ball's distance is quantised to about 5 %; the direction to 1 degree.
        EXPECT_LT(ballPos.getDistanceTo(see.truth.ballPos), 0.06f * ball.getSeeDistance() + 0.3f);
        ++balls;
    }
    // These counts make sure that enough sees got past the skips above for the bounds to mean
    // something.
    EXPECT_GT(players, 150);
    EXPECT_GT(balls, 50);
    EXPECT_LT(playerErrorSum / players, 0.1);
}

} // namespace
