#ifndef TOOLS_PROCESSRECORD_H
#define TOOLS_PROCESSRECORD_H

#include <istream>
#include <map>
#include <optional>
#include <string>

// One process of a match as the runner recorded it, with what its outputs say: which
// player it was, the server's error and warning replies it received, sanitizer reports.
struct ProcessRecord
{
    // Reads standard output: "Player N connected." gives the uniform number.
    void readOutput(std::istream& in);
    // Reads standard error: each line holding a server reply "(error ...)" or
    // "(warning ...)" counts once under its kind ("error unknown_command"), each sanitizer
    // report once.
    void readErrors(std::istream& in);

    // The name of its output files (NAME.out, NAME.err), its team's name and its role:
    // "goalie", "player", "coach", or "process" (one of a team command's, role unknown).
    std::string name;
    std::string team;
    std::string role;
    // utime + stime in clock ticks at the first play_on and at the end of the match.
    std::optional<long> cpuTicksAtPlayOn;
    std::optional<long> cpuTicksAtEnd;
    // How it ended before the match did ("exit 1", "signal 11", "unknown"); empty when it
    // stayed to the end.
    std::string endedEarly;
    // How it ended when the runner ended it after the match ("exit 0"); empty when unknown.
    std::string endedAfter;
    // Uniform number; 0 when unknown.
    int number = 0;
    std::map<std::string, int> serverReplies;
    int sanitizerReports = 0;
};

#endif
