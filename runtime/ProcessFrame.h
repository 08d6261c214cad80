#ifndef RUNTIME_PROCESSFRAME_H
#define RUNTIME_PROCESSFRAME_H

#include <string>
#include <string_view>
#include <vector>

#include "foundation/SExpressionTree.h"
#include "foundation/SignalHandled.h"

class Connection;
class SExpression;
class Timer;
class WorldModel;

// What the player's and the coach's process frames share: the signal hooks and their
// texts, the receive loop's reading of datagrams, the record of received messages, the
// registration of the log files and the configuration defaults of both roles.
class ProcessFrame : public SignalHandled
{
public:
    ProcessFrame() = default;
    ~ProcessFrame() override;

    // "synchronize".
    bool sigAlrmHandler() override;
    // Interrupt, termination, quit, kill: their text to the main log and standard output,
    // then the signal loop ends.
    bool sigIntHandler() override;
    bool sigKillHandler() override;
    bool sigQuitHandler() override;
    // Its text, then the process ends with status 1.
    bool sigSegVHandler() override;
    bool sigTermHandler() override;
    // SIGALRM, SIGINT, SIGIO, SIGKILL, SIGQUIT, SIGSEGV and SIGTERM: 127.
    int signalsMask() override;
    // 10 ms to the first alarm and between alarms; replaced at once by the alarm set for
    // the moment synchronize is due.
    void sigAlrmTiming(long& firstMS, long& periodMS) override;
    // Until the timer reads nextSynchronizeMS(): the process wakes only when a check of
    // synchronize can change something.
    long long nextAlarmDelayUS() override;

    // The message handlers both roles share; each records the message in the main and
    // offline logs first. "fullstate" and "think" are only recorded; the others update the
    // role's world model.
    virtual void hear(const SExpression& message);
    virtual void fullState(const SExpression& message);
    virtual void serverParam(const SExpression& message);
    virtual void playerParam(const SExpression& message);
    virtual void playerType(const SExpression& message);
    virtual void think(const SExpression& message);
    virtual void changePlayerType(const SExpression& message);

    // Called on every timer tick; false ends the signal loop.
    virtual bool synchronize() = 0;
    // The timer reading (milliseconds into the current cycle) from which synchronize may
    // act on the frame's present state; later than the reading now. Any change of that
    // state happens in a hook, after which the alarm is set anew.
    virtual int nextSynchronizeMS() const = 0;

    // True once the server has accepted the init; until then nothing is decided or sent.
    bool isInitAccepted() const { return initAccepted; }
    // True once the server answered the init with an error: the process was not let in.
    bool isInitRefused() const { return initRefused; }
    // The process's exit status after run: 1 when it never got into a match (no reply to
    // its init, an init refused or never accepted) or a replay could not run; else 0.
    int exitStatus() const { return runFailed ? 1 : 0; }

protected:
    // Registers the configuration "Agent" with the defaults both roles share; `portKey`
    // is the role's port key of group "Server" ("6000").
    static void addConfigDefaults(const char* portKey);
    // Reads `path` into the configuration "Agent", then applies the command line (an
    // invalid option prints the usage text and ends the process with status 1).
    static void readConfiguration(const char* path, int argc, char** argv);

    // Takes every datagram waiting on `link`, setting `lastReceiveMS` to `timer`'s time at
    // each; one that is a list headed by an atom goes to dispatch, the rest is dropped
    // unseen. A server reply "(error ...)" or "(warning ...)" is also written to standard
    // error once, as "Cycle N: server replied (error ...)" with `timer`'s cycle; an error
    // before the init was accepted is the server's refusal of the init: it is reported as
    // such (reportRefusedInit) and ends the reading. True when any datagram was taken. No
    // handler may release `link`.
    bool receiveMessages(Connection& link, const Timer& timer, int& lastReceiveMS);

    // The world model the shared handlers update: the player's or the coach's.
    virtual WorldModel& messageWorldModel() = 0;
    // Hands a message with the header of a shared handler to that handler; false for any
    // other header.
    bool dispatchShared(std::string_view header, const SExpression& message);

    // Writes "RecStr: " and the message to the main and the offline log.
    void logReceived(const SExpression& message) const;
    // "Init reply not accepted: " and the reply, to the main log and standard error.
    static void reportRejectedInit(const SExpression& message);
    // The same for a reply sent once the match had started (its play mode not
    // before_kick_off), saying so; the run then ends at once, with status 1.
    void reportLateInit(const SExpression& message, std::string_view playMode);
    // After an accepted init: the names of the main and offline log files that are written.
    static void printLogFileNames();
    // "End of cycle." on the main log; "EndInf: " and the four flags as 0/1 digits on the
    // offline log.
    static void logEndOfCycle(bool first, bool second, bool third, bool fourth);
    // "Server does not respond in the expected time." to the main log and standard output,
    // once: a tick already pending when the loop ends may report it again. Before the init
    // was accepted the process never got in: standard error says why, and the run fails.
    void reportServerSilence();
    // "Not connected: the server at HOST:PORT refused the init with (error ...)." to
    // standard error; the run fails.
    void reportRefusedInit(const SExpression& message);
    // The run could not do its work: the process ends with status 1.
    void failRun() { runFailed = true; }

    // Set by the role's init handler once it accepted the server's reply.
    bool initAccepted = false;
    // "HOST:PORT" of the server the init went to, for the messages that name it.
    std::string serverAddress;

    // A log file's name tail: "/" unless `outputFolder` ends in "/", the team name, `role`,
    // `mark` and ".log".
    static std::string roleLogFileTail(const std::string& outputFolder, const std::string& teamName, char role,
                                       const char* mark = "");
    // Gives the log `name` a file at `path` on `timer`'s clock (not owned) when `toFile`,
    // else a log that writes nothing.
    void registerLog(const char* name, bool toFile, const std::string& path, const Timer* timer);
    // Gives every registered log one that writes nothing: the log files carry the world
    // model's timer, so no stream may keep them once the world model is gone.
    void releaseLogs();

private:
    // Hands a received message to its handler; false for a header the role does not know.
    virtual bool dispatch(std::string_view header, const SExpression& message) = 0;
    // A signal hook's text, to the main log and to standard output.
    static void writeSignalText(const char* text);

    // The datagram being handled and its parse, which views it; both reused.
    std::string receiveBuffer;
    SExpressionTree tree;
    // The logs registerLog has given a file or a null log.
    std::vector<const char*> registeredLogs;
    bool silenceReported = false;
    bool initRefused = false;
    bool runFailed = false;
    // Whether anything came from the server before its init was accepted.
    bool receivedBeforeInit = false;
};

#endif
