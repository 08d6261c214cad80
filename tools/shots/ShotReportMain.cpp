// shot_report FOLDER [--baseline FOLDER]: prints the report on a run of the goalkeeper's shot
// test (tools/shots/shot-test.sh); with --baseline, a run without a keeper over the same shots, it
// adds the save rate on the shots that went in there. The exit status is 1 when the run's logs
// cannot be read or do not hold every shot of its list.

#include <cstring>
#include <iostream>
#include <string>

#include "tools/shots/ShotTestReport.h"

namespace
{

int usage(std::ostream& out, int status)
{
    out << "Usage: shot_report FOLDER [--baseline FOLDER]\n"
           "  Prints the report on the shot test run in FOLDER (shots.txt, match.rcg, match.rcl).\n"
           "  --baseline FOLDER  a run without a keeper over the same shots: adds the save rate\n"
           "Exit status 1 when a log cannot be read or does not hold every shot of the list.\n";
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    std::string folder;
    std::string baselineFolder;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0)
            return usage(std::cout, 0);
        if (std::strcmp(argv[i], "--baseline") == 0 && i + 1 < argc)
            baselineFolder = argv[++i];
        else if (argv[i][0] == '-' || !folder.empty())
        {
            std::cerr << "shot_report: unexpected argument '" << argv[i] << "'\n";
            return usage(std::cerr, 1);
        }
        else
            folder = argv[i];
    }
    if (folder.empty())
    {
        std::cerr << "shot_report: no run folder given\n";
        return usage(std::cerr, 1);
    }
    std::string error;
    const std::optional<ShotTestReport> report = ShotTestReport::load(folder, error);
    if (!report)
    {
        std::cerr << "shot_report: " << error << "\n";
        return 1;
    }
    std::optional<ShotTestReport> baseline;
    if (!baselineFolder.empty())
    {
        baseline = ShotTestReport::load(baselineFolder, error);
        if (!baseline)
        {
            std::cerr << "shot_report: baseline: " << error << "\n";
            return 1;
        }
        if (!report->sameShots(*baseline))
        {
            std::cerr << "shot_report: the baseline " << baselineFolder << " shot another list\n";
            return 1;
        }
    }
    report->print(std::cout, baseline ? &*baseline : nullptr);
    // A run that stopped early, or a text log cut short, leaves shots out of every figure.
    if (report->shotsTaken() < static_cast<int>(report->results().size()))
    {
        std::cerr << "shot_report: " << folder << ": the text log holds " << report->shotsTaken() << " of the "
                  << report->results().size() << " shots of the list\n";
        return 1;
    }
    return 0;
}
