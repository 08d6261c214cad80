// shootout_report FOLDER...: the penalty shoot-outs of matches played by tools/match/play-match.sh
// (--penalties), from the referee calls in each folder's match.rcl: for each match the goal
// it was held at and each team's rounds, kicks taken, goals, misses, rounds without a kick
// and the fouls called on it as the kicking and as the defending team; then the totals of
// each team at each goal. A match of the shoot-outs' runner that did not end normally is left
// out with a note; the exit status is 1 when a folder reported could not be read whole (a
// missing, empty or cut log, a damaged team line) or none was left to report.

#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/shootout/ShootOutFolder.h"

namespace
{

constexpr int LABEL_WIDTH = 30;

int usage(std::ostream& out, int status)
{
    out << "Usage: shootout_report FOLDER...\n"
           "  Prints the penalty shoot-out of each match folder (match.rcl, match.rcg) and the totals of\n"
           "  each team at each goal. A folder of tools/shootout/play-shootouts.sh without the file\n"
           "  \"complete\" (a match that did not end normally) is left out, with a note on standard error.\n"
           "  Exit status 1 when a folder reported could not be read whole, or none was left.\n";
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0)
            return usage(std::cout, 0);
        if (argv[i][0] == '-')
        {
            std::cerr << "shootout_report: unknown option '" << argv[i] << "'\n";
            return usage(std::cerr, 1);
        }
        folders.emplace_back(argv[i]);
    }
    if (folders.empty())
    {
        std::cerr << "shootout_report: no match folder given\n";
        return usage(std::cerr, 1);
    }

    // Totals by (team side, goal side); the team's name from the first match that names it.
    std::map<std::pair<int, int>, ShootOut::Figures> totals;
    std::string teamNames[2] = {"left team", "right team"};
    bool named = false;
    int held = 0;
    int reported = 0;
    bool anyFault = false;
    std::cout << "Penalty shoot-outs (from the referee calls); fouls kicking cost the kicking team the round, "
                 "fouls keeping give it the goal\n";
    for (const std::string& folder : folders)
    {
        const ShootOutFolder match = ShootOutFolder::load(folder);
        if (!match.skipped.empty())
        {
            std::cerr << "shootout_report: left out " << folder << ": " << match.skipped << "\n";
            continue;
        }
        ++reported;
        for (const std::string& fault : match.faults)
            std::cerr << "shootout_report: " << fault << "\n";
        anyFault = anyFault || !match.faults.empty();
        const std::optional<GameLogSummary>& game = match.game;
        const std::string names[2] = {game ? game->leftName : "left team", game ? game->rightName : "right team"};
        if (game && !named)
        {
            teamNames[0] = names[0];
            teamNames[1] = names[1];
            named = true;
        }
        std::cout << "\n" << folder << ": ";
        if (!match.shootOut)
        {
            std::cout << "not read (its text log cannot be read)\n";
            continue;
        }
        // A cut log's rounds are shown as far as it goes, and left out of the totals.
        const ShootOut& shootOut = *match.shootOut;
        const char* const cut = match.whole() ? "" : " (the text log is cut: not in the totals)";
        if (!shootOut.held())
        {
            std::cout << "no shoot-out";
            if (game)
                std::cout << " (" << names[0] << " " << game->leftScore << " - " << game->rightScore << " "
                          << names[1] << ")";
            std::cout << cut << "\n";
            continue;
        }
        held += match.whole() ? 1 : 0;
        std::cout << "at the " << shootOut.goalName() << " goal";
        if (shootOut.winner() >= 0)
            std::cout << ", won by " << names[shootOut.winner()];
        std::cout << cut << "\n";
        ShootOut::printHead(std::cout, LABEL_WIDTH);
        for (int side = 0; side < 2; ++side)
        {
            const ShootOut::Figures figures = shootOut.figures(side);
            ShootOut::printRow(std::cout, names[side], LABEL_WIDTH, figures);
            if (match.whole())
                totals[{side, shootOut.goalSide()}] += figures;
        }
    }

    std::cout << "\nTotals of " << held << " shoot-out" << (held == 1 ? "" : "s") << " in " << reported
              << " match" << (reported == 1 ? "" : "es") << ", by team and goal\n";
    ShootOut::printHead(std::cout, LABEL_WIDTH);
    for (int side = 0; side < 2; ++side)
        for (int goal = 0; goal < 2; ++goal)
        {
            const auto found = totals.find({side, goal});
            const std::string label = teamNames[side] + " at the " + (goal == ShootOut::LEFT ? "left" : "right") + " goal";
            if (found == totals.end())
                std::cout << "  " << label << ": none\n";
            else
                ShootOut::printRow(std::cout, label, LABEL_WIDTH, found->second);
        }
    if (reported == 0)
    {
        std::cerr << "shootout_report: no match folder left to report\n";
        return 1;
    }
    return anyFault ? 1 : 0;
}
