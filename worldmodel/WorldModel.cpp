// The world model: construction, checked accessors, the object log table and copying.

#include "worldmodel/WorldModel.h"

#include <cstdio>

#include "foundation/Assert.h"
#include "foundation/Config.h"
#include "foundation/OnlineTimer.h"
#include "foundation/VirtualTimer.h"
#include "worldmodel/Body.h"
#include "worldmodel/FieldFlag.h"
#include "worldmodel/FieldGoal.h"
#include "worldmodel/FieldLine.h"
#include "worldmodel/WorldModelDetail.h"

using worldmodel_detail::mainLog;

// ---------------------------------------------------------------------------------------
// Construction

WorldModel::WorldModel()
{
    // The offline setting picks the clock for the whole life of this object: a VirtualTimer when
    // OfflinePlayer is true, an OnlineTimer otherwise. Code after this point uses only the Timer
    // interface, and cloneTimer has to rediscover the concrete kind when the model is copied.
    const ConfigFile& agent = config["Agent"];
    if (agent["Server"]["OfflinePlayer"].asBool())
        timer = std::make_unique<VirtualTimer>();
    else
        timer = std::make_unique<OnlineTimer>();
    // The quotes are part of the stored text, so a team named Foo is kept as "Foo" with both quote
    // characters.
    quotedTeamName = "\"" + agent["Public"]["TeamName"].asString() + "\"";

    initViewPartDirs();
    resetSeeDeltaCycles();
    // The predictor is tied to this particular object, which is why copyValueMembers has to set it
    // again for a copy.
    predictor.setWorldModel(this);
    curKickCalculate.init();

    // Each object is owned by the first array, and the view array holds a plain pointer to the
    // same object. The two must be changed together, as cloneOwnedObjects does, or the view would
    // point at a deleted object.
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
    // The body starts outside the player slots, owned by bodyOwner. The plain pointer is what the
    // rest of the model uses, and it stays correct when ownership later moves into a slot, because
    // the object itself does not move.
    bodyOwner = std::make_unique<Body>();
    body = bodyOwner.get();
    // The slot index and the uniform number differ by one: index 0 holds number 1 and index 10
    // holds number 11. Both are fixed here for each team, so a full player's identity follows from
    // its slot.
    for (int team = TI_TMM; team <= TI_OPP; ++team)
        for (unsigned int i = 0; i < TEAM_SIZE; ++i)
        {
            fullPlayers[team][i] = std::make_unique<Player>(PM_FULL);
            fullPlayers[team][i]->setUniNum(i + 1);
            fullPlayers[team][i]->setTeamId(static_cast<TeamId>(team));
        }
    // Half players get a team but no uniform number, so their index is only a storage position.
    for (int team = TI_TMM; team <= TI_OPP; ++team)
        for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM; ++i)
        {
            halfPlayers[team][i] = std::make_unique<Player>(PM_HALF);
            halfPlayers[team][i]->setTeamId(static_cast<TeamId>(team));
        }
    // Quarter players have neither a known team nor a number, so they share one array instead of
    // one per team.
    for (unsigned int i = 0; i < QUARTER_PLAYER_COUNT; ++i)
    {
        quarterPlayers[i] = std::make_unique<Player>(PM_QUARTER);
        quarterPlayers[i]->setTeamId(TI_UNKNOWN);
    }
}

// The body is released once: by bodyOwner, or by its player slot once placed there.
WorldModel::~WorldModel() = default;

// ---------------------------------------------------------------------------------------
// Checked accessors

bool WorldModel::isOwnSlot(unsigned int index) const
{
    // Either test is enough. The pointer test finds the body once it has been placed in the slot;
    // the number test also recognises the slot while the body is still held by bodyOwner. With
    // uniform number 7, index 6 is the agent's own in both phases. The index is not checked here,
    // so callers must keep it below TEAM_SIZE, as teammateRecord does before calling.
    return fullPlayers[TI_TMM][index].get() == body || body->getUniNum() == index + 1;
}

// The count sets how many flags getFieldFlag accepts; it creates and deletes nothing, since all
// FLAG_COUNT objects exist from construction. The full count is allowed, hence <= and not <.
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

// radarHear writes 1 here for the first view part within 19.5 degrees of the first player a
// teammate reports, so the value may come from hearing and not only from the agent's own sight.
unsigned int WorldModel::getViewPartCycle(unsigned int i) const
{
    ASSERT(i < VIEW_PART_COUNT);
    return viewPartCycle[i];
}

// The limit is the number of groups actually loaded, not a constant. The returned reference points
// into the shared playerTypes data, which copies of the model use as well.
const ConfigGroup& WorldModel::getPlayerType(unsigned int i) const
{
    ASSERT(i < playerTypes->groups.size());
    return playerTypes->groups[i];
}

// The team is checked along with the index because it selects the row of the slot array, and
// TI_UNKNOWN has no row there.
const Player& WorldModel::getFullPlayer(TeamId team, unsigned int i) const
{
    ASSERT((team == TI_TMM || team == TI_OPP) && i < TEAM_SIZE);
    return fullPlayer(team, i);
}

// Despite the name nothing is assigned: the caller gets a reference to the slot's player and
// changes it in place. The same holds for setHalfPlayer and setQuarterPlayer.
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

// The bound is the current count, not the array size. After setFlagsNum(3) only indices 0 to 2 are
// accepted, although objects exist behind the higher ones. Goals and lines follow the same rule.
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
// Object log table

void WorldModel::logObjects()
{
    // Leaving early when the log has no valid output saves the formatting of every player line;
    // teammateHear calls this for each message of a known kind.
    LogStream& log = mainLog();
    if (!log.isOutValid())
        return;
    // Formatted into a buffer so that the log's own number format stays untouched.
    char line[1024];
    // snprintf writes at most the buffer size including the terminating zero, so an overlong line
    // is cut short and cannot run past the buffer.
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

    // The lambda captures the buffer by reference and overwrites it on each call, so a line must
    // be sent to the log before the next one is formatted.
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
    // A slot that holds the body is skipped because the body already has its own line at the top
    // of the table. The printed number is the uniform number here and for the opponents' full
    // players.
    for (unsigned int i = 0; i < TEAM_SIZE; ++i)
        if (fullPlayer(TI_TMM, i).isValid() && !fullPlayer(TI_TMM, i).isBody())
            playerLine("OurF", i + 1, fullPlayer(TI_TMM, i));
    for (unsigned int i = 0; i < TEAM_SIZE; ++i)
        if (fullPlayer(TI_OPP, i).isValid())
            playerLine("OppF", i + 1, fullPlayer(TI_OPP, i));
    // From here on the printed number is the slot position plus one, not a uniform number: "OurH3"
    // is the half player at index 2.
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
// Copy

namespace
{
// A timer of the same kind with the same cycle and clock state; a kind other than the two
// known ones becomes a virtual timer showing the source's cycle and milliseconds.
std::unique_ptr<Timer> cloneTimer(const Timer& timer)
{
    // The concrete type has to be found at run time, since copying through the Timer base would
    // lose the state of the derived class.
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

// Nothing is owned yet in a new object, so there is nothing to release and deleteOld is false.
WorldModel::WorldModel(const WorldModel& other)
{
    copyFrom(other, false);
    mainLog() << "WorldModel copied." << std::endl;
}

// Copying onto itself must stop before the release step, which would otherwise destroy the very
// objects about to be cloned. The values are copied before the objects because cloneOwnedObjects
// ends by checking bodyReplaced, which must already be the source's value.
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

// Afterwards the timer, ball, body and all player slots are null, so the model is unusable until
// cloneOwnedObjects has filled them again.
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
    // Once placed, the body is still alive at this point and is deleted by the slot loop below;
    // clearing the plain pointer first keeps it from outliving the object.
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
    // Shared, not copied: they are never changed in place.
    serverParam = other.serverParam;
    playerParam = other.playerParam;
    playerTypes = other.playerTypes;
    fieldData = other.fieldData;
    // The trial kicks are carried, never owned, and marked unusable: they name the source's
    // players. The race is emptied for the same reason. The predictor reads this copy.
    curKickCalculate = other.curKickCalculate;
    // This must follow the assignment above, which would otherwise bring back the source's
    // validity.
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
    dropBallTime = other.dropBallTime;
    penMaxGoalieDistX = other.penMaxGoalieDistX;
    penDistX = other.penDistX;
    shootOutGoal = other.shootOutGoal;
    playOnStartTime = other.playOnStartTime;
    fieldSide = other.fieldSide;
    playMode = other.playMode;
    senseBodyPlayMode = other.senseBodyPlayMode;
    setPlayTaker = other.setPlayTaker;
    ballPosBeforeSee = other.ballPosBeforeSee;
    ballVelBeforeSee = other.ballVelBeforeSee;
    kickAnnouncedTime = other.kickAnnouncedTime;
    kickAnnounced = other.kickAnnounced;
    kickAnnouncedBall = other.kickAnnouncedBall;
    kickAnnouncedVel = other.kickAnnouncedVel;
    ballReport = other.ballReport;
    ballReportTime = other.ballReportTime;
    routineRuns = other.routineRuns;
    kickMarkedTime = other.kickMarkedTime;
    kickMarkedBall = other.kickMarkedBall;
    ballSeeTimeBeforeSee = other.ballSeeTimeBeforeSee;
    virtualPlayMode = other.virtualPlayMode;
    // This flag tells who owns the body: false for bodyOwner, true for a player slot.
    // cloneOwnedObjects must leave the ownership in the matching state.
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
    hearedTackle = other.hearedTackle;
    hearedSender = other.hearedSender;
    planStatusSender = other.planStatusSender;
    hearedPlanStatus = other.hearedPlanStatus;
    hearedInterceptNum = other.hearedInterceptNum;
    hearedSuggestPassTime = other.hearedSuggestPassTime;
    flagsNum = other.flagsNum;
    goalsNum = other.goalsNum;
    linesNum = other.linesNum;
    backPass = other.backPass;
    ballVelSeenTime = other.ballVelSeenTime;
    ballVelSeen = other.ballVelSeen;
    ballHeardTime = other.ballHeardTime;
    quotedTeamName = other.quotedTeamName;
}

void WorldModel::cloneOwnedObjects(const WorldModel& other)
{
    // The source must be complete, because its timer, ball, body and every slot are dereferenced
    // without a null check.
    timer = cloneTimer(*other.timer);
    // All FLAG_COUNT objects are cloned, not just the flagsNum in use, so that no slot is empty if
    // the count grows later. The views are pointed at the new clones and never copied from the
    // source.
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
    // The copy is made through the source's plain pointer because its bodyOwner is null once the
    // body sits in a slot.
    bodyOwner = std::make_unique<Body>(*other.body);
    body = bodyOwner.get();
    // Our slot that holds the source's body gets this copy's body: one object, as there.
    for (int team = TI_TMM; team <= TI_OPP; ++team)
        for (unsigned int i = 0; i < TEAM_SIZE; ++i)
        {
            // The slot with the body needs special handling: cloning it as a Player would drop its
            // Body part and leave a second, separate agent record. If the source's body is in our
            // slot 6, the new body moves there, bodyOwner becomes null, and the body pointer set
            // above still refers to it. The other 21 slots get ordinary clones.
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
    // Fails if the source claims a placed body that none of its slots holds, since bodyOwner would
    // then still own the copy.
    ASSERT(bodyReplaced == (bodyOwner == nullptr));
}
