#ifndef WORLDMODEL_TEAMLINES_H
#define WORLDMODEL_TEAMLINES_H

#include "foundation/Point.h"

class Player;
class WorldModel;

// Where the two teams' rear lines stand and who keeps goal, read from the world model's
// player tables: the offside lines, our defense line and the opponents' defensive shape.
// Only valid players count (full table by number, then the half table); quarter players
// never do. Positions are in the program's frame (our goal at x = -52.5), metres.
class TeamLines
{
public:
    // Start values of the scans and the result when nobody qualifies.
    static constexpr float NO_LINE = 65535.0f;
    // The first valid goalkeeper of the opponents (full players first, then half); null.
    static const Player* getOppGoalie(const WorldModel& worldModel);
    // The same for our team.
    static const Player* getTmmGoalie(const WorldModel& worldModel);

    // x of our last defensive line (the ball's x too when `withBall`), never above 0.
    static float getTmmOffsideLine(const WorldModel& worldModel, bool withBall);
    // x of the opponents' offside line (the ball's x too when `withBall`); 52.5 during
    // our kick-in.
    static float getOppOffsideLine(const WorldModel& worldModel, bool withBall);
    // x of the opponents' rearmost field player near the ball (less than 10 m off in y and
    // 20 m in x); -NO_LINE when there is none.
    static float getOppLocalOffLine(const WorldModel& worldModel);
    // x of our rearmost player among numbers 1, 2, 3, 4, 5 and 8; -52.5 when none is valid.
    static float getTmmDefenseLine(const WorldModel& worldModel);
    // Position of the valid opponent field player with the largest y; (0, -100) when none.
    static Point getOppDefenseYMax(const WorldModel& worldModel);
    // Position of the one with the smallest y; (0, 100) when none.
    static Point getOppDefenseYMin(const WorldModel& worldModel);
    // Mean position of the valid opponent field players; (0, 0) when none.
    static Point getOppDefenseMedium(const WorldModel& worldModel);
};

#endif
