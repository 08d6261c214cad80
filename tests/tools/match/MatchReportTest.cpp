/*
 * Tests the match report on recorded match folders and on small matches built in memory. The
 * recorded ones are loaded from the fixture directory and compared with known figures. The others
 * start from CleanMatch, whose logs and process list pass the checks; a test spoils one part,
 * reads the report again and looks for the failure, damage line or printed text that must follow.
 * Printed text is compared with its exact spacing, so a change to a column width shows up here
 * too. The last tests cover unreadable input and the scan of a process's standard error.
 */
#include "tools/match/MatchReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

const std::string FIXTURES = FIXTURE_DIR;

// ASSERT macros need a void function, so a failed load is recorded with EXPECT and then thrown:
// there is no report to return, and the exception ends the calling test.
MatchReport loadFixture(const std::string& name)
{
    std::string error;
    std::optional<MatchReport> report = MatchReport::load(FIXTURES + "/" + name, error);
    EXPECT_TRUE(report) << name << ": " << error;
    if (!report)
        throw std::runtime_error(error);
    // The optional is not the return type, so without the move the report would be copied out of
    // it.
    return std::move(*report);
}

std::string printed(const MatchReport& report)
{
    std::ostringstream out;
    report.print(out);
    return out.str();
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

bool anyContains(const std::vector<std::string>& texts, const std::string& part)
{
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) { return contains(text, part); });
}

// Returns a reference into the report's process list, so callers keep the report in a variable
// while they use it. An unknown name is recorded as a failure and the first process stands in,
// which needs a list that is not empty.
const ProcessRecord& processNamed(const MatchReport& report, const std::string& name)
{
    const std::vector<ProcessRecord>& list = report.processList().processes;
    const auto found = std::find_if(list.begin(), list.end(), [&](const ProcessRecord& p) { return p.name == name; });
    EXPECT_NE(found, list.end()) << name;
    return found != list.end() ? *found : list.front();
}

TEST(MatchReportOnRealLogs, SetPlaysTakenAndDropped)
{
    struct Case
    {
        const char* folder;
        int side;
        int kind;
        int taken;
        int dropped;
        long takenCycles;
    };
    // Side 0 is the left team and 1 the right. The dropped goal kick of match-ours adds nothing to
    // takenCycles, which counts only set plays that were taken.
    const Case cases[] = {
        {"match-ours", 1, MatchTally::GOAL_KICK, 0, 1, 0},
        {"match-setplays", 0, MatchTally::KICK_IN, 1, 0, 89},
        {"match-setplays", 1, MatchTally::KICK_IN, 1, 0, 49},
        {"match-setplays", 1, MatchTally::GOAL_KICK, 1, 0, 56},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.folder) + " " + MatchTally::setPlayName(c.kind));
        const MatchReport report = loadFixture(c.folder);
        const MatchTally::SetPlays& plays = report.tally().team(c.side).setPlays[c.kind];
        EXPECT_EQ(plays.taken, c.taken);
        EXPECT_EQ(plays.dropped, c.dropped);
        EXPECT_EQ(plays.other, 0);
        EXPECT_EQ(plays.takenCycles, c.takenCycles);
    }
    // The left team's figures come first in the row: one kick-in with 89.0 cycles, then the right
    // team's one with 49.0.
    EXPECT_TRUE(contains(printed(loadFixture("match-setplays")),
                         "  kick-in                    1       0     0  89.0       1       0     0  49.0\n"));
}

TEST(MatchReportOnRealLogs, BodyCommandsPerPlayOnCycle)
{
    const MatchReport report = loadFixture("match-ours");
    // Play_on steps kept: 1-3, 12-15, 184, 285, 286, 599. Left 6 and Right 7 sent nothing
    // at 13 and two commands at 14.
    struct Case
    {
        int side;
        int number;
        int none;
        int one;
        int more;
    };
    // Each row adds up to the 11 steps kept: Left 6 has 1 without a command, 9 with one and 1 with
    // more.
    const Case cases[] = {{0, 6, 1, 9, 1}, {1, 7, 1, 9, 1}, {0, 2, 0, 11, 0}, {1, 9, 2, 9, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.side) + " " + std::to_string(c.number));
        const MatchTally::BodyCommands& player = report.tally().team(c.side).players[c.number];
        EXPECT_EQ(player.none, c.none);
        EXPECT_EQ(player.one, c.one);
        EXPECT_EQ(player.more, c.more);
    }
    EXPECT_TRUE(contains(printed(report), "  Left 6                    1      9      1\n"));
    // The count runs over players, not over distinct cycles: Left 6 and Right 7 each have one such
    // cycle, both at 14, which makes 2.
    EXPECT_TRUE(anyContains(report.failedChecks(), "cycles in which a player sent more than one body command: 2"));
}

TEST(MatchReportOnRealLogs, ErrorReplyIsCountedByKindAndFailsTheChecks)
{
    const MatchReport report = loadFixture("match-early-end");
    const ProcessRecord& extra = processNamed(report, "left-12");
    // The key is the reply without its parentheses; the failed check below puts them back around
    // it.
    EXPECT_EQ(extra.serverReplies,
              (std::map<std::string, int>{{"error no_more_player_or_goalie_or_illegal_client_version", 1}}));
    EXPECT_TRUE(contains(printed(report), "left-12 (Left)              error no_more_player_or_goalie_or_illegal_client_version"));
    EXPECT_TRUE(anyContains(report.failedChecks(),
                            "left-12 (Left) received 1 x (error no_more_player_or_goalie_or_illegal_client_version)"));
}

TEST(MatchReportOnRealLogs, ProcessThatEndedEarlyIsNamedWithItsSignal)
{
    const MatchReport report = loadFixture("match-early-end");
    EXPECT_EQ(processNamed(report, "left-08").endedEarly, "signal 6");
    EXPECT_EQ(processNamed(report, "left-08").number, 8);
    // An empty endedEarly marks a process that did not end before the match.
    EXPECT_EQ(processNamed(report, "left-07").endedEarly, "");
    const std::string text = printed(report);
    EXPECT_TRUE(contains(text, "Processes that ended before the match did\n  left-08 (Left 8): signal 6 ("));
    EXPECT_TRUE(anyContains(report.failedChecks(), "left-08 (Left 8) ended before the match did: signal 6"));
    // CPU per cycle over the 600 cycles of play: the goalkeeper used 221 ticks of 10 ms.
    EXPECT_TRUE(contains(text, "(left-10)                    3.68    3.77\n")) << text;
}

// A clean match in a few lines: 22 players with one body command in each play_on cycle,
// both coaches, time_over, and every process ended cleanly after the match.
struct CleanMatch
{
    // Play_on is called in cycle 0 after the kick-off and time_over in cycle 41, so the players'
    // commands fill cycles 1 to 40. The coaches' one command each is enough for the check that
    // they took part.
    CleanMatch()
    {
        gameLog = "ULG6\n(team 600 A B 1 0)\n";
        textLog = "0,5\t(referee kick_off_l)\n0,5\t(referee play_on)\n0,5\tRecv A_Coach: (eye on)\n"
                  "0,5\tRecv B_Coach: (eye on)\n";
        // Gives 40 cycles x 11 players = 440 player cycles per team. Each line holds a dash, which
        // counts as a body command, and a turn_neck, which does not, so no player has none or two.
        for (int cycle = 1; cycle <= 40; ++cycle)
            for (const char* team : {"A", "B"})
                for (int number = 1; number <= 11; ++number)
                    textLog += std::to_string(cycle) + ",0\tRecv " + team + "_" + std::to_string(number) + ": (dash 80)(turn_neck 5)\n";
        textLog += "41,0\t(referee time_up)\n41,0\t(referee time_over)\n";
        for (const char* team : {"A", "B"})
        {
            // Number 1 is the goalkeeper, 2 to 11 are players and 12 is the coach. The tests reach
            // the records by index: A-n is at n - 1 and B-n at n + 11.
            for (int number = 1; number <= 12; ++number)
            {
                ProcessRecord record;
                record.name = std::string(team) + "-" + std::to_string(number);
                record.team = team;
                record.role = number == 1 ? "goalie" : number == 12 ? "coach" : "player";
                // The difference of 10 ticks is 100 ms, and over the 41 cycles of play that prints
                // as 2.44 ms per cycle.
                record.cpuTicksAtPlayOn = 10;
                record.cpuTicksAtEnd = 20;
                record.endedAfter = "exit 0";
                processes.processes.push_back(record);
            }
        }
        // Two halves of 20 make the 40 cycles above. A value other than 0 also means that a
        // time_over is expected; the trainer's run below sets it to 0.
        processes.halfCycles = 20;
    }

    // Keeps the lines of the text log for which `edit` (which may change them) is true.
    void editLines(const std::function<bool(std::string&)>& edit)
    {
        std::istringstream in(textLog);
        std::string kept;
        for (std::string line; std::getline(in, line);)
        {
            if (edit(line))
                kept += line + "\n";
        }
        textLog = kept;
    }

    std::optional<MatchReport> report() const
    {
        std::istringstream game(gameLog);
        std::istringstream text(textLog);
        std::string error;
        std::optional<MatchReport> read = MatchReport::read(game, text, &processes, error);
        EXPECT_TRUE(read) << error;
        return read;
    }
    // A match that cannot be read gives a list with one entry, because an empty list would pass
    // for a match without failures.
    std::vector<std::string> failedChecks() const
    {
        const std::optional<MatchReport> read = report();
        return read ? read->failedChecks() : std::vector<std::string>{"unreadable"};
    }

    // The tests change these members directly; report() parses them afresh at each call, so
    // changes must come before it.
    std::string gameLog;
    std::string textLog;
    MatchProcesses processes;
};

TEST(MatchReportChecks, EachFaultFailsItsCheck)
{
    // Without this the cases below would prove little: a failure could come from the starting
    // match and not from what was spoilt.
    EXPECT_EQ(CleanMatch().failedChecks(), std::vector<std::string>{});

    struct Case
    {
        const char* name;
        std::function<void(CleanMatch&)> spoil;
        const char* failure;
    };
    // By index, process 3 is A-4, 5 is A-6, 15 is B-4 and 20 is B-9. The reason for aborting is
    // held with its quotes and reported without them. The extra turn goes in before the first line
    // of cycle 2, so it becomes A_4's second body command of cycle 1.
    const Case cases[] = {
        {"aborted", [](CleanMatch& m) { m.processes.aborted = "\"no kick-off\""; },
         "the match was not played to its end: no kick-off"},
        {"no time_over", [](CleanMatch& m) { m.textLog.resize(m.textLog.find("41,0\t(referee time_up)")); },
         "the text log has no time_over"},
        {"a player missing", [](CleanMatch& m) { m.editLines([](std::string& line) { return line.find("Recv B_5:") == std::string::npos; }); },
         "B: 10 of 11 players sent commands"},
        {"no coach", [](CleanMatch& m) { m.editLines([](std::string& line) { return line.find("Recv B_Coach:") == std::string::npos; }); },
         "B: no online coach sent commands"},
        {"silent cycles", [](CleanMatch& m) {
             // 22 of A's 440 play_on cycles without a body command: 5 %.
             m.editLines([](std::string& line) {
                 // Searching backwards from position 0 matches only at the start of the line, so
                 // "11,0" is not taken for "1,0". The dash becomes a say and the line stays: the
                 // players still count as having sent commands, but these cycles have no body
                 // command.
                 if (line.rfind("1,0\tRecv A_", 0) == 0 || line.rfind("2,0\tRecv A_", 0) == 0)
                     line.replace(line.find("(dash 80)"), 9, "(say \"x\")");
                 // Keeps every line, changed or not; returning false would remove the player's
                 // commands altogether.
                 return true;
             });
         }, "A: no body command in 5.0 % of its players' play_on cycles"},
        {"two body commands", [](CleanMatch& m) { m.textLog.insert(m.textLog.find("2,0\t"), "1,0\tRecv A_4: (turn 3)\n"); },
         "cycles in which a player sent more than one body command: 1"},
        {"ended early", [](CleanMatch& m) { m.processes.processes[3].endedEarly = "signal 11"; },
         "A-4 (A) ended before the match did: signal 11"},
        {"unclean end", [](CleanMatch& m) { m.processes.processes[15].endedAfter = "signal 9"; },
         "did not end cleanly after the match: signal 9"},
        {"sanitizer", [](CleanMatch& m) { m.processes.processes[20].sanitizerReports = 1; },
         "printed a sanitizer report"},
        {"error to a player", [](CleanMatch& m) { m.processes.processes[5].serverReplies["error illegal_command_form"] = 2; },
         "received 2 x (error illegal_command_form)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CleanMatch match;
        c.spoil(match);
        const std::vector<std::string> failed = match.failedChecks();
        // Looks for the expected failure among all of them, since one fault can fail more than one
        // check.
        EXPECT_TRUE(anyContains(failed, c.failure)) << testing::PrintToString(failed);
    }

    // Warnings, and errors to a coach, are shown but pass.
    CleanMatch warned;
    // Process 5 is a player and 11 is A's coach. An error sent to a player fails the checks, as
    // the last case above shows, so both the kind of reply and the role decide.
    warned.processes.processes[5].serverReplies["warning message_not_null_terminated"] = 1;
    warned.processes.processes[11].serverReplies["error cannot_say_freeform_while_playon"] = 1;
    EXPECT_EQ(warned.failedChecks(), std::vector<std::string>{});
}

// Damaged files: each is named as what it is, fails the checks, and leaves out the figures
// it would make wrong; what the runner itself explains (an aborted match, a trainer's run
// without halves) is no damage.
TEST(MatchReportChecks, DamagedFilesAreNamedAndTheirFiguresLeftOut)
{
    struct Row
    {
        const char* name;
        std::function<void(CleanMatch&)> spoil;
        const char* damage; // empty: none
        const char* printed;
    };
    // Cutting at the first "21,0" leaves cycles 0 to 20. That counts as damage only in the third
    // row; the last two make the same cut but also explain the missing time_over. In the row on
    // CPU ticks A-4 is left out, and A-2 is named because A-1, the goalkeeper, has a column of its
    // own.
    const Row rows[] = {
        {"a damaged team line after a sound one", [](CleanMatch& m) { m.gameLog += "(team 600 A B -1 0)\n"; },
         "the game log holds a damaged team line (line 3: (team 600 A B -1 0)); the score is the last sound one's",
         "Match A 1 - 0 B"},
        {"an empty text log", [](CleanMatch& m) { m.textLog.clear(); },
         "the text log holds no line of a server's text log", "\nPlay: none (the text log holds no line"},
        {"a text log cut in half", [](CleanMatch& m) { m.textLog.resize(m.textLog.find("21,0\t")); },
         "the text log ends at cycle 20 without time_over, though the match was played to its end: it is cut",
         "CPU milliseconds per cycle during play: not known (the text log has no time_over)\n"},
        {"CPU ticks that run backwards", [](CleanMatch& m) { m.processes.processes[3].cpuTicksAtEnd = 5; },
         "A-4 (A): CPU ticks at the end (5) below those at play_on (10)",
         // The mean and worst of the other ten, 10 ticks of 10 ms in 41 cycles.
         "  A                        2.44    2.44  (A-2)"},
        {"an aborted match without time_over", [](CleanMatch& m) {
             // A reason for aborting is enough to explain the missing end, so the report states
             // how far play went and names no damage.
             m.processes.aborted = "\"the server ended before time_over\"";
             m.textLog.resize(m.textLog.find("21,0\t"));
         }, "", "Play from cycle 0 to 20 (no time_over)\n"},
        {"a trainer's run", [](CleanMatch& m) {
             m.processes.halfCycles = 0;
             m.textLog.resize(m.textLog.find("21,0\t"));
         }, "", "Play from cycle 0 to 20 (no time_over)\n"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        CleanMatch match;
        row.spoil(match);
        const std::optional<MatchReport> report = match.report();
        ASSERT_TRUE(report);
        const std::vector<std::string> damage = report->damage();
        if (*row.damage == '\0')
            EXPECT_EQ(damage, std::vector<std::string>{});
        else
        {
            // Compares the whole list, so one fault must be named once and must not bring further
            // damage lines with it.
            EXPECT_EQ(damage, std::vector<std::string>{row.damage});
            EXPECT_TRUE(anyContains(report->failedChecks(), std::string("damaged input: ") + row.damage));
        }
        const std::string text = printed(*report);
        EXPECT_TRUE(contains(text, row.printed)) << text;
        // A log without any cycle has no last one, and a placeholder of -1 must not reach the
        // printed text.
        EXPECT_FALSE(contains(text, "cycle 0 to -1")) << text;
        // No figure went negative (the damage lines quote the files).
        std::istringstream lines(text);
        // Looks for a space, a minus and a digit. The dash in "1 - 0" and the dashes of empty
        // columns are not followed by a digit, so they pass. The size test covers a dash at the
        // end of a line.
        for (std::string line; std::getline(lines, line);)
            for (std::size_t at = line.find(" -"); at != std::string::npos && line.rfind("DAMAGED: ", 0) != 0;
                 at = line.find(" -", at + 1))
                EXPECT_FALSE(at + 2 < line.size() && std::isdigit(static_cast<unsigned char>(line[at + 2]))) << line;
    }
}

// A team started by a command: its processes are found by the runner, but what the server
// replied to them is not known; the report says so for that team only.
TEST(MatchReportChecks, RepliesToATeamCommandAreNotKnown)
{
    CleanMatch match;
    // The change covers B's goalkeeper and coach too, so none of B's processes has a role that the
    // report knows.
    for (ProcessRecord& process : match.processes.processes)
        if (process.team == "B")
            process.role = "process";
    const std::optional<MatchReport> report = match.report();
    ASSERT_TRUE(report);
    const std::string text = printed(*report);
    EXPECT_TRUE(contains(text, "replies received\n  none\n  B: not known (only this project's players and coach")) << text;
    EXPECT_FALSE(contains(text, "A: not known")) << text;
    // Its CPU still counts: every process of B as a player (10 ticks of 10 ms in 41 cycles).
    EXPECT_TRUE(contains(text, "  B                        2.44    2.44  (B-1)                           -       -\n")) << text;
}

// After penalty kicks the headline gives the shoot-out: goals, kicks (from the game log's team
// line) and the winner the referee called.
TEST(MatchReportHeadline, ShootOutGivesGoalsKicksAndWinner)
{
    struct Row
    {
        const char* name;
        const char* teamLine;
        const char* call; // the referee's last call
        const char* headline;
    };
    // After the score come goals and misses of the left team, then of the right, and kicks are
    // their sum: "5 0 3 1" is 5 - 3 in 5 + 0 = 5 and 3 + 1 = 4 kicks. The winner comes from the
    // referee's call and not from the goals, so the row that ends with a set-up call has none.
    const Row rows[] = {
        {"no shoot-out", "(team 600 A B 1 0)", "", "Match A 1 - 0 B (A on the left)\n"},
        {"left wins", "(team 1152 A B 0 0 5 0 3 1)", "penalty_winner_l",
         "Match A 0 - 0 B (A on the left); penalty shoot-out 5 - 3 in 5 and 4 kicks, won by A\n"},
        {"right wins", "(team 1152 A B 2 2 4 2 5 0)", "penalty_winner_r",
         "Match A 2 - 2 B (A on the left); penalty shoot-out 4 - 5 in 6 and 5 kicks, won by B\n"},
        {"cut short", "(team 400 A B 0 0 1 0 0 0)", "penalty_setup_r",
         "Match A 0 - 0 B (A on the left); penalty shoot-out 1 - 0 in 1 and 0 kicks, no winner called\n"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        CleanMatch match;
        match.gameLog = std::string("ULG6\n") + row.teamLine + "\n";
        if (*row.call != '\0')
            match.textLog += std::string("41,0\t(referee ") + row.call + ")\n";
        const std::optional<MatchReport> report = match.report();
        ASSERT_TRUE(report);
        const std::string text = printed(*report);
        // Takes the first line with its line feed, so text after the expected headline would fail.
        // Without a line feed, npos + 1 wraps to 0 and the empty result fails as well.
        EXPECT_EQ(text.substr(0, text.find('\n') + 1), row.headline);
    }
}

// A damaged game log: a team line with a count below 0 or beyond any match (where the sums
// would overflow) is passed over, and the last sound one counts.
TEST(MatchReportHeadline, DamagedCountsAreNotTaken)
{
    struct Row
    {
        const char* name;
        const char* teamLine;
        const char* headline;
    };
    // The rows keep pointers into this string, so it must outlive them and stay unchanged.
    const std::string sound = "Match A 1 - 0 B (A on the left)\n";
    // In the first row 2147483647 goals and 1 miss would exceed an int when added. The last two
    // kinds of row fix the limit for kicks: 100000 is refused and 99999 is taken, which gives
    // 99999 + 0 and 3 + 1 kicks.
    const Row rows[] = {
        {"kicks that overflow", "(team 1152 A B 1 1 2147483647 1 3 1)", sound.c_str()},
        {"negative kicks", "(team 1152 A B 1 1 -5 1 3 1)", sound.c_str()},
        {"negative misses", "(team 1152 A B 1 1 5 0 3 -1)", sound.c_str()},
        {"kicks beyond the bound", "(team 1152 A B 1 1 100000 0 3 1)", sound.c_str()},
        {"negative score", "(team 1152 A B -1 1)", sound.c_str()},
        {"score beyond the bound", "(team 1152 A B 2147483647 1)", sound.c_str()},
        {"kicks at the bound", "(team 1152 A B 1 1 99999 0 3 1)",
         "Match A 1 - 1 B (A on the left); penalty shoot-out 99999 - 3 in 99999 and 4 kicks, no winner called\n"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        CleanMatch match;
        // The sound line comes first and has another score than the rows, so the headline shows
        // which of the two lines was used.
        match.gameLog = std::string("ULG6\n(team 600 A B 1 0)\n") + row.teamLine + "\n";
        const std::optional<MatchReport> report = match.report();
        ASSERT_TRUE(report);
        const std::string text = printed(*report);
        EXPECT_EQ(text.substr(0, text.find('\n') + 1), row.headline);
    }
}

// A scene of the trainer has one team: the server calls the empty side "null", which the
// report names as no team, leaving out that side's per-team lines. A team that played under
// the name "null" keeps it.
TEST(MatchReportHeadline, SideWithoutATeamIsNamedSo)
{
    CleanMatch match;
    match.gameLog = "ULG6\n(team 450 A null 0 0)\n";
    // Removes B's coach as well as its players, so that nothing in the text log speaks for the
    // right side.
    match.editLines([](std::string& line) { return line.find("Recv B_") == std::string::npos; });
    // The first 12 records are team A's, so B's processes go too.
    match.processes.processes.resize(12);
    std::optional<MatchReport> report = match.report();
    ASSERT_TRUE(report);
    std::string text = printed(*report);
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "Match A 0 - 0, no team on the right\n");
    EXPECT_FALSE(contains(text, "null")) << text;
    EXPECT_TRUE(contains(text, "Referee calls                                     A          no team  neither\n")) << text;
    // These two catch what would be printed for a missing team: a check that starts with its name,
    // and a table row of its own.
    EXPECT_FALSE(contains(text, "no team: ")) << text;
    EXPECT_FALSE(contains(text, "\n  no team ")) << text;

    CleanMatch named;
    named.gameLog = "ULG6\n(team 600 A null 1 0)\n";
    // Renames the players and the coach, so here a side called "null" did send commands, and that
    // is what makes it a real team.
    named.editLines([](std::string& line) {
        const std::size_t at = line.find("Recv B_");
        if (at != std::string::npos)
            line.replace(at, 7, "Recv null_");
        return true;
    });
    report = named.report();
    ASSERT_TRUE(report);
    text = printed(*report);
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "Match A 1 - 0 null (A on the left)\n");
}

TEST(MatchReportInput, BadFilesGetAnErrorNamingThem)
{
    struct Case
    {
        const char* name;
        const char* gameLog;
        const char* processes;
        const char* error;
    };
    // A row with a process list tests only MatchProcesses::read, and its game log is not used. The
    // other rows test MatchReport::read without a process list. The expected text need only be
    // part of the error.
    const Case cases[] = {
        {"no team line", "ULG6\n(show 1 ((b) 0 0 0 0))\n", nullptr, "no team line"},
        {"team line unreadable", "ULG6\n(team 1 A B x 0)\n(team 2 A\n", nullptr,
         "the game log's team line is damaged (line 2: (team 1 A B x 0))"},
        {"the only team line with a negative score", "ULG6\n(team 600 A B -1 0)\n", nullptr,
         "the game log's team line is damaged (line 2: (team 600 A B -1 0))"},
        {"process named with a path", "(team 1 A B 0 0)\n", "(process (name ../x) (team A) (role player))\n", "line 1"},
        {"process without a role", "(team 1 A B 0 0)\n", "(runner)\n(process (name x) (team A))\n", "line 2"},
        {"process list not lists", "(team 1 A B 0 0)\n", "(runner)\nhello\n", "line 2 is not one list"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::istringstream game(c.gameLog);
        // This text log is readable, so the error can only be about the game log.
        std::istringstream text("1,0\t(referee play_on)\n");
        std::string error;
        std::optional<MatchReport> report;
        if (c.processes != nullptr)
        {
            MatchProcesses processes;
            std::istringstream list(c.processes);
            ASSERT_FALSE(processes.read(list, error));
        }
        else
        {
            report = MatchReport::read(game, text, nullptr, error);
            EXPECT_FALSE(report);
        }
        EXPECT_TRUE(contains(error, c.error)) << error;
    }

    std::string error;
    EXPECT_FALSE(MatchReport::load(FIXTURES + "/no-such-match", error));
    EXPECT_TRUE(contains(error, "no-such-match/match.rcg")) << error;

    // A folder in the game log's place opens but cannot be read.
    const std::string folder = testing::TempDir() + "match-report-folder-log";
    // Clears what an interrupted earlier run may have left, so that the folder holds just the two
    // entries made here.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/match.rcg");
    // The unnamed stream is closed at the end of the statement, so the line is on disk before
    // load() opens the file.
    std::ofstream(folder + "/match.rcl") << "1,0\t(referee play_on)\n";
    error.clear();
    EXPECT_FALSE(MatchReport::load(folder, error));
    EXPECT_EQ(error, "cannot read the game log " + folder + "/match.rcg");
    std::filesystem::remove_all(folder);
}

TEST(ProcessRecord, ServerRepliesAndSanitizerReportsInStandardError)
{
    // Identical replies add up under one key. The reply "(error)" and the unclosed "(error
    // unknown" both count under the bare "error", which makes 2. The words "errors" and "warnings"
    // only begin like a reply and count as nothing. The AddressSanitizer line and the "runtime
    // error:" line are the two sanitizer reports.
    std::istringstream errors("Cycle 7: server replied (error unknown_command)\n"
                              "Cycle 8: server replied (warning message_not_null_terminated)\n"
                              "Cycle 9: server replied (error unknown_command)\n"
                              "Cycle -1: server replied (error)\n"
                              "(error unknown\n"
                              "(errors 1) no error here (warnings)\n"
                              "==123==ERROR: AddressSanitizer: heap-use-after-free on address 0x1\n"
                              "Player.cpp:3:5: runtime error: signed integer overflow\n"
                              "Cycle : 552\tSelection4\tNumber :9\n");
    ProcessRecord record;
    record.readErrors(errors);
    EXPECT_EQ(record.serverReplies, (std::map<std::string, int>{{"error", 2},
                                                                 {"error unknown_command", 2},
                                                                 {"warning message_not_null_terminated", 1}}));
    EXPECT_EQ(record.sanitizerReports, 2);
}

} // namespace
