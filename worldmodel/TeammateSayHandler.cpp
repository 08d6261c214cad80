#include "worldmodel/TeammateSayHandler.h"

#include <cmath>

#include "foundation/Degree.h"
#include "foundation/Logger.h"
#include "protocol/SayEncoding.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/Player.h"
#include "worldmodel/PlayerModel.h"
#include "worldmodel/TeamId.h"
#include "worldmodel/WorldModel.h"

namespace
{
// Uniform numbers run from 1 to this.
constexpr unsigned TEAM_SIZE = WorldModel::TEAM_SIZE;
// Player indices of radar objects: 0 to 10 ours, 11 to 21 the opponents'.
constexpr unsigned PLAYER_INDEX_COUNT = 2 * TEAM_SIZE;
// "Z" updates a ball the agent saw worse than this (metres of see deviation).
constexpr float ROUTINE_SEE_DEVIATION = 2.0f;
// "R" is used only while the ball's deviation is at most this and the ball at most this
// far from the agent (metres).
constexpr float RADAR_BALL_DEVIATION = 3.0f;
constexpr float RADAR_BALL_DISTANCE = 7.0f;
// A radar report counts as a look, a cycle ago, into the view part within this many
// degrees of the first reported player.
constexpr float RADAR_VIEW_PART_REACH = 19.5f;
constexpr unsigned RADAR_VIEW_PART_CYCLE = 1;
// Plan vectors 3 and 4 are mirrored; plan players are placed this well (metres).
constexpr unsigned PLAN_FIRST_MIRRORED = 3;
constexpr float PLAN_POS_DEVIATION = 0.5f;
// Posts whose plan names teammate 10, and those whose plan names teammate 11.
constexpr unsigned PLAN_POSTS_FOR_10[] = {4, 11};
constexpr unsigned PLAN_POSTS_FOR_11[] = {3, 10};
constexpr unsigned PLAN_TEAMMATE_10 = 10;
constexpr unsigned PLAN_TEAMMATE_11 = 11;

LogStream& mainLog()
{
    return *logger.mainLog;
}

bool isSuggestedNumber(unsigned n)
{
    return n >= 1 && n <= TEAM_SIZE;
}

template <std::size_t N>
bool isOneOf(unsigned value, const unsigned (&values)[N])
{
    for (unsigned v : values)
        if (v == value)
            return true;
    return false;
}
} // namespace

bool TeammateSayHandler::teammateHear(WorldModel& wm, unsigned sender, const std::string& message)
{
    const char kind = SayLayout::kindOf(message);
    wm.hearedHeader = kind;

    bool applied = false;
    switch (kind)
    {
    case SayLayout::KIND_BEFORE_PASS:
        applied = beforePassTmmHear(wm, message, sender);
        break;
    case SayLayout::KIND_BEFORE_PASS_RELATED:
        applied = beforePassRelatedTmmHear(wm, message, sender);
        break;
    case SayLayout::KIND_SUGGEST_PASS:
        applied = suggestPassTmmHear(wm, message, sender);
        break;
    case SayLayout::KIND_FREE_KICK_ADVICE:
        applied = !rightAfterReferee(wm) && freeKickKickerHear(wm, message, sender);
        break;
    case SayLayout::KIND_RADAR:
        applied = !rightAfterReferee(wm) && radarHear(wm, message, sender);
        break;
    case SayLayout::KIND_BEFORE_THROUGH_PASS:
        applied = beforeThroughPassTmmHear(wm, message, sender);
        break;
    case SayLayout::KIND_PLAN_FIVE:
    case SayLayout::KIND_PLAN_X:
    case SayLayout::KIND_PLAN_C:
        applied = planTmmHear(wm, message, sender);
        break;
    case SayLayout::KIND_ROUTINE_BALL:
        applied = !rightAfterReferee(wm) && routinTmmHear(wm, message, sender);
        break;
    default:
        // Not a kind the team speaks: only the header is kept.
        return false;
    }
    wm.logObjects();
    return applied;
}

bool TeammateSayHandler::selfHear(WorldModel& wm, const std::string& message)
{
    const char kind = SayLayout::kindOf(message);
    if (kind != SayLayout::KIND_BEFORE_PASS && kind != SayLayout::KIND_BEFORE_PASS_RELATED)
        return false;
    if (rightAfterReferee(wm))
        return false;
    SayPassReport report;
    if (!readPassSay(wm, message, wm.body->getUniNum(), report))
        return false;
    wm.hearedHeader = kind;
    return true;
}

bool TeammateSayHandler::readPassSay(WorldModel& wm, const std::string& message, unsigned sender,
                                     SayPassReport& report)
{
    if (!SayLayout::readPass(message, report))
        return false;
    const bool tackled = SayLayout::kindOf(message) == SayLayout::KIND_BEFORE_PASS &&
                         report.receiver >= SayLayout::PASS_TACKLE_SHIFT;
    if (tackled)
        report.receiver -= SayLayout::PASS_TACKLE_SHIFT;
    if (report.receiver > MAX_INTERCEPT_NUM)
        return false;
    wm.hearedSender = sender;
    wm.hearedInterceptNum = report.receiver;
    wm.hearedTackle = tackled;
    return true;
}

bool TeammateSayHandler::beforePassTmmHear(WorldModel& wm, const std::string& message,
                                           unsigned sender)
{
    SayPassReport report;
    if (!readPassSay(wm, message, sender, report))
        return false;
    wm.ball->updateByHear(report.position.x, report.position.y, report.speed, report.direction,
                          *wm.body);
    return true;
}

bool TeammateSayHandler::beforePassRelatedTmmHear(WorldModel& wm, const std::string& message,
                                                  unsigned sender)
{
    SayPassReport report;
    if (!readPassSay(wm, message, sender, report))
        return false;
    // A block number names the teammate 11 below it; 0 names nobody.
    const unsigned receiver =
        report.receiver > TEAM_SIZE ? report.receiver - TEAM_SIZE : report.receiver;
    if (receiver < 1 || receiver > TEAM_SIZE)
        return true;
    const Player& receiverRecord = wm.fullPlayer(TI_TMM, receiver - 1);
    if (!receiverRecord.isValid())
        return true;
    wm.ball->updateByHear(receiverRecord.getPos().getX() + report.position.x,
                          receiverRecord.getPos().getY() + report.position.y, report.speed,
                          report.direction, *wm.body);
    return true;
}

bool TeammateSayHandler::suggestPassTmmHear(WorldModel& wm, const std::string& message,
                                            unsigned sender)
{
    SaySuggestPass pass;
    if (!SayLayout::readSuggestPass(message, pass) || !isSuggestedNumber(pass.receiver))
        return false;
    wm.hearedSender = sender;
    wm.hearedSuggestPassNum = pass.receiver;
    wm.hearedSuggestPassDir = pass.direction;
    wm.hearedSuggestPassSpeed = pass.speed;
    wm.hearedSuggestPassWeight = pass.weight;
    wm.hearedSuggestPassTime = wm.curTime;
    return true;
}

bool TeammateSayHandler::freeKickKickerHear(WorldModel& wm, const std::string& message,
                                            unsigned sender)
{
    unsigned advice = 0;
    if (!SayLayout::readFreeKickAdvice(message, advice) || !isSuggestedNumber(advice))
        return false;
    mainLog() << "WorldModel::freeKickAdvicerHear sender=" << sender
              << " adviceNumber=" << advice << std::endl;
    wm.freeKickAdvicerSayCycle = wm.curTime;
    wm.freeKickAdvicerSayNumber = advice;
    return true;
}

bool TeammateSayHandler::radarHear(WorldModel& wm, const std::string& message, unsigned sender)
{
    if (!SayLayout::readRadar(message, radarObjects) || radarObjects.empty())
        return false;
    LogStream& log = mainLog();
    log << "WorldModel::radarHear" << std::endl;
    // A teammate's radar is placed relative to the ball as the agent knows it: only worth
    // it while the agent knows the ball well and is near it.
    if (wm.ball->getPosDeviation() > RADAR_BALL_DEVIATION || ballDistance(wm) > RADAR_BALL_DISTANCE)
        return true;

    for (unsigned k = 0; k < radarObjects.size(); ++k)
    {
        const SayRadarObject& object = radarObjects[k];
        if (object.index >= PLAYER_INDEX_COUNT)
            continue;
        log << "\tPlayer " << k << " ID: " << object.index << " Mag: " << object.distance
            << " Dir: " << object.direction << std::endl;
        Player* player = object.index < TEAM_SIZE
                             ? teammateRecord(wm, object.index + 1)
                             : &wm.fullPlayer(TI_OPP, object.index - TEAM_SIZE);
        // The agent's own place comes from its own senses, never from a teammate's radar.
        if (player == nullptr)
            continue;
        player->updateByRadar(object.distance, object.direction, *wm.body, *wm.ball);
        if (k != 0)
            continue;
        const float direction = player->getAbsVec().getDirection();
        for (unsigned j = 0; j < WorldModel::VIEW_PART_COUNT; ++j)
            if (std::fabs(Degree::getDeltaAngle(direction, wm.viewPartDir[j])) <=
                RADAR_VIEW_PART_REACH)
            {
                wm.viewPartCycle[j] = RADAR_VIEW_PART_CYCLE;
                break;
            }
    }
    wm.hearedSender = sender;
    return true;
}

bool TeammateSayHandler::beforeThroughPassTmmHear(WorldModel& wm, const std::string& message,
                                                  unsigned sender)
{
    SayPassReport report;
    if (!readPassSay(wm, message, sender, report))
        return false;
    wm.setHeardThroughPassPos(report.position.x, report.position.y);
    // The message carries the pass's target, not the ball: only the velocity is heard.
    const Vector& ballPos = wm.ball->getPos();
    wm.ball->updateByHear(ballPos.getX(), ballPos.getY(), report.speed, report.direction,
                          *wm.body);
    return true;
}

bool TeammateSayHandler::routinTmmHear(WorldModel& wm, const std::string& message,
                                       unsigned sender)
{
    SayRoutineBall heard;
    if (!SayLayout::readRoutineBall(message, heard) || heard.interceptNum > MAX_INTERCEPT_NUM)
        return false;
    Ball& ball = *wm.ball;
    // A ball within the agent's own reach is never overwritten by hearing.
    const bool outOfReach = ballDistance(wm) > kickableReach(wm);
    if (heard.senderCanKick && outOfReach)
    {
        ball.updateByHear(heard.position.x, heard.position.y, heard.speed, heard.direction,
                          *wm.body);
        // The sender stands at the ball.
        if (Player* teammate = teammateRecord(wm, sender))
            teammate->updateByHear(heard.position.x, heard.position.y, heard.speed,
                                   heard.direction, *wm.body);
        wm.hearedInterceptNum = heard.interceptNum;
    }
    else if (ball.getSeePosDeviation() > ROUTINE_SEE_DEVIATION && outOfReach &&
             ball.isUpdateByHearPermitted())
    {
        ball.updateByHear(heard.position.x, heard.position.y, heard.speed, heard.direction,
                          *wm.body);
        wm.hearedInterceptNum = heard.interceptNum;
    }
    wm.hearedSender = sender;
    wm.planStatusSender = sender;
    wm.hearedPlanStatus = static_cast<int>(heard.planStatus);
    wm.ballReportTime = wm.curTime;
    wm.ballReport.reporter = sender;
    wm.ballReport.ball = Vector(heard.position.x, heard.position.y);
    // Said with the sender's command in the step before.
    if (isSuggestedNumber(sender) && wm.curTime > 0)
        wm.routineRuns[sender - 1] =
            BackPassJudge::afterRoutineReport(wm.routineRuns[sender - 1], wm.curTime - 1);
    return true;
}

bool TeammateSayHandler::planTmmHear(WorldModel& wm, const std::string& message, unsigned sender)
{
    const char kind = SayLayout::kindOf(message);
    if (kind == 0)
        return false;
    const bool placesPlayers = kind == SayLayout::KIND_PLAN_FIVE;
    if (placesPlayers && !SayLayout::readPlanFive(message, planVectors))
        return false;

    // The text between the quotes: the kind and the plan text.
    wm.hearedPlanInfo.assign(message, 1, message.size() - 2);
    wm.hearedPlanTime = wm.curTime;
    wm.hearedPlanSender = sender;
    if (!placesPlayers)
        return true;

    bool present[SayEncoding::PLAN_VECTORS];
    for (unsigned k = 0; k < SayEncoding::PLAN_VECTORS; ++k)
        present[k] = planVectors[k].getMagnitude() != SayEncoding::PLAN_ABSENT_MAGNITUDE;
    for (unsigned k = PLAN_FIRST_MIRRORED; k < SayEncoding::PLAN_VECTORS; ++k)
        planVectors[k].setAsPolar(planVectors[k].getMagnitude(), -planVectors[k].getDirection());
    // Vectors 1 to 4 are given in the frame of vector 0, all of them from the teammate
    // nearest to the ball.
    const float frame = planVectors[0].getDirection();
    for (unsigned k = 1; k < SayEncoding::PLAN_VECTORS; ++k)
        if (present[k])
            planVectors[k].rotate(frame);
    const Player* origin = wm.getNearestTmmToPoint(wm.ball->getPos());
    const Vector originPos = origin != nullptr ? origin->getPos() : wm.body->getPos();
    LogStream& log = mainLog();
    for (unsigned k = 0; k < SayEncoding::PLAN_VECTORS; ++k)
        if (present[k])
        {
            planVectors[k] += originPos;
            log << "Heared Player:" << planVectors[k] << std::endl;
        }

    // Vector 0 is the teammate that the agent's post works with.
    const unsigned post = wm.body->getPostNum();
    const unsigned partner = isOneOf(post, PLAN_POSTS_FOR_10)   ? PLAN_TEAMMATE_10
                             : isOneOf(post, PLAN_POSTS_FOR_11) ? PLAN_TEAMMATE_11
                                                                : 0;
    Player* teammate = partner != 0 && present[0] ? teammateRecord(wm, partner) : nullptr;
    if (teammate != nullptr)
    {
        teammate->updateByHear(planVectors[0].getX(), planVectors[0].getY(), 0.0f, 0.0f,
                               *wm.body);
        teammate->setModel(PM_FULL);
        teammate->setPosDeviation(PLAN_POS_DEVIATION);
        teammate->setSeeTime(wm.curTime);
    }

    // Vectors 1 to 4 are opponents without a known uniform number.
    for (unsigned k = 1; k < SayEncoding::PLAN_VECTORS; ++k)
        if (present[k])
            placePlanOpponent(wm, planVectors[k]);
    mergeOpponentHalfPlayers(wm);
    return true;
}

bool TeammateSayHandler::rightAfterReferee(const WorldModel& wm)
{
    return wm.curTime == wm.refereeHearTime + 1;
}

float TeammateSayHandler::ballDistance(const WorldModel& wm)
{
    return wm.ball->getAbsVec().getMagnitude();
}

float TeammateSayHandler::kickableReach(const WorldModel& wm)
{
    return wm.ball->getSize() + wm.body->getKickableMargin() + wm.body->getSize();
}

Player* TeammateSayHandler::teammateRecord(WorldModel& wm, unsigned uniNum)
{
    if (uniNum < 1 || uniNum > TEAM_SIZE || wm.isOwnSlot(uniNum - 1))
        return nullptr;
    return &wm.fullPlayer(TI_TMM, uniNum - 1);
}

void TeammateSayHandler::placePlanOpponent(WorldModel& wm, const Vector& position)
{
    for (unsigned h = 0; h < WorldModel::HALF_PLAYERS_PER_TEAM; ++h)
    {
        Player& slot = wm.halfPlayer(TI_OPP, h);
        if (slot.isValid() || slot.isReadyToUpdate())
            continue;
        slot.updateByHear(position.getX(), position.getY(), 0.0f, 0.0f, *wm.body);
        slot.setModel(PM_HALF);
        slot.setPosDeviation(PLAN_POS_DEVIATION);
        slot.setSeeTime(wm.curTime);
        return;
    }
    // No free slot: the report is dropped.
}

void TeammateSayHandler::mergeOpponentHalfPlayers(WorldModel& wm)
{
    for (unsigned h = 0; h < WorldModel::HALF_PLAYERS_PER_TEAM; ++h)
    {
        Player& half = wm.halfPlayer(TI_OPP, h);
        if (!half.isValid())
            continue;
        // The one full opponent, not seen in this time unit, that this record may be.
        Player* candidate = nullptr;
        unsigned candidates = 0;
        for (unsigned i = 0; i < TEAM_SIZE; ++i)
        {
            Player& full = wm.fullPlayer(TI_OPP, i);
            if (full.isAlive() && full.isValid() && full.getSeeTime() != wm.curTime &&
                WorldModel::overlap(full, half))
            {
                candidate = &full;
                ++candidates;
            }
        }
        if (candidates != 1)
            continue;
        // Another half record nearer to the candidate has the better claim.
        const float distance = half.getDistance(*candidate);
        bool nearerClaim = false;
        for (unsigned i = 0; i < WorldModel::HALF_PLAYERS_PER_TEAM && !nearerClaim; ++i)
        {
            const Player& other = wm.halfPlayer(TI_OPP, i);
            nearerClaim = i != h && other.isValid() && WorldModel::overlap(other, *candidate) &&
                          other.getDistance(*candidate) < distance;
        }
        if (!nearerClaim)
            wm.mergePlayer(half, *candidate);
    }
}
