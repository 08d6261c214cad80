#include "tools/common/GameLogSummary.h"

#include <memory>

#include "foundation/SExpression.h"
#include "tools/common/BoundedLineReader.h"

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
        if (left == nullptr || right == nullptr || !leftScore || !rightScore)
            continue;
        summary = GameLogSummary{std::string(left->asString()), std::string(right->asString()), *leftScore, *rightScore,
                                 std::nullopt};
        const std::optional<int> kicks[4] = {team->intAt(6), team->intAt(7), team->intAt(8), team->intAt(9)};
        if (kicks[0] && kicks[1] && kicks[2] && kicks[3])
            summary->penalties = std::array<Penalties, 2>{Penalties{*kicks[0], *kicks[1]}, Penalties{*kicks[2], *kicks[3]}};
    }
    return summary;
}
