// shot_trainer --port PORT --shots FILE [options]: the trainer of the goalkeeper's shot test
// (tools/shots/shot-test.sh starts it). Connects to the server's trainer port, shoots the file's
// shots at the left goal and prints a line per shot; exit status 1 when the shot file is bad,
// the server goes silent or answered a command with an error.

#include <csignal>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string>

#include "protocol/OnlineConnection.h"
#include "tools/shots/ShotTrainer.h"

namespace
{

// Hands back the status it is given, so that main can end with `return usage(...)`: --help prints
// to standard output with 0, a bad command line to standard error with 1.
int usage(std::ostream& out, int status)
{
    out << "Usage: shot_trainer --port PORT --shots FILE [--host HOST] [--team NAME] [--place-keeper]\n"
           "                    [--bisector] [--still STEPS] [--flight STEPS]\n"
           "       shot_trainer --check --shots FILE\n"
           "  --check          only read the shot file: exit status 1 and the bad line when it is bad\n"
           "  --port PORT      the server's trainer port\n"
           "  --shots FILE     one shot a line: X Y VX VY ('#' starts a comment)\n"
           "  --host HOST      the server's host (default 127.0.0.1)\n"
           "  --team NAME      our team, whose goalkeeper (player 1) the trainer places (default Ours)\n"
           "  --place-keeper   put the goalkeeper at (-50, 0) facing the field as the first ball is laid,\n"
           "                   and again as the ball after a goal or a ball out of play is laid\n"
           "  --bisector       put the goalkeeper on the goal's bisector at each shot\n"
           "  --still STEPS    steps the ball lies still in the free kick before the shot, 1-99 (default 15;\n"
           "                   the server drops a free kick's ball after 100)\n"
           "  --flight STEPS   most steps of a shot's flight (default 40)\n";
    return status;
}

// Accepts only text that is a decimal number as a whole and lies in [low, high]. "15x" fails
// because parsing stops at the x, an empty text because nothing is parsed. A number too large for
// long comes back as the largest long and fails the range check. `value` changes only on success.
bool toCount(const char* text, int low, int high, int& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < low || parsed > high)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// Seconds without any message after which the server counts as gone.
constexpr int SILENCE_SECONDS = 10;

} // namespace

int main(int argc, char** argv)
{
    std::string host = "127.0.0.1";
    std::string shotFile;
    int port = 0;
    ShotTrainer::Settings settings;
    bool check = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option == "--help")
            return usage(std::cout, 0);
        // The options without a value are dealt with before the next argument is fetched; below
        // this group each option consumes two arguments.
        if (option == "--check")
        {
            check = true;
            continue;
        }
        if (option == "--bisector")
        {
            settings.bisector = true;
            continue;
        }
        if (option == "--place-keeper")
        {
            settings.placeKeeper = true;
            continue;
        }
        // Reached by an option that stands last without its value, whether it is a known one or
        // not. An unknown option with something after it is refused by the final else below.
        if (i + 1 >= argc)
        {
            std::cerr << "shot_trainer: unknown option or missing value: '" << option << "'\n";
            return usage(std::cerr, 1);
        }
        const char* value = argv[++i];
        bool good = true;
        if (option == "--port")
            good = toCount(value, 1, 65535, port);
        else if (option == "--shots")
            shotFile = value;
        else if (option == "--host")
            host = value;
        else if (option == "--team")
            settings.team = value;
        else if (option == "--still")
            good = toCount(value, 1, ShotTrainer::MAX_STILL_STEPS, settings.stillSteps);
        else if (option == "--flight")
            good = toCount(value, 1, 1000, settings.flightSteps);
        else
            good = false;
        // The text options leave `good` true whatever they get, so an empty value such as --host
        // "" is caught by its length.
        if (!good || std::strlen(value) == 0)
        {
            std::cerr << "shot_trainer: bad option '" << option << " " << value << "'\n";
            return usage(std::cerr, 1);
        }
    }
    // Port 0 means that none was given, since toCount lets through nothing below 1. A mere check
    // of the shot file needs no port.
    if ((port == 0 && !check) || shotFile.empty())
    {
        std::cerr << "shot_trainer: --port and --shots are required\n";
        return usage(std::cerr, 1);
    }
    std::vector<Shot> shots;
    std::string error;
    // The list is read in full before the connection is made, so a bad line ends the run before
    // the server hears of it.
    if (!ShotList::readFile(shotFile, shots, error))
    {
        std::cerr << "shot_trainer: " << error << "\n";
        return 1;
    }
    if (check)
        return 0;

    // The connection raises SIGIO for every datagram: it is blocked here and waited for.
    sigset_t io;
    sigemptyset(&io);
    sigaddset(&io, SIGIO);
    // Blocking comes before the connection is made: a signal raised between an empty receive and
    // the wait below then stays pending and ends that wait at once, where an unblocked one would
    // by default end the process.
    sigprocmask(SIG_BLOCK, &io, nullptr);

    OnlineConnection connection(host, port);
    if (!connection.init())
    {
        std::cerr << "shot_trainer: cannot set up the connection to " << host << ":" << port << "\n";
        return 1;
    }
    // The trainer keeps references to the connection and to std::cout, so the connection must
    // outlive it. `shots` is moved from and not used again here.
    ShotTrainer trainer(connection, std::move(shots), settings, std::cout);
    trainer.start();
    std::string text;
    int silent = 0;
    // Takes messages one after another without waiting and sleeps only when receive returns 0. The
    // trainer moves forward solely through onMessage, so the loop ends once a step message has
    // brought it past the last shot.
    while (!trainer.finished())
    {
        const int got = connection.receive(text);
        if (got < 0)
        {
            std::cerr << "shot_trainer: receiving from the server failed\n";
            return 1;
        }
        if (got > 0)
        {
            // Each message starts the count afresh, so only an unbroken silence reaches the limit.
            silent = 0;
            trainer.onMessage(text);
            continue;
        }
        const timespec second{1, 0};
        // A wait that a signal ends goes straight back to receive and adds nothing to the count.
        // One that runs out its second adds 1, so the tenth in a silence gives up.
        if (sigtimedwait(&io, nullptr, &second) < 0 && ++silent >= SILENCE_SECONDS)
        {
            std::cerr << "shot_trainer: no message from the server for " << SILENCE_SECONDS << " s\n";
            return 1;
        }
    }
    // Error replies do not stop the shots; they only turn the exit status to 1 once the run is
    // through.
    if (trainer.errorReplies() > 0)
    {
        std::cerr << "shot_trainer: the server answered " << trainer.errorReplies() << " commands with an error\n";
        return 1;
    }
    return 0;
}
