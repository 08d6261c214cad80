#ifndef TOOLS_CATCHREPORTCOMMAND_H
#define TOOLS_CATCHREPORTCOMMAND_H

#include <ostream>
#include <string>
#include <vector>

// The catch_report program: reads its options and a match's game log and prints each chosen
// side's catch chances (see CatchChances).
class CatchReportCommand
{
public:
    // `args`: the arguments after the program's name. Exit status 0; 2 on a bad option or a
    // game log that cannot be opened or holds no show line, with the message on `err`.
    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

#endif
