#ifndef TESTS_SUPPORT_STANDINSERVER_H
#define TESTS_SUPPORT_STANDINSERVER_H

// StandInServer: a small, deterministic stand-in for the simulation server, for
// tests in this process (pumped by the test, or on a background thread) and, as
// the program build/tests/StandInServer, for end-to-end tests.
//
// - Binds a UDP socket on 127.0.0.1 with a free port, or Options::port: port(). The first datagram
//   there whose text starts with "(init" is answered from a second socket, so
//   from a new port (replyPort()), as the real server does: "(init SIDE NUMBER
//   PLAYMODE)" for a player, "(init SIDE ok)" for an online coach, "(init ok)" for
//   a trainer. One client only: other datagrams to port() are just recorded. With a
//   refusal (for example "(error no_more_team_or_player)") every init is answered
//   with that text alone, from port(), and nothing else is sent.
// - Right after the init reply: server_param, player_param and every player_type,
//   verbatim from tests/fixtures/player-v13.txt.
// - Then one cycle message every cycleMS (100; less for quick tests), the first
//   one cycleMS after the parameters: a generated sense_body for a player (time
//   0, 1, 2, ...; its counters count the commands received so far, at most one
//   body command and one of each other kind per cycle), a generated see_global
//   for a coach or trainer.
// - see/hear: addMessage(cycle, text) sends a text right after that cycle's
//   message; sendNow(text) at the next serving turn once a client is connected.
//   A fixture file (the format of tests/fixtures) is replayed in place of the
//   generated cycle messages: its sense_body lines (coach and trainer:
//   see_global) go out verbatim, one per cycle, each followed by the see, hear
//   and change_player_type lines that follow it in the file; such lines before
//   the first cycle line go out after the parameters; other lines are skipped.
//   Generated cycles follow the end of the fixture. `cycles` > 0 stops the cycle
//   messages after that many.
// - Every message sent ends with one NUL byte.
// - Every datagram received on either socket is recorded (received()) with its
//   arrival time; with a record file, also as one line each:
//       ARRIVAL_MS CYCLE MS_IN_CYCLE PORT SIZE TEXT
//   ARRIVAL_MS since construction and MS_IN_CYCLE since the last cycle message
//   went out (three decimals), CYCLE the index of that message (0 for the first,
//   -1 before it), PORT the local port it arrived on, SIZE its bytes, TEXT without
//   the trailing NUL, with "\\", line feed and NUL written as \\, \n and \0.
//   readRecord() reads such a file back.
// - The program (StandInServerMain.cpp lists its options) prints port() and a
//   line feed on standard output first thing, serves until "(bye)" arrives on the
//   reply port, SIGINT or SIGTERM, or --max-seconds (60), and exits 0.
//   StandInProcess starts it from a test; LoopbackSocket plays a raw client.

#include <netinet/in.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Test stand-in for the simulation server (see the comment above).
class StandInServer
{
public:
    enum class Role
    {
        Player,
        Coach,
        Trainer
    };

    struct Options
    {
        Role role = Role::Player;
        int port = 0;                 // the players' port; 0: a free one
        char side = 'l';
        int number = 1;
        std::string playMode = "before_kick_off";
        std::string refusal;          // the answer to every init when not empty
        int cycleMS = 100;
        int cycles = 0;               // cycle messages to send; 0: no limit
        std::string fixtureFile;      // replayed when not empty
        std::string recordFile;       // received datagrams written here when not empty
        std::string parameterFile = FIXTURE_DIR "/player-v13.txt";
    };

    // One datagram as it arrived.
    struct Datagram
    {
        double arrivalMS = 0;
        int cycle = -1;
        double msInCycle = 0;
        int port = 0;
        std::size_t size = 0;
        std::string text;  // without the trailing NUL
    };

    explicit StandInServer(const Options& options);
    StandInServer() : StandInServer(Options()) {}
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;
    ~StandInServer();

    // False when a socket or a file could not be set up; error() says why.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    int port() const { return port_; }
    int replyPort() const { return replyPort_; }
    // The client's port, known once its init arrived; 0 before.
    int clientPort() const;

    void addMessage(int cycle, const std::string& text);
    void sendNow(const std::string& text);

    // Serving from the test's own thread: handles datagrams and cycles for `ms`.
    void serveFor(int ms);
    // Serving on a background thread that blocks every signal.
    void start();
    void stop();

    // Serve (or, with the thread running, wait) until the condition holds or
    // `timeoutMS` has passed; true when it holds.
    bool waitForReceived(std::size_t count, int timeoutMS);
    bool waitForCycles(int count, int timeoutMS);
    bool waitForBye(int timeoutMS);

    std::vector<Datagram> received() const;
    bool connected() const;
    int cyclesSent() const;
    bool byeReceived() const;

    // Serves until "(bye)" arrives, `stopFlag` becomes non-zero or `maxMS` has passed.
    void serveUntilDone(const volatile int* stopFlag, int maxMS);

    static std::vector<Datagram> readRecord(const std::string& path);

private:
    struct Cycle
    {
        std::string message;             // empty: generated
        std::vector<std::string> after;  // replayed right after it
    };

    double msSinceStart() const;
    bool loadLines(const std::string& path, std::vector<std::string>& lines);
    void loadFixture(const std::string& path);
    void turn(int maxWaitMS);
    void drain(int descriptor, int localPort);
    void handle(const char* bytes, std::size_t size, int localPort, const sockaddr_in& from);
    void countCommands(const std::string& text);
    void sendToClient(const std::string& text);
    void sendCycle();
    std::string generatedCycleMessage(int time) const;
    template <class Condition>
    bool waitUntil(Condition condition, int timeoutMS);

    Options options;
    std::string error_;
    int socket_ = -1;
    int replySocket_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;
    int replyPort_ = 0;
    double startMS_ = 0;
    std::ofstream record;
    std::vector<std::string> parameters;
    std::vector<std::string> preamble;
    std::vector<Cycle> fixtureCycles;

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::thread thread;
    std::atomic<bool> stopRequested{false};

    // Guarded by `mutex`.
    std::vector<Datagram> datagrams;
    std::map<int, std::vector<std::string>> scripted;
    std::vector<std::string> immediate;
    bool connected_ = false;
    bool bye = false;
    sockaddr_in clientAddress{};
    int clientPort_ = 0;
    int cyclesSent_ = 0;
    double nextCycleMS = 0;
    double lastCycleMS = 0;
    int lastFixtureTime = -1;
    // Commands counted for the generated sense_body, and which kinds were
    // already counted in the current cycle.
    std::map<std::string, int> counters;
    std::vector<std::string> countedThisCycle;
};

#endif
