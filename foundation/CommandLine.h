#ifndef FOUNDATION_COMMANDLINE_H
#define FOUNDATION_COMMANDLINE_H

#include <cstddef>
#include <iosfwd>
#include <string>

class ConfigFile;

// Applies the process's command-line options over a configuration's settings.
class CommandLine
{
public:
    // How reading a command line ended.
    enum class Outcome
    {
        Applied,   // every argument was an option with its value
        HelpShown, // "--help": the usage text was written
        Rejected,  // an argument was not accepted: its error and the usage text were written
    };

    // Stores each option of argv[1..argc-1] in the groups "Public" and "Server" of `config`,
    // left to right, the last occurrence winning, up to the first argument that is not
    // accepted. "--help" writes the usage text to standard output and stops. An unknown
    // option, a value option standing last, a value that the option cannot take or "--coach"
    // anywhere but first writes an error naming the option to standard error, then the usage
    // text to standard output.
    // Options before the argument that stopped it stay stored.
    static Outcome read(ConfigFile& config, int argc, char** argv);

    // As read; true only when every argument was applied.
    static bool apply(ConfigFile& config, int argc, char** argv);

    // As read, for the process frames: after "--help" the process ends with exit status 0,
    // after an argument not accepted with exit status 1.
    static void applyOrExit(ConfigFile& config, int argc, char** argv);

    // Longest team name the server accepts.
    static constexpr std::size_t MAX_TEAM_NAME_LENGTH = 15;
    // A team name the server accepts: 1 to 15 letters, digits, "-" or "_".
    static bool isTeamName(const std::string& text);

    // The usage text, one flushed line each.
    static void printUsage(std::ostream& out, const std::string& programName);
};

#endif
