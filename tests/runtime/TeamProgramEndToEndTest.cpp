// End-to-end tests of the team's executable: a player (and the goalkeeper) plays the
// recorded match's messages against the server stand-in, and the online coach connects,
// follows the global view and ends cleanly. They run in real time, so they are few.

#include <csignal>
#include <regex>
#include <set>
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

// A body command of the player: the first command of a datagram that carries one.
bool startsWithBodyCommand(const std::string& text)
{
    static const std::regex body("^\\((dash|turn|kick|tackle|catch|move) ");
    return std::regex_search(text, body);
}

// The player plays the recorded match's see and hear messages: it sends only
// synchronisation in its first three cycles, head commands from the fourth, a body
// command from the seventh, every cycle's commands in one datagram within the cycle, and
// says goodbye on an interrupt.
TEST(TeamProgramEndToEnd, PlayerPlaysTheRecordedMatchAndEndsOnInterrupt)
{
    StandInServer::Options options;
    options.fixtureFile = FIXTURE_DIR "/player-v13.txt";
    StandInServer server(options);
    ASSERT_TRUE(server.ok()) << server.error();
    server.start();

    ProgramFolder folder(portSetting(server.port()) + "[AgentLog]\nLogToFile = True\n", true);
    ChildProcess player;
    ASSERT_TRUE(player.start(PROGRAM, {}, folder.path()));
    ASSERT_TRUE(server.waitForCycles(40, 10000));
    ASSERT_TRUE(player.signal(SIGINT));
    EXPECT_EQ(exitStatus(player, 5000), 0) << player.errors();
    EXPECT_TRUE(server.waitForBye(2000));
    server.stop();
    EXPECT_FALSE(hasSanitizerReport(player.errors())) << player.errors();

    std::vector<StandInServer::Datagram> datagrams = server.received();
    ASSERT_GE(datagrams.size(), 3u);
    EXPECT_EQ(datagrams[0].text, "(init Zelvan (version 13.1))");
    EXPECT_EQ(datagrams[0].size, 29u);
    EXPECT_EQ(datagrams[1].text, "(clang (ver 7 14))");
    EXPECT_EQ(datagrams.back().text, "(bye)");
    datagrams.pop_back();
    datagrams.erase(datagrams.begin(), datagrams.begin() + 2);

    const std::vector<LoggedSending> sendings = loggedSendings(folder.read("Zelvan1.log"));
    ASSERT_EQ(sendings.size(), datagrams.size());
    int bodyCycles = 0;
    int lateSynchronisations = 0;
    std::set<int> synchronisedCycles; // own cycle counts (the server's stays 0 before kick-off)
    for (std::size_t i = 0; i < sendings.size(); ++i)
    {
        const LoggedSending& sent = sendings[i];
        SCOPED_TRACE("cycle " + std::to_string(sent.serverCycle) + ": " + sent.text);
        EXPECT_EQ(datagrams[i].text, sent.text);
        if (sent.ownCycle <= 3)
        {
            EXPECT_EQ(sent.text, "(synch_see)");
        }
        if (sent.ownCycle <= 6)
        {
            EXPECT_FALSE(startsWithBodyCommand(sent.text));
        }
        if (startsWithBodyCommand(sent.text))
            ++bodyCycles;
        const std::size_t synch = sent.text.find("(synch_see)");
        if (synch != std::string::npos)
        {
            EXPECT_EQ(synch + 11, sent.text.size());
            EXPECT_TRUE(synchronisedCycles.insert(sent.ownCycle).second);
            lateSynchronisations += datagrams[i].msInCycle >= options.cycleMS ? 1 : 0;
        }
    }
    // The cycle's commands reach the server within the cycle. Emergency sendings near the
    // cycle's end (head commands without "(synch_see)") may arrive just after it, and a
    // machine too busy for real time may make a rare sending late.
    EXPECT_LE(lateSynchronisations, static_cast<int>(synchronisedCycles.size()) / 10);
    // Before kick-off the player moves to its place, and the recorded match then plays on.
    EXPECT_GE(bodyCycles, 15);
    const std::string output = player.output();
    EXPECT_TRUE(contains(output, "Player 1 connected.\n")) << output;
    EXPECT_TRUE(contains(output, "Interrupt Handler.\n")) << output;
}

// 200 fast cycles whose sense_body counters follow the commands received: the player
// keeps up, loses (almost) no command and the sanitizer build finds nothing.
TEST(TeamProgramEndToEnd, PlayerKeepsUpWithTwoHundredFastCycles)
{
    constexpr int CYCLES = 200;
    StandInServer::Options options;
    options.cycleMS = 50;
    options.cycles = CYCLES;
    StandInServer server(options);
    ASSERT_TRUE(server.ok()) << server.error();
    for (int cycle = 0; cycle < CYCLES; ++cycle)
        server.addMessage(cycle, runtimetest::seeText(cycle));
    server.start();

    ProgramFolder folder(portSetting(server.port()) + "[AgentLog]\nLogToFile = True\n", true);
    ChildProcess player;
    ASSERT_TRUE(player.start(PROGRAM, {}, folder.path()));
    ASSERT_TRUE(server.waitForCycles(CYCLES, CYCLES * options.cycleMS * 5));
    ASSERT_TRUE(player.signal(SIGINT));
    EXPECT_EQ(exitStatus(player, 10000), 0) << player.errors();
    server.stop();
    EXPECT_FALSE(hasSanitizerReport(player.errors())) << player.errors();

    int losses = 0;
    for (const std::string& line : splitLines(folder.read("Zelvan1.log")))
        losses += contains(line, "*** Body command") || contains(line, "*** Head command") ? 1 : 0;
    // Only a machine too busy for real time makes the rare command miss its cycle.
    EXPECT_LE(losses, CYCLES / 20);
    EXPECT_GE(loggedSendings(folder.read("Zelvan1.log")).size(), static_cast<std::size_t>(CYCLES * 9 / 10));
}

TEST(TeamProgramEndToEnd, GoalkeeperAnnouncesItselfAndTakesItsKickOffPlace)
{
    StandInServer::Options options;
    options.fixtureFile = FIXTURE_DIR "/goalie-v13.txt";
    StandInServer server(options);
    ASSERT_TRUE(server.ok()) << server.error();
    server.start();

    ProgramFolder folder(portSetting(server.port()), true);
    ChildProcess goalie;
    ASSERT_TRUE(goalie.start(PROGRAM, {"--goalie"}, folder.path()));
    ASSERT_TRUE(server.waitForCycles(15, 10000));
    ASSERT_TRUE(goalie.signal(SIGTERM));
    EXPECT_EQ(exitStatus(goalie, 5000), 0) << goalie.errors();
    server.stop();
    EXPECT_FALSE(hasSanitizerReport(goalie.errors())) << goalie.errors();

    const std::vector<StandInServer::Datagram> datagrams = server.received();
    ASSERT_GE(datagrams.size(), 2u);
    EXPECT_EQ(datagrams[0].text, "(init Zelvan (version 13.1)(goalie))");
    bool moved = false;
    for (const StandInServer::Datagram& datagram : datagrams)
        moved = moved || datagram.text.rfind("(move -44.00 -0.00)", 0) == 0;
    EXPECT_TRUE(moved);
    EXPECT_TRUE(contains(goalie.output(), "Termination Handler.\n")) << goalie.output();
}

TEST(TeamProgramEndToEnd, CoachFollowsTheGlobalViewAndEndsOnInterrupt)
{
    StandInServer::Options options;
    options.role = StandInServer::Role::Coach;
    options.fixtureFile = FIXTURE_DIR "/coach-v13.txt";
    StandInServer server(options);
    ASSERT_TRUE(server.ok()) << server.error();
    server.start();

    ProgramFolder folder("");
    writeText(folder.path() + "/Configs/Coach.conf",
              "[Server]\nHostName = 127.0.0.1\nCoachPort = " + std::to_string(server.port())
                  + "\nTrainerPort = 1\n[Public]\nIsTrainer = False\n[AgentLog]\nLogToFile = True\n");
    ChildProcess coach;
    ASSERT_TRUE(coach.start(PROGRAM, {"--coach"}, folder.path()));
    ASSERT_TRUE(server.waitForCycles(30, 10000));
    ASSERT_TRUE(coach.signal(SIGINT));
    EXPECT_EQ(exitStatus(coach, 5000), 0) << coach.errors();
    EXPECT_TRUE(server.waitForBye(2000));
    server.stop();
    EXPECT_FALSE(hasSanitizerReport(coach.errors())) << coach.errors();

    const std::vector<StandInServer::Datagram> datagrams = server.received();
    ASSERT_GE(datagrams.size(), 2u);
    EXPECT_EQ(datagrams[0].text, "(init Zelvan (version 13.1))");
    EXPECT_EQ(datagrams.back().text, "(bye)");
    // The coach gives its field players their types, one change per cycle.
    std::set<std::string> changes;
    for (const StandInServer::Datagram& datagram : datagrams)
        if (datagram.text.rfind("(change_player_type ", 0) == 0)
        {
            EXPECT_TRUE(changes.insert(datagram.text).second) << datagram.text;
        }
    EXPECT_FALSE(changes.empty());
    EXPECT_TRUE(contains(folder.read("ZelvanC.log"), "AdvancedCoach::processTasks"));
}

// The trainer's scenario against the stand-in: its first global view places player 1 and the
// ball and starts play, each command in a datagram of its own, in this order; it restores the
// players at cycle 200 and nowhere else. (A busy machine may delay a datagram by a few of the
// stand-in's 20 ms cycles, so the cycles are bounds.)
TEST(TeamProgramEndToEnd, TrainerSetsUpItsScenarioAndRestoresThePlayers)
{
    StandInServer::Options options;
    options.role = StandInServer::Role::Trainer;
    options.cycleMS = 20;
    StandInServer server(options);
    ASSERT_TRUE(server.ok()) << server.error();
    server.start();

    ProgramFolder folder("");
    writeText(folder.path() + "/Configs/Coach.conf",
              "[Server]\nHostName = 127.0.0.1\nCoachPort = 1\nTrainerPort = " + std::to_string(server.port())
                  + "\n[Public]\nIsTrainer = True\n");
    ChildProcess trainer;
    ASSERT_TRUE(trainer.start(PROGRAM, {"--coach"}, folder.path()));
    ASSERT_TRUE(server.waitForCycles(210, 20000));
    ASSERT_TRUE(trainer.signal(SIGINT));
    EXPECT_EQ(exitStatus(trainer, 5000), 0) << trainer.errors();
    EXPECT_TRUE(server.waitForBye(2000));
    server.stop();
    EXPECT_FALSE(hasSanitizerReport(trainer.errors())) << trainer.errors();
    EXPECT_TRUE(contains(trainer.errors(), "Warning: Doing stupid thing\n")) << trainer.errors();

    const std::vector<StandInServer::Datagram> datagrams = server.received();
    ASSERT_GE(datagrams.size(), 2u);
    EXPECT_EQ(datagrams[0].text, "(init (version 13.1))");
    EXPECT_EQ(datagrams.back().text, "(bye)");
    const std::vector<std::string> setUp = {"(move (player Zelvan 1) 10 10 20 0.5 0.5)", "(change_mode play_on)",
                                            "(move (ball) 0.00 0.00 0.00 1.00 1.00)"};
    std::vector<std::string> scenario;
    std::vector<int> recovered;
    for (const StandInServer::Datagram& datagram : datagrams)
    {
        if (datagram.text.rfind("(move ", 0) == 0 || datagram.text.rfind("(change_mode ", 0) == 0)
        {
            scenario.push_back(datagram.text);
            EXPECT_LT(datagram.cycle, 100) << datagram.text;
        }
        if (datagram.text == "(recover)")
            recovered.push_back(datagram.cycle);
    }
    EXPECT_EQ(scenario, setUp);
    ASSERT_EQ(recovered.size(), 1u);
    EXPECT_GE(recovered[0], 200);
}

} // namespace
