#ifndef COACH_BASICCOACH_H
#define COACH_BASICCOACH_H

#include <memory>
#include <string>
#include <string_view>

#include "coach/CoachWorldModel.h"
#include "coach/CoachWorldModelHistory.h"
#include "runtime/ProcessFrame.h"

class Command;
class Connection;
class SExpression;

// The process frame of the online coach and of the trainer: configuration, the connection
// to the server, the coach's world model and its history, the log files and the dispatch
// of every server message to its handler (the signal hooks are the shared frame's).
class BasicCoach : public ProcessFrame
{
public:
    // Writes the defaults, reads "./Configs/Coach.conf" into the configuration "Agent",
    // applies the command line (an invalid option prints the usage text and ends the
    // process with status 1), creates the world model and reads "IsTrainer".
    BasicCoach(int argc, char** argv);
    ~BasicCoach() override;

    // Hands every waiting datagram to its handler, then decides, also when none came.
    bool sigIOHandler() override;
    // Connects (as the online coach or the trainer), runs the signal loop, says "(bye)".
    // Returns at once when "OfflinePlayer" is true: the coach has no offline replay.
    void run() override;

    // The coach's own message handlers (the others are the shared frame's); each records
    // the message in the logs first.
    // "ok": "(ok team_names ...)" goes on to okTeamNames; others are logged and dropped.
    virtual void ok(const SExpression& message);
    // "(ok team_names (team l NAME) [(team r NAME)])": stores the names reported.
    virtual void okTeamNames(const SExpression& message);
    // Starts a cycle: clocks, team-name request every 20 cycles, world model, history.
    // A global view the world model cannot read is dropped whole.
    virtual void seeGlobal(const SExpression& message);
    // Reads the type, then asks for the global view: "(eye on)".
    void playerType(const SExpression& message) override;
    // The server's reply to the init command: side, log files.
    virtual void init(const SExpression& message);

    // Called after every pass of the receive loop, also when no datagram was waiting.
    virtual bool decide() = 0;

    // Registers the configuration "Agent" and writes the coach's defaults.
    static void setConfigDefaults();
    // Opens the connection to "HostName" and "CoachPort" ("TrainerPort" for a trainer)
    // and sends the init command (the trainer's init for a trainer).
    void initOnlineConnection();
    // Sends "(bye)" and releases the connection.
    void closeOnlineConnection();
    // Sends "(team_names)" while a team name is still unknown.
    void updateTeamNames();

    const CoachWorldModel* getWorldModel() const { return worldModel.get(); }
    const CoachWorldModelHistory& getHistory() const { return history; }
    // True when configured as the trainer ("IsTrainer").
    bool isTrainerRole() const { return isTrainer; }
    // Whether the latest "see_global" was read (false when it was dropped).
    bool isLastSeeGlobalAccepted() const { return lastSeeGlobalAccepted; }

    // The file-name tail of the coach's main log: "/" unless `outputFolder` ends in "/",
    // the team name, "C" and ".log".
    static std::string logFileTail(const std::string& outputFolder, const std::string& teamName);
    // The checks of an init reply: "init" and, for the online coach, a side beginning
    // with "l" or "r". A trainer's reply carries no side.
    static bool isInitReplyAccepted(const SExpression& message, bool trainer);

protected:
    // Called by run, for a trainer only, once the connection is open: the class that
    // drives a training scenario builds it here (with the world model, the history and
    // the connection). The frame itself has none.
    virtual void createTrainer();

    // "IsTrainer" of group "Public", read once by the constructor.
    bool isTrainer = false;
    // The link to the server while run connects it; owned.
    std::unique_ptr<Connection> connection;
    // Owned.
    std::unique_ptr<CoachWorldModel> worldModel;
    // One copy of the world model saved per global view.
    CoachWorldModelHistory history;
    // The cycle's freeform and change-player commands; owned, sent and released by the
    // cycle synchronisation.
    std::unique_ptr<Command> freeFormCycleCommand;
    std::unique_ptr<Command> changePlayerCycleCommand;
    // Milliseconds into the cycle at which the latest datagram was taken from the connection.
    int lastReceiveMS = 0;

private:
    bool dispatch(std::string_view header, const SExpression& message) override;
    WorldModel& messageWorldModel() override;
    void registerLogs();
    // Sends a command through the connection, when there is one.
    void sendCommand(const Command& command);

    bool lastSeeGlobalAccepted = false;
};

#endif
