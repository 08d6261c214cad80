// The stand-in server as a program for end-to-end tests. Prints its port on
// standard output first thing, then serves one client until it says "(bye)",
// SIGINT or SIGTERM arrives, or --max-seconds have passed.
//
//   StandInServer [--port PORT] [--role player|coach|trainer] [--side l|r] [--number N]
//                 [--play-mode MODE] [--cycle-ms MS] [--cycles N]
//                 [--fixture FILE] [--record FILE] [--params FILE]
//                 [--max-seconds S]

#include "support/StandInServer.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Written by the signal handler and re-read through serveUntilDone's pointer to volatile, so a
// change made while serving is not hidden by a cached value.
volatile int stopRequested = 0;

void requestStop(int) { stopRequested = 1; }

// Returns the exit status 2 so that main can return it directly; 1 is left for a server that could
// not be set up.
int usage(const char* problem)
{
    std::fprintf(stderr,
                 "StandInServer: %s\n"
                 "usage: StandInServer [--port PORT] [--role player|coach|trainer] [--side l|r]\n"
                 "  [--number N] [--play-mode MODE] [--cycle-ms MS] [--cycles N] [--fixture FILE]\n"
                 "  [--record FILE] [--params FILE] [--max-seconds S]\n",
                 problem);
    return 2;
}

// Accepts a whole decimal number from low to high; on failure `value` keeps its default. "12x"
// parses as 12 but stops at the x, so it is refused.
bool toInt(const char* text, int low, int high, int& value)
{
    char* end = nullptr;
    // A successful strtol leaves errno alone, so an older error would otherwise look like an
    // overflow here.
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || parsed < low || parsed > high)
        return false;
    // The range was checked as a long, so the narrowing loses nothing.
    value = static_cast<int>(parsed);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    StandInServer::Options options;
    int maxSeconds = 60;
    for (int i = 1; i < argc; ++i)
    {
        const std::string name = argv[i];
        if (i + 1 >= argc)
            return usage(("missing value after " + name).c_str());
        const char* value = argv[++i];
        bool good = true;
        if (name == "--port")
            good = toInt(value, 1, 65535, options.port);
        else if (name == "--role")
        {
            const std::string role = value;
            good = role == "player" || role == "coach" || role == "trainer";
            // An unknown role falls through to Player, but `good` is then false and main returns
            // before a server is built.
            options.role = role == "coach" ? StandInServer::Role::Coach
                : role == "trainer" ? StandInServer::Role::Trainer : StandInServer::Role::Player;
        }
        else if (name == "--side")
        {
            good = std::strcmp(value, "l") == 0 || std::strcmp(value, "r") == 0;
            options.side = value[0];
        }
        else if (name == "--number")
            good = toInt(value, 1, 11, options.number);
        else if (name == "--play-mode")
            options.playMode = value;
        else if (name == "--cycle-ms")
            good = toInt(value, 1, 10000, options.cycleMS);
        else if (name == "--cycles")
            good = toInt(value, 0, 1000000, options.cycles);
        else if (name == "--fixture")
            options.fixtureFile = value;
        else if (name == "--record")
            options.recordFile = value;
        else if (name == "--params")
            options.parameterFile = value;
        else if (name == "--max-seconds")
            good = toInt(value, 1, 3600, maxSeconds);
        else
            return usage(("unknown option " + name).c_str());
        if (!good)
            return usage(("bad value for " + name).c_str());
    }

    StandInServer server(options);
    if (!server.ok())
    {
        std::fprintf(stderr, "StandInServer: %s\n", server.error().c_str());
        return 1;
    }
    // The port is printed only once the server is set up, so a caller that reads a number can
    // connect to it.
    std::printf("%d\n", server.port());
    // Standard output to a pipe is buffered in full; without the flush a waiting parent would see
    // the port only at exit.
    std::fflush(stdout);

    struct sigaction action{};
    action.sa_handler = requestStop;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // At most 3600 seconds get here, so the product, 3600000, fits an int.
    server.serveUntilDone(&stopRequested, maxSeconds * 1000);
    return 0;
}
