/*
 * Rebuilds a shoot-out from the referee calls of a text log. load() opens the log and read()
 * passes its parsed lines to add(), which keeps a list of rounds and the index of the one under
 * way: a setup call opens a round, a score or miss of the same side closes it. Totals are not kept
 * while reading; figures() sums the rounds on request, and the print functions lay such sums out
 * as a table.
 */
#include "tools/shootout/ShootOut.h"

#include <fstream>

#include "tools/common/BoundedLineReader.h"
#include "tools/common/ReportColumn.h"

namespace
{

// The side letter after `prefix` ("penalty_setup_" + "l"): LEFT, RIGHT, or -1 when the call
// is not `prefix` with a side.
int sideAfter(std::string_view call, std::string_view prefix)
{
    // The length must match exactly, so a call with anything behind the side letter is refused.
    if (call.size() != prefix.size() + 1 || call.substr(0, prefix.size()) != prefix)
        return -1;
    return call.back() == 'l' ? ShootOut::LEFT : call.back() == 'r' ? ShootOut::RIGHT : -1;
}

// A table cell (ReportColumn::pad).
constexpr auto column = &ReportColumn::pad;

} // namespace

ShootOut::Figures& ShootOut::Figures::operator+=(const Figures& other)
{
    // Sums over matches are built with this, so a field added to Figures has to be added here too.
    rounds += other.rounds;
    taken += other.taken;
    scored += other.scored;
    missed += other.missed;
    notTaken += other.notTaken;
    foulsKicking += other.foulsKicking;
    foulsDefending += other.foulsDefending;
    return *this;
}

std::optional<ShootOut> ShootOut::load(const std::string& folder, std::string& error)
{
    const std::string path = folder + "/match.rcl";
    std::ifstream textLog(path);
    if (!textLog)
    {
        error = "cannot read the text log " + path;
        return std::nullopt;
    }
    return read(textLog);
}

ShootOut ShootOut::read(std::istream& textLog)
{
    ShootOut shootOut;
    BoundedLineReader reader(textLog);
    std::string_view text;
    TextLogLine line;
    // Lines that TextLogLine cannot read are passed over, not treated as an error.
    while (reader.next(text))
        if (TextLogLine::read(text, line))
            shootOut.add(line);
    return shootOut;
}

void ShootOut::add(const TextLogLine& line)
{
    // Sees the line before the filter below, since the log's reach depends on more than referee
    // calls.
    logEnd.add(line);
    if (line.kind != TextLogLine::Kind::Referee)
        return;
    const std::string_view call = line.text;
    int side = -1;
    if ((side = sideAfter(call, "penalty_onfield_")) >= 0)
        goal = side;
    else if ((side = sideAfter(call, "penalty_setup_")) >= 0)
    {
        // The server repeats no setup call within a round; a new one starts the next round.
        Round round;
        round.side = side;
        round.setupCycle = line.cycle;
        allRounds.push_back(round);
        // An index, not a pointer, because push_back may move the rounds. If a round was still
        // open, it keeps the result Open.
        open = static_cast<int>(allRounds.size()) - 1;
    }
    else if ((side = sideAfter(call, "penalty_winner_")) >= 0)
        winnerSide = side;
    else if (open < 0)
        return;
    else if ((side = sideAfter(call, "penalty_taken_")) >= 0)
        allRounds[open].taken = allRounds[open].taken || side == allRounds[open].side;
    else if ((side = sideAfter(call, "penalty_foul_")) >= 0)
        ++(side == allRounds[open].side ? allRounds[open].kickerFouls : allRounds[open].defenderFouls);
    else if ((side = sideAfter(call, "penalty_score_")) >= 0 || (side = sideAfter(call, "penalty_miss_")) >= 0)
    {
        // A score or miss for the other side leaves the round open. Once closed, later kick and
        // foul calls are ignored until the next setup.
        if (side == allRounds[open].side)
        {
            // 14 is the length of "penalty_score_", which tells the two calls accepted above
            // apart.
            allRounds[open].result = call.substr(0, 14) == "penalty_score_" ? Result::Scored : Result::Missed;
            open = -1;
        }
    }
}

std::string ShootOut::goalName() const
{
    return goal == LEFT ? "left" : goal == RIGHT ? "right" : "none";
}

ShootOut::Figures ShootOut::figures(int side) const
{
    // The other team's rounds matter too, as this side defends in them. With one left round
    // holding a defender foul and one right round, figures(RIGHT) has rounds 1 and foulsDefending
    // 1.
    Figures figures;
    for (const Round& round : allRounds)
    {
        if (round.side == side)
        {
            ++figures.rounds;
            figures.taken += round.taken ? 1 : 0;
            figures.scored += round.result == Result::Scored ? 1 : 0;
            figures.missed += round.result == Result::Missed ? 1 : 0;
            // A round still open is not counted, as its kick may lie beyond the log's end. This
            // overlaps with scored and missed: a round scored without a kick counts in both.
            figures.notTaken += round.taken || round.result == Result::Open ? 0 : 1;
            figures.foulsKicking += round.kickerFouls;
        }
        else
            figures.foulsDefending += round.defenderFouls;
    }
    return figures;
}

void ShootOut::printHead(std::ostream& out, int labelWidth)
{
    // The widths here must equal those in printRow(), or heads and figures no longer line up.
    out << "  " << column("", -labelWidth) << column("rounds", 8) << column("taken", 7) << column("scored", 8)
        << column("missed", 8) << column("no kick", 9) << column("fouls kicking", 15)
        << column("fouls keeping", 15) << "\n";
}

void ShootOut::printRow(std::ostream& out, const std::string& label, int labelWidth, const Figures& figures)
{
    out << "  " << column(label, -labelWidth) << column(std::to_string(figures.rounds), 8)
        << column(std::to_string(figures.taken), 7) << column(std::to_string(figures.scored), 8)
        << column(std::to_string(figures.missed), 8) << column(std::to_string(figures.notTaken), 9)
        << column(std::to_string(figures.foulsKicking), 15) << column(std::to_string(figures.foulsDefending), 15)
        << "\n";
}
