#ifndef RUNTIME_BASICAGENT_H
#define RUNTIME_BASICAGENT_H

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/ProcessFrame.h"

class Command;
class Connection;
class LogClock;
class SExpression;
class WorldModel;

// The player's process frame: configuration, world model, the connection to the server and
// the commands of the current cycle; the dispatch of every server message to its handler
// and the replay of a recorded offline log (the signal hooks are the shared frame's).
class BasicAgent : public ProcessFrame
{
public:
    // Writes the defaults, reads "./Configs/Agent.conf", applies the command line (an invalid
    // option prints the usage text and ends the process with status 1), creates the world model.
    BasicAgent(int argc, char** argv);
    ~BasicAgent() override;

    // Hands every waiting datagram to its handler, then decides once when any came.
    bool sigIOHandler() override;
    // The online match (handlers, init, signal loop, "(bye)") or the offline replay.
    void run() override;

    // The end-of-cycle record, written at the arrival of the next sense_body.
    virtual void logEndInf() = 0;
    // Whether the commands of the cycle that just ended were executed.
    virtual void checkForLosts() = 0;
    virtual bool isBodyCycleCommandLost() const = 0;
    virtual bool isHeadCycleCommandLost() const = 0;

    // The player's own message handlers (the others are the shared frame's); each records
    // the message in the main and offline logs first.
    virtual void senseBody(const SExpression& message);
    virtual void see(const SExpression& message);
    // The server's reply to the init command: side, uniform number, log files, clang version.
    virtual void init(const SExpression& message);

    // Called once after each burst of datagrams.
    virtual bool decide() = 0;
    // Marks the end of a burst in the offline log ("RecEnd"), then decides.
    void decideAfterBurst();

    // Registers the configuration "Agent" and writes the player's defaults.
    static void setConfigDefaults();
    // Opens the UDP connection to "HostName":"PlayerPort" and sends the init command.
    void initOnlineConnection();
    // Sends "(bye)" and releases the connection.
    void closeOnlineConnection();
    void initVirtualConnection();
    void closeVirtualConnection();

    // The offline replay of "<InputLogAddress>/<TeamName><n>.log.off.in". A replay that
    // cannot run (no number given, no input file) says so on standard error and fails the
    // run (status 1). Its logs are "<TeamName><n>.replay.log" (".off", ".draw"), so that a
    // replay in the match's folder leaves the match's own logs as they are.
    void offlinePlayerManager();
    // Opens the replay's input file in `in`; true when it is open.
    bool initOfflinePlayerInputLog(std::ifstream& in) const;
    // Reads one offline-log line: returns its milliseconds and fills the header ("RecStr",
    // "RecEnd", "EndInf", "EmgSend") and the text after ": ". -1 at the end of the input. A line
    // without a readable prefix gives an empty header.
    static int parseOfflinePlayerLogLine(std::istream& in, std::string& header, std::string& text);

    const WorldModel* getWorldModel() const { return worldModel.get(); }

    bool isBodyCycleCommandDecidePermitted() const { return bodyCycleCommandDecidePermitted; }
    bool isBodyCycleCommandSendPermitted() const { return bodyCycleCommandSendPermitted; }
    bool isHeadCycleCommandDecidePermitted() const { return headCycleCommandDecidePermitted; }
    bool isHeadCycleCommandSendPermitted() const { return headCycleCommandSendPermitted; }
    void setBodyCycleCommandDecidePermitted(bool permitted) { bodyCycleCommandDecidePermitted = permitted; }
    void setBodyCycleCommandSendPermitted(bool permitted) { bodyCycleCommandSendPermitted = permitted; }
    void setHeadCycleCommandDecidePermitted(bool permitted) { headCycleCommandDecidePermitted = permitted; }
    void setHeadCycleCommandSendPermitted(bool permitted) { headCycleCommandSendPermitted = permitted; }

    // The file-name tail of the player's logs: "/" unless `outputFolder` ends in "/", the
    // team name, the number's character ("1".."9", "A", "B"), ".replay" for a `replay`'s
    // logs, and ".log".
    static std::string logFileTail(const std::string& outputFolder, const std::string& teamName,
                                   unsigned int uniformNumber, bool replay = false);
    // "<inputFolder>/<teamName><n>.log.off.in".
    static std::string offlineInputFileName(const std::string& inputFolder,
                                            const std::string& teamName, unsigned int uniformNumber);
    // The checks of an init reply: "init", a side beginning with "l" or "r", a number from 1
    // to 11 and "before_kick_off".
    static bool isInitReplyAccepted(const SExpression& message);
    // A reply that passes every check but the play mode: the match on that server has
    // already started, and a player joins only before kick-off.
    static bool isLateInitReply(const SExpression& message);

protected:
    // The link to the server: online or virtual during run, null otherwise; owned.
    std::unique_ptr<Connection> connection;
    // Owned.
    std::unique_ptr<WorldModel> worldModel;
    // The logs' clock over the world model's timer; owned.
    std::unique_ptr<LogClock> logClock;
    // The cycle's commands, owned: a decision that fills a slot hands its command over.
    std::unique_ptr<Command> sayCommand;
    std::unique_ptr<Command> bodyCycleCommand;
    std::unique_ptr<Command> turnNeckCommand;
    std::unique_ptr<Command> pointToCommand;
    std::unique_ptr<Command> attentionToCommand;
    std::unique_ptr<Command> changeViewCommand;
    // The body command of the previous cycle; owned.
    std::unique_ptr<Command> lastBodyCycleCommand;
    // Milliseconds into the cycle at which the latest datagram was taken from the connection.
    int lastReceiveMS = 0;
    bool bodyCycleCommandDecidePermitted = true;
    bool bodyCycleCommandSendPermitted = true;
    bool headCycleCommandDecidePermitted = true;
    bool headCycleCommandSendPermitted = true;
    // Whether the latest sense_body was taken as a new cycle (false when it was dropped).
    bool senseBodyAccepted = false;
    // Set by the offline replay: its logs take names of their own.
    bool replaying = false;

private:
    bool dispatch(std::string_view header, const SExpression& message) override;
    WorldModel& messageWorldModel() override;
    void registerLogs(unsigned int uniformNumber);
    // The replay's input file of player `number` by the configuration.
    static std::string offlineInputPath(int number);
};

#endif
