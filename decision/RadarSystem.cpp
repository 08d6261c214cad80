#include "decision/RadarSystem.h"

#include <cmath>

#include "decision/Form.h"
#include "decision/Library.h"
#include "foundation/Degree.h"
#include "foundation/Logger.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/Player.h"
#include "worldmodel/WorldModel.h"

namespace
{

// One partnership: the agent's post, the target player's post and the uniform numbers of
// the starred candidates by slot (0 for an empty slot; slot 2 is always empty).
struct Partnership
{
    unsigned agentPost;
    unsigned targetPost;
    unsigned starred[RadarSystem::MAX_SAYINGS];
};

constexpr Partnership PARTNERSHIPS[] = {
    {2, 7, {2, 10, 0}},
    {5, 6, {5, 11, 0}},
    {6, 9, {11, 10, 0}},
    {6, 11, {6, 9, 0}},
    {7, 10, {7, 9, 0}},
};

// The partner each player on the ball attends to, by the agent's post (0: none).
constexpr unsigned ATTENTION_BY_POST[] = {0, 0, 0, 0, 0, 0, 5, 2, 0, 6, 7, 6};

// The report is made only while the target is this close to the ball (metres).
constexpr float TARGET_NEAR_BALL = 5.0f;
// Opponents farther from the ball than the starred player plus this, or than the limit,
// are not reported (metres).
constexpr float OPP_BEYOND_STARRED = 3.0f;
constexpr float OPP_MAX_BALL_DISTANCE = 28.0f;
// Attempts to find a starred player among the rotating slots.
constexpr int STARRED_ATTEMPTS = 10;
// Marks an opponent candidate already reported in this cycle.
constexpr float TAKEN_ANGLE = 65535.0f;
// The receiver attends when intercepting a ball nearer than this (metres).
constexpr float RECEIVER_NEAR_BALL = 5.0f;

const Partnership* findPartnership(unsigned agentPost, unsigned targetPost)
{
    for (const Partnership& partnership : PARTNERSHIPS)
        if (partnership.agentPost == agentPost && partnership.targetPost == targetPost)
            return &partnership;
    return nullptr;
}

// The candidate with the smallest angle; the first of equal ones.
int smallestAngle(const float* angles, int count)
{
    int best = 0;
    for (int i = 1; i < count; ++i)
        if (angles[i] < angles[best])
            best = i;
    return best;
}

} // namespace

RadarSystem::RadarSystem(const WorldModel* worldModel) : worldModel(worldModel)
{
}

bool RadarSystem::isPartnership(unsigned agentPost, unsigned targetPost)
{
    return findPartnership(agentPost, targetPost) != nullptr;
}

const Player* RadarSystem::starredCandidate(unsigned agentPost, unsigned targetPost, int slot) const
{
    const Partnership* partnership = findPartnership(agentPost, targetPost);
    if (partnership == nullptr || slot < 0 || slot >= MAX_SAYINGS)
        return nullptr;
    const unsigned uniNum = partnership->starred[slot];
    if (uniNum == 0)
        return nullptr;
    return &worldModel->getFullPlayer(TI_TMM, uniNum - 1);
}

bool RadarSystem::isSaid(const Player& player) const
{
    for (int i = 0; i < lastSayingsNum; ++i)
        if (lastSayings[i] == &player)
            return true;
    return false;
}

void RadarSystem::sender(Form& form, const Library& library)
{
    LogStream& log = *logger.mainLog;
    log << "RadarSystem::sender" << std::endl;

    // Reports of the previous cycle are remembered for exactly one cycle.
    const unsigned now = worldModel->getCurTime();
    if (lastTime != now)
    {
        for (int i = 0; i < MAX_SAYINGS; ++i)
        {
            lastSayings[i] = sayings[i];
            sayings[i] = nullptr;
        }
        lastSayingsNum = sayingsNum;
        sayingsNum = 0;
        lastTime = now;
    }

    const Ball& ball = worldModel->getBall();
    if (ball.getSeeTime() - now > 1u)
        return;
    if (library.withoutBallSelection == WOBS_INTERCEPT || worldModel->isBallKickable())
        return;

    const Player* target = worldModel->getNearestTmmToBall();
    if (target == nullptr)
        return;
    if (target != lastTargetPlayer)
    {
        lastSayingsNum = 0;
        for (const Player*& said : lastSayings)
            said = nullptr;
    }
    lastTargetPlayer = target;
    log << "targetPlayer: " << target->getUniNum() << std::endl;

    const unsigned agentPost = worldModel->getBody().getPostNum();
    const unsigned targetPost = target->getPostNum();
    if (!isPartnership(agentPost, targetPost))
        return;

    form.headDecisionForm.tnMode = TNM_LOOK_NORMALLY_TO_BALL;
    log << "\tTNM_LOOK_NORMALLY_TO_BALL" << std::endl;

    if (ball.getDistance(*target) > TARGET_NEAR_BALL)
        return;

    // The starred candidates take turns: one reported last cycle is skipped.
    const Player* starred = nullptr;
    for (int attempt = 0; attempt < STARRED_ATTEMPTS; ++attempt)
    {
        const Player* candidate = starredCandidate(agentPost, targetPost, starredIndex);
        if (candidate != nullptr && !isSaid(*candidate) && candidate->isValid())
        {
            starred = candidate;
            break;
        }
        starredIndex = (starredIndex + 1) % MAX_SAYINGS;
    }
    if (starred == nullptr)
        return;
    log << "\tstarredPlayer: " << starred->getUniNum() << std::endl;
    sayings[0] = starred;
    sayingsNum = 1;
    angPlayersNum = 0;

    // The opponents closest to the line from the target to the starred player.
    const float starredBallDistance = ball.getDistance(*starred);
    Vector toStarred;
    toStarred.setByPoints(target->getPos(), starred->getPos());
    for (unsigned i = 0; i < WorldModel::TEAM_SIZE && angPlayersNum < MAX_ANGLE_PLAYERS; ++i)
    {
        const Player& opp = worldModel->getFullPlayer(TI_OPP, i);
        if (!opp.isValid() || isSaid(opp))
            continue;
        const float ballDistance = ball.getDistance(opp);
        if (ballDistance >= starredBallDistance + OPP_BEYOND_STARRED ||
            ballDistance >= OPP_MAX_BALL_DISTANCE)
            continue;
        Vector toOpp;
        toOpp.setByPoints(target->getPos(), opp.getPos());
        const int n = angPlayersNum;
        angPlayer[n] = &opp;
        anglesList[n] =
            std::fabs(Degree::getDeltaAngle(toStarred.getDirection(), toOpp.getDirection()));
        log << "\tangPlayer[" << n << "]: " << opp.getUniNum() << std::endl;
        log << "\tanglesList[" << n << "]: " << anglesList[n] << std::endl;
        ++angPlayersNum;
    }
    if (angPlayersNum >= 1)
    {
        const int first = smallestAngle(anglesList, angPlayersNum);
        sayings[1] = angPlayer[first];
        sayingsNum = 2;
        log << "\tsayings[1]: " << sayings[1]->getUniNum() << std::endl;
        if (angPlayersNum >= 2)
        {
            anglesList[first] = TAKEN_ANGLE;
            const int second = smallestAngle(anglesList, angPlayersNum);
            sayings[2] = angPlayer[second];
            sayingsNum = 3;
            log << "\tsayings[2]: " << sayings[2]->getUniNum() << std::endl;
        }
    }

    // The target hears the report next cycle: place everything one cycle ahead.
    const Body& body = worldModel->getBody();
    Ball nextBall = ball;
    nextBall.simulateByDynamics(body, 0, BS_NONE, Ball::FORWARD_SIMULATION);
    SayDecisionForm& say = form.sayDecisionForm;
    say.radar = true;
    say.radarCount = static_cast<unsigned>(sayingsNum);
    for (int i = 0; i < sayingsNum; ++i)
    {
        Player next(PM_FULL);
        next = *sayings[i];
        next.simulateByDynamics(body);
        say.radarVector[i].setByPoints(nextBall.getPos(), next.getPos());
        say.radarIndex[i] = static_cast<unsigned>(sayings[i]->getTeamId()) * WorldModel::TEAM_SIZE +
                            sayings[i]->getUniNum() - 1;
    }
}

void RadarSystem::receiver(Form& form, const Library& library)
{
    const bool onBall = worldModel->isBallKickable() ||
                        (library.withoutBallSelection == WOBS_INTERCEPT &&
                         worldModel->getBall().getAbsVec().getMagnitude() < RECEIVER_NEAR_BALL);
    if (!onBall)
        return;
    const unsigned post = worldModel->getBody().getPostNum();
    if (post < sizeof(ATTENTION_BY_POST) / sizeof(ATTENTION_BY_POST[0]) && ATTENTION_BY_POST[post] != 0)
        form.sayDecisionForm.attentionNum = ATTENTION_BY_POST[post];
    *logger.mainLog << "RadarSystem::receiver setted" << std::endl;
}
