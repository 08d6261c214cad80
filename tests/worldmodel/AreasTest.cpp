#include <gtest/gtest.h>

#include "worldmodel/Areas.h"

namespace
{

struct InAreaCase
{
    Area area;
    Point point;
    bool inside;
};

TEST(AreasTest, PointsInsideOutsideAndOnTheEdgesOfTheGrid)
{
    const InAreaCase cases[] = {
        {AREA_6, Point(40.0f, 0.0f), true},
        {AREA_6, Point(28.9476f, 0.0f), false}, // its lower x edge
        {AREA_6, Point(52.2f, 0.0f), false},    // the grid ends at 52
        {AREA_2, Point(0.0f, 18.0f), true},
        {AREA_3B, Point(0.0f, 18.0f), false},
        {AREA_2, Point(0.0f, -17.0f), false},
        {AREA_3A, Point(0.0f, -17.0f), true},
        {AREA_OUR_PENALTY_AREA, Point(-40.0f, 0.0f), true},
        {AREA_OUR_PENALTY_AREA, Point(-36.0f, 0.0f), false},
        {AREA_OUR_PENALTY_AREA, Point(-52.5f, 0.0f), false},
        {AREA_OUR_PENALTY_AREA, Point(-40.0f, 20.0f), false},
        {AREA_THEIR_PENALTY_AREA, Point(40.0f, -19.9f), true},
        {AREA_THEIR_PENALTY_AREA, Point(35.9f, 0.0f), false},
        // The grid starts at -52 behind and ends at 52 in front.
        {AREA_1, Point(-51.9f, 0.0f), true},
        {AREA_1, Point(-52.1f, 0.0f), false},
        {AREA_5A, Point(51.9f, -20.0f), true},
        {AREA_5B, Point(51.9f, 20.0f), true},
        {AREA_5B, Point(52.0f, 20.0f), false},
        // A shared edge of two zones is in neither.
        {AREA_DEFEND, Point(-17.5f, 0.0f), false},
        {AREA_MID, Point(-17.5f, 0.0f), false},
        {AREA_1_A, Point(-40.0f, 17.0f), false},
        {AREA_1_B2, Point(-40.0f, 17.0f), false},
        // The grid's edges are doubles that no float equals: a float point beside an edge
        // falls on the side where it lies once widened (36.383853f is 36.38385391...,
        // -3.569405f is -3.56940507...).
        {AREA_4A, Point(36.383853f, -20.0f), false},
        {AREA_5A, Point(36.383853f, -20.0f), true},
        {AREA_1, Point(-3.569405f, 0.0f), true},
        {AREA_2, Point(-3.569405f, 0.0f), false},
        {AREA_4B, Point(30.0f, 35.4f), true},
        {AREA_4B, Point(30.0f, 35.5f), false},
        // The thirds.
        {AREA_DEFEND, Point(-17.6f, 0.0f), true},
        {AREA_MID, Point(-17.4f, 0.0f), true},
        {AREA_MID, Point(-17.5f, 0.0f), false},
        {AREA_ATTACK, Point(52.4f, 33.9f), true},
        {AREA_ATTACK, Point(52.4f, 34.0f), false},
        // In front of our goal.
        {AREA_1_A, Point(-40.0f, 16.9f), true},
        {AREA_1_B2, Point(-40.0f, 17.1f), true},
        {AREA_1_B1, Point(-40.0f, -17.1f), true},
        {AREA_1_C, Point(-29.1f, 33.9f), true},
        {AREA_1_C, Point(-28.9f, 0.0f), false},
        {AREA_1_D, Point(-10.0f, 0.0f), true},
        {AREA_1_D, Point(-4.0f, 0.0f), false},
    };
    for (const InAreaCase& c : cases)
        EXPECT_EQ(Areas::isInArea(c.area, c.point), c.inside)
            << "area " << c.area << " point " << c.point;
}

TEST(AreasTest, TheCentralBandOfTheGridIsNotSymmetric)
{
    // The band's y edges are the doubles -16.599151999999997 and 18.086400200000003.
    const Rect& band = Areas::getArea(AREA_2);
    EXPECT_EQ(band.getPosLeftTop().getY(), -16.599151999999997);
    EXPECT_EQ(band.getPosRightBottom().getY(), 18.086400200000003);
    EXPECT_TRUE(Areas::isInArea(AREA_2, Point(0.0f, 18.08f)));
    EXPECT_FALSE(Areas::isInArea(AREA_2, Point(0.0f, -16.6f)));
    EXPECT_TRUE(Areas::isInArea(AREA_3A, Point(0.0f, -16.6f)));
}

TEST(AreasTest, RectanglesKeepTheirCornersInOneOrder)
{
    struct Case
    {
        Area area;
        double leftTopX, leftTopY, rightBottomX, rightBottomY;
    };
    // Left top: the greater x and the smaller y; right bottom: the smaller x, greater y.
    const Case cases[] = {
        {AREA_DEFEND, -17.5, -34.0, -52.5, 34.0},
        {AREA_1, -3.569405, -35.487252, -52.0, 35.487252},
        {AREA_6, 52.0, -16.599151999999997, 28.9476, 18.086400200000003},
        {AREA_4A, 36.383853, -35.487252, 25.229462, -16.599151999999997},
        {AREA_THEIR_PENALTY_AREA, 52.5, -20.0, 36.0, 20.0},
        {AREA_OUR_PENALTY_AREA, -36.0, -20.0, -52.5, 20.0},
        {static_cast<Area>(0), 1001.0, 1000.0, 1000.0, 1001.0},
    };
    for (const Case& c : cases)
    {
        const Rect& rect = Areas::getArea(c.area);
        EXPECT_EQ(rect.getPosLeftTop().getX(), c.leftTopX) << "area " << c.area;
        EXPECT_EQ(rect.getPosLeftTop().getY(), c.leftTopY) << "area " << c.area;
        EXPECT_EQ(rect.getPosRightBottom().getX(), c.rightBottomX) << "area " << c.area;
        EXPECT_EQ(rect.getPosRightBottom().getY(), c.rightBottomY) << "area " << c.area;
    }
}

TEST(AreasTest, TheGridCoversTheAttackingHalfWithoutOverlap)
{
    // Every point of a fine raster strictly inside the grid, off its edges, lies in exactly
    // one of the zones 4 to 12.
    for (float x = -51.75f; x < 52.0f; x += 0.5f)
        for (float y = -35.25f; y < 35.4f; y += 0.5f)
        {
            int zones = 0;
            for (int area = AREA_1; area <= AREA_6; ++area)
                zones += Areas::isInArea(static_cast<Area>(area), Point(x, y)) ? 1 : 0;
            ASSERT_EQ(zones, 1) << "point " << Point(x, y);
        }
}

TEST(AreasTest, ValuesOutsideTheTableNameTheIllegalArea)
{
    const Area illegal[] = {static_cast<Area>(0), static_cast<Area>(20), static_cast<Area>(-1),
                            static_cast<Area>(1000)};
    for (const Area area : illegal)
    {
        for (float x = -55.0f; x <= 55.0f; x += 5.0f)
            for (float y = -36.0f; y <= 36.0f; y += 4.0f)
                EXPECT_FALSE(Areas::isInArea(area, Point(x, y)))
                    << "area " << area << " " << Point(x, y);
        EXPECT_TRUE(Areas::isInArea(area, Point(1000.5f, 1000.5f))) << "area " << area;
        EXPECT_EQ(&Areas::getArea(area), &Areas::getArea(static_cast<Area>(0)));
    }
}

} // namespace
