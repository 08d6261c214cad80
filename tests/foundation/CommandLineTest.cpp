/*
 * Checks how command line options become entries of a ConfigFile and what is printed when they are
 * wrong. run() builds an argument vector, redirects std::cout and std::cerr for one call and
 * leaves the texts in out and err. Tests enter through ConfigFile::setByArguments(), which returns
 * a bool, through CommandLine::read(), which tells help from rejection, or through applyOrExit(),
 * which ends the process on either. Within a test the calls share one configuration, so stored
 * values last until something overrides them.
 */
#include "foundation/CommandLine.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/ConfigFile.h"

namespace
{

// Compared in full with the captured output, so any change to the options' help text has to be
// repeated here.
const char* const usageText =
    "Usage : team [Options]\n"
    "Options :\n"
    "  --goalie                  : Init agent as a goalie\n"
    "  --coach                   : Init and run as coach (must be the first option)\n"
    "  --offline-player          : Run as offline player\n"
    "  --offline-frames          : Run as offline frames player\n"
    "  --team teamname           : Set teamname to connect to server\n"
    "  --host hostname           : Set hostname to connect to server\n"
    "  --player-port portnum     : Set player port number to connect to server\n"
    "  --coach-port portnum      : Set coach port number to connect to server\n"
    "  --number pnum             : Set player number\n"
    "  --random-seed number      : A whole number, ignored (the team draws no random numbers)\n"
    "  --help                    : Show this text\n"
    "\n";

// Sends a standard stream into a string while it lives.
class StreamCapture
{
public:
    // Members are initialised in declaration order, so buffer must stay declared before saved: the
    // call that swaps the stream's buffer and returns the old one needs buffer to exist.
    explicit StreamCapture(std::ostream& stream) : stream(stream), saved(stream.rdbuf(buffer.rdbuf())) {}
    // Must happen before buffer is destroyed, or the standard stream would keep writing to freed
    // memory.
    ~StreamCapture() { stream.rdbuf(saved); }
    std::string text() const { return buffer.str(); }

private:
    std::ostream& stream;
    std::ostringstream buffer;
    std::streambuf* saved;
};

// A configuration with the defaults' groups and an argument vector to apply to it.
class CommandLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Options look up their group and a missing one is fatal, so both are added first. Keys
        // such as IsGoalie or PlayerPort are left out so that has() can tell whether an option
        // stored them.
        file.addGroup("Public");
        file.addGroup("Server");
        file["Public"].add("TeamName", "Default");
        file["Public"].add("UniformNum", "0");
        file["Server"].add("HostName", "localhost");
    }

    // Runs `call` over `arguments` as the argument vector, capturing standard output and error.
    template <typename Call>
    auto run(std::vector<std::string> arguments, Call call)
    {
        // argv points into these strings, so they live in a member and must not change during the
        // call.
        storage = std::move(arguments);
        argv.clear();
        for (std::string& argument : storage)
            argv.push_back(argument.data());
        // Ends the vector as main() receives it; argc() counts storage and so leaves this entry
        // out.
        argv.push_back(nullptr);
        StreamCapture capturedOut(std::cout);
        StreamCapture capturedErr(std::cerr);
        // The texts are copied while the captures still live. Their destructors restore both
        // streams on return, even if the call throws.
        const auto result = call();
        out = capturedOut.text();
        err = capturedErr.text();
        return result;
    }

    // Through the configuration's own entry, or through CommandLine::read for the outcome.
    bool apply(std::vector<std::string> arguments)
    {
        // argc() and argv.data() are evaluated inside the lambda, after run() has filled them;
        // evaluated outside, they would describe the previous call.
        return run(std::move(arguments), [this] { return file.setByArguments(argc(), argv.data()); });
    }
    CommandLine::Outcome read(std::vector<std::string> arguments)
    {
        return run(std::move(arguments), [this] { return CommandLine::read(file, argc(), argv.data()); });
    }

    int argc() const { return static_cast<int>(storage.size()); }

    const std::string& text(const char* group, const char* key) { return file[group][key].asString(); }
    // Asks the map directly, because operator[] would end the process on a missing key.
    bool has(const char* group, const char* key) { return file[group].values.count(key) == 1; }

    ConfigFile file;
    std::vector<std::string> storage;
    std::vector<char*> argv;
    std::string out;
    std::string err;
};

TEST_F(CommandLineTest, NoOptionsChangeNothing)
{
    // With a count of zero, a null argument vector is accepted.
    EXPECT_TRUE(file.setByArguments(0, nullptr));
    EXPECT_TRUE(apply({"team"}));
    EXPECT_EQ(out, "");
    EXPECT_EQ(file["Public"].values.size(), 2u);
    EXPECT_EQ(file["Server"].values.size(), 1u);
}

// All options in one call, with --coach first as it must be. --number appears twice and the later
// 7 wins. The value -42 is taken as a number despite its dash.
TEST_F(CommandLineTest, OptionsOverrideTheirKeys)
{
    EXPECT_TRUE(apply({"team", "--coach", "--goalie", "--offline-player", "--offline-frames", "--host", "10.1.2.3",
                       "--player-port", "6100", "--coach-port", "0x1771", "--number", "3", "--team", "Blue_2",
                       "--random-seed", "-42", "--number", "7"}));
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
    EXPECT_EQ(text("Public", "IsGoalie"), "True");
    EXPECT_TRUE(file["Public"]["IsGoalie"].asBool());
    EXPECT_EQ(text("Server", "OfflinePlayer"), "True");
    EXPECT_EQ(text("Server", "OfflineFrames"), "True");
    EXPECT_EQ(text("Server", "HostName"), "10.1.2.3");
    EXPECT_EQ(text("Server", "PlayerPort"), "6100");
    // Ports may be hexadecimal: 0x1771 is 6001.
    EXPECT_EQ(file["Server"]["CoachPort"].asInt(), 6001);
    // The trainer is the coach process too: the option sets its port.
    EXPECT_EQ(file["Server"]["TrainerPort"].asInt(), 6001);
    EXPECT_EQ(text("Public", "UniformNum"), "7");
    EXPECT_EQ(text("Public", "TeamName"), "Blue_2");
    EXPECT_EQ(text("Public", "RandomSeed"), "-42");
}

TEST_F(CommandLineTest, ValueOptionTakesTheNextArgumentWhateverItIs)
{
    EXPECT_TRUE(apply({"team", "--team", "--goalie"}));
    EXPECT_EQ(text("Public", "TeamName"), "--goalie");
    // --goalie was used up as the team name and not read again as an option.
    EXPECT_FALSE(has("Public", "IsGoalie"));

    EXPECT_TRUE(apply({"team", "--host", "--number"}));
    EXPECT_EQ(text("Server", "HostName"), "--number");
}

TEST_F(CommandLineTest, UnknownOptionOrMissingValueIsNamedBeforeTheUsage)
{
    struct Row
    {
        std::vector<std::string> arguments;
        const char* error;
    };
    // Names must match exactly: other case, a single dash, "--team=x" and the shortened "--tea"
    // are all unknown. --coach is refused in any later place, even directly after itself.
    const Row rows[] = {
        {{"team", "--Goalie"}, "Unknown option \"--Goalie\".\n"},
        {{"team", "-goalie"}, "Unknown option \"-goalie\".\n"},
        {{"team", "--team=x"}, "Unknown option \"--team=x\".\n"},
        {{"team", "goalie"}, "Unknown option \"goalie\".\n"},
        {{"team", ""}, "Unknown option \"\".\n"},
        {{"team", "--coach", "--tea"}, "Unknown option \"--tea\".\n"},
        {{"team", "-h"}, "Unknown option \"-h\".\n"},
        {{"team", "--host"}, "Option --host needs a value.\n"},
        {{"team", "--goalie", "--number"}, "Option --number needs a value.\n"},
        {{"team", "--goalie", "--coach"}, "Option --coach must be the first argument.\n"},
        {{"team", "--coach", "--coach"}, "Option --coach must be the first argument.\n"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.arguments.back());
        // Each row runs through both entries, which must print the same error and usage.
        EXPECT_EQ(read(row.arguments), CommandLine::Outcome::Rejected);
        EXPECT_EQ(err, row.error);
        EXPECT_EQ(out, usageText);
        EXPECT_FALSE(apply(row.arguments));
        EXPECT_EQ(err, row.error);
        EXPECT_EQ(out, usageText);
    }
}

TEST_F(CommandLineTest, HelpShowsTheUsageAndStops)
{
    // Reading stops at --help, so the unknown --bogus after it is not reported.
    const std::vector<std::vector<std::string>> rows = {
        {"team", "--help"},
        {"team", "--coach", "--help", "--bogus"},
        {"team", "--number", "5", "--help"},
    };
    for (const std::vector<std::string>& row : rows)
    {
        SCOPED_TRACE(row[1]);
        EXPECT_EQ(read(row), CommandLine::Outcome::HelpShown);
        EXPECT_EQ(out, usageText);
        EXPECT_EQ(err, "");
        // Help also returns false, so a caller of setByArguments() cannot tell it from a
        // rejection.
        EXPECT_FALSE(apply(row));
    }
    // A value option takes "--help" as its value.
    EXPECT_TRUE(apply({"team", "--host", "--help"}));
    EXPECT_EQ(text("Server", "HostName"), "--help");
}

// Arguments are applied one by one: the number and goalie flag before --bad are kept, while the
// team name after it is not reached.
TEST_F(CommandLineTest, OptionsBeforeABadArgumentStayStored)
{
    EXPECT_FALSE(apply({"team", "--number", "4", "--goalie", "--bad", "--team", "Late"}));
    EXPECT_EQ(text("Public", "UniformNum"), "4");
    EXPECT_EQ(text("Public", "IsGoalie"), "True");
    EXPECT_EQ(text("Public", "TeamName"), "Default");
}

TEST_F(CommandLineTest, BadValueNamesTheOption)
{
    struct Row
    {
        const char* option;
        const char* value;
    };
    // Numbers run from 1 to 11 and ports from 1 to 65535. 4294967296 is 2 to the power 32, too
    // large for a 32-bit seed. The last team name has 17 characters; one of 15 passes in the next
    // test.
    const Row rows[] = {
        {"--number", "abc"},      {"--number", "0"},          {"--number", "12"},    {"--number", "7x"},
        {"--number", "08"},       {"--number", ""},           {"--player-port", "0"}, {"--player-port", "65536"},
        {"--coach-port", "-1"},   {"--coach-port", "0x"},     {"--random-seed", "seed"},
        {"--random-seed", "4294967296"}, {"--team", ""},      {"--team", "two words"},
        {"--team", "a)(b"},       {"--team", "../x"},         {"--team", "Seventeen_Letters"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.option) + " '" + row.value + "'");
        EXPECT_FALSE(apply({"team", row.option, row.value}));
        // rfind() from position 0 tests for a prefix. What follows "expected" is left open here.
        EXPECT_EQ(err.rfind(std::string("Invalid value \"") + row.value + "\" for option " + row.option + ": expected",
                            0),
                  0u)
            << err;
        EXPECT_EQ(out, usageText);
    }
    // A refused value is not stored, so the defaults are intact after all rows.
    EXPECT_EQ(text("Public", "UniformNum"), "0");
    EXPECT_EQ(text("Public", "TeamName"), "Default");
    EXPECT_FALSE(has("Server", "PlayerPort"));
}

// Both ends of the seed range are those of a 32-bit int.
TEST_F(CommandLineTest, ValuesAtTheRangeEndsAreAccepted)
{
    EXPECT_TRUE(apply({"team", "--number", "1", "--player-port", "65535", "--random-seed", "-2147483648"}));
    EXPECT_TRUE(apply({"team", "--number", "11", "--coach-port", "1", "--random-seed", "2147483647"}));
    EXPECT_TRUE(apply({"team", "--team", "Fifteen_Letters"}));
    EXPECT_EQ(file["Public"]["RandomSeed"].asInt(), 2147483647);
}

TEST_F(CommandLineTest, MissingGroupIsFatal)
{
    // Without SetUp()'s groups, the option's lookup of "Public" fails.
    ConfigFile bare;
    // An argument vector holds char*, so these are writable arrays, not literals.
    char program[] = "team";
    char option[] = "--goalie";
    char* arguments[] = {program, option, nullptr};
    EXPECT_EXIT(bare.setByArguments(2, arguments), ::testing::ExitedWithCode(1), "\\(it != groups.end\\(\\)\\)");
}

TEST_F(CommandLineTest, FrameExitsWithStatusOneOnInvalidOptionAndZeroOnHelp)
{
    char program[] = "team";
    char option[] = "--unknown";
    char* arguments[] = {program, option, nullptr};
    // The pattern sees standard error alone, so it matches just the error line; the usage goes to
    // standard output.
    EXPECT_EXIT(CommandLine::applyOrExit(file, 2, arguments), ::testing::ExitedWithCode(1),
                "^Unknown option \"--unknown\"\\.\n$");
    char help[] = "--help";
    char* helpArguments[] = {program, help, nullptr};
    EXPECT_EXIT(CommandLine::applyOrExit(file, 2, helpArguments), ::testing::ExitedWithCode(0), "^$");

    char good[] = "--goalie";
    char* accepted[] = {program, good, nullptr};
    // Runs in the test process itself, since an accepted vector returns to the caller.
    CommandLine::applyOrExit(file, 2, accepted);
    EXPECT_EQ(text("Public", "IsGoalie"), "True");
}

} // namespace
