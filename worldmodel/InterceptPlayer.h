#ifndef WORLDMODEL_INTERCEPTPLAYER_H
#define WORLDMODEL_INTERCEPTPLAYER_H

#include "foundation/Point.h"
#include "worldmodel/Player.h"

class Ball;

// One runner of an intercept race: how far a player can have run after each cycle,
// with and without first turning to the ball, and whether and when it reaches the ball.
class InterceptPlayer
{
public:
    // Entries of the reach tables: cycle 0 (now) up to cycle 99.
    static constexpr unsigned int TABLE_SIZE = 100;
    // A body direction that is not known.
    static constexpr float UNKNOWN_DIRECTION = 65278.0f;

    InterceptPlayer();

    // Takes the player as it is now (copy and pointer) and fills the reach tables. The
    // player counts as reacting after kickCycles + seeBallDelay cycles; initialDist (metres)
    // is its head start, negative for a handicap. Dash powers are server powers.
    void init(const Player& player, const Ball& ball, bool kicking, unsigned int kickCycles,
              unsigned int seeBallDelay, float slowDashPower, float fastDashPower,
              float directDashPower, float initialDist, bool blocked, bool goalieCatchOnlyInArea);

    // Before a run: not caught, back at entry 0.
    void getReadyToRun()
    {
        catchBall = false;
        curEntry = 0;
    }
    // One run cycle on: the next entry of the tables.
    void simulate()
    {
        if (curEntry + 1 < TABLE_SIZE)
            ++curEntry;
    }

    // Whether the player reaches the ball in the cycle of the current entry.
    bool checkCatchBall(const Ball& ball);
    bool checkCatchBall(const Point& ballPos);
    // After a catch: whether the ball comes within the turning reach once more.
    void checkForExtraCatch(const Ball& ball);
    void checkForExtraCatch(const Point& ballPos);
    // Records the catch in `cycle` at the ball's position.
    void finalizeIntercept(const Ball& ball, unsigned int cycle);
    void finalizeIntercept(const Point& ballPos, unsigned int cycle)
    {
        catchBall = true;
        interTime = cycle;
        interPoint = ballPos;
    }
    // The world model's player is within the kickable radius of the ball now.
    bool isBallKickable(const Ball& ball) const;
    bool isBallKickable(const Point& ballPos) const;

    bool isLogging() const { return logging; }
    bool isKicking() const { return kicking; }
    bool isBlocked() const { return blocked; }
    bool isCatchBall() const { return catchBall; }
    bool isExtraCatched() const { return extraCatched; }
    unsigned int getInterTime() const { return interTime; }
    const Point& getInterPoint() const { return interPoint; }
    // The world model's own player (not owned); null before init.
    const Player* getPlayer() const { return player; }
    // The player as it was when added: the start of the reach model.
    const Player& getPlayerCopy() const { return playerCopy; }
    float getKickableRadius() const { return kickableRadius; }
    unsigned int getSeeBallDelay() const { return seeBallDelay; }
    unsigned int getCurEntry() const { return curEntry; }
    // Distance covered, turning first, up to the current entry (metres).
    float getDashDist() const { return withTurnDist[curEntry]; }
    float getWithTurnDist(unsigned int entry) const { return withTurnDist[entry < TABLE_SIZE ? entry : TABLE_SIZE - 1]; }
    float getNoTurnDist(unsigned int entry) const { return noTurnDist[entry < TABLE_SIZE ? entry : TABLE_SIZE - 1]; }
    float getWithTurnVel(unsigned int entry) const { return withTurnVel[entry < TABLE_SIZE ? entry : TABLE_SIZE - 1]; }
    float getNoTurnVel(unsigned int entry) const { return noTurnVel[entry < TABLE_SIZE ? entry : TABLE_SIZE - 1]; }

    void setLogging(bool value) { logging = value; }
    void setKicking(bool value) { kicking = value; }
    void setCatchBall(bool value) { catchBall = value; }
    void setExtraCatched(bool value) { extraCatched = value; }
    void setKickableRadius(float radius) { kickableRadius = radius; }

private:
    // Distance from the copy's position to the ball (metres), as Point::getDistance.
    float distanceTo(const Point& ballPos) const;
    void logHeader(const char* tag) const;

    bool logging = false;
    bool kicking = false;
    bool blocked = false;
    float slowDashAccel = 0.0f;    // metres per cycle squared
    float fastDashAccel = 0.0f;
    float directDashAccel = 0.0f;
    float kickableRadius = 0.0f;   // metres
    unsigned int seeBallDelay = 0; // cycles
    Player playerCopy;
    const Player* player = nullptr;
    float withTurnVel[TABLE_SIZE] = {};  // metres per cycle, after the cycle's decay
    float noTurnVel[TABLE_SIZE] = {};
    float withTurnDist[TABLE_SIZE] = {}; // metres covered after i cycles
    float noTurnDist[TABLE_SIZE] = {};
    unsigned int curEntry = 0;
    bool catchBall = false;
    bool extraCatched = false;
    unsigned int interTime = 0;    // run cycle of the catch
    Point interPoint{0.0f, 0.0f};  // ball position at the catch
    // The copy's position and body direction, read in every catch test.
    float startX = 0.0f;
    float startY = 0.0f;
    float bodyDir = 0.0f;
};

#endif
