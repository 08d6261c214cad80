/*
 * Keeps one record of the agent's true state, prints it as server messages and applies the
 * commands that come back. senseBody() and see() only read that record, so they may be called in
 * either order within a cycle; execute() then turns and accelerates the agent command by command
 * and ends with a single move, which the next messages show. Directions in the messages are
 * relative to the head, that is body plus neck. Angles are kept in degrees and become radians only
 * for the trigonometric calls.
 */
#include "support/FieldSight.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace
{

constexpr float PI = 3.14159265f;
constexpr float HALF_LENGTH = 52.5f;
constexpr float HALF_WIDTH = 34.0f;

// Player type 0 and the server, rcssserver 19's defaults.
constexpr float DASH_POWER_RATE = 0.006f;
constexpr float INERTIA_MOMENT = 5.0f;
constexpr float PLAYER_DECAY = 0.4f;
constexpr float PLAYER_SPEED_MAX = 1.05f;
constexpr float MAX_NECK = 90.0f;
// The ball and players this near are seen all around, outside the view cone as "(B)" and
// "(P)".
constexpr float VISIBLE_DISTANCE = 3.0f;

struct Landmark
{
    std::string name;
    Point pos; // server's frame
};

// Brings an angle into (-180, 180] by whole turns, so that each direction has one form: 190
// becomes -170, and -180 becomes 180. The argument must be finite, as the loops end only once it
// is in range.
float normalize(float degrees)
{
    while (degrees > 180.0f)
        degrees -= 360.0f;
    while (degrees <= -180.0f)
        degrees += 360.0f;
    return degrees;
}

float directionOf(float x, float y)
{
    // With y pointing down, atan2 counts clockwise as seen on the field: (0, 1), towards the
    // bottom line, gives 90.
    return std::atan2(y, x) * 180.0f / PI;
}

// The 53 flags and the 2 goals, with the names the server gives them.
const std::vector<Landmark>& landmarks()
{
    // Built on the first call and shared afterwards; see() prints the landmarks in this list's
    // order.
    static const std::vector<Landmark> all = [] {
        std::vector<Landmark> list = {
            {"(f c)", {0, 0}},           {"(f c t)", {0, -34}},       {"(f c b)", {0, 34}},
            {"(f l t)", {-52.5f, -34}},  {"(f l b)", {-52.5f, 34}},   {"(f r t)", {52.5f, -34}},
            {"(f r b)", {52.5f, 34}},    {"(f p l t)", {-36, -20.16f}}, {"(f p l c)", {-36, 0}},
            {"(f p l b)", {-36, 20.16f}}, {"(f p r t)", {36, -20.16f}}, {"(f p r c)", {36, 0}},
            {"(f p r b)", {36, 20.16f}}, {"(f g l t)", {-52.5f, -7.01f}}, {"(f g l b)", {-52.5f, 7.01f}},
            {"(f g r t)", {52.5f, -7.01f}}, {"(f g r b)", {52.5f, 7.01f}}, {"(f t 0)", {0, -39}},
            {"(f b 0)", {0, 39}},        {"(f l 0)", {-57.5f, 0}},    {"(f r 0)", {57.5f, 0}},
            {"(g l)", {-52.5f, 0}},      {"(g r)", {52.5f, 0}},
        };
        // Five distances with four flags each add 20 to the 23 entries above. These flags stand 5
        // m outside the field, at 34 + 5 = 39.
        for (int d = 10; d <= 50; d += 10)
        {
            const std::string n = std::to_string(d);
            const float x = static_cast<float>(d);
            list.push_back({"(f t l " + n + ")", {-x, -39}});
            list.push_back({"(f t r " + n + ")", {x, -39}});
            list.push_back({"(f b l " + n + ")", {-x, 39}});
            list.push_back({"(f b r " + n + ")", {x, 39}});
        }
        // Three distances with four flags each add the last 12, which makes 55 with the goals.
        for (int d = 10; d <= 30; d += 10)
        {
            const std::string n = std::to_string(d);
            const float y = static_cast<float>(d);
            list.push_back({"(f l t " + n + ")", {-57.5f, -y}});
            list.push_back({"(f l b " + n + ")", {-57.5f, y}});
            list.push_back({"(f r t " + n + ")", {57.5f, -y}});
            list.push_back({"(f r b " + n + ")", {57.5f, y}});
        }
        return list;
    }();
    return all;
}

float halfViewAngle(int width)
{
    // A width other than 0 or 2 counts as normal.
    return width == 0 ? 22.5f : width == 2 ? 90.0f : 45.0f;
}

// The number after the command's name, e.g. 100 in "(dash 100.00)".
float argument(std::string_view command, std::size_t skip)
{
    // strtof needs a terminated string, which a view into the middle of the commands is not, hence
    // the copy. It stops at the blank or parenthesis after the number and gives 0 when there is no
    // number.
    return std::strtof(std::string(command.substr(skip)).c_str(), nullptr);
}

} // namespace

std::string FieldSight::senseBody(int cycle) const
{
    // Indexed by viewWidth, which must be 0, 1 or 2. execute() stores no other value, but the
    // constructor takes the caller's value as it is.
    static const char* const widths[] = {"narrow", "normal", "wide"};
    const float headDir = agent.bodyDir + agent.neck;
    const float speed = std::hypot(agent.velX, agent.velY);
    // The direction of travel is relative to the head: with body 30, neck 20 and a velocity along
    // x it is 0 - 50 = -50. A standing agent has no direction and reports 0.
    const float speedDir = speed > 0.0f ? normalize(directionOf(agent.velX, agent.velY) - headDir) : 0.0f;
    char text[600];
    std::snprintf(text, sizeof text,
                  "(sense_body %d (view_mode high %s) (stamina 8000 1 130600) (speed %.2f %.0f) (head_angle %.0f)"
                  " (kick %d) (dash %d) (turn %d) (say 0) (turn_neck %d) (catch 0) (move %d) (change_view %d)"
                  " (arm (movable 0) (expires 0) (target 0 0) (count 0)) (focus (target none) (count 0))"
                  " (tackle (expires 0) (count %d)) (collision none) (foul (charged 0) (card none)))",
                  cycle, widths[agent.viewWidth], speed, speedDir, agent.neck, kickCount, dashCount, turnCount,
                  turnNeckCount, moveCount, changeViewCount, tackleCount);
    return text;
}

std::string FieldSight::see(int cycle) const
{
    const float headDir = agent.bodyDir + agent.neck;
    const float half = halfViewAngle(agent.viewWidth);
    std::string text = "(see " + std::to_string(cycle);
    char entry[96];
    // `near` names the object when it is outside the cone but within the visible distance;
    // empty for a landmark.
    auto seen = [&](const std::string& name, const Point& pos, const char* near) {
        const float dx = pos.x - agent.pos.x;
        const float dy = pos.y - agent.pos.y;
        const float distance = std::hypot(dx, dy);
        const float direction = normalize(directionOf(dx, dy) - headDir);
        // The edge belongs to the cone: with a narrow view an object at exactly 22.5 degrees still
        // gets its full name.
        const bool inCone = std::fabs(direction) <= half;
        // A landmark has an empty `near` and is dropped as soon as it leaves the cone. A ball 2 m
        // behind the agent is kept as "(B)", one 4 m behind is left out.
        if (!inCone && (*near == '\0' || distance > VISIBLE_DISTANCE))
            return;
        std::snprintf(entry, sizeof entry, " (%s %.1f %.0f)", inCone ? name.c_str() : near, distance, direction);
        text += entry;
    };
    for (const Landmark& landmark : landmarks())
        seen(landmark.name, landmark.pos, "");
    seen("(b)", ball, "(B)");
    for (const Still& player : players)
        seen(player.name, player.pos, "(P)");

    // The line the middle of the view meets first, from inside the field. Its direction is
    // the angle between the view and the line, within [-90, 90], as the server gives it.
    struct Line { const char* name; float outward; };
    const Line lines[] = {{"(l l)", 180.0f}, {"(l r)", 0.0f}, {"(l t)", -90.0f}, {"(l b)", 90.0f}};
    const float cx = std::cos(headDir * PI / 180.0f);
    const float cy = std::sin(headDir * PI / 180.0f);
    float nearest = 1e9f;
    const Line* met = nullptr;
    for (const Line& line : lines)
    {
        const float ox = std::cos(line.outward * PI / 180.0f);
        const float oy = std::sin(line.outward * PI / 180.0f);
        // The cosine of the angle between the view and the line's outward direction. At zero or
        // below the view runs along the line or away from it, and skipping it also keeps the
        // division below from a zero.
        const float towards = cx * ox + cy * oy;
        if (towards <= 1e-4f)
            continue;
        const float limit = std::fabs(ox) > 0.5f ? HALF_LENGTH : HALF_WIDTH;
        const float along = (limit - (agent.pos.x * ox + agent.pos.y * oy)) / towards;
        if (along > 0.0f && along < nearest)
        {
            nearest = along;
            met = &line;
        }
    }
    if (met != nullptr)
    {
        const float off = normalize(met->outward - headDir);
        // `off` lies within (-90, 90) here, because only lines ahead were kept. Looking straight
        // at a line gives 90; with the head at 60 and the right line, off is -60 and the direction
        // 30, and with the head at -60 it is -30.
        const float direction = off <= 0.0f ? off + 90.0f : off - 90.0f;
        std::snprintf(entry, sizeof entry, " (%s %.1f %.0f)", met->name, nearest, direction);
        text += entry;
    }
    return text + ")";
}

void FieldSight::execute(const std::string& commands)
{
    float accelX = 0.0f;
    float accelY = 0.0f;
    std::string_view rest = commands;
    while (!rest.empty())
    {
        const std::size_t open = rest.find('(');
        const std::size_t close = rest.find(')', open);
        // Text without a complete pair of parentheses ends the loop, so a command cut off at the
        // end is ignored.
        if (open == std::string_view::npos || close == std::string_view::npos)
            break;
        const std::string_view command = rest.substr(open, close - open + 1);
        rest.remove_prefix(close + 1);
        if (command.rfind("(dash ", 0) == 0)
        {
            const float power = std::clamp(argument(command, 6), -100.0f, 100.0f);
            // Uses the body direction of this moment, so a turn earlier in the same text also
            // steers this dash. Power 100 adds 0.6 to the speed.
            const float rad = agent.bodyDir * PI / 180.0f;
            accelX += power * DASH_POWER_RATE * std::cos(rad);
            accelY += power * DASH_POWER_RATE * std::sin(rad);
            ++dashCount;
        }
        else if (command.rfind("(turn_neck ", 0) == 0)
        {
            // The neck is relative to the body, so a later turn carries the head along without
            // changing this value.
            agent.neck = std::clamp(agent.neck + argument(command, 11), -MAX_NECK, MAX_NECK);
            ++turnNeckCount;
        }
        else if (command.rfind("(turn ", 0) == 0)
        {
            const float moment = std::clamp(argument(command, 6), -180.0f, 180.0f);
            const float speed = std::hypot(agent.velX, agent.velY);
            // The faster the agent moves, the less it turns: at speed 0.4 a moment of 90 is
            // divided by 1 + 5 * 0.4 = 3 and turns the body 30 degrees. The speed is the one left
            // from the last cycle, as dashes are added only after the loop.
            agent.bodyDir = normalize(agent.bodyDir + moment / (1.0f + INERTIA_MOMENT * speed));
            ++turnCount;
        }
        else if (command.rfind("(kick ", 0) == 0)
            ++kickCount;
        else if (command.rfind("(tackle ", 0) == 0)
            ++tackleCount;
        else if (command.rfind("(change_view ", 0) == 0)
        {
            agent.viewWidth = command.find("narrow") != std::string_view::npos ? 0
                              : command.find("wide") != std::string_view::npos ? 2
                                                                               : 1;
            ++changeViewCount;
        }
        else if (command.rfind("(move ", 0) == 0)
            ++moveCount; // only before a kick-off, which no scene of this kind plays
    }
    // The order matters: accelerate, limit, move, then decay. A dash of 100 from standing moves
    // the agent 0.6 m and leaves a speed of 0.24 for the next cycle.
    agent.velX += accelX;
    agent.velY += accelY;
    const float speed = std::hypot(agent.velX, agent.velY);
    if (speed > PLAYER_SPEED_MAX)
    {
        // Both parts shrink by the same factor, which limits the speed but keeps the direction.
        agent.velX *= PLAYER_SPEED_MAX / speed;
        agent.velY *= PLAYER_SPEED_MAX / speed;
    }
    agent.pos.x += agent.velX;
    agent.pos.y += agent.velY;
    agent.velX *= PLAYER_DECAY;
    agent.velY *= PLAYER_DECAY;
}

void FieldSight::addPlayer(const std::string& team, int number, const Point& pos)
{
    // Stored in the form see() prints, so it is put together only once.
    players.push_back({"(p \"" + team + "\" " + std::to_string(number) + ")", pos});
}

void FieldSight::place(const Point& pos, float bodyDir)
{
    agent.pos = pos;
    agent.bodyDir = bodyDir;
    // Without this the old speed would carry the agent away from its new place in the next
    // execute(). Neck and view width stay as they were.
    agent.velX = 0.0f;
    agent.velY = 0.0f;
}

float FieldSight::distanceToBall() const
{
    return std::hypot(ball.x - agent.pos.x, ball.y - agent.pos.y);
}
