#ifndef TOOLS_SHOTTRAINER_H
#define TOOLS_SHOTTRAINER_H

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/shots/ShotList.h"

class Connection;

// The trainer of the goalkeeper's shot test: on the server's trainer port, shoots each shot
// of a list at our (left) goal. It may first put our goalkeeper in front of its goal (in the
// free kicks the server forbids a player's own move, so a keeper that connected late would
// meet the first shot where it connected), and again after each goal or ball out of play
// (whose restart moved the keeper). Per shot it restores the players'
// stamina, lays the ball still at the start point in an opponents' free kick for a while
// (the keeper positions itself), then gives the ball its velocity with play_on and watches
// until the referee calls something (goal, catch, out) or the flight time is over. It is
// paced by the server's steps: with the eye on, one "see_global" arrives each step (also
// while the clock stands still after a goal).
class ShotTrainer
{
public:
    struct Settings
    {
        // Our team, whose player 1 (the goalkeeper) the bisector mode places.
        std::string team = "Ours";
        // Steps the ball lies still before the shot (below the server's drop_ball_time of
        // 100, after which it would drop the ball), and the most steps of a shot's flight.
        int stillSteps = 15;
        int flightSteps = 40;
        // Steps after the first call of the referee before the next shot, so that the logs
        // record the call's outcome (the catch and the free kick after it).
        int afterCallSteps = 3;
        // Steps after connecting before the first shot.
        int settleSteps = 5;
        // Puts the goalkeeper on the bisector of the angle under which the ball sees the
        // posts, BISECTOR_X in front of the goal, at the moment of the shot.
        bool bisector = false;
        // Puts the goalkeeper at KEEPER_START, facing the field, as the first shot's ball is
        // laid and as the ball of a shot after a goal or a ball out of play is; other shots
        // find it where the previous one left it.
        bool placeKeeper = false;
    };
    // Where placeKeeper puts the goalkeeper: where it stands at a kick-off.
    static constexpr double KEEPER_START_X = -50.0;
    static constexpr double KEEPER_START_Y = 0.0;
    // The most still steps.
    static constexpr int MAX_STILL_STEPS = 99;
    // The x of the goalkeeper placed on the bisector (1.5 m before the goal line) and the
    // bound on its |y| (inside the posts).
    static constexpr double BISECTOR_X = -51.0;
    static constexpr double BISECTOR_MAX_Y = 6.5;

    // The connection and `record` (one line per shot) are not owned.
    ShotTrainer(Connection& connection, std::vector<Shot> shots, Settings settings, std::ostream& record);

    // Sends the trainer's init.
    void start();
    // Handles one message of the server.
    void onMessage(std::string_view text);

    bool finished() const { return phase == Phase::Done; }
    // Replies "(error ...)" the server sent.
    int errorReplies() const { return errors; }
    // The goalkeeper's place on the bisector for the ball at (x, y): x is BISECTOR_X.
    static double bisectorY(double ballX, double ballY);

private:
    enum class Phase
    {
        Connecting,
        Settling,
        Still,
        Flight,
        Done
    };

    void onStep();
    void layBall();
    void shoot();
    void send(const std::string& text);
    // "(move (player TEAM 1) X Y BODY 0 0)" for our goalkeeper, global degrees.
    void moveKeeper(double x, double y, double body);

    Connection& connection;
    std::vector<Shot> shots;
    Settings settings;
    std::ostream& record;

    Phase phase = Phase::Connecting;
    std::size_t current = 0;
    int steps = 0;
    int cycle = 0;
    // Steps since the referee's first call in this shot's flight; -1 before it.
    int sinceCall = -1;
    // The referee called a goal or the ball out of play in this shot's flight.
    bool restartInFlight = false;
    int errors = 0;
};

#endif
