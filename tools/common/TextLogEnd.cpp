/*
 * Folds log lines into two cycle numbers, from which shortfall words its verdict.
 */
#include "tools/common/TextLogEnd.h"

void TextLogEnd::add(const TextLogLine& line)
{
    lastCycle = line.cycle;
    // Only the first time_over counts; later lines still move lastCycle.
    if (timeOverCycle < 0 && line.kind == TextLogLine::Kind::Referee && line.text == "time_over")
        timeOverCycle = line.cycle;
}

std::string TextLogEnd::shortfall() const
{
    if (empty())
        return "holds no line of a server's text log";
    if (!hasTimeOver())
        return "ends at cycle " + std::to_string(lastCycle) + " without time_over";
    return "";
}
