#ifndef TESTS_SUPPORT_FIELDSIGHT_H
#define TESTS_SUPPORT_FIELDSIGHT_H

// FieldSight: the server's side of a scene played by one agent, in the server's frame
// (metres, x towards the right goal, y downwards; degrees clockwise), for closed-loop tests
// of a decision through the whole player.
//
// - It holds the agent's true place, body and neck directions, velocity and view width, and
//   the ball's place (still).
// - senseBody(cycle) and see(cycle) write the messages the server would send from that
//   truth, protocol 13: the sense_body with the agent's speed, neck angle and command counts;
//   the see with the flags, goals and ball inside the view cone (half angle 22.5, 45 or 90
//   degrees for narrow, normal and wide), distances to 0.1 m and directions to the degree,
//   the players added (standing still, with team name and number), and the line that the
//   middle of the view meets first; outside the cone the ball and players within the
//   visible distance (3 m) as "(B)" and "(P)". A see every cycle whatever the view width.
// - execute(text) runs what the agent sent in one cycle ("(dash 100.00)(turn_neck 30.00)
//   ..."): dash, turn, turn_neck and change_view as the server does with the parameters of
//   player type 0 (dash_power_rate 0.006, inertia_moment 5, player_decay 0.4,
//   player_speed_max 1.05); a kick, tackle or move is only counted (the ball stays where it
//   is). Then the agent moves one cycle. place() is the server's own move of the agent.

#include <string>
#include <vector>

#include "foundation/Point.h"

class FieldSight
{
public:
    struct Agent
    {
        Point pos;
        float bodyDir = 0.0f; // degrees, server's frame
        float neck = 0.0f;    // degrees relative to the body, server's sign
        float velX = 0.0f;
        float velY = 0.0f;
        int viewWidth = 1; // 0 narrow, 1 normal, 2 wide
    };

    FieldSight(const Agent& agent, const Point& ball) : agent(agent), ball(ball) {}

    std::string senseBody(int cycle) const;
    std::string see(int cycle) const;
    // Runs the agent's commands of one cycle, then moves it one cycle.
    void execute(const std::string& commands);

    const Agent& truth() const { return agent; }
    // The server moves the agent (as at "penalty_ready"; no count changes).
    void place(const Point& pos, float bodyDir);
    // A player standing still at `pos` (server's frame).
    void addPlayer(const std::string& team, int number, const Point& pos);
    const Point& ballPos() const { return ball; }
    void setBall(const Point& pos) { ball = pos; }
    float distanceToBall() const;
    int kicks() const { return kickCount; }
    int tackles() const { return tackleCount; }

private:
    struct Still
    {
        std::string name; // "(p \"TEAM\" NUMBER)"
        Point pos;
    };

    Agent agent;
    Point ball;
    std::vector<Still> players;
    int kickCount = 0;
    int dashCount = 0;
    int turnCount = 0;
    int turnNeckCount = 0;
    int moveCount = 0;
    int changeViewCount = 0;
    int tackleCount = 0;
};

#endif
