/*
 * Gathers what the report needs from one match folder. It first decides whether the folder is to
 * be skipped, then reads the text log and the game log independently, so that a fault in one does
 * not hide a fault in the other.
 */
#include "tools/shootout/ShootOutFolder.h"

#include <filesystem>
#include <fstream>

ShootOutFolder ShootOutFolder::load(const std::string& folder)
{
    namespace fs = std::filesystem;
    ShootOutFolder result;
    fs::path path(folder);
    // A path with a trailing slash, such as "runs/match-3/", has no filename; its parent is
    // "runs/match-3", which gives the name tested below.
    if (!path.has_filename())
        path = path.parent_path();
    // The shoot-outs' runner writes match-N and its output match-N.txt side by side; a match
    // folder of the match runner alone is reported as it is.
    const std::string name = path.filename().string();
    // At least one digit must follow the prefix: "match-12" passes, "match-" and "match-1a" do
    // not.
    const bool ofShootOutRunner = name.size() > 6 && name.compare(0, 6, "match-") == 0
                                  && name.find_first_not_of("0123456789", 6) == std::string::npos;
    // With an error code, exists() returns false instead of throwing when a path cannot be
    // examined.
    std::error_code ignored;
    if (ofShootOutRunner && fs::exists(path.parent_path() / (name + ".txt"), ignored)
        && !fs::exists(path / "complete", ignored))
    {
        result.skipped = "the shoot-outs' runner did not end this match normally (no file \"complete\" in it)";
        return result;
    }

    std::string error;
    result.shootOut = ShootOut::load(folder, error);
    if (!result.shootOut)
        result.faults.push_back(error);
    else if (const std::string shortfall = result.shootOut->textLogEnd().shortfall(); !shortfall.empty())
        result.faults.push_back("the text log " + (path / "match.rcl").string() + " " + shortfall);

    const std::string gamePath = (path / "match.rcg").string();
    std::ifstream gameLog(gamePath);
    if (!gameLog)
        result.faults.push_back("cannot read the game log " + gamePath);
    else if (result.game = GameLogSummary::read(gameLog, error); !result.game)
        result.faults.push_back(gamePath + ": " + error);
    else if (!result.game->damagedLine.empty())
        result.faults.push_back(gamePath + ": a damaged team line (" + result.game->damagedLine + ")");
    return result;
}
