#ifndef TOOLS_GAMELOGSUMMARY_H
#define TOOLS_GAMELOGSUMMARY_H

#include <array>
#include <istream>
#include <optional>
#include <string>

// What the match report takes from the server's game log (match.rcg): the teams' names
// and the score, from its last "(team CYCLE LEFT RIGHT SCORE_L SCORE_R)" line, which after
// penalty kicks also counts them ("PEN_SCORE_L PEN_MISS_L PEN_SCORE_R PEN_MISS_R").
struct GameLogSummary
{
    // Largest count of goals or penalty kicks a team line may hold: far beyond any match.
    static constexpr int MAX_COUNT = 99999;

    // The last sound team line. A team line that cannot be read, or with a count below 0 or
    // above MAX_COUNT, is damaged: it is passed over, and the first one is kept in
    // `damagedLine`. Empty when no team line is sound, with `error` saying whether the log
    // holds none or only damaged ones.
    static std::optional<GameLogSummary> read(std::istream& in, std::string& error);

    // Penalty kicks of one side: scored and missed.
    struct Penalties
    {
        int scored = 0;
        int missed = 0;
    };

    std::string leftName;
    std::string rightName;
    int leftScore = 0;
    int rightScore = 0;
    // Set when the team line counts penalty kicks.
    std::optional<std::array<Penalties, 2>> penalties;
    // "line N: (team ...)" of the first damaged team line (cut to a bound); empty when none.
    std::string damagedLine;
};

#endif
