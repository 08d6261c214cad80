/*
 * Plays one trial kick forward and keeps its outcome. init applies the kick to a copy of the world
 * model's ball and hands that ball to the race, which the other trials use too; saveResults then
 * copies the catchers out before the next trial reruns it. The queries read only these saved
 * catchers, so they answer for the last kick raced.
 */
#include "worldmodel/KickInterceptCalculate.h"

#include "worldmodel/Body.h"
#include "worldmodel/InterceptCalculate.h"
#include "worldmodel/Player.h"
#include "worldmodel/WorldModel.h"

KickInterceptCalculate::KickInterceptCalculate() : kickCommand(AT_KICK_CALCULATE, 0.0f, 0.0f)
{
}

void KickInterceptCalculate::init(const WorldModel* worldModel, const KickCommand* kick,
                                  InterceptCalculate& race)
{
    if (kick == nullptr)
    {
        valid = false;
        return;
    }
    kickCommand = *kick;
    hasKickCommand = true;

    const Body& body = worldModel->getBody();
    firstBall = worldModel->getBall();
    firstBall.simulateByAction(body, &kickCommand, false);
    // A kick into a direction not looked at lately may run into players nobody has seen.
    if (worldModel->getSeeDeltaCycle(firstBall.getVel().getDirection(), SEE_DELTA_WEIGHT) >
        MAX_SEE_DELTA_CYCLE)
    {
        // The catchers and ratings of an earlier kick stay in place here, while firstBall already
        // holds the new one, so check isValid before reading results.
        valid = false;
        return;
    }
    valid = true;
    race.setVirtualBall(firstBall);
    race.run();
    saveResults(race);

    // Reset first, because a ball that nobody reaches skips the block below and would otherwise
    // keep the previous kick's ratings.
    passedOppPlayers = 0;
    nearestOppToFastestDist = NO_NEAREST_OPP_DIST;
    nearestOppToFastestDir = NO_NEAREST_OPP_DIR;
    if (race.existFastestPlayer())
    {
        const float kickX = firstBall.getPos().getX();
        const float catchX = race.getFastestInterPlayer()->getInterPoint().x;
        // Only a catch at larger x than the kick counts passed opponents: from x 10 to 25 they are
        // counted, from 10 to 5 the count stays 0.
        if (catchX > kickX)
            passedOppPlayers = race.getOppPlayersBetweenLines(kickX, catchX);
        race.getNearestOppDistDirToFastest(nearestOppToFastestDist, nearestOppToFastestDir);
    }
}

void KickInterceptCalculate::saveResults(const InterceptCalculate& race)
{
    const Ball& ball = race.getVirtualBall();
    virtualBall.setPos() = ball.getPos();
    virtualBall.setVel() = ball.getVel();
    playMode = race.getPlayMode();
    checkedPlayersNum = race.getCheckedPlayersNum();
    // The array holds MAX_CHECKED entries: of 5 catchers the first 3 are saved, and checkedAt
    // gives null for positions from 3 on.
    if (checkedPlayersNum > MAX_CHECKED)
        checkedPlayersNum = MAX_CHECKED;
    fastestPlayerNum = race.getFastestCheckedPlayerNum();
    fastestTmmPlayerNum = race.getFastestTmmCheckedPlayerNum();
    fastestOppPlayerNum = race.getFastestOppCheckedPlayerNum();
    kickPlayer = race.getKickPlayer();
    for (unsigned int i = 0; i < checkedPlayersNum; ++i)
        checkedInterPlayers[i].init(*race.getCheckedInterPlayer(i));
}

const Player* KickInterceptCalculate::getFastestPlayer() const
{
    const KickInterceptPlayer* fastest = getFastestInterPlayer();
    return fastest != nullptr ? fastest->getPlayer() : nullptr;
}

unsigned int KickInterceptCalculate::getTmmCheckedPlayersNum() const
{
    unsigned int count = 0;
    for (unsigned int i = 0; i < checkedPlayersNum; ++i)
    {
        const Player* player = checkedInterPlayers[i].getPlayer();
        if (player != nullptr && player->getTeamId() == TI_TMM)
            ++count;
    }
    return count;
}

unsigned int KickInterceptCalculate::getOppCheckedPlayersNum() const
{
    unsigned int count = 0;
    for (unsigned int i = 0; i < checkedPlayersNum; ++i)
    {
        const Player* player = checkedInterPlayers[i].getPlayer();
        if (player != nullptr && player->getTeamId() == TI_OPP)
            ++count;
    }
    return count;
}

unsigned int KickInterceptCalculate::getCheckedListNum(const Player& player) const
{
    for (unsigned int i = 0; i < checkedPlayersNum; ++i)
    {
        const Player* catcher = checkedInterPlayers[i].getPlayer();
        // Compares identity, not addresses, so a Player object from another world model copy
        // matches too.
        if (catcher != nullptr && catcher->getModel() == player.getModel() &&
            catcher->getTeamId() == player.getTeamId() &&
            catcher->getUniNum() == player.getUniNum())
            return i;
    }
    return NONE;
}

bool KickInterceptCalculate::isFastestPlayer(const Player& player) const
{
    // Catchers are saved in catch order, so the fastest has position 0; an unsaved player gives
    // NONE, which differs from 0.
    return checkedPlayersNum > 0 && getCheckedListNum(player) == 0;
}
