#ifndef WORLDMODEL_PLAYER_H
#define WORLDMODEL_PLAYER_H

#include "foundation/Vector.h"
#include "worldmodel/Object.h"
#include "worldmodel/PlayMode.h"
#include "worldmodel/PlayerModel.h"
#include "worldmodel/TeamId.h"

class Ball;
class Body;
class ConfigGroup;
class SExpression;

// The world model's record of one player on the field (teammate, opponent or unknown),
// kept current from see entries, teammates' reports and one-cycle motion estimates.
class Player : public Object
{
public:
    // Uniform numbers the server gives; anything else counts as no number.
    static constexpr unsigned int MAX_UNI_NUM = 11;
    // Players nearer than this (metres) get velocity estimates from consecutive sightings.
    static constexpr float NEAR_DISTANCE = 7.5f;

    explicit Player(PlayerModel model);
    Player(const Player&) = default;
    Player& operator=(const Player&) = default;
    ~Player() override = default;

    // Reads the server parameters every player shares, once, when they arrive.
    virtual void setServerParamVars(const ConfigGroup& serverParam);
    // Gives the player heterogeneous type `type` with that type's parameters. A type
    // without "kick_power_rate" (servers before protocol 14) takes the server's value, one
    // without "foul_detect_probability" takes the server's default 0.5.
    void setType(int type, const ConfigGroup& playerType);
    void setType(unsigned int newType) { type = newType; }

    bool isAlive() const;
    bool isValid() const { return validPosDeviation < VALID_POS_DEVIATION; }
    // True for the agent's own Body (and copies of it).
    bool isBody() const { return bodyFlag; }

    static unsigned int uniNumToPostNum(unsigned int uniNum) { return uniNum; }
    static unsigned int postNumToUniNum(unsigned int postNum) { return postNum; }
    void setUniNum(unsigned int number)
    {
        uniNum = number;
        postNum = uniNumToPostNum(number);
    }

    // Reads one see entry. `uniNum` 0 means no number (a number outside 1 to 11 counts as
    // none), `team` TI_UNKNOWN no team. The entry is checked whole first: a malformed one
    // returns false and leaves the player unchanged.
    bool parse(TeamId team, unsigned int uniNum, bool goalie, const SExpression& entry,
               unsigned int time);
    // Position, facing, velocity and stamina after the see that held this player's entry.
    void update(const Body& body, PlayMode playMode);
    // For a player not seen in this see: keeps its place relative to the agent.
    void virtualUpdate(const Body& body);
    // One cycle of motion with the assumed dash of a player seen running.
    void simulateByDynamics(const Body& body);
    // A teammate's report of position (metres) and velocity (speed, global direction).
    void updateByHear(float x, float y, float speed, float dir, const Body& body);
    // A teammate's radar report: the player at distance/direction from the ball.
    void updateByRadar(float dist, float dir, const Body& body, const Ball& ball);
    // Takes over the sighting of another record of the same player.
    void setByAnotherPlayer(const Player& other, const Body& body);
    // Whether the agent should have seen this player in its last see.
    bool canBodySee(const Vector& bodyPos, float halfViewAngle, float visibleDistance) const;
    // Reads a player of the coach's global view; false (player unchanged) when malformed.
    bool parseFullState(TeamId team, unsigned int uniNum, bool goalie, const SExpression& entry,
                        unsigned int time);

    // Velocity of a near player from two sightings in consecutive cycles.
    void executeAPVR(const Body& body);
    // Body direction of a player from a change of its observed velocity.
    void executeAPDR(const Body& body);

    bool isGoalie() const { return goalie; }
    bool isTackling() const { return tackling; }
    // The see time from which the tackle mark it shows now has been seen unbroken (a mark
    // stays while the tackler is frozen); the last see's time when the mark is new in it.
    unsigned int getTackleSeenSince() const { return tackleSeenSince; }
    // The see time this player was last seen with no tackle mark where the see would show one
    // (0: never, or not known for a player seen without its number).
    unsigned int getUnmarkedSeenTime() const { return unmarkedSeenTime; }
    bool isKicking() const { return kicking; }
    // The last sighting named the player's team: a see marks every such player that kicked,
    // tackles or lies, so no mark means none (a sighting without a team shows none).
    bool isMarkShown() const { return markShown; }
    bool isLying() const { return lying; }
    void setGoalie(bool value) { goalie = value; }
    void setTackling(bool value) { tackling = value; }
    void setTackleSeenSince(unsigned int time) { tackleSeenSince = time; }
    void setUnmarkedSeenTime(unsigned int time) { unmarkedSeenTime = time; }
    void setKicking(bool value) { kicking = value; }
    void setMarkShown(bool value) { markShown = value; }
    void setLying(bool value) { lying = value; }

    float getStamina() const { return stamina; }
    float getBodyDir() const { return bodyDir; }
    float getHeadDir() const { return headDir; }
    float getPointingDir() const { return pointingDir; }
    float getRelativeBodyDir() const { return relativeBodyDir; }
    float getRelativeHeadDir() const { return relativeHeadDir; }
    float getRelativePointingDir() const { return relativePointingDir; }
    void setBodyDir(float dir) { bodyDir = dir; }
    void setHeadDir(float dir) { headDir = dir; }
    void setPointingDir(float dir) { pointingDir = dir; }
    void setRelativeBodyDir(float dir) { relativeBodyDir = dir; }
    void setRelativeHeadDir(float dir) { relativeHeadDir = dir; }
    void setRelativePointingDir(float dir) { relativePointingDir = dir; }

    unsigned int getType() const { return type; }
    unsigned int getUniNum() const { return uniNum; }
    unsigned int getPostNum() const { return postNum; }
    TeamId getTeamId() const { return teamId; }
    PlayerModel getModel() const { return model; }
    void setTeamId(TeamId team) { teamId = team; }
    void setModel(PlayerModel newModel) { model = newModel; }
    unsigned int getLastVelTime() const { return lastVelTime; }
    const Vector& getLastVel() const { return lastVel; }
    unsigned int getDashExpires() const { return dashExpires; }

    float getStaminaIncMax() const { return staminaIncMax; }
    float getInertiaMoment() const { return inertiaMoment; }
    float getDashPowerRate() const { return dashPowerRate; }
    float getKickableMargin() const { return kickableMargin; }
    float getKickRand() const { return kickRand; }
    float getExtraStamina() const { return extraStamina; }
    float getEffortMax() const { return effortMax; }
    float getEffortMin() const { return effortMin; }
    float getKickPowerRate() const { return kickPowerRate; }
    float getFoulDetectProbability() const { return foulDetectProbability; }
    float getStaminaMax() const { return staminaMax; }
    float getEffortDecThr() const { return effortDecThr; }
    float getRecoverDecThr() const { return recoverDecThr; }
    // Share of a dash's power that a backward dash puts into motion.
    float getBackDashRate() const { return backDashRate; }
    float getMaxNeckAng() const { return maxNeckAng; }
    float getMinNeckAng() const { return minNeckAng; }
    float getMaxNeckMoment() const { return maxNeckMoment; }
    float getMinNeckMoment() const { return minNeckMoment; }
    float getCatchableAreaL() const { return catchableAreaL; }
    float getCatchableAreaW() const { return catchableAreaW; }
    // The type's stretch of the catch box's length (1 when the type carries none).
    float getCatchAreaLStretch() const { return catchAreaLStretch; }
    // Cycles after any catch command during which the server refuses another.
    int getCatchBanCycle() const { return catchBanCycle; }

protected:
    // A player is valid below this position deviation (metres); a fully identified one
    // stays alive below ALIVE_FULL_POS_DEVIATION.
    static constexpr float VALID_POS_DEVIATION = 8.0f;
    // A tackler stays frozen, and shows its mark, this many cycles (the server's tackle_cycles).
    static constexpr unsigned int TACKLE_MARK_CYCLES = 10;
    static constexpr float ALIVE_FULL_POS_DEVIATION = 15.0f;

    bool goalie = false;
    bool tackling = false;
    unsigned int tackleSeenSince = 0;
    unsigned int unmarkedSeenTime = 0;
    bool kicking = false;
    bool lying = false;
    bool markShown = false;
    float stamina = 0.0f;
    float bodyDir = 0.0f;             // global, degrees
    float headDir = 0.0f;             // global, degrees
    float pointingDir = 0.0f;         // global arm direction; NO_VALUE when not pointing
    float relativeBodyDir = 0.0f;     // relative to the agent's head; NO_VALUE when absent
    float relativeHeadDir = 0.0f;     // relative to the agent's head (the Body: its neck angle)
    float relativePointingDir = 0.0f; // relative to the agent's head; NO_VALUE when absent
    unsigned int type = 0;
    unsigned int uniNum = 0;          // 1 to 11; 0 when not known
    unsigned int postNum = 0;
    TeamId teamId = TI_TMM;
    PlayerModel model;
    unsigned int lastVelTime = 0;     // seeTime of the last sighting with an observed velocity
    Vector lastVel{0.0f, 0.0f};
    unsigned int dashExpires = 0;     // cycles the assumed dash still lasts

    // Player type parameters.
    float staminaIncMax = 0.0f;
    float inertiaMoment = 0.0f;
    float dashPowerRate = 0.0f;
    float kickableMargin = 0.0f;
    float kickRand = 0.0f;
    float extraStamina = 0.0f;
    float effortMax = 0.0f;
    float effortMin = 0.0f;
    float kickPowerRate = 0.0f;
    float foulDetectProbability = 0.0f;

    // Server parameters.
    float staminaMax = 0.0f;
    float effortDecThr = 0.0f;
    float recoverDecThr = 0.0f;
    float maxNeckAng = 0.0f;
    float minNeckAng = 0.0f;
    float maxNeckMoment = 0.0f;
    float minNeckMoment = 0.0f;
    float catchableAreaL = 0.0f;
    float catchableAreaW = 0.0f;
    float catchAreaLStretch = 1.0f;
    int catchBanCycle = 5;
    // The server's "back_dash_rate"; 1 when it does not send one.
    float backDashRate = 1.0f;

    // The agent's own record (set by Body).
    bool bodyFlag = false;
    // The server's "kick_power_rate", for types that do not carry their own.
    float serverKickPowerRate = 0.0f;
    bool serverKickPowerRateKnown = false;
};

#endif
