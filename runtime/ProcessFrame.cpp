/*
 * Carries a player or coach process from its start-up configuration through the receiving of
 * datagrams to the outcome of its run. receiveMessages parses each datagram and gives it to the
 * role's dispatch; dispatchShared serves the headers common to both roles, whose handlers log the
 * message and, for most of them, update the role's world model. Until an init is accepted, the
 * shared init flags decide whether an error or a silence fails the run. Defaults have to be
 * registered before the configuration is read, and logs released while their timer still exists.
 */
#include "runtime/ProcessFrame.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "foundation/CommandLine.h"
#include "foundation/Config.h"
#include "foundation/LogFile.h"
#include "foundation/Logger.h"
#include "foundation/SExpression.h"
#include "foundation/TextConversion.h"
#include "foundation/Timer.h"
#include "protocol/Connection.h"
#include "worldmodel/WorldModel.h"

namespace
{

// A server reply shown on standard error is cut after this many characters.
constexpr std::size_t MAX_SHOWN_REPLY = 256;

} // namespace

// The role's own members, such as the player's world model, are already destroyed when this runs,
// so the role has to call releaseLogs earlier.
ProcessFrame::~ProcessFrame() = default;

// ---------------------------------------------------------------------------------------------
// Configuration

void ProcessFrame::addConfigDefaults(const char* portKey)
{
    config.add("Agent");
    ConfigFile& agent = config["Agent"];

    agent.addGroup("Server");
    ConfigGroup& server = agent["Server"];
    server.add("HostName", "localhost");
    server.add(portKey, "6000");
    server.add("Version", "13.1");
    server.add("OfflinePlayer", "False");

    agent.addGroup("Public");
    ConfigGroup& shared = agent["Public"];
    shared.add("TeamName", "Zelvan");
    shared.add("IsGoalie", "False");
    shared.add("UniformNum", "0");

    agent.addGroup("AgentLog");
    ConfigGroup& log = agent["AgentLog"];
    log.add("LogToFile", "False");
    log.add("OffLogToFile", "False");
    log.add("InputLogAddress", ".");
    log.add("OutputLogAddress", ".");
}

void ProcessFrame::readConfiguration(const char* path, int argc, char** argv)
{
    // Needs the entry that addConfigDefaults registers. The command line comes second so that an
    // option overrides the same setting in the file.
    config["Agent"].setByFile(path);
    CommandLine::applyOrExit(config["Agent"], argc, argv);
}

// ---------------------------------------------------------------------------------------------
// Signals

int ProcessFrame::signalsMask()
{
    return SB_ALRM | SB_INT | SB_IO | SB_KILL | SB_QUIT | SB_SEGV | SB_TERM;
}

void ProcessFrame::sigAlrmTiming(long& firstMS, long& periodMS)
{
    firstMS = 10;
    periodMS = 10;
}

// With the timer at 40 ms and nextSynchronizeMS() at 55, the delay is about 15000 microseconds; a
// due moment already reached gives 0.
long long ProcessFrame::nextAlarmDelayUS()
{
    // The due reading comes from one clock reading and the delay from the next: should the
    // clock pass the due moment in between, the delay is 0, never the negative that would
    // leave no alarm set.
    return std::max(0LL, messageWorldModel().getTimer().microsecondsUntil(nextSynchronizeMS()));
}

bool ProcessFrame::sigAlrmHandler()
{
    return synchronize();
}

// std::endl flushes standard output here, which sigSegVHandler relies on: std::_Exit runs no
// destructor that would flush it later.
void ProcessFrame::writeSignalText(const char* text)
{
    *logger.mainLog << text << std::endl;
    std::cout << text << std::endl;
}

bool ProcessFrame::sigIntHandler()
{
    writeSignalText("Interrupt Handler.");
    return false;
}

bool ProcessFrame::sigTermHandler()
{
    writeSignalText("Termination Handler.");
    return false;
}

bool ProcessFrame::sigQuitHandler()
{
    writeSignalText("Quit Handler.");
    return false;
}

bool ProcessFrame::sigKillHandler()
{
    writeSignalText("Kill Handler.");
    return false;
}

bool ProcessFrame::sigSegVHandler()
{
    writeSignalText("Segmentation Violation Handler.");
    // No destructor may run on a damaged heap.
    std::_Exit(1);
}

// ---------------------------------------------------------------------------------------------
// Receiving

bool ProcessFrame::receiveMessages(Connection& link, const Timer& timer, int& lastReceiveMS)
{
    bool received = false;
    while (link.receive(receiveBuffer) == 1)
    {
        // Taken before parsing and dispatch, so the time spent in handlers does not count and a
        // handler already finds the arrival time of its own message.
        lastReceiveMS = timer.now();
        // Set before the parse, so a burst of nothing but unreadable text still returns true.
        received = true;
        // The parse views receiveBuffer, which the next receive reuses; a handler must copy
        // whatever it keeps beyond its own call.
        const SExpression* message = tree.parse(receiveBuffer);
        // Text that is not one list headed by an atom is dropped unseen.
        const SExpAtomic* head = message ? message->atomAt(0) : nullptr;
        if (head == nullptr)
            continue;
        // The server's error and warning replies go to standard error, where the match
        // report counts them.
        const std::string_view header = head->asString();
        // Datagrams dropped above never reach this point, so a server that sent only unreadable
        // text is later reported as having given no reply.
        if (!initAccepted)
        {
            receivedBeforeInit = true;
            // Nothing but the init has been sent yet: an error answers it.
            if (header == "error")
            {
                reportRefusedInit(*message);
                // Datagrams still waiting stay unread, and the function returns true all the same;
                // the caller learns of the refusal from isInitRefused().
                break;
            }
        }
        // Printing does not consume the reply: it goes on to dispatch like any other message.
        if (header == "error" || header == "warning")
            std::cerr << "Cycle " << timer.getCycle() << ": server replied "
                      << TextConversion::toPrintable(message->toString(), MAX_SHOWN_REPLY) << std::endl;
        // An init handler called from here can set initAccepted in the middle of a burst; an error
        // later in that burst is then printed and dispatched, no longer taken as a refusal.
        if (!dispatch(header, *message))
        {
            LogStream& mainLog = *logger.mainLog;
            if (mainLog.isOutValid())
                mainLog << "Skipping message with unknown header: " << message->toString() << std::endl;
        }
    }
    return received;
}

bool ProcessFrame::dispatchShared(std::string_view header, const SExpression& message)
{
    // Headers are compared whole and case-sensitively. A false return has touched nothing, so the
    // caller is free to try headers of its own.
    if (header == "hear")
        hear(message);
    else if (header == "fullstate")
        fullState(message);
    else if (header == "server_param")
        serverParam(message);
    else if (header == "player_param")
        playerParam(message);
    else if (header == "player_type")
        playerType(message);
    else if (header == "think")
        think(message);
    else if (header == "change_player_type")
        changePlayerType(message);
    else
        return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Message handlers both roles share

void ProcessFrame::hear(const SExpression& message)
{
    // Logged before the parse, so the message stands in the logs ahead of anything its handling
    // writes.
    logReceived(message);
    messageWorldModel().parseHear(message);
}

void ProcessFrame::fullState(const SExpression& message)
{
    logReceived(message);
}

void ProcessFrame::serverParam(const SExpression& message)
{
    logReceived(message);
    messageWorldModel().initServerParam(message);
}

void ProcessFrame::playerParam(const SExpression& message)
{
    logReceived(message);
    messageWorldModel().initPlayerParam(message);
}

void ProcessFrame::playerType(const SExpression& message)
{
    logReceived(message);
    messageWorldModel().initPlayerType(message);
}

void ProcessFrame::think(const SExpression& message)
{
    logReceived(message);
}

void ProcessFrame::changePlayerType(const SExpression& message)
{
    logReceived(message);
    messageWorldModel().parseChangePlayerType(message);
}

// ---------------------------------------------------------------------------------------------
// Logs

void ProcessFrame::logReceived(const SExpression& message) const
{
    LogStream& mainLog = *logger.mainLog;
    LogStream& offlineLog = *logger.offlineLog;
    // Spares building the text when neither log writes. With just one of them valid, both are
    // still written to below.
    if (!mainLog.isOutValid() && !offlineLog.isOutValid())
        return;
    const std::string text = message.toString();
    mainLog << "RecStr: " << text << std::endl;
    // The replay's line parser takes "RecStr" as the record's header and the rest after ": " as
    // the message, so this prefix has to keep its form.
    offlineLog << "RecStr: " << text << std::endl;
}

// Leaves the run's state alone, unlike reportLateInit: neither initRefused nor runFailed is set,
// and a later silence is what fails the run.
void ProcessFrame::reportRejectedInit(const SExpression& message)
{
    const std::string text = message.toString();
    *logger.mainLog << "Init reply not accepted: " << text << std::endl;
    std::cerr << "Init reply not accepted: " << text << std::endl;
}

void ProcessFrame::reportLateInit(const SExpression& message, std::string_view playMode)
{
    const std::string text = message.toString();
    const char* const why = ": the match on that server has already started, and a player joins only before kick-off";
    *logger.mainLog << "Init reply not accepted: " << text << why << std::endl;
    std::cerr << "Init reply not accepted: " << text << why << std::endl;
    // The server keeps sending to a client it took in, so no silence would ever end the run:
    // it ends now, as on a refusal.
    initRefused = true;
    failRun();
    std::cerr << "Not connected: the match on the server at " << serverAddress << " had already started ("
              << TextConversion::toPrintable(playMode, MAX_SHOWN_REPLY) << "); a player joins only before kick-off."
              << std::endl;
}

void ProcessFrame::printLogFileNames()
{
    // The cast gives null for a LogNull, so a log switched off prints no name; isOutValid then
    // leaves out a file that cannot be written.
    const auto* mainLog = dynamic_cast<const LogFile*>(&*logger.mainLog);
    if (mainLog != nullptr && mainLog->isOutValid())
        std::cout << "    Log: " << mainLog->getFileName() << std::endl;
    const auto* offlineLog = dynamic_cast<const LogFile*>(&*logger.offlineLog);
    if (offlineLog != nullptr && offlineLog->isOutValid())
        std::cout << "    OffLog: " << offlineLog->getFileName() << std::endl;
}

void ProcessFrame::logEndOfCycle(bool first, bool second, bool third, bool fourth)
{
    *logger.mainLog << "End of cycle." << std::endl;
    // The closing '\0' makes the array a printable string: true, false, false, true is written as
    // "EndInf: 1001".
    const char record[] = {first ? '1' : '0', second ? '1' : '0', third ? '1' : '0', fourth ? '1' : '0', '\0'};
    *logger.offlineLog << "EndInf: " << record << std::endl;
}

void ProcessFrame::reportServerSilence()
{
    if (silenceReported)
        return;
    // The flag is never reset, so one silence report is the most a process makes.
    silenceReported = true;
    *logger.mainLog << "Server does not respond in the expected time." << std::endl;
    std::cout << "Server does not respond in the expected time." << std::endl;
    // Silence after an accepted init does not count as a failure, so the exit status stays 0
    // unless something else failed the run.
    if (initAccepted)
        return;
    failRun();
    // Separates a server that answered with something other than an accepted init from one that
    // sent no readable message.
    if (receivedBeforeInit)
        std::cerr << "Not connected: the server at " << serverAddress << " sent no init reply that could be accepted."
                  << std::endl;
    else
        std::cerr << "Not connected: no reply to the init from the server at " << serverAddress << '.' << std::endl;
}

void ProcessFrame::reportRefusedInit(const SExpression& message)
{
    initRefused = true;
    failRun();
    std::cerr << "Not connected: the server at " << serverAddress << " refused the init with "
              << TextConversion::toPrintable(message.toString(), MAX_SHOWN_REPLY) << '.' << std::endl;
}

std::string ProcessFrame::roleLogFileTail(const std::string& outputFolder, const std::string& teamName, char role,
                                          const char* mark)
{
    std::string tail;
    // The empty test comes first because back() on an empty string is undefined. For team "Zelvan"
    // and role 'C', folder "logs" gives "/ZelvanC.log" and "logs/" gives "ZelvanC.log".
    if (outputFolder.empty() || outputFolder.back() != '/')
        tail += '/';
    tail += teamName;
    tail += role;
    tail += mark;
    tail += ".log";
    return tail;
}

void ProcessFrame::registerLog(const char* name, bool toFile, const std::string& path, const Timer* timer)
{
    if (toFile)
        logger.add(name, new LogFile(path, timer));
    else
        logger.add(name, new LogNull);
    // Only the pointer is kept, so `name` must stay valid until releaseLogs, as a string literal
    // does. Null logs are listed too.
    registeredLogs.push_back(name);
}

void ProcessFrame::releaseLogs()
{
    // Adding under a name already in use puts the null log in place of the file. Clearing the list
    // afterwards makes a second call do nothing.
    for (const char* name : registeredLogs)
        logger.add(name, new LogNull);
    registeredLogs.clear();
}
