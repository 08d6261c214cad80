#ifndef TOOLS_MATCHREPORT_H
#define TOOLS_MATCHREPORT_H

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/common/GameLogSummary.h"
#include "tools/common/TextLogEnd.h"
#include "tools/match/MatchProcesses.h"
#include "tools/match/MatchTally.h"
#include "tools/trainer/TrainerActions.h"

// The report on one match played by tools/match/play-match.sh: score, referee calls, set plays,
// body commands per play_on cycle, the server's error replies, CPU per cycle and the
// processes that ended early, as a table for a person; and the checks CI applies.
class MatchReport
{
public:
    // Reads a match folder: match.rcg, match.rcl and, when present, the runner's list of
    // processes with their outputs. Empty, with `error` naming the file, when a log is
    // missing or unreadable.
    static std::optional<MatchReport> load(const std::string& folder, std::string& error);
    // The same from streams; `processes` may be null (no process list).
    static std::optional<MatchReport> read(std::istream& gameLog, std::istream& textLog, const MatchProcesses* processes,
                                           std::string& error);

    void print(std::ostream& out) const;

    // What a real match must show in CI, one text per failed check: every player and both
    // coaches connected and stayed to the end, no process crashed, ended early or printed a
    // sanitizer report, the server sent no player an error, no player sent two body
    // commands in one cycle, and each team sent a body command in at least 97 % of its
    // players' play_on cycles.
    std::vector<std::string> failedChecks() const;
    // What is wrong with the files themselves, one text each: a damaged team line in the
    // game log (the score is then the last sound one's), a text log that is empty or cut
    // before time_over in a match the runner saw to its end, CPU ticks that run backwards.
    // The figures these touch are left out; each also fails a check.
    std::vector<std::string> damage() const;

    // A team's play_on cycles of its players without a body command, as a share (0..1);
    // 0 when it has none.
    double shareWithoutBody(int side) const;
    const MatchTally& tally() const { return counts; }
    const GameLogSummary& summary() const { return game; }
    const MatchProcesses& processList() const { return processes; }
    const TrainerActions& trainerActions() const { return trainer; }

private:
    MatchReport(GameLogSummary game, MatchTally counts, MatchProcesses processes);

    // Cycles of play between the runner's two CPU samples (first play_on to time_over); 0
    // when the text log lacks either.
    int playCycles() const;
    // Whether a team played on `side`: the server names an empty side "null", and no player
    // or coach of it sent a command.
    bool hasTeam(int side) const;
    // The headline: the teams and the score, and a penalty shoot-out's goals, kicks and winner.
    std::string headline() const;
    std::string processLabel(const ProcessRecord& process) const;

    GameLogSummary game;
    MatchTally counts;
    MatchProcesses processes;
    TrainerActions trainer;
    TextLogEnd textLogEnd;
    bool hasProcessList = false;
};

#endif
