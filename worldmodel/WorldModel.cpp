#include "worldmodel/WorldModel.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>

#include "foundation/Assert.h"
#include "foundation/Basics.h"
#include "foundation/Config.h"
#include "foundation/Degree.h"
#include "foundation/Logger.h"
#include "foundation/OnlineTimer.h"
#include "foundation/SExpression.h"
#include "foundation/TextConversion.h"
#include "foundation/VirtualTimer.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/FieldFlag.h"
#include "worldmodel/FieldGoal.h"
#include "worldmodel/FieldLine.h"
#include "worldmodel/KickModel.h"
#include "worldmodel/Player.h"
#include "worldmodel/SecurityJudge.h"
#include "worldmodel/TeamLines.h"
#include "worldmodel/SituationJudge.h"

namespace
{
// Directions of the nine view parts (degrees) at construction.
constexpr float VIEW_PART_STEP = 40.0f;
// A view part counts as seen from this coverage on.
constexpr float VIEW_PART_SEEN = 0.75f;
// getSeeDeltaCycle: a direction this close to a part (degrees) takes its count alone; up
// to PART_REACH it is blended with the neighbour on its side.
constexpr float PART_EXACT = 5.0f;
constexpr float PART_REACH = 22.0f;
// Unseen objects are pushed this far (metres) beyond the visible distance, and turned
// this far (degrees) beyond the view cone's edge.
constexpr float OUT_OF_VIEW_MARGIN = 0.2f;
constexpr float OUT_OF_ANGLE_MARGIN = 5.0f;
// Within these distances (metres) the agent would have identified an unseen player at all.
constexpr float FULL_ANGLE_RANGE = 18.0f;
constexpr float HALF_ANGLE_RANGE = 38.0f;
// Two records overlap within their deviations plus this (metres).
constexpr float OVERLAP_MARGIN = 1.0f;
// The opponents' goalkeeper may stand this close (metres) in the catch area unseen.
constexpr float GOALIE_UNSEEN_DISTANCE = 1.5f;
// Goalkeepers weigh this much when opponents are counted up to a line.
constexpr int GOALIE_WEIGHT = 3;
// Field half-length and half-width (metres), and the wider box of isBallInField.
constexpr float FIELD_HALF_LENGTH = 52.5f;
constexpr float FIELD_HALF_WIDTH = 34.0f;
constexpr float BALL_IN_FIELD_X = 53.0f;
constexpr float BALL_IN_FIELD_Y = 34.5f;
// Shoot areas (metres).
constexpr float OPP_SHOOT_AREA_X = 30.0f;
constexpr float OUR_SHOOT_AREA_X = -20.0f;
constexpr float SHOOT_AREA_HALF_WIDTH = 25.0f;
// Length of "online_coach".
constexpr std::size_t COACH_PREFIX_LENGTH = 12;
// The coach's player-type advice holds one digit per opponent.
constexpr std::size_t TYPE_ADVICE_LENGTH = 11;

bool isAtom(const SExpression& list, unsigned int i, std::string_view text)
{
    const SExpAtomic* atom = list.atomAt(i);
    return atom != nullptr && atom->asString() == text;
}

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
        group.add(pair->atomAt(0)->asString(), pair->atomAt(1)->asString());
    }
}

// A server text made safe for a terminal: every byte outside printable ASCII becomes '?'.
std::string printable(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        if (c < 0x20 || c > 0x7e)
            c = '?';
    return out;
}

LogStream& mainLog()
{
    return logger["MainLog"];
}

// One row of the referee table. `paired` rows are written with "_l" or "_r" after `text`
// and take the first value of a pair when that side is ours; `prefix` rows match any text
// that begins with theirs (the side letter included).
enum RefereeEffect
{
    RE_NONE,
    RE_PLAY_ON,
    RE_KICK_OFF,
    RE_DROP_BALL,
    RE_FOUL_CHARGE,
    RE_CARD
};
constexpr int KEEP = -1;
struct RefereeRow
{
    const char* text;
    bool paired;
    bool prefix;
    int playMode;        // value for our side, KEEP to leave it
    int virtualPlayMode; // value for our side, KEEP to leave it
    unsigned int remainCycles;
    RefereeEffect effect;
};
// For paired rows the opponents' value is the next one.
constexpr RefereeRow REFEREE_TABLE[] = {
    {"before_kick_off", false, false, BEFORE_KICK_OFF, KEEP, 0, RE_NONE},
    {"play_on", false, false, PLAY_ON, NO_VIRTUAL_PLAY_MODE, 0, RE_PLAY_ON},
    {"kick_off", true, false, KICK_OFF, KEEP, 200, RE_KICK_OFF},
    {"free_kick", true, false, FREE_KICK, KEEP, 200, RE_NONE},
    {"indirect_free_kick", true, false, FREE_KICK, INDIRECT_FREE_KICK, 200, RE_NONE},
    {"kick_in", true, false, KICK_IN, KEEP, 200, RE_NONE},
    {"offside", true, false, OFFSIDE, KEEP, 30, RE_NONE},
    {"goal_kick", true, false, GOAL_KICK, NO_VIRTUAL_PLAY_MODE, 200, RE_NONE},
    {"corner_kick", true, false, CORNER_KICK, KEEP, 200, RE_NONE},
    {"free_kick_fault", true, false, FREE_KICK_FAULT, KEEP, 30, RE_NONE},
    {"catch_fault", true, false, CATCH_FAULT, KEEP, 30, RE_NONE},
    {"penalty_setup", true, false, PENALTY_SETUP, NO_VIRTUAL_PLAY_MODE, 100, RE_NONE},
    {"penalty_ready", true, false, PENALTY_READY, NO_VIRTUAL_PLAY_MODE, 50, RE_NONE},
    {"goal", true, true, GOAL, KEEP, 50, RE_NONE},
    {"drop_ball", false, false, KEEP, DROP_BALL, 0, RE_DROP_BALL},
    {"time_up_without_a_team", false, false, TIME_UP_WITHOUT_A_TEAM, KEEP, 0, RE_NONE},
    {"time_up", false, false, TIME_UP, KEEP, 0, RE_NONE},
    {"time_over", false, false, TIME_UP, KEEP, 0, RE_NONE},
    {"half_time", false, false, KEEP, HALF_TIME, 0, RE_NONE},
    {"time_extended", false, false, KEEP, TIME_EXTENDED, 0, RE_NONE},
    {"penalty_draw", false, false, KEEP, PENALTY_DRAW, 0, RE_NONE},
    {"goalie_catch_ball", true, false, KEEP, GOALIE_CATCH_BALL, 0, RE_NONE},
    {"foul", true, false, KEEP, FOUL, 0, RE_NONE},
    {"back_pass", true, false, BACK_PASS, KEEP, 0, RE_NONE},
    {"penalty_onfield", true, false, KEEP, PENALTY_ONFIELD, 0, RE_NONE},
    {"penalty_miss", true, false, KEEP, PENALTY_MISS, 0, RE_NONE},
    {"penalty_score", true, false, KEEP, PENALTY_SCORE, 0, RE_NONE},
    {"penalty_winner", true, false, KEEP, PENALTY_WINNER, 0, RE_NONE},
    {"penalty_foul", true, false, KEEP, PENALTY_FOUL, 0, RE_NONE},
    {"penalty_taken", true, false, KEEP, PENALTY_TAKEN, 0, RE_NONE},
    {"foul_charge", true, false, FOUL_CHARGE, KEEP, 200, RE_FOUL_CHARGE},
    {"yellow_card", false, true, KEEP, KEEP, 0, RE_CARD},
    {"red_card", false, true, KEEP, KEEP, 0, RE_CARD},
};

// Whether `text` matches `row`; `side` receives the side letter of a paired row.
bool matchesReferee(const std::string& text, const RefereeRow& row, char& side)
{
    const std::size_t length = std::strlen(row.text);
    if (text.compare(0, length, row.text) != 0 || text.size() < length)
        return false;
    if (!row.paired)
        return row.prefix || text.size() == length;
    if (text.size() < length + 2 || text[length] != '_' ||
        (text[length + 1] != 'l' && text[length + 1] != 'r'))
        return false;
    if (!row.prefix && text.size() != length + 2)
        return false;
    side = text[length + 1];
    return true;
}
} // namespace

// ---------------------------------------------------------------------------------------
// Construction

WorldModel::WorldModel()
{
    const ConfigFile& agent = config["Agent"];
    if (agent["Server"]["OfflinePlayer"].asBool())
        timer = std::make_unique<VirtualTimer>();
    else
        timer = std::make_unique<OnlineTimer>();
    quotedTeamName = "\"" + agent["Public"]["TeamName"].asString() + "\"";

    initViewPartDirs();
    resetSeeDeltaCycles();
    predictor.setWorldModel(this);
    curKickCalculate.init();

    for (unsigned int i = 0; i < FLAG_COUNT; ++i)
    {
        fieldFlags[i] = std::make_unique<FieldFlag>();
        flagView[i] = fieldFlags[i].get();
    }
    for (unsigned int i = 0; i < GOAL_COUNT; ++i)
    {
        fieldGoals[i] = std::make_unique<FieldGoal>();
        goalView[i] = fieldGoals[i].get();
    }
    for (unsigned int i = 0; i < LINE_COUNT; ++i)
    {
        fieldLines[i] = std::make_unique<FieldLine>();
        lineView[i] = fieldLines[i].get();
    }
    ball = std::make_unique<Ball>();
    bodyOwner = std::make_unique<Body>();
    body = bodyOwner.get();
    for (int team = TI_TMM; team <= TI_OPP; ++team)
        for (unsigned int i = 0; i < TEAM_SIZE; ++i)
        {
            fullPlayers[team][i] = std::make_unique<Player>(PM_FULL);
            fullPlayers[team][i]->setUniNum(i + 1);
            fullPlayers[team][i]->setTeamId(static_cast<TeamId>(team));
        }
    for (int team = TI_TMM; team <= TI_OPP; ++team)
        for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM; ++i)
        {
            halfPlayers[team][i] = std::make_unique<Player>(PM_HALF);
            halfPlayers[team][i]->setTeamId(static_cast<TeamId>(team));
        }
    for (unsigned int i = 0; i < QUARTER_PLAYER_COUNT; ++i)
    {
        quarterPlayers[i] = std::make_unique<Player>(PM_QUARTER);
        quarterPlayers[i]->setTeamId(TI_UNKNOWN);
    }
}

// The body is released once: by bodyOwner, or by its player slot once placed there.
WorldModel::~WorldModel() = default;

// ---------------------------------------------------------------------------------------
// Parameter messages

bool WorldModel::initServerParam(const SExpression& message)
{
    if (!isAtom(message, 0, "server_param") || !allParameterPairs(message, 1))
    {
        mainLog() << "WorldModel: malformed server_param ignored." << std::endl;
        return false;
    }
    addParameterPairs(message, 1, serverParam);

    ball->setServerParamVars(serverParam);
    // The body reads its own keys through its player slot; before it is placed there it
    // reads them directly, so that it never runs without parameters.
    if (!bodyReplaced)
        body->setServerParamVars(serverParam);
    for (int team = TI_TMM; team <= TI_OPP; ++team)
        for (unsigned int i = 0; i < TEAM_SIZE; ++i)
            fullPlayer(team, i).setServerParamVars(serverParam);
    for (int team = TI_TMM; team <= TI_OPP; ++team)
        for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM; ++i)
            halfPlayer(team, i).setServerParamVars(serverParam);
    for (unsigned int i = 0; i < QUARTER_PLAYER_COUNT; ++i)
        quarterPlayer(i).setServerParamVars(serverParam);
    return true;
}

bool WorldModel::initPlayerParam(const SExpression& message)
{
    if (!isAtom(message, 0, "player_param") || !allParameterPairs(message, 1))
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
        const auto known = playerParam.values.find("player_types");
        if (known != playerParam.values.end())
            types = TextConversion::toInt(known->second.asString());
    }
    if (!types || *types < 1 || *types > MAX_PLAYER_TYPES)
    {
        mainLog() << "WorldModel: player_param without a player_types count of 1 to "
                  << MAX_PLAYER_TYPES << " ignored." << std::endl;
        return false;
    }
    addParameterPairs(message, 1, playerParam);
    playerTypes.assign(static_cast<std::size_t>(*types), ConfigGroup());
    playerTypeReceived.assign(static_cast<std::size_t>(*types), false);
    return true;
}

bool WorldModel::initPlayerType(const SExpression& message)
{
    const SExpression* idList = message.find("id");
    const int id = idList != nullptr ? idList->intAt(1).value_or(-1) : -1;
    if (!isAtom(message, 0, "player_type") || id < 0 ||
        id >= static_cast<int>(playerTypes.size()) || !allParameterPairs(message, 2))
    {
        mainLog() << "WorldModel: player_type without a known type id ignored." << std::endl;
        return false;
    }
    ConfigGroup& group = playerTypes[static_cast<std::size_t>(id)];
    addParameterPairs(message, 2, group);
    playerTypeReceived[static_cast<std::size_t>(id)] = true;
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
    if (!isAtom(message, 0, "change_player_type"))
        return false;
    const std::optional<int> number = message.intAt(1);
    // The two-element form tells that an opponent changed type, not which type.
    if (message.size() == 2 && number)
        return true;
    const std::optional<int> type = message.intAt(2);
    if (message.size() != 3 || !number || !type || *number < 1 ||
        *number > static_cast<int>(TEAM_SIZE) || *type < 0 ||
        *type >= static_cast<int>(playerTypes.size()) ||
        !playerTypeReceived[static_cast<std::size_t>(*type)])
    {
        mainLog() << "WorldModel: change_player_type out of range ignored." << std::endl;
        return false;
    }
    fullPlayer(TI_TMM, static_cast<unsigned int>(*number - 1))
        .setType(*type, playerTypes[static_cast<std::size_t>(*type)]);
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

// ---------------------------------------------------------------------------------------
// Per sense_body

void WorldModel::simulateObjects(const Body& bodyCopy, const Command* command)
{
    // A goalkeeper who caught the ball carries it with his move.
    const bool carry = playMode == FREE_KICK && virtualPlayMode == GOALIE_CATCH_BALL &&
                       body->isGoalie();
    ball->simulateByAction(bodyCopy, command, carry);
    ball->simulateByDynamics(*body, 2, ballStatus, curTime);

    for (unsigned int i = 0; i < TEAM_SIZE; ++i)
        if (!isOwnSlot(i) && fullPlayer(TI_TMM, i).isAlive())
            fullPlayer(TI_TMM, i).simulateByDynamics(*body);
    for (unsigned int i = 0; i < TEAM_SIZE; ++i)
        if (fullPlayer(TI_OPP, i).isAlive())
            fullPlayer(TI_OPP, i).simulateByDynamics(*body);
    for (int team = TI_TMM; team <= TI_OPP; ++team)
        for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM; ++i)
            if (halfPlayer(team, i).isValid())
                halfPlayer(team, i).simulateByDynamics(*body);
    for (unsigned int i = 0; i < QUARTER_PLAYER_COUNT; ++i)
        if (quarterPlayer(i).isValid())
            quarterPlayer(i).simulateByDynamics(*body);
}

void WorldModel::updateSeeDeltaCyclesAfterSenseBody()
{
    for (unsigned int& cycles : viewPartCycle)
        if (cycles < VIEW_PART_CYCLE_MAX)
            ++cycles;
}

void WorldModel::updatePlayModeRemainCycleAfterSenseBody()
{
    if (playModeRemainCycle > 0)
        --playModeRemainCycle;
}

void WorldModel::updateAfterSenseBody()
{
    curKickCalculate.setValid(false);
    resetHearedVarsAfterSenseBody();
    setBackPass();
}

void WorldModel::resetHearedVarsAfterSenseBody()
{
    hearedPlanStatus = 0;
    hearedInterceptNum = 0;
    hearedSuggestPassTime = 0;
    heardThroughPassPos.reset();
}

void WorldModel::resetHearedVarsBeforeHear()
{
    hearedHeader = 0;
    hearedSender = 0;
}

void WorldModel::setHeardThroughPassPos(double x, double y)
{
    heardThroughPassPos = Vector(static_cast<float>(x), static_cast<float>(y));
}

void WorldModel::initViewPartDirs()
{
    for (unsigned int i = 0; i < VIEW_PART_COUNT; ++i)
        viewPartDir[i] = VIEW_PART_STEP * static_cast<float>(i);
}

void WorldModel::resetSeeDeltaCycles()
{
    viewPartCycle.fill(VIEW_PART_CYCLE_MAX);
}

void WorldModel::updateCurInterCalculate()
{
    curInterCalculate.startSession(0, nullptr, nullptr);
    curInterCalculate.updateByWorldModel(this, false, false, false);
    curInterCalculate.run();
    curInterCalculate.logCheckedPlayers();
}

void WorldModel::updateCurKickCalculate()
{
    curKickCalculate.update(this);
}

double WorldModel::getKickRand(double power) const
{
    return KickModel::getKickRand(*ball, *body, power);
}

double WorldModel::getKickEffPower(double power) const
{
    return KickModel::getKickEffPower(*ball, *body, power);
}

double WorldModel::getBodyMaxKickAccle() const
{
    return KickModel::getBodyMaxKickAccle(*ball, *body);
}

bool WorldModel::isBallKickable() const
{
    return KickModel::isBallKickable(*ball, *body, ball->getSize());
}

bool WorldModel::isBallKickable(const Ball& other) const
{
    return KickModel::isBallKickable(other, *body, ball->getSize());
}

bool WorldModel::isBallCatchable() const
{
    return KickModel::isBallCatchable(*ball, *body);
}

bool WorldModel::isBallCatchable(const Ball& other) const
{
    return KickModel::isBallCatchable(other, *body);
}

bool WorldModel::isBallInTmmKickable() const
{
    return KickModel::isBallInTmmKickable(*this, *ball);
}

bool WorldModel::isBallInTmmKickable(const Ball& other) const
{
    return KickModel::isBallInTmmKickable(*this, other);
}

bool WorldModel::isBallInTmmCatchable() const
{
    return KickModel::isBallInTmmCatchable(*this, *ball);
}

bool WorldModel::isBallInTmmCatchable(const Ball& other) const
{
    return KickModel::isBallInTmmCatchable(*this, other);
}

bool WorldModel::isBallInOppKickable() const
{
    return KickModel::isBallInOppKickable(*this, *ball);
}

bool WorldModel::isBallInOppKickable(const Ball& other) const
{
    return KickModel::isBallInOppKickable(*this, other);
}

void WorldModel::updateBallStatus()
{
    ballStatus = SituationJudge::getBallStatus(*this, curInterCalculate);
}

void WorldModel::updateMarkingPlayers()
{
    SituationJudge::updateMarkingPlayers(*this, curCycle, oppPosHistories, bodyPosHistory, markers);
}

void WorldModel::setBackPass()
{
    backPass = SituationJudge::getBackPass(*this, backPass);
}

const Player* WorldModel::getBallOwner() const
{
    return SituationJudge::getBallOwner(*this);
}

int WorldModel::checkPlayModeForPenalty() const
{
    if (virtualPlayMode == PENALTY_ONFIELD)
        return 1;
    if (virtualPlayMode == PENALTY_ONFIELD_OPP)
        return 2;
    return 0;
}

// ---------------------------------------------------------------------------------------
// See processing

void WorldModel::resetObjects()
{
    flagsNum = 0;
    goalsNum = 0;
    linesNum = 0;
    ball->setReadyToUpdate(false);
    for (int team = TI_TMM; team <= TI_OPP; ++team)
        for (unsigned int i = 0; i < TEAM_SIZE; ++i)
            fullPlayer(team, i).setReadyToUpdate(false);
    for (int team = TI_TMM; team <= TI_OPP; ++team)
        for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM; ++i)
            halfPlayer(team, i).setReadyToUpdate(false);
    for (unsigned int i = 0; i < QUARTER_PLAYER_COUNT; ++i)
    {
        quarterPlayer(i).setReadyToUpdate(false);
        quarterPlayer(i).kill();
    }
    // A half player the agent should see now is either in this message again or gone.
    for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM; ++i)
        for (int team = TI_TMM; team <= TI_OPP; ++team)
        {
            Player& half = halfPlayer(team, i);
            if (half.isAlive() &&
                half.canBodySee(body->getPos(), body->getViewAngle(), body->getVisibleDistance()))
                half.kill();
        }
}

bool WorldModel::parseSee(const SExpression& message)
{
    const std::optional<int> time = message.intAt(1);
    if (!isAtom(message, 0, "see") || !time || *time < 0)
        return false;
    seeCycle = static_cast<unsigned int>(*time);

    bool allRead = true;
    for (int i = 2; i < message.size(); ++i)
    {
        const SExpression* entry = message.listAt(static_cast<unsigned int>(i));
        const SExpression* name = entry != nullptr ? entry->listAt(0) : nullptr;
        const SExpAtomic* word = name != nullptr ? name->atomAt(0) : nullptr;
        if (word == nullptr || word->asString().empty())
        {
            allRead = false;
            continue;
        }
        bool read = false;
        switch (word->asString()[0])
        {
        case 'b':
        case 'B':
            read = parseBall(*entry);
            break;
        case 'p':
        case 'P':
            read = parsePlayer(*entry);
            break;
        case 'f':
            read = parseFlag(*entry);
            break;
        case 'g':
            read = parseGoal(*entry);
            break;
        case 'l':
            read = parseLine(*entry);
            break;
        case 'F':
        case 'G':
        case 'L':
            // Landmarks behind the agent, nameless: nothing to locate by.
            read = true;
            break;
        default:
            break;
        }
        allRead = allRead && read;
    }
    return allRead;
}

namespace
{

// Fills the next free slot of a landmark table from a see entry, the landmark's id taken
// from the entry's name; a full table, an unknown name or a malformed entry fills nothing.
template <class Landmark, std::size_t N>
bool parseIntoNextSlot(const SExpression& entry, const FieldData& fieldData,
                       int (FieldData::*idOf)(const SExpression&) const,
                       std::array<std::unique_ptr<Landmark>, N>& table, unsigned int& used,
                       unsigned int time)
{
    const SExpression* name = entry.listAt(0);
    if (name == nullptr || used >= N)
        return false;
    const int id = (fieldData.*idOf)(*name);
    if (id == FieldData::NO_ID || !table[used]->parse(id, entry, time))
        return false;
    ++used;
    return true;
}

} // namespace

bool WorldModel::parseFlag(const SExpression& entry)
{
    return parseIntoNextSlot(entry, fieldData, &FieldData::getFlagId, fieldFlags, flagsNum,
                             curTime);
}

bool WorldModel::parseGoal(const SExpression& entry)
{
    return parseIntoNextSlot(entry, fieldData, &FieldData::getGoalId, fieldGoals, goalsNum,
                             curTime);
}

bool WorldModel::parseLine(const SExpression& entry)
{
    return parseIntoNextSlot(entry, fieldData, &FieldData::getLineId, fieldLines, linesNum,
                             curTime);
}

bool WorldModel::parseBall(const SExpression& entry)
{
    return ball->parse(entry, curTime);
}

bool WorldModel::parsePlayer(const SExpression& entry)
{
    const SExpression* name = entry.listAt(0);
    if (name == nullptr)
        return false;
    TeamId team = TI_UNKNOWN;
    unsigned int number = 0;
    bool goalie = false;
    if (name->size() >= 2)
    {
        const SExpAtomic* teamName = name->atomAt(1);
        if (teamName == nullptr)
            return false;
        team = teamName->asString() == quotedTeamName ? TI_TMM : TI_OPP;
    }
    if (name->size() >= 3)
    {
        const std::optional<int> read = name->intAt(2);
        if (!read || *read < 1 || *read > static_cast<int>(TEAM_SIZE))
            return false;
        number = static_cast<unsigned int>(*read);
    }
    if (name->size() >= 4)
    {
        if (!isAtom(*name, 3, "goalie"))
            return false;
        goalie = true;
    }

    Player* record = nullptr;
    if (team == TI_UNKNOWN)
    {
        for (unsigned int i = 0; i < QUARTER_PLAYER_COUNT && record == nullptr; ++i)
            if (!quarterPlayer(i).isValid() && !quarterPlayer(i).isReadyToUpdate())
                record = &quarterPlayer(i);
    }
    else if (number != 0)
    {
        // The agent never sees itself: such an entry would overwrite its own body.
        if (team == TI_TMM && isOwnSlot(number - 1))
            return false;
        record = &fullPlayer(team, number - 1);
    }
    else
    {
        for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM && record == nullptr; ++i)
            if (!halfPlayer(team, i).isValid() && !halfPlayer(team, i).isReadyToUpdate())
                record = &halfPlayer(team, i);
    }
    // No free record: the table is full and the entry is dropped.
    if (record == nullptr)
        return true;
    return record->parse(team, number, goalie, entry, curTime);
}

void WorldModel::updateObjects()
{
    for (unsigned int i = 0; i < flagsNum; ++i)
        fieldFlags[i]->update(fieldData);
    for (unsigned int i = 0; i < goalsNum; ++i)
        fieldGoals[i]->update(fieldData);
    for (unsigned int i = 0; i < linesNum; ++i)
        fieldLines[i]->update(fieldData);
    body->update(flagView.data(), goalView.data(), lineView.data(), flagsNum, goalsNum,
                 linesNum);

    if (ball->isReadyToUpdate())
        ball->update(*body);
    else if (ball->isValid())
        ball->virtualUpdate(*body);

    for (unsigned int i = 0; i < TEAM_SIZE; ++i)
    {
        Player& player = fullPlayer(TI_TMM, i);
        if (player.isReadyToUpdate())
            player.update(*body, playMode);
        else if (!isOwnSlot(i) && player.isAlive())
            player.virtualUpdate(*body);
    }
    for (unsigned int i = 0; i < TEAM_SIZE; ++i)
    {
        Player& player = fullPlayer(TI_OPP, i);
        if (player.isReadyToUpdate())
            player.update(*body, playMode);
        else if (player.isAlive())
            player.virtualUpdate(*body);
    }
    const auto updatePartial = [this](Player& player) {
        if (player.isReadyToUpdate())
            player.update(*body, playMode);
        else if (player.isValid())
            player.virtualUpdate(*body);
    };
    for (int team = TI_TMM; team <= TI_OPP; ++team)
        for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM; ++i)
            updatePartial(halfPlayer(team, i));
    for (unsigned int i = 0; i < QUARTER_PLAYER_COUNT; ++i)
        updatePartial(quarterPlayer(i));

    completeUpdateObjects();
}

bool WorldModel::overlap(const Player& a, const Player& b)
{
    return a.getPos().getDistanceTo(b.getPos()) <=
           a.getPosDeviation() + b.getPosDeviation() + OVERLAP_MARGIN;
}

void WorldModel::mergePlayer(Player& from, Player& into)
{
    into.setByAnotherPlayer(from, *body);
    from.kill();
}

void WorldModel::completeUpdateObjects()
{
    const auto seen = [this](const Player& player) { return player.getSeeTime() == curTime; };

    // 1. A stale half player that overlaps exactly one fresh half player of its team is
    // that player: the fresh record stands for it from now on.
    for (int team = TI_TMM; team <= TI_OPP; ++team)
        for (unsigned int j = 0; j < HALF_PLAYERS_PER_TEAM; ++j)
        {
            Player& stale = halfPlayer(team, j);
            if (!stale.isValid() || seen(stale))
                continue;
            Player* fresh = nullptr;
            unsigned int found = 0;
            for (unsigned int k = 0; k < HALF_PLAYERS_PER_TEAM; ++k)
            {
                Player& other = halfPlayer(team, k);
                if (other.isValid() && seen(other) && overlap(stale, other))
                {
                    ++found;
                    fresh = &other;
                }
            }
            if (found != 1)
                continue;
            bool contested = false;
            for (unsigned int k = 0; k < HALF_PLAYERS_PER_TEAM && !contested; ++k)
            {
                const Player& other = halfPlayer(team, k);
                contested = k != j && other.isValid() && !seen(other) && overlap(other, *fresh);
            }
            if (!contested)
                stale.kill();
        }

    // Whether another valid quarter player than `self` overlaps `record`.
    const auto quarterContests = [this](const Player& self, const Player& record) {
        for (unsigned int r = 0; r < QUARTER_PLAYER_COUNT; ++r)
        {
            const Player& other = quarterPlayer(r);
            if (&other != &self && other.isValid() && overlap(other, record))
                return true;
        }
        return false;
    };

    // 2. Quarter players into the one unseen half player they overlap.
    for (unsigned int q = 0; q < QUARTER_PLAYER_COUNT; ++q)
    {
        Player& quarter = quarterPlayer(q);
        if (!quarter.isValid())
            continue;
        Player* half = nullptr;
        unsigned int found = 0;
        for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM; ++i)
            for (int team = TI_TMM; team <= TI_OPP; ++team)
            {
                Player& candidate = halfPlayer(team, i);
                if (candidate.isValid() && !seen(candidate) && overlap(candidate, quarter))
                {
                    ++found;
                    half = &candidate;
                }
            }
        if (found == 1 && !quarterContests(quarter, *half))
            mergePlayer(quarter, *half);
    }

    // 3. Quarter players into the one unseen full player they overlap.
    for (unsigned int q = 0; q < QUARTER_PLAYER_COUNT; ++q)
    {
        Player& quarter = quarterPlayer(q);
        if (!quarter.isValid())
            continue;
        Player* full = nullptr;
        unsigned int found = 0;
        for (unsigned int i = 0; i < TEAM_SIZE; ++i)
            for (int team = TI_TMM; team <= TI_OPP; ++team)
            {
                Player& candidate = fullPlayer(team, i);
                if (!candidate.isBody() && candidate.isAlive() && !seen(candidate) &&
                    overlap(candidate, quarter))
                {
                    ++found;
                    full = &candidate;
                }
            }
        if (found == 1 && !quarterContests(quarter, *full))
            mergePlayer(quarter, *full);
    }

    // 4. Half players into the one unseen full player of their team they overlap.
    for (unsigned int l = 0; l < HALF_PLAYERS_PER_TEAM; ++l)
        for (int team = TI_TMM; team <= TI_OPP; ++team)
        {
            Player& half = halfPlayer(team, l);
            if (!half.isValid())
                continue;
            Player* full = nullptr;
            unsigned int found = 0;
            for (unsigned int i = 0; i < TEAM_SIZE; ++i)
            {
                Player& candidate = fullPlayer(team, i);
                if (!candidate.isBody() && candidate.isAlive() && !seen(candidate) &&
                    overlap(candidate, half))
                {
                    ++found;
                    full = &candidate;
                }
            }
            if (found != 1)
                continue;
            bool contested = false;
            for (unsigned int k = 0; k < HALF_PLAYERS_PER_TEAM && !contested; ++k)
            {
                const Player& other = halfPlayer(team, k);
                contested = k != l && other.isValid() && overlap(other, *full);
            }
            if (!contested)
                mergePlayer(half, *full);
        }

    // 5. Unseen full players leave the region where the agent would have seen them.
    for (unsigned int i = 0; i < TEAM_SIZE; ++i)
    {
        Player& ours = fullPlayer(TI_TMM, i);
        if (!ours.isBody() && ours.isAlive() && !seen(ours))
            putOutUnseenPlayer(ours, FULL_ANGLE_RANGE);
        Player& theirs = fullPlayer(TI_OPP, i);
        if (theirs.isAlive() && !seen(theirs))
            putOutUnseenPlayer(theirs, FULL_ANGLE_RANGE);
    }

    // 6. Unseen half players likewise, within the wider range of recognising a team.
    for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM; ++i)
        for (int team = TI_TMM; team <= TI_OPP; ++team)
        {
            Player& half = halfPlayer(team, i);
            if (half.isValid() && !seen(half))
                putOutUnseenPlayer(half, HALF_ANGLE_RANGE);
        }

    // 7. The ball is sensed all around within the visible distance, but has no angle step.
    if (ball->isValid() && ball->getSeeTime() != curTime)
    {
        putOutOfVisibleDistance(*ball);
        changePosDevBySee(*ball);
    }
}

void WorldModel::putOutUnseenPlayer(Player& player, float angleRange)
{
    putOutOfVisibleDistance(player);
    if (std::fabs(player.getHeadVec().getDirection()) < body->getViewAngle() - OUT_OF_ANGLE_MARGIN &&
        player.getAbsVec().getMagnitude() < angleRange)
        putOutOfVisibleAngle(player);
    changePosDevBySee(player);
}

void WorldModel::logObjectName(const Object& object) const
{
    LogStream& log = mainLog();
    const Player* player = dynamic_cast<const Player*>(&object);
    if (player == nullptr)
        log << "ball";
    else
        log << "player " << static_cast<int>(player->getTeamId()) << " " << player->getUniNum();
}

void WorldModel::putOutOfVisibleDistance(Object& object)
{
    const float visibleDistance = body->getVisibleDistance();
    if (!(visibleDistance > object.getAbsVec().getMagnitude()))
        return;
    const float length = visibleDistance + OUT_OF_VIEW_MARGIN;
    object.setAbsVec().setAsPolar(length, object.getAbsVec().getDirection());
    object.setBodyVec().setAsPolar(length, object.getBodyVec().getDirection());
    object.setHeadVec().setAsPolar(length, object.getHeadVec().getDirection());
    object.setPos() = body->getPos() + object.getAbsVec();

    LogStream& log = mainLog();
    if (log.isOutValid())
    {
        log << "Complete updates: ";
        logObjectName(object);
        log << " putted out of sense area." << std::endl;
    }
}

void WorldModel::putOutOfVisibleAngle(Object& object)
{
    const float direction = object.getHeadVec().getDirection();
    LogStream& log = mainLog();
    log << "obj.angle: " << direction << std::endl;
    const float edge = body->getViewAngle() + OUT_OF_ANGLE_MARGIN;
    const float turn = (direction > 0.0f ? edge : -edge) - direction;
    object.setAbsVec().rotate(turn);
    object.setBodyVec().rotate(turn);
    object.setHeadVec().rotate(turn);
    object.setPos() = body->getPos() + object.getAbsVec();

    if (log.isOutValid())
    {
        log << "Complete updates: ";
        logObjectName(object);
        log << " putted out of visible angle." << std::endl;
    }
}

void WorldModel::changePosDevBySee(Object& object)
{
    const float distance = object.getAbsVec().getMagnitude();
    const float deviation = object.getPosDeviation();
    const Player* player = dynamic_cast<const Player*>(&object);
    if (player != nullptr && player->isGoalie() && player->getTeamId() == TI_OPP)
    {
        if (distance < deviation + GOALIE_UNSEEN_DISTANCE + OUT_OF_VIEW_MARGIN)
            object.setPosDeviation(distance - GOALIE_UNSEEN_DISTANCE - OUT_OF_VIEW_MARGIN);
        return;
    }
    const float visibleDistance = body->getVisibleDistance();
    if (distance < visibleDistance + deviation + OUT_OF_VIEW_MARGIN)
        object.setPosDeviation(distance - visibleDistance - OUT_OF_VIEW_MARGIN);
}

void WorldModel::updateSeeDeltaCyclesAfterSee()
{
    for (unsigned int i = 0; i < VIEW_PART_COUNT; ++i)
        if (getSeeViewPartValue(i, body->getHeadDir(), body->getViewAngle()) >= VIEW_PART_SEEN)
            viewPartCycle[i] = 0;
}

float WorldModel::getSeeViewPartValue(unsigned int part, float direction, float halfViewAngle) const
{
    ASSERT(part < VIEW_PART_COUNT);
    // How far (degrees) the part's own 45-degree width reaches beyond the view cone.
    const float beyond =
        std::fabs(Degree::getDeltaAngle(viewPartDir[part], direction)) + 22.5f - halfViewAngle;
    if (beyond <= 10.0f)
        return Basics::reRate(beyond, 0.0f, 10.0f, VIEW_PART_SEEN, 1.0f, RRM_DESCENDING);
    return Basics::reRate(beyond, 10.0f, 45.0f, 0.0f, VIEW_PART_SEEN, RRM_DESCENDING);
}

float WorldModel::getSeeDeltaCycle(float direction, float weight) const
{
    for (unsigned int i = 0; i < VIEW_PART_COUNT; ++i)
    {
        const float delta = Degree::getDeltaAngle(direction, viewPartDir[i]);
        if (std::fabs(delta) < PART_EXACT)
            return static_cast<float>(viewPartCycle[i]);
        if (std::fabs(delta) < PART_REACH)
        {
            const unsigned int neighbour =
                delta > 0.0f ? (i + 1) % VIEW_PART_COUNT : (i + VIEW_PART_COUNT - 1) % VIEW_PART_COUNT;
            return (1.0f - weight) * static_cast<float>(viewPartCycle[i]) +
                   weight * static_cast<float>(viewPartCycle[neighbour]);
        }
    }
    // Only a direction that is no number gets here: nothing is known about it.
    return static_cast<float>(VIEW_PART_CYCLE_MAX);
}

// ---------------------------------------------------------------------------------------
// Hear processing

bool WorldModel::parseHear(const SExpression& message)
{
    resetHearedVarsBeforeHear();
    hearedPlanInfo.clear();

    const SExpAtomic* speakerAtom = message.atomAt(2);
    if (!isAtom(message, 0, "hear") || !message.intAt(1) || speakerAtom == nullptr)
        return false;
    const std::string& speaker = speakerAtom->asString();

    if (speaker == "referee")
    {
        if (message.atomAt(3) == nullptr)
            return false;
        // Every referee message counts as heard, an unknown text too.
        const bool known = parseRefereeHear(message);
        refereeHearTime = curTime;
        return known;
    }
    if (speaker.compare(0, COACH_PREFIX_LENGTH, "online_coach") == 0)
    {
        if (speaker.size() <= COACH_PREFIX_LENGTH)
            return false;
        const SExpression* content = message.listAt(3);
        if (content == nullptr)
            return false;
        // The character after "online_coach" is not examined.
        const bool ours =
            (fieldSide == SIDE_LEFT && speaker.compare(COACH_PREFIX_LENGTH + 1, 4, "left") == 0) ||
            (fieldSide == SIDE_RIGHT && speaker.compare(COACH_PREFIX_LENGTH + 1, 5, "right") == 0);
        if (ours)
            return parseTeammateCoachHear(*content);
        return true;
    }
    if (speaker == "self")
    {
        const SExpElement* said = message[3];
        if (said == nullptr)
            return false;
        if (said->type() == SEXP_ATOMIC)
            selfHear(static_cast<const SExpAtomic*>(said)->asString());
        else
            selfHear(said->toString());
        return true;
    }

    // A player's voice: direction, "our" with the sender's number and the text, or "opp".
    const std::optional<int> direction = speakerAtom->asInt();
    if (!direction)
        return false;
    if (isAtom(message, 3, "opp"))
        return message[4] != nullptr;
    if (!isAtom(message, 3, "our"))
        return false;
    const std::optional<int> sender = message.intAt(4);
    const SExpElement* said = message[5];
    // A teammate's number indexes the say handlers' tables: only 1 to 11 is heard.
    if (!sender || *sender < 1 || *sender > 11 || said == nullptr)
        return false;
    if (said->type() == SEXP_ATOMIC)
        teammateHear(static_cast<float>(*direction), static_cast<unsigned int>(*sender),
                     static_cast<const SExpAtomic*>(said)->asString());
    else
        teammateHear(static_cast<float>(*direction), static_cast<unsigned int>(*sender),
                     said->toString());
    return true;
}

bool WorldModel::parseRefereeHear(const SExpression& message)
{
    const SExpAtomic* textAtom = message.atomAt(3);
    if (textAtom == nullptr)
        return false;
    const std::string& text = textAtom->asString();
    playModeRemainCycle = 0;

    for (const RefereeRow& row : REFEREE_TABLE)
    {
        char side = 0;
        if (!matchesReferee(text, row, side))
            continue;
        // The pair's second value when the named side is the opponents'.
        const int theirs = side != 0 && !((side == 'l' && fieldSide == SIDE_LEFT) ||
                                          (side == 'r' && fieldSide == SIDE_RIGHT))
                               ? 1
                               : 0;
        if (row.playMode != KEEP)
            playMode = static_cast<PlayMode>(row.playMode + theirs);
        if (row.virtualPlayMode != KEEP)
            virtualPlayMode = static_cast<VirtualPlayMode>(
                row.virtualPlayMode == NO_VIRTUAL_PLAY_MODE ? NO_VIRTUAL_PLAY_MODE
                                                            : row.virtualPlayMode + theirs);
        playModeRemainCycle = row.remainCycles;
        switch (row.effect)
        {
        case RE_PLAY_ON:
            playOnStartTime = curTime;
            break;
        case RE_KICK_OFF:
            ball->updateByHear(0.0f, 0.0f, 0.0f, 0.0f, *body);
            break;
        case RE_DROP_BALL:
            ball->setPosDeviation(Object::UNKNOWN_POS_DEVIATION);
            ball->setSeePosDeviation(Object::UNKNOWN_POS_DEVIATION);
            ball->setValidPosDeviation(Object::UNKNOWN_POS_DEVIATION);
            break;
        case RE_FOUL_CHARGE:
        case RE_CARD:
            std::cerr << printable(text) << std::endl;
            break;
        case RE_NONE:
            break;
        }
        return true;
    }
    std::cout << printable(text) << std::endl;
    return false;
}

bool WorldModel::parseTeammateCoachHear(const SExpression& content)
{
    mainLog() << "WorldModel::parseTeammateCoachHear" << std::endl;
    if (!isAtom(content, 0, "freeform"))
        return true;
    const SExpAtomic* textAtom = content.atomAt(1);
    if (textAtom == nullptr || textAtom->asString().size() < 2)
        return false;
    const std::string& quoted = textAtom->asString();
    std::string enclosed;
    enclosed.reserve(quoted.size());
    enclosed += '(';
    enclosed.append(quoted, 1, quoted.size() - 2);
    enclosed += ')';
    const std::unique_ptr<SExpression> advice = SExpression::parse(enclosed);
    if (advice == nullptr)
        return false;

    for (int e = 0; e < advice->size(); ++e)
    {
        const SExpression* entry = advice->listAt(static_cast<unsigned int>(e));
        if (entry == nullptr || !isAtom(*entry, 0, "T"))
            continue;
        const SExpAtomic* digits = entry->atomAt(1);
        if (digits == nullptr || digits->asString().size() != TYPE_ADVICE_LENGTH)
            continue;
        for (unsigned int k = 0; k < TYPE_ADVICE_LENGTH; ++k)
        {
            const char c = digits->asString()[k];
            if (c < '0' || c > '9')
                continue;
            const unsigned int type = static_cast<unsigned int>(c - '0');
            if (type >= playerTypes.size() || !playerTypeReceived[type])
                continue;
            fullPlayer(TI_OPP, k).setType(static_cast<int>(type), playerTypes[type]);
            mainLog() << "\tAOTR: Opp Num " << k + 1 << " setted to type " << type << std::endl;
        }
    }
    return true;
}

void WorldModel::selfHear(const std::string& message)
{
    sayHandler.selfHear(*this, message);
}

void WorldModel::teammateHear(float, unsigned int sender, const std::string& message)
{
    sayHandler.teammateHear(*this, sender, message);
}

// ---------------------------------------------------------------------------------------
// Nearest-player queries

namespace
{

// The nearest of `count` players by `distanceOf` among those `accept` takes, scanned in
// uniform-number order so that the first of equally near players wins; null when none.
template <class PlayerAt, class Accept, class DistanceOf>
const Player* nearestPlayer(unsigned int count, PlayerAt playerAt, Accept accept,
                            DistanceOf distanceOf)
{
    const Player* nearest = nullptr;
    float best = 0.0f;
    for (unsigned int i = 0; i < count; ++i)
    {
        const Player& player = playerAt(i);
        if (!player.isValid() || !accept(i))
            continue;
        const float distance = distanceOf(player);
        if (nearest == nullptr || distance < best)
        {
            nearest = &player;
            best = distance;
        }
    }
    return nearest;
}

bool anyPlayer(unsigned int) { return true; }

} // namespace

const Player* WorldModel::getNearestTmmToPoint(const Point& point) const
{
    const Player* nearest = nearestPlayer(
        TEAM_SIZE, [this](unsigned int i) -> const Player& { return fullPlayer(TI_TMM, i); },
        anyPlayer, [&point](const Player& player) { return player.getDistance(point); });
    return nearest != nullptr ? nearest : body;
}

const Player* WorldModel::getNearestTmmToBall() const
{
    return getNearestTmmToPoint(ball->getPos());
}

const Player* WorldModel::getNearestOppToPoint(const Point& point) const
{
    return nearestPlayer(
        TEAM_SIZE, [this](unsigned int i) -> const Player& { return fullPlayer(TI_OPP, i); },
        anyPlayer, [&point](const Player& player) { return player.getDistance(point); });
}

const Player* WorldModel::getNearestOppToBall() const
{
    return nearestPlayer(
        TEAM_SIZE, [this](unsigned int i) -> const Player& { return fullPlayer(TI_OPP, i); },
        anyPlayer, [this](const Player& player) { return player.getDistance(*ball); });
}

const Player* WorldModel::getNearestTmmToPointFromList(const Point& point, const std::string& in,
                                                       const std::string& out) const
{
    return nearestPlayer(
        TEAM_SIZE, [this](unsigned int i) -> const Player& { return fullPlayer(TI_TMM, i); },
        [&in, &out](unsigned int i) {
            return Basics::isInPlayers(i + 1, in.c_str()) &&
                   !Basics::isInPlayers(i + 1, out.c_str());
        },
        [&point](const Player& player) { return player.getDistance(point); });
}

const Player* WorldModel::getNearestOppToLine(const Line& line) const
{
    return nearestPlayer(
        TEAM_SIZE, [this](unsigned int i) -> const Player& { return fullPlayer(TI_OPP, i); },
        [this, &line](unsigned int i) {
            const Point pos = fullPlayer(TI_OPP, i).getPos();
            return line.isInBetween(pos, line.getFirstPoint(), line.getSecondPoint());
        },
        [&line](const Player& player) { return line.getPointDist(player.getPos()); });
}

int WorldModel::getOppPlayersBeforeLine(float x) const
{
    int count = 0;
    const auto add = [&count, x](const Player& player) {
        if (player.isValid() && player.getPos().getX() <= x)
            count += player.isGoalie() ? GOALIE_WEIGHT : 1;
    };
    for (unsigned int i = 0; i < TEAM_SIZE; ++i)
        add(fullPlayer(TI_OPP, i));
    for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM; ++i)
        add(halfPlayer(TI_OPP, i));
    return count;
}

int WorldModel::getOppPlayersBetweenLines(float x1, float x2) const
{
    return getOppPlayersBeforeLine(x2) - getOppPlayersBeforeLine(x1);
}

float WorldModel::getOutDistance(const Point& point)
{
    float dx = 0.0f;
    if (point.x < -FIELD_HALF_LENGTH)
        dx = -FIELD_HALF_LENGTH - point.x;
    else if (point.x > FIELD_HALF_LENGTH)
        dx = point.x - FIELD_HALF_LENGTH;
    float dy = 0.0f;
    if (point.y < -FIELD_HALF_WIDTH)
        dy = -FIELD_HALF_WIDTH - point.y;
    else if (point.y > FIELD_HALF_WIDTH)
        dy = point.y - FIELD_HALF_WIDTH;
    return static_cast<float>(std::hypot(static_cast<double>(dx), static_cast<double>(dy)));
}

float WorldModel::getBallOutDistance() const
{
    return getOutDistance(ball->getPos());
}

bool WorldModel::isPlayerInOppShootArea(const Player& player)
{
    const Vector& pos = player.getPos();
    return pos.getX() > OPP_SHOOT_AREA_X && pos.getY() > -SHOOT_AREA_HALF_WIDTH &&
           pos.getY() < SHOOT_AREA_HALF_WIDTH;
}

bool WorldModel::isPlayerInOurShootArea(const Player& player)
{
    const Vector& pos = player.getPos();
    return pos.getX() < OUR_SHOOT_AREA_X && pos.getY() > -SHOOT_AREA_HALF_WIDTH &&
           pos.getY() < SHOOT_AREA_HALF_WIDTH;
}

bool WorldModel::isPlayerInOppField(const Player& player)
{
    return player.getPos().getX() > 0.0f;
}

bool WorldModel::isPlayerInOurField(const Player& player)
{
    return player.getPos().getX() <= 0.0f;
}

bool WorldModel::isBallInField(const Ball& ball)
{
    const Vector& pos = ball.getPos();
    return pos.getX() > -BALL_IN_FIELD_X && pos.getX() < BALL_IN_FIELD_X &&
           pos.getY() > -BALL_IN_FIELD_Y && pos.getY() < BALL_IN_FIELD_Y;
}

bool WorldModel::isBallInField() const
{
    return isBallInField(*ball);
}

// ---------------------------------------------------------------------------------------
// Object log table

void WorldModel::logObjects()
{
    LogStream& log = mainLog();
    if (!log.isOutValid())
        return;
    // Formatted into a buffer so that the log's own number format stays untouched.
    char line[1024];
    std::snprintf(line, sizeof line, "Body Pos(%.2f,%.2f) Vel(%.2f,%.2f) Ang(%.2f,%.2f) Poi%.2f",
                  body->getPos().getX(), body->getPos().getY(), body->getVel().getX(),
                  body->getVel().getY(), body->getBodyDir(), body->getHeadDir(),
                  body->getPointingDir());
    log << line << std::endl;
    std::snprintf(line, sizeof line,
                  "Ball Pos(%.2f,%.2f) Vel(%.2f,%.2f) Ang(%.2f,%.2f) Len%.2f PoD%.2f VPoD%.2f",
                  ball->getPos().getX(), ball->getPos().getY(), ball->getVel().getX(),
                  ball->getVel().getY(), ball->getBodyVec().getDirection(),
                  ball->getHeadVec().getDirection(), ball->getAbsVec().getMagnitude(),
                  ball->getPosDeviation(), ball->getValidPosDeviation());
    log << line << std::endl;

    const auto playerLine = [&log, &line](const char* label, unsigned int number,
                                          const Player& player) {
        std::snprintf(line, sizeof line,
                      "%s%u Pos(%.2f,%.2f) Vel(%.2f,%.2f) Ang(%.2f,%.2f) Poi%.2f Sta%.2f PoD%.2f "
                      "VPoD%.2f",
                      label, number, player.getPos().getX(), player.getPos().getY(),
                      player.getVel().getX(), player.getVel().getY(), player.getBodyDir(),
                      player.getHeadDir(), player.getPointingDir(), player.getStamina(),
                      player.getPosDeviation(), player.getValidPosDeviation());
        log << line << std::endl;
    };
    for (unsigned int i = 0; i < TEAM_SIZE; ++i)
        if (fullPlayer(TI_TMM, i).isValid() && !fullPlayer(TI_TMM, i).isBody())
            playerLine("OurF", i + 1, fullPlayer(TI_TMM, i));
    for (unsigned int i = 0; i < TEAM_SIZE; ++i)
        if (fullPlayer(TI_OPP, i).isValid())
            playerLine("OppF", i + 1, fullPlayer(TI_OPP, i));
    for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM; ++i)
        if (halfPlayer(TI_TMM, i).isValid())
            playerLine("OurH", i + 1, halfPlayer(TI_TMM, i));
    for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM; ++i)
        if (halfPlayer(TI_OPP, i).isValid())
            playerLine("OppH", i + 1, halfPlayer(TI_OPP, i));
    for (unsigned int i = 0; i < QUARTER_PLAYER_COUNT; ++i)
        if (quarterPlayer(i).isValid())
            playerLine("Quar", i + 1, quarterPlayer(i));
}

// ---------------------------------------------------------------------------------------
// Checked accessors

bool WorldModel::isOwnSlot(unsigned int index) const
{
    return fullPlayers[TI_TMM][index].get() == body || body->getUniNum() == index + 1;
}

void WorldModel::setFlagsNum(unsigned int count)
{
    ASSERT(count <= FLAG_COUNT);
    flagsNum = count;
}

void WorldModel::setGoalsNum(unsigned int count)
{
    ASSERT(count <= GOAL_COUNT);
    goalsNum = count;
}

void WorldModel::setLinesNum(unsigned int count)
{
    ASSERT(count <= LINE_COUNT);
    linesNum = count;
}

float WorldModel::getViewPartDir(unsigned int i) const
{
    ASSERT(i < VIEW_PART_COUNT);
    return viewPartDir[i];
}

unsigned int WorldModel::getViewPartCycle(unsigned int i) const
{
    ASSERT(i < VIEW_PART_COUNT);
    return viewPartCycle[i];
}

const ConfigGroup& WorldModel::getPlayerType(unsigned int i) const
{
    ASSERT(i < playerTypes.size());
    return playerTypes[i];
}

const Player& WorldModel::getFullPlayer(TeamId team, unsigned int i) const
{
    ASSERT((team == TI_TMM || team == TI_OPP) && i < TEAM_SIZE);
    return fullPlayer(team, i);
}

Player& WorldModel::setFullPlayer(TeamId team, unsigned int i)
{
    ASSERT((team == TI_TMM || team == TI_OPP) && i < TEAM_SIZE);
    return fullPlayer(team, i);
}

const Player& WorldModel::getHalfPlayer(TeamId team, unsigned int i) const
{
    ASSERT((team == TI_TMM || team == TI_OPP) && i < HALF_PLAYERS_PER_TEAM);
    return halfPlayer(team, i);
}

Player& WorldModel::setHalfPlayer(TeamId team, unsigned int i)
{
    ASSERT((team == TI_TMM || team == TI_OPP) && i < HALF_PLAYERS_PER_TEAM);
    return halfPlayer(team, i);
}

const Player& WorldModel::getQuarterPlayer(unsigned int i) const
{
    ASSERT(i < QUARTER_PLAYER_COUNT);
    return quarterPlayer(i);
}

Player& WorldModel::setQuarterPlayer(unsigned int i)
{
    ASSERT(i < QUARTER_PLAYER_COUNT);
    return quarterPlayer(i);
}

const FieldFlag& WorldModel::getFieldFlag(unsigned int i) const
{
    ASSERT(i < flagsNum);
    return *fieldFlags[i];
}

const FieldGoal& WorldModel::getFieldGoal(unsigned int i) const
{
    ASSERT(i < goalsNum);
    return *fieldGoals[i];
}

const FieldLine& WorldModel::getFieldLine(unsigned int i) const
{
    ASSERT(i < linesNum);
    return *fieldLines[i];
}

// ---------------------------------------------------------------------------------------
// Offside and defense lines; security, shot and widest-angle queries

const Player* WorldModel::getOppGoalie() const
{
    return TeamLines::getOppGoalie(*this);
}

const Player* WorldModel::getTmmGoalie() const
{
    return TeamLines::getTmmGoalie(*this);
}

float WorldModel::getTmmOffsideLine(bool withBall) const
{
    return TeamLines::getTmmOffsideLine(*this, withBall);
}

float WorldModel::getOppOffsideLine(bool withBall) const
{
    return TeamLines::getOppOffsideLine(*this, withBall);
}

float WorldModel::getOppLocalOffLine() const
{
    return TeamLines::getOppLocalOffLine(*this);
}

float WorldModel::getTmmDefenseLine() const
{
    return TeamLines::getTmmDefenseLine(*this);
}

Point WorldModel::getOppDefenseYMax() const
{
    return TeamLines::getOppDefenseYMax(*this);
}

Point WorldModel::getOppDefenseYMin() const
{
    return TeamLines::getOppDefenseYMin(*this);
}

Point WorldModel::getOppDefenseMedium() const
{
    return TeamLines::getOppDefenseMedium(*this);
}

bool WorldModel::isOppBallShooted(const Ball& shotBall) const
{
    return SecurityJudge::isOppBallShooted(*this, shotBall);
}

bool WorldModel::isOppBallShootedToTir(const Ball& shotBall, float upperY, float lowerY,
                                       Point& where) const
{
    return SecurityJudge::isOppBallShootedToTir(*this, shotBall, upperY, lowerY, where);
}

float WorldModel::getSecurityStatus(const Player& player, float a, float b) const
{
    return SecurityJudge::getSecurityStatus(*this, player, a, b);
}

float WorldModel::getPathSecurityStatus(const Player& player, Point target, float weight) const
{
    return SecurityJudge::getPathSecurityStatus(*this, player, target, weight);
}

float WorldModel::getDirectionOfWidestAngle(Point origin, float lowDir, float highDir,
                                            float* gapAngle, double maxDist) const
{
    return SecurityJudge::getDirectionOfWidestAngle(*this, origin, lowDir, highDir, gapAngle,
                                                    maxDist);
}

// ---------------------------------------------------------------------------------------
// Copy

namespace
{
// A timer of the same kind with the same cycle and clock state; a kind other than the two
// known ones becomes a virtual timer showing the source's cycle and milliseconds.
std::unique_ptr<Timer> cloneTimer(const Timer& timer)
{
    if (const auto* online = dynamic_cast<const OnlineTimer*>(&timer))
        return std::make_unique<OnlineTimer>(*online);
    if (const auto* offline = dynamic_cast<const VirtualTimer*>(&timer))
        return std::make_unique<VirtualTimer>(*offline);
    auto clone = std::make_unique<VirtualTimer>();
    clone->resetCycle(timer.getCycle());
    clone->setCurMS(timer.now());
    return clone;
}
} // namespace

WorldModel::WorldModel(const WorldModel& other)
{
    copyFrom(other, false);
    mainLog() << "WorldModel copied." << std::endl;
}

void WorldModel::copyFrom(const WorldModel& other, bool deleteOld)
{
    if (&other == this)
        return;
    if (deleteOld)
    {
        mainLog() << "WorldModel copying 1" << std::endl;
        releaseOwnedObjects();
    }
    mainLog() << "WorldModel copying 2" << std::endl;
    copyValueMembers(other);
    cloneOwnedObjects(other);
}

void WorldModel::releaseOwnedObjects()
{
    // Every object is released once: the body by bodyOwner or, once placed, by its slot.
    timer.reset();
    for (auto& flag : fieldFlags)
        flag.reset();
    for (auto& goal : fieldGoals)
        goal.reset();
    for (auto& line : fieldLines)
        line.reset();
    flagView.fill(nullptr);
    goalView.fill(nullptr);
    lineView.fill(nullptr);
    ball.reset();
    bodyOwner.reset();
    body = nullptr;
    for (auto& team : fullPlayers)
        for (auto& player : team)
            player.reset();
    for (auto& team : halfPlayers)
        for (auto& player : team)
            player.reset();
    for (auto& player : quarterPlayers)
        player.reset();
    heardThroughPassPos.reset();
}

void WorldModel::copyValueMembers(const WorldModel& other)
{
    // Every member held by value; a member added to the class is added here too.
    seeSynch = other.seeSynch;
    heardThroughPassPos = other.heardThroughPassPos;
    serverParam = other.serverParam;
    playerParam = other.playerParam;
    playerTypes = other.playerTypes;
    playerTypeReceived = other.playerTypeReceived;
    fieldData = other.fieldData;
    // The trial kicks are carried, never owned, and marked unusable: they name the source's
    // players. The race is emptied for the same reason. The predictor reads this copy.
    curKickCalculate = other.curKickCalculate;
    curKickCalculate.setValid(false);
    curInterCalculate.startSession(0, nullptr, nullptr);
    curInterCalculate.getReadyToRun();
    predictor.setWorldModel(this);
    oppPosHistories = other.oppPosHistories;
    bodyPosHistory = other.bodyPosHistory;
    markers = other.markers;
    seeCycle = other.seeCycle;
    curCycle = other.curCycle;
    curTime = other.curTime;
    refereeHearTime = other.refereeHearTime;
    playModeRemainCycle = other.playModeRemainCycle;
    playOnStartTime = other.playOnStartTime;
    fieldSide = other.fieldSide;
    playMode = other.playMode;
    virtualPlayMode = other.virtualPlayMode;
    bodyReplaced = other.bodyReplaced;
    viewPartDir = other.viewPartDir;
    viewPartCycle = other.viewPartCycle;
    freeKickAdvicerSayCycle = other.freeKickAdvicerSayCycle;
    freeKickAdvicerSayNumber = other.freeKickAdvicerSayNumber;
    ballStatus = other.ballStatus;
    hearedSuggestPassDir = other.hearedSuggestPassDir;
    hearedSuggestPassSpeed = other.hearedSuggestPassSpeed;
    hearedSuggestPassWeight = other.hearedSuggestPassWeight;
    hearedSuggestPassNum = other.hearedSuggestPassNum;
    hearedPlanTime = other.hearedPlanTime;
    hearedPlanSender = other.hearedPlanSender;
    hearedPlanInfo = other.hearedPlanInfo;
    hearedHeader = other.hearedHeader;
    hearedSender = other.hearedSender;
    planStatusSender = other.planStatusSender;
    hearedPlanStatus = other.hearedPlanStatus;
    hearedInterceptNum = other.hearedInterceptNum;
    hearedSuggestPassTime = other.hearedSuggestPassTime;
    flagsNum = other.flagsNum;
    goalsNum = other.goalsNum;
    linesNum = other.linesNum;
    backPass = other.backPass;
    quotedTeamName = other.quotedTeamName;
}

void WorldModel::cloneOwnedObjects(const WorldModel& other)
{
    timer = cloneTimer(*other.timer);
    for (unsigned int i = 0; i < FLAG_COUNT; ++i)
    {
        fieldFlags[i] = std::make_unique<FieldFlag>(*other.fieldFlags[i]);
        flagView[i] = fieldFlags[i].get();
    }
    for (unsigned int i = 0; i < GOAL_COUNT; ++i)
    {
        fieldGoals[i] = std::make_unique<FieldGoal>(*other.fieldGoals[i]);
        goalView[i] = fieldGoals[i].get();
    }
    for (unsigned int i = 0; i < LINE_COUNT; ++i)
    {
        fieldLines[i] = std::make_unique<FieldLine>(*other.fieldLines[i]);
        lineView[i] = fieldLines[i].get();
    }
    ball = std::make_unique<Ball>(*other.ball);
    bodyOwner = std::make_unique<Body>(*other.body);
    body = bodyOwner.get();
    // Our slot that holds the source's body gets this copy's body: one object, as there.
    for (int team = TI_TMM; team <= TI_OPP; ++team)
        for (unsigned int i = 0; i < TEAM_SIZE; ++i)
        {
            const Player* source = other.fullPlayers[team][i].get();
            if (other.bodyReplaced && source == other.body)
                fullPlayers[team][i] = std::move(bodyOwner);
            else
                fullPlayers[team][i] = std::make_unique<Player>(*source);
        }
    for (int team = TI_TMM; team <= TI_OPP; ++team)
        for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM; ++i)
            halfPlayers[team][i] = std::make_unique<Player>(*other.halfPlayers[team][i]);
    for (unsigned int i = 0; i < QUARTER_PLAYER_COUNT; ++i)
        quarterPlayers[i] = std::make_unique<Player>(*other.quarterPlayers[i]);
    ASSERT(bodyReplaced == (bodyOwner == nullptr));
}
