#ifndef FOUNDATION_COMMANDLINE_H
#define FOUNDATION_COMMANDLINE_H

#include <iosfwd>
#include <string>

class ConfigFile;

// Applies the process's command-line options over a configuration's settings.
class CommandLine
{
public:
    // Stores each option of argv[1..argc-1] in the groups "Public" and "Server" of `config`,
    // left to right, the last occurrence winning. On an unknown option or a value option
    // standing last it writes the usage text to standard output; on a value that the option
    // cannot take it writes an error naming the option to standard error, then the usage
    // text. Either way it returns false; options before the bad argument stay stored.
    static bool apply(ConfigFile& config, int argc, char** argv);

    // As apply, for the process frames: an argument not accepted ends the process with
    // exit status 1.
    static void applyOrExit(ConfigFile& config, int argc, char** argv);

    // The usage text, one flushed line each.
    static void printUsage(std::ostream& out, const std::string& programName);
};

#endif
