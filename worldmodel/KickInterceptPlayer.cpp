/*
 * Copies a runner's result by value, so it outlasts the race's next run; the player stays a
 * pointer.
 */
#include "worldmodel/KickInterceptPlayer.h"

#include "worldmodel/InterceptPlayer.h"

void KickInterceptPlayer::init(const InterceptPlayer& runner)
{
    extraCatched = runner.isExtraCatched();
    dashDist = runner.getDashDist();
    interTime = runner.getInterTime();
    player = runner.getPlayer();
    interPoint = runner.getInterPoint();
}
