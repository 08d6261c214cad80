/*
 * Builds the match report from the game log, the text log and an optional process list, and
 * derives from it a printed table, a list of damage and a list of failed checks. load opens the
 * files and hands the streams to read, which summarises the game log first because the tally needs
 * the team names from it. The text log is then passed over once, feeding the tally, the trainer's
 * actions and the end-of-log state together. print and failedChecks both call damage and share the
 * same helpers, so the table and the checks rest on the same figures.
 */
#include "tools/match/MatchReport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>

#include "tools/common/BoundedLineReader.h"
#include "tools/common/ReportColumn.h"
#include "tools/common/TextLogLine.h"

namespace
{

// A share of 1 as a percentage with one decimal.
std::string percent(double share)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", share * 100.0);
    return text;
}

std::string fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A table cell (ReportColumn::pad).
constexpr auto column = &ReportColumn::pad;

// Removes one outer pair of quotes. The size test keeps a text that is a single quote mark from
// being taken as both the opening and the closing one.
std::string unquoted(const std::string& text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

// "signal 11 (Segmentation fault)" for "signal 11"; other texts as they are.
std::string endText(const std::string& ended)
{
    int number = 0;
    // The conversion count is 1 only when a number followed "signal ", so "exit 1" and "unknown"
    // pass through unchanged. Only numbers from 1 to 64 are looked up by strsignal.
    if (std::sscanf(ended.c_str(), "signal %d", &number) == 1 && number > 0 && number < 65)
        return ended + " (" + strsignal(number) + ")";
    return ended;
}

bool isPlayerRole(const std::string& role)
{
    return role == "player" || role == "goalie";
}

} // namespace

// Inside each initializer's parentheses the name means the parameter, not the member of the same
// name, so the arguments are moved into the members.
MatchReport::MatchReport(GameLogSummary game, MatchTally counts, MatchProcesses processes)
    : game(std::move(game)), counts(std::move(counts)), processes(std::move(processes))
{
}

// Both logs must open, and a failure names the first one that did not. The process list may be
// absent, but a list that opens and cannot be parsed fails the whole load.
std::optional<MatchReport> MatchReport::load(const std::string& folder, std::string& error)
{
    const std::string gamePath = folder + "/match.rcg";
    const std::string textPath = folder + "/match.rcl";
    std::ifstream gameLog(gamePath);
    if (!gameLog)
    {
        error = "cannot read the game log " + gamePath;
        return std::nullopt;
    }
    std::ifstream textLog(textPath);
    if (!textLog)
    {
        error = "cannot read the text log " + textPath;
        return std::nullopt;
    }
    const std::string listPath = folder + "/processes";
    std::ifstream list(listPath);
    MatchProcesses processes;
    if (list)
    {
        std::string why;
        if (!processes.read(list, why))
        {
            error = listPath + ": " + why;
            return std::nullopt;
        }
        processes.readOutputs(folder);
    }
    std::optional<MatchReport> report = read(gameLog, textLog, list ? &processes : nullptr, error);
    // A read error (a folder in a log's place) ends a log early, marked bad.
    if (gameLog.bad() || textLog.bad())
    {
        error = "cannot read the " + (gameLog.bad() ? "game log " + gamePath : "text log " + textPath);
        return std::nullopt;
    }
    if (!report)
        error = gamePath + ": " + error;
    return report;
}

std::optional<MatchReport> MatchReport::read(std::istream& gameLog, std::istream& textLog, const MatchProcesses* processes,
                                             std::string& error)
{
    // On failure `error` holds only the reason; load puts the path in front of it.
    std::optional<GameLogSummary> game = GameLogSummary::read(gameLog, error);
    if (!game)
        return std::nullopt;
    MatchTally counts(game->leftName, game->rightName);
    TrainerActions trainer;
    TextLogEnd end;
    BoundedLineReader reader(textLog);
    std::string_view text;
    TextLogLine line;
    while (reader.next(text))
    {
        // Lines of neither known form are skipped without an error, so an unfamiliar line does not
        // cost the rest of the log.
        if (!TextLogLine::read(text, line))
            continue;
        counts.add(line);
        trainer.add(line);
        end.add(line);
    }
    // Called once, after the last line has been added and before the tally is moved into the
    // report.
    counts.finish();
    // A trainer's moves are looked up in the game log, read again from its start.
    if (!trainer.empty())
    {
        // The first pass may have left the stream at its end with its fail state set, and seekg
        // does nothing on a failed stream, so the state is cleared first. The game log must
        // therefore be seekable when there are trainer actions.
        gameLog.clear();
        gameLog.seekg(0);
        trainer.readGameLog(gameLog);
    }
    // The process list is copied, so the caller keeps its own. A null list becomes a default one
    // with no records, which is why hasProcessList is kept separately: it tells "no list" from "an
    // empty list".
    MatchReport report(std::move(*game), std::move(counts), processes ? *processes : MatchProcesses());
    report.trainer = std::move(trainer);
    report.textLogEnd = end;
    report.hasProcessList = processes != nullptr;
    return report;
}

double MatchReport::shareWithoutBody(int side) const
{
    long none = 0;
    long all = 0;
    const MatchTally::Team& team = counts.team(side);
    // The counts are summed before dividing, so a player with more play_on cycles weighs more than
    // one who had few. With none 3, one 96 and more 1 the share is 3 / 100 = 0.03.
    for (const MatchTally::BodyCommands& player : team.players)
    {
        none += player.none;
        all += player.none + player.one + player.more;
    }
    // A team without counted cycles gives 0 and so passes the share check; missing players are
    // caught by the head count in failedChecks instead.
    return all > 0 ? static_cast<double>(none) / static_cast<double>(all) : 0.0;
}

int MatchReport::playCycles() const
{
    // Without time_over the log does not hold every cycle the CPU was spent in.
    if (counts.firstPlayOnCycle() < 0 || counts.timeOverCycle() < 0)
        return 0;
    // A first play_on in cycle 1 and time_over in cycle 6000 give 5999 cycles. The callers treat 0
    // as "not known" and must not divide by it.
    return counts.timeOverCycle() - counts.firstPlayOnCycle();
}

std::vector<std::string> MatchReport::damage() const
{
    std::vector<std::string> found;
    if (!game.damagedLine.empty())
        found.push_back("the game log holds a damaged team line (" + game.damagedLine
                        + "); the score is the last sound one's");
    // A runner that played the match to its end (the trainer's run names no halves) saw
    // time_over in the text log as it was written.
    const bool playedOut = hasProcessList && processes.aborted.empty() && processes.halfCycles > 0;
    // An empty text log counts as damage when the match was played out or when there is no list to
    // say otherwise; after an aborted match or a trainer's run it is accepted. A log with content
    // but no time_over is named here only if the runner played the match out.
    if (textLogEnd.empty() && (playedOut || !hasProcessList))
        found.push_back("the text log " + textLogEnd.shortfall());
    else if (!textLogEnd.hasTimeOver() && playedOut)
        found.push_back("the text log " + textLogEnd.shortfall() + ", though the match was played to its end: it is cut");
    for (const ProcessRecord& process : processes.processes)
    {
        // Both samples must be present to be compared, and equal ones are accepted. print uses the
        // same comparison to leave such a process out of the CPU table.
        if (process.cpuTicksAtPlayOn && process.cpuTicksAtEnd && *process.cpuTicksAtEnd < *process.cpuTicksAtPlayOn)
            found.push_back(processLabel(process) + ": CPU ticks at the end (" + std::to_string(*process.cpuTicksAtEnd)
                            + ") below those at play_on (" + std::to_string(*process.cpuTicksAtPlayOn) + ")");
    }
    return found;
}

// The role is looked at before the number, so a coach is labelled "NAME (TEAM coach)" even if a
// number is set; a process with neither shows just its team.
std::string MatchReport::processLabel(const ProcessRecord& process) const
{
    std::string label = process.name + " (" + process.team;
    if (process.role == "coach")
        label += " coach";
    else if (process.number > 0)
        label += " " + std::to_string(process.number);
    return label + ")";
}

// Commands count as well as the name, so a side whose name reads "null" is still a team once a
// player or its coach has been seen.
bool MatchReport::hasTeam(int side) const
{
    const MatchTally::Team& team = counts.team(side);
    return (side == 0 ? game.leftName : game.rightName) != "null" || team.coachSeen
           || std::any_of(team.playerSeen.begin(), team.playerSeen.end(), [](bool seen) { return seen; });
}

std::string MatchReport::headline() const
{
    const std::string score = std::to_string(game.leftScore) + " - " + std::to_string(game.rightScore);
    // With a side empty the line ends here, so penalties are not mentioned for a match with one
    // team.
    if (!hasTeam(0) || !hasTeam(1))
    {
        const int present = hasTeam(0) ? 0 : 1;
        return "Match " + (present == 0 ? game.leftName : game.rightName) + " " + score + ", no team on the "
               + (present == 0 ? "right" : "left");
    }
    std::string line =
        "Match " + game.leftName + " " + score + " " + game.rightName + " (" + game.leftName + " on the left)";
    if (game.penalties)
    {
        const std::array<GameLogSummary::Penalties, 2>& kicks = *game.penalties;
        // Kicks are goals plus misses: 4 scored and 1 missed against 3 and 2 reads "4 - 3 in 5 and
        // 5 kicks".
        line += "; penalty shoot-out " + std::to_string(kicks[0].scored) + " - " + std::to_string(kicks[1].scored)
                + " in " + std::to_string(kicks[0].scored + kicks[0].missed) + " and "
                + std::to_string(kicks[1].scored + kicks[1].missed) + " kicks, ";
        // The winner is taken from the referee's calls in the text log, not worked out from the
        // kicks, so "no winner called" can appear beside unequal goals. Index 0 is the left team
        // and 1 the right.
        const auto winner = counts.refereeCalls().find("penalty_winner");
        if (winner != counts.refereeCalls().end() && winner->second[0] > 0)
            line += "won by " + game.leftName;
        else if (winner != counts.refereeCalls().end() && winner->second[1] > 0)
            line += "won by " + game.rightName;
        else if (counts.refereeCalls().count("penalty_draw") != 0)
            line += "drawn";
        else
            line += "no winner called";
    }
    return line;
}

void MatchReport::print(std::ostream& out) const
{
    // These names serve as table headings and are also compared with each process's team further
    // down, so they must stay the plain team names for a side that played.
    const std::string names[2] = {hasTeam(0) ? game.leftName : "no team", hasTeam(1) ? game.rightName : "no team"};
    out << headline() << "\n";
    if (!processes.aborted.empty())
        out << "NOT played to its end: " << unquoted(processes.aborted) << "\n";
    for (const std::string& text : damage())
        out << "DAMAGED: " << text << "\n";
    // An empty log has no cycles to show. Otherwise a play_on that was never seen, held as a
    // negative cycle, is shown as 0, and without time_over the last cycle in the log stands for
    // the end.
    if (textLogEnd.empty())
        out << "Play: none (the text log " << textLogEnd.shortfall() << ")\n";
    else
        out << "Play from cycle " << std::max(counts.firstPlayOnCycle(), 0) << " to "
            << (counts.timeOverCycle() >= 0 ? std::to_string(counts.timeOverCycle()) + " (time_over)"
                                            : std::to_string(counts.lastCycle()) + " (no time_over)")
            << "\n";
    if (!trainer.empty())
        trainer.print(out);

    // The title's 13 characters and the 21 of padding make 34, the same as the two-space indent
    // and the 32-wide first column of the rows below; change them together.
    out << "\nReferee calls" << column("", 21) << column(names[0], 17) << column(names[1], 17) << column("neither", 9)
        << "\n";
    for (const auto& [kind, byTeam] : counts.refereeCalls())
    {
        out << "  " << column(kind, -32);
        // The third count, index 2, belongs to calls for neither team and has the narrower column.
        for (int side = 0; side < 3; ++side)
            out << column(byTeam[side] > 0 ? std::to_string(byTeam[side]) : "-", side == 2 ? 9 : 17);
        out << "\n";
    }

    out << "\nSet plays: taken by a kick / dropped (drop_ball) / ended otherwise; mean cycles until taken\n";
    out << "  " << column("", -20);
    // Each team's heading is 26 wide because the four columns under it add up to that: 6 + 8 + 6 +
    // 6.
    for (int side = 0; side < 2; ++side)
        out << "  " << column(names[side], -26);
    out << "\n  " << column("", -20);
    for (int side = 0; side < 2; ++side)
        out << "  " << column("taken", 6) << column("dropped", 8) << column("other", 6) << column("mean", 6);
    out << "\n";
    for (int kind = 0; kind < MatchTally::SET_PLAY_KINDS; ++kind)
    {
        out << "  " << column(MatchTally::setPlayName(kind), -20);
        for (int side = 0; side < 2; ++side)
        {
            const MatchTally::SetPlays& plays = counts.team(side).setPlays[kind];
            // Only set plays that were taken enter the mean, so 45 cycles over 6 taken give "7.5";
            // with none taken a dash avoids dividing by zero.
            const std::string mean =
                plays.taken > 0 ? fixed(static_cast<double>(plays.takenCycles) / plays.taken, 1) : "-";
            out << "  " << column(std::to_string(plays.taken), 6) << column(std::to_string(plays.dropped), 8)
                << column(std::to_string(plays.other), 6) << column(mean, 6);
        }
        out << "\n";
    }

    out << "\nBody commands (turn, dash, kick, tackle, catch, move) in each player's play_on cycles\n";
    out << "  " << column("player", -20) << column("none", 7) << column("one", 7) << column("more", 7) << "\n";
    for (int side = 0; side < 2; ++side)
    {
        const MatchTally::Team& team = counts.team(side);
        // Uniform numbers index the arrays directly, so counting starts at 1 and slot 0 is passed
        // over.
        for (int number = 1; number <= 11; ++number)
        {
            // A player who was never seen gets no row, which keeps him apart from one who was seen
            // but has zero counts.
            if (!team.playerSeen[number])
                continue;
            const MatchTally::BodyCommands& player = team.players[number];
            out << "  " << column(names[side] + " " + std::to_string(number), -20) << column(std::to_string(player.none), 7)
                << column(std::to_string(player.one), 7) << column(std::to_string(player.more), 7) << "\n";
        }
    }
    for (int side = 0; side < 2; ++side)
    {
        if (!hasTeam(side))
            continue;
        const MatchTally::Team& team = counts.team(side);
        out << "  " << names[side] << ": none in " << percent(shareWithoutBody(side))
            << " of its players' play_on cycles; back-to-back turns over 45 degrees in opposite directions: "
            << team.oppositeTurns << "; backward dashes: " << team.backwardDashes
            << "; cycles of any mode with more than one: " << team.moreInAnyMode << "\n";
    }

    // All the sections after this point draw on process records, so the report stops here instead
    // of printing "none" for things nobody recorded.
    if (!hasProcessList)
    {
        out << "\n(No process list: the server's replies, CPU and early ends are not known.)\n";
        return;
    }

    out << "\nServer error and warning replies received\n";
    bool anyReply = false;
    for (const ProcessRecord& process : processes.processes)
    {
        for (const auto& [kind, number] : process.serverReplies)
        {
            out << "  " << column(processLabel(process), -28) << column(kind, -44) << column(std::to_string(number), 6)
                << "\n";
            anyReply = true;
        }
    }
    if (!anyReply)
        out << "  none\n";
    // A team started by a command writes its outputs its own way: its replies are not known.
    for (int side = 0; side < 2; ++side)
    {
        // The role "process" marks a team started by a command. One record of the team with
        // another role is enough for its replies to count as known.
        const bool ours = std::any_of(processes.processes.begin(), processes.processes.end(), [&](const ProcessRecord& p) {
            return p.team == names[side] && p.role != "process";
        });
        if (!ours && hasTeam(side))
            out << "  " << names[side] << ": not known (only this project's players and coach write the replies they get)\n";
    }

    const int cycles = playCycles();
    if (cycles <= 0)
        out << "\nCPU milliseconds per cycle during play: not known (the text log has no "
            << (counts.firstPlayOnCycle() < 0 ? "play_on" : "time_over") << ")\n";
    else
        out << "\nCPU milliseconds per cycle during play (" << cycles << " cycles)\n  " << column("team", -16)
            << column("players mean", 13) << column("worst", 8) << "  " << column("", -22) << column("goalkeeper", 11)
            << column("coach", 8) << "\n";
    // The condition on `cycles` skips the whole table when the play time is unknown, which also
    // protects the division by it below.
    for (int side = 0; side < 2 && cycles > 0; ++side)
    {
        if (!hasTeam(side))
            continue;
        double sum = 0.0;
        int players = 0;
        // Starting below zero lets a process that used 0 ms still become the worst one, so a name
        // is set whenever `players` is above zero.
        double worst = -1.0;
        std::string worstName;
        std::string goalie = "-";
        std::string coach = "-";
        for (const ProcessRecord& process : processes.processes)
        {
            if (process.team != names[side] || !process.cpuTicksAtPlayOn || !process.cpuTicksAtEnd
                || *process.cpuTicksAtEnd < *process.cpuTicksAtPlayOn)
                continue;
            // Ticks become milliseconds and are then spread over the cycles: 12000 ticks at 100
            // per second are 120000 ms, which over 6000 cycles is 20 ms per cycle.
            const double ms = static_cast<double>(*process.cpuTicksAtEnd - *process.cpuTicksAtPlayOn) * 1000.0
                              / static_cast<double>(processes.clockTicksPerSecond) / cycles;
            // The goalkeeper and the coach have columns of their own and stay out of the players'
            // mean and worst. A "process" record counts as one entry in that mean, however many
            // players it may run.
            if (process.role == "goalie")
                goalie = fixed(ms, 2);
            else if (process.role == "coach")
                coach = fixed(ms, 2);
            else if (process.role == "player" || process.role == "process")
            {
                sum += ms;
                ++players;
                if (ms > worst)
                {
                    worst = ms;
                    worstName = process.name;
                }
            }
        }
        out << "  " << column(names[side], -16) << column(players > 0 ? fixed(sum / players, 2) : "-", 13)
            << column(players > 0 ? fixed(worst, 2) : "-", 8) << "  " << column(players > 0 ? "(" + worstName + ")" : "", -22)
            << column(goalie, 11) << column(coach, 8) << "\n";
    }

    out << "\nProcesses that ended before the match did\n";
    bool anyEnded = false;
    for (const ProcessRecord& process : processes.processes)
    {
        // An early end is listed whatever its status, so a process that left with "exit 0" during
        // the match appears too.
        if (process.endedEarly.empty())
            continue;
        out << "  " << processLabel(process) << ": " << endText(process.endedEarly) << "\n";
        anyEnded = true;
    }
    if (!anyEnded)
        out << "  none\n";

    bool anySanitizer = false;
    for (const ProcessRecord& process : processes.processes)
    {
        if (process.sanitizerReports == 0)
            continue;
        // The heading waits for the first process with a report, so without any the section is
        // absent, unlike the sections above that print "none".
        if (!anySanitizer)
            out << "\nSanitizer reports\n";
        out << "  " << processLabel(process) << ": " << process.sanitizerReports << "\n";
        anySanitizer = true;
    }
}

std::vector<std::string> MatchReport::failedChecks() const
{
    std::vector<std::string> failed;
    // Damage is listed first and does not stop the other checks, so one cause can give two
    // entries: a cut log is named here and again for its missing time_over.
    for (const std::string& text : damage())
        failed.push_back("damaged input: " + text);
    if (!hasProcessList)
        failed.push_back("no process list from the runner");
    if (!processes.aborted.empty())
        failed.push_back("the match was not played to its end: " + unquoted(processes.aborted));
    if (counts.timeOverCycle() < 0)
        failed.push_back("the text log has no time_over");
    const std::string names[2] = {game.leftName, game.rightName};
    long twoCommands = 0;
    for (int side = 0; side < 2; ++side)
    {
        const MatchTally::Team& team = counts.team(side);
        // Counting starts after slot 0, which is no player's number, so a full team gives exactly
        // 11.
        const long players = std::count(team.playerSeen.begin() + 1, team.playerSeen.end(), true);
        if (players < 11)
            failed.push_back(names[side] + ": " + std::to_string(players) + " of 11 players sent commands");
        if (!team.coachSeen)
            failed.push_back(names[side] + ": no online coach sent commands");
        // This total covers cycles of any mode, not only play_on, and both teams; it leads to a
        // single entry after the loop.
        twoCommands += team.moreInAnyMode;
        // The limit itself passes: 3 of 100 cycles is accepted and 4 of 100 fails.
        if (shareWithoutBody(side) > 0.03)
            failed.push_back(names[side] + ": no body command in " + percent(shareWithoutBody(side))
                             + " of its players' play_on cycles (at most 3 %)");
    }
    if (twoCommands > 0)
        failed.push_back("cycles in which a player sent more than one body command: " + std::to_string(twoCommands));
    for (const ProcessRecord& process : processes.processes)
    {
        // A process that ended early gets that entry alone, and its end after the match is not
        // looked at. With no early end, an empty `endedAfter` means nothing was recorded and is
        // not a failure, while anything but "exit 0" is, including "unknown".
        if (!process.endedEarly.empty())
            failed.push_back(processLabel(process) + " ended before the match did: " + endText(process.endedEarly));
        else if (!process.endedAfter.empty() && process.endedAfter != "exit 0")
            failed.push_back(processLabel(process) + " did not end cleanly after the match: " + endText(process.endedAfter));
        if (process.sanitizerReports > 0)
            failed.push_back(processLabel(process) + " printed a sanitizer report");
        // Replies to coaches and other processes are shown by print but do not fail a check.
        if (!isPlayerRole(process.role))
            continue;
        for (const auto& [kind, number] : process.serverReplies)
        {
            // Only kinds that begin with "error" count; other replies, such as warnings, are left
            // to the printed table.
            if (kind.compare(0, 5, "error") == 0)
                failed.push_back(processLabel(process) + " received " + std::to_string(number) + " x (" + kind + ")");
        }
    }
    return failed;
}
