#ifndef TOOLS_CATCHRULE_H
#define TOOLS_CATCHRULE_H

#include <optional>
#include <string_view>
#include <utility>

class SExpression;

// The server's test of a goalkeeper's catch command (rcssserver 19), to tell from the logs
// why a catch was refused. A catch is refused outside play_on and within the ban after the
// previous catch command (catch_ban_cycle cycles). Its direction relative to the body is
// limited to [min_catch_angle, max_catch_angle] (a direction beyond is taken at the limit:
// no catch behind); the ball must then lie in the catchable box, catchable_area_l (times
// the goalkeeper type's catchable_area_l_stretch) long and catchable_area_w wide, laid from
// the goalkeeper along that direction.
struct CatchRule
{
    enum class Verdict
    {
        Legal,
        NotInPlay,
        Ban,
        // The direction was beyond the limit, and the box at the limit missed the ball.
        Behind,
        // The direction was within the limits and its box missed the ball.
        OutOfBox
    };
    static const char* name(Verdict verdict);

    // The value of parameter `name` in a game log's "(server_param (name value) ...)" or
    // "(player_type ...)" line, when it is a number.
    static std::optional<double> parameter(const SExpression& line, std::string_view name);
    // Takes the catch parameters a "(server_param ...)" line gives; the others keep their values.
    void readServerParam(const SExpression& line);
    // A "(player_type ...)" line's id and catchable_area_l_stretch; empty when either is missing.
    static std::optional<std::pair<int, double>> readStretch(const SExpression& line);

    // The server's parameters (their defaults).
    double areaLength = 1.2;
    double areaWidth = 1.0;
    int banCycles = 5;
    double minAngle = -90.0;
    double maxAngle = 90.0;

    // `sinceLastCatch`: cycles since the previous catch command that started a ban, -1 when
    // there was none. `direction`: the command's direction relative to the body, degrees.
    // `body`: the goalkeeper's global body direction, degrees. (ballX, ballY): the ball
    // relative to the goalkeeper, metres, global frame. `stretch`: the type's stretch.
    Verdict judge(bool playOn, int sinceLastCatch, double direction, double body, double ballX, double ballY,
                  double stretch) const;
    // Whether the box along `direction` (relative to the body, within the limits) holds the
    // ball; the arguments as for judge().
    bool holds(double direction, double body, double ballX, double ballY, double stretch) const;
    // Whether some direction within the limits holds the ball (tried every degree).
    bool reachable(double body, double ballX, double ballY, double stretch) const;
};

#endif
