// End-to-end tests of the player frame: the program ScriptedPlayer (the frame with scripted
// decisions) runs in a working folder of its own against the server stand-in, and the tests
// read what the stand-in received. They run in real time, so they are few and bounded.

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EndToEndSupport.h"
#include "RuntimeTestSupport.h"
#include "support/ChildProcess.h"
#include "support/LoopbackSocket.h"
#include "support/StandInServer.h"

namespace
{

using namespace endtoend;
using runtimetest::seeText;
using runtimetest::splitLines;

const std::string PROGRAM = BUILD_DIR "/tests/ScriptedPlayer";

// The texts of the default script of ScriptedAgent.
std::string bodyText(int cycle)
{
    return cycle % 2 == 0 ? "(turn -30.00)" : "(dash 60.00)";
}

std::string headText(int cycle)
{
    return std::string(cycle % 2 == 0 ? "(turn_neck -10.00)" : "(turn_neck 10.00)")
           + "(change_view normal high)(say \"test\")(attentionto our 2)(pointto 10.00 -0.00)";
}

TEST(ScriptedPlayerEndToEnd, ConnectsSendsEachCycleInTimeAndSaysByeOnInterrupt)
{
    StandInServer::Options options;
    options.cycleMS = 100;
    StandInServer server(options);
    ASSERT_TRUE(server.ok()) << server.error();
    for (int cycle = 0; cycle < 40; ++cycle)
        server.addMessage(cycle, seeText(cycle));
    server.start();

    ProgramFolder folder(portSetting(server.port()) + "[AgentLog]\nLogToFile = True\n");
    ChildProcess player;
    ASSERT_TRUE(player.start(PROGRAM, {}, folder.path()));
    ASSERT_TRUE(server.waitForCycles(12, 5000));
    ASSERT_TRUE(player.signal(SIGINT));
    EXPECT_EQ(exitStatus(player, 5000), 0) << player.errors();
    EXPECT_TRUE(server.waitForBye(2000));
    server.stop();

    std::vector<StandInServer::Datagram> datagrams = server.received();
    ASSERT_GE(datagrams.size(), 3u);
    EXPECT_EQ(datagrams[0].text, "(init Zelvan (version 13.1))");
    EXPECT_EQ(datagrams[0].size, 29u);
    EXPECT_EQ(datagrams[0].port, server.port());
    EXPECT_EQ(datagrams[1].text, "(clang (ver 7 14))");
    EXPECT_EQ(datagrams[1].port, server.replyPort());
    EXPECT_EQ(datagrams.back().text, "(bye)");
    datagrams.pop_back();
    datagrams.erase(datagrams.begin(), datagrams.begin() + 2);

    // The player's own cycle count decides what goes out (a slow start may take the first
    // two cycles in one burst): the first three cycles only synchronise, the next three add
    // the head commands, then the body command leads. One datagram per cycle, in time.
    const std::vector<LoggedSending> sendings = loggedSendings(folder.read("Zelvan1.log"));
    ASSERT_EQ(sendings.size(), datagrams.size());
    ASSERT_GE(sendings.size(), 9u);
    EXPECT_EQ(sendings[0].ownCycle, sendings[0].serverCycle + 1);
    std::set<int> cyclesUsed;
    for (std::size_t i = 0; i < sendings.size(); ++i)
    {
        const LoggedSending& sent = sendings[i];
        SCOPED_TRACE("cycle " + std::to_string(sent.serverCycle) + ", own count " + std::to_string(sent.ownCycle));
        std::string expected = "(synch_see)";
        if (sent.ownCycle > 3)
            expected = headText(sent.serverCycle) + expected;
        if (sent.ownCycle > 6)
            expected = bodyText(sent.serverCycle) + expected;
        EXPECT_EQ(sent.text, expected);
        EXPECT_EQ(datagrams[i].text, sent.text);
        EXPECT_EQ(datagrams[i].cycle, sent.serverCycle);
        EXPECT_LT(datagrams[i].msInCycle, options.cycleMS);
        EXPECT_EQ(datagrams[i].port, server.replyPort());
        EXPECT_TRUE(cyclesUsed.insert(datagrams[i].cycle).second);
    }
    const std::string output = player.output();
    EXPECT_TRUE(contains(output, "Player 1 connected.\n")) << output;
    EXPECT_TRUE(contains(output, "Interrupt Handler.\n")) << output;
    EXPECT_FALSE(hasSanitizerReport(player.errors())) << player.errors();
}

// The recorded match's messages, cycle by cycle: in cycles whose see does not come, the
// tick that decides the body without the overdue see and the emergency sending go at the
// first millisecond past their marks, and the timer wakes the player only then; in the
// other cycles it does not wake it at all.
TEST(ScriptedPlayerEndToEnd, TicksComeAtTheirMarksAndOnlyWhenSomethingIsDue)
{
    StandInServer::Options options;
    options.fixtureFile = FIXTURE_DIR "/player-v13.txt";
    StandInServer server(options);
    ASSERT_TRUE(server.ok()) << server.error();
    server.start();

    ProgramFolder folder(portSetting(server.port()) + "[AgentLog]\nLogToFile = True\n");
    ChildProcess player;
    ASSERT_TRUE(player.start(PROGRAM, {}, folder.path()));
    ASSERT_TRUE(server.waitForCycles(40, 10000));
    ASSERT_TRUE(player.signal(SIGINT));
    EXPECT_EQ(exitStatus(player, 5000), 0) << player.errors();
    server.stop();

    // The marks with T = 100 ms, from the see expected at `estimate`.
    const auto firstAbove = [](double mark) { return static_cast<int>(std::floor(mark)) + 1; };
    const auto emergencyMark = [&](int estimate) {
        return estimate > 50 ? std::min(91, firstAbove(estimate + 100 / 6.0)) : 91;
    };
    const auto overdueMark = [&](int estimate) { return std::max(48, firstAbove(estimate + 100 / 6.0)); };

    int cycles = 0;
    int ticks = 0;
    int estimate = 0;
    std::vector<int> lateness; // milliseconds past the mark, one per tick that sent
    std::string lastSending;   // the cycle and kind of the last one counted
    for (const std::string& line : splitLines(folder.read("Zelvan1.log")))
    {
        if (line.size() == 6 && line[0] == '[')
            ++cycles;
        const std::size_t estimateAt = line.find(". seeReceiveMS: ");
        if (estimateAt != std::string::npos)
            estimate = std::stoi(line.substr(estimateAt + 16));
        ticks += contains(line, ". SyncedAgent::synchronize") ? 1 : 0;
        const bool emergency = contains(line, ". Emergency Sending ");
        const bool overdue = contains(line, ". Overdue see: deciding the body without it.");
        if (!emergency && !overdue)
            continue;
        const int ms = std::stoi(line.substr(2, 4));
        const int mark = emergency ? emergencyMark(estimate) : overdueMark(estimate);
        SCOPED_TRACE("cycle " + std::to_string(cycles) + ": " + line + ", see expected at " + std::to_string(estimate));
        // Never before the mark, never in the last 2 ms of the cycle.
        EXPECT_GE(ms, mark);
        EXPECT_LT(ms, 98);
        // The body and the head commands of one emergency sending log a line each.
        const std::string sending = std::to_string(cycles) + (emergency ? "E" : "O");
        if (sending != lastSending)
            lateness.push_back(ms - mark);
        lastSending = sending;
    }
    ASSERT_GE(cycles, 30);
    // The see is missing in about a third of the recorded cycles.
    ASSERT_GE(lateness.size(), 5u);
    // A 10 ms tick would come up to 9 ms past the mark; the alarm set for the mark itself
    // comes within a millisecond or two of it, unless the machine is too busy.
    std::sort(lateness.begin(), lateness.end());
    EXPECT_LE(lateness[lateness.size() / 2], 2);
    // One tick per sending (and now and then one that gives way to a datagram, more often on a
    // busy machine), none in the other cycles: a 10 ms tick would wake the player ten times a
    // cycle.
    EXPECT_LE(ticks, static_cast<int>(lateness.size()) + cycles / 4);
}

TEST(ScriptedPlayerEndToEnd, GoalieEndsAfterTheServerFallsSilent)
{
    LoopbackSocket server;
    ASSERT_TRUE(server.bound());
    ProgramFolder folder(portSetting(server.port()));
    ChildProcess goalie;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(goalie.start(PROGRAM, {"--goalie"}, folder.path()));
    EXPECT_EQ(server.receive(5000), std::string("(init Zelvan (version 13.1)(goalie))") + '\0');

    // No init reply and no cycle ever comes: the player gives up after 9990 ms, and since it
    // never got into a match, that is a failure.
    EXPECT_EQ(exitStatus(goalie, 20000), 1) << goalie.errors();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(9990));
    EXPECT_EQ(server.receive(2000), std::string("(bye)") + '\0');
    EXPECT_EQ(goalie.output(), "Server does not respond in the expected time.\n");
    EXPECT_EQ(goalie.errors(),
              "Not connected: no reply to the init from the server at 127.0.0.1:" + std::to_string(server.port()) + ".\n");
}

TEST(ScriptedPlayerEndToEnd, BadCommandLineOrSettingsEndWithStatus1)
{
    ProgramFolder folder("");
    {
        ChildProcess player;
        ASSERT_TRUE(player.start(PROGRAM, {"--bogus"}, folder.path()));
        EXPECT_EQ(exitStatus(player, 5000), 1);
        EXPECT_TRUE(contains(player.output(), "Usage : " + PROGRAM + " [Options]\nOptions :\n")) << player.output();
    }
    {
        ProgramFolder badTeam("[Public]\nTeamName = Much_Too_Long_Name\n");
        ChildProcess player;
        ASSERT_TRUE(player.start(PROGRAM, {}, badTeam.path()));
        EXPECT_EQ(exitStatus(player, 5000), 1);
        EXPECT_EQ(player.errors(), "Configuration error: ./Configs/Agent.conf, line 7: \"TeamName\" of group \"Public\" is "
                                   "\"Much_Too_Long_Name\"; expected 1 to 15 letters, digits, '-' or '_'.\n");
    }
    {
        ChildProcess player;
        ASSERT_TRUE(player.start(PROGRAM, {"--offline-player"}, folder.path()));
        EXPECT_EQ(exitStatus(player, 5000), 1);
        EXPECT_EQ(player.errors(),
                  "Offline Player Manager : you must specify player number.\nType \"--number pnum\" after command.\n");
    }
    {
        ChildProcess player;
        ASSERT_TRUE(player.start(PROGRAM, {"--offline-player", "--number", "4"}, folder.path()));
        EXPECT_EQ(exitStatus(player, 5000), 1);
        EXPECT_EQ(player.errors(),
                  "Offline Player Manager : can not open input log file for player 4 (./Zelvan4.log.off.in)\n");
    }
}

// 200 cycles at a fast period with nothing lost and no sanitizer finding; the offline log of
// the match, replayed, sends the same commands in the same cycles.
TEST(ScriptedPlayerEndToEnd, TwoHundredFastCyclesWithoutLossThenReplayedTheSame)
{
    constexpr int CYCLES = 200;
    StandInServer::Options options;
    options.cycleMS = 50;
    options.cycles = CYCLES;
    StandInServer server(options);
    ASSERT_TRUE(server.ok()) << server.error();
    for (int cycle = 0; cycle < CYCLES; ++cycle)
        server.addMessage(cycle, seeText(cycle));
    server.start();

    ProgramFolder match(portSetting(server.port()) + "[AgentLog]\nLogToFile = True\nOffLogToFile = True\n");
    ChildProcess player;
    ASSERT_TRUE(player.start(PROGRAM, {}, match.path()));
    ASSERT_TRUE(server.waitForCycles(CYCLES, CYCLES * options.cycleMS * 5));
    // The last cycle's commands arrive before the player is stopped.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (byCycle(server.received()).count(CYCLES - 1) == 0 && std::chrono::steady_clock::now() < deadline)
        server.waitForReceived(server.received().size() + 1, 50);
    EXPECT_EQ(byCycle(server.received()).count(CYCLES - 1), 1u);
    ASSERT_TRUE(player.signal(SIGINT));
    EXPECT_EQ(exitStatus(player, 10000), 0) << player.errors();
    EXPECT_TRUE(server.waitForBye(2000));
    server.stop();
    EXPECT_FALSE(hasSanitizerReport(player.errors())) << player.errors();

    const std::string mainLog = match.read("Zelvan1.log");
    const std::map<int, std::string> online = sentByCycle(mainLog);
    EXPECT_GE(online.size(), static_cast<std::size_t>(CYCLES * 9 / 10));

    // The cycles' datagrams, without the init, the clang version and the goodbye, are those
    // the player logged, in the same order.
    std::vector<StandInServer::Datagram> commands = server.received();
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ(commands[1].text, "(clang (ver 7 14))");
    ASSERT_EQ(commands.back().text, "(bye)");
    commands.pop_back();
    commands.erase(commands.begin(), commands.begin() + 2);
    const std::vector<LoggedSending> sendings = loggedSendings(mainLog);
    ASSERT_EQ(commands.size(), sendings.size());

    // Each cycle's commands reach the stand-in within that cycle, and none is lost. Only a
    // machine too busy to keep a 50 ms cycle (a sanitizer build among parallel tests) may make
    // a datagram miss its cycle now and then; a command may be judged lost only in the two
    // cycles after such a miss.
    std::set<int> missed;
    for (std::size_t i = 0; i < sendings.size(); ++i)
    {
        EXPECT_EQ(commands[i].text, sendings[i].text);
        if (commands[i].cycle != sendings[i].serverCycle)
            missed.insert(sendings[i].serverCycle);
    }
    EXPECT_LE(missed.size(), static_cast<std::size_t>(CYCLES / 20));
    int cycle = -1;
    for (const std::string& line : splitLines(mainLog))
    {
        if (line.size() == 6 && line[0] == '[')
            cycle = std::stoi(line.substr(1, 4));
        if (contains(line, "*** Body command") || contains(line, "*** Head command")
            || contains(line, "*** Last losted"))
        {
            const bool afterMiss = missed.count(cycle - 1) > 0 || missed.count(cycle - 2) > 0;
            EXPECT_TRUE(afterMiss) << "cycle " << cycle << ":" << line;
        }
    }
    EXPECT_EQ(online.at(CYCLES - 1), bodyText(CYCLES - 1) + headText(CYCLES - 1) + "(synch_see)");

    // The replay, in the match's folder and with its settings, reads the offline log under
    // the name the replay expects and writes logs of its own beside the match's.
    const std::string offlineLog = match.read("Zelvan1.log.off");
    std::filesystem::copy_file(match.path() + "/Zelvan1.log.off", match.path() + "/Zelvan1.log.off.in");
    ChildProcess replaying;
    ASSERT_TRUE(replaying.start(PROGRAM, {"--offline-player", "--number", "1"}, match.path()));
    EXPECT_EQ(exitStatus(replaying, 30000), 0) << replaying.errors();
    EXPECT_EQ(replaying.output(),
              "Player 1 connected.\n    Log: ./Zelvan1.replay.log\n    OffLog: ./Zelvan1.replay.log.off\n");
    EXPECT_FALSE(hasSanitizerReport(replaying.errors())) << replaying.errors();
    const std::string replayLog = match.read("Zelvan1.replay.log");
    EXPECT_TRUE(contains(replayLog, ". End of input offline log.\n"));
    EXPECT_EQ(sentByCycle(replayLog), online);
    EXPECT_EQ(match.read("Zelvan1.log"), mainLog);
    EXPECT_EQ(match.read("Zelvan1.log.off"), offlineLog);
}

} // namespace
