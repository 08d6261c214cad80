// The world model: per-sense_body simulation of the objects, cycle counters and the
// per-cycle intercept, kick, ball-status and marking updates.

#include "worldmodel/WorldModel.h"

#include <cmath>

#include "protocol/DashCommand.h"
#include "worldmodel/BackPassJudge.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/SituationJudge.h"
#include "worldmodel/WorldModelDetail.h"

namespace
{
// Directions of the nine view parts (degrees) at construction.
constexpr float VIEW_PART_STEP = 40.0f;
} // namespace

// ---------------------------------------------------------------------------------------
// Per sense_body

void WorldModel::simulateObjects(const Body& bodyCopy, const Command* command)
{
    // A goalkeeper who caught the ball carries it with his move.
    const bool carry = playMode == FREE_KICK && virtualPlayMode == GOALIE_CATCH_BALL &&
                       body->isGoalie();
    ball->simulateByAction(bodyCopy, command, carry);
    ball->simulateByDynamics(*body, 2, ballStatus, curTime);
    // The goal's own step, announced before its sense_body, still moved the ball.
    holdBallAfterGoal();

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

const Command* WorldModel::executedBodyCommand(const Command* sent) const
{
    // Before the kick-off the server counts a dash but does not execute it, while turns,
    // neck turns and moves take effect. A step's commands run in the play mode that held
    // when it began, the one of the sense_body before.
    if (senseBodyPlayMode == BEFORE_KICK_OFF && dynamic_cast<const DashCommand*>(sent) != nullptr)
        return nullptr;
    return sent;
}

void WorldModel::holdBallAfterGoal()
{
    // The kick-off then puts the ball on the centre spot.
    if (playMode == GOAL || playMode == GOAL_OPP)
        ball->setVel() = Vector(0.0f, 0.0f);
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
    // The step this sense_body ends began in the play mode of the sense_body before.
    setPlayTaker.afterStep(senseBodyPlayMode, body->isKickCountChanged() || body->isTackleCountChanged(),
                           body->isDashCountChanged());
    senseBodyPlayMode = playMode;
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
    hearedTackle = false;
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
    // A taker who may not touch the ball again leaves it to the others.
    curInterCalculate.updateByWorldModel(this, setPlayTaker.isSecondTouchBanned(), false, false);
    curInterCalculate.run();
    curInterCalculate.logCheckedPlayers();
}

void WorldModel::updateCurKickCalculate()
{
    curKickCalculate.update(this);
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
    const bool before = backPass;
    backPass = SituationJudge::getBackPass(*this, backPass);
    LogStream& log = worldmodel_detail::mainLog();
    if (backPass != before && log.isOutValid())
        log << "Back pass " << (backPass ? "set" : "cleared") << " at the sense_body" << std::endl;
}

void WorldModel::setBackPassAfterSeeWithoutBall()
{
    const bool before = backPass;
    backPass = BackPassJudge::afterSeeWithoutBall(*this, backPass);
    LogStream& log = worldmodel_detail::mainLog();
    if (backPass != before && log.isOutValid())
        log << "Back pass " << (backPass ? "set" : "cleared") << " by a kick mark, the ball unseen at ("
            << ball->getPos().getX() << ", " << ball->getPos().getY() << ")" << std::endl;
}

void WorldModel::setBackPassAfterSee(const Vector& velocityBefore)
{
    const unsigned int gap = ballVelSeenTime != 0 && curTime > ballVelSeenTime ? curTime - ballVelSeenTime : 0;
    const bool before = backPass;
    // A turn seen within two cycles of a teammate's announced kick came in or right after its
    // step.
    const bool announced = kickAnnouncedTime != 0 && curTime >= kickAnnouncedTime && curTime - kickAnnouncedTime <= 2;
    BackPassJudge::HeardKick heard = announced ? kickAnnounced : BackPassJudge::HeardKick();
    heard.inKickStep = announced && curTime == kickAnnouncedTime;
    // Any other teammate's report of the ball since then carries a turn in it unseen: the
    // turn is judged against the velocity last seen, rolled on.
    Vector heldBefore = velocityBefore;
    if (!announced && gap != 0 && ballHeardTime >= ballVelSeenTime)
        heldBefore = ballVelSeen * std::pow(ball->getDecay(), static_cast<float>(gap));
    // A kick seen by its mark since the velocity was last seen.
    BackPassJudge::MarkedKick markedKick;
    if (kickMarkedTime > ballVelSeenTime && curTime > kickMarkedTime)
    {
        markedKick.gap = curTime - kickMarkedTime;
        markedKick.ball = kickMarkedBall;
    }
    backPass = SituationJudge::getBackPassAfterSee(*this, backPass, heldBefore, gap, heard, markedKick);
    // A teammate's report heard in this step tells where its kick seen now sent the ball.
    if (ballReportTime == curTime)
        backPass = BackPassJudge::afterKickReported(*this, backPass, ballReport);
    if (BackPassJudge::isKickMarkedAtBall(*this))
    {
        kickMarkedTime = curTime;
        kickMarkedBall = ball->getPos();
    }
    LogStream& log = worldmodel_detail::mainLog();
    if (backPass != before && log.isOutValid())
    {
        const Vector& pos = ball->getPos();
        const Vector& vel = ball->getVel();
        log << "Back pass " << (backPass ? "set" : "cleared") << ": ball (" << pos.getX() << ", "
            << pos.getY() << ") vel (" << vel.getX() << ", " << vel.getY() << ") before ("
            << heldBefore.getX() << ", " << heldBefore.getY() << ") gap " << gap << std::endl;
    }
    const bool velocitySeen = ball->getVelSeeTime() == ball->getSeeTime() && ball->getSeeTime() != 0;
    // The first sight of the ball's velocity since a kick or tackle heard beside their player,
    // whose message gave the ball.
    if (velocitySeen && kickAnnouncedTime != 0 && kickAnnouncedBall &&
        (kickAnnounced.beside || kickAnnounced.tackledBeside))
    {
        const bool judged = backPass;
        const unsigned int steps = curTime - kickAnnouncedTime;
        backPass = kickAnnounced.beside
                       ? BackPassJudge::afterKickBesideThem(*this, backPass, kickAnnouncedVel, steps)
                       : BackPassJudge::afterTackleBesideThem(*this, backPass, kickAnnouncedVel, steps);
        if (backPass != judged && log.isOutValid())
            log << (backPass ? "Back pass set: the ball ran on as our kick beside their player said"
                             : "Back pass cleared: the ball ran off what our tackle beside their player said")
                << std::endl;
    }
    if (velocitySeen)
    {
        ballVelSeenTime = ball->getSeeTime();
        ballVelSeen = ball->getVel();
        kickAnnouncedTime = 0;
    }
}
