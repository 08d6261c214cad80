// What a newcomer sees when the team's executable cannot start: the exit status and the
// text on standard error for "--help", a bad command line, a host that cannot be resolved,
// a folder without the configuration files or the formation file and a server that
// refuses the init; and the launcher start.sh, run with a stand-in build and a stand-in
// executable, naming each process that failed.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EndToEndSupport.h"
#include "support/ChildProcess.h"
#include "support/StandInServer.h"

namespace
{

using namespace endtoend;

const std::string PROGRAM = BUILD_DIR "/soccer_team";
const std::string LAUNCHER = CONFIGS_DIR "/../start.sh";

// Writes `text` to the file `name` below `folder`, making its folders; `executable` makes
// it a program.
void writeFile(const ProgramFolder& folder, const std::string& name, const std::string& text, bool executable = false)
{
    const std::filesystem::path file = folder.path() + "/" + name;
    std::filesystem::create_directories(file.parent_path());
    writeText(file.string(), text);
    if (executable)
        std::filesystem::permissions(file, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
}

TEST(StartErrorsEndToEnd, ExitStatusAndErrorTextOfEachBadStart)
{
    struct Row
    {
        const char* name;
        std::vector<std::string> arguments;
        bool withConfigs;
        int status;
        std::string errors; // regular expression of the whole standard error ("@" is the folder)
        bool usageOnOutput;
        std::string settings = ""; // added to Configs/Agent.conf from its line 6 on
        const char* removedFile = nullptr; // a file of Configs/ left out
    };
    const std::string valueAtLine7 = "Configuration error: \\./Configs/Agent\\.conf, line 7: ";
    const Row rows[] = {
        {"help", {"--help"}, false, 0, "", true},
        {"coach help", {"--coach", "--help"}, false, 0, "", true},
        {"unknown option", {"--goalie", "--bogus"}, true, 1, "Unknown option \"--bogus\"\\.\n", true},
        {"option without value", {"--team"}, true, 1, "Option --team needs a value\\.\n", true},
        {"coach not first", {"--team", "Zelvan", "--coach"}, true, 1, "Option --coach must be the first argument\\.\n",
         true},
        {"bad value", {"--number", "12"}, true, 1,
         "Invalid value \"12\" for option --number: expected a uniform number from 1 to 11\\.\n", true},
        {"team name too long", {"--team", "Seventeen_Letters"}, true, 1,
         "Invalid value \"Seventeen_Letters\" for option --team: expected a team name of 1 to 15 letters, digits, "
         "'-' and '_'\\.\n",
         true},
        {"truth value that is none", {}, true, 1,
         valueAtLine7 + "\"IsGoalie\" of group \"Public\" is \"maybe\"; expected true, false, 1 or 0\\.\n"
             "Assertion failed: \\(.*\\), file Str, function asBool\\.\n",
         false, "[Public]\nIsGoalie = maybe\n"},
        {"port that is no number", {}, true, 1,
         valueAtLine7 + "\"PlayerPort\" of group \"Server\" is \"abc\"; expected a port number from 1 to 65535\\.\n",
         false, "[Server]\nPlayerPort = abc\n"},
        {"port out of range", {}, true, 1,
         valueAtLine7 + "\"PlayerPort\" of group \"Server\" is \"99999\"; expected a port number from 1 to 65535\\.\n",
         false, "[Server]\nPlayerPort = 99999\n"},
        {"unresolvable host", {"--host", "no such host"}, true, 1,
         "Cannot resolve the server host \"no such host\"\\.\n", false},
        {"coach, unresolvable host", {"--coach", "--host", "no such host"}, true, 1,
         "Cannot resolve the server host \"no such host\"\\.\n", false},
        {"player without Configs", {}, false, 1,
         "Cannot open configuration file \"\\./Configs/Agent\\.conf\" \\(looked in @/Configs\\)\\.\n", false},
        {"coach without Configs", {"--coach"}, false, 1,
         "Cannot open configuration file \"\\./Configs/Coach\\.conf\" \\(looked in @/Configs\\)\\.\n", false},
        {"player without its formation file", {}, true, 1,
         "Cannot open configuration file \"\\./Configs/Formation\\.conf\" \\(looked in @/Configs\\)\\.\n", false, "",
         "Formation.conf"},
        {"replay without its formation file", {"--offline-player", "--number", "3"}, true, 1,
         "Cannot open configuration file \"\\./Configs/Formation\\.conf\" \\(looked in @/Configs\\)\\.\n", false, "",
         "Formation.conf"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        ProgramFolder folder(row.settings, true);
        writeFile(folder, "Configs/Coach.conf", "[Public]\nIsTrainer = False\n");
        if (!row.withConfigs)
            std::filesystem::remove_all(folder.path() + "/Configs");
        if (row.removedFile != nullptr)
            std::filesystem::remove(folder.path() + "/Configs/" + row.removedFile);
        ChildProcess program;
        ASSERT_TRUE(program.start(PROGRAM, row.arguments, folder.path()));
        EXPECT_EQ(exitStatus(program, 10000), row.status);
        std::string expected = row.errors;
        const std::size_t at = expected.find('@');
        if (at != std::string::npos)
            expected.replace(at, 1, folder.path());
        EXPECT_TRUE(std::regex_match(program.errors(), std::regex(expected))) << program.errors();
        EXPECT_EQ(program.output().rfind("Usage : " + PROGRAM + " [Options]\n", 0) == 0, row.usageOnOutput)
            << program.output();
    }
}

// A server that refuses the init: each role ends at once with status 1 and one line on
// standard error that names the server and its refusal, made printable. "--coach-port" takes
// the trainer to its port over the file's.
TEST(StartErrorsEndToEnd, RefusedInitEndsAtOnceWithStatusOne)
{
    struct Row
    {
        const char* name;
        std::vector<std::string> arguments;
        StandInServer::Role role;
        const char* refusal;
        bool portOnCommandLine = false; // the file's ports lead nowhere
        const char* shown = nullptr;    // the refusal as standard error shows it, when not as sent
    };
    const Row rows[] = {
        {"player", {}, StandInServer::Role::Player, "(error no_more_team_or_player)"},
        {"goalkeeper", {"--goalie"}, StandInServer::Role::Player, "(error no_more_team_or_player_or_goalie)"},
        {"coach", {"--coach"}, StandInServer::Role::Coach, "(error no_such_team_or_already_have_coach)"},
        {"trainer", {"--coach"}, StandInServer::Role::Trainer, "(error illegal_command_form)"},
        {"trainer, port on the command line", {"--coach"}, StandInServer::Role::Trainer, "(error illegal_command_form)",
         true},
        {"control characters", {}, StandInServer::Role::Player, "(error no_more_team\x1b[2J\x07)", false,
         "(error no_more_team?[2J?)"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        StandInServer::Options options;
        options.role = row.role;
        options.refusal = row.refusal;
        StandInServer server(options);
        ASSERT_TRUE(server.ok()) << server.error();
        server.start();
        const std::string port = std::to_string(server.port());
        const std::string filePort = row.portOnCommandLine ? "1" : port;
        ProgramFolder folder(portSetting(server.port()), true);
        writeFile(folder, "Configs/Coach.conf",
                  "[Server]\nHostName = 127.0.0.1\nCoachPort = " + filePort + "\nTrainerPort = " + filePort
                      + "\n[Public]\nIsTrainer = " + (row.role == StandInServer::Role::Trainer ? "True" : "False") + "\n");
        std::vector<std::string> arguments = row.arguments;
        if (row.portOnCommandLine)
            arguments.insert(arguments.end(), {"--coach-port", port});
        ChildProcess program;
        ASSERT_TRUE(program.start(PROGRAM, arguments, folder.path()));
        // Well before the 10 s a silent server is waited for.
        EXPECT_EQ(exitStatus(program, 5000), 1);
        server.stop();
        EXPECT_EQ(program.errors(), "Not connected: the server at 127.0.0.1:" + port + " refused the init with "
                                        + (row.shown ? row.shown : row.refusal) + ".\n");
    }
}

// The launcher in a folder of its own: a stand-in "cmake" on the path, and a stand-in
// executable (a shell script) whose end is chosen per role.
class Launcher
{
public:
    Launcher(const std::string& cmakeScript, const std::string& programScript)
    {
        std::filesystem::copy_file(LAUNCHER, folder.path() + "/start.sh");
        writeFile(folder, "Configs/Coach.conf", "");
        writeFile(folder, "build/CMakeCache.txt", "");
        writeFile(folder, "bin/cmake", "#!/bin/sh\n" + cmakeScript, true);
        writeFile(folder, "build/soccer_team", "#!/bin/sh\n" + programScript, true);
    }

    // Runs the launcher with `options` to its end; its exit status, or -1 when it did not end
    // in time.
    int run(const std::vector<std::string>& options = {"--player-port", "6500"})
    {
        const char* path = std::getenv("PATH");
        std::vector<std::string> arguments = {"PATH=" + folder.path() + "/bin:" + (path ? path : "/usr/bin:/bin"),
                                              "bash", folder.path() + "/start.sh"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        if (!launcher.start("/usr/bin/env", arguments, folder.path()))
            return -1;
        return exitStatus(launcher, 60000);
    }
    std::string errors() const { return launcher.errors(); }
    std::string output() const { return launcher.output(); }
    ProgramFolder& files() { return folder; }

private:
    ProgramFolder folder{""};
    ChildProcess launcher;
};

// Also when only the build is asked for: a failed build is never reported as done.
TEST(LauncherEndToEnd, BuildThatFailsShowsItsOutput)
{
    const std::vector<std::string> optionSets[] = {{"--player-port", "6500"}, {"--build-only"}};
    for (const std::vector<std::string>& options : optionSets)
    {
        SCOPED_TRACE(options.front());
        Launcher launcher("echo 'soccer_team.cpp:1: error: broken'\nexit 2\n", "exit 0\n");
        EXPECT_EQ(launcher.run(options), 1);
        EXPECT_TRUE(std::regex_match(launcher.errors(),
                                     std::regex("soccer_team\\.cpp:1: error: broken\n.*start\\.sh: build/soccer_team "
                                                "could not be built\n")))
            << launcher.errors();
    }
}

// How long a build takes is said only when there is something to build: no program yet, or
// the build compiles or links something; a file newer than the program is not enough (the
// stand-in build fails, which ends each run early).
TEST(LauncherEndToEnd, SaysABuildIsComingOnlyWhenThereIsSomethingToBuild)
{
    const struct
    {
        const char* name;
        bool removeProgram;
        bool newerSource;
        const char* buildSays;
        const char* said; // the first line of standard output, "" for none
    } rows[] = {
        {"program up to date", false, false, "ninja: no work to do.", ""},
        {"no program yet", true, false, "",
         "Building build/soccer_team (a first build compiles for about 6 CPU-minutes) ..."},
        {"a file newer than the program, nothing to build", false, true, "ninja: no work to do.", ""},
        {"the build compiles", false, true, "[1/2] Building CXX object CMakeFiles/foundation.dir/Changed.cpp.o",
         "Rebuilding build/soccer_team (sources changed since it was built) ..."},
        {"the build links", false, false, "[ 99%] Linking CXX executable soccer_team",
         "Rebuilding build/soccer_team (sources changed since it was built) ..."},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Launcher launcher(std::string("echo '") + row.buildSays + "'\nexit 2\n", "exit 0\n");
        if (row.removeProgram)
            std::filesystem::remove(launcher.files().path() + "/build/soccer_team");
        if (row.newerSource)
        {
            std::filesystem::last_write_time(launcher.files().path() + "/build/soccer_team",
                                             std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
            writeFile(launcher.files(), "foundation/Changed.cpp", "");
        }
        EXPECT_EQ(launcher.run(), 1);
        const std::string output = launcher.output();
        EXPECT_EQ(output.substr(0, output.find('\n')), row.said) << output;
    }
}

TEST(LauncherEndToEnd, NamesEachProcessThatFailedAndEndsWithStatusOne)
{
    // The goalkeeper ends with status 3 and the coach cannot be started (the status a
    // program that cannot be run gives); the field players end cleanly.
    Launcher failing("exit 0\n", "case \" $* \" in\n"
                                 "  *' --goalie '*) echo 'goalkeeper failed' >&2; exit 3 ;;\n"
                                 "  *' --coach '*) exit 127 ;;\n"
                                 "esac\n"
                                 "exit 0\n");
    EXPECT_EQ(failing.run(), 1);
    const std::string errors = failing.errors();
    EXPECT_TRUE(std::regex_search(errors, std::regex("start\\.sh: goalkeeper \\(pid [0-9]+\\) ended with status 3\n")))
        << errors;
    EXPECT_TRUE(std::regex_search(errors, std::regex("start\\.sh: coach \\(pid [0-9]+\\) failed to start\n")))
        << errors;
    EXPECT_FALSE(contains(errors, "player ")) << errors;

    Launcher clean("exit 0\n", "exit 0\n");
    EXPECT_EQ(clean.run(), 0);
    EXPECT_EQ(clean.errors(), "");
}

} // namespace
