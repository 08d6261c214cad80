/*
 * Reduces the player tables to single lines and points, rescanning them at each call and caching
 * nothing. Most functions pass a small lambda to the shared scans, which drop invalid players and,
 * for field players, those with the goalie flag; the defense line reads its few numbers directly.
 * Whether a goalkeeper is known decides how an offside line is found: the extreme field player if
 * so, otherwise the second most extreme of all valid players. Searches for a smallest x start at
 * NO_LINE and those for a largest at -NO_LINE, and an untouched start value marks an empty result.
 */
#include "worldmodel/TeamLines.h"

#include <cmath>

#include "worldmodel/Ball.h"
#include "worldmodel/Player.h"
#include "worldmodel/WorldModel.h"

namespace
{
constexpr float OPP_GOAL_LINE_X = 52.5f;  // metres
constexpr float OWN_GOAL_LINE_X = -52.5f; // metres
// The neighbourhood of the ball in which an opponent counts for the local offside line.
constexpr float LOCAL_LINE_Y_RANGE = 10.0f; // metres
// Both ranges are strict limits measured from the ball to either side.
constexpr float LOCAL_LINE_X_RANGE = 20.0f; // metres
// Our uniform numbers whose rearmost valid player makes the defense line.
constexpr unsigned int DEFENSE_LINE_NUMBERS[] = {1, 2, 3, 4, 5, 8};

// Calls `visit` with every valid player of `team`: full players by number, then the half
// players by slot.
template <typename Visit> void forEachValid(const WorldModel& worldModel, TeamId team, Visit visit)
{
    // Full players come before half players, and callers that keep the first match or the first of
    // equals depend on this order.
    for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
    {
        const Player& player = worldModel.getFullPlayer(team, i);
        if (player.isValid())
            visit(player);
    }
    for (unsigned int i = 0; i < WorldModel::HALF_PLAYERS_PER_TEAM; ++i)
    {
        const Player& player = worldModel.getHalfPlayer(team, i);
        if (player.isValid())
            visit(player);
    }
}

// The scan cannot stop early, so it runs on after a hit; the null test in the lambda is what keeps
// the first goalkeeper rather than the last.
const Player* firstGoalie(const WorldModel& worldModel, TeamId team)
{
    const Player* goalie = nullptr;
    forEachValid(worldModel, team,
                 [&goalie](const Player& player)
                 {
                     if (goalie == nullptr && player.isGoalie())
                         goalie = &player;
                 });
    return goalie;
}

// Applies `visit` to every valid field player (no goalie flag) of `team`.
template <typename Visit>
void forEachFieldPlayer(const WorldModel& worldModel, TeamId team, Visit visit)
{
    forEachValid(worldModel, team,
                 [&visit](const Player& player)
                 {
                     if (!player.isGoalie())
                         visit(player);
                 });
}
} // namespace

const Player* TeamLines::getOppGoalie(const WorldModel& worldModel)
{
    return firstGoalie(worldModel, TI_OPP);
}

const Player* TeamLines::getTmmGoalie(const WorldModel& worldModel)
{
    return firstGoalie(worldModel, TI_TMM);
}

// Finds the smallest x that counts, lets the ball pull the line further back when asked, and caps
// the result at the halfway line.
float TeamLines::getTmmOffsideLine(const WorldModel& worldModel, bool withBall)
{
    float line = NO_LINE;
    if (getTmmGoalie(worldModel) != nullptr)
    {
        forEachFieldPlayer(worldModel, TI_TMM,
                           [&line](const Player& player)
                           {
                               if (player.getPos().getX() < line)
                                   line = player.getPos().getX();
                           });
    }
    else
    {
        // Without a known goalkeeper the rearmost player is taken to be it: the line is
        // the second smallest x.
        float smallest = NO_LINE;
        forEachValid(worldModel, TI_TMM,
                     [&smallest, &line](const Player& player)
                     {
                         const float x = player.getPos().getX();
                         // `smallest` never exceeds `line`, so a player not below `line` can
                         // change neither. For x = -50, -20, -30 the pair (smallest, line) goes
                         // (-50, NO_LINE), (-50, -20), (-50, -30), and the line is -30. Two
                         // players level at the back give that shared x.
                         if (x < line)
                         {
                             if (x < smallest)
                             {
                                 line = smallest;
                                 smallest = x;
                             }
                             else
                                 line = x;
                         }
                     });
    }
    const float ballX = worldModel.getBall().getPos().getX();
    if (withBall && ballX < line)
        line = ballX;
    // The cap also absorbs NO_LINE: with no qualifying player, or a single one and no known
    // goalkeeper, the result is 0 unless the ball has set a negative line.
    return line > 0.0f ? 0.0f : line;
}

// Mirror image of the search for our own line: the opponents' rear is at large x, so the scans
// look for the largest and second largest values.
float TeamLines::getOppOffsideLine(const WorldModel& worldModel, bool withBall)
{
    // During our kick-in nobody is offside.
    if (worldModel.getPlayMode() == KICK_IN)
        return OPP_GOAL_LINE_X;

    float line = -NO_LINE;
    if (getOppGoalie(worldModel) != nullptr)
    {
        forEachFieldPlayer(worldModel, TI_OPP,
                           [&line](const Player& player)
                           {
                               if (player.getPos().getX() > line)
                                   line = player.getPos().getX();
                           });
    }
    else
    {
        float largest = -NO_LINE;
        forEachValid(worldModel, TI_OPP,
                     [&largest, &line](const Player& player)
                     {
                         const float x = player.getPos().getX();
                         // A new largest x pushes the former one down into `line`. For x = 50, 20,
                         // 35 the line ends at 35, with 50 taken for the goalkeeper.
                         if (x > line)
                         {
                             if (x > largest)
                             {
                                 line = largest;
                                 largest = x;
                             }
                             else
                                 line = x;
                         }
                     });
    }
    const float ballX = worldModel.getBall().getPos().getX();
    // The exact comparison works because the start value is only copied, never computed with. It
    // holds with no qualifying opponent, and also with just one valid opponent and no known
    // goalkeeper. The ball's x then stands in if it is positive, whatever `withBall` says.
    if (line == -NO_LINE)
        return ballX > 0.0f ? ballX : 0.0f;
    if (withBall && ballX > line)
        return ballX;
    return line;
}

// Callers have to test for -NO_LINE before using the result as a coordinate. With the ball at (30,
// 5), an opponent at (45, 12) counts, being 15 m and 7 m off, while one at (51, 5) is 21 m off in
// x and does not.
float TeamLines::getOppLocalOffLine(const WorldModel& worldModel)
{
    const Vector& ballPos = worldModel.getBall().getPos();
    float line = -NO_LINE;
    forEachFieldPlayer(worldModel, TI_OPP,
                       [&line, &ballPos](const Player& player)
                       {
                           const Vector& pos = player.getPos();
                           if (std::fabs(pos.getY() - ballPos.getY()) < LOCAL_LINE_Y_RANGE &&
                               std::fabs(pos.getX() - ballPos.getX()) < LOCAL_LINE_X_RANGE &&
                               pos.getX() > line)
                               line = pos.getX();
                       });
    return line;
}

// Reads the full table only, so half players never move this line, and the goalie flag plays no
// part.
float TeamLines::getTmmDefenseLine(const WorldModel& worldModel)
{
    float line = NO_LINE;
    for (const unsigned int number : DEFENSE_LINE_NUMBERS)
    {
        // The table is indexed from 0, uniform numbers from 1.
        const Player& player = worldModel.getFullPlayer(TI_TMM, number - 1);
        if (player.isValid() && player.getPos().getX() < line)
            line = player.getPos().getX();
    }
    return line == NO_LINE ? OWN_GOAL_LINE_X : line;
}

Point TeamLines::getOppDefenseYMax(const WorldModel& worldModel)
{
    // The start y lies far outside the field, so the first field player found replaces it. Among
    // players with equal y the first in scan order stays.
    Point result(0.0f, -100.0f);
    forEachFieldPlayer(worldModel, TI_OPP,
                       [&result](const Player& player)
                       {
                           if (player.getPos().getY() > result.y)
                               result = player.getPos().asPoint();
                       });
    return result;
}

Point TeamLines::getOppDefenseYMin(const WorldModel& worldModel)
{
    // Starts from the opposite extreme, for the same reason as in getOppDefenseYMax.
    Point result(0.0f, 100.0f);
    forEachFieldPlayer(worldModel, TI_OPP,
                       [&result](const Player& player)
                       {
                           if (player.getPos().getY() < result.y)
                               result = player.getPos().asPoint();
                       });
    return result;
}

// Each field player weighs the same, however far from the others: (40, -10), (30, 10) and (50, 6)
// give (40, 2).
Point TeamLines::getOppDefenseMedium(const WorldModel& worldModel)
{
    float sumX = 0.0f;
    float sumY = 0.0f;
    unsigned int count = 0;
    forEachFieldPlayer(worldModel, TI_OPP,
                       [&sumX, &sumY, &count](const Player& player)
                       {
                           sumX += player.getPos().getX();
                           sumY += player.getPos().getY();
                           ++count;
                       });
    // With nobody counted both sums are 0, and dividing by 1 instead of 0 yields (0, 0) rather
    // than NaN.
    const float divisor = count == 0 ? 1.0f : static_cast<float>(count);
    return Point(sumX / divisor, sumY / divisor);
}
