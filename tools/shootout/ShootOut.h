#ifndef TOOLS_SHOOTOUT_H
#define TOOLS_SHOOTOUT_H

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/common/TextLogEnd.h"
#include "tools/common/TextLogLine.h"

// The penalty shoot-out of one match, from the server's referee calls in its text log
// (match.rcl): the goal it was held at, and each round, a team's turn from
// "penalty_setup_X" to its "penalty_score_X" or "penalty_miss_X": whether the kick was
// taken ("penalty_taken_X"), how it ended, and the fouls called in it ("penalty_foul_Y": by
// the kicking team, a miss; by the defending team, a goal).
class ShootOut
{
public:
    // Index of a team: left 0, right 1 (the teams' sides in play, not the goal).
    static constexpr int LEFT = 0;
    static constexpr int RIGHT = 1;

    enum class Result
    {
        Scored,
        Missed,
        // The log ends before the round does.
        Open
    };

    struct Round
    {
        int side = LEFT;
        int setupCycle = 0;
        bool taken = false;
        Result result = Result::Open;
        // Fouls called in the round on the kicking team and on the defending team.
        int kickerFouls = 0;
        int defenderFouls = 0;
    };

    // One team's figures over its rounds.
    struct Figures
    {
        int rounds = 0;
        int taken = 0;
        int scored = 0;
        int missed = 0;
        // Rounds that ended without a kick.
        int notTaken = 0;
        // Fouls called on the team as the kicking team and as the defending team.
        int foulsKicking = 0;
        int foulsDefending = 0;

        Figures& operator+=(const Figures& other);
    };

    // Reads match.rcl in `folder`; empty, with `error` naming the file, when it cannot be read.
    static std::optional<ShootOut> load(const std::string& folder, std::string& error);
    static ShootOut read(std::istream& textLog);

    // Lines in the order of the log; only referee calls count.
    void add(const TextLogLine& line);
    // How far the log reaches: an empty or cut one leaves rounds out.
    const TextLogEnd& textLogEnd() const { return logEnd; }

    // Whether the log has a shoot-out ("penalty_onfield_X").
    bool held() const { return goal >= 0; }
    // The goal it was held at, LEFT (x = -52.5 in the server's frame) or RIGHT; -1 when none.
    int goalSide() const { return goal; }
    // "left" or "right", "none".
    std::string goalName() const;
    const std::vector<Round>& rounds() const { return allRounds; }
    Figures figures(int side) const;
    // The side of "penalty_winner_X", -1 when none was called.
    int winner() const { return winnerSide; }

    // The figures' column heads and one row, aligned for `print` and a summary over matches.
    static void printHead(std::ostream& out, int labelWidth);
    static void printRow(std::ostream& out, const std::string& label, int labelWidth, const Figures& figures);

private:
    TextLogEnd logEnd;
    int goal = -1;
    int winnerSide = -1;
    std::vector<Round> allRounds;
    // The round under way: an index into allRounds, -1 between rounds.
    int open = -1;
};

#endif
