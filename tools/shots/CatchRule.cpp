/*
 * Decides whether a catch box laid from the goalkeeper holds the ball, using defaults that a log's
 * parameter lines can replace. judge() explains one command with a known direction, while
 * reachable() asks whether some direction would do; both rest on the geometry in holds().
 */
#include "tools/shots/CatchRule.h"

#include <algorithm>
#include <cmath>

#include "foundation/SExpression.h"

namespace
{

constexpr double DEGREE = 3.14159265358979323846 / 180.0;

// fmod keeps the sign and leaves less than a full turn, so one correction is enough: 270 becomes
// -90 and -190 becomes 170. Both 180 and -180 stay as they are.
double normalize(double degrees)
{
    degrees = std::fmod(degrees, 360.0);
    if (degrees > 180.0)
        degrees -= 360.0;
    else if (degrees < -180.0)
        degrees += 360.0;
    return degrees;
}

} // namespace

const char* CatchRule::name(Verdict verdict)
{
    switch (verdict)
    {
    case Verdict::Legal:
        return "legal";
    case Verdict::NotInPlay:
        return "not in play";
    case Verdict::Ban:
        return "during a ban";
    case Verdict::Behind:
        return "behind";
    case Verdict::OutOfBox:
        return "out of the box";
    }
    return "?";
}

// A missing entry and one without a number give the same empty result, so callers keep their old
// value in either case.
std::optional<double> CatchRule::parameter(const SExpression& line, std::string_view name)
{
    const SExpression* entry = line.find(name);
    const std::optional<float> value = entry ? entry->floatAt(1) : std::nullopt;
    return value ? std::optional<double>(*value) : std::nullopt;
}

void CatchRule::readServerParam(const SExpression& line)
{
    const auto take = [&line](std::string_view name, double& value) {
        if (const std::optional<double> read = parameter(line, name))
            value = *read;
    };
    take("catchable_area_l", areaLength);
    take("catchable_area_w", areaWidth);
    take("min_catch_angle", minAngle);
    take("max_catch_angle", maxAngle);
    // A whole number of cycles; read as one so that no value is out of an int's range.
    const SExpression* ban = line.find("catch_ban_cycle");
    if (const std::optional<int> cycles = ban ? ban->intAt(1) : std::nullopt)
        banCycles = std::max(0, *cycles);
}

std::optional<std::pair<int, double>> CatchRule::readStretch(const SExpression& line)
{
    const SExpression* id = line.find("id");
    // A missing id becomes -1 and is refused together with negative ids.
    const int type = id ? id->intAt(1).value_or(-1) : -1;
    const std::optional<double> stretch = parameter(line, "catchable_area_l_stretch");
    if (type < 0 || !stretch)
        return std::nullopt;
    return std::make_pair(type, *stretch);
}

CatchRule::Verdict CatchRule::judge(bool playOn, int sinceLastCatch, double direction, double body, double ballX,
                                    double ballY, double stretch) const
{
    if (!playOn)
        return Verdict::NotInPlay;
    // With a ban of 5, 4 cycles since the last catch is still banned and 5 is not; -1 skips the
    // test.
    if (sinceLastCatch >= 0 && sinceLastCatch < banCycles)
        return Verdict::Ban;
    const double relative = normalize(direction);
    const bool beyond = relative < minAngle || relative > maxAngle;
    // With a limit of 90, a direction of 120 is tried at 90. If that box holds the ball the catch
    // is legal; beyond matters just for naming a miss.
    const double limited = std::fmax(minAngle, std::fmin(maxAngle, relative));
    if (holds(limited, body, ballX, ballY, stretch))
        return Verdict::Legal;
    return beyond ? Verdict::Behind : Verdict::OutOfBox;
}

bool CatchRule::holds(double direction, double body, double ballX, double ballY, double stretch) const
{
    // The ball in the box's frame: along the catch direction, and across it.
    const double angle = normalize(body + direction) * DEGREE;
    // With body 90, direction 0 and the ball at (0, 1), along is 1 and across is 0, so the default
    // box holds it. The width is halved because the box extends equally to both sides.
    const double along = ballX * std::cos(angle) + ballY * std::sin(angle);
    const double across = -ballX * std::sin(angle) + ballY * std::cos(angle);
    return along >= 0.0 && along <= areaLength * stretch && std::fabs(across) <= areaWidth / 2.0;
}

bool CatchRule::reachable(double body, double ballX, double ballY, double stretch) const
{
    // The limits as the server bounds them, so that no parameter from a log makes the loop
    // endless (a step of 1 vanishes beyond 1e16) or too long.
    const double from = std::fmax(minAngle, -180.0);
    const double to = std::fmin(maxAngle, 180.0);
    // The default limits give at most 181 tries, and the widest give 361. If the lower limit
    // exceeds the upper one, nothing is tried and the answer is false.
    for (double direction = from; direction <= to; direction += 1.0)
        if (holds(direction, body, ballX, ballY, stretch))
            return true;
    return false;
}
