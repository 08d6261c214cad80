#ifndef WORLDMODEL_AREAS_H
#define WORLDMODEL_AREAS_H

#include "foundation/Point.h"
#include "foundation/Rect.h"

// The named rectangles of the field (program's frame, own goal at x = -52.5). Every value
// outside 1 to 19, 0 included, names the illegal area, which contains no point of the field.
enum Area : int
{
    AREA_DEFEND = 1, // our third
    AREA_MID = 2,    // the middle third
    AREA_ATTACK = 3, // their third
    AREA_1 = 4,      // behind the attacking grid
    AREA_2 = 5,      // central band of the grid, near half
    AREA_3A = 6,     // side band (smaller y), near half
    AREA_3B = 7,     // side band (greater y), near half
    AREA_4A = 8,
    AREA_4B = 9,
    AREA_5A = 10,
    AREA_5B = 11,
    AREA_6 = 12,   // central band of the grid, in front of their goal
    AREA_1_A = 13, // in front of our goal
    AREA_1_B1 = 14,
    AREA_1_B2 = 15,
    AREA_1_C = 16,
    AREA_1_D = 17,
    AREA_THEIR_PENALTY_AREA = 18,
    AREA_OUR_PENALTY_AREA = 19
};

// Which named part of the field a point lies in, for the pass and with-ball decisions. The
// rectangles are fixed; they are built on first use, so their start-up order is defined.
class Areas
{
public:
    // The rectangle of `area`; the illegal rectangle for any value outside 1 to 19.
    static const Rect& getArea(Area area);
    // Whether `p` lies strictly inside the rectangle of `area`: a point on an edge is in
    // neither of the two zones that share it.
    static bool isInArea(Area area, Point p);
};

#endif
