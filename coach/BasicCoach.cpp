/*
 * Connects to the soccer server as coach or trainer and turns its messages into an up-to-date
 * world model and history. The constructor reads the configuration and run opens the connection;
 * from then on sigIOHandler receives messages and lets the coach decide. dispatch hands each
 * message to its handler: the accepted init reply fixes the side and opens the logs, and each
 * readable global view starts a new cycle. The trainer flag, read once, selects the port, the init
 * command and how the reply is judged.
 */
#include "coach/BasicCoach.h"

#include <iostream>

#include "foundation/Config.h"
#include "foundation/Logger.h"
#include "foundation/SExpression.h"
#include "foundation/SignalHandler.h"
#include "foundation/Timer.h"
#include "protocol/ByeCommand.h"
#include "protocol/EyeCommand.h"
#include "protocol/InitCommand.h"
#include "protocol/OnlineConnection.h"
#include "protocol/TeamNamesCommand.h"
#include "protocol/TrainerInitCommand.h"
#include "runtime/AgentSettings.h"

namespace
{

// Read-only: a missing key is named on standard error before the process stops.
const ConfigGroup& agentGroup(const char* group)
{
    return static_cast<const Config&>(config)["Agent"][group];
}

// A team entry of the team-names reply: (team SIDE NAME); the name, or null.
const SExpAtomic* teamNameEntry(const SExpression& reply, unsigned int i, const char* side)
{
    const SExpression* entry = reply.listAt(i);
    // The side is checked as well as the keyword, so a name cannot be stored for the wrong team. A
    // missing name also gives null, which the caller treats as malformed.
    if (entry == nullptr || !entry->isAtomAt(0, "team") || !entry->isAtomAt(1, side))
        return nullptr;
    return entry->atomAt(2);
}

} // namespace

BasicCoach::BasicCoach(int argc, char** argv)
{
    setConfigDefaults();
    readConfiguration("./Configs/Coach.conf", argc, argv);
    worldModel = std::make_unique<CoachWorldModel>();
    // Must follow readConfiguration, since the flag comes from the settings loaded there.
    isTrainer = agentGroup("Public")["IsTrainer"].asBool();
}

BasicCoach::~BasicCoach()
{
    // The log files carry the world model's timer: no stream may keep it once it is gone.
    releaseLogs();
}

void BasicCoach::setConfigDefaults()
{
    addConfigDefaults("CoachPort");
}

// ---------------------------------------------------------------------------------------------
// The run

void BasicCoach::run()
{
    if (agentGroup("Server")["OfflinePlayer"].asBool())
        return;
    SignalHandler::initSignalHandlers(this);
    initOnlineConnection();
    // Needs the open connection: AdvancedCoach's override passes the connection pointer to its
    // scenario, which would otherwise get null.
    if (isTrainer)
        createTrainer();
    SignalHandler::run();
    SignalHandler::finalSignalHandlers();
    closeOnlineConnection();
}

void BasicCoach::createTrainer()
{
}

void BasicCoach::initOnlineConnection()
{
    const std::string version = AgentSettings::version();
    const std::string& host = agentGroup("Server")["HostName"].asString();
    const int port = AgentSettings::port(isTrainer ? "TrainerPort" : "CoachPort");
    serverAddress = host + ":" + std::to_string(port);
    if (isTrainer)
    {
        connection = std::make_unique<OnlineConnection>(host, port);
        TrainerInitCommand initCommand(AT_BASIC_COACH, version);
        connection->send(&initCommand);
    }
    else
    {
        const std::string teamName = AgentSettings::teamName();
        connection = std::make_unique<OnlineConnection>(host, port);
        InitCommand initCommand(AT_BASIC_COACH, teamName, version, false);
        connection->send(&initCommand);
    }
}

void BasicCoach::closeOnlineConnection()
{
    // Nothing to close when no connection was made or it is already closed, so a repeated call
    // sends no second bye.
    if (!connection)
        return;
    ByeCommand bye(AT_BASIC_COACH);
    connection->send(&bye);
    connection.reset();
}

void BasicCoach::sendCommand(const Command& command)
{
    if (connection)
        connection->send(command.toString());
}

// ---------------------------------------------------------------------------------------------
// Receive loop

bool BasicCoach::sigIOHandler()
{
    if (connection)
        receiveMessages(*connection, worldModel->getTimer(), lastReceiveMS);
    // A refused coach or trainer has nothing to wait for.
    if (isInitRefused())
        return false;
    // Runs after receiving, so the decision sees the model as the latest messages left it, whether
    // or not a new global view was among them.
    decide();
    return true;
}

bool BasicCoach::dispatch(std::string_view header, const SExpression& message)
{
    // Headers specific to the coach are tried first. They count as handled even if the handler
    // then rejects the content; for others the shared dispatcher's answer is returned.
    if (header == "see_global")
        seeGlobal(message);
    else if (header == "init")
        init(message);
    else if (header == "ok")
        ok(message);
    else
        return dispatchShared(header, message);
    return true;
}

WorldModel& BasicCoach::messageWorldModel()
{
    return *worldModel;
}

// ---------------------------------------------------------------------------------------------
// Message handlers

void BasicCoach::seeGlobal(const SExpression& message)
{
    // Cleared first, so that the early return for an unreadable view leaves it false.
    lastSeeGlobalAccepted = false;
    LogStream& mainLog = *logger.mainLog;
    // The whole view is checked before the cycle starts: one that cannot be read changes
    // neither the clocks nor the model nor the history.
    const std::optional<int> cycle = message.intAt(1);
    if (!cycle || *cycle < 0 || !worldModel->isSeeGlobalReadable(message))
    {
        if (mainLog.isOutValid())
            mainLog << "Skipping unreadable see_global: " << message.toString() << std::endl;
        return;
    }
    lastSeeGlobalAccepted = true;

    // The clock and both logs move to the new cycle before anything about this view is written, so
    // its entries fall under the right cycle.
    worldModel->setTimer().resetCycle(*cycle);
    mainLog.newCycle();
    logger.drawLog->newCycle();
    // Cycles 0, 20, 40 and so on; a request goes out only while a name is still unknown.
    if (*cycle % 20 == 0)
        updateTeamNames();
    if (mainLog.isOutValid())
        mainLog << "RecStr: " << message.toString() << std::endl;

    // Time counts accepted views, while the cycle is the server's own number. Two views both
    // numbered 3000 leave the cycle at 3000 but advance the time by 2, so each is saved in the
    // history under its own time.
    worldModel->setCurTime(worldModel->getCurTime() + 1);
    worldModel->resetObjects();
    worldModel->parseSeeGlobal(message);
    worldModel->setCurCycle(static_cast<unsigned int>(*cycle));
    worldModel->updatePlayModeRemainCycleAfterSenseBody();
    worldModel->logObjects();
    // Saved last, once the objects, cycle and play mode count all belong to this view.
    history.saveWorldModel(worldModel.get(), worldModel->getCurTime());
}

void BasicCoach::playerType(const SExpression& message)
{
    ProcessFrame::playerType(message);
    *logger.mainLog << "Sending Eye On" << std::endl;
    // With the eye on, the server sends global views by itself, without a look request for each.
    sendCommand(EyeCommand(AT_BASIC_COACH, true));
}

void BasicCoach::ok(const SExpression& message)
{
    LogStream& mainLog = *logger.mainLog;
    mainLog << "OK header received from server" << std::endl;
    logReceived(message);
    if (message.size() <= 1)
        return;
    // Other confirmations, such as the one for the eye command, change nothing and are only
    // logged.
    if (message.isAtomAt(1, "team_names"))
        okTeamNames(message);
    else
        mainLog << "Skipping _ok_ message with unknown header" << std::endl;
}

void BasicCoach::okTeamNames(const SExpression& message)
{
    LogStream& mainLog = *logger.mainLog;
    // Both entries are read first: a reply with a malformed entry sets no name.
    const SExpAtomic* left = nullptr;
    const SExpAtomic* right = nullptr;
    // In (ok team_names (team l A) (team r B)) the left entry is element 2 and the right one
    // element 3. A reply of size 3 sets only the left name, and one of size 2 sets none.
    if (message.size() >= 3 && (left = teamNameEntry(message, 2, "l")) == nullptr)
    {
        mainLog << "Skipping malformed team names" << std::endl;
        return;
    }
    if (message.size() >= 4 && (right = teamNameEntry(message, 3, "r")) == nullptr)
    {
        mainLog << "Skipping malformed team names" << std::endl;
        return;
    }
    if (left != nullptr)
    {
        mainLog << "Left Team exists" << std::endl;
        mainLog << "Setting left team name " << left->asString() << std::endl;
        worldModel->setLeftTeam(std::string(left->asString()));
    }
    if (right != nullptr)
    {
        mainLog << "Right team exists" << std::endl;
        mainLog << "Setting right team name " << right->asString() << std::endl;
        worldModel->setRightTeam(std::string(right->asString()));
    }
}

void BasicCoach::updateTeamNames()
{
    LogStream& mainLog = *logger.mainLog;
    const std::string& left = worldModel->getLeftTeam();
    const std::string& right = worldModel->getRightTeam();
    // The names do not arrive here: the reply comes later as an ok message and is stored by
    // okTeamNames.
    if (left != CoachWorldModel::UNKNOWN_TEAM_NAME && right != CoachWorldModel::UNKNOWN_TEAM_NAME)
    {
        mainLog << "Team names are OK, not checking.. (" << left << ") (" << right << ")" << std::endl;
        return;
    }
    mainLog << "Null team names exist, checking.." << std::endl;
    sendCommand(TeamNamesCommand(AT_BASIC_COACH));
}

bool BasicCoach::isInitReplyAccepted(const SExpression& message, bool trainer)
{
    if (!message.isAtomAt(0, "init"))
        return false;
    // A trainer's reply carries no side to check, so the header is enough; a coach needs a second
    // atom beginning with l or r.
    if (trainer)
        return true;
    const SExpAtomic* side = message.atomAt(1);
    if (side == nullptr)
        return false;
    const std::string_view sideText = side->asString();
    return !sideText.empty() && (sideText[0] == 'l' || sideText[0] == 'r');
}

void BasicCoach::init(const SExpression& message)
{
    // Only the first accepted reply sets the coach up (side and log files).
    if (initAccepted || !isInitReplyAccepted(message, isTrainer))
    {
        reportRejectedInit(message);
        return;
    }
    // The trainer's reply names no side: it is given the left one.
    const Side side = !isTrainer && message.atomAt(1)->asString()[0] == 'r' ? SIDE_RIGHT : SIDE_LEFT;
    // Reading the side atom unchecked relies on isInitReplyAccepted having found it for a coach;
    // for a trainer the test stops before touching it.
    worldModel->setFieldSide(side);
    initAccepted = true;

    // The logs are registered before logReceived, so that the init reply itself can reach them.
    registerLogs();
    logReceived(message);

    std::cout << "Coach is connected." << std::endl;
    printLogFileNames();

    if (isTrainer)
    {
        *logger.mainLog << "[t0] Requesting team names from server" << std::endl;
        updateTeamNames();
    }
}

std::string BasicCoach::logFileTail(const std::string& outputFolder, const std::string& teamName)
{
    return roleLogFileTail(outputFolder, teamName, 'C');
}

void BasicCoach::registerLogs()
{
    const ConfigGroup& log = agentGroup("AgentLog");
    const std::string& outputFolder = log["OutputLogAddress"].asString();
    const std::string path = outputFolder + logFileTail(outputFolder, AgentSettings::teamName());
    // The logs keep this pointer into the world model, so the model must not be replaced while
    // they are registered.
    const Timer* timer = &worldModel->getTimer();

    registerLog("MainLog", log["LogToFile"].asBool(), path, timer);
    registerLog("OfflineLog", log["OffLogToFile"].asBool(), path + ".off", timer);
}
