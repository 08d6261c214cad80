#ifndef WORLDMODEL_KICKINTERCEPTCALCULATE_H
#define WORLDMODEL_KICKINTERCEPTCALCULATE_H

#include "protocol/KickCommand.h"
#include "worldmodel/Ball.h"
#include "worldmodel/KickInterceptPlayer.h"
#include "worldmodel/PlayMode.h"

class InterceptCalculate;
class Player;
class WorldModel;

// One trial kick and its outcome: the ball right after the kick and who would reach it,
// where and when, as an intercept race over the present players finds it.
class KickInterceptCalculate
{
public:
    // "None" for the positions among the saved catchers.
    static constexpr unsigned int NONE = 65278;
    static constexpr unsigned int MAX_CHECKED = 3;
    // Ratings of a trial that nobody reaches.
    static constexpr float NO_NEAREST_OPP_DIST = 65535.0f;
    static constexpr float NO_NEAREST_OPP_DIR = 180.0f;
    // A trial is only raced when the direction the ball travels was seen within this many
    // cycles.
    static constexpr float MAX_SEE_DELTA_CYCLE = 5.0f;
    // Weight of the neighbouring view part in that age.
    static constexpr float SEE_DELTA_WEIGHT = 0.2f;

    KickInterceptCalculate();
    virtual ~KickInterceptCalculate() = default;
    KickInterceptCalculate(const KickInterceptCalculate&) = default;
    KickInterceptCalculate& operator=(const KickInterceptCalculate&) = default;

    // Applies `kick` (copied) to the world model's ball and races the kicked ball with
    // `race`, whose runners are already added. Without a kick, or toward a direction not
    // seen for more than MAX_SEE_DELTA_CYCLE cycles, the trial only becomes invalid.
    void init(const WorldModel* worldModel, const KickCommand* kick, InterceptCalculate& race);
    // Copies the result of the race's last run.
    void saveResults(const InterceptCalculate& race);
    void setValid(bool value) { valid = value; }

    bool isValid() const { return valid; }
    bool existFastestPlayer() const { return fastestPlayerNum != NONE; }
    bool existFastestTmmPlayer() const { return fastestTmmPlayerNum != NONE; }
    bool existFastestOppPlayer() const { return fastestOppPlayerNum != NONE; }
    // The first catcher's player; null when there is none.
    const Player* getFastestPlayer() const;
    // The saved catchers; null when there is none.
    const KickInterceptPlayer* getFastestInterPlayer() const { return checkedAt(fastestPlayerNum); }
    const KickInterceptPlayer* getFastestTmmInterPlayer() const { return checkedAt(fastestTmmPlayerNum); }
    const KickInterceptPlayer* getFastestOppInterPlayer() const { return checkedAt(fastestOppPlayerNum); }
    unsigned int getFastestPlayerNum() const { return fastestPlayerNum; }
    unsigned int getFastestTmmPlayerNum() const { return fastestTmmPlayerNum; }
    unsigned int getFastestOppPlayerNum() const { return fastestOppPlayerNum; }
    unsigned int getCheckedPlayersNum() const { return checkedPlayersNum; }
    // Catcher i in catch order; null for i not below getCheckedPlayersNum().
    const KickInterceptPlayer* getCheckedInterPlayer(unsigned int i) const { return checkedAt(i); }
    unsigned int getTmmCheckedPlayersNum() const;
    unsigned int getOppCheckedPlayersNum() const;
    // Position of the saved catcher with the player's model, team and number; NONE if none.
    unsigned int getCheckedListNum(const Player& player) const;
    bool isFastestPlayer(const Player& player) const;
    unsigned int getPassedOppPlayers() const { return passedOppPlayers; }
    float getNearestOppToFastestDist() const { return nearestOppToFastestDist; }
    float getNearestOppToFastestDir() const { return nearestOppToFastestDir; }
    // The ball right after the kick.
    const Ball& getFirstBall() const { return firstBall; }
    // Position and velocity of the race's ball when the race ended.
    const Ball& getVirtualBall() const { return virtualBall; }
    PlayMode getPlayMode() const { return playMode; }
    // The trial's own copy of its kick; null before the first kick.
    const KickCommand* getKickCommand() const { return hasKickCommand ? &kickCommand : nullptr; }
    const Player* getKickPlayer() const { return kickPlayer; }

private:
    const KickInterceptPlayer* checkedAt(unsigned int i) const
    {
        return i < checkedPlayersNum ? &checkedInterPlayers[i] : nullptr;
    }

    unsigned int fastestPlayerNum = NONE;
    unsigned int fastestTmmPlayerNum = NONE;
    unsigned int fastestOppPlayerNum = NONE;
    unsigned int checkedPlayersNum = 0;
    Ball firstBall;
    Ball virtualBall;
    PlayMode playMode = PLAY_ON;
    KickInterceptPlayer checkedInterPlayers[MAX_CHECKED];
    const Player* kickPlayer = nullptr;
    bool valid = false;
    // Owned copy of the trial kick, held in place: a new kick overwrites it.
    KickCommand kickCommand;
    bool hasKickCommand = false;
    float nearestOppToFastestDist = NO_NEAREST_OPP_DIST; // metres
    float nearestOppToFastestDir = NO_NEAREST_OPP_DIR;   // degrees
    unsigned int passedOppPlayers = 0;
};

#endif
