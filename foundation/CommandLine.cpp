/*
 * Turns the process's arguments into configuration settings, driven by a constant table that gives
 * each option its value rule and the group and key it fills. A single left-to-right pass looks up
 * an argument, checks its position and value, and stores the result through the ConfigFile passed
 * in, whose argumentsError leads back here for the usage text. The two other entry points only
 * translate the pass's outcome, one into a bool and one into a process exit. The groups "Public"
 * and "Server" must exist in the configuration before any option is stored, because looking up a
 * missing group is fatal.
 */
#include "foundation/CommandLine.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>

#include "foundation/ConfigFile.h"
#include "foundation/TextConversion.h"

namespace
{

// What an option's value must be before it is stored.
enum class ValueRule
{
    None,     // the option takes no value
    Text,     // any text
    TeamName, // letters, digits, "-" and "_", as the server accepts
    Integer,  // one whole integer within [low, high]
};

// One row of the option table. The fields low and high matter only to the Integer rule, and
// expected is printed only when a value is refused, so rows without a value leave it empty.
struct Option
{
    const char* name;
    ValueRule rule;
    const char* group; // nullptr: the option is accepted and ignored (only as the first argument)
    const char* key;
    const char* flagText; // stored by options without a value
    long long low;
    long long high;
    const char* expected; // the value's description in errors
    const char* alsoKey = nullptr; // a second key of the group that takes the same value
};

// A new option that stores something needs only a row here, plus its line in printUsage, which is
// written by hand and not generated from this table. "--help" has no row because read tests for it
// before the lookup.
constexpr Option options[] = {
    {"--goalie", ValueRule::None, "Public", "IsGoalie", "True", 0, 0, ""},
    {"--offline-player", ValueRule::None, "Server", "OfflinePlayer", "True", 0, 0, ""},
    {"--offline-frames", ValueRule::None, "Server", "OfflineFrames", "True", 0, 0, ""},
    {"--coach", ValueRule::None, nullptr, nullptr, nullptr, 0, 0, ""},
    {"--host", ValueRule::Text, "Server", "HostName", nullptr, 0, 0, ""},
    {"--player-port", ValueRule::Integer, "Server", "PlayerPort", nullptr, 1, 65535,
     "a port number from 1 to 65535"},
    // The port of the coach process, also when its configuration makes it the trainer.
    {"--coach-port", ValueRule::Integer, "Server", "CoachPort", nullptr, 1, 65535,
     "a port number from 1 to 65535", "TrainerPort"},
    {"--number", ValueRule::Integer, "Public", "UniformNum", nullptr, 1, 11,
     "a uniform number from 1 to 11"},
    {"--team", ValueRule::TeamName, "Public", "TeamName", nullptr, 0, 0,
     "a team name of 1 to 15 letters, digits, '-' and '_'"},
    {"--random-seed", ValueRule::Integer, "Public", "RandomSeed", nullptr, -2147483648LL,
     2147483647LL, "a whole number"},
};

// Matches the whole argument, case included, so "--team=abc" finds nothing: a value has to be a
// separate argument. The returned pointer refers to the constant table and stays valid for the
// life of the process.
const Option* findOption(const char* argument)
{
    for (const Option& option : options)
        if (std::strcmp(option.name, argument) == 0)
            return &option;
    return nullptr;
}

bool acceptsValue(const Option& option, const std::string& value)
{
    switch (option.rule)
    {
    case ValueRule::None:
    case ValueRule::Text:
        return true;
    case ValueRule::TeamName:
        return CommandLine::isTeamName(value);
    case ValueRule::Integer:
    {
        // The optional is empty when the text does not convert, and that is tested before the
        // number is read. The int is widened to long long for the comparison, so the bounds of
        // "--random-seed" span the whole 32-bit range without overflow. For "--number", 11 passes
        // and 12 is refused.
        const std::optional<int> number = TextConversion::toWholeInt(value);
        return number && *number >= option.low && *number <= option.high;
    }
    }
    // Reached only if rule holds none of the enumerators; such a value is refused.
    return false;
}

} // namespace

bool CommandLine::isTeamName(const std::string& text)
{
    if (text.empty() || text.size() > MAX_TEAM_NAME_LENGTH)
        return false;
    for (const char c : text)
    {
        // Explicit ranges keep the answer independent of the locale, and bytes outside ASCII, such
        // as those of an accented letter, are refused.
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                             || c == '-' || c == '_';
        if (!allowed)
            return false;
    }
    return true;
}

CommandLine::Outcome CommandLine::read(ConfigFile& config, int argc, char** argv)
{
    // With nothing after the program name the configuration keeps its settings, and that counts as
    // success.
    if (argc < 2 || argv == nullptr)
        return Outcome::Applied;
    const std::string programName = argv[0] ? argv[0] : "";

    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i] ? argv[i] : "";
        // Tested at each option position, but not where a value is expected: in "--team --help"
        // the second word becomes the team name, since it consists of allowed characters.
        if (std::strcmp(argument, "--help") == 0)
        {
            config.argumentsError(programName);
            return Outcome::HelpShown;
        }
        const Option* option = findOption(argument);
        if (option == nullptr)
        {
            std::cerr << "Unknown option \"" << argument << "\"." << std::endl;
            config.argumentsError(programName);
            return Outcome::Rejected;
        }
        // The role is chosen from the first argument alone (main): elsewhere "--coach" would
        // leave the process a player.
        if (option->group == nullptr && i != 1)
        {
            std::cerr << "Option " << option->name << " must be the first argument." << std::endl;
            config.argumentsError(programName);
            return Outcome::Rejected;
        }
        // Guarantees that the later step to the next argument stays inside argv. With "prog
        // --team", argc is 2 and i is 1, so i + 1 reaches argc and the option is rejected.
        if (option->rule != ValueRule::None && i + 1 >= argc)
        {
            std::cerr << "Option " << option->name << " needs a value." << std::endl;
            config.argumentsError(programName);
            return Outcome::Rejected;
        }
        // Must come before anything is stored: a null group cannot be turned into the string that
        // the group lookup takes.
        if (option->group == nullptr)
            continue;
        if (option->rule == ValueRule::None)
        {
            config[option->group].add(option->key, option->flagText);
            continue;
        }
        // A value option takes the next argument whatever it is.
        ++i;
        const std::string value = argv[i] ? argv[i] : "";
        if (!acceptsValue(*option, value))
        {
            std::cerr << "Invalid value \"" << value << "\" for option " << option->name << ": expected "
                      << option->expected << '.' << std::endl;
            config.argumentsError(programName);
            return Outcome::Rejected;
        }
        // Stored without an origin, so a setting that came from a file also loses its file and
        // line, and later conversion errors will not blame the file for a value given here.
        config[option->group].add(option->key, value);
        // "--coach-port 6002" therefore sets both CoachPort and TrainerPort to 6002.
        if (option->alsoKey != nullptr)
            config[option->group].add(option->alsoKey, value);
    }
    return Outcome::Applied;
}

bool CommandLine::apply(ConfigFile& config, int argc, char** argv)
{
    // Help and rejection both give false; a caller that has to tell them apart needs read.
    return read(config, argc, argv) == Outcome::Applied;
}

void CommandLine::applyOrExit(ConfigFile& config, int argc, char** argv)
{
    switch (read(config, argc, argv))
    {
    case Outcome::Applied:
        return;
    case Outcome::HelpShown:
        std::exit(0);
    case Outcome::Rejected:
        break;
    }
    // Only a rejection gets here, as the other outcomes have already returned or exited.
    std::exit(1);
}

void CommandLine::printUsage(std::ostream& out, const std::string& programName)
{
    out << "Usage : " << programName << " [Options]" << std::endl;
    out << "Options :" << std::endl;
    out << "  --goalie                  : Init agent as a goalie" << std::endl;
    out << "  --coach                   : Init and run as coach (must be the first option)" << std::endl;
    out << "  --offline-player          : Run as offline player" << std::endl;
    out << "  --offline-frames          : Run as offline frames player" << std::endl;
    out << "  --team teamname           : Set teamname to connect to server" << std::endl;
    out << "  --host hostname           : Set hostname to connect to server" << std::endl;
    out << "  --player-port portnum     : Set player port number to connect to server" << std::endl;
    out << "  --coach-port portnum      : Set coach port number to connect to server" << std::endl;
    out << "  --number pnum             : Set player number" << std::endl;
    out << "  --random-seed number      : A whole number, ignored (the team draws no random numbers)" << std::endl;
    out << "  --help                    : Show this text" << std::endl;
    out << std::endl;
}
