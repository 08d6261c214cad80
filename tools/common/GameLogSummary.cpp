/*
 * Scans the log once and lets each sound team line replace the summary before it, so the last one
 * wins. Damaged team lines leave that summary alone; the first is remembered and ends up either in
 * the result or, when no line was sound, in the error text.
 */
#include "tools/common/GameLogSummary.h"

#include <algorithm>
#include <memory>

#include "foundation/SExpression.h"
#include "tools/common/BoundedLineReader.h"

namespace
{

// A count of a team line (goals or penalty kicks) that only a damaged log holds: negative,
// or beyond any match, where the report's sums would overflow.
bool isDamagedCount(const std::optional<int>& count)
{
    // A missing count passes here, since the penalty fields are optional; read checks separately
    // that both scores exist.
    return count && (*count < 0 || *count > GameLogSummary::MAX_COUNT);
}

} // namespace

std::optional<GameLogSummary> GameLogSummary::read(std::istream& in, std::string& error)
{
    // Enough of a damaged line to find it in the file.
    constexpr std::size_t SHOWN = 80;
    std::optional<GameLogSummary> summary;
    std::string damaged;
    BoundedLineReader reader(in);
    std::string_view line;
    int lineNumber = 0;
    while (reader.next(line))
    {
        ++lineNumber;
        if (line.substr(0, 6) != "(team ")
            continue;
        // Item 0 is the word "team": in "(team 6000 A B 2 1)" the names are items 2 and 3, the
        // scores 4 and 5.
        const std::unique_ptr<SExpression> team = SExpression::parse(line);
        const SExpAtomic* left = team ? team->atomAt(2) : nullptr;
        const SExpAtomic* right = team ? team->atomAt(3) : nullptr;
        const std::optional<int> leftScore = team ? team->intAt(4) : std::nullopt;
        const std::optional<int> rightScore = team ? team->intAt(5) : std::nullopt;
        std::optional<int> kicks[4];
        for (int i = 0; team && i < 4; ++i)
            kicks[i] = team->intAt(6 + i);
        if (left == nullptr || right == nullptr || !leftScore || !rightScore || isDamagedCount(leftScore)
            || isDamagedCount(rightScore) || std::any_of(std::begin(kicks), std::end(kicks), isDamagedCount))
        {
            if (damaged.empty())
                damaged = "line " + std::to_string(lineNumber) + ": "
                          + std::string(line.substr(0, SHOWN)) + (line.size() > SHOWN ? "..." : "");
            continue;
        }
        // The names are copied because the parsed tree ends with this pass. Building a new summary
        // also drops penalties taken from an earlier line.
        summary = GameLogSummary{std::string(left->asString()), std::string(right->asString()), *leftScore, *rightScore,
                                 std::nullopt, ""};
        // Penalties need all four counts; with fewer, the line still gives its score.
        if (kicks[0] && kicks[1] && kicks[2] && kicks[3])
            summary->penalties = std::array<Penalties, 2>{Penalties{*kicks[0], *kicks[1]}, Penalties{*kicks[2], *kicks[3]}};
    }
    if (!summary)
    {
        error = damaged.empty() ? "no team line \"(team ...)\" in the game log"
                                : "the game log's team line is damaged (" + damaged + ")";
        return std::nullopt;
    }
    summary->damagedLine = damaged;
    return summary;
}
