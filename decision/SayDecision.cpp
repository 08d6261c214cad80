#include "decision/SayDecision.h"

#include <cmath>

#include "foundation/ConfigGroup.h"
#include "foundation/Degree.h"
#include "foundation/Logger.h"
#include "protocol/EmptyCommand.h"
#include "protocol/KickCommand.h"
#include "protocol/SayCommand.h"
#include "protocol/SayLayout.h"
#include "protocol/TackleCommand.h"
#include "worldmodel/BackPassJudge.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/Player.h"
#include "worldmodel/WorldModel.h"

namespace
{

// Attended when no teammate is known: a forward usually near the play.
constexpr unsigned DEFAULT_ATTENTION = 9;
// A ball known better than this (metres) may be reported as held or asked for.
constexpr float WELL_KNOWN_BALL = 5.0f;
// Block numbers are uniform numbers + 11.
constexpr unsigned BLOCK_SHIFT = 11;
constexpr unsigned MAX_BLOCK_NUM = 22;

// Whether the body command is the kick of a pass or a clear. Teammates take a pass message
// for that kick (the receiver runs to the ball it tells of, our keeper treats the ball as
// ours), so one is said only with the kick itself: not with a request left by a decision
// the cycle's last one replaced, nor with a kick the decision withheld.
bool isPassOrClearKick(const Command* bodyCommand)
{
    if (dynamic_cast<const KickCommand*>(bodyCommand) == nullptr)
        return false;
    const ActionType creator = bodyCommand->getCreator();
    return creator == AT_PASS || creator == AT_CLEAR;
}

} // namespace

SayDecision::SayDecision(const WorldModel* worldModel) : worldModel(worldModel)
{
}

unsigned SayDecision::attentionTarget(const SayDecisionForm& form) const
{
    if (form.attentionNum != 0)
        return form.attentionNum;
    const Body& body = worldModel->getBody();
    // The keeper listens to the teammate at the ball, whose kick or tackle into our area would
    // make its catch a back pass: that message is said once, and the keeper hears one teammate
    // a cycle.
    if (form.interceptPlayerNum != 0 && form.interceptPlayerNum != body.getUniNum() && !body.isGoalie())
        return form.interceptPlayerNum;

    const Ball& ball = worldModel->getBall();
    unsigned nearest = 0;
    float nearestDistance = 0.0f;
    for (unsigned i = 0; i < WorldModel::TEAM_SIZE; ++i)
    {
        const Player& mate = worldModel->getFullPlayer(TI_TMM, i);
        if (!mate.isValid() || mate.isBody())
            continue;
        const float distance = ball.getDistance(mate);
        if (nearest == 0 || distance < nearestDistance)
        {
            nearest = i + 1;
            nearestDistance = distance;
        }
    }
    return nearest != 0 ? nearest : DEFAULT_ATTENTION;
}

void SayDecision::decide(const Command* bodyCommand, SayDecisionForm& form)
{
    *logger.mainLog << "SayDecision::decide" << std::endl;

    attentionToCommand = std::make_unique<AttentionToCommand>(
        AT_SAY_DECISION, TI_TMM, static_cast<int>(attentionTarget(form)));

    if (form.plan)
        sayPlan(form);
    else if (form.radar)
        sayRadar(form);
    else if (form.freeKick)
        sayFreeKick(form);
    else if (form.beforePass && isPassOrClearKick(bodyCommand))
        sayBeforePass(bodyCommand, form);
    else if (form.throughPass && isPassOrClearKick(bodyCommand))
        sayBeforeThroughPass(bodyCommand, form);
    else if (isSentIntoOurArea(bodyCommand))
        sayBallIntoOurArea(bodyCommand);
    else if (form.suggestPass)
        saySuggestPass(form);
    else if (getSayRoutinBallPermission(form))
    {
        form.receiverNum = form.interceptNumToSay;
        sayRoutinBall(bodyCommand, form);
    }
    else
        sayCommand = std::make_unique<EmptyCommand>(AT_SAY_DECISION);
}

bool SayDecision::getSayRoutinBallPermission(const SayDecisionForm& form) const
{
    const Ball& ball = worldModel->getBall();
    const unsigned now = worldModel->getCurTime();
    if (ball.getSeeTime() == now && ball.getVelSeeTime() == now)
        return true;
    const bool wellKnown = ball.getPosDeviation() < WELL_KNOWN_BALL;
    if (worldModel->isBallKickable() && wellKnown)
        return true;
    return form.routinBallRequest && wellKnown;
}

void SayDecision::predict(const Command* bodyCommand, Body& nextBody, Ball& nextBall,
                          Body* actedBody) const
{
    // Teammates hear the message next cycle: tell them how things will be then.
    const Body& body = worldModel->getBody();
    nextBody = body;
    nextBody.simulateByAction(bodyCommand, false);
    if (actedBody != nullptr)
        *actedBody = nextBody;
    nextBody.simulateByDynamics(false);
    nextBall = worldModel->getBall();
    if (const TackleCommand* tackle = dynamic_cast<const TackleCommand*>(bodyCommand))
        pushByTackle(*tackle, nextBall);
    else
        nextBall.simulateByAction(body, bodyCommand, false);
    nextBall.simulateByDynamics(nextBody, 1, BS_NONE, Ball::FORWARD_SIMULATION);
}

void SayDecision::pushByTackle(const TackleCommand& tackle, Ball& ball) const
{
    // The server pushes the ball along the body direction plus the tackle's, weaker the
    // more the tackle turns from the body and the further the ball lies off it.
    const ConfigGroup& server = worldModel->getServerParam();
    const float maxPower = server["max_tackle_power"].asFloat();
    const float maxBackPower = server["max_back_tackle_power"].asFloat();
    const float direction = Degree::normalizeAngle(tackle.getDirection());
    float power = (maxBackPower + (maxPower - maxBackPower) * (1.0f - std::fabs(direction) / 180.0f)) *
                  server["tackle_power_rate"].asFloat();
    power *= 1.0f - 0.5f * std::fabs(ball.getBodyVec().getDirection()) / 180.0f;
    Vector accel;
    accel.setAsPolar(std::fmin(power, ball.getAccelMax()),
                     worldModel->getBody().getBodyDir() + direction);
    Vector& vel = ball.setVel();
    vel += accel;
    if (vel.getMagnitude() > ball.getSpeedMax())
        vel.setAsPolar(ball.getSpeedMax(), vel.getDirection());
}

bool SayDecision::isSentIntoOurArea(const Command* bodyCommand) const
{
    // A kick moves only a kickable ball; the tackle reaches further.
    const bool kick = dynamic_cast<const KickCommand*>(bodyCommand) != nullptr;
    if (!(kick && worldModel->isBallKickable()) &&
        dynamic_cast<const TackleCommand*>(bodyCommand) == nullptr)
        return false;
    if (worldModel->getBody().isGoalie())
        return false;
    Body nextBody;
    Ball nextBall;
    predict(bodyCommand, nextBody, nextBall, nullptr);
    // However slowly: our keeper may not catch such a ball (in a match our defender's kick that
    // was to stop a shot in the area left it rolling on to the keeper), and from afar the
    // kicker's mark is not in its see, nor can it tell which side's player by the ball sent it.
    return BackPassJudge::rollsIntoOurArea(nextBall, 0.0f);
}

void SayDecision::setSay(bool written)
{
    // A field the codec refused (a value that is no number) leaves nothing worth saying.
    if (!written || messageBuffer.empty())
        sayCommand = std::make_unique<EmptyCommand>(AT_SAY_DECISION);
    else
        sayCommand = std::make_unique<SayCommand>(AT_SAY_DECISION, messageBuffer);
}

void SayDecision::sayPlan(const SayDecisionForm& form)
{
    *logger.mainLog << "SayDecision::sayPlan" << std::endl;
    messageBuffer = form.planText1;
    messageBuffer += form.planText2;
    setSay(true);
}

void SayDecision::sayRadar(const SayDecisionForm& form)
{
    LogStream& log = *logger.mainLog;
    log << "SayDecision::sayRadar" << std::endl;
    SayRadarObject objects[SayLayout::RADAR_MAX_OBJECTS];
    const unsigned count =
        form.radarCount < SayLayout::RADAR_MAX_OBJECTS ? form.radarCount : SayLayout::RADAR_MAX_OBJECTS;
    for (unsigned i = 0; i < count; ++i)
    {
        objects[i].index = form.radarIndex[i];
        objects[i].distance = form.radarVector[i].getMagnitude();
        objects[i].direction = form.radarVector[i].getDirection();
        log << "\tPlayer " << i << " ID: " << objects[i].index << " Mag: " << objects[i].distance
            << " Dir: " << objects[i].direction << std::endl;
    }
    setSay(SayLayout::writeRadar(objects, count, messageBuffer));
}

void SayDecision::sayFreeKick(const SayDecisionForm& form)
{
    SayLayout::writeFreeKickAdvice(form.freeKickNum, messageBuffer);
    setSay(true);
}

void SayDecision::sayBeforePass(const Command* bodyCommand, const SayDecisionForm& form)
{
    Body nextBody;
    Ball nextBall;
    predict(bodyCommand, nextBody, nextBall, nullptr);
    const Vector& vel = nextBall.getVel();
    setSay(SayLayout::writeBeforePass(nextBall.getPos().asPoint(), vel.getMagnitude(),
                                      vel.getDirection(), form.receiverNum, messageBuffer));
}

void SayDecision::sayBeforeThroughPass(const Command* bodyCommand, const SayDecisionForm& form)
{
    Body nextBody;
    Ball nextBall;
    predict(bodyCommand, nextBody, nextBall, nullptr);
    const Vector& vel = nextBall.getVel();
    setSay(SayLayout::writeBeforeThroughPass(form.throughPassPoint.asPoint(), vel.getMagnitude(),
                                             vel.getDirection(), form.receiverNum, messageBuffer));
}

void SayDecision::sayBallIntoOurArea(const Command* bodyCommand)
{
    // Said as a clear with nobody to receive it: our keeper takes the ball for ours. A tackle
    // is told apart: beside their player it was ours alone most of the time, a kick both
    // sides'.
    *logger.mainLog << "SayDecision::sayBallIntoOurArea" << std::endl;
    Body nextBody;
    Ball nextBall;
    predict(bodyCommand, nextBody, nextBall, nullptr);
    const Vector& vel = nextBall.getVel();
    const bool tackled = dynamic_cast<const TackleCommand*>(bodyCommand) != nullptr;
    setSay(SayLayout::writeBallIntoOurArea(nextBall.getPos().asPoint(), vel.getMagnitude(),
                                           vel.getDirection(), tackled, messageBuffer));
}

void SayDecision::saySuggestPass(const SayDecisionForm& form)
{
    LogStream& log = *logger.mainLog;
    log << "A SayDecision::saySuggestPass" << std::endl;
    log << "A speed dir weight num: " << form.suggestPassSpeed << " " << form.suggestPassDir << " "
        << form.suggestPassWeight << " " << form.suggestPassNum << std::endl;
    setSay(SayLayout::writeSuggestPass(form.suggestPassSpeed, form.suggestPassDir,
                                       form.suggestPassWeight, form.suggestPassNum, messageBuffer));
}

void SayDecision::sayRoutinBall(const Command* bodyCommand, const SayDecisionForm& form)
{
    Body nextBody;
    Body actedBody;
    Ball nextBall;
    predict(bodyCommand, nextBody, nextBall, &actedBody);
    const unsigned number = form.receiverNum;
    // Holding the ball, the agent's own motion tells more than the ball's.
    const bool holding = worldModel->isBallKickable() && number != 0 &&
                         worldModel->getBall().getPosDeviation() < WELL_KNOWN_BALL;
    const Vector& vel = holding ? actedBody.getVel() : nextBall.getVel();
    setSay(SayLayout::writeRoutineBall(nextBall.getPos().asPoint(), vel.getMagnitude(),
                                       vel.getDirection(), number, holding, form.planStatus,
                                       messageBuffer));
}

void SayDecision::sayBeforePassRelated(const Command* bodyCommand, const SayDecisionForm& form)
{
    const unsigned number = form.receiverNum;
    if (number == 0 || number > MAX_BLOCK_NUM)
    {
        // No teammate to relate the ball to.
        sayCommand = std::make_unique<EmptyCommand>(AT_SAY_DECISION);
        return;
    }
    const unsigned uniNum = number <= WorldModel::TEAM_SIZE ? number : number - BLOCK_SHIFT;
    const Body& body = worldModel->getBody();
    Player mate = worldModel->getFullPlayer(TI_TMM, uniNum - 1);
    mate.simulateByDynamics(body);
    Ball nextBall = worldModel->getBall();
    nextBall.simulateByAction(body, bodyCommand, false);
    nextBall.simulateByDynamics(body, 0, BS_NONE, Ball::FORWARD_SIMULATION);
    const Point offset(nextBall.getPos().getX() - mate.getPos().getX(),
                       nextBall.getPos().getY() - mate.getPos().getY());
    const Vector& vel = nextBall.getVel();
    setSay(SayLayout::writeBeforePassRelated(offset, vel.getMagnitude(), vel.getDirection(), number,
                                             messageBuffer));
}
