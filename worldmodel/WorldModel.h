#ifndef WORLDMODEL_WORLDMODEL_H
#define WORLDMODEL_WORLDMODEL_H

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ConfigGroup.h"
#include "foundation/Line.h"
#include "foundation/Point.h"
#include "foundation/Vector.h"
#include "worldmodel/BackPassJudge.h"
#include "worldmodel/BallStatus.h"
#include "worldmodel/FieldData.h"
#include "worldmodel/InterceptCalculate.h"
#include "worldmodel/KickCalculate.h"
#include "worldmodel/PlayMode.h"
#include "worldmodel/Predictor.h"
#include "worldmodel/SetPlayTaker.h"
#include "worldmodel/Side.h"
#include "worldmodel/TeamId.h"
#include "worldmodel/TeammateSayHandler.h"
#include "worldmodel/VirtualPlayMode.h"

class Ball;
class Body;
class Command;
class FieldFlag;
class FieldGoal;
class FieldLine;
class Object;
class Player;
class SExpression;
class Timer;

// The player's whole picture of the match: it owns every seen object, the play mode and
// clocks, the server's parameters and player types, and is fed every server message.
class WorldModel
{
public:
    // Table sizes: landmarks of the field, player records at each level of identification.
    static constexpr unsigned int FLAG_COUNT = 53;
    static constexpr unsigned int GOAL_COUNT = 2;
    static constexpr unsigned int LINE_COUNT = 4;
    static constexpr unsigned int TEAM_SIZE = 11;
    static constexpr unsigned int HALF_PLAYERS_PER_TEAM = 20;
    static constexpr unsigned int QUARTER_PLAYER_COUNT = 30;
    // The view parts: nine directions 40 degrees apart; a count of 50 means 50 or more.
    static constexpr unsigned int VIEW_PART_COUNT = 9;
    static constexpr unsigned int VIEW_PART_CYCLE_MAX = 50;
    // Accepted range of "player_types" from the server.
    static constexpr int MAX_PLAYER_TYPES = 64;
    // The server's "pen_max_goalie_dist_x" when it names none (metres).
    static constexpr float DEFAULT_PEN_MAX_GOALIE_DIST_X = 14.0f;
    // The server's "pen_dist_x" when it names none: the penalty spot's distance from the
    // goal line in a shoot-out (metres).
    static constexpr float DEFAULT_PEN_DIST_X = 42.5f;

    // Creates every owned object; the timer is a VirtualTimer when the configuration value
    // "OfflinePlayer" of group "Server" of "Agent" is true, else an OnlineTimer. Also reads
    // "TeamName" of group "Public" once, to tell teammates in see messages.
    WorldModel();
    virtual ~WorldModel();
    // A snapshot of `other` for reading (the coach's history): every owned object cloned,
    // the by-value members copied, the body in its player slot as in `other`. A copy is
    // never fed server messages; its calculators carry nothing that names `other`'s players.
    WorldModel(const WorldModel& other);
    WorldModel& operator=(const WorldModel&) = delete;

    // --- Parameter messages (before the first cycle). Each returns false, leaving the
    // model as it was, when the message is malformed or out of range. ---

    // "server_param": every (name value) pair into the server group, then the ball and
    // every player slot read their parameters from it.
    bool initServerParam(const SExpression& message);
    // "player_param": every pair into the player group; "player_types" (1 to 64) empty
    // type groups replace the types read before.
    virtual bool initPlayerParam(const SExpression& message);
    // "player_type": the pairs after (id N) into type N's group; type 0 resets every player.
    virtual bool initPlayerType(const SExpression& message);

    // --- See processing. ---

    // Reads one see message into the objects' see values. False when the message has no
    // time or an entry could not be read (the other entries are still read).
    virtual bool parseSee(const SExpression& message);
    // One entry each; false when the entry was malformed and ignored.
    virtual bool parseFlag(const SExpression& entry);
    virtual bool parseGoal(const SExpression& entry);
    virtual bool parseLine(const SExpression& entry);
    virtual bool parseBall(const SExpression& entry);
    virtual bool parsePlayer(const SExpression& entry);

    // --- Hear processing. ---

    // One hear message: referee, own coach, the agent's own say or a player's. False when
    // the message is malformed or its referee text unknown.
    virtual bool parseHear(const SExpression& message);
    // Translates the referee text (element 3 of the hear message) into the play modes.
    virtual bool parseRefereeHear(const SExpression& message);
    // Reads the own coach's content list: the opponents' player types "(T ddddddddddd)".
    virtual bool parseTeammateCoachHear(const SExpression& content);
    // The say-message handlers: the agent's own message and a teammate's (TeammateSayHandler;
    // `direction`, where the voice came from, is not used). A teammate's pass or clear, said
    // as it kicks, counts as another player's touch for the set-play taker and sets the
    // back-pass flag.
    virtual void selfHear(const std::string& message);
    virtual void teammateHear(float direction, unsigned int sender, const std::string& message);
    // At a shoot-out's "penalty_setup": the ball still on the penalty spot, "pen_dist_x" in
    // front of the goal the shoot-out is held at, in the frame the field has now.
    void layBallOnPenaltySpot();

    // --- Per sense_body bookkeeping. ---

    // Clears the per-cycle heard values (and, with the calculators, the kick calculation).
    virtual void updateAfterSenseBody();
    // Writes the object table to the main log.
    virtual void logObjects();

    // --- Messages that are not virtual. ---

    // "change_player_type U T": our player U gets type T. The two-element form (an
    // opponent changed type) is well formed and ignored.
    bool parseChangePlayerType(const SExpression& message);
    // Our side of the field, from the server's init reply.
    void setFieldSide(Side side);
    // Puts the body into our full-player slot of its uniform number (1 to 11), once.
    bool replaceBodyInPlayersList(unsigned int uniNum);

    // One cycle of prediction for every object but the body, at sense_body. `bodyCopy`
    // serves the ball's action; `command` is the last body command, null when lost.
    void simulateObjects(const Body& bodyCopy, const Command* command);
    // The body command `sent` as the server executed it in the step this sense_body ends:
    // `sent`, or null for a dash of a step that began before the kick-off.
    const Command* executedBodyCommand(const Command* sent) const;
    void updateSeeDeltaCyclesAfterSenseBody();
    void updatePlayModeRemainCycleAfterSenseBody();

    // --- See steps in the runtime's order: resetObjects, parseSee, updateObjects,
    // updateSeeDeltaCyclesAfterSee. ---
    void resetObjects();
    void updateObjects();
    void completeUpdateObjects();
    // Treatment of an object that was not seen although it might have been.
    void putOutOfVisibleDistance(Object& object);
    void putOutOfVisibleAngle(Object& object);
    void changePosDevBySee(Object& object);
    void updateSeeDeltaCyclesAfterSee();
    // How fully view part `part` (0 to 8) is covered by a view cone of half width
    // `halfViewAngle` degrees looking at `direction`; 0 to 1.
    float getSeeViewPartValue(unsigned int part, float direction, float halfViewAngle) const;
    // Cycles since `direction` was last seen, interpolated towards the neighbouring part
    // with weight `weight` (0 to 1).
    float getSeeDeltaCycle(float direction, float weight) const;

    // --- Calculators. ---
    // Reruns the race of who reaches the ball (every known player, the ball rolling on)
    // and logs its catchers; after each see, sense_body and handled hear message.
    void updateCurInterCalculate();
    // Recomputes the trial kicks; when the body command is decided with the ball kickable.
    void updateCurKickCalculate();
    const InterceptCalculate& getCurInterCalculate() const { return curInterCalculate; }
    const KickCalculate& getCurKickCalculate() const { return curKickCalculate; }
    const Predictor& getPredictor() const { return predictor; }

    // --- Kick model and reach tests. Reach is the agent's own kickable distance and
    // catching area, also for other players; the forms with a ball test that ball. ---
    double getKickRand(double power) const;
    double getKickEffPower(double power) const;
    double getBodyMaxKickAccle() const;
    bool isBallKickable() const;
    bool isBallKickable(const Ball& ball) const;
    bool isBallCatchable() const;
    bool isBallCatchable(const Ball& ball) const;
    bool isBallInTmmKickable() const;
    bool isBallInTmmKickable(const Ball& ball) const;
    bool isBallInTmmCatchable() const;
    bool isBallInTmmCatchable(const Ball& ball) const;
    bool isBallInOppKickable() const;
    bool isBallInOppKickable(const Ball& ball) const;

    // --- Ball status, marking and back pass. ---
    // Who can kick the ball or reaches it first, from the kick tests and the current race.
    void updateBallStatus();
    // Records the opponents near the agent and rebuilds the markers; after each see.
    void updateMarkingPlayers();
    // Whether our side played the ball last as far as the agent knows: at each sense_body
    // (their restart, the agent's own kick)...
    void setBackPass();
    // ... and after each see in which the ball was seen (who was at it when its motion
    // changed), with the ball's velocity the model held before that see; a teammate's pass
    // or clear heard sets it too.
    void setBackPassAfterSee(const Vector& velocityBefore);
    // ... and after each see without the ball (who was seen kicking by where it is held).
    void setBackPassAfterSeeWithoutBall();
    // The player in possession of the ball, or null.
    const Player* getBallOwner() const;
    // Having taken our set play and dashed since, the agent may not play the ball until
    // another player has touched it (the server's free-kick fault).
    bool isSecondTouchBanned() const { return setPlayTaker.isSecondTouchBanned(); }

    // --- Small operations. ---
    // 1 in PENALTY_ONFIELD, 2 in PENALTY_ONFIELD_OPP, else 0.
    int checkPlayModeForPenalty() const;
    // Cycles (own clock) since the last "play_on".
    unsigned int getPlayOnPastCycles() const { return curTime - playOnStartTime; }
    void resetHearedVarsBeforeHear();
    void resetHearedVarsAfterSenseBody();
    void initViewPartDirs();
    void resetSeeDeltaCycles();

    // --- Nearest-player queries over the full tables (valid players; ties go to the
    // lower uniform number). ---
    // The nearest teammate (the body too, once in its slot); the body when none is valid.
    const Player* getNearestTmmToPoint(const Point& point) const;
    const Player* getNearestTmmToBall() const;
    // The nearest opponent; null when none is valid.
    const Player* getNearestOppToPoint(const Point& point) const;
    const Player* getNearestOppToBall() const;
    // The nearest teammate whose number's character is in `in` and not in `out`; or null.
    const Player* getNearestTmmToPointFromList(const Point& point, const std::string& in,
                                               const std::string& out) const;
    // The opponent nearest to the line among those between its two points; or null.
    const Player* getNearestOppToLine(const Line& line) const;
    // Opponents (full, then half table) with x at most `x`; a goalkeeper counts 3.
    int getOppPlayersBeforeLine(float x) const;
    int getOppPlayersBetweenLines(float x1, float x2) const;
    // Metres by which the point lies outside the field rectangle; 0 inside.
    static float getOutDistance(const Point& point);
    float getBallOutDistance() const;
    static bool isPlayerInOppShootArea(const Player& player);
    static bool isPlayerInOurShootArea(const Player& player);
    static bool isPlayerInOppField(const Player& player);
    static bool isPlayerInOurField(const Player& player);
    static bool isBallInField(const Ball& ball);
    bool isBallInField() const;

    // --- Copy. ---
    // Makes this world model a copy of `other`, as the copy constructor does. `deleteOld`:
    // this one owns objects already (a copy being reused), which are released first.
    // Copying a world model onto itself changes nothing.
    void copyFrom(const WorldModel& other, bool deleteOld);

    // --- Offside and defense lines (TeamLines): valid players only, full table first. ---
    const Player* getOppGoalie() const;
    const Player* getTmmGoalie() const;
    // x of our last defensive line (and the ball's when `withBall`), never above 0.
    float getTmmOffsideLine(bool withBall) const;
    // x of the opponents' offside line (and the ball's when `withBall`); 52.5 in our kick-in.
    float getOppOffsideLine(bool withBall) const;
    // x of their rearmost field player near the ball; -65535 when none.
    float getOppLocalOffLine() const;
    // x of our rearmost of numbers 1, 2, 3, 4, 5 and 8; -52.5 when none is valid.
    float getTmmDefenseLine() const;
    // Their field players with the largest and the smallest y ((0, -100) and (0, 100) when
    // none), and their mean position ((0, 0) when none).
    Point getOppDefenseYMax() const;
    Point getOppDefenseYMin() const;
    Point getOppDefenseMedium() const;

    // --- Security, shot and widest-angle queries (SecurityJudge). ---
    // Whether `ball` will end in or at our goal (the goalkeeper asks).
    bool isOppBallShooted(const Ball& ball) const;
    // The same for the goal line from `lowerY` - 1 to `upperY` + 1; on true `where` is the
    // crossing point.
    bool isOppBallShootedToTir(const Ball& ball, float upperY, float lowerY, Point& where) const;
    float getSecurityStatus(const Player& player, float a, float b) const;
    float getPathSecurityStatus(const Player& player, Point target, float weight) const;
    // Direction (degrees) through the widest opponent-free gap of the sector; 1000 when no
    // opponent is nearer than `maxDist`.
    float getDirectionOfWidestAngle(Point origin, float lowDir, float highDir, float* gapAngle,
                                    double maxDist) const;

    // --- Accessors. ---
    bool isSeeSynch() const { return seeSynch; }
    bool isBodyReplaced() const { return bodyReplaced; }
    void setBodyReplaced(bool replaced) { bodyReplaced = replaced; }
    unsigned int getFlagsNum() const { return flagsNum; }
    unsigned int getGoalsNum() const { return goalsNum; }
    unsigned int getLinesNum() const { return linesNum; }
    void setFlagsNum(unsigned int count);
    void setGoalsNum(unsigned int count);
    void setLinesNum(unsigned int count);
    unsigned int getSeeCycle() const { return seeCycle; }
    void setSeeCycle(unsigned int cycle) { seeCycle = cycle; }
    unsigned int getCurCycle() const { return curCycle; }
    void setCurCycle(unsigned int cycle) { curCycle = cycle; }
    unsigned int getCurTime() const { return curTime; }
    void setCurTime(unsigned int time) { curTime = time; }
    unsigned int getRefereeHearTime() const { return refereeHearTime; }
    const std::set<unsigned int>& getMarkers() const { return markers; }
    Side getFieldSide() const { return fieldSide; }
    PlayMode getPlayMode() const { return playMode; }
    VirtualPlayMode getVirtualPlayMode() const { return virtualPlayMode; }
    void setVirtualPlayMode(VirtualPlayMode mode) { virtualPlayMode = mode; }
    float getViewPartDir(unsigned int i) const;
    unsigned int getViewPartCycle(unsigned int i) const;
    unsigned int getFreeKickAdvicerSayNumber() const { return freeKickAdvicerSayNumber; }
    unsigned int getFreeKickAdvicerSayCycle() const { return freeKickAdvicerSayCycle; }
    const Timer& getTimer() const { return *timer; }
    Timer& setTimer() { return *timer; }
    unsigned int getPlayModeRemainCycle() const { return playModeRemainCycle; }
    // Cycles a set play may wait before the server drops the ball ("drop_ball_time"); 0 when
    // it never does.
    unsigned int getDropBallTime() const { return dropBallTime; }
    // How far (metres) from its goal line the goalkeeper may stand in a penalty shoot-out
    // before the kick ("pen_max_goalie_dist_x").
    float getPenMaxGoalieDistX() const { return penMaxGoalieDistX; }
    // Whether a penalty shoot-out is on: "penalty_onfield_l" or "_r" has been heard.
    bool isShootOut() const { return shootOutGoal != 0; }
    // `cycles` of a set play, cut to the server's drop time when that is shorter.
    unsigned int boundBySetPlayDrop(unsigned int cycles) const
    {
        return dropBallTime > 0 && dropBallTime < cycles ? dropBallTime : cycles;
    }
    // Whether the server drops the ball in the current play mode after `getDropBallTime`
    // cycles: a kick-off, free kick, kick-in, goal kick or corner kick of either side, and a
    // drop time named.
    bool isSetPlayDropped() const;
    // In a set play the server drops, the cycles since the referee's last call; 0 in any
    // other play mode and when the server never drops the ball.
    unsigned int getDroppedSetPlayCycles() const;
    const ConfigGroup& getServerParam() const { return *serverParam; }
    const ConfigGroup& getPlayerParam() const { return *playerParam; }
    // Number of player-type groups ("player_types"); 0 before "player_param".
    unsigned int getPlayerTypesNum() const { return static_cast<unsigned int>(playerTypes->groups.size()); }
    // Type i's parameters; i must be below getPlayerTypesNum().
    const ConfigGroup& getPlayerType(unsigned int i) const;
    // Whether type i's own "player_type" message has arrived (its group is empty before).
    bool isPlayerTypeReceived(unsigned int i) const
    {
        return i < playerTypes->received.size() && playerTypes->received[i];
    }
    const FieldData& getFieldData() const { return fieldData; }
    FieldData& setFieldData() { return fieldData; }
    const Ball& getBall() const { return *ball; }
    Ball& setBall() { return *ball; }
    const Body& getBody() const { return *body; }
    Body& setBody() { return *body; }
    // Uniform number i + 1 (i 0 to 10) of team `team` (TI_TMM or TI_OPP).
    const Player& getFullPlayer(TeamId team, unsigned int i) const;
    Player& setFullPlayer(TeamId team, unsigned int i);
    // Half-player slot i (0 to 19) of team `team` (TI_TMM or TI_OPP).
    const Player& getHalfPlayer(TeamId team, unsigned int i) const;
    Player& setHalfPlayer(TeamId team, unsigned int i);
    // The routine reports heard from our player numbered i + 1 (i 0 to 10).
    const BackPassJudge::RoutineRun& getRoutineRun(unsigned int i) const { return routineRuns.at(i); }
    // Quarter-player slot i (0 to 29).
    const Player& getQuarterPlayer(unsigned int i) const;
    Player& setQuarterPlayer(unsigned int i);
    // The landmarks of the current see message, in the order seen (i below the count).
    const FieldFlag& getFieldFlag(unsigned int i) const;
    const FieldGoal& getFieldGoal(unsigned int i) const;
    const FieldLine& getFieldLine(unsigned int i) const;
    BallStatus getBallStatus() const { return ballStatus; }
    char getHearedHeader() const { return hearedHeader; }
    unsigned int getHearedSender() const { return hearedSender; }
    unsigned int getHearedInterceptNum() const { return hearedInterceptNum; }
    int getHearedPlanStatus() const { return hearedPlanStatus; }
    unsigned int getPlanStatusSender() const { return planStatusSender; }
    unsigned int getHearedSuggestPassNum() const { return hearedSuggestPassNum; }
    unsigned int getHearedSuggestPassTime() const { return hearedSuggestPassTime; }
    float getHearedSuggestPassDir() const { return hearedSuggestPassDir; }
    float getHearedSuggestPassSpeed() const { return hearedSuggestPassSpeed; }
    float getHearedSuggestPassWeight() const { return hearedSuggestPassWeight; }
    const std::string& getHearedPlanInfo() const { return hearedPlanInfo; }
    unsigned int getHearedPlanTime() const { return hearedPlanTime; }
    unsigned int getHearedPlanSender() const { return hearedPlanSender; }
    bool isBackPass() const { return backPass; }
    // The point of the last heard through pass; null when there is none.
    const Vector* getHeardThroughPassPos() const
    {
        return heardThroughPassPos ? &*heardThroughPassPos : nullptr;
    }
    // Sets the heard through-pass point, replacing the previous one.
    void setHeardThroughPassPos(double x, double y);

protected:
    // The teammate say handlers write the heard values and the objects they report.
    friend class TeammateSayHandler;

    // Opponent positions near the agent (oldest first) and the cycle last recorded.
    using PosHistory = std::pair<std::vector<Vector>, unsigned int>;

    // The full-player slot of team `team` (0 or 1) and index i (0 to 10), unchecked
    // against the tables' invariants (the body when it sits there).
    Player& fullPlayer(int team, unsigned int i) const { return *fullPlayers[team][i]; }
    Player& halfPlayer(int team, unsigned int i) const { return *halfPlayers[team][i]; }
    Player& quarterPlayer(unsigned int i) const { return *quarterPlayers[i]; }
    // Our full-player slot that is the agent's own uniform number (never simulated or
    // merged as another player).
    bool isOwnSlot(unsigned int index) const;
    // Two records describe the same player: distance at most their deviations plus 1 m.
    static bool overlap(const Player& a, const Player& b);
    // Merges `from` into `into` (into takes over its sighting) and kills `from`.
    void mergePlayer(Player& from, Player& into);
    // Pushes an unseen player out of view: distance, angle within `angleRange` metres,
    // then the deviation.
    void putOutUnseenPlayer(Player& player, float angleRange);
    // From a goal to the kick-off the server holds the ball still: no velocity then.
    void holdBallAfterGoal();
    // Writes "ball" or "player <team> <number>" for the push-out log lines.
    void logObjectName(const Object& object) const;
    // The steps of copyFrom: release what this one owns, copy the by-value members, clone
    // the owned objects of `other`.
    void releaseOwnedObjects();
    void copyValueMembers(const WorldModel& other);
    void cloneOwnedObjects(const WorldModel& other);

    bool seeSynch = false;
    // Applies the say messages heard (it keeps only reusable buffers).
    TeammateSayHandler sayHandler;
    std::optional<Vector> heardThroughPassPos;
    std::unique_ptr<Timer> timer;
    // The player types, and whether the "player_type" message of each type id has arrived.
    struct PlayerTypes
    {
        std::vector<ConfigGroup> groups;
        std::vector<bool> received;
    };
    // The values of the parameter messages; never null. A message replaces its group
    // rather than changing it (a copy taken before keeps the old values), so the copies
    // of this world model (the coach's history saves one every cycle) share them.
    std::shared_ptr<const ConfigGroup> serverParam = std::make_shared<const ConfigGroup>();
    std::shared_ptr<const ConfigGroup> playerParam = std::make_shared<const ConfigGroup>();
    std::shared_ptr<const PlayerTypes> playerTypes = std::make_shared<const PlayerTypes>();
    FieldData fieldData;
    // The trial kicks of the cycle (owned), the race of the latest message, and the
    // predictor over this world model.
    KickCalculate curKickCalculate;
    InterceptCalculate curInterCalculate;
    Predictor predictor{nullptr};
    std::map<unsigned int, PosHistory> oppPosHistories;
    std::vector<Vector> bodyPosHistory;
    std::set<unsigned int> markers;
    unsigned int seeCycle = 0;
    unsigned int curCycle = 0;
    unsigned int curTime = 0;
    unsigned int refereeHearTime = 0;
    unsigned int playModeRemainCycle = 0;
    unsigned int dropBallTime = 0; // cycles; 0: the server never drops the ball
    float penMaxGoalieDistX = DEFAULT_PEN_MAX_GOALIE_DIST_X; // metres
    float penDistX = DEFAULT_PEN_DIST_X;                     // metres
    // The goal the shoot-out is held at, 'l' or 'r' as the referee names it; 0 before one.
    char shootOutGoal = 0;
    unsigned int playOnStartTime = 0;
    Side fieldSide = SIDE_LEFT;
    PlayMode playMode = BEFORE_KICK_OFF;
    // The play mode at the last sense_body: the one the next step's commands run in.
    PlayMode senseBodyPlayMode = BEFORE_KICK_OFF;
    VirtualPlayMode virtualPlayMode = NO_VIRTUAL_PLAY_MODE;
    bool bodyReplaced = false;
    std::array<float, VIEW_PART_COUNT> viewPartDir{};          // degrees
    std::array<unsigned int, VIEW_PART_COUNT> viewPartCycle{}; // cycles, at most 50
    unsigned int freeKickAdvicerSayCycle = 0;
    unsigned int freeKickAdvicerSayNumber = 0;
    BallStatus ballStatus = BS_NONE;
    float hearedSuggestPassDir = 0.0f;
    float hearedSuggestPassSpeed = 0.0f;
    float hearedSuggestPassWeight = 0.0f;
    unsigned int hearedSuggestPassNum = 0;
    unsigned int hearedPlanTime = 0;
    unsigned int hearedPlanSender = 0;
    std::string hearedPlanInfo;
    char hearedHeader = 0;
    // The last pass report heard came with the sender's tackle.
    bool hearedTackle = false;
    unsigned int hearedSender = 0;
    unsigned int planStatusSender = 0;
    int hearedPlanStatus = 0;
    unsigned int hearedInterceptNum = 0;
    unsigned int hearedSuggestPassTime = 0;
    // Landmark pools (owned); the views are the same objects as plain pointers, in the
    // form the body's localisation reads.
    std::array<std::unique_ptr<FieldFlag>, FLAG_COUNT> fieldFlags;
    std::array<std::unique_ptr<FieldGoal>, GOAL_COUNT> fieldGoals;
    std::array<std::unique_ptr<FieldLine>, LINE_COUNT> fieldLines;
    std::array<FieldFlag*, FLAG_COUNT> flagView{};
    std::array<FieldGoal*, GOAL_COUNT> goalView{};
    std::array<FieldLine*, LINE_COUNT> lineView{};
    std::unique_ptr<Ball> ball;
    // Owns the body until it moves into its full-player slot; `body` always points at it.
    std::unique_ptr<Body> bodyOwner;
    Body* body = nullptr;
    // Owned player records by team (TI_TMM, TI_OPP); our slot of the agent's uniform
    // number owns the body once it is placed there.
    std::array<std::array<std::unique_ptr<Player>, TEAM_SIZE>, 2> fullPlayers;
    std::array<std::array<std::unique_ptr<Player>, HALF_PLAYERS_PER_TEAM>, 2> halfPlayers;
    std::array<std::unique_ptr<Player>, QUARTER_PLAYER_COUNT> quarterPlayers;
    unsigned int flagsNum = 0;
    unsigned int goalsNum = 0;
    unsigned int linesNum = 0;
    bool backPass = false;
    // The agent as the taker of our set play, and the ball as the see before this one left
    // it (place and velocity carried on to now, metres and metres per cycle; time of that
    // sighting).
    SetPlayTaker setPlayTaker;
    Vector ballPosBeforeSee{0.0f, 0.0f};
    Vector ballVelBeforeSee{0.0f, 0.0f};
    unsigned int ballSeeTimeBeforeSee = 0;
    unsigned int ballVelSeenTime = 0; // world-model time the ball's velocity was last seen (0: never)
    Vector ballVelSeen{0.0f, 0.0f};   // the velocity seen then (metres per cycle)
    // World-model time a teammate's message last moved the model's ball (0: never).
    unsigned int ballHeardTime = 0;
    // World-model time a teammate's pass or clear was heard as it kicked (0: none since the
    // ball's velocity was last seen): the model's ball is the one it announced.
    unsigned int kickAnnouncedTime = 0;
    BackPassJudge::HeardKick kickAnnounced; // that kick
    // Whether that kick's message gave the ball, and the velocity it announced.
    bool kickAnnouncedBall = false;
    Vector kickAnnouncedVel{0.0f, 0.0f};
    // A teammate's routine report of the ball, heard at `ballReportTime` (0: never).
    BackPassJudge::ReportedBall ballReport;
    unsigned int ballReportTime = 0;
    // Each teammate's routine reports heard in a row.
    std::array<BackPassJudge::RoutineRun, TEAM_SIZE> routineRuns{};
    // World-model time a see last showed a kick at the ball by its mark (0: never), and the
    // ball where that see placed it.
    unsigned int kickMarkedTime = 0;
    Vector kickMarkedBall{0.0f, 0.0f};
    // Our team name in double quotes, as see messages write it.
    std::string quotedTeamName;
};

#endif
