#ifndef TOOLS_CATCHCHANCES_H
#define TOOLS_CATCHCHANCES_H

#include <array>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/shots/CatchRule.h"

class SExpression;

// Each goalkeeper's legal catch chances in a match and what it did with them, read from the
// server's game log (match.rcg: parameters, play modes, team names, and per step the ball and
// every player). A chance is a cycle of play_on in which the ball lies well inside the
// keeper's penalty area and near it, the other side (or both sides in one step) touched it
// last, and no ban forbids a catch; the keeper lets it pass when it sends no catch then.
class CatchChances
{
public:
    enum class Side
    {
        Left,
        Right
    };

    // The ball must lie this far inside the penalty area, metres.
    static constexpr double AREA_MARGIN = 0.5;
    // And at most this far from the keeper, centre to centre, metres.
    static constexpr double NEAR_KEEPER = 1.2;

    // A maximal run of consecutive chance cycles.
    struct Chance
    {
        int first = 0;
        int last = 0;
        // The last touch in the run's first cycle: both sides rather than the other side.
        bool bothTouched = false;
        // The smallest distance of the ball from the keeper in the run, metres.
        double distance = 0.0;
        // In some cycle of the run a catch direction within the limits held the ball.
        bool inBox = false;
        // The keeper sent no catch in the run nor in the cycle after it.
        bool letPass = false;
    };
    struct SideReport
    {
        std::vector<Chance> chances;
        // The keeper's catch commands sent in play_on, refused ones too.
        int catchesSent = 0;
        // Catches held: changes of the play mode to goalie_catch_ball_<side>, or straight to
        // the side's free kick by a catch the keeper held.
        int goalieCatchBall = 0;
        // Changes of the play mode to back_pass_<side>: the keeper caught a ball its own side
        // touched last.
        int backPass = 0;
    };

    // Reads the whole log; empty with `error` set when it holds no readable show line. Lines
    // it cannot read are passed over whole, and so is a show whose cycle goes back.
    static std::optional<CatchChances> read(std::istream& in, std::string& error);

    const SideReport& report(Side side) const { return sides[index(side)].report; }
    // The team's name from the log's team line; empty when it has none.
    const std::string& team(Side side) const { return teams[index(side)]; }
    // The side's summary line and a line per chance let pass.
    void print(std::ostream& out, Side side) const;

private:
    static constexpr int MAX_UNUM = 11;

    // Who touched the ball last for the referee; None after every stop of play.
    enum class Touch
    {
        None,
        Left,
        Right,
        Both
    };

    // One player as a show line gives it; state 0 is a player not in the game.
    struct Player
    {
        int type = 0;
        unsigned int state = 0;
        double x = 0.0;
        double y = 0.0;
        double body = 0.0;
    };
    using Team = std::array<Player, MAX_UNUM + 1>;
    struct Show
    {
        int cycle = 0;
        double ballX = 0.0;
        double ballY = 0.0;
        // Indexed by uniform number; element 0 is unused.
        std::array<Team, 2> players;
    };
    // A chance cycle, before the cycles are grouped into runs.
    struct Moment
    {
        int cycle = 0;
        bool bothTouched = false;
        double distance = 0.0;
        bool inBox = false;
    };
    struct SideState
    {
        SideReport report;
        std::vector<Moment> moments;
        // Cycles in which the keeper sent a catch, in play or not, in the order of the log.
        std::vector<int> catchCycles;
        // The cycle of the last catch that started a ban.
        std::optional<int> banStart;
    };

    static int index(Side side) { return side == Side::Left ? 0 : 1; }
    static std::optional<Show> readShow(const SExpression& line);
    // The side's goalkeeper in a show, or null when none is in the game.
    static const Player* keeperOf(const Team& team);
    void readParameters(const SExpression& line);
    void readPlayMode(const SExpression& line);
    // The step that led to `show`: its catch commands, its touches, and (in the first show
    // of a cycle) the chances.
    void apply(const Show& show);
    void noteCatch(Side side, const Show& show);
    void updateLastTouch(const Show& show);
    void judgeCycle(Side side, const Show& show);
    static void groupChances(SideState& side);
    double stretch(int type) const;

    CatchRule rule;
    double penaltyAreaLength = 16.5;
    double penaltyAreaWidth = 40.32;
    std::map<int, double> stretches;
    std::array<std::string, 2> teams;
    std::array<SideState, 2> sides;

    // The play mode in force at the next show, as the lines before it set it.
    std::string playMode;
    bool playOn = false;
    Touch lastTouch = Touch::None;
    // The last show read, and whether play was on at it: a catch seen in a show was sent in
    // the cycle of the show before.
    std::optional<Show> previous;
    bool previousPlayOn = false;
};

#endif
