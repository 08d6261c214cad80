#include "worldmodel/PossiblePoints.h"

#include <algorithm>
#include <cmath>

#include "foundation/Degree.h"
#include "foundation/Geometry.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/FieldFlag.h"
#include "worldmodel/Player.h"

PossiblePoints possiblePoints;

namespace
{
// Half the width of the direction interval of a seen direction, degrees.
constexpr float HALF_DIRECTION_STEP = 0.5f;
// The server prints distances rounded to this (metres).
constexpr double PRINTED_DISTANCE_STEP = 0.1;
// The prepared tests leave to the exact ones what lies within these of a bound: a relative
// difference of squared distances, an angle (radians), and a fraction of a cell plus a
// relative share of the coordinates. Each is far above the rounding of the exact tests.
constexpr double SQUARED_DISTANCE_MARGIN = 1e-5;
constexpr double ANGLE_MARGIN = 1e-5;
constexpr double CELL_MARGIN = 1e-5;
// Beyond this many samples per axis the sample lattice is no longer representable (the
// samples would not advance); the vote then takes the rectangle the samples fill.
constexpr double MAX_LATTICE_STEPS = 1099511627776.0; // 2^40

Vector polar(float magnitude, float direction)
{
    Vector v;
    v.setAsPolar(magnitude, direction);
    return v;
}

// Running bounding box of points.
struct Box
{
    float minX;
    float minY;
    float maxX;
    float maxY;

    explicit Box(const Vector& first)
        : minX(first.getX()), minY(first.getY()), maxX(first.getX()), maxY(first.getY())
    {
    }
    void add(const Vector& p)
    {
        addX(p.getX());
        addY(p.getY());
    }
    void addX(float x)
    {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    void addY(float y)
    {
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

// The box of an annular sector: points at `anchor` + sign * polar(r, a) for r between
// lower and upper and a between lowAngle and highAngle; sign -1 gives where the agent
// stands when it sees a known point in that sector.
Box sectorBox(const Vector& anchor, float sign, float lower, float upper, float lowAngle,
              float highAngle)
{
    Box box(anchor + polar(lower, lowAngle) * sign);
    box.add(anchor + polar(lower, highAngle) * sign);
    box.add(anchor + polar(upper, lowAngle) * sign);
    box.add(anchor + polar(upper, highAngle) * sign);
    // The arc bulges past its corners where it crosses an axis direction.
    if (Degree::isBetween(lowAngle, highAngle, 90.0f))
        box.addY((anchor + polar(upper, 90.0f) * sign).getY());
    if (Degree::isBetween(lowAngle, highAngle, 270.0f))
        box.addY((anchor + polar(upper, -90.0f) * sign).getY());
    if (Degree::isBetween(lowAngle, highAngle, 0.0f))
        box.addX((anchor + polar(upper, 0.0f) * sign).getX());
    if (Degree::isBetween(lowAngle, highAngle, 180.0f))
        box.addX((anchor + polar(upper, 180.0f) * sign).getX());
    return box;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Entry points

Vector PossiblePoints::calculateBodyPosition(const Body& body, const FieldFlag* const* flags,
                                             int count, float& deviation, float step)
{
    const Prediction prediction{body.getPos(), body.getVel(), body.getRand(),
                                body.getPosDeviation()};
    return estimateByFlags(flags, count, body.getHeadDir(), step, prediction, deviation);
}

Vector PossiblePoints::calculatePlayerPosition(const Player& player, const Body& body,
                                               float& deviation, float step)
{
    const Prediction prediction{player.getPos(), player.getVel(), player.getRand(),
                                player.getPosDeviation()};
    return estimateBySee(PLAYER_CELL_SIZE, player.getSeeDistance(), player.getSeeDirection(),
                         body.getHeadDir(), body.getPos(), step, prediction, deviation);
}

Vector PossiblePoints::calculateBallPosition(const Ball& ball, const Body& body, float& deviation,
                                             float step)
{
    const Prediction prediction{ball.getPos(), ball.getVel(), ball.getRand(),
                                ball.getPosDeviation()};
    return estimateBySee(BALL_CELL_SIZE, ball.getSeeDistance(), ball.getSeeDirection(),
                         body.getHeadDir(), body.getPos(), step, prediction, deviation);
}

Vector PossiblePoints::estimateByFlags(const FieldFlag* const* flags, int count, float headDir,
                                       float step, const Prediction& prediction,
                                       float& deviation)
{
    if (flags == nullptr || count <= 0)
        return prediction.pos;
    quantX = quantY = PLAYER_CELL_SIZE;
    setByFlags(flags, count, headDir, step);
    if (!tableHeld)
        return prediction.pos;
    return finishEstimate(prediction, deviation);
}

Vector PossiblePoints::estimateBySee(float cellSize, float seeDist, float seeDir, float headDir,
                                     const Vector& viewerPos, float step,
                                     const Prediction& prediction, float& deviation)
{
    quantX = quantY = cellSize;
    setBySee(seeDist, seeDir, headDir, viewerPos, step);
    return finishEstimate(prediction, deviation);
}

Vector PossiblePoints::finishEstimate(const Prediction& prediction, float& deviation)
{
    if (prediction.posDeviation < MAX_PREDICTION_DEVIATION)
        addPositionSimulate(prediction.pos.getX(), prediction.pos.getY(), prediction.vel.getX(),
                            prediction.vel.getY(), prediction.rand, prediction.posDeviation, 0.0f);
    calculate();
    deviation = 0.5f * std::sqrt(devX * devX + devY * devY);
    const Vector result(meanX, meanY);
    destroy();
    return result;
}

// ---------------------------------------------------------------------------------------
// Grid

std::int32_t PossiblePoints::cellCount(float extent, float nominal)
{
    // Computed in floating point and bounded before the conversion, so that no box can
    // overflow the count or ask for an unbounded table.
    const float cells = std::floor(extent / nominal + 1.0f);
    if (!(cells >= 1.0f))
        return 1;
    if (cells >= static_cast<float>(MAX_CELLS_PER_SIDE))
        return MAX_CELLS_PER_SIDE;
    return static_cast<std::int32_t>(cells);
}

void PossiblePoints::initTable(float x, float y, float width, float height, float nominalX,
                               float nominalY)
{
    originX = x;
    originY = y;
    columns = cellCount(width, nominalX);
    rows = cellCount(height, nominalY);
    if (columns * rows > MAX_CELLS)
    {
        // Larger cells, in the same proportion along both sides.
        const double shrink = std::sqrt(static_cast<double>(MAX_CELLS) / (columns * rows));
        columns = std::max<std::int32_t>(1, static_cast<std::int32_t>(columns * shrink));
        rows = std::max<std::int32_t>(1, std::min<std::int32_t>(static_cast<std::int32_t>(rows * shrink),
                                                                MAX_CELLS / columns));
    }
    cellWidth = width / static_cast<float>(columns);
    cellHeight = height / static_cast<float>(rows);
    meanX = x + width / 2.0f;
    meanY = y + height / 2.0f;
    // The storage is reused from one estimation to the next.
    table.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
    tableHeld = true;
    observationCount = 0;
}

void PossiblePoints::initTableByNorthEast(float x, float y, float width, float height)
{
    initTable(x, y, width, height, quantX, quantY);
}

void PossiblePoints::initTableByMiddle(float mx, float my, float width, float height)
{
    initTable(mx - width / 2.0f, my - height / 2.0f, width, height, quantX, quantY);
    meanX = mx;
    meanY = my;
}

void PossiblePoints::initTableForVelocityByNorthEast(float x, float y, float width, float height)
{
    initTable(x, y, width, height, VELOCITY_CELL_SIZE, VELOCITY_CELL_SIZE);
}

void PossiblePoints::initSingleCell(float x, float y)
{
    initTable(x - quantX / 2.0f, y - quantY / 2.0f, 0.0f, 0.0f, quantX, quantY);
    cellWidth = quantX;
    cellHeight = quantY;
    meanX = x;
    meanY = y;
}

std::int32_t PossiblePoints::getCount(std::int32_t col, std::int32_t row) const
{
    if (!tableHeld || col < 0 || row < 0 || col >= columns || row >= rows)
        return 0;
    return table[static_cast<std::size_t>(col) + static_cast<std::size_t>(row) * columns];
}

void PossiblePoints::reset()
{
    std::fill(table.begin(), table.end(), 0);
    observationCount = 0;
}

void PossiblePoints::destroy()
{
    tableHeld = false;
}

void PossiblePoints::setMode(int mode)
{
    quantX = quantY = mode == 1 ? PLAYER_CELL_SIZE : BALL_CELL_SIZE;
}

float PossiblePoints::quantize(float value, float step)
{
    return step * std::rint(value / step);
}

void PossiblePoints::quantizeRange(float value, float step, float& lo, float& hi)
{
    lo = value - step / 2.0f;
    hi = value + step / 2.0f;
}

unsigned int PossiblePoints::finishObservation(unsigned int incremented)
{
    // An observation that allows no consistent cell is dropped, so it cannot empty the grid.
    if (incremented != 0)
        ++observationCount;
    return incremented;
}

bool PossiblePoints::voteCell(float fx, float fy)
{
    // Truncation toward zero: (-1, 0) still lands in the first column or row.
    if (!(fx > -1.0f && fx < static_cast<float>(columns) && fy > -1.0f &&
          fy < static_cast<float>(rows)))
        return false;
    return voteCellAt(static_cast<std::int32_t>(fx), static_cast<std::int32_t>(fy));
}

bool PossiblePoints::voteCellAt(std::int32_t col, std::int32_t row)
{
    std::int32_t& cell =
        table[static_cast<std::size_t>(col) + static_cast<std::size_t>(row) * columns];
    if (cell != observationCount)
        return false;
    ++cell;
    return true;
}

template <class CellTest>
unsigned int PossiblePoints::voteConsistentCells(const CellTest& allows)
{
    unsigned int incremented = 0;
    for (std::int32_t col = 0; col < columns; ++col)
        for (std::int32_t row = 0; row < rows; ++row)
        {
            std::int32_t& cell = table[static_cast<std::size_t>(col) +
                                       static_cast<std::size_t>(row) * columns];
            if (cell != observationCount)
                continue;
            const float cx = originX + (static_cast<float>(col) + 0.5f) * cellWidth;
            const float cy = originY + (static_cast<float>(row) + 0.5f) * cellHeight;
            if (allows(cx, cy))
            {
                ++cell;
                ++incremented;
            }
        }
    return incremented;
}

// ---------------------------------------------------------------------------------------
// Sightings

PossiblePoints::DistanceInterval PossiblePoints::distanceInterval(float distance, float step)
{
    if (distance == 0.0f)
        return DistanceInterval{0.0f, 0.0f, true};
    // The server reports exp(k * step), k = rint(ln d / step), printed to 0.1 m: d lies
    // within half a step around exp(k * step) for the k nearest to the reported value and
    // for every k whose exp(k * step) prints as it (near objects, where the printing is
    // coarser than the step).
    const float k = std::rint(std::log(distance) / step);
    double lowK = k;
    double highK = k;
    if (step > 0.0f && std::isfinite(step))
    {
        const double lowPrinted = static_cast<double>(distance) - PRINTED_DISTANCE_STEP / 2.0;
        const double highPrinted = static_cast<double>(distance) + PRINTED_DISTANCE_STEP / 2.0;
        const double first = lowPrinted > 0.0 ? std::ceil(std::log(lowPrinted) / step) : -HUGE_VAL;
        const double last = std::floor(std::log(highPrinted) / step);
        if (first <= last)
        {
            lowK = std::min(lowK, first);
            highK = std::max(highK, last);
        }
    }
    float lower = static_cast<float>(std::exp(lowK * step - step / 2.0));
    float upper = static_cast<float>(std::exp(highK * step + step / 2.0));
    if (lower > upper)
        std::swap(lower, upper);
    return DistanceInterval{lower, upper, false};
}

bool PossiblePoints::allowsSighting(const DistanceInterval& interval, float lowAngle,
                                    float highAngle, float dx, float dy) const
{
    const float r = static_cast<float>(std::hypot(static_cast<double>(dx), static_cast<double>(dy)));
    if (interval.zero)
        // The cell may hold a point within the radius of the seen point; no direction then.
        return r <= ZERO_DISTANCE_RADIUS + 0.5f * std::hypot(cellWidth, cellHeight);
    return interval.lower < r && r < interval.upper &&
           Degree::isBetween(lowAngle, highAngle, Degree::arcTan2(dy, dx));
}

PossiblePoints::Sighting PossiblePoints::prepareSighting(float distance, float direction,
                                                         float step)
{
    Sighting sighting{};
    sighting.interval = distanceInterval(distance, step);
    sighting.lowAngle = direction - HALF_DIRECTION_STEP;
    sighting.highAngle = direction + HALF_DIRECTION_STEP;
    const double lower = sighting.interval.lower;
    const double upper = sighting.interval.upper;
    sighting.lower2 = lower * lower;
    sighting.upper2 = upper * upper;
    const double low = static_cast<double>(sighting.lowAngle) * Degree::DEG_TO_RAD;
    const double high = static_cast<double>(sighting.highAngle) * Degree::DEG_TO_RAD;
    sighting.lowCos = std::cos(low);
    sighting.lowSin = std::sin(low);
    sighting.highCos = std::cos(high);
    sighting.highSin = std::sin(high);
    // The side tests below hold for an arc narrower than a half turn.
    const double width = static_cast<double>(sighting.highAngle) - sighting.lowAngle;
    sighting.fast = !sighting.interval.zero && width > 0.0 && width < 180.0 && lower >= 0.0 &&
                    lower <= upper && std::isfinite(lower) && !std::isnan(upper) &&
                    std::isfinite(sighting.lowCos) && std::isfinite(sighting.lowSin) &&
                    std::isfinite(sighting.highCos) && std::isfinite(sighting.highSin);
    return sighting;
}

bool PossiblePoints::allows(const Sighting& sighting, float dx, float dy) const
{
    if (!sighting.fast)
        return allowsSighting(sighting.interval, sighting.lowAngle, sighting.highAngle, dx, dy);
    const double x = dx;
    const double y = dy;
    const double r2 = x * x + y * y;
    if (r2 <= sighting.lower2 * (1.0 - SQUARED_DISTANCE_MARGIN) ||
        r2 >= sighting.upper2 * (1.0 + SQUARED_DISTANCE_MARGIN))
        return false;
    // Positive when (x, y) lies counter-clockwise of the low bound, and clockwise of the high
    // bound; the margin is an angle, scaled by the distance.
    const double pastLow = sighting.lowCos * y - sighting.lowSin * x;
    const double beforeHigh = sighting.highSin * x - sighting.highCos * y;
    const double margin2 = ANGLE_MARGIN * ANGLE_MARGIN * r2;
    if ((pastLow < 0.0 && pastLow * pastLow > margin2) ||
        (beforeHigh < 0.0 && beforeHigh * beforeHigh > margin2))
        return false;
    if (pastLow > 0.0 && pastLow * pastLow > margin2 && beforeHigh > 0.0 &&
        beforeHigh * beforeHigh > margin2 && r2 >= sighting.lower2 * (1.0 + SQUARED_DISTANCE_MARGIN) &&
        r2 <= sighting.upper2 * (1.0 - SQUARED_DISTANCE_MARGIN))
        return true;
    return allowsSighting(sighting.interval, sighting.lowAngle, sighting.highAngle, dx, dy);
}

unsigned int PossiblePoints::addSee(float seeDist, float seeDir, float headDir,
                                    const Vector& viewerPos, float step)
{
    if (!tableHeld)
        return 0;
    const Sighting sighting = prepareSighting(seeDist, seeDir + headDir, step);
    const float viewerX = viewerPos.getX();
    const float viewerY = viewerPos.getY();
    return finishObservation(voteConsistentCells([&](float cx, float cy) {
        return allows(sighting, cx - viewerX, cy - viewerY);
    }));
}

unsigned int PossiblePoints::addFlag(const FieldFlag& flag, float headDir, float step)
{
    if (!tableHeld)
        return 0;
    const Sighting sighting =
        prepareSighting(flag.getSeeDistance(), flag.getSeeDirection() + headDir, step);
    const float flagX = flag.getPos().getX();
    const float flagY = flag.getPos().getY();
    // Seen from the cell, the flag must lie where it was reported.
    return finishObservation(voteConsistentCells([&](float cx, float cy) {
        return allows(sighting, flagX - cx, flagY - cy);
    }));
}

void PossiblePoints::initTableBySighting(const Vector& anchor, float sign, float seeDist,
                                         float seeDir, float headDir, float step)
{
    const DistanceInterval interval = distanceInterval(seeDist, step);
    if (interval.zero)
        initSingleCell(anchor.getX(), anchor.getY());
    else
    {
        const float theta = seeDir + headDir;
        const Box box = sectorBox(anchor, sign, interval.lower, interval.upper,
                                  theta - HALF_DIRECTION_STEP, theta + HALF_DIRECTION_STEP);
        initTableByNorthEast(box.minX, box.minY, box.maxX - box.minX, box.maxY - box.minY);
    }
}

unsigned int PossiblePoints::setBySee(float seeDist, float seeDir, float headDir,
                                      const Vector& viewerPos, float step)
{
    initTableBySighting(viewerPos, 1.0f, seeDist, seeDir, headDir, step);
    return addSee(seeDist, seeDir, headDir, viewerPos, step);
}

void PossiblePoints::setByFlags(const FieldFlag* const* flags, int count, float headDir,
                                float step)
{
    if (flags == nullptr || count <= 0)
        return;
    flagOrder.clear();
    for (int i = 0; i < count; ++i)
        if (flags[i] != nullptr)
            flagOrder.push_back(flags[i]);
    if (flagOrder.empty())
        return;

    // Order by reported distance: each later entry nearer than the one now at i is
    // exchanged into position i, so the first of equally near flags leads.
    for (std::size_t i = 0; i < flagOrder.size(); ++i)
        for (std::size_t j = i + 1; j < flagOrder.size(); ++j)
            if (flagOrder[j]->getSeeDistance() < flagOrder[i]->getSeeDistance())
                std::swap(flagOrder[i], flagOrder[j]);

    // The nearest flag bounds where the agent can stand.
    const FieldFlag& reference = *flagOrder.front();
    initTableBySighting(reference.getPos(), -1.0f, reference.getSeeDistance(),
                        reference.getSeeDirection(), headDir, step);

    // Once the consistent region is down to a few cells, farther flags add little.
    for (const FieldFlag* flag : flagOrder)
    {
        const unsigned int incremented = addFlag(*flag, headDir, step);
        if (incremented >= 1 && incremented <= 4)
            break;
    }
}

// ---------------------------------------------------------------------------------------
// Predictions

template <class SampleMap, class ApproxMap>
unsigned int PossiblePoints::voteSamples(float hx, float hy, float s, float turn,
                                         const Vector& shift, const SampleMap& map,
                                         const ApproxMap& approx)
{
    if (!(hx >= 0.0f) || !(hy >= 0.0f) || !(s > 0.0f) || !std::isfinite(hx) ||
        !std::isfinite(hy) || !std::isfinite(s) || !std::isfinite(turn) ||
        !std::isfinite(shift.getX()) || !std::isfinite(shift.getY()))
        return 0;

    // Samples map to shift + u * e1 + v * e2 (a rotation by `turn`, then the shift).
    const double turnRad = static_cast<double>(turn) * Degree::DEG_TO_RAD;
    const double e1x = std::cos(turnRad);
    const double e1y = std::sin(turnRad);
    const double e2x = -e1y;
    const double e2y = e1x;
    // The field region whose points land on a cell (truncation toward zero lets the strip
    // just before the origin count as the first column or row), widened by a margin that
    // covers the rounding of the per-sample computation.
    const double margin = static_cast<double>(s) + 1e-3;
    const double lowX = static_cast<double>(originX) - std::fabs(cellWidth) - margin;
    const double highX = static_cast<double>(originX) + static_cast<double>(columns) * std::fabs(cellWidth) + margin;
    const double lowY = static_cast<double>(originY) - std::fabs(cellHeight) - margin;
    const double highY = static_cast<double>(originY) + static_cast<double>(rows) * std::fabs(cellHeight) + margin;
    if (!std::isfinite(lowX) || !std::isfinite(highX) || !std::isfinite(lowY) || !std::isfinite(highY))
        return 0;
    const double sx = shift.getX();
    const double sy = shift.getY();

    unsigned int incremented = 0;
    const double stepsU = std::floor(2.0 * hx / s);
    const double stepsV = std::floor(2.0 * hy / s);
    if (stepsU > MAX_LATTICE_STEPS || stepsV > MAX_LATTICE_STEPS)
    {
        // The samples fill the rectangle: vote for the consistent cells whose centre it holds.
        for (std::int32_t col = 0; col < columns; ++col)
            for (std::int32_t row = 0; row < rows; ++row)
            {
                const double dx = originX + (col + 0.5) * cellWidth - sx;
                const double dy = originY + (row + 0.5) * cellHeight - sy;
                const double u = dx * e1x + dy * e1y;
                const double v = dx * e2x + dy * e2y;
                std::int32_t& cell = table[static_cast<std::size_t>(col) +
                                           static_cast<std::size_t>(row) * columns];
                if (std::fabs(u) <= hx && std::fabs(v) <= hy && cell == observationCount)
                {
                    ++cell;
                    ++incremented;
                }
            }
        return incremented;
    }

    // u of the region's corners bounds the samples that can land on it.
    double uLow = HUGE_VAL;
    double uHigh = -HUGE_VAL;
    for (const double cornerX : {lowX, highX})
        for (const double cornerY : {lowY, highY})
        {
            const double u = (cornerX - sx) * e1x + (cornerY - sy) * e1y;
            uLow = std::min(uLow, u);
            uHigh = std::max(uHigh, u);
        }
    const double firstU = std::max(0.0, std::ceil((uLow + hx) / s));
    const double lastU = std::min(stepsU, std::floor((uHigh + hx) / s));
    for (double i = firstU; i <= lastU; i += 1.0)
    {
        const double u = -static_cast<double>(hx) + i * s;
        if (u > hx)
            break;
        // v for which the sample stays inside the region, from its x and its y.
        double vLow = -static_cast<double>(hy);
        double vHigh = hy;
        if (!clipToSlab(sx + u * e1x, e2x, lowX, highX, vLow, vHigh) ||
            !clipToSlab(sy + u * e1y, e2y, lowY, highY, vLow, vHigh))
            continue;
        const double firstV = std::max(0.0, std::ceil((vLow + hy) / s));
        const double lastV = std::min(stepsV, std::floor((vHigh + hy) / s));
        for (double j = firstV; j <= lastV; j += 1.0)
        {
            const double v = -static_cast<double>(hy) + j * s;
            if (v > hy)
                break;
            double px = 0.0;
            double py = 0.0;
            double bound = 0.0;
            if (approx(static_cast<float>(u), static_cast<float>(v), px, py, bound))
            {
                // Clear of every cell edge (the grid's own edges included), the point lands
                // where `map`'s would.
                const double fx = (px - originX) / cellWidth;
                const double fy = (py - originY) / cellHeight;
                const double marginX = CELL_MARGIN * (1.0 + std::fabs(fx)) +
                                       (bound + CELL_MARGIN * std::fabs(originX)) / std::fabs(cellWidth);
                const double marginY = CELL_MARGIN * (1.0 + std::fabs(fy)) +
                                       (bound + CELL_MARGIN * std::fabs(originY)) / std::fabs(cellHeight);
                if (std::fabs(fx - std::round(fx)) > marginX && std::fabs(fy - std::round(fy)) > marginY)
                {
                    if (fx > -1.0 && fx < columns && fy > -1.0 && fy < rows &&
                        voteCellAt(static_cast<std::int32_t>(fx), static_cast<std::int32_t>(fy)))
                        ++incremented;
                    continue;
                }
            }
            const Vector p = map(static_cast<float>(u), static_cast<float>(v));
            if (voteCell((p.getX() - originX) / cellWidth, (p.getY() - originY) / cellHeight))
                ++incremented;
        }
    }
    return incremented;
}

unsigned int PossiblePoints::addPositionSimulate(float x, float y, float vx, float vy,
                                                 float rand, float dev, float extra)
{
    if (!tableHeld)
        return 0;
    const float r0 = (extra + dev) / std::sqrt(2.0f);
    // The signed components widen the box along the motion and narrow it against it.
    const float hx = r0 + vx * rand;
    const float hy = r0 + vy * rand;
    float s = std::min(cellWidth, cellHeight);
    s = std::max(s, quantX / 2.0f);
    s = std::max(s, quantY / 2.0f);
    const float against = -Vector(vx, vy).getDirection();
    const Vector shift(x, y);
    // The rotation's sine and cosine once for all samples.
    const double turnCos = std::cos(against * Degree::DEG_TO_RAD);
    const double turnSin = std::sin(against * Degree::DEG_TO_RAD);
    const double shiftSize = std::fabs(x) + std::fabs(y);
    const unsigned int incremented = voteSamples(
        hx, hy, s, against, shift,
        [against, x, y](float u, float v) {
            Vector sample(u, v);
            sample.rotate(against);
            return Vector(sample.getX() + x, sample.getY() + y);
        },
        [turnCos, turnSin, x, y, shiftSize](float u, float v, double& px, double& py, double& bound) {
            px = u * turnCos - v * turnSin + x;
            py = u * turnSin + v * turnCos + y;
            // The polar rotation in single precision differs by a few units of its last place.
            bound = CELL_MARGIN * (std::fabs(u) + std::fabs(v) + shiftSize);
            return std::isfinite(px) && std::isfinite(py) && std::isfinite(bound);
        });
    return finishObservation(incremented);
}

unsigned int PossiblePoints::addVelocitySimulate(float vx, float vy, float angle, float rand,
                                                 float dev)
{
    if (!tableHeld)
        return 0;
    const float r0 = dev / std::sqrt(2.0f);
    const float hx = r0 + rand * vx;
    const float hy = r0 + rand * vy;
    float s = std::min(cellWidth, cellHeight);
    // A grid without extent has no step of its own: sample at half the nominal cell.
    if (!(s > 0.0f))
        s = std::max(quantX, VELOCITY_CELL_SIZE) / 2.0f;
    const Vector velocity(vx, vy);
    const float along = velocity.getDirection();
    Vector shift = velocity;
    shift.rotate(-angle);
    const unsigned int incremented = voteSamples(
        hx, hy, s, along - angle, shift,
        [along, angle, &velocity](float u, float v) {
            Vector sample(u, v);
            sample.rotate(along);
            sample += velocity;
            sample.rotate(-angle);
            return sample;
        },
        [](float, float, double&, double&, double&) { return false; });
    return finishObservation(incremented);
}

void PossiblePoints::setByVelocitySimulate(float vx, float vy, float angle, float rand, float dev)
{
    const float r0 = dev / std::sqrt(2.0f);
    const float hx = r0 + rand * vx;
    const float hy = r0 + rand * vy;
    const Vector velocity(vx, vy);
    const float along = velocity.getDirection();
    const auto corner = [&](float u, float v) {
        Vector c(u, v);
        c.rotate(along);
        c += velocity;
        c.rotate(-angle);
        return c;
    };
    Box box(corner(-hx, -hy));
    box.add(corner(-hx, hy));
    box.add(corner(hx, -hy));
    box.add(corner(hx, hy));
    constexpr float widen = 0.14f;
    initTableForVelocityByNorthEast(box.minX - widen, box.minY - widen,
                                    box.maxX - box.minX + 2.0f * widen,
                                    box.maxY - box.minY + 2.0f * widen);
}

unsigned int PossiblePoints::addVelocityDistDirChange(const Vector& relPos, float distChange,
                                                      float dirChange, float step)
{
    const float distance = relPos.getMagnitude();
    // Without a direction to the object the changes say nothing about its velocity.
    if (!tableHeld || !(distance > 0.0f) || !std::isfinite(distance))
        return 0;
    const DistanceInterval interval = distanceInterval(distance, step);
    // The radial speed lies between the change scaled by the two distance bounds; for an
    // approaching object (negative change) the larger bound gives the smaller value.
    const float byUpper = std::rint(distChange / interval.upper / 0.02f) * 0.02f * distance;
    const float byLower = std::rint(distChange / interval.lower / 0.02f) * 0.02f * distance;
    const float radialLow = std::min(byUpper, byLower) - 0.02f;
    const float radialHigh = std::max(byUpper, byLower) + 0.02f;
    const float angularLow = -dirChange - step / 2.0f - 0.2f;
    const float angularHigh = -dirChange + step / 2.0f + 0.2f;
    const float ux = relPos.getX() / distance;
    const float uy = relPos.getY() / distance;
    return finishObservation(voteConsistentCells([&](float cx, float cy) {
        const float angular = static_cast<float>((cy * ux - cx * uy) / distance * Degree::RAD_TO_DEG);
        const float radial = cx * ux + cy * uy;
        return angular >= angularLow && angular <= angularHigh && radial >= radialLow &&
               radial <= radialHigh;
    }));
}

// ---------------------------------------------------------------------------------------
// Result

void PossiblePoints::calculate()
{
    if (!tableHeld || observationCount == 0)
        return;
    double sumX = 0.0;
    double sumY = 0.0;
    double sumXX = 0.0;
    double sumYY = 0.0;
    std::size_t n = 0;
    for (std::int32_t col = 0; col < columns; ++col)
        for (std::int32_t row = 0; row < rows; ++row)
        {
            if (table[static_cast<std::size_t>(col) + static_cast<std::size_t>(row) * columns] !=
                observationCount)
                continue;
            const double cx = originX + (static_cast<float>(col) + 0.5f) * cellWidth;
            const double cy = originY + (static_cast<float>(row) + 0.5f) * cellHeight;
            sumX += cx;
            sumY += cy;
            sumXX += cx * cx;
            sumYY += cy * cy;
            ++n;
        }
    if (n == 0)
        return;
    const double meanCx = sumX / static_cast<double>(n);
    const double meanCy = sumY / static_cast<double>(n);
    meanX = static_cast<float>(meanCx);
    meanY = static_cast<float>(meanCy);
    devX = static_cast<float>(std::sqrt(std::fabs(sumXX / static_cast<double>(n) - meanCx * meanCx)));
    devY = static_cast<float>(std::sqrt(std::fabs(sumYY / static_cast<double>(n) - meanCy * meanCy)));
}
