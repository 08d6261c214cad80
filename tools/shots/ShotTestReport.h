#ifndef TOOLS_SHOTTESTREPORT_H
#define TOOLS_SHOTTESTREPORT_H

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/shots/CatchRule.h"
#include "tools/shots/ShotGameLog.h"
#include "tools/shots/ShotList.h"

// The report of one run of the goalkeeper's shot test (tools/shots/shot-test.sh): each shot's
// outcome, where our goalkeeper stood when it was shot and which way it faced, and its catch
// commands with why the server refused the ones it refused. Read from the run's folder: the
// shot list (shots.txt), the server's text log (match.rcl: the trainer's and the keeper's
// commands, the referee's calls) and game log (match.rcg: positions, states, play modes,
// parameters).
class ShotTestReport
{
public:
    enum class Outcome
    {
        Goal,
        Catch,
        // The keeper touched the ball (a kick or tackle the server carried out, a collision)
        // and it did not go in; refused commands are no touch.
        Deflection,
        // Out of the field without the keeper's touch.
        Wide,
        // Neither in nor out by the end of the flight, untouched (a soft shot that stopped).
        Short
    };
    static const char* name(Outcome outcome);

    struct ShotResult
    {
        Shot shot;
        // The cycle in which the trainer shot (the game log's state before the shot's first
        // step); -1 when the run did not reach this shot.
        int cycle = -1;
        Outcome outcome = Outcome::Short;
        // The referee's call that ended the shot ("goal_r"), empty when none.
        std::string call;
        // The referee called a back pass on us after the shot: the keeper caught a ball
        // that our side (the keeper itself too) kicked last. The catch is then a free kick
        // for the opponents.
        bool backPass = false;
        // Where the game log shows the keeper in the shot's cycle, or where the trainer put it
        // as it shot.
        bool keeperSeen = false;
        double keeperX = 0.0;
        double keeperY = 0.0;
        double keeperBody = 0.0;
        // The keeper's body relative to its direction to the ball at the shot, degrees in
        // [-180, 180): 0 faces the ball.
        double facing = 0.0;
        // The keeper stood between the ball and the goal (see betweenBallAndGoal).
        bool between = false;
    };
    struct CatchCommand
    {
        int cycle = 0;
        // Relative to the body, degrees, as sent.
        double direction = 0.0;
        // The referee called goalie_catch_ball_l right after it.
        bool held = false;
        // What the server's rule says of it, from the game log's positions of that cycle;
        // empty when the game log has no such cycle.
        std::optional<CatchRule::Verdict> verdict;
        double ballDistance = 0.0;
        // Some direction within the limits would have held the ball.
        bool reachable = false;
    };

    // Reads a run's folder; empty with `error` set when a file is missing or does not fit.
    static std::optional<ShotTestReport> load(const std::string& folder, std::string& error);
    // The same from the logs themselves.
    static std::optional<ShotTestReport> read(std::istream& gameLog, std::istream& textLog, std::vector<Shot> shots,
                                              std::string& error);

    const std::vector<ShotResult>& results() const { return shots; }
    const std::vector<CatchCommand>& catches() const { return catchCommands; }
    // How many of the shots the run reached.
    int shotsTaken() const;

    // The report; with `baseline` (a run without a keeper over the same shots) the save rate
    // on the shots that went in there.
    void print(std::ostream& out, const ShotTestReport* baseline) const;
    // Whether `other` shot the same list, so that it can serve as the baseline.
    bool sameShots(const ShotTestReport& other) const;

    // The body direction `body` (global, degrees) relative to the direction from (x, y) to the
    // ball at (ballX, ballY), in [-180, 180).
    static double facingBall(double x, double y, double body, double ballX, double ballY);
    // Whether (x, y) lies between the ball and our (left) goal: inside the triangle of the
    // ball and the two posts, a keeper on the goal line (up to GOAL_LINE_MARGIN behind it)
    // included.
    static bool betweenBallAndGoal(double x, double y, double ballX, double ballY);
    static constexpr double GOAL_LINE_MARGIN = 0.5;
    // A keeper faces the ball when its body is at most this far off the ball's direction.
    static constexpr double FACING_LIMIT = 45.0;

    // Distance bands of the report, metres from the goal's centre: [edge i, edge i+1).
    static constexpr double BAND_EDGES[] = {10.0, 14.0, 18.0, 22.0, 28.0};

private:
    std::vector<ShotResult> shots;
    std::vector<CatchCommand> catchCommands;
    std::string folder;
    std::string mode;
    // The run's still steps as its run file gives them; empty when it does not.
    std::string still;
};

#endif
