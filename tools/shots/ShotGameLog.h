#ifndef TOOLS_SHOTGAMELOG_H
#define TOOLS_SHOTGAMELOG_H

#include <istream>
#include <map>
#include <vector>

#include "tools/shots/CatchRule.h"

// What the goalkeeper's shot test takes from the server's game log (match.rcg): the catch
// parameters (server_param, player_type lines) and per cycle the ball and our goalkeeper
// (left player 1).
class ShotGameLog
{
public:
    // Bits of a player's state in the game log (rcssserver 19), shown in the cycle after the
    // step that set them. A kick, catch or tackle command sets its bit also when the server
    // refuses it, together with its fault bit; a refused tackle shows the fault bit alone, a
    // tackle's bits stay while the player is frozen after it. A held catch shows the catch
    // bit without the fault; a collision with the ball shows BALL_TO_PLAYER and BALL_COLLIDE.
    static constexpr unsigned int KICK = 0x2;
    static constexpr unsigned int KICK_FAULT = 0x4;
    static constexpr unsigned int GOALIE = 0x8;
    static constexpr unsigned int CATCH = 0x10;
    static constexpr unsigned int CATCH_FAULT = 0x20;
    static constexpr unsigned int BALL_TO_PLAYER = 0x40;
    static constexpr unsigned int PLAYER_TO_BALL = 0x80;
    static constexpr unsigned int BALL_COLLIDE = 0x400;
    static constexpr unsigned int TACKLE = 0x1000;
    static constexpr unsigned int TACKLE_FAULT = 0x2000;
    // Whether a state means the player touched the ball: a kick, catch or tackle the server
    // carried out, or a collision.
    static bool touchedBall(unsigned int state);
    // Whether a state shows a command the server carried out: its bit without its fault bit.
    static bool carriedOut(unsigned int state, unsigned int command, unsigned int fault);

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
    // The first step the log shows for a cycle, or null: the state in which the server
    // carried out the commands sent in that cycle. After a call that stops the clock (a
    // goal, a back pass) several steps share the cycle; the later ones show the state after.
    const Step* step(int cycle) const;
    const std::vector<Step>& steps() const { return allSteps; }

private:
    CatchRule rule;
    std::map<int, double> stretches;
    std::vector<Step> allSteps;
    // Index in allSteps of each cycle's first step.
    std::map<int, std::size_t> byCycle;
};

#endif
