#include "skills/ForbiddenAreaGotoPoint.h"

#include <cmath>
#include <utility>

#include "foundation/Basics.h"
#include "foundation/Line.h"
#include "foundation/LogStream.h"
#include "foundation/Logger.h"
#include "foundation/Vector.h"
#include "skills/DashNormalGotoPoint.h"
#include "skills/GotoMode.h"
#include "worldmodel/Body.h"

namespace
{
// Circle form, metres: the own-side line lies this far before the centre; a moved
// target or an exit point lies this far outside the circle; an agent deeper inside
// than this leaves first; a path passing the centre this much inside the radius is
// blocked; a detour point lies up to this much farther out.
constexpr float OWN_SIDE_MARGIN = 1.5f;
constexpr float OUTSIDE_MARGIN = 0.5f;
constexpr float SOURCE_DEPTH = 1.3f;
constexpr float BLOCK_MARGIN = 0.07f;
constexpr float DETOUR_EXTRA = 10.0f;
// A detour point must lie on the field with its surroundings (metres).
constexpr float USABLE_X = 56.5f;
constexpr float USABLE_Y = 38.0f;
// A detour point this much (metres) nearer than the other one is taken.
constexpr float NEARER_MARGIN = 1.0f;

// Rectangle form, metres: an agent deeper inside than this leaves first; the route
// passes a corner this far outside it.
constexpr float RECT_SOURCE_DEPTH = 0.8f;
constexpr float CORNER_MARGIN = 1.5f;

// Tolerances (metres) and maximum powers of the runs.
constexpr float EXIT_TOLERANCE = 1.5f;
constexpr float STRAIGHT_TOLERANCE = 1.4f;
constexpr float DETOUR_TOLERANCE = 1.1f;
constexpr float TRIAL_TOLERANCE = 0.9f;
constexpr float RECT_EXIT_TOLERANCE = 1.2f;
constexpr float CORNER_TOLERANCE = 1.0f;
constexpr float RUN_POWER = 90.0f;
constexpr float TRIAL_POWER = 100.0f;

// Direction (degrees) from `from` to `to`; towards the own goal (-x) when they coincide.
float directionFrom(const Point& from, const Point& to)
{
    if (from.x == to.x && from.y == to.y)
        return 180.0f;
    return (Vector(to) - Vector(from)).getDirection();
}

// The point at `distance` metres from `origin` in `direction` degrees.
Point polarFrom(const Point& origin, float distance, float direction)
{
    Vector offset;
    offset.setAsPolar(distance, direction);
    return (Vector(origin) + offset).asPoint();
}

// Place of a point around the rectangle x > x1, y1 < y < y2: 1 to 5 counter-clockwise
// from the high side, 0 inside.
int placeOf(const Point& p, float x1, float y1, float y2)
{
    if (p.x > x1)
    {
        if (p.y >= y2)
            return 1;
        if (p.y <= y1)
            return 5;
        return 0;
    }
    if (p.y >= y2)
        return 2;
    if (p.y <= y1)
        return 4;
    return 3;
}

// Where a point inside the rectangle x > x1, y1 < y < y2 leaves it: `onLeftEdge` (a point
// on the x1 edge), unless the low or the high side is nearer; on a tie the left edge, then
// the low side. Each move to a side is logged with `logPrefix` when `log` is given.
Point nearestEdgePoint(const Point& p, const Point& onLeftEdge, float x1, float y1, float y2,
                       LogStream* log, const char* logPrefix)
{
    Point exit = onLeftEdge;
    float d = p.x - x1;
    if (d > p.y - y1)
    {
        exit = Point(p.x, y1);
        d = p.y - y1;
        if (log != nullptr)
            *log << logPrefix << "near1" << std::endl;
    }
    if (d > y2 - p.y)
    {
        exit = Point(p.x, y2);
        if (log != nullptr)
            *log << logPrefix << "near2" << std::endl;
    }
    return exit;
}

// Routes of the rectangle form.
enum RectRoute
{
    RR_STRAIGHT = 0,
    RR_HIGH_CORNER = 1, // by the corner on the y2 side
    RR_LOW_CORNER = 2   // by the corner on the y1 side
};

RectRoute routeBetween(int source, int target)
{
    if ((source == 1 && (target == 3 || target == 4 || target == 5)) ||
        (source == 3 && target == 1) || (source == 4 && target == 1))
        return RR_HIGH_CORNER;
    if ((source == 5 && (target == 1 || target == 2 || target == 3)) ||
        (source == 3 && target == 5) || (source == 2 && target == 5))
        return RR_LOW_CORNER;
    return RR_STRAIGHT;
}
} // namespace

void ForbiddenAreaGotoPoint::runTo(const Point& point, float tolerance, float maxPower,
                                   const Body& body)
{
    DashNormalGotoPoint run(creator, point, tolerance, body, maxPower);
    status = run.getMode() != GM_NONE ? 1 : 0;
    command.reset(run.getCommand());
}

ForbiddenAreaGotoPoint::ForbiddenAreaGotoPoint(ActionType creator, const Point& target,
                                               Point centre, float radius, const Body& body,
                                               bool ownSide)
    : BasicAction(creator), realTargetPoint(target)
{
    LogStream& log = *logger.mainLog;
    const bool logging = log.isOutValid();
    const Point agent = body.getPos().asPoint();
    if (logging)
        log << "ForbiddenAreaGotoPoint Circle target " << target << " centre " << centre
            << " radius " << radius << " agent " << agent << " ownSide " << ownSide << std::endl;

    if (ownSide && realTargetPoint.x > centre.x - OWN_SIDE_MARGIN)
    {
        realTargetPoint.x = centre.x - OWN_SIDE_MARGIN;
        forbiddenTarget = true;
        if (logging)
            log << "FAGotoPoint forbiddenTargetX = true" << std::endl;
    }
    if (centre.getDistance(realTargetPoint) < radius)
    {
        realTargetPoint = polarFrom(centre, radius + OUTSIDE_MARGIN,
                                    directionFrom(centre, realTargetPoint));
        forbiddenTarget = true;
        if (logging)
            log << "FAGotoPoint forbiddenTarget = true" << std::endl;
    }

    const float agentDist = agent.getDistance(centre);
    if (agentDist < radius - SOURCE_DEPTH)
    {
        realTargetPoint = polarFrom(centre, radius + OUTSIDE_MARGIN, directionFrom(centre, agent));
        forbiddenSource = true;
        if (logging)
            log << "FAGotoPoint forbiddenSource = true" << std::endl;
        runTo(realTargetPoint, EXIT_TOLERANCE, RUN_POWER, body);
        return;
    }

    Line path;
    path.setByPoints(agent, realTargetPoint);
    const bool blocked = path.getPointDist(centre) < radius - BLOCK_MARGIN &&
                         agentDist < agent.getDistance(realTargetPoint);
    if (!blocked)
    {
        runTo(realTargetPoint, STRAIGHT_TOLERANCE, RUN_POWER, body);
        return;
    }

    if (logging)
        log << "FAGotoPoint <radius " << std::endl;
    const float source = directionFrom(centre, agent);
    const float goal = directionFrom(centre, realTargetPoint);
    // Not folded: half may describe the longer arc.
    const float half = (goal - source) * 0.5f;
    const float extra = Basics::reRate(agentDist - radius, 0.0f, DETOUR_EXTRA, 0.0f,
                                       DETOUR_EXTRA, RRM_DESCENDING);
    // A detour point that would lie beyond the usable region (near the goal line or a touch
    // line, where the wide detour overshoots) is drawn in towards the rim: rejected, it
    // would send the agent round the far side of the circle, away from its target.
    auto detourPoint = [&](float direction) {
        const float wide = radius + extra;
        float distance = wide;
        const float c = Degree::cos(direction);
        const float sn = Degree::sin(direction);
        if (c > 0.0f)
            distance = std::min(distance, (USABLE_X - centre.x) / c);
        else if (c < 0.0f)
            distance = std::min(distance, (-USABLE_X - centre.x) / c);
        if (sn > 0.0f)
            distance = std::min(distance, (USABLE_Y - centre.y) / sn);
        else if (sn < 0.0f)
            distance = std::min(distance, (-USABLE_Y - centre.y) / sn);
        return polarFrom(centre, distance > radius ? distance : wide, direction);
    };
    const Point tp1 = detourPoint(source + half);
    const Point tp2 = detourPoint(source + half + 180.0f);
    if (logging)
        log << "FAGotoPoint tp1 " << tp1 << " tp2 " << tp2 << std::endl;

    auto usable = [&](const Point& p) {
        return std::fabs(p.x) <= USABLE_X && std::fabs(p.y) <= USABLE_Y &&
               (!ownSide || p.x <= centre.x);
    };
    const float u = agent.getDistance(tp1);
    const float v = agent.getDistance(tp2);
    bool first = false;
    const char* reason = nullptr;
    if (!usable(tp1))
        reason = "FAGotoPoint select2 mode 1";
    else if (!usable(tp2))
    {
        first = true;
        reason = "FAGotoPoint select1 mode 1";
    }
    else if (v - NEARER_MARGIN > u)
    {
        first = true;
        reason = "FAGotoPoint select1 mode 2";
    }
    else if (u - NEARER_MARGIN > v)
        reason = "FAGotoPoint select2 mode 2";
    else
    {
        // Prefer the detour point the agent could run to without turning first.
        auto dashes = [&](const Point& point) {
            return DashNormalGotoPoint(creator, point, TRIAL_TOLERANCE, body, TRIAL_POWER)
                       .getMode() != GM_TURN;
        };
        const bool dashes1 = dashes(tp1);
        const bool dashes2 = dashes(tp2);
        if (logging)
            log << "FAGotoPoint directdashes " << dashes1 << " " << dashes2 << std::endl;
        if (dashes1 && !dashes2)
        {
            first = true;
            reason = "FAGotoPoint select1 mode 3";
        }
        else if (dashes2 && !dashes1)
            reason = "FAGotoPoint select2 mode 3";
        else if (std::fabs(tp2.y) > std::fabs(tp1.y))
        {
            first = true;
            reason = "FAGotoPoint select1 mode 4";
        }
        else
            reason = "FAGotoPoint select2 mode 4";
    }
    if (logging)
        log << reason << std::endl;
    runTo(first ? tp1 : tp2, DETOUR_TOLERANCE, RUN_POWER, body);
}

ForbiddenAreaGotoPoint::ForbiddenAreaGotoPoint(ActionType creator, const Point& target, float x1,
                                               float y1, float y2, const Body& body)
    : BasicAction(creator), realTargetPlace(1), realTargetPoint(target)
{
    if (y1 > y2)
        std::swap(y1, y2);
    LogStream& log = *logger.mainLog;
    const bool logging = log.isOutValid();
    const Point agent = body.getPos().asPoint();
    if (logging)
        log << "ForbiddenAreaGotoPoint Rect target " << target << " x1 " << x1 << " y1 " << y1
            << " y2 " << y2 << " agent " << agent << std::endl;

    // A target inside moves to the nearest edge.
    if (target.x > x1 && target.y > y1 && target.y < y2)
    {
        forbiddenTarget = true;
        if (logging)
            log << "FAGotoPoint forbiddenTargetFlag = true" << std::endl;
        realTargetPoint = nearestEdgePoint(target, Point(x1, target.y), x1, y1, y2,
                                           logging ? &log : nullptr, "FAGotoPoint ");
    }

    // An agent deep inside leaves by the nearest edge; by the left edge it keeps the
    // target's y.
    if (agent.x > x1 + RECT_SOURCE_DEPTH && agent.y > y1 + RECT_SOURCE_DEPTH &&
        agent.y < y2 - RECT_SOURCE_DEPTH)
    {
        forbiddenSource = true;
        if (logging)
            log << "FAGotoPoint forbiddenSourceFlag = true" << std::endl;
        realTargetPoint = nearestEdgePoint(agent, Point(x1, realTargetPoint.y), x1, y1, y2,
                                           logging ? &log : nullptr, "FAGotoPoint fsource ");
        runTo(realTargetPoint, RECT_EXIT_TOLERANCE, RUN_POWER, body);
        return;
    }

    const int targetPlace = placeOf(realTargetPoint, x1, y1, y2);
    if (targetPlace != 0)
        realTargetPlace = targetPlace;
    const int sourcePlace = placeOf(agent, x1, y1, y2);
    const RectRoute route = routeBetween(sourcePlace, realTargetPlace);
    if (logging)
        log << "FAGotoPoint realTargetPlace = " << realTargetPlace << std::endl
            << "FAGotoPoint sourcePlace " << sourcePlace << std::endl
            << "FAGotoPoint goModel = " << static_cast<int>(route) << std::endl;
    switch (route)
    {
    case RR_STRAIGHT:
        runTo(realTargetPoint, STRAIGHT_TOLERANCE, RUN_POWER, body);
        break;
    case RR_HIGH_CORNER:
        runTo(Point(x1 - CORNER_MARGIN, y2 + CORNER_MARGIN), CORNER_TOLERANCE, RUN_POWER, body);
        break;
    case RR_LOW_CORNER:
        runTo(Point(x1 - CORNER_MARGIN, y1 - CORNER_MARGIN), CORNER_TOLERANCE, RUN_POWER, body);
        break;
    }
}

ForbiddenAreaGotoPoint::~ForbiddenAreaGotoPoint() = default;
