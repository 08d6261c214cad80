#include "support/LoopbackSocket.h"
#include "support/StandInProcess.h"
#include "support/StandInServer.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

// The server stand-in that the connection and end-to-end tests rely on.
namespace {

// The text has 28 characters; the length 29 takes in the literal's closing NUL, which is sent as
// part of the datagram.
const std::string kInit = std::string("(init Zelvan (version 13.1))", 29);

// The parameter lines of the player fixture, in order.
std::vector<std::string> fixtureParameters()
{
    std::vector<std::string> lines;
    std::ifstream in(FIXTURE_DIR "/player-v13.txt");
    std::string line;
    // Comparing rfind(prefix, 0) with 0 tests for a prefix, as the search may match at position 0
    // only. An unreadable file gives an empty list, which the caller catches by expecting 20
    // lines.
    while (std::getline(in, line))
        if (line.rfind("(server_param", 0) == 0 || line.rfind("(player_param", 0) == 0
            || line.rfind("(player_type", 0) == 0)
            lines.push_back(line);
    return lines;
}

// Reads `count` datagrams as the client, serving the stand-in meanwhile.
std::vector<std::string> readMessages(StandInServer& server, const LoopbackSocket& client,
                                      std::size_t count, int* fromPort = nullptr)
{
    std::vector<std::string> messages;
    for (int turn = 0; turn < 400 && messages.size() < count; ++turn)
    {
        std::string bytes = client.receive(0, fromPort);
        if (bytes.empty())
            server.serveFor(5);
        else
            messages.push_back(bytes);
    }
    return messages;
}

// A file name of this test process's own under the build folder.
std::string temporaryPath(const char* name)
{
    // The process number keeps test processes that run at the same time from sharing a file.
    // Within one process the tests must pass different names.
    return std::string(BUILD_DIR) + "/tests/" + name + "-" + std::to_string(getpid()) + ".txt";
}

StandInServer::Options quick(int cycleMS = 10)
{
    StandInServer::Options options;
    options.cycleMS = cycleMS;
    return options;
}

}  // namespace

TEST(StandInServer, AnswersInitByRoleFromANewPortThenSendsTheParameters)
{
    struct Case
    {
        const char* name;
        StandInServer::Role role;
        char side;
        int number;
        const char* playMode;
        const char* reply;
    };
    // The role decides how much the reply repeats: a player gets side, number and play mode, a
    // coach only its side, a trainer neither. The parameter lines that follow are the same for all
    // of them.
    const Case cases[] = {
        {"player", StandInServer::Role::Player, 'l', 1, "before_kick_off", "(init l 1 before_kick_off)"},
        {"player right", StandInServer::Role::Player, 'r', 11, "play_on", "(init r 11 play_on)"},
        {"coach", StandInServer::Role::Coach, 'r', 1, "", "(init r ok)"},
        {"trainer", StandInServer::Role::Trainer, 'l', 1, "", "(init ok)"},
    };
    const std::vector<std::string> parameters = fixtureParameters();
    ASSERT_EQ(parameters.size(), 20u);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StandInServer::Options options = quick(1000);
        options.role = c.role;
        options.side = c.side;
        options.number = c.number;
        options.playMode = c.playMode;
        StandInServer server(options);
        ASSERT_TRUE(server.ok()) << server.error();
        LoopbackSocket client;
        client.sendTo(server.port(), kInit);
        int fromPort = 0;
        const std::vector<std::string> messages = readMessages(server, client, 21, &fromPort);
        ASSERT_EQ(messages.size(), 21u);
        // The answers come from a port other than the one the init went to, and later commands
        // must be sent to that reply port.
        EXPECT_EQ(fromPort, server.replyPort());
        EXPECT_NE(server.replyPort(), server.port());
        EXPECT_EQ(server.clientPort(), client.port());
        // Each datagram ends in a NUL that counts towards its length. It has to be appended as a
        // character, because adding the literal "\0" would add an empty string.
        EXPECT_EQ(messages[0], std::string(c.reply) + '\0');
        for (std::size_t i = 0; i < parameters.size(); ++i)
            EXPECT_EQ(messages[i + 1], parameters[i] + '\0') << "parameter line " << i;
    }
}

TEST(StandInServer, SenseBodyCountsTheCommandsOfEarlierCycles)
{
    StandInServer server(quick(10));
    LoopbackSocket client;
    client.sendTo(server.port(), kInit);
    ASSERT_EQ(readMessages(server, client, 21).size(), 21u);
    ASSERT_EQ(readMessages(server, client, 1)[0].rfind("(sense_body 0 ", 0), 0u);

    // Sends `commands` and returns the sense_body of the cycle after the one in
    // which they arrived.
    auto senseBodyAfter = [&](const std::string& commands) {
        // The count before sending is also the index at which the new datagram will be stored, and
        // so gives the cycle in which it arrived.
        const std::size_t before = server.received().size();
        client.sendTo(server.replyPort(), commands + '\0');
        EXPECT_TRUE(server.waitForReceived(before + 1, 1000));
        // The blank at the end belongs to the match: without it, waiting for cycle 1 would also
        // accept cycle 10.
        const std::string wanted =
            "(sense_body " + std::to_string(server.received()[before].cycle + 1) + " ";
        // Messages of earlier cycles may still be queued, so they are read and passed over until
        // the wanted one turns up. If it does not, the returned text names it and makes the checks
        // that follow fail with a readable message.
        for (int i = 0; i < 50; ++i)
        {
            const std::vector<std::string> next = readMessages(server, client, 1);
            if (!next.empty() && next[0].rfind(wanted, 0) == 0)
                return next[0];
        }
        return std::string("no ") + wanted;
    };
    // Two body commands in one cycle: the server executes the first only.
    std::string senseBody = senseBodyAfter("(dash 60)(turn 30)(turn_neck 10)");
    // The dash came first and is counted, the turn after it in the same cycle is not, and
    // turn_neck is counted because it may accompany a body command.
    EXPECT_NE(senseBody.find("(kick 0) (dash 1) (turn 0) (say 0) (turn_neck 1) (catch 0)"),
              std::string::npos) << senseBody;
    EXPECT_EQ(senseBody.find('\0'), senseBody.size() - 1);
    // The counts are running totals, so dash and turn_neck stay at 1 from the first call while
    // turn rises to 1. The "(dash" inside the quoted say text must not be taken for a command, or
    // dash would read 2.
    senseBody = senseBodyAfter("(turn 30)(say \"x)(dash\")(pointto 10 0)(attentionto our 2)");
    EXPECT_NE(senseBody.find("(kick 0) (dash 1) (turn 1) (say 1) (turn_neck 1)"),
              std::string::npos) << senseBody;
    EXPECT_NE(senseBody.find("(count 1)) (focus (target none) (count 1))"), std::string::npos)
        << senseBody;
}

TEST(StandInServer, FallsSilentAfterTheCyclesAskedFor)
{
    StandInServer::Options options = quick(5);
    options.cycles = 3;
    StandInServer server(options);
    LoopbackSocket client;
    client.sendTo(server.port(), kInit);
    const std::vector<std::string> messages = readMessages(server, client, 21 + 3);
    ASSERT_EQ(messages.size(), 24u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(messages[21 + i].rfind("(sense_body " + std::to_string(i) + " ", 0), 0u);
    // Goes on serving after the last cycle, so that a fourth message would have time to arrive
    // before the socket is checked.
    server.serveFor(30);
    EXPECT_EQ(client.receive(0), "");
    EXPECT_EQ(server.cyclesSent(), 3);
}

TEST(StandInServer, ScriptedMessagesFollowTheirCycle)
{
    StandInServer server(quick(10));
    // Both messages are queued for cycle 1 before any client connects. They must follow that
    // cycle's sense_body in the order they were added, which puts them at 23 and 24, after the 21
    // opening messages and the sense_body of cycles 0 and 1.
    server.addMessage(1, "(hear 1 referee play_on)");
    server.addMessage(1, "(see 1 ((b) 10 0))");
    LoopbackSocket client;
    client.sendTo(server.port(), kInit);
    const std::vector<std::string> messages = readMessages(server, client, 21 + 4);
    ASSERT_EQ(messages.size(), 25u);
    EXPECT_EQ(messages[21].rfind("(sense_body 0 ", 0), 0u);
    EXPECT_EQ(messages[22].rfind("(sense_body 1 ", 0), 0u);
    EXPECT_EQ(messages[23], std::string("(hear 1 referee play_on)") + '\0');
    EXPECT_EQ(messages[24], std::string("(see 1 ((b) 10 0))") + '\0');
    // Sent at once, between the cycles' own messages.
    server.sendNow("(hear 2 referee goal_l_1)");
    // Cycles run on while the message is under way, so its place is not fixed; it is looked for
    // among the next ten.
    const std::vector<std::string> next = readMessages(server, client, 10);
    EXPECT_NE(std::find(next.begin(), next.end(), std::string("(hear 2 referee goal_l_1)") + '\0'),
              next.end());
}

TEST(StandInServer, ReplaysAFixtureCycleByCycleThenGoesOnWithGeneratedCycles)
{
    const std::string path = temporaryPath("stand-in-fixture");
    {
        std::ofstream fixture(path);
        fixture << "(init r 1 before_kick_off)\n"
                << "(server_param (ball_decay 0.5))\n"
                << "(hear 4 referee kick_off_l)\n"
                << "(sense_body 5 (view_mode high normal))\n"
                << "(see 5 ((b) 3 0))\n"
                << "(ok synch_see)\n"
                << "(hear 5 -30 our 2 \"Abc12\")\n"
                << "(sense_body 6 (view_mode high normal))\n"
                << "(change_player_type 2 1)\n";
    }
    StandInServer::Options options = quick(10);
    options.fixtureFile = path;
    StandInServer server(options);
    ASSERT_TRUE(server.ok()) << server.error();
    LoopbackSocket client;
    client.sendTo(server.port(), kInit);
    // Of the nine fixture lines, the init, the server_param and the synch_see reply are not
    // replayed in the stream. Six remain, and the seventh message is the first generated one.
    std::vector<std::string> messages = readMessages(server, client, 21 + 7);
    ASSERT_EQ(messages.size(), 28u);
    messages.erase(messages.begin(), messages.begin() + 21);
    const char* expected[] = {
        "(hear 4 referee kick_off_l)",
        "(sense_body 5 (view_mode high normal))",
        "(see 5 ((b) 3 0))",
        "(hear 5 -30 our 2 \"Abc12\")",
        "(sense_body 6 (view_mode high normal))",
        "(change_player_type 2 1)",
    };
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(messages[i], std::string(expected[i]) + '\0') << "message " << i;
    // The generated cycles continue the numbering of the fixture: its last sense_body was 6, so
    // the next is 7 and not 0.
    EXPECT_EQ(messages[6].rfind("(sense_body 7 (view_mode high normal) (stamina", 0), 0u)
        << messages[6];
    std::remove(path.c_str());
}

TEST(StandInServer, ReplaysThePlayerCaptureInItsOwnOrder)
{
    // The capture's stream after the parameters, less the lines a replay skips.
    std::vector<std::string> stream;
    {
        std::ifstream in(FIXTURE_DIR "/player-v13.txt");
        std::string line;
        // Takes the first 12 lines that a replay would send. The blank in "(see " keeps a
        // see_global line from matching.
        while (std::getline(in, line) && stream.size() < 12)
            if (line.rfind("(sense_body", 0) == 0 || line.rfind("(see ", 0) == 0
                || line.rfind("(hear", 0) == 0 || line.rfind("(change_player_type", 0) == 0)
                stream.push_back(line);
    }
    StandInServer::Options options = quick(5);
    options.fixtureFile = FIXTURE_DIR "/player-v13.txt";
    StandInServer server(options);
    ASSERT_TRUE(server.ok()) << server.error();
    LoopbackSocket client;
    client.sendTo(server.port(), kInit);
    std::vector<std::string> messages = readMessages(server, client, 21 + stream.size());
    ASSERT_EQ(messages.size(), 21 + stream.size());
    EXPECT_EQ(messages[0], std::string("(init l 1 before_kick_off)") + '\0');
    for (std::size_t i = 0; i < stream.size(); ++i)
        EXPECT_EQ(messages[21 + i], stream[i] + '\0') << "stream line " << i;
}

TEST(StandInServer, CoachGetsASeeGlobalEachCycle)
{
    StandInServer::Options options = quick(5);
    options.role = StandInServer::Role::Coach;
    StandInServer server(options);
    LoopbackSocket client;
    client.sendTo(server.port(), kInit);
    const std::vector<std::string> messages = readMessages(server, client, 21 + 2);
    ASSERT_EQ(messages.size(), 23u);
    // A coach gets no sense_body: the first message after the parameters is already the see_global
    // of cycle 0, and the next one that of cycle 1.
    EXPECT_EQ(messages[21],
              std::string("(see_global 0 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0))") + '\0');
    EXPECT_EQ(messages[22].rfind("(see_global 1 ", 0), 0u);
}

TEST(StandInServer, RecordsEveryDatagramAndWritesItBackReadably)
{
    const std::string path = temporaryPath("stand-in-record");
    // The long cycle keeps the first one from starting during the test, so the socket stays quiet
    // after the parameters and every datagram is recorded with cycle -1.
    StandInServer::Options options = quick(1000);
    options.recordFile = path;
    StandInServer server(options);
    LoopbackSocket client;
    // Before the init nothing is answered, but it is recorded.
    client.sendTo(server.port(), std::string("(dash 10)", 10));
    client.sendTo(server.port(), kInit);
    ASSERT_EQ(readMessages(server, client, 21).size(), 21u);
    // Holds what a line-based record could stumble over: a quote, a backslash, a line break and a
    // NUL in the middle. The explicit length of 18 keeps the part behind the NUL.
    const std::string odd("(say \"a\\b\nc\")\0tail", 18);  // no trailing NUL
    client.sendTo(server.replyPort(), odd);
    client.sendTo(server.replyPort(), std::string("(bye)", 6));
    ASSERT_TRUE(server.waitForBye(1000));
    server.serveFor(20);
    EXPECT_EQ(client.receive(0), "");  // nothing more after one init

    const std::vector<StandInServer::Datagram> inMemory = server.received();
    const std::vector<StandInServer::Datagram> fromFile = StandInServer::readRecord(path);
    struct Expected
    {
        std::string text;
        std::size_t size;
        bool onReplyPort;
    };
    // One closing NUL is left out of the text but counted in the size, so "(dash 10)" has 9
    // characters and size 10. The odd message has no closing NUL, so its text and size are both 18
    // and the inner NUL stays.
    const Expected expected[] = {
        {"(dash 10)", 10, false},
        {"(init Zelvan (version 13.1))", 29, false},
        {odd, 18, true},
        {"(bye)", 6, true},
    };
    for (const auto* received : {&inMemory, &fromFile})
    {
        SCOPED_TRACE(received == &inMemory ? "in memory" : "from file");
        ASSERT_EQ(received->size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ((*received)[i].text, expected[i].text) << "row " << i;
            EXPECT_EQ((*received)[i].size, expected[i].size) << "row " << i;
            EXPECT_EQ((*received)[i].port,
                      expected[i].onReplyPort ? server.replyPort() : server.port()) << "row " << i;
            EXPECT_EQ((*received)[i].cycle, -1) << "row " << i;
        }
        EXPECT_LE((*received)[0].arrivalMS, (*received)[3].arrivalMS);
    }
    std::remove(path.c_str());
}

TEST(StandInServer, ServesOnABackgroundThread)
{
    StandInServer server(quick(10));
    server.start();
    LoopbackSocket client;
    client.sendTo(server.port(), kInit);
    ASSERT_TRUE(server.waitForReceived(1, 1000));
    EXPECT_TRUE(server.connected());
    ASSERT_TRUE(server.waitForCycles(3, 2000));
    std::size_t senseBodies = 0;
    // The 21 opening messages come first, which leaves nine of the 30 reads for sense_body
    // messages. The else belongs to the prefix test: it ends the loop at the first other or empty
    // read once three have been counted.
    for (int i = 0; i < 30; ++i)
        if (client.receive(100).rfind("(sense_body", 0) == 0)
            ++senseBodies;
        else if (senseBodies >= 3)
            break;
    EXPECT_GE(senseBodies, 3u);
    server.stop();
}

TEST(StandInServer, ProgramRejectsBadOptions)
{
    // Covers unknown names and values, numbers out of range, an option without its value and a
    // file that does not exist. Player number 11 is accepted in the init test, so 12 is the first
    // one too high.
    const std::vector<std::vector<std::string>> cases = {
        {"--role", "goalie"},
        {"--side", "x"},
        {"--cycle-ms", "0"},
        {"--number", "12"},
        {"--cycles"},
        {"--unknown", "1"},
        {"--params", "/nonexistent/params.txt"},
    };
    for (const std::vector<std::string>& arguments : cases)
    {
        SCOPED_TRACE(arguments[0]);
        StandInProcess program;
        // The start must fail and the process must also end by itself with a non-zero code; death
        // by a signal does not count as a rejection.
        EXPECT_FALSE(program.start(BUILD_DIR "/tests/StandInServer", arguments, 3000));
        int status = 0;
        ASSERT_TRUE(program.wait(3000, status));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "status " << status;
    }
}
