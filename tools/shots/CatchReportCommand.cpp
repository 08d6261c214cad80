/*
 * Turns the command line into a choice of sides and one path, has CatchChances read that log, and
 * prints the chosen sides, left first. Arguments are checked before the file is opened, and all
 * failures return 2 with their message on the error stream before a report line is written.
 */
#include "tools/shots/CatchReportCommand.h"

#include <fstream>
#include <ios>
#include <optional>

#include "foundation/TextConversion.h"
#include "tools/shots/CatchChances.h"

namespace
{

// Enough of a bad argument to name it.
constexpr std::size_t ARGUMENT_SHOWN = 80;

// Hands the status back so that a caller can print and return in one statement: 0 on the output
// stream for help, 2 on the error stream after a bad argument.
int usage(std::ostream& out, int status)
{
    out << "Usage: catch_report [--side l|r|both] MATCH.rcg\n"
           "  Prints each chosen side's goalkeeper's legal catch chances in the game log and what\n"
           "  it did with them: a summary line per side, and a line per chance it let pass.\n"
           "  --side l|r|both  the sides to report (default both)\n"
           "Exit status 2 on a bad option or a game log that cannot be read.\n";
    return status;
}

int badArgument(std::ostream& err, const std::string& message)
{
    err << "catch_report: " << message << "\n";
    return usage(err, 2);
}

std::string shown(const std::string& argument)
{
    return "'" + TextConversion::toPrintable(argument, ARGUMENT_SHOWN) + "'";
}

} // namespace

int CatchReportCommand::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    bool left = true;
    bool right = true;
    std::optional<std::string> path;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& argument = args[i];
        if (argument == "--help")
            return usage(out, 0);
        if (argument == "--side")
        {
            // Tested before the index moves on, so the value is not read past the end of the
            // arguments.
            if (i + 1 == args.size())
                return badArgument(err, "--side needs a value: l, r or both");
            const std::string& value = args[++i];
            if (value != "l" && value != "r" && value != "both")
                return badArgument(err, "bad value " + shown(value) + " for --side: l, r or both");
            // The value l clears right, r clears left, and both clears neither. When the option is
            // repeated, the last one wins.
            left = value != "r";
            right = value != "l";
        }
        else if (!argument.empty() && argument[0] == '-')
            return badArgument(err, "unknown option " + shown(argument));
        else if (path)
            return badArgument(err, "unexpected argument " + shown(argument) + ": one game log only");
        else
            path = argument;
    }
    if (!path)
        return badArgument(err, "no game log given");
    std::ifstream in(*path);
    if (!in)
    {
        err << "catch_report: cannot open the game log " << shown(*path) << "\n";
        return 2;
    }
    std::string error;
    // The stream's state is looked at before this result, since a log cut short by a read error
    // may still have given some chances.
    const std::optional<CatchChances> chances = CatchChances::read(in, error);
    // A read error (a folder given for the log) ends it early, marked bad.
    if (in.bad())
    {
        err << "catch_report: cannot read the game log " << shown(*path) << "\n";
        return 2;
    }
    if (!chances)
    {
        err << "catch_report: " << shown(*path) << ": " << error << "\n";
        return 2;
    }
    if (left)
        chances->print(out, CatchChances::Side::Left);
    if (right)
        chances->print(out, CatchChances::Side::Right);
    return 0;
}
