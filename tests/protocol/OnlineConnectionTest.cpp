#include "protocol/OnlineConnection.h"

#include "protocol/ActionType.h"
#include "protocol/InitCommand.h"
#include "support/LoopbackSocket.h"
#include "support/StandInProcess.h"
#include "support/StandInServer.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Reads from `connection` until a message or an error comes, for at most `ms`.
int receiveWithin(OnlineConnection& connection, std::string& text, int ms = 2000)
{
    // receive() returns at once when nothing is there, so this polls every half millisecond. The
    // deadline is checked after the attempt: one read happens even with ms at 0, and a result of 0
    // means the time ran out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (true)
    {
        const int result = connection.receive(text);
        if (result != 0 || std::chrono::steady_clock::now() > deadline)
            return result;
        const timespec pause{0, 500000};
        nanosleep(&pause, nullptr);
    }
}

// A connection to a stand-in that has answered its init; SIGIO from the
// connection's socket is ignored, as no handler is installed in this process.
class OnlineConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        struct sigaction ignore{};
        // The default action of SIGIO would end the process, so it is ignored before any
        // connection exists; the old action is kept for TearDown().
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGIO, &ignore, &previousIO);
        StandInServer::Options options;
        options.cycleMS = 1000;  // no sense_body gets in the way
        server = std::make_unique<StandInServer>(options);
        ASSERT_TRUE(server->ok()) << server->error();
    }
    void TearDown() override { sigaction(SIGIO, &previousIO, nullptr); }

    // Sends the init and reads the reply and the parameter messages.
    void connect()
    {
        connection = std::make_unique<OnlineConnection>("localhost", server->port());
        InitCommand init(AT_BASIC_AGENT, "Zelvan", "13.1", false);
        connection->send(&init);
        // The init must have arrived before its replies are awaited. Draining all of them here
        // means that the next receive() in a test sees only what that test sends.
        ASSERT_TRUE(server->waitForReceived(1, 2000));
        std::string text;
        // The init reply, server_param, player_param and 18 player types.
        for (int i = 0; i < 21; ++i)
            ASSERT_EQ(receiveWithin(*connection, text), 1) << "message " << i;
        ASSERT_EQ(text.compare(0, 16, "(player_type (id"), 0) << text;
    }

    struct sigaction previousIO{};
    std::unique_ptr<StandInServer> server;
    std::unique_ptr<OnlineConnection> connection;
};

}  // namespace

TEST_F(OnlineConnectionTest, InitGoesOutWithItsNulAndLaterSendsFollowTheServersNewPort)
{
    OnlineConnection client("localhost", server->port());
    EXPECT_EQ(client.getHost(), "127.0.0.1");
    InitCommand init(AT_BASIC_AGENT, "Zelvan", "13.1", false);
    client.send(&init);
    ASSERT_TRUE(server->waitForReceived(1, 2000));
    StandInServer::Datagram first = server->received()[0];
    EXPECT_EQ(first.text, "(init Zelvan (version 13.1))");
    // The text has 28 characters and the NUL makes 29; in the same way the 12 characters of the
    // move below become 13.
    EXPECT_EQ(first.size, 29u);
    EXPECT_EQ(first.port, server->port());

    std::string text;
    ASSERT_EQ(receiveWithin(client, text), 1);
    EXPECT_EQ(text, "(init l 1 before_kick_off)");
    ASSERT_EQ(receiveWithin(client, text), 1);
    EXPECT_EQ(text.compare(0, 14, "(server_param "), 0);

    // Two replies have been read by now, so the client knows the port they came from and must use
    // it instead of the one it was built with.
    client.send("(move -10 0)");
    ASSERT_TRUE(server->waitForReceived(2, 2000));
    const StandInServer::Datagram second = server->received()[1];
    EXPECT_EQ(second.text, "(move -10 0)");
    EXPECT_EQ(second.size, 13u);
    EXPECT_EQ(second.port, server->replyPort());
    EXPECT_NE(server->replyPort(), server->port());
}

TEST_F(OnlineConnectionTest, DatagramFromAnotherAddressIsDroppedAndDoesNotRedirectSends)
{
    connect();
    LoopbackSocket stranger("127.0.0.2");
    ASSERT_TRUE(stranger.bound()) << "cannot bind 127.0.0.2";
    // The count 26 takes in the literal's own NUL after its 25 characters, so the datagram is
    // formed like one of the server's and only its address differs.
    stranger.sendTo(server->clientPort(), std::string("(hear 0 referee goal_l_1)", 26));

    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (connection->getDroppedCount() == 0 && std::chrono::steady_clock::now() < deadline)
        ASSERT_EQ(connection->receive(text), 0) << "accepted: " << text;
    EXPECT_EQ(connection->getDroppedCount(), 1u);

    // Sends still go to the stand-in's reply port, not to the stranger's.
    connection->send("(turn 30)");
    ASSERT_TRUE(server->waitForReceived(2, 2000));
    EXPECT_EQ(server->received()[1].port, server->replyPort());
    EXPECT_EQ(stranger.receive(50), "");

    // The server's own datagrams still come through.
    server->sendNow("(hear 0 referee play_on)");
    server->serveFor(10);
    ASSERT_EQ(receiveWithin(*connection, text), 1);
    EXPECT_EQ(text, "(hear 0 referee play_on)");
}

// A tick asks whether the server's next message is waiting: foreign datagrams in front of
// it are dropped on the way, and foreign ones alone are nothing waiting.
TEST_F(OnlineConnectionTest, MessageWaitingCountsOnlyTheServersDatagrams)
{
    connect();
    LoopbackSocket stranger("127.0.0.2");
    ASSERT_TRUE(stranger.bound()) << "cannot bind 127.0.0.2";
    LoopbackSocket fence;
    for (const bool fromServer : {false, true})
    {
        SCOPED_TRACE(fromServer ? "then one of the server's" : "foreign only");
        // The counter runs on through both rounds, from 0 to 5 and then to 10, so each round
        // measures from its own start.
        const unsigned long droppedBefore = connection->getDroppedCount();
        for (int i = 0; i < 5; ++i)
            stranger.sendTo(server->clientPort(), std::string("(hear 0 referee goal_l_1)", 26));
        // The stranger's last datagram, to the test's own socket, shows that the five arrived.
        stranger.sendTo(fence.port(), "arrived");
        ASSERT_EQ(fence.receive(1000), "arrived");
        if (fromServer)
        {
            server->sendNow("(hear 0 referee play_on)");
            server->serveFor(10);
        }
        // One call has to clear all five foreign datagrams. Only the server's round may ask again,
        // as its datagram comes from another socket and the fence says nothing about its arrival.
        bool waiting = connection->isMessageWaiting();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (fromServer && !waiting && std::chrono::steady_clock::now() < deadline)
            waiting = connection->isMessageWaiting();
        EXPECT_EQ(waiting, fromServer);
        EXPECT_EQ(connection->getDroppedCount() - droppedBefore, 5u);
        std::string text;
        // Asking must not use the message up: receive() still has to deliver it.
        EXPECT_EQ(connection->receive(text), fromServer ? 1 : 0);
        if (fromServer)
        {
            EXPECT_EQ(text, "(hear 0 referee play_on)");
        }
    }
}

TEST_F(OnlineConnectionTest, ServerDatagramsArriveWholeUpToTheServersLimit)
{
    connect();
    struct Case
    {
        std::size_t characters;  // sent with a NUL after them
        std::size_t expected;
    };
    const Case cases[] = {
        {5000, 5000},
        {8191, 8191},  // the largest the server sends: 8192 bytes with the NUL
        {9000, 8192},  // beyond it: cut at the buffer, nothing written past it
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.characters);
        std::string message = "(see 1 " + std::string(c.characters - 8, 'x') + ")";
        ASSERT_EQ(message.size(), c.characters);
        server->sendNow(message);
        server->serveFor(5);
        std::string text;
        ASSERT_EQ(receiveWithin(*connection, text), 1);
        // With 8191 characters the NUL takes the last byte of the buffer and is not counted. With
        // 9000 the buffer fills before the NUL, so all 8192 bytes are text.
        EXPECT_EQ(text.size(), c.expected);
        EXPECT_EQ(text, message.substr(0, c.expected));
    }
}

TEST_F(OnlineConnectionTest, NothingWaitingGivesZeroAndAnEmptyText)
{
    OnlineConnection client("127.0.0.1", server->port());
    // The old text shows that receive() clears its output even when it returns 0.
    std::string text = "left over";
    EXPECT_EQ(client.receive(text), 0);
    EXPECT_EQ(text, "");
}

TEST_F(OnlineConnectionTest, PushedBackMessageComesBeforeTheSocket)
{
    connect();
    std::string text;
    connection->setLocalBuffer("(sense_body 3)");
    EXPECT_EQ(connection->receive(text), 1);
    EXPECT_EQ(text, "(sense_body 3)");
    EXPECT_EQ(connection->receive(text), 0);

    server->sendNow("(see 3)");
    server->serveFor(5);
    // Set after the server's message was sent, the local text still comes first, and the datagram
    // stays queued for the next read.
    connection->setLocalBuffer("(sense_body 4)");
    ASSERT_EQ(receiveWithin(*connection, text), 1);
    EXPECT_EQ(text, "(sense_body 4)");
    ASSERT_EQ(receiveWithin(*connection, text), 1);
    EXPECT_EQ(text, "(see 3)");
}

TEST_F(OnlineConnectionTest, TextEndsAtTheFirstNulAndTheSendersPortIsFollowed)
{
    connect();
    // Another port of the server's address, as the server's own sockets are.
    LoopbackSocket serverSide;
    std::string text;
    // The explicit length is needed, as a plain literal would end at the NUL: 8 characters, the
    // NUL, then 6 that must not appear in the text.
    serverSide.sendTo(server->clientPort(), std::string("(hear 1)\0(junk)", 15));
    ASSERT_EQ(receiveWithin(*connection, text), 1);
    EXPECT_EQ(text, "(hear 1)");
    connection->send("(dash 60)");
    EXPECT_EQ(serverSide.receive(1000), std::string("(dash 60)", 10));

    // An empty datagram gives no message but still sets the port.
    LoopbackSocket other;
    other.sendTo(server->clientPort(), std::string());
    text = "left over";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    std::string sent;
    // Until the empty datagram has been read, sends still go to serverSide, so receive and send
    // are repeated until a turn reaches the new port.
    while (sent.empty() && std::chrono::steady_clock::now() < deadline)
    {
        EXPECT_EQ(connection->receive(text), 0);
        EXPECT_EQ(text, "");
        connection->send("(turn 1)");
        sent = other.receive(5);
    }
    EXPECT_EQ(sent, std::string("(turn 1)", 9));
}

TEST_F(OnlineConnectionTest, HostThatResolvesToNothingIsNamedAndEndsTheProcess)
{
    // EXPECT_EXIT runs the constructor in a child process and matches the pattern against its
    // standard error.
    EXPECT_EXIT(OnlineConnection("no such host", 6000), ::testing::ExitedWithCode(1),
                "^Cannot resolve the server host \"no such host\"\\.\n$");
}

TEST_F(OnlineConnectionTest, FailedSendEndsTheProcessWithSendMessageFault)
{
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    // The message goes to standard output, which gtest's death tests do not match, so the test
    // forks by itself. Flushing first keeps text still buffered here from being printed a second
    // time by the child, into the pipe.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(output[1], STDOUT_FILENO);
        // Port 0 is no destination: every send fails.
        OnlineConnection client("127.0.0.1", 0);
        client.send("(turn 1)");
        // Reached only if send() returns: status 0 then fails the check for 1, and _exit keeps the
        // child from running on inside the test program.
        _exit(0);
    }
    // The parent's copy of the write end must be closed, or read() would not report the end once
    // the child has gone.
    close(output[1]);
    std::string printed;
    char bytes[256];
    pollfd readable{output[0], POLLIN, 0};
    while (poll(&readable, 1, 5000) > 0)
    {
        const ssize_t size = read(output[0], bytes, sizeof bytes);
        if (size <= 0)
            break;
        printed.append(bytes, static_cast<std::size_t>(size));
    }
    close(output[0]);
    int status = 0;
    // At most 500 pauses of 10 ms, about five seconds, so a child that hangs cannot hold up the
    // run.
    for (int i = 0; i < 500 && waitpid(pid, &status, WNOHANG) == 0; ++i)
    {
        const timespec pause{0, 10000000};
        nanosleep(&pause, nullptr);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, WNOHANG);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    EXPECT_EQ(printed, "Send message fault.\n");
}

TEST_F(OnlineConnectionTest, TalksToTheStandInProgramFromInitToBye)
{
    const std::string record = std::string(BUILD_DIR) + "/tests/online-connection-record-"
        + std::to_string(getpid()) + ".txt";
    StandInProcess program;
    ASSERT_TRUE(program.start(BUILD_DIR "/tests/StandInServer",
                              {"--side", "r", "--number", "7", "--play-mode", "play_on",
                               "--cycle-ms", "20", "--record", record, "--max-seconds", "20"}))
        << "the StandInServer program must be built";
    OnlineConnection client("127.0.0.1", program.port());
    client.send("(init Zelvan (version 13.1))");
    std::string text;
    ASSERT_EQ(receiveWithin(client, text), 1);
    EXPECT_EQ(text, "(init r 7 play_on)");
    // The dash and neck turn sent after the first sense_body show in the counters
    // of a later one (the next, unless this process was slow).
    int senseBodies = 0;
    std::string counted;
    // At most 100 messages are looked at, and those other than sense_body are passed over. The
    // commands go out once, after the first sense_body, so the counters must reach 1.
    for (int i = 0; i < 100 && counted.empty() && receiveWithin(client, text) == 1; ++i)
    {
        if (text.compare(0, 11, "(sense_body") != 0)
            continue;
        if (++senseBodies == 1)
        {
            EXPECT_EQ(text.compare(0, 14, "(sense_body 0 "), 0) << text;
            client.send("(dash 60)(turn_neck 0)");
        }
        else if (text.find("(dash 1)") != std::string::npos)
            counted = text;
    }
    ASSERT_FALSE(counted.empty()) << "the dash was never counted";
    EXPECT_NE(counted.find("(turn_neck 1)"), std::string::npos) << counted;
    client.send("(bye)");

    int status = 0;
    ASSERT_TRUE(program.wait(5000, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::vector<StandInServer::Datagram> received = StandInServer::readRecord(record);
    // Three datagrams for four commands: the dash and the neck turn travel together. The init is
    // recorded at the port the client was given, the other two at the port it learnt.
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].text, "(init Zelvan (version 13.1))");
    EXPECT_EQ(received[0].size, 29u);
    EXPECT_EQ(received[0].port, program.port());
    EXPECT_EQ(received[1].text, "(dash 60)(turn_neck 0)");
    EXPECT_GE(received[1].cycle, 0);
    EXPECT_NE(received[1].port, program.port());
    EXPECT_EQ(received[2].text, "(bye)");
    EXPECT_EQ(received[2].port, received[1].port);
    std::remove(record.c_str());
}
