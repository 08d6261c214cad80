// catch_report [--side l|r|both] MATCH.rcg: each chosen side's goalkeeper's legal catch chances
// in a match's game log and what it did with them (see CatchChances).

#include <iostream>
#include <string>
#include <vector>

#include "tools/shots/CatchReportCommand.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    return CatchReportCommand::run(args, std::cout, std::cerr);
}
