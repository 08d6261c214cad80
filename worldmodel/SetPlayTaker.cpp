#include "worldmodel/SetPlayTaker.h"

#include "worldmodel/BackPassJudge.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/Player.h"
#include "worldmodel/SituationJudge.h"
#include "worldmodel/WorldModel.h"

namespace
{
// A player this near the ball (metres), before or after its last step, can have kicked
// or tackled it: the server's tackle reach and a player's step.
constexpr float TOUCH_REACH = 2.5f;

// Whether the ball seen at `seen`, `distance` metres from the agent, lies farther from where it
// was carried to than both sightings' error and a kick's reach explain.
bool isAwayFromPrediction(const Vector& seen, const Vector& predicted, float distance)
{
    return seen.getDistanceTo(predicted) >
           SituationJudge::BALL_CLOSE_DISTANCE + 2.0f * SituationJudge::SIGHT_ERROR_RATE * distance;
}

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
    return ::isOurSetPlay(mode);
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

bool SetPlayTaker::isPlayedByOther(const WorldModel& worldModel, const Vector& predictedPos,
                                   const Vector& predictedVel, unsigned int previousSeeTime)
{
    const Ball& ball = worldModel.getBall();
    const Body& body = worldModel.getBody();
    const unsigned int now = worldModel.getCurTime();
    // The wide view sees every third cycle.
    if (ball.getSeeTime() != now || previousSeeTime + BackPassJudge::MAX_MOTION_GAP < now || previousSeeTime >= now)
        return false;
    if (body.isKickCountChanged() || body.isTackleCountChanged() || ball.isCollision())
        return false;

    const float distance = body.getPos().getDistanceTo(ball.getPos());
    if (ball.getVelSeeTime() == now ? !SituationJudge::isBallMotionChanged(predictedVel, ball.getVel(), distance)
                                    : !isAwayFromPrediction(ball.getPos(), predictedPos, distance))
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
