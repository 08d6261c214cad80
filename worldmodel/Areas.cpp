#include "worldmodel/Areas.h"

#include <array>

#include "foundation/VecPosition.h"

namespace
{
constexpr int AREA_COUNT = 19;

// Edges of the grid over the attacking half (metres). The central band is not symmetric
// about y = 0, and the grid runs from x = -52 to 52, half a metre inside the goal lines.
constexpr double GRID_X0 = -52.0;
constexpr double GRID_X1 = -3.569405;
constexpr double GRID_X2 = 25.229462;
constexpr double GRID_X3 = 28.9476;
constexpr double GRID_X4 = 36.383853;
constexpr double GRID_X5 = 52.0;
constexpr double GRID_Y0 = -35.487252;
constexpr double GRID_Y1 = -16.599151999999997;
constexpr double GRID_Y2 = 18.086400200000003;
constexpr double GRID_Y3 = 35.487252;

// Two opposite corners of one named rectangle.
struct Corners
{
    double x1, y1, x2, y2;
};

// Indexed by Area - 1.
constexpr std::array<Corners, AREA_COUNT> AREA_CORNERS = {{
    {-52.5, -34.0, -17.5, 34.0},          // AREA_DEFEND
    {-17.5, -34.0, 17.5, 34.0},           // AREA_MID
    {17.5, -34.0, 52.5, 34.0},            // AREA_ATTACK
    {GRID_X0, GRID_Y0, GRID_X1, GRID_Y3}, // AREA_1
    {GRID_X1, GRID_Y1, GRID_X3, GRID_Y2}, // AREA_2
    {GRID_X1, GRID_Y0, GRID_X2, GRID_Y1}, // AREA_3A
    {GRID_X1, GRID_Y2, GRID_X2, GRID_Y3}, // AREA_3B
    {GRID_X2, GRID_Y0, GRID_X4, GRID_Y1}, // AREA_4A
    {GRID_X2, GRID_Y2, GRID_X4, GRID_Y3}, // AREA_4B
    {GRID_X4, GRID_Y0, GRID_X5, GRID_Y1}, // AREA_5A
    {GRID_X4, GRID_Y2, GRID_X5, GRID_Y3}, // AREA_5B
    {GRID_X3, GRID_Y1, GRID_X5, GRID_Y2}, // AREA_6
    {-52.5, -17.0, -29.0, 17.0},          // AREA_1_A
    {-52.5, -34.0, -29.0, -17.0},         // AREA_1_B1
    {-52.5, 17.0, -29.0, 34.0},           // AREA_1_B2
    {-52.5, -34.0, -29.0, 34.0},          // AREA_1_C
    {-15.0, -34.0, -4.0, 34.0},           // AREA_1_D
    {36.0, -20.0, 52.5, 20.0},            // AREA_THEIR_PENALTY_AREA
    {-36.0, -20.0, -52.5, 20.0},          // AREA_OUR_PENALTY_AREA
}};

// Far outside the field: contains no point of it.
constexpr Corners ILLEGAL_CORNERS = {1000.0, 1000.0, 1001.0, 1001.0};

Rect makeRect(const Corners& corners)
{
    return Rect(VecPosition(corners.x1, corners.y1), VecPosition(corners.x2, corners.y2));
}

// The rectangles, built once on first use; the illegal one last.
const std::array<Rect, AREA_COUNT + 1>& rects()
{
    static const std::array<Rect, AREA_COUNT + 1> built = []
    {
        std::array<Rect, AREA_COUNT + 1> result;
        for (int i = 0; i < AREA_COUNT; ++i)
            result[i] = makeRect(AREA_CORNERS[i]);
        result[AREA_COUNT] = makeRect(ILLEGAL_CORNERS);
        return result;
    }();
    return built;
}
} // namespace

const Rect& Areas::getArea(Area area)
{
    const int value = static_cast<int>(area);
    if (value < AREA_DEFEND || value > AREA_OUR_PENALTY_AREA)
        return rects()[AREA_COUNT];
    return rects()[value - 1];
}

bool Areas::isInArea(Area area, Point p)
{
    return getArea(area).isInside(VecPosition(p));
}
