#ifndef TOOLS_SHOOTOUTFOLDER_H
#define TOOLS_SHOOTOUTFOLDER_H

#include <optional>
#include <string>
#include <vector>

#include "tools/common/GameLogSummary.h"
#include "tools/shootout/ShootOut.h"

// One match folder given to the shoot-out report: its shoot-out (match.rcl) and team names
// (match.rcg), what in them could not be read, or why the folder is left out: a match of
// the shoot-outs' runner (a folder match-N beside its output match-N.txt) that did not end
// normally has no file "complete".
struct ShootOutFolder
{
    static ShootOutFolder load(const std::string& folder);

    // Whether the shoot-out's figures are whole: read from a text log that reaches time_over.
    bool whole() const { return shootOut && shootOut->textLogEnd().hasTimeOver(); }

    // Why the folder is left out; empty when it is reported.
    std::string skipped;
    // What could not be read, one text each naming its file.
    std::vector<std::string> faults;
    // Empty when the text log cannot be read.
    std::optional<ShootOut> shootOut;
    // Empty when the game log holds no sound team line.
    std::optional<GameLogSummary> game;
};

#endif
