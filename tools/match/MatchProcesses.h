#ifndef TOOLS_MATCHPROCESSES_H
#define TOOLS_MATCHPROCESSES_H

#include <istream>
#include <string>
#include <vector>

#include "tools/match/ProcessRecord.h"

// The runner's record of a match's processes (the file "processes" in the match folder):
// "(runner (clock_ticks_per_second N) (half_cycles N) [(aborted "WHY")])" and one
// "(process (name NAME) (team TEAM) (role ROLE) (pid N) [(cpu_ticks_at_play_on N)]
// [(cpu_ticks_at_end N)] [(ended_early END)] [(ended_after END)])" line per process, END being
// "exit N", "signal N" or "unknown".
class MatchProcesses
{
public:
    // Reads the list from `in`; false, with `error` saying which line, when a line cannot be
    // read. Process names are checked to be plain file names.
    bool read(std::istream& in, std::string& error);
    // Reads each process's NAME.out and NAME.err from `folder` (a missing file reads as
    // empty).
    void readOutputs(const std::string& folder);

    long clockTicksPerSecond = 100;
    // Cycles of a half the runner played; 0 when it named none (a trainer's run has no halves).
    long halfCycles = 0;
    // Why the runner stopped the match before its end; empty when it was played out.
    std::string aborted;
    std::vector<ProcessRecord> processes;
};

#endif
