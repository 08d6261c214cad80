/*
 * Plays the server side of a match over loopback UDP for one client: it answers the init, sends a
 * message per cycle and logs the datagrams it reads. turn is the unit of work, run by the
 * background thread after start, or by the waiting methods when there is no thread. It leads to
 * drain and handle for input and to sendCycle for output. Init arrives at the main socket, while
 * an accepted client is served from a second one, where its commands are counted. The mutex guards
 * the state shared with callers, and the condition variable wakes them after each datagram and
 * cycle.
 */
#include "support/StandInServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// The first atom of a message: "sense_body" for "(sense_body 0 ...)".
std::string kindOf(const std::string& line)
{
    if (line.empty() || line[0] != '(')
        return std::string();
    const std::size_t end = line.find_first_of(" ()", 1);
    // For "(bye)" the closing bracket is at 4, so three characters from 1 give "bye"; without a
    // delimiter the whole rest is the name.
    return line.substr(1, end == std::string::npos ? std::string::npos : end - 1);
}

// Binds a non-blocking datagram socket to 127.0.0.1 on `port`, or on a free one when it is 0.
int bindLoopback(int& port)
{
    // Non-blocking, so that drain can read until the socket is empty without hanging.
    const int descriptor = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t length = sizeof address;
    if (bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        close(descriptor);
        return -1;
    }
    // After binding to port 0, this hands the port the system chose back to the caller.
    port = ntohs(address.sin_port);
    return descriptor;
}

// Keeps a datagram on one line of the record file. The backslash itself is escaped too, so that
// unescaped can restore the exact text.
std::string escaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\0')
            out += "\\0";
        else
            out += c;
    }
    return out;
}

std::string unescaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // A lone backslash at the end of the text has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size())
        {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        // Besides n and 0, the character after a backslash stands for itself, which turns a
        // doubled backslash back into one.
        out += next == 'n' ? '\n' : next == '0' ? '\0' : next;
    }
    return out;
}

// The counter a command advances in sense_body, and whether it is a body command.
struct CommandCounter
{
    const char* command;
    const char* counter;
    bool body;
};

// The two names differ where sense_body reports a command under another block: pointto is counted
// in "arm" and attentionto in "focus".
const CommandCounter kCounters[] = {
    {"kick", "kick", true},          {"dash", "dash", true},
    {"turn", "turn", true},          {"move", "move", true},
    {"catch", "catch", true},        {"tackle", "tackle", true},
    {"turn_neck", "turn_neck", false}, {"change_view", "change_view", false},
    {"say", "say", false},           {"pointto", "arm", false},
    {"attentionto", "focus", false},
};

}  // namespace

StandInServer::StandInServer(const Options& options) : options(options)
{
    // Taken first, because arrival times and the cycle schedule are measured from it.
    startMS_ = msSinceStart();
    if (options.cycleMS <= 0)
    {
        // The constructor reports failures through error_ instead of throwing, and leaves the
        // remaining setup undone.
        error_ = "cycle period must be positive";
        return;
    }
    std::vector<std::string> lines;
    if (!loadLines(options.parameterFile, lines))
        return;
    for (const std::string& line : lines)
    {
        const std::string kind = kindOf(line);
        if (kind == "server_param" || kind == "player_param" || kind == "player_type")
            parameters.push_back(line);
    }
    if (!options.fixtureFile.empty())
        loadFixture(options.fixtureFile);
    // loadFixture returns nothing, so its failure shows only here.
    if (!error_.empty())
        return;
    if (!options.recordFile.empty())
    {
        record.open(options.recordFile, std::ios::out | std::ios::trunc);
        if (!record)
        {
            error_ = "cannot write " + options.recordFile;
            return;
        }
    }
    port_ = options.port;
    // port_ goes in as the requested port and comes back as the bound one, which handle later
    // compares with.
    socket_ = bindLoopback(port_);
    replySocket_ = bindLoopback(replyPort_);
    int wake[2];
    // A byte in this pipe ends the poll in turn early. Both ends are non-blocking: a writer never
    // hangs on a full pipe, and the reader can empty it in a loop.
    if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) == 0)
    {
        wakeRead_ = wake[0];
        wakeWrite_ = wake[1];
    }
    if (socket_ < 0 || replySocket_ < 0 || wakeRead_ < 0)
        error_ = std::string("cannot set up sockets: ") + std::strerror(errno);
}

StandInServer::~StandInServer()
{
    // The thread must have ended before the descriptors it polls are closed.
    stop();
    for (int descriptor : {socket_, replySocket_, wakeRead_, wakeWrite_})
        if (descriptor >= 0)
            close(descriptor);
}

double StandInServer::msSinceStart() const
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(now).count() - startMS_;
}

bool StandInServer::loadLines(const std::string& path, std::vector<std::string>& lines)
{
    std::ifstream in(path);
    if (!in)
    {
        error_ = "cannot read " + path;
        return false;
    }
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            lines.push_back(line);
    return true;
}

void StandInServer::loadFixture(const std::string& path)
{
    std::vector<std::string> lines;
    if (!loadLines(path, lines))
        return;
    const std::string cycleKind = options.role == Role::Player ? "sense_body" : "see_global";
    // Messages before the first cycle go to the preamble, sent right after the parameters; later
    // ones stay with the cycle they follow. Other kinds are dropped.
    for (const std::string& line : lines)
    {
        const std::string kind = kindOf(line);
        if (kind == cycleKind)
        {
            fixtureCycles.push_back(Cycle{line, {}});
            // Skips the bracket and the name: "(sense_body 12 ..." leaves " 12 ...", so the time
            // read is 12. The last one is kept for numbering generated cycles.
            std::istringstream fields(line.substr(kind.size() + 1));
            fields >> lastFixtureTime;
        }
        else if (kind == "see" || kind == "hear" || kind == "change_player_type")
        {
            (fixtureCycles.empty() ? preamble : fixtureCycles.back().after).push_back(line);
        }
    }
}

int StandInServer::clientPort() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return clientPort_;
}

void StandInServer::addMessage(int cycle, const std::string& text)
{
    std::lock_guard<std::mutex> lock(mutex);
    // `cycle` is an index counted from 0, not the time inside the message. Once that cycle has
    // gone out, the text waits for the next turn instead.
    if (cycle < cyclesSent_)
        immediate.push_back(text);
    else
        scripted[cycle].push_back(text);
}

void StandInServer::sendNow(const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        immediate.push_back(text);
    }
    // Written after the lock is released. The result can be ignored: if the pipe is full, the
    // bytes already in it will wake the poll.
    if (wakeWrite_ >= 0)
    {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(wakeWrite_, &byte, 1);
    }
}

// Sends from replySocket_, so the client sees the reply port as the sender and can address its
// commands there. clientAddress must have been set by an accepted init.
void StandInServer::sendToClient(const std::string& text)
{
    // The text and its terminating NUL, as the real server sends.
    sendto(replySocket_, text.c_str(), text.size() + 1, 0,
           reinterpret_cast<const sockaddr*>(&clientAddress), sizeof clientAddress);
}

std::string StandInServer::generatedCycleMessage(int time) const
{
    char text[512];
    if (options.role != Role::Player)
    {
        std::snprintf(text, sizeof text,
                      "(see_global %d ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0))", time);
        return text;
    }
    // Uses find because operator[] would insert and is not available in a const method; a command
    // not yet counted reads as 0.
    auto count = [this](const char* counter) {
        const auto found = counters.find(counter);
        return found == counters.end() ? 0 : found->second;
    };
    std::snprintf(text, sizeof text,
                  "(sense_body %d (view_mode high normal) (stamina 8000 1 130600) (speed 0 0) "
                  "(head_angle 0) (kick %d) (dash %d) (turn %d) (say %d) (turn_neck %d) "
                  "(catch %d) (move %d) (change_view %d) (arm (movable 0) (expires 0) "
                  "(target 0 0) (count %d)) (focus (target none) (count %d)) "
                  "(tackle (expires 0) (count %d)) (collision none))",
                  time, count("kick"), count("dash"), count("turn"), count("say"),
                  count("turn_neck"), count("catch"), count("move"), count("change_view"),
                  count("arm"), count("focus"), count("tackle"));
    return text;
}

void StandInServer::countCommands(const std::string& text)
{
    // The name of every top-level list: "(dash 60)(turn_neck 0)" holds two.
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (quoted)
        {
            // Brackets inside quotes are ignored, so (say "(dash 9)") counts one say and no dash.
            quoted = c != '"';
            continue;
        }
        if (c == '"')
            quoted = true;
        else if (c == ')')
            depth = std::max(0, depth - 1);
        else if (c == '(' && depth++ == 0)
        {
            // The test above raises the depth for nested brackets too, but lets only those at
            // depth 0 through. The 32 characters exceed the longest name in the table.
            const std::string name = kindOf(text.substr(i, 32));
            if (name == "bye")
                bye = true;
            for (const CommandCounter& entry : kCounters)
            {
                if (name != entry.command)
                    continue;
                // The server executes one body command and one of each other kind per cycle.
                const std::string slot = entry.body ? std::string("body") : name;
                // In "(dash 60)(turn 30)" the dash takes the "body" slot, so the turn counter does
                // not move. sendCycle frees the slots again.
                if (std::find(countedThisCycle.begin(), countedThisCycle.end(), slot)
                    == countedThisCycle.end())
                {
                    countedThisCycle.push_back(slot);
                    ++counters[entry.counter];
                }
            }
        }
    }
}

// Runs with the mutex held by drain, so it must not lock it again.
void StandInServer::handle(const char* bytes, std::size_t size, int localPort,
                           const sockaddr_in& from)
{
    Datagram datagram;
    datagram.arrivalMS = msSinceStart();
    // The index of the latest cycle sent, or -1 before the first one.
    datagram.cycle = cyclesSent_ - 1;
    datagram.msInCycle = datagram.arrivalMS - lastCycleMS;
    datagram.port = localPort;
    datagram.size = size;
    // The text loses its terminating NUL, while `size` keeps the length that arrived.
    datagram.text.assign(bytes, size > 0 && bytes[size - 1] == '\0' ? size - 1 : size);
    if (record.is_open())
    {
        char fields[128];
        std::snprintf(fields, sizeof fields, "%.3f %d %.3f %d %zu ", datagram.arrivalMS,
                      datagram.cycle, datagram.msInCycle, datagram.port, datagram.size);
        // Flushed line by line, so another process can read the record while the server is still
        // running.
        record << fields << escaped(datagram.text) << '\n' << std::flush;
    }
    datagrams.push_back(datagram);
    // The reference points into the vector, so nothing may be added to datagrams during the rest
    // of this call.
    const std::string& text = datagrams.back().text;

    if (localPort == port_ && !connected_ && text.compare(0, 5, "(init") == 0 && !options.refusal.empty())
    {
        // A refused client gets the refusal alone, from the port its init went to.
        sendto(socket_, options.refusal.c_str(), options.refusal.size() + 1, 0,
               reinterpret_cast<const sockaddr*>(&from), sizeof from);
    }
    else if (localPort == port_ && !connected_ && text.compare(0, 5, "(init") == 0)
    {
        // From now on further init messages are logged but not answered, since both init branches
        // require an unconnected server. A refusal leaves this flag unset, so the next init is
        // refused as well.
        connected_ = true;
        clientAddress = from;
        clientPort_ = ntohs(from.sin_port);
        char reply[128];
        if (options.role == Role::Player)
            std::snprintf(reply, sizeof reply, "(init %c %d %s)", options.side, options.number,
                          options.playMode.c_str());
        else if (options.role == Role::Coach)
            std::snprintf(reply, sizeof reply, "(init %c ok)", options.side);
        else
            std::snprintf(reply, sizeof reply, "(init ok)");
        sendToClient(reply);
        for (const std::string& line : parameters)
            sendToClient(line);
        for (const std::string& line : preamble)
            sendToClient(line);
        // The first cycle comes a full period after the init reply, the parameters and the
        // preamble have gone out.
        nextCycleMS = msSinceStart() + options.cycleMS;
    }
    else if (connected_ && localPort == replyPort_)
    {
        countCommands(text);
    }
}

void StandInServer::drain(int descriptor, int localPort)
{
    // Larger than the biggest UDP payload, so no datagram is cut short.
    std::vector<char> buffer(65536);
    // The limit keeps a flood of datagrams from holding back the next cycle for ever.
    for (int i = 0; i < 1000; ++i)
    {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t size = recvfrom(descriptor, buffer.data(), buffer.size(), 0,
                                      reinterpret_cast<sockaddr*>(&from), &length);
        if (size < 0)
            return;
        // Locked for one datagram at a time, so waiting callers can check their condition in
        // between.
        std::lock_guard<std::mutex> lock(mutex);
        handle(buffer.data(), static_cast<std::size_t>(size), localPort, from);
        changed.notify_all();
    }
}

void StandInServer::sendCycle()
{
    std::lock_guard<std::mutex> lock(mutex);
    const int index = cyclesSent_;
    const double now = msSinceStart();
    if (index < static_cast<int>(fixtureCycles.size()))
    {
        sendToClient(fixtureCycles[index].message);
        for (const std::string& line : fixtureCycles[index].after)
            sendToClient(line);
    }
    else
    {
        // Generated times continue the recording: after 3 recorded cycles ending at time 12, index
        // 3 gives 12 + 1 + 3 - 3 = 13. Without a recording the time is the index.
        const int generatedTime = fixtureCycles.empty()
            ? index : lastFixtureTime + 1 + index - static_cast<int>(fixtureCycles.size());
        sendToClient(generatedCycleMessage(generatedTime));
    }
    const auto found = scripted.find(index);
    if (found != scripted.end())
    {
        for (const std::string& text : found->second)
            sendToClient(text);
        scripted.erase(found);
    }
    // Raised under the same lock that covers the scripted lookup, so addMessage cannot file a text
    // under a cycle that has already gone out.
    ++cyclesSent_;
    countedThisCycle.clear();
    lastCycleMS = now;
    // Cycles stay on a fixed grid; a serving turn that came late skips ahead.
    nextCycleMS += options.cycleMS;
    // With a period of 100, a cycle due at 200 but sent at 230 is followed by one at 300; sent at
    // 350, it is followed by one at 450, not by a burst to catch up.
    if (nextCycleMS <= now)
        nextCycleMS = now + options.cycleMS;
    changed.notify_all();
}

// One round of serving: send queued texts, wait for input or the next cycle, handle what arrived,
// then send a cycle if it is due.
void StandInServer::turn(int maxWaitMS)
{
    if (!ok())
        return;
    std::vector<std::string> now;
    int waitMS = std::max(0, maxWaitMS);
    bool cycleDue = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (connected_)
        {
            // Texts queued before a client has connected stay in the queue until one has.
            now.swap(immediate);
            for (const std::string& text : now)
                sendToClient(text);
            if (options.cycles == 0 || cyclesSent_ < options.cycles)
            {
                const double untilCycle = nextCycleMS - msSinceStart();
                cycleDue = untilCycle <= 0;
                // The cast cuts the fraction, so 1 is added: 3.4 ms left becomes a wait of 4,
                // which avoids waking just before the cycle is due.
                waitMS = std::min(waitMS, std::max(0, static_cast<int>(untilCycle) + 1));
            }
        }
    }
    // A cycle that is already due goes out first; waiting datagrams stay in their sockets for the
    // next turn.
    if (!cycleDue)
    {
        pollfd descriptors[3] = {{socket_, POLLIN, 0}, {replySocket_, POLLIN, 0},
                                 {wakeRead_, POLLIN, 0}};
        // Polls without the mutex, so other threads can queue texts or read results during the
        // wait.
        if (poll(descriptors, 3, waitMS) > 0)
        {
            if (descriptors[0].revents & POLLIN)
                drain(socket_, port_);
            if (descriptors[1].revents & POLLIN)
                drain(replySocket_, replyPort_);
            if (descriptors[2].revents & POLLIN)
            {
                char bytes[64];
                // Emptied completely, or the leftover bytes would end the next poll at once.
                while (read(wakeRead_, bytes, sizeof bytes) > 0)
                {
                }
            }
        }
        std::lock_guard<std::mutex> lock(mutex);
        // Checked again because the wait took time and an init may just have connected the client.
        // The lock ends with this block, as sendCycle takes the same mutex, which is not
        // recursive.
        cycleDue = connected_ && (options.cycles == 0 || cyclesSent_ < options.cycles)
            && nextCycleMS <= msSinceStart();
    }
    if (cycleDue)
        sendCycle();
}

// The condition runs with the mutex held, so it may read shared members directly but must not call
// methods that lock. With a serving thread this only sleeps on the condition variable; without one
// it serves by calling turn itself.
template <class Condition>
bool StandInServer::waitUntil(Condition condition, int timeoutMS)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMS));
    if (thread.joinable())
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_until(lock, deadline, condition);
    }
    while (true)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (condition())
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0 || !ok())
        {
            std::lock_guard<std::mutex> lock(mutex);
            // On timeout or error the condition gets a last look, so the result reflects the state
            // at the end.
            return condition();
        }
        turn(static_cast<int>(std::min<long long>(left, 50)));
    }
}

void StandInServer::serveFor(int ms)
{
    // A condition that stays false makes waitUntil use up the whole time, serving meanwhile if no
    // thread does.
    waitUntil([] { return false; }, ms);
}

bool StandInServer::waitForReceived(std::size_t count, int timeoutMS)
{
    // Counts datagrams since construction, not since this call, so it returns at once when enough
    // have already arrived.
    return waitUntil([this, count] { return datagrams.size() >= count; }, timeoutMS);
}

bool StandInServer::waitForCycles(int count, int timeoutMS)
{
    return waitUntil([this, count] { return cyclesSent_ >= count; }, timeoutMS);
}

bool StandInServer::waitForBye(int timeoutMS)
{
    return waitUntil([this] { return bye; }, timeoutMS);
}

void StandInServer::start()
{
    // A second start while the thread exists does nothing, and stop makes a new start possible.
    if (!ok() || thread.joinable())
        return;
    stopRequested = false;
    thread = std::thread([this] {
        // Signals meant for the process under test must not land here.
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        while (!stopRequested)
            turn(100);
    });
}

void StandInServer::stop()
{
    if (!thread.joinable())
        return;
    // Set before the byte is written, so the thread finds the flag when the poll wakes. Otherwise
    // it could wait up to another 100 ms.
    stopRequested = true;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(wakeWrite_, &byte, 1);
    thread.join();
}

// Serves on the caller's thread until an error, a nonzero stop flag, a "bye" or the time limit.
// Rounds wait at most 50 ms, so a flag that does not interrupt the poll is still noticed soon.
void StandInServer::serveUntilDone(const volatile int* stopFlag, int maxMS)
{
    const double endMS = msSinceStart() + maxMS;
    while (ok() && (stopFlag == nullptr || *stopFlag == 0))
    {
        const double left = endMS - msSinceStart();
        if (left <= 0)
            return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (bye)
                return;
        }
        turn(std::min(50, static_cast<int>(left) + 1));
    }
}

std::vector<StandInServer::Datagram> StandInServer::received() const
{
    std::lock_guard<std::mutex> lock(mutex);
    // Returns a copy, so the caller can go through it while serving continues.
    return datagrams;
}

bool StandInServer::connected() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return connected_;
}

int StandInServer::cyclesSent() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return cyclesSent_;
}

bool StandInServer::byeReceived() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return bye;
}

// Reads back the lines handle writes: five numeric fields, a blank and the escaped text. A line
// whose fields do not parse is skipped, and a missing file gives an empty list.
std::vector<StandInServer::Datagram> StandInServer::readRecord(const std::string& path)
{
    std::vector<Datagram> result;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        Datagram datagram;
        if (!(fields >> datagram.arrivalMS >> datagram.cycle >> datagram.msInCycle
              >> datagram.port >> datagram.size))
            continue;
        // Exactly one blank separates the size from the text, which may be empty.
        const std::streamoff at = fields.tellg();
        // tellg gives -1 when the line ends right after the size, which counts as an empty text.
        const std::string text = at >= 0 && static_cast<std::size_t>(at) < line.size()
            ? line.substr(static_cast<std::size_t>(at) + 1) : std::string();
        datagram.text = unescaped(text);
        result.push_back(datagram);
    }
    return result;
}
