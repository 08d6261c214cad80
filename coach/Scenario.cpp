/*
 * Drives an exercise through its life cycle, one step per call, with `isRunning` as the only
 * state. Subclasses fill in the conditions and the actions.
 */
#include "coach/Scenario.h"

#include "foundation/Assert.h"
#include "foundation/Logger.h"
#include "protocol/Connection.h"
#include "protocol/RecoverCommand.h"

Scenario::Scenario(const CoachWorldModel* worldModel, const CoachWorldModelHistory* history,
                   Connection* connection)
    : Trainer(worldModel, history, connection)
{
}

Scenario::~Scenario() = default;

void Scenario::execute(bool isTrainer)
{
    ASSERT_SOURCE(isTrainer, "Scenario");
    LogStream& log = *logger.mainLog;
    if (isRunning)
    {
        log << "Scenario::execute ... isRunning = true" << std::endl;
        monitor();
        if (endCondition())
        {
            log << "Scenario::execute ... endCondition() reached" << std::endl;
            // Cleared before the closing calls, so running() is already false inside conclude()
            // and cleanUp().
            isRunning = false;
            conclude();
            cleanUp();
        }
        // Leaving here keeps an exercise from ending and starting again in the same step; the
        // start condition is next asked one step later.
        return;
    }
    log << "Scenario::execute ... isRunning = false" << std::endl;
    if (startCondition())
    {
        log << "Scenario::execute ... startCondition() reached" << std::endl;
        isRunning = true;
        setUp();
    }
}

void Scenario::cleanUp()
{
    RecoverCommand recover(AT_ADVANCED_COACH);
    connection->send(&recover);
}
