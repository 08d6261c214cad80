/*
 * Supplies the default hook answers, where alarm and I/O signals keep the main loop going and the
 * other six stop it, and runs that loop between installing and removing the handlers.
 */
#include "foundation/SignalHandled.h"

#include "foundation/SignalHandler.h"

SignalHandled::~SignalHandled() = default;

bool SignalHandled::sigAlrmHandler() { return true; }
bool SignalHandled::sigIntHandler() { return false; }
bool SignalHandled::sigIOHandler() { return true; }
bool SignalHandled::sigKillHandler() { return false; }
bool SignalHandled::sigQuitHandler() { return false; }
bool SignalHandled::sigSegVHandler() { return false; }
bool SignalHandled::sigTermHandler() { return false; }
bool SignalHandled::sigAbrtHandler() { return false; }

void SignalHandled::sigAlrmTiming(long& firstMS, long& periodMS)
{
    firstMS = 10;
    periodMS = 10;
}

long long SignalHandled::nextAlarmDelayUS()
{
    return -1;
}

void SignalHandled::run()
{
    SignalHandler::initSignalHandlers(this);
    SignalHandler::run();
    // Must follow the loop, which returns with the handled signals still blocked.
    SignalHandler::finalSignalHandlers();
}
