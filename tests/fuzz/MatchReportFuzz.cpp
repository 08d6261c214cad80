// Feeds arbitrary bytes as each file of a match folder to the match report's readers (game
// log, text log, process list, a process's standard error): no input may crash them or make
// them read or write out of bounds, and what they accept can be printed and checked.
#include "tools/match/MatchReport.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    MatchProcesses processes;
    std::istringstream list(text);
    std::string error;
    if (!processes.read(list, error))
        processes = MatchProcesses();
    for (ProcessRecord& process : processes.processes)
    {
        std::istringstream output(text);
        process.readOutput(output);
        std::istringstream errors(text);
        process.readErrors(errors);
    }

    // The text as the game log and the text log, and once with a team line before it so
    // that the text log is read.
    for (const std::string& gameLog : {text, "(team 1 L R 0 0)\n" + text})
    {
        std::istringstream game(gameLog);
        std::istringstream textLog(text);
        const std::optional<MatchReport> report = MatchReport::read(game, textLog, &processes, error);
        if (report)
        {
            std::ostringstream out;
            report->print(out);
            report->failedChecks();
        }
    }
    return 0;
}
