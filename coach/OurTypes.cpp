/*
 * Ranks the player types the server has announced by attainable speed and hands them out through
 * change commands, one field player per run. A run picks the lowest uniform number that is alive
 * and has no type yet, looks up its place in the ranking and records the type before building the
 * command. The ranking is computed afresh from the world model at each lookup, while the record of
 * given types lasts between runs and keeps a player from being served twice.
 */
#include "coach/OurTypes.h"

#include <utility>

#include "coach/CoachWorldModel.h"
#include "foundation/Assert.h"
#include "foundation/Config.h"
#include "foundation/Logger.h"
#include "protocol/ChangePlayerCommand.h"
#include "protocol/EmptyCommand.h"
#include "protocol/TrainerChangePlayerCommand.h"
#include "runtime/AgentSettings.h"
#include "worldmodel/Player.h"

namespace
{

// Place in the speed ranking (1 = fastest) of each uniform number 2..11.
constexpr int PLACE_OF_NUMBER[12] = {0, 0, 7, 5, 4, 6, 10, 9, 8, 3, 2, 1};

} // namespace

OurTypes::OurTypes(const CoachWorldModel* worldModel, const CoachWorldModelHistory& history)
    : Task(worldModel, history), graph(18)
{
    for (int& type : assignedTypes)
        type = NOT_ASSIGNED;
}

OurTypes::~OurTypes() = default;

float OurTypes::getPlayerSpeedReal(int type) const
{
    // The speed is the limit of repeated full dashes: each cycle adds rate * 100 * effort and
    // keeps the share `decay`, which sums to a / (1 - decay). With rate 0.006, effort 1 and decay
    // 0.4 this is 0.6 / 0.6 = 1.0. A decay of 1 would divide by zero.
    const ConfigGroup& parameters = worldModel->getPlayerType(static_cast<unsigned int>(type));
    const double dashPowerRate = parameters["dash_power_rate"].asFloat();
    const double effortMax = parameters["effort_max"].asFloat();
    const double decay = parameters["player_decay"].asFloat();
    return static_cast<float>(dashPowerRate * 100.0 * effortMax / (1.0 - decay));
}

int OurTypes::getPlayerTypeBySpeed(int uniformNumber) const
{
    if (uniformNumber < 2 || uniformNumber > 11)
        return -1;
    // One missing type could shift the places of the others, so there is no ranking until all are
    // known.
    for (int type = 1; type <= RANKED_TYPES; ++type)
        if (!worldModel->isPlayerTypeReceived(static_cast<unsigned int>(type)))
            return -1;

    std::pair<int, float> order[RANKED_TYPES];
    for (int k = 0; k < RANKED_TYPES; ++k)
        order[k] = {k + 1, getPlayerSpeedReal(k + 1)};
    // This exchange order fixes how equal speeds are ordered.
    for (int i = 1; i < RANKED_TYPES; ++i)
        for (int j = 0; j < i; ++j)
            if (order[i].second > order[j].second)
                std::swap(order[i], order[j]);
    // Places start at 1 and the array at 0: player 11 has place 1 and gets order[0], player 2 has
    // place 7 and gets order[6]. The places of 2 to 11 are distinct, so no two players get the
    // same type.
    return order[PLACE_OF_NUMBER[uniformNumber] - 1].first;
}

int OurTypes::getPlayerType(int uniformNumber) const
{
    return uniformNumber >= 1 && uniformNumber <= 11 ? assignedTypes[uniformNumber - 1] : NOT_ASSIGNED;
}

std::unique_ptr<Command> OurTypes::getChangeCommand(int uniformNumber, bool isTrainer) const
{
    // The type is looked up again and not checked for -1 here. Callers must first know that the
    // ranking is complete, as execute does.
    const int type = getPlayerTypeBySpeed(uniformNumber);
    if (!isTrainer)
        return std::make_unique<ChangePlayerCommand>(AT_ADVANCED_COACH, uniformNumber, type);

    const std::string ourTeam = AgentSettings::teamName();
    ASSERT_SOURCE(ourTeam != "NULL", "OurTypes");
    ASSERT_SOURCE(ourTeam != "", "OurTypes");
    const std::string& left = worldModel->getLeftTeam();
    const std::string& right = worldModel->getRightTeam();
    // The trainer's command names the team, so it is built only when the configured name matches
    // one of the two teams in the world model.
    if (ourTeam == left || ourTeam == right)
        return std::make_unique<TrainerChangePlayerCommand>(AT_ADVANCED_COACH, ourTeam, uniformNumber, type);
    LogStream& log = *logger.mainLog;
    log << "Warning: Empty command sent as change command for trainer" << std::endl;
    log << "         Left team: " << left << " Right Team: " << right << " OurTeam: " << ourTeam << std::endl;
    return std::make_unique<EmptyCommand>(AT_ADVANCED_COACH);
}

bool OurTypes::execute(bool isTrainer)
{
    for (int number = 2; number <= 11; ++number)
    {
        // Both the record and the world model count players from 0, so uniform number 2 is index
        // 1.
        if (assignedTypes[number - 1] != NOT_ASSIGNED
            || !worldModel->getFullPlayer(TI_TMM, static_cast<unsigned int>(number - 1)).isAlive())
            continue;
        const int type = getPlayerTypeBySpeed(number);
        // Until every ranked type has been announced the player waits for a later run.
        if (type < 0)
            return changePlayerCommandReady;
        assignedTypes[number - 1] = type;
        changePlayerCommand = getChangeCommand(number, isTrainer);
        changePlayerCommandReady = true;
        *logger.mainLog << "Player " << number << "'s type changed to type " << type << " ." << std::endl;
        return true;
    }
    // No player was served in this run, but a command from an earlier run may still be waiting,
    // and the flag reports it.
    return changePlayerCommandReady;
}
