#include "tools/shots/ShotTestReport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// The real server: $RCSSSERVER, else the one beside the project.
std::string realServer()
{
    const char* fromEnvironment = std::getenv("RCSSSERVER");
    return fromEnvironment != nullptr ? fromEnvironment : CONFIGS_DIR "/../../shared/rcssserver/rcssserver";
}

// tools/shots/shot-test.sh on the real server, without a keeper: two shots, one into the goal
// and one wide of it, each after 5 steps of the ball lying still. Needs the server
// (RCSSSERVER, else ../shared/rcssserver beside the project); skipped without it. About 6 s
// of real time. SHOT_TEST_PORT moves its ports (default 6290-6292, and 6293-6295 for the
// second test).
TEST(ShotTestEndToEnd, ShootsTheListOnTheRealServerAndReportsTheOutcomes)
{
    const std::string server = realServer();
    if (access(server.c_str(), X_OK) != 0)
        GTEST_SKIP() << "no server at " << server;
    const char* port = std::getenv("SHOT_TEST_PORT");

    char folder[] = BUILD_DIR "/shot-test-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string shots = std::string(folder) + "/shots.txt";
    std::ofstream(shots) << "# into the goal, then wide of the lower post\n"
                            "-40 0 -2.5 0.3\n"
                            "-40 0 -2.0 -1.5\n";
    const std::string command = std::string(CONFIGS_DIR "/../tools/shots/shot-test.sh --no-keeper --port ")
                                + (port != nullptr ? port : "6290") + " --still 5 --shots " + shots + " --out " + folder
                                + "/run --programs " BUILD_DIR " --server " + server + " > " + folder
                                + "/output.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << folder << "/output.txt";

    std::string error;
    const std::optional<ShotTestReport> report = ShotTestReport::load(std::string(folder) + "/run", error);
    ASSERT_TRUE(report) << error;
    ASSERT_EQ(report->shotsTaken(), 2);
    EXPECT_EQ(report->results()[0].outcome, ShotTestReport::Outcome::Goal);
    EXPECT_EQ(report->results()[1].outcome, ShotTestReport::Outcome::Wide);
    EXPECT_FALSE(report->results()[0].keeperSeen);
    // The clock starts with the first free kick: 5 steps later, or a step or two more when
    // the trainer's answer to a step came late.
    EXPECT_GE(report->results()[0].cycle, 5);
    EXPECT_LE(report->results()[0].cycle, 7);
    // A failed run's folder stays for a look.
    if (!HasFailure())
        std::filesystem::remove_all(folder);
}

// A bad line of the shot list is named in the user's file, before anything starts (the
// stand-in "server" is never run).
TEST(ShotTestRunner, BadShotLineIsNamedInTheUsersFile)
{
    char folder[] = BUILD_DIR "/shot-test-bad-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string shots = std::string(folder) + "/my-shots.txt";
    std::ofstream(shots) << "# two shots\n-40 0 -2.5 0.3\n-40 0 fast -1.5\n";
    const std::string output = std::string(folder) + "/output.txt";
    const std::string command = std::string(CONFIGS_DIR "/../tools/shots/shot-test.sh --no-keeper --port 6290 --shots ")
                                + shots + " --out " + folder + "/run --programs " BUILD_DIR
                                + " --server /bin/true > " + output + " 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1);
    std::stringstream text;
    text << std::ifstream(output).rdbuf();
    EXPECT_NE(text.str().find(shots + ":3: "), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("/run/shots.txt"), std::string::npos) << text.str();
    std::filesystem::remove_all(folder);
}

// --keeper-command: any command that starts a goalkeeper (here this project's own, started
// the way another team's start script would be) keeps the goal; every process of its
// session is ended with the run. Skipped without the server or the team's executable.
TEST(ShotTestEndToEnd, AKeeperCommandKeepsTheGoalAndIsEndedWithTheRun)
{
    const std::string server = realServer();
    if (access(server.c_str(), X_OK) != 0)
        GTEST_SKIP() << "no server at " << server;
    if (access(BUILD_DIR "/soccer_team", X_OK) != 0)
        GTEST_SKIP() << "no " BUILD_DIR "/soccer_team";
    // The three ports after the other end-to-end test's, so that both may run at once.
    const char* base = std::getenv("SHOT_TEST_PORT");
    const std::string port = std::to_string((base != nullptr ? std::atoi(base) : 6290) + 3);

    char folder[] = BUILD_DIR "/shot-test-keeper-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string shots = std::string(folder) + "/shots.txt";
    std::ofstream(shots) << "-40 0 -2.5 0.3\n";
    // The command records its shell's PID, which the keeper takes over with exec.
    const std::string keeper = std::string("echo $$ > ") + folder + "/keeper.pid; cd " CONFIGS_DIR "/.. && exec "
                               BUILD_DIR "/soccer_team --goalie --team $TEAM_NAME --host $SERVER_HOST "
                               "--player-port $PLAYER_PORT";
    const std::string command = std::string(CONFIGS_DIR "/../tools/shots/shot-test.sh --port ")
                                + port + " --still 5 --shots " + shots + " --out " + folder
                                + "/run --programs " BUILD_DIR " --server " + server
                                + " --keeper-command '" + keeper + "' > " + folder + "/output.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << folder << "/output.txt";

    std::string error;
    const std::optional<ShotTestReport> report = ShotTestReport::load(std::string(folder) + "/run", error);
    ASSERT_TRUE(report) << error;
    ASSERT_EQ(report->shotsTaken(), 1);
    EXPECT_TRUE(report->results()[0].keeperSeen);
    int pid = 0;
    std::ifstream(std::string(folder) + "/keeper.pid") >> pid;
    ASSERT_GT(pid, 0);
    // Ended: gone, or a zombie nobody waited for.
    std::string state = "gone";
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    if (stat)
    {
        std::string line;
        std::getline(stat, line);
        state = line.substr(line.rfind(')') + 2, 1);
    }
    EXPECT_TRUE(state == "gone" || state == "Z") << "the keeper " << pid << " still runs: " << state;
    if (!HasFailure())
        std::filesystem::remove_all(folder);
}

} // namespace
