#include "runtime/SyncedAgent.h"

#include <algorithm>
#include <cmath>

#include "foundation/Config.h"
#include "foundation/Logger.h"
#include "foundation/Timer.h"
#include "protocol/CatchCommand.h"
#include "protocol/ChangeViewCommand.h"
#include "protocol/Connection.h"
#include "protocol/DashCommand.h"
#include "protocol/EmptyCommand.h"
#include "protocol/KickCommand.h"
#include "protocol/MoveCommand.h"
#include "protocol/OnlineConnection.h"
#include "protocol/TackleCommand.h"
#include "protocol/TurnCommand.h"
#include "protocol/TurnNeckCommand.h"
#include "runtime/LogClock.h"
#include "worldmodel/Body.h"
#include "worldmodel/WorldModel.h"

namespace
{

// The first whole millisecond above `mark`: where a comparison "now > mark" starts to hold.
int firstAbove(double mark)
{
    return static_cast<int>(std::floor(mark)) + 1;
}

// Whole milliseconds of a product of server parameters, truncated toward zero; values the
// server would never send are held within 0 to one million.
int toWholeMS(float ms)
{
    if (!(ms >= 0.0f))
        return 0;
    if (ms > 1.0e6f)
        return 1000000;
    return static_cast<int>(ms);
}

} // namespace

SyncedAgent::SyncedAgent(int argc, char** argv) : BasicAgent(argc, argv)
{
}

SyncedAgent::~SyncedAgent() = default;

// ---------------------------------------------------------------------------------------------
// Timing values

void SyncedAgent::readTiming() const
{
    const ConfigGroup& param = worldModel->getServerParam();
    const float slowDown = param["slow_down_factor"].asFloat();
    cycleMS = toWholeMS(param["sense_body_step"].asFloat() * slowDown);
    seeStepMS = toWholeMS(param["send_step"].asFloat() * slowDown);
}

int SyncedAgent::getCycleMS() const
{
    if (cycleMS < 0)
        readTiming();
    return cycleMS;
}

int SyncedAgent::getSeeStepMS() const
{
    if (seeStepMS < 0)
        readTiming();
    return seeStepMS;
}

int SyncedAgent::getQuickLevel() const
{
    return worldModel->getTimer().now() >= 0.6 * getCycleMS() ? 1 : 0;
}

bool SyncedAgent::isLateForSending() const
{
    return worldModel->getTimer().now() > getCycleMS() - 2;
}

// ---------------------------------------------------------------------------------------------
// The see-arrival estimate

int SyncedAgent::seeIntervalOf(ViewModeWidth width) const
{
    switch (width)
    {
    case VMW_NARROW:
        return getSeeStepMS() / 2;
    case VMW_NORMAL:
        return getSeeStepMS();
    case VMW_WIDE:
        return 2 * getSeeStepMS();
    }
    return -1;
}

void SyncedAgent::logSeeReceiveMS() const
{
    *logger.mainLog << "seeReceiveMS: " << seeReceiveMS << std::endl;
}

void SyncedAgent::setSeeReceiveMSAfterSee()
{
    const int interval = seeIntervalOf(worldModel->getBody().getVMWidth());
    if (interval >= 0)
        seeReceiveMS = lastReceiveMS + interval;
    logSeeReceiveMS();
}

void SyncedAgent::setSeeReceiveMSAfterSenseBody()
{
    // The estimate counted from the cycle that ended; the server's cycle is 100 ms.
    seeReceiveMS -= 100;
    logSeeReceiveMS();
}

void SyncedAgent::setSeeReceiveMSAfterChangeView(const Command* command)
{
    const auto* changeView = dynamic_cast<const ChangeViewCommand*>(command);
    if (changeView == nullptr)
        return;
    seeReceiveMS -= 100;
    const int interval = seeIntervalOf(changeView->getWidth());
    if (interval >= 0)
        seeReceiveMS += interval;
    logSeeReceiveMS();
}

void SyncedAgent::recoverSeeReceiveMSAfterChangeView(const Command* command)
{
    const auto* changeView = dynamic_cast<const ChangeViewCommand*>(command);
    if (changeView == nullptr)
        return;
    seeReceiveMS -= 100;
    const int interval = seeIntervalOf(changeView->getWidth());
    if (interval >= 0)
        seeReceiveMS -= interval;
}

// ---------------------------------------------------------------------------------------------
// Message handlers

void SyncedAgent::senseBody(const SExpression& message)
{
    BasicAgent::senseBody(message);
    if (!senseBodyAccepted)
        return;
    if (isHeadCycleCommandLost() && headCycleCommandSent && changeViewCommandSent)
        recoverSeeReceiveMSAfterChangeView(changeViewCommand.get());

    lastBodyCycleCommand = bodyCycleCommand ? std::move(bodyCycleCommand)
                                            : std::make_unique<EmptyCommand>(AT_NONE);
    bodyCycleCommand.reset();
    bodyCycleCommandSent = false;

    sayCommand.reset();
    pointToCommand.reset();
    changeViewCommand.reset();
    attentionToCommand.reset();
    turnNeckCommand.reset();

    headCycleCommandSent = false;
    changeViewCommandSent = false;
    bodyDecidedInCycle = false;
    senseBodyReceived = true;
    quickDecide = false;
    seeReceived = false;
    setSeeReceiveMSAfterSenseBody();
}

void SyncedAgent::see(const SExpression& message)
{
    BasicAgent::see(message);
    seeReceived = true;
    setSeeReceiveMSAfterSee();
}

void SyncedAgent::serverParam(const SExpression& message)
{
    BasicAgent::serverParam(message);
    // The timing values are read again from the new parameters.
    cycleMS = -1;
    seeStepMS = -1;
}

void SyncedAgent::init(const SExpression& message)
{
    BasicAgent::init(message);
}

// ---------------------------------------------------------------------------------------------
// Deciding and sending

void SyncedAgent::append(const Command* command)
{
    if (command != nullptr)
        sendText += command->toString();
}

void SyncedAgent::sendBuilt()
{
    if (sendText.empty() || !connection)
        return;
    connection->send(sendText);
    *logger.mainLog << "SendStr: " << sendText << std::endl;
}

bool SyncedAgent::decideBody()
{
    bodyDecidedInCycle = true;
    return bodyDecide(getQuickLevel());
}

bool SyncedAgent::decide()
{
    *logger.mainLog << "SyncedAgent::decide" << std::endl;
    // Nothing is decided before the first cycle, nor for a player the server has not accepted.
    if (!senseBodyReceived || !initAccepted)
        return true;

    sendText.clear();
    const int cycleTime = getCycleMS();
    const unsigned int curTime = worldModel->getCurTime();

    if (curTime <= 6 || worldModel->getBody().getTackleExpires() != 0)
        bodyCycleCommand = std::make_unique<EmptyCommand>(AT_NONE);

    if (bodyCycleCommandDecidePermitted)
    {
        if (bodyCycleCommand)
        {
            // A body command decided before the see is decided again now that it has come.
            if (seeReceived && quickDecide && !bodyCycleCommandSent)
            {
                *logger.mainLog << "SyncedAgent:: second if .... OK ..." << std::endl;
                bodyCycleCommand.reset();
                decideBody();
                quickDecide = false;
            }
        }
        if (!bodyCycleCommand)
        {
            if (seeReceived)
                decideBody();
            else if (seeReceiveMS >= cycleTime / 2 - 2)
            {
                // The see is not expected before the middle of the cycle: decide without it.
                const bool hold = decideBody();
                if (hold && seeReceiveMS < cycleTime - 3)
                    quickDecide = true;
            }
        }
    }

    if (bodyCycleCommand && bodyCycleCommandSendPermitted && !bodyCycleCommandSent && !quickDecide
        && !isLateForSending())
    {
        append(bodyCycleCommand.get());
        bodyCycleCommandSent = true;
    }

    if (curTime <= 3)
    {
        turnNeckCommand = std::make_unique<EmptyCommand>(AT_NONE);
        changeViewCommand = std::make_unique<EmptyCommand>(AT_NONE);
        sayCommand = std::make_unique<EmptyCommand>(AT_NONE);
        attentionToCommand = std::make_unique<EmptyCommand>(AT_NONE);
        pointToCommand = std::make_unique<EmptyCommand>(AT_NONE);
    }

    if (!turnNeckCommand && headCycleCommandDecidePermitted
        && (seeReceived || seeReceiveMS >= cycleTime - 2))
    {
        headDecide();
        sayDecide();
        pointToDecide();
    }

    if (turnNeckCommand && headCycleCommandSendPermitted && !headCycleCommandSent && !isLateForSending())
    {
        append(turnNeckCommand.get());
        append(changeViewCommand.get());
        append(sayCommand.get());
        append(attentionToCommand.get());
        append(pointToCommand.get());
        headCycleCommandSent = true;
        changeViewCommandSent = true;
        sendText += "(synch_see)";
        setSeeReceiveMSAfterChangeView(changeViewCommand.get());
    }

    sendBuilt();
    return true;
}

bool SyncedAgent::isBodyEmergencyPending() const
{
    return bodyCycleCommand && !bodyCycleCommandSent;
}

bool SyncedAgent::isHeadEmergencyPending() const
{
    return !turnNeckCommand && worldModel->getCurTime() > 3;
}

bool SyncedAgent::isOverdueSeeBodyPending() const
{
    return !seeReceived && !bodyCycleCommand && !bodyDecidedInCycle && bodyCycleCommandDecidePermitted;
}

// Each window is stated once, by its first reading; the tests of a tick's reading and the
// alarm's due moment both follow from it.
bool SyncedAgent::isOverdueSeeTime(int now) const
{
    return now >= overdueSeeFromMS() && now < getCycleMS() - 2;
}

int SyncedAgent::overdueSeeFromMS() const
{
    return std::max(getCycleMS() / 2 - 2, firstAbove(seeReceiveMS + getCycleMS() / 6.0));
}

bool SyncedAgent::isEmergencyTime(int now) const
{
    return now >= emergencyFromMS() && now < getCycleMS() - 2;
}

int SyncedAgent::emergencyFromMS() const
{
    const int cycleTime = getCycleMS();
    int from = firstAbove(0.9 * cycleTime);
    if (seeReceiveMS > 0.5 * cycleTime)
        from = std::min(from, firstAbove(seeReceiveMS + cycleTime / 6.0));
    return from;
}

int SyncedAgent::nextSynchronizeMS() const
{
    const int now = worldModel->getTimer().now();
    int due = SERVER_SILENCE_MS + 1;
    if (senseBodyReceived && initAccepted)
    {
        // A mark already passed (a tick that gave way to a datagram) is due at once; none
        // counts in the last 2 ms of the cycle.
        const auto consider = [&](int from) {
            from = std::max(from, now + 1);
            if (from < getCycleMS() - 2)
                due = std::min(due, from);
        };
        if (isOverdueSeeBodyPending())
            consider(overdueSeeFromMS());
        if (isBodyEmergencyPending() || isHeadEmergencyPending())
            consider(emergencyFromMS());
    }
    return std::max(due, now + 1);
}

bool SyncedAgent::synchronize()
{
    *logger.mainLog << "SyncedAgent::synchronize" << std::endl;

    // A waiting datagram is handled first: its SIGIO handling follows this tick.
    if (auto* online = dynamic_cast<OnlineConnection*>(connection.get()))
        if (online->isMessageWaiting())
            return true;

    const int now = worldModel->getTimer().now();
    sendText.clear();
    bool emergencySent = false;
    if (senseBodyReceived && initAccepted)
    {
        if (isOverdueSeeTime(now) && isOverdueSeeBodyPending())
        {
            // The body waits for a see expected early in the cycle; at the wider views the
            // server sends one only every second or third cycle, so it may not come at all.
            // From the middle of the cycle on, as when the see is not expected before it, the
            // body is decided without it, so that the cycle still gets its body command.
            *logger.mainLog << "Overdue see: deciding the body without it." << std::endl;
            decideBody();
            if (bodyCycleCommand && bodyCycleCommandSendPermitted)
            {
                append(bodyCycleCommand.get());
                bodyCycleCommandSent = true;
                emergencySent = true;
            }
        }
        if (isEmergencyTime(now))
        {
            if (isBodyEmergencyPending())
            {
                *logger.mainLog << "Emergency Sending bodyCycleCommand." << std::endl;
                append(bodyCycleCommand.get());
                bodyCycleCommandSent = true;
                emergencySent = true;
            }
            if (isHeadEmergencyPending())
            {
                // The view command goes only when the see is expected within this cycle.
                const bool withView = seeReceiveMS <= 100;
                *logger.mainLog << "Emergency Sending headCycleCommand." << std::endl;
                headDecide();
                append(turnNeckCommand.get());
                if (withView)
                    append(changeViewCommand.get());
                headCycleCommandSent = true;
                changeViewCommandSent = withView;
                sayDecide();
                append(sayCommand.get());
                append(attentionToCommand.get());
                pointToDecide();
                append(pointToCommand.get());
                if (withView)
                    setSeeReceiveMSAfterChangeView(changeViewCommand.get());
                emergencySent = true;
            }
        }
    }
    sendBuilt();
    // The offline replay repeats this tick at the same time.
    if (emergencySent)
    {
        logClock->hold(now);
        *logger.offlineLog << "EmgSend" << std::endl;
        logClock->release();
    }

    if (now > SERVER_SILENCE_MS)
    {
        reportServerSilence();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Lost-command checks and the end-of-cycle record

bool SyncedAgent::isCommandShown(const Command* command) const
{
    const Body& body = worldModel->getBody();
    if (dynamic_cast<const KickCommand*>(command) != nullptr)
        return body.isKickCountChanged();
    if (dynamic_cast<const DashCommand*>(command) != nullptr)
        return body.isDashCountChanged();
    if (dynamic_cast<const TurnCommand*>(command) != nullptr)
        return body.isTurnCountChanged();
    if (dynamic_cast<const CatchCommand*>(command) != nullptr)
        return body.isCatchCountChanged();
    if (dynamic_cast<const MoveCommand*>(command) != nullptr)
        return body.isMoveCountChanged();
    if (dynamic_cast<const TackleCommand*>(command) != nullptr)
        return body.isTackleCountChanged();
    return true;
}

void SyncedAgent::checkForLosts()
{
    LogStream& mainLog = *logger.mainLog;

    bodyCycleCommandLost = false;
    if (bodyCycleCommand)
    {
        if (!bodyCycleCommandSent)
        {
            bodyCycleCommandLost = true;
            mainLog << "*** Body command didn't send ***" << std::endl;
        }
        else if (!isCommandShown(bodyCycleCommand.get()))
        {
            if (lastBodyCycleCommand && isCommandShown(lastBodyCycleCommand.get()))
            {
                // The command of the cycle before arrived late and was executed instead.
                bodyCycleCommand = std::move(lastBodyCycleCommand);
                lastBodyCycleCommand = std::make_unique<EmptyCommand>(AT_NONE);
                mainLog << "*** Last losted Body command executed ***" << std::endl;
            }
            else
            {
                bodyCycleCommandLost = true;
                mainLog << "*** Body command lost ***" << std::endl;
            }
        }
    }

    headCycleCommandLost = false;
    if (turnNeckCommand && !headCycleCommandSent)
    {
        headCycleCommandLost = true;
        mainLog << "*** Head command didn't send ***" << std::endl;
        return;
    }
    if (!headCycleCommandSent)
        return;
    const Body& body = worldModel->getBody();
    if (body.isFocusCountChanged())
        return;
    if (dynamic_cast<const TurnNeckCommand*>(turnNeckCommand.get()) != nullptr && !body.isTurnNeckCountChanged())
    {
        headCycleCommandLost = true;
        mainLog << "*** Head command lost ***" << std::endl;
    }
}

void SyncedAgent::logEndInf()
{
    logEndOfCycle(bodyCycleCommand != nullptr, bodyCycleCommandSent, turnNeckCommand != nullptr,
                  headCycleCommandSent);
}
