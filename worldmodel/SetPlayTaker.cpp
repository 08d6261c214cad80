#include "worldmodel/SetPlayTaker.h"

#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/Player.h"
#include "worldmodel/SituationJudge.h"
#include "worldmodel/WorldModel.h"

namespace
{
// A velocity change (metres per cycle) the see's quantized distance changes and the ball's
// noise do not make: a fixed part, a part per metre of the ball's distance, and a part of
// its speed.
constexpr float VEL_CHANGE_BASE = 0.5f;
constexpr float VEL_CHANGE_PER_METRE = 0.05f;
constexpr float VEL_CHANGE_PER_SPEED = 0.1f;
// A player this near the ball (metres), before or after its last step, can have kicked
// or tackled it: the server's tackle reach and a player's step.
constexpr float TOUCH_REACH = 2.5f;
// A prediction older than this (cycles since the ball was last seen) is not trusted.
constexpr unsigned int FRESH_SIGHTING = 2;

bool nearEither(const Player& player, const Vector& ballNow, const Vector& ballBefore, float reach)
{
    if (!player.isValid() || player.getPosDeviation() >= Object::UNKNOWN_POS_DEVIATION)
        return false;
    const Vector& pos = player.getPos();
    return pos.getDistanceTo(ballNow) <= reach || pos.getDistanceTo(ballBefore) <= reach;
}
} // namespace

bool SetPlayTaker::isOurSetPlay(PlayMode mode)
{
    switch (mode)
    {
    case KICK_OFF:
    case FREE_KICK:
    case KICK_IN:
    case GOAL_KICK:
    case CORNER_KICK:
    // Their faults give us a free kick.
    case OFFSIDE_OPP:
    case FREE_KICK_FAULT_OPP:
    case CATCH_FAULT_OPP:
    case BACK_PASS_OPP:
    case FOUL_CHARGE_OPP:
        return true;
    default:
        return false;
    }
}

void SetPlayTaker::afterStep(PlayMode stepMode, bool kicked, bool dashed)
{
    if (kicked && isOurSetPlay(stepMode))
    {
        taker = true;
        dashedSinceKick = false;
    }
    // With a kick and a dash reported together the dash is taken as the later one.
    if (dashed && taker)
        dashedSinceKick = true;
}

void SetPlayTaker::playModeChanged(PlayMode mode)
{
    // The server keeps the taker only through play-on after its kick.
    if (mode != PLAY_ON)
    {
        taker = false;
        dashedSinceKick = false;
    }
}

void SetPlayTaker::touchedByOther()
{
    taker = false;
    dashedSinceKick = false;
}

bool SetPlayTaker::isPlayedByOther(const WorldModel& worldModel, const Vector& predictedVel,
                                   unsigned int previousSeeTime)
{
    const Ball& ball = worldModel.getBall();
    const Body& body = worldModel.getBody();
    const unsigned int now = worldModel.getCurTime();
    if (ball.getSeeTime() != now || previousSeeTime + FRESH_SIGHTING < now || previousSeeTime >= now)
        return false;
    if (body.isKickCountChanged() || body.isTackleCountChanged() || ball.isCollision())
        return false;

    const float distance = body.getPos().getDistanceTo(ball.getPos());
    const float change = (ball.getVel() - predictedVel).getMagnitude();
    if (change <= VEL_CHANGE_BASE + VEL_CHANGE_PER_METRE * distance
                      + VEL_CHANGE_PER_SPEED * predictedVel.getMagnitude())
        return false;

    // The ball was touched before its last step: where it stood then.
    const float decay = ball.getDecay() > 0.0f ? ball.getDecay() : 1.0f;
    const Vector before = ball.getPos() - ball.getVel() / decay;
    const float reach = TOUCH_REACH + SituationJudge::SIGHT_ERROR_RATE * distance;
    for (int team = TI_TMM; team <= TI_OPP; ++team)
    {
        for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
        {
            const Player& player = worldModel.getFullPlayer(static_cast<TeamId>(team), i);
            if (!player.isBody() && nearEither(player, ball.getPos(), before, reach))
                return true;
        }
        for (unsigned int i = 0; i < WorldModel::HALF_PLAYERS_PER_TEAM; ++i)
            if (nearEither(worldModel.getHalfPlayer(static_cast<TeamId>(team), i), ball.getPos(), before, reach))
                return true;
    }
    return false;
}
