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
    return count && (*count < 0 || *count > GameLogSummary::MAX_COUNT);
}

} // namespace

std::optional<GameLogSummary> GameLogSummary::read(std::istream& in)
{
    std::optional<GameLogSummary> summary;
    BoundedLineReader reader(in);
    std::string_view line;
    while (reader.next(line))
    {
        if (line.substr(0, 6) != "(team ")
            continue;
        const std::unique_ptr<SExpression> team = SExpression::parse(line);
        if (!team)
            continue;
        const SExpAtomic* left = team->atomAt(2);
        const SExpAtomic* right = team->atomAt(3);
        const std::optional<int> leftScore = team->intAt(4);
        const std::optional<int> rightScore = team->intAt(5);
        const std::optional<int> kicks[4] = {team->intAt(6), team->intAt(7), team->intAt(8), team->intAt(9)};
        if (left == nullptr || right == nullptr || !leftScore || !rightScore || isDamagedCount(leftScore)
            || isDamagedCount(rightScore) || std::any_of(std::begin(kicks), std::end(kicks), isDamagedCount))
            continue;
        summary = GameLogSummary{std::string(left->asString()), std::string(right->asString()), *leftScore, *rightScore,
                                 std::nullopt};
        if (kicks[0] && kicks[1] && kicks[2] && kicks[3])
            summary->penalties = std::array<Penalties, 2>{Penalties{*kicks[0], *kicks[1]}, Penalties{*kicks[2], *kicks[3]}};
    }
    return summary;
}
