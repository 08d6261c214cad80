// The team's executable replays player 7's offline log of a match on the real server (the
// first 208 cycles: the wait before the kick-off and cycles 1 to 60, with a kick-in, kicks and
// emergency sendings). A real log has what a hand-made one lacks: teammates' messages that
// come after the cycle's decision, bursts of skipped replies that are decided on, and ticks
// that send late. The replay decides once at each recorded burst end, and replaying the log
// that the replay itself writes gives the same commands in the same cycles.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EndToEndSupport.h"
#include "support/ChildProcess.h"

namespace
{

using namespace endtoend;

const std::string PROGRAM = BUILD_DIR "/soccer_team";

int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// "OWN_CYCLE SERVER_CYCLE TEXT" per datagram the main log records.
std::vector<std::string> sendings(const std::string& mainLog)
{
    std::vector<std::string> lines;
    for (const LoggedSending& sending : loggedSendings(mainLog))
        lines.push_back(std::to_string(sending.ownCycle) + " " + std::to_string(sending.serverCycle) + " "
                        + sending.text);
    return lines;
}

// Replays <folder>/Alpha7.log.off.in; the main log it writes (Alpha7.replay.log).
std::string replay(const ProgramFolder& folder)
{
    ChildProcess player;
    EXPECT_TRUE(player.start(PROGRAM, {"--offline-player", "--number", "7", "--team", "Alpha"}, folder.path()));
    EXPECT_EQ(exitStatus(player, 60000), 0) << player.errors();
    EXPECT_FALSE(hasSanitizerReport(player.errors())) << player.errors();
    return folder.read("Alpha7.replay.log");
}

TEST(MatchReplay, RealMatchLogIsReplayedBurstByBurstAndAgainAlike)
{
    ProgramFolder folder("", true);
    writeText(folder.path() + "/Configs/Agent.conf",
              "[AgentLog]\nLogToFile = True\nOffLogToFile = True\nDrawLogToFile = False\nDrawLogAddress = .\n");
    const std::string recorded = readText(FIXTURE_DIR "/match-player7-offline-log.txt");
    ASSERT_FALSE(recorded.empty());
    writeText(folder.path() + "/Alpha7.log.off.in", recorded);

    const std::string first = replay(folder);
    EXPECT_TRUE(contains(first, ". End of input offline log.\n"));
    EXPECT_EQ(countOf(first, ". SyncedAgent::decide\n"), countOf(recorded, ". RecEnd\n"));
    const std::vector<std::string> sent = sendings(first);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().rfind("208 60 ", 0), 0u) << sent.back();

    std::filesystem::rename(folder.path() + "/Alpha7.replay.log.off", folder.path() + "/Alpha7.log.off.in");
    EXPECT_EQ(sendings(replay(folder)), sent);
}

} // namespace
