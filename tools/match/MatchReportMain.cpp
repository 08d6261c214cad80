// match_report [--check] FOLDER: prints the report on the match played into FOLDER by
// tools/match/play-match.sh; with --check it also lists the checks that failed and exits 1 if any.
// Damaged logs (an unreadable team line, a cut text log, CPU ticks that run backwards) are named
// on standard error and give status 1 with or without --check.

#include <cstring>
#include <iostream>
#include <string>

#include "tools/match/MatchReport.h"

namespace
{

int usage(std::ostream& out, int status)
{
    out << "Usage: match_report [--check] FOLDER\n"
           "  Prints the report on the match whose logs (match.rcg, match.rcl) and process list are in FOLDER.\n"
           "  --check  also applies the checks of the real-match CI stage; exit status 1 when one fails\n"
           "Exit status 1 also when a log is damaged (named on standard error).\n";
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    bool check = false;
    std::string folder;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0)
            return usage(std::cout, 0);
        if (std::strcmp(argv[i], "--check") == 0)
            check = true;
        else if (argv[i][0] == '-')
        {
            std::cerr << "match_report: unknown option '" << argv[i] << "'\n";
            return usage(std::cerr, 1);
        }
        else if (folder.empty())
            folder = argv[i];
        else
        {
            std::cerr << "match_report: more than one folder ('" << argv[i] << "')\n";
            return usage(std::cerr, 1);
        }
    }
    if (folder.empty())
    {
        std::cerr << "match_report: no match folder given\n";
        return usage(std::cerr, 1);
    }

    std::string error;
    const std::optional<MatchReport> report = MatchReport::load(folder, error);
    if (!report)
    {
        std::cerr << "match_report: " << error << "\n";
        return 1;
    }
    report->print(std::cout);
    // Figures of damaged files are left out of the report: never a success.
    const std::vector<std::string> damage = report->damage();
    for (const std::string& text : damage)
        std::cerr << "match_report: " << folder << ": " << text << "\n";
    if (!check)
        return damage.empty() ? 0 : 1;
    const std::vector<std::string> failed = report->failedChecks();
    std::cout << "\nChecks: " << (failed.empty() ? "all passed" : "FAILED") << "\n";
    for (const std::string& text : failed)
        std::cout << "  FAILED: " << text << "\n";
    return failed.empty() ? 0 : 1;
}
