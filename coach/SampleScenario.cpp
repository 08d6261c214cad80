/*
 * Supplies the steps of an exercise that begins at once and has no end of its own. Because the
 * start condition always holds and the end condition never does, the base class runs the setup in
 * its first step and only the monitoring afterwards. Both send trainer commands straight through
 * the connection.
 */
#include "coach/SampleScenario.h"

#include <iostream>

#include "coach/CoachWorldModel.h"
#include "foundation/Logger.h"
#include "protocol/ChangePlayModeCommand.h"
#include "protocol/Connection.h"
#include "protocol/MoveBallCommand.h"
#include "protocol/MovePlayerCommand.h"
#include "protocol/RecoverCommand.h"
#include "runtime/AgentSettings.h"

SampleScenario::SampleScenario(const CoachWorldModel* worldModel,
                               const CoachWorldModelHistory* history, Connection* connection)
    : Scenario(worldModel, history, connection)
{
}

SampleScenario::~SampleScenario() = default;

// Sends the player move, the play mode and the ball move in that order, as three separate
// messages.
void SampleScenario::setUp()
{
    *logger.mainLog << "Warning: Doing stupid thing" << std::endl;
    std::cerr << "Warning: Doing stupid thing" << std::endl;

    // The trainer's moves are in the server's own frame: nothing is mirrored.
    MovePlayerCommand movePlayer(AT_ADVANCED_COACH, AgentSettings::teamName(), 1, 10, 10, 20, 0.5f, 0.5f);
    connection->send(&movePlayer);
    ChangePlayModeCommand playOn(AT_ADVANCED_COACH, "play_on");
    connection->send(&playOn);
    MoveBallCommand moveBall(AT_ADVANCED_COACH, 0, 0, 0, 1, 1);
    connection->send(&moveBall);
}

void SampleScenario::monitor()
{
    LogStream& log = *logger.mainLog;
    log << "SampleScenario is now monitoring the scene ... " << std::endl;
    // Cycle 0 also matches. A multiple of 200 at which no step runs is not made up for later.
    if (worldModel->getCurCycle() % 200 == 0)
    {
        log << "Refreshing people!" << std::endl;
        RecoverCommand recover(AT_ADVANCED_COACH);
        connection->send(&recover);
    }
}

void SampleScenario::conclude()
{
    *logger.mainLog << "SampleScenario is now concluding ... " << std::endl;
}

void SampleScenario::cleanUp()
{
    Scenario::cleanUp();
}
