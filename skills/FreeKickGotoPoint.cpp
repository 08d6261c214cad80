#include "skills/FreeKickGotoPoint.h"

#include "foundation/Degree.h"
#include "foundation/Vector.h"
#include "skills/ExactGotoPoint.h"
#include "worldmodel/Body.h"

namespace
{
// Distance (metres) from a point to the segment from a to b.
float segmentDistance(const Point& p, const Point& a, const Point& b)
{
    const Vector ab = Vector(b) - Vector(a);
    const Vector ap = Vector(p) - Vector(a);
    const float lengthSquared = ab.getX() * ab.getX() + ab.getY() * ab.getY();
    if (lengthSquared == 0.0f)
        return p.getDistance(a);
    float t = (ap.getX() * ab.getX() + ap.getY() * ab.getY()) / lengthSquared;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return p.getDistance(Point(a.x + t * ab.getX(), a.y + t * ab.getY()));
}

// Margins (metres) of the spot behind the point, of the path test and of the detour.
constexpr float BEHIND_MARGIN = 0.1f;
constexpr float PATH_MARGIN = 0.01f;
constexpr float DETOUR_MARGIN = 2.0f;
// Arrival tolerance (metres) of the run.
constexpr float ARRIVAL_TOLERANCE = 0.2f;
} // namespace

FreeKickGotoPoint::FreeKickGotoPoint(ActionType creator, const Point& point, float direction,
                                     float gap, const Body& body)
    : BasicAction(creator)
{
    const float offset = body.getSize() + gap + BEHIND_MARGIN;
    Vector behindOffset;
    behindOffset.setAsPolar(offset, direction + 180.0f);
    const Point behind = (Vector(point) + behindOffset).asPoint();
    const Point agent = body.getPos().asPoint();

    Point target = behind;
    bool detour = false;
    if (segmentDistance(point, agent, behind) < gap + body.getSize() + PATH_MARGIN &&
        agent.getDistance(behind) > offset && agent.getDistance(behind) > agent.getDistance(point))
    {
        // Halfway round, on the side of the shorter arc from the agent to the spot.
        const float toAgent =
            Degree::absoluteAngle((Vector(agent) - Vector(point)).getDirection());
        const float toBehind =
            Degree::absoluteAngle((Vector(behind) - Vector(point)).getDirection());
        const float middle = toAgent + 0.5f * Degree::normalizeAngle(toBehind - toAgent);
        Vector detourOffset;
        detourOffset.setAsPolar(gap + body.getSize() + DETOUR_MARGIN, middle);
        target = (Vector(point) + detourOffset).asPoint();
        detour = true;
    }
    command.reset(ExactGotoPoint(creator, target, ARRIVAL_TOLERANCE, body, false).getCommand());
    status = detour || command != nullptr ? 1 : 0;
}

FreeKickGotoPoint::~FreeKickGotoPoint() = default;
