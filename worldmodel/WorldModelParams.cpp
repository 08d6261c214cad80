// The world model: server, player and player-type parameter messages; side and body slot.

#include "worldmodel/WorldModel.h"

#include <cmath>
#include <optional>
#include <string>

#include "foundation/SExpression.h"
#include "foundation/TextConversion.h"
#include "worldmodel/Body.h"
#include "worldmodel/WorldModelDetail.h"

namespace
{
// Whether every element from `first` on is a (name value) list of two atoms.
bool allParameterPairs(const SExpression& message, unsigned int first)
{
    for (int i = static_cast<int>(first); i < message.size(); ++i)
    {
        const SExpression* pair = message.listAt(static_cast<unsigned int>(i));
        if (pair == nullptr || pair->size() != 2 || pair->atomAt(0) == nullptr ||
            pair->atomAt(1) == nullptr)
            return false;
    }
    return true;
}

void addParameterPairs(const SExpression& message, unsigned int first, ConfigGroup& group)
{
    for (int i = static_cast<int>(first); i < message.size(); ++i)
    {
        const SExpression* pair = message.listAt(static_cast<unsigned int>(i));
        group.add(std::string(pair->atomAt(0)->asString()), std::string(pair->atomAt(1)->asString()));
    }
}
// The finite number `key` names in `values`; `fallback` when it names none.
float finiteOr(const ConfigGroup& values, const std::string& key, float fallback)
{
    const auto found = values.values.find(key);
    const std::optional<float> value =
        found == values.values.end() ? std::nullopt : TextConversion::toFloat(found->second.asString());
    return value && std::isfinite(*value) ? *value : fallback;
}
} // namespace

using worldmodel_detail::mainLog;

// ---------------------------------------------------------------------------------------
// Parameter messages

bool WorldModel::initServerParam(const SExpression& message)
{
    if (!message.isAtomAt(0, "server_param") || !allParameterPairs(message, 1))
    {
        mainLog() << "WorldModel: malformed server_param ignored." << std::endl;
        return false;
    }
    auto updated = std::make_shared<ConfigGroup>(*serverParam);
    addParameterPairs(message, 1, *updated);
    serverParam = std::move(updated);

    const ConfigGroup& values = *serverParam;
    // A server that does not name its drop time (or names no number) is taken never to drop
    // the ball.
    const auto drop = values.values.find("drop_ball_time");
    const std::optional<int> dropTime =
        drop == values.values.end() ? std::nullopt : TextConversion::toInt(drop->second.asString());
    dropBallTime = dropTime && *dropTime > 0 ? static_cast<unsigned int>(*dropTime) : 0;
    // Without a number the server's own default holds.
    penMaxGoalieDistX = finiteOr(values, "pen_max_goalie_dist_x", DEFAULT_PEN_MAX_GOALIE_DIST_X);
    penDistX = finiteOr(values, "pen_dist_x", DEFAULT_PEN_DIST_X);

    ball->setServerParamVars(values);
    // The body reads its own keys through its player slot; before it is placed there it
    // reads them directly, so that it never runs without parameters.
    if (!bodyReplaced)
        body->setServerParamVars(values);
    for (int team = TI_TMM; team <= TI_OPP; ++team)
        for (unsigned int i = 0; i < TEAM_SIZE; ++i)
            fullPlayer(team, i).setServerParamVars(values);
    for (int team = TI_TMM; team <= TI_OPP; ++team)
        for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM; ++i)
            halfPlayer(team, i).setServerParamVars(values);
    for (unsigned int i = 0; i < QUARTER_PLAYER_COUNT; ++i)
        quarterPlayer(i).setServerParamVars(values);
    return true;
}

bool WorldModel::initPlayerParam(const SExpression& message)
{
    if (!message.isAtomAt(0, "player_param") || !allParameterPairs(message, 1))
    {
        mainLog() << "WorldModel: malformed player_param ignored." << std::endl;
        return false;
    }
    // The number of player types, from this message (the last pair of that name) or, when
    // it holds none, from an earlier one; it must lie in 1 to MAX_PLAYER_TYPES.
    std::optional<int> types;
    bool named = false;
    for (int i = 1; i < message.size(); ++i)
    {
        const SExpression* pair = message.listAt(static_cast<unsigned int>(i));
        if (pair->atomAt(0)->asString() == "player_types")
        {
            types = pair->atomAt(1)->asInt();
            named = true;
        }
    }
    if (!named)
    {
        const auto known = playerParam->values.find("player_types");
        if (known != playerParam->values.end())
            types = TextConversion::toInt(known->second.asString());
    }
    if (!types || *types < 1 || *types > MAX_PLAYER_TYPES)
    {
        mainLog() << "WorldModel: player_param without a player_types count of 1 to "
                  << MAX_PLAYER_TYPES << " ignored." << std::endl;
        return false;
    }
    auto updated = std::make_shared<ConfigGroup>(*playerParam);
    addParameterPairs(message, 1, *updated);
    playerParam = std::move(updated);
    auto typeGroups = std::make_shared<PlayerTypes>();
    typeGroups->groups.assign(static_cast<std::size_t>(*types), ConfigGroup());
    typeGroups->received.assign(static_cast<std::size_t>(*types), false);
    playerTypes = std::move(typeGroups);
    return true;
}

bool WorldModel::initPlayerType(const SExpression& message)
{
    const SExpression* idList = message.find("id");
    const int id = idList != nullptr ? idList->intAt(1).value_or(-1) : -1;
    if (!message.isAtomAt(0, "player_type") || id < 0 ||
        id >= static_cast<int>(playerTypes->groups.size()) || !allParameterPairs(message, 2))
    {
        mainLog() << "WorldModel: player_type without a known type id ignored." << std::endl;
        return false;
    }
    auto updated = std::make_shared<PlayerTypes>(*playerTypes);
    addParameterPairs(message, 2, updated->groups[static_cast<std::size_t>(id)]);
    updated->received[static_cast<std::size_t>(id)] = true;
    playerTypes = std::move(updated);
    const ConfigGroup& group = playerTypes->groups[static_cast<std::size_t>(id)];
    if (id != 0)
        return true;

    // Every player starts as the default type.
    if (!bodyReplaced)
        body->setType(0, group);
    for (int team = TI_TMM; team <= TI_OPP; ++team)
        for (unsigned int i = 0; i < TEAM_SIZE; ++i)
            fullPlayer(team, i).setType(0, group);
    for (int team = TI_TMM; team <= TI_OPP; ++team)
        for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM; ++i)
            halfPlayer(team, i).setType(0, group);
    for (unsigned int i = 0; i < QUARTER_PLAYER_COUNT; ++i)
        quarterPlayer(i).setType(0, group);
    return true;
}

bool WorldModel::parseChangePlayerType(const SExpression& message)
{
    if (!message.isAtomAt(0, "change_player_type"))
        return false;
    const std::optional<int> number = message.intAt(1);
    // The two-element form tells that an opponent changed type, not which type.
    if (message.size() == 2 && number)
        return true;
    const std::optional<int> type = message.intAt(2);
    if (message.size() != 3 || !number || !type || *number < 1 ||
        *number > static_cast<int>(TEAM_SIZE) || *type < 0 ||
        !isPlayerTypeReceived(static_cast<unsigned int>(*type)))
    {
        mainLog() << "WorldModel: change_player_type out of range ignored." << std::endl;
        return false;
    }
    fullPlayer(TI_TMM, static_cast<unsigned int>(*number - 1))
        .setType(*type, getPlayerType(static_cast<unsigned int>(*type)));
    return true;
}

void WorldModel::setFieldSide(Side side)
{
    fieldSide = side;
    fieldData.setRightSideRate(side == SIDE_RIGHT ? -1 : 1);
}

bool WorldModel::replaceBodyInPlayersList(unsigned int uniNum)
{
    // Once moved into its slot the body has no other owner to move it from.
    if (bodyReplaced || bodyOwner == nullptr || uniNum < 1 || uniNum > TEAM_SIZE)
        return false;
    // The slot's old record is released; the slot owns the body from now on.
    fullPlayers[TI_TMM][uniNum - 1] = std::move(bodyOwner);
    bodyReplaced = true;
    return true;
}
