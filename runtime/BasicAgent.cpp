#include "runtime/BasicAgent.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <vector>

#include "foundation/Assert.h"
#include "foundation/Basics.h"
#include "foundation/Config.h"
#include "foundation/Logger.h"
#include "foundation/SExpression.h"
#include "foundation/SignalHandler.h"
#include "foundation/Timer.h"
#include "foundation/VirtualTimer.h"
#include "protocol/ByeCommand.h"
#include "protocol/CLangVersionCommand.h"
#include "protocol/EmptyCommand.h"
#include "protocol/InitCommand.h"
#include "protocol/OnlineConnection.h"
#include "protocol/VirtualConnection.h"
#include "runtime/AgentSettings.h"
#include "runtime/LogClock.h"
#include "worldmodel/Body.h"
#include "worldmodel/WorldModel.h"

namespace
{

// One line of the offline log as the replay reads it.
struct LogHistory
{
    int ms;
    std::string header;
    std::string text;
};

bool startsWithAt(const std::string& text, std::size_t position, const char* word)
{
    const std::size_t length = std::char_traits<char>::length(word);
    return text.size() >= position + length && text.compare(position, length, word) == 0;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

ConfigGroup& agentGroup(const char* group)
{
    return config["Agent"][group];
}

} // namespace

BasicAgent::BasicAgent(int argc, char** argv)
{
    setConfigDefaults();
    // The world model picks its timer from "OfflinePlayer", which the command line may set.
    readConfiguration("./Configs/Agent.conf", argc, argv);
    worldModel = std::make_unique<WorldModel>();
    logClock = std::make_unique<LogClock>(worldModel->getTimer());
    lastBodyCycleCommand = std::make_unique<EmptyCommand>(AT_NONE);
}

BasicAgent::~BasicAgent()
{
    // The log files carry the world model's timer: no stream may keep it once it is gone.
    releaseLogs();
}

void BasicAgent::setConfigDefaults()
{
    addConfigDefaults("PlayerPort");
    config["Agent"]["Public"].add("LatestTrick", "False");
}

// ---------------------------------------------------------------------------------------------
// The run

void BasicAgent::run()
{
    if (agentGroup("Server")["OfflinePlayer"].asBool())
    {
        initVirtualConnection();
        offlinePlayerManager();
        closeVirtualConnection();
        return;
    }
    SignalHandler::initSignalHandlers(this);
    initOnlineConnection();
    SignalHandler::run();
    SignalHandler::finalSignalHandlers();
    closeOnlineConnection();
}

void BasicAgent::initOnlineConnection()
{
    const std::string teamName = AgentSettings::teamName();
    const std::string version = AgentSettings::version();
    const std::string& host = agentGroup("Server")["HostName"].asString();
    const int port = AgentSettings::port("PlayerPort");
    InitCommand initCommand(AT_BASIC_AGENT, teamName, version, agentGroup("Public")["IsGoalie"].asBool());
    serverAddress = host + ":" + std::to_string(port);
    connection = std::make_unique<OnlineConnection>(host, port);
    connection->send(&initCommand);
}

void BasicAgent::closeOnlineConnection()
{
    if (!connection)
        return;
    ByeCommand bye(AT_BASIC_AGENT);
    connection->send(&bye);
    connection.reset();
}

void BasicAgent::initVirtualConnection()
{
    connection = std::make_unique<VirtualConnection>();
}

void BasicAgent::closeVirtualConnection()
{
    connection.reset();
}

// ---------------------------------------------------------------------------------------------
// Receive loop and message handlers

bool BasicAgent::sigIOHandler()
{
    if (connection && receiveMessages(*connection, worldModel->getTimer(), lastReceiveMS) && !isInitRefused())
        decideAfterBurst();
    // A refused player has nothing to wait for.
    return !isInitRefused();
}

void BasicAgent::decideAfterBurst()
{
    // The offline log marks where a burst ended, so that its replay decides at the same
    // points: datagrams that arrive together are not always the ones that belong together.
    *logger.offlineLog << "RecEnd" << std::endl;
    decide();
}

bool BasicAgent::dispatch(std::string_view header, const SExpression& message)
{
    if (header == "sense_body")
    {
        // It starts a new cycle and is logged in it.
        senseBody(message);
        return true;
    }
    // What a message leads to is logged at the time it was taken (see LogClock).
    logClock->hold(lastReceiveMS);
    bool known = true;
    if (header == "see")
        see(message);
    else if (header == "init")
        init(message);
    else
        known = dispatchShared(header, message);
    logClock->release();
    return known;
}

WorldModel& BasicAgent::messageWorldModel()
{
    return *worldModel;
}

void BasicAgent::senseBody(const SExpression& message)
{
    senseBodyAccepted = false;
    // The whole message is read into a copy of the body first: a malformed one is dropped
    // before anything of the cycle change happens.
    const std::optional<int> cycle = message.intAt(1);
    if (!cycle)
        return;
    Body sensed(worldModel->getBody());
    if (!sensed.parseSenseBody(message, worldModel->getFieldSide()))
        return;
    senseBodyAccepted = true;

    logEndInf();
    worldModel->setTimer().resetCycle(*cycle);
    logger.mainLog->newCycle();
    logger.drawLog->newCycle();
    logReceived(message);
    worldModel->setCurTime(worldModel->getCurTime() + 1);

    Body& body = worldModel->setBody();
    body = sensed;
    checkForLosts();
    const Command* executed =
        isBodyCycleCommandLost() ? nullptr : worldModel->executedBodyCommand(bodyCycleCommand.get());
    body.simulateByAction(executed, true);
    body.simulateByDynamics(true);
    body.completeParseSenseBody();

    const Body bodyCopy(body);
    worldModel->simulateObjects(bodyCopy, executed);
    worldModel->setCurCycle(body.getSenseBodyCycle());
    worldModel->updateSeeDeltaCyclesAfterSenseBody();
    worldModel->updatePlayModeRemainCycleAfterSenseBody();
    worldModel->updateAfterSenseBody();
    worldModel->logObjects();
}

void BasicAgent::see(const SExpression& message)
{
    logReceived(message);
    worldModel->resetObjects();
    worldModel->parseSee(message);
    worldModel->updateObjects();
    worldModel->updateSeeDeltaCyclesAfterSee();
    worldModel->logObjects();
}

namespace {

// "init", a side beginning with "l" or "r" and a number from 1 to 11: the reply names a player.
bool namesAPlayer(const SExpression& message)
{
    const SExpAtomic* side = message.atomAt(1);
    const SExpAtomic* number = message.atomAt(2);
    if (!message.isAtomAt(0, "init") || side == nullptr || number == nullptr)
        return false;
    const std::string_view sideText = side->asString();
    if (sideText.empty() || (sideText[0] != 'l' && sideText[0] != 'r'))
        return false;
    // The number as the server writes it: one or two decimal digits, 1 to 11.
    const std::string_view digits = number->asString();
    if (digits.empty() || digits.size() > 2)
        return false;
    int value = 0;
    for (const char c : digits)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 11;
}

}  // namespace

bool BasicAgent::isInitReplyAccepted(const SExpression& message)
{
    return message.isAtomAt(3, "before_kick_off") && namesAPlayer(message);
}

bool BasicAgent::isLateInitReply(const SExpression& message)
{
    const SExpAtomic* mode = message.atomAt(3);
    return mode != nullptr && mode->asString() != "before_kick_off" && namesAPlayer(message);
}

void BasicAgent::init(const SExpression& message)
{
    // Only the first accepted reply sets the player up: its number places the body into the
    // teammate table once, and no number outside 1 to 11 ever reaches a table.
    if (initAccepted || !isInitReplyAccepted(message))
    {
        if (!initAccepted && isLateInitReply(message))
            reportLateInit(message, message.atomAt(3)->asString());
        else
            reportRejectedInit(message);
        return;
    }
    const Side side = message.atomAt(1)->asString()[0] == 'l' ? SIDE_LEFT : SIDE_RIGHT;
    const unsigned int number = static_cast<unsigned int>(*message.intAt(2));

    worldModel->setFieldSide(side);
    Body& body = worldModel->setBody();
    body.setUniNum(number);
    body.setGoalie(agentGroup("Public")["IsGoalie"].asBool());
    worldModel->replaceBodyInPlayersList(number);
    initAccepted = true;

    registerLogs(number);
    logReceived(message);

    std::cout << "Player " << number << " connected." << std::endl;
    printLogFileNames();

    CLangVersionCommand clang(AT_BASIC_AGENT, 7, 14);
    *logger.mainLog << "SendStr: " << clang.toString() << std::endl;
    if (connection)
        connection->send(&clang);
}

void BasicAgent::registerLogs(unsigned int uniformNumber)
{
    const ConfigGroup& log = agentGroup("AgentLog");
    const std::string& outputFolder = log["OutputLogAddress"].asString();
    const std::string tail = logFileTail(outputFolder, AgentSettings::teamName(), uniformNumber, replaying);
    const Timer* timer = logClock.get();

    registerLog("MainLog", log["LogToFile"].asBool(), outputFolder + tail, timer);
    registerLog("OfflineLog", log["OffLogToFile"].asBool(), outputFolder + tail + ".off", timer);
    // The drawing log's folder is read only when that log is written.
    const bool drawToFile = log["DrawLogToFile"].asBool();
    registerLog("DrawLog", drawToFile, drawToFile ? log["DrawLogAddress"].asString() + tail + ".draw" : std::string(),
                timer);
}

std::string BasicAgent::logFileTail(const std::string& outputFolder, const std::string& teamName,
                                    unsigned int uniformNumber, bool replay)
{
    return roleLogFileTail(outputFolder, teamName, Basics::uniNumToChar(uniformNumber), replay ? ".replay" : "");
}

std::string BasicAgent::offlineInputFileName(const std::string& inputFolder, const std::string& teamName,
                                             unsigned int uniformNumber)
{
    return inputFolder + "/" + teamName + Basics::uniNumToChar(uniformNumber) + ".log.off.in";
}

// ---------------------------------------------------------------------------------------------
// Offline replay

std::string BasicAgent::offlineInputPath(int number)
{
    return offlineInputFileName(agentGroup("AgentLog")["InputLogAddress"].asString(), AgentSettings::teamName(),
                                static_cast<unsigned int>(number));
}

bool BasicAgent::initOfflinePlayerInputLog(std::ifstream& in) const
{
    const int number = AgentSettings::uniformNumber();
    if (number < 1)
        return false;
    in.open(offlineInputPath(number));
    return in.is_open();
}

int BasicAgent::parseOfflinePlayerLogLine(std::istream& in, std::string& header, std::string& text)
{
    header.clear();
    text.clear();
    std::string line;
    if (!std::getline(in, line))
        return -1;

    const std::size_t colon = line.find(':');
    const std::size_t prefixEnd = colon == std::string::npos ? line.size() : colon;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < prefixEnd && isBlank(line[i]))
            ++i;
    };
    auto readWord = [&](std::string& word) {
        skipBlanks();
        const std::size_t start = i;
        while (i < prefixEnd && !isBlank(line[i]))
            ++i;
        word.assign(line, start, i - start);
        return i > start;
    };

    // The milliseconds: decimal digits, at most nine of them; a sign or anything else makes
    // the line unreadable.
    skipBlanks();
    int ms = 0;
    const std::size_t digitsStart = i;
    while (i < prefixEnd && line[i] >= '0' && line[i] <= '9' && i - digitsStart < 9)
        ms = ms * 10 + (line[i++] - '0');
    const bool tooLong = i < prefixEnd && line[i] >= '0' && line[i] <= '9';
    std::string fullStop;
    if (i == digitsStart || tooLong || !readWord(fullStop) || !readWord(header))
    {
        header.clear();
        return 0;
    }
    if (colon != std::string::npos && colon + 2 < line.size())
        text.assign(line, colon + 2, std::string::npos);
    return ms;
}

void BasicAgent::offlinePlayerManager()
{
    auto* virtualConnection = dynamic_cast<VirtualConnection*>(connection.get());
    ASSERT(virtualConnection != nullptr);
    auto* timer = dynamic_cast<VirtualTimer*>(&worldModel->setTimer());
    ASSERT(timer != nullptr);

    const int number = AgentSettings::uniformNumber();
    if (number < 1)
    {
        std::cerr << "Offline Player Manager : you must specify player number." << std::endl;
        std::cerr << "Type \"--number pnum\" after command." << std::endl;
        failRun();
        return;
    }
    replaying = true;
    std::ifstream in;
    if (!initOfflinePlayerInputLog(in))
    {
        std::cerr << "Offline Player Manager : can not open input log file for player " << number << " ("
                  << offlineInputPath(number) << ")" << std::endl;
        failRun();
        return;
    }

    std::vector<LogHistory> block;
    int previousRecordMS = 0;
    bool lastBlock = false;
    // A log that marks the ends of bursts ("RecEnd") is replayed burst by burst; an older
    // one groups a message with the teammates' hear messages that follow it.
    bool burstsMarked = false;
    bool decisionPending = false;
    while (!lastBlock)
    {
        // A block runs up to and including the next end-of-cycle record; the record sets
        // what the agent may decide and send while the block is replayed.
        block.clear();
        int blockRecordMS = previousRecordMS;
        while (true)
        {
            LogHistory record{0, std::string(), std::string()};
            record.ms = parseOfflinePlayerLogLine(in, record.header, record.text);
            if (record.ms < 0)
            {
                setBodyCycleCommandDecidePermitted(true);
                setBodyCycleCommandSendPermitted(true);
                setHeadCycleCommandDecidePermitted(true);
                setHeadCycleCommandSendPermitted(true);
                lastBlock = true;
                break;
            }
            if (record.header == "EndInf")
            {
                const std::string& digits = record.text;
                auto permitted = [&digits](std::size_t i) { return i >= digits.size() || digits[i] != '0'; };
                setBodyCycleCommandDecidePermitted(permitted(0));
                setBodyCycleCommandSendPermitted(permitted(1));
                setHeadCycleCommandDecidePermitted(permitted(2));
                setHeadCycleCommandSendPermitted(permitted(3));
                blockRecordMS = record.ms;
                break;
            }
            block.push_back(std::move(record));
        }

        if (!burstsMarked)
            burstsMarked = std::any_of(block.begin(), block.end(),
                                       [](const LogHistory& record) { return record.header == "RecEnd"; });
        for (std::size_t i = 0; i < block.size(); ++i)
        {
            const LogHistory& record = block[i];
            if (record.header == "RecStr" && !record.text.empty())
            {
                virtualConnection->addMessage(record.text);
                // A sense_body arrived when the record before it was written (that record is
                // written at its arrival, before the timer restarts).
                timer->setCurMS(startsWithAt(record.text, 1, "sense_body") ? previousRecordMS : record.ms);
                if (burstsMarked)
                {
                    // Each message at its own time; the decision comes at the burst's end.
                    receiveMessages(*connection, *timer, lastReceiveMS);
                    decisionPending = true;
                    continue;
                }
                // Without burst ends: teammates' hear messages that followed it arrived in
                // the same burst.
                while (i + 1 < block.size() && block[i + 1].header == "RecStr"
                       && startsWithAt(block[i + 1].text, 1, "hear")
                       && block[i + 1].text.find("referee") == std::string::npos)
                    virtualConnection->addMessage(block[++i].text);
                sigIOHandler();
            }
            else if (record.header == "RecEnd" && burstsMarked)
            {
                timer->setCurMS(record.ms);
                decideAfterBurst();
                decisionPending = false;
            }
            else if (record.header == "EmgSend")
            {
                timer->setCurMS(record.ms);
                sigAlrmHandler();
            }
        }
        previousRecordMS = blockRecordMS;
    }
    // A log cut off inside a burst: its messages still get their decision.
    if (decisionPending)
        decideAfterBurst();
    in.close();
    *logger.mainLog << "End of input offline log." << std::endl;
}
