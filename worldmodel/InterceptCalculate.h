#ifndef WORLDMODEL_INTERCEPTCALCULATE_H
#define WORLDMODEL_INTERCEPTCALCULATE_H

#include <array>

#include "foundation/Vector.h"
#include "worldmodel/Ball.h"
#include "worldmodel/InterceptPlayer.h"
#include "worldmodel/PlayMode.h"

class Player;
class WorldModel;

// The intercept race: moves a ball on cycle by cycle and finds which players reach it
// first, in which cycle and where; set up once, it may be run for several balls.
class InterceptCalculate
{
public:
    // "None" for every slot and position of the results.
    static constexpr unsigned int NONE = 65278;
    // Room for runners: the agent, 11 + 11 identified and 20 + 20 half-identified players,
    // and two to spare.
    static constexpr unsigned int MAX_PLAYERS = 65;
    // Catchers recorded per run.
    static constexpr unsigned int MAX_CHECKED = 3;
    // The last run cycle.
    static constexpr unsigned int MAX_CYCLE = 96;

    InterceptCalculate() = default;

    // Opens a new race: no runners, the given kick cycles, kicker and blocked player
    // (either may be null), share cycles 2 and the per-team settings for the kick cycles.
    void startSession(unsigned int kickCycles, const Player* kickPlayer,
                      const Player* blockedPlayer);
    // The per-team settings for the current kick cycles.
    void initTeamsProps();

    void setKickCycles(unsigned int value) { kickCycles = value; }
    void setShareCycles(unsigned int value) { shareCycles = value; }
    void setKickerSeeBallDelay(unsigned int value) { kickerSeeBallDelay = value; }
    void setTmmSlowDashPower(float value) { tmmSlowDashPower = value; }
    void setTmmFastDashPower(float value) { tmmFastDashPower = value; }
    void setTmmDirectDashPower(float value) { tmmDirectDashPower = value; }
    void setTmmGoalieDirectDashPower(float value) { tmmGoalieDirectDashPower = value; }
    void setTmmSeeBallDelay(unsigned int value) { tmmSeeBallDelay = value; }
    void setTmmGoalieSeeBallDelay(unsigned int value) { tmmGoalieSeeBallDelay = value; }
    void setTmmPosDevRate(float value) { tmmPosDevRate = value; }
    void setOppSlowDashPower(float value) { oppSlowDashPower = value; }
    void setOppFastDashPower(float value) { oppFastDashPower = value; }
    void setOppDirectDashPower(float value) { oppDirectDashPower = value; }
    void setOppGoalieDirectDashPower(float value) { oppGoalieDirectDashPower = value; }
    void setOppSeeBallDelay(unsigned int value) { oppSeeBallDelay = value; }
    void setOppGoalieSeeBallDelay(unsigned int value) { oppGoalieSeeBallDelay = value; }
    void setOppPosDevRate(float value) { oppPosDevRate = value; }
    void setLogging(bool value) { logging = value; }
    void setBlockedBallVel(const Vector& velocity) { blockedBallVel = velocity; }

    // The ball to chase (all of it). Its size enters the runners' reach when they are
    // added, so it is set before them.
    void setVirtualBall(const Ball& ball) { virtualBall = ball; }
    // Adds one runner (the player must outlive the race). A player of unknown team that is
    // not the kicker is a broken invariant and stops the process. A runner beyond the room
    // of the race is refused and logged; the result says whether it was added.
    bool addPlayer(const Player& player, bool isKicker, bool isBlocked,
                   bool goalieCatchOnlyInArea);
    // Takes the world model's ball and adds the agent and every valid identified player.
    void updateByWorldModel(const WorldModel* worldModel, bool skipBody, bool skipTeammates,
                            bool skipOpponents);

    // Runs the race over the runners for the current ball; results until the next run.
    void run();

    // The steps of a run.
    void getReadyToRun();
    // One ball step: position plus velocity, then velocity times decay.
    void simulateVirtualBall();
    // The ball after the blocked player's touch: blockedBallVel and no decay.
    void setBlockedBall();
    void prepareSum() { finalizeIntercepts(); }
    void finalizeIntercepts();
    // The runner added last (null when there is none).
    InterceptPlayer* setLastInterPlayer()
    {
        return playersNum == 0 ? nullptr : &interPlayers[playersNum - 1];
    }

    bool existFastestPlayer() const { return fastestPlayerNum != NONE; }
    bool existFastestTmmPlayer() const { return fastestTmmPlayerNum != NONE; }
    bool existFastestOppPlayer() const { return fastestOppPlayerNum != NONE; }
    // The world model's player of that catcher; null when there is none.
    const Player* getFastestPlayer() const { return playerAt(fastestPlayerNum); }
    const Player* getFastestTmmPlayer() const { return playerAt(fastestTmmPlayerNum); }
    const Player* getFastestOppPlayer() const { return playerAt(fastestOppPlayerNum); }
    // That catcher's runner; null when there is none.
    const InterceptPlayer* getFastestInterPlayer() const { return runnerAt(fastestPlayerNum); }
    const InterceptPlayer* getFastestTmmInterPlayer() const { return runnerAt(fastestTmmPlayerNum); }
    const InterceptPlayer* getFastestOppInterPlayer() const { return runnerAt(fastestOppPlayerNum); }
    unsigned int getFastestPlayerNum() const { return fastestPlayerNum; }
    unsigned int getFastestTmmPlayerNum() const { return fastestTmmPlayerNum; }
    unsigned int getFastestOppPlayerNum() const { return fastestOppPlayerNum; }
    unsigned int getFastestCheckedPlayerNum() const { return fastestCheckedPlayerNum; }
    unsigned int getFastestTmmCheckedPlayerNum() const { return fastestTmmCheckedPlayerNum; }
    unsigned int getFastestOppCheckedPlayerNum() const { return fastestOppCheckedPlayerNum; }
    unsigned int getCheckedPlayersNum() const { return checkedPlayersNum; }
    // Catcher i in catch order; null for i not below getCheckedPlayersNum().
    const InterceptPlayer* getCheckedInterPlayer(unsigned int i) const
    {
        return i < checkedPlayersNum ? &interPlayers[checkedList[i]] : nullptr;
    }
    unsigned int getTmmCheckedPlayersNum() const;
    unsigned int getOppCheckedPlayersNum() const;
    // Position in the catcher list of the first catcher with the player's model, team and
    // uniform number; NONE when there is none.
    unsigned int getCheckedListNum(const Player& player) const;
    bool isFastestPlayer(const Player& player) const;
    // The opponent runner nearest to the first catcher's intercept point: its rating
    // (metres) and direction from the point (degrees); (0, 0) when an opponent is among
    // the catchers; (NONE, NONE) without opponent runners or without a catcher.
    void getNearestOppDistDirToFastest(float& dist, float& dir) const;
    // Opponent runners with x in the half-open interval between the lines.
    unsigned int getOppPlayersBetweenLines(float x1, float x2) const;
    // Opponent runners with x at most `x`.
    unsigned int getOppPlayersBeforeLine(float x) const;

    unsigned int getPlayersNum() const { return playersNum; }
    unsigned int getKickCycles() const { return kickCycles; }
    unsigned int getShareCycles() const { return shareCycles; }
    PlayMode getPlayMode() const { return playMode; }
    const Ball& getVirtualBall() const { return virtualBall; }
    const Player* getKickPlayer() const { return kickPlayer; }
    const Player* getBlockedPlayer() const { return blockedPlayer; }
    bool isLogging() const { return logging; }
    // Runner in slot i, null beyond the runners added.
    const InterceptPlayer* getInterPlayer(unsigned int i) const
    {
        return i < playersNum ? &interPlayers[i] : nullptr;
    }

    // Writes the catcher table to the main log.
    void logCheckedPlayers() const;

    float getTmmPosDevRate() const { return tmmPosDevRate; }
    float getOppPosDevRate() const { return oppPosDevRate; }
    float getTmmSlowDashPower() const { return tmmSlowDashPower; }
    float getTmmDirectDashPower() const { return tmmDirectDashPower; }
    float getOppSlowDashPower() const { return oppSlowDashPower; }
    float getOppDirectDashPower() const { return oppDirectDashPower; }
    unsigned int getTmmSeeBallDelay() const { return tmmSeeBallDelay; }

private:
    const Player* playerAt(unsigned int slot) const
    {
        return slot < playersNum ? interPlayers[slot].getPlayer() : nullptr;
    }
    const InterceptPlayer* runnerAt(unsigned int slot) const
    {
        return slot < playersNum ? &interPlayers[slot] : nullptr;
    }
    // Records a catcher; true when the run ends with it.
    bool appendCatcher(unsigned int slot, bool& shareOn, unsigned int& shareTimer);
    bool isOpponentRunner(unsigned int slot) const;

    bool logging = false;
    unsigned int kickCycles = 0;
    unsigned int playersNum = 0;
    unsigned int shareCycles = 2;
    Vector blockedBallVel{0.0f, 0.0f};
    std::array<InterceptPlayer, MAX_PLAYERS> interPlayers;
    const Player* kickPlayer = nullptr;
    const Player* blockedPlayer = nullptr;
    unsigned int kickerSeeBallDelay = 0;
    float tmmPosDevRate = 0.0f;
    float tmmSlowDashPower = 0.0f;
    float tmmFastDashPower = 0.0f;
    float tmmDirectDashPower = 0.0f;
    float tmmGoalieDirectDashPower = 0.0f;
    unsigned int tmmSeeBallDelay = 0;
    unsigned int tmmGoalieSeeBallDelay = 0;
    float oppPosDevRate = 0.0f;
    float oppSlowDashPower = 0.0f;
    float oppFastDashPower = 0.0f;
    float oppDirectDashPower = 0.0f;
    float oppGoalieDirectDashPower = 0.0f;
    unsigned int oppSeeBallDelay = 0;
    unsigned int oppGoalieSeeBallDelay = 0;
    Ball virtualBall;
    PlayMode playMode = PLAY_ON;
    unsigned int fastestPlayerNum = NONE;
    unsigned int fastestTmmPlayerNum = NONE;
    unsigned int fastestOppPlayerNum = NONE;
    unsigned int checkedPlayersNum = 0;
    unsigned int fastestCheckedPlayerNum = NONE;
    unsigned int fastestTmmCheckedPlayerNum = NONE;
    unsigned int fastestOppCheckedPlayerNum = NONE;
    unsigned int checkedList[MAX_CHECKED] = {NONE, NONE, NONE};
};

#endif
