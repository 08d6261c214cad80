/*
 * Replays server messages into a world model, one call of feed() for each. The text form parses
 * and passes on to the parsed form, which logs the message, picks the handler by its first atom
 * and sends each refusal through reject(), so that counts and kept texts agree. The handlers run
 * the model's update steps in a fixed order and call the observer last, when the model is up to
 * date. The configuration and the logger are shared by the whole process, while the counts belong
 * to the feeder.
 */
#include "support/MessageStreamFeeder.h"

#include <fstream>

#include "foundation/Config.h"
#include "foundation/LogStream.h"
#include "foundation/Logger.h"
#include "foundation/SExpression.h"
#include "foundation/Timer.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/WorldModel.h"

MessageStreamFeeder::MessageStreamFeeder(WorldModel& worldModel) : model(worldModel)
{
}

MessageStreamFeeder::~MessageStreamFeeder()
{
    // Only a stream routed by this feeder is replaced; one set up elsewhere stays.
    if (mainLogRouted)
        logger.add("MainLog", new LogNull());
}

void MessageStreamFeeder::prepareConfig(const std::string& teamName, bool offline)
{
    config.add("Agent");
    ConfigFile& agent = config["Agent"];
    agent.addGroup("Server");
    agent.addGroup("Public");
    agent["Server"].add("OfflinePlayer", offline ? "true" : "false");
    agent["Public"].add("TeamName", teamName);
}

std::vector<std::string> MessageStreamFeeder::readLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void MessageStreamFeeder::setMainLog(std::ostream* out)
{
    logger.add("MainLog", new LogStream(out, &model.getTimer()));
    mainLogRouted = true;
}

bool MessageStreamFeeder::feed(const std::string& text)
{
    const std::unique_ptr<SExpression> message = SExpression::parse(text);
    // There is no parsed message to print in this case, so the raw text is kept instead.
    if (message == nullptr)
        return reject(nullptr, &text);
    return feed(*message);
}

unsigned int MessageStreamFeeder::feedAll(const std::vector<std::string>& lines)
{
    unsigned int rejectedCount = 0;
    for (const std::string& line : lines)
        if (!feed(line))
            ++rejectedCount;
    return rejectedCount;
}

bool MessageStreamFeeder::feed(const SExpression& message)
{
    const SExpAtomic* head = message.atomAt(0);
    if (head == nullptr)
        return reject(&message, nullptr);
    const std::string_view kind = head->asString();
    LogStream& log = *logger.mainLog;
    if (kind == "sense_body")
    {
        // The cycle's timer restarts first, so that the cycle opens the log.
        const std::optional<int> cycle = message.intAt(1);
        // Without a readable cycle number the timer runs on, but the log still opens a cycle.
        if (cycle)
            model.setTimer().resetCycle(*cycle);
        log.newCycle();
    }
    if (log.isOutValid())
        log << "RecStr: " << message.toString() << std::endl;

    bool accepted = true;
    if (kind == "sense_body")
        accepted = handleSenseBody(message);
    else if (kind == "see")
        accepted = handleSee(message);
    else if (kind == "hear")
        accepted = handleHear(message);
    else if (kind == "server_param")
    {
        ++messageCounts.parameters;
        accepted = model.initServerParam(message);
    }
    else if (kind == "player_param")
    {
        ++messageCounts.parameters;
        accepted = model.initPlayerParam(message);
    }
    else if (kind == "player_type")
    {
        ++messageCounts.parameters;
        accepted = model.initPlayerType(message);
    }
    else if (kind == "change_player_type")
    {
        ++messageCounts.changePlayerType;
        accepted = model.parseChangePlayerType(message);
    }
    else if (kind == "init")
        accepted = handleInit(message);
    else
        ++messageCounts.skipped;
    // A skipped kind leaves `accepted` true: it is counted but not rejected.
    return accepted ? true : reject(&message, nullptr);
}

bool MessageStreamFeeder::handleInit(const SExpression& message)
{
    ++messageCounts.init;
    // Player "(init SIDE NUMBER PLAYMODE)", online coach "(init SIDE ok)", trainer "(init ok)".
    const SExpAtomic* side = message.atomAt(1);
    if (side == nullptr)
        return false;
    // The trainer's reply has neither side nor number, so there is nothing to set in the model.
    if (side->asString() == "ok")
        return true;
    if (side->asString() != "l" && side->asString() != "r")
        return false;
    model.setFieldSide(side->asString() == "l" ? SIDE_LEFT : SIDE_RIGHT);
    // The online coach has a side but no body on the field, so the steps for the body are left
    // out.
    if (message.isAtomAt(2, "ok"))
        return true;
    const std::optional<int> number = message.intAt(2);
    // The number picks the slot in the players list below, so it must be within 1 to TEAM_SIZE
    // before it is cast to unsigned.
    if (!number || *number < 1 || *number > static_cast<int>(WorldModel::TEAM_SIZE))
        return false;
    model.setBody().setUniNum(static_cast<unsigned int>(*number));
    model.setBody().setGoalie(goalie);
    return model.replaceBodyInPlayersList(static_cast<unsigned int>(*number));
}

bool MessageStreamFeeder::handleSenseBody(const SExpression& message)
{
    ++messageCounts.senseBody;
    // Time advances even when the message is then refused; the steps after the parse, the
    // observer's call among them, are left out in that case.
    model.setCurTime(model.getCurTime() + 1);
    Body& body = model.setBody();
    if (!body.parseSenseBody(message, model.getFieldSide()))
        return false;
    model.setBall().setUpdateByHearPermitted(true);

    // The source is asked after the parse, so it sees the body as the new message describes it.
    // The resulting command drives both the body and the objects below, which keeps the two
    // simulations in step.
    const Command* command = model.executedBodyCommand(
        bodyCommands != nullptr ? bodyCommands->lastBodyCommand(body) : nullptr);
    body.simulateByAction(command, true);
    body.simulateByDynamics(true);
    body.completeParseSenseBody();

    // The objects are simulated against a snapshot taken once the body is complete, so changes to
    // the model's own body during that step cannot affect it.
    const Body bodyCopy = body;
    model.simulateObjects(bodyCopy, command);
    model.setCurCycle(body.getSenseBodyCycle());
    model.updateSeeDeltaCyclesAfterSenseBody();
    model.updatePlayModeRemainCycleAfterSenseBody();
    model.updateAfterSenseBody();
    model.logObjects();

    model.updateCurInterCalculate();
    if (observer != nullptr)
        observer->afterSenseBody(model);
    return true;
}

bool MessageStreamFeeder::handleSee(const SExpression& message)
{
    ++messageCounts.see;
    model.resetObjects();
    // A failed parse does not stop the steps that follow: the objects are still updated and the
    // observer called, and the failure shows only in the returned value.
    const bool read = model.parseSee(message);
    model.updateObjects();
    model.updateSeeDeltaCyclesAfterSee();
    model.logObjects();

    model.updateCurInterCalculate();
    if (observer != nullptr)
        observer->afterSee(model);
    return read;
}

bool MessageStreamFeeder::handleHear(const SExpression& message)
{
    ++messageCounts.hear;
    const bool read = model.parseHear(message);
    model.updateCurInterCalculate();
    if (observer != nullptr)
        observer->afterHear(model, message);
    return read;
}

bool MessageStreamFeeder::reject(const SExpression* message, const std::string* text)
{
    ++messageCounts.rejected;
    // Callers pass exactly one of the two pointers: the text when parsing failed, otherwise the
    // message, which is turned back into text. The false returned lets them reject and return in
    // one statement.
    rejectedTexts.push_back(text != nullptr ? *text : message->toString());
    return false;
}
