#ifndef TOOLS_SHOTGAMELOG_H
#define TOOLS_SHOTGAMELOG_H

#include <istream>
#include <map>
#include <vector>

#include "tools/CatchRule.h"

// What the goalkeeper's shot test takes from the server's game log (match.rcg): the catch
// parameters (server_param, player_type lines) and per cycle the ball and our goalkeeper
// (left player 1).
class ShotGameLog
{
public:
    // Bits of a player's state in the game log that mean it touched the ball: a kick, a
    // catch, a tackle, or a collision with the ball.
    static constexpr unsigned int KICK = 0x2;
    static constexpr unsigned int GOALIE = 0x8;
    static constexpr unsigned int CATCH = 0x10;
    static constexpr unsigned int BALL_TO_PLAYER = 0x40;
    static constexpr unsigned int PLAYER_TO_BALL = 0x80;
    static constexpr unsigned int BALL_COLLIDE = 0x400;
    static constexpr unsigned int TACKLE = 0x1000;
    static constexpr unsigned int TOUCH = KICK | CATCH | BALL_TO_PLAYER | PLAYER_TO_BALL | BALL_COLLIDE | TACKLE;

    struct Step
    {
        int cycle = 0;
        double ballX = 0.0;
        double ballY = 0.0;
        // Our goalkeeper; `keeper` is false when the log shows none (not connected).
        bool keeper = false;
        int type = 0;
        unsigned int state = 0;
        double x = 0.0;
        double y = 0.0;
        double body = 0.0;
    };
    // Reads the whole log; lines it cannot read are passed over.
    void read(std::istream& in);

    const CatchRule& catchRule() const { return rule; }
    // The catchable_area_l_stretch of a player type; 1 for a type the log did not list.
    double stretch(int type) const;
    // The last step the log shows for a cycle (after a goal several steps share one), or
    // null.
    const Step* step(int cycle) const;
    const std::vector<Step>& steps() const { return allSteps; }

private:
    CatchRule rule;
    std::map<int, double> stretches;
    std::vector<Step> allSteps;
    // Index in allSteps of each cycle's last step.
    std::map<int, std::size_t> byCycle;
};

#endif
