/*
 * Ties the coach's sending to the global views. An accepted view empties both command slots, the
 * next decision fills them through the tasks and sends them, and the sent commands stay in their
 * slots so that later decisions in the cycle do nothing more. A timer check ends the loop when
 * views stop coming.
 */
#include "coach/SyncedCoach.h"

#include "foundation/Logger.h"
#include "foundation/Timer.h"
#include "protocol/Command.h"
#include "protocol/Connection.h"

SyncedCoach::SyncedCoach(int argc, char** argv) : BasicCoach(argc, argv)
{
}

SyncedCoach::~SyncedCoach() = default;

void SyncedCoach::seeGlobal(const SExpression& message)
{
    BasicCoach::seeGlobal(message);
    // A view that was not accepted starts no new cycle: commands and sent flags stay, so nothing
    // is sent twice.
    if (!isLastSeeGlobalAccepted())
        return;
    freeFormCycleCommand.reset();
    freeFormCycleCommandSent = false;
    changePlayerCycleCommand.reset();
    changePlayerCycleCommandSent = false;
    seeGlobalReceived = true;
}

void SyncedCoach::init(const SExpression& message)
{
    BasicCoach::init(message);
}

bool SyncedCoach::decide()
{
    LogStream& mainLog = *logger.mainLog;
    mainLog << "SyncedCoach::decide" << std::endl;
    if (!seeGlobalReceived)
        return true;

    sendText.clear();
    // After a global view both slots are empty: the tasks run once per cycle.
    if (!freeFormCycleCommand || !changePlayerCycleCommand)
        processTasks();
    // The sent flag, not the slot, prevents a repeat, since the command is kept until the next
    // accepted view.
    if (freeFormCycleCommand && !freeFormCycleCommandSent)
    {
        sendText += freeFormCycleCommand->toString();
        freeFormCycleCommandSent = true;
    }
    if (changePlayerCycleCommand && !changePlayerCycleCommandSent)
    {
        sendText += changePlayerCycleCommand->toString();
        changePlayerCycleCommandSent = true;
    }
    if (!sendText.empty())
    {
        if (connection)
            connection->send(sendText);
        mainLog << "SendStr: " << sendText << std::endl;
    }
    return true;
}

bool SyncedCoach::synchronize()
{
    // Exactly 9990 ms still passes; 9991 ends the loop.
    if (worldModel->getTimer().now() <= SERVER_SILENCE_MS)
        return true;
    reportServerSilence();
    return false;
}

int SyncedCoach::nextSynchronizeMS() const
{
    const int now = worldModel->getTimer().now();
    // Once the limit has passed, the next check is one millisecond ahead: 0 gives 9991, 9995 gives
    // 9996.
    return now < SERVER_SILENCE_MS + 1 ? SERVER_SILENCE_MS + 1 : now + 1;
}

void SyncedCoach::logEndInf()
{
    logEndOfCycle(freeFormCycleCommand != nullptr, freeFormCycleCommandSent, changePlayerCycleCommand != nullptr,
                  changePlayerCycleCommandSent);
}
