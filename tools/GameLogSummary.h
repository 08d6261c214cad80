#ifndef TOOLS_GAMELOGSUMMARY_H
#define TOOLS_GAMELOGSUMMARY_H

#include <istream>
#include <optional>
#include <string>

// What the match report takes from the server's game log (match.rcg): the teams' names
// and the score, from its last "(team CYCLE LEFT RIGHT SCORE_L SCORE_R)" line.
struct GameLogSummary
{
    // Empty when the log holds no readable team line.
    static std::optional<GameLogSummary> read(std::istream& in);

    std::string leftName;
    std::string rightName;
    int leftScore = 0;
    int rightScore = 0;
};

#endif
