#ifndef WORLDMODEL_BODY_H
#define WORLDMODEL_BODY_H

#include "foundation/Vector.h"
#include "worldmodel/Player.h"
#include "worldmodel/Side.h"
#include "worldmodel/TeamId.h"
#include "worldmodel/TriAnswer.h"
#include "worldmodel/ViewMode.h"

class Command;
class ConfigGroup;
class FieldFlag;
class FieldGoal;
class FieldLine;
class SExpression;

// The agent itself: its own motion model, what each sense_body reports about it, and its
// localisation from the landmarks of each see message.
class Body : public Player
{
public:
    Body();
    Body(const Body&) = default;
    Body& operator=(const Body&) = default;
    ~Body() override = default;

    // Player's server parameters, then "visible_distance".
    void setServerParamVars(const ConfigGroup& serverParam) override;

    // Reads one sense_body message; `side` is our field side. The whole message is read
    // before anything is stored: a malformed one returns false and leaves the body as it was.
    bool parseSenseBody(const SExpression& msg, Side side);
    // After the command and dynamics simulation: sensed velocity, collision status, arm.
    void completeParseSenseBody();
    // Applies the agent's body command of a cycle (dash, turn or move; null does nothing).
    void simulateByAction(const Command* cmd, bool keepStamina);
    // One cycle of the agent's motion.
    void simulateByDynamics(bool keepStamina);
    // Localisation from the landmarks of the current see: head and body direction from the
    // farthest line, position from the flags. The goals are not used.
    void update(FieldFlag** flags, FieldGoal** goals, FieldLine** lines, unsigned int flagCount,
                unsigned int goalCount, unsigned int lineCount);

    // Half the view cone's width in degrees: 30, 60, 90; 0 for an unknown width.
    float viewWidthToViewAngle(ViewModeWidth width) const;
    // The point the arm points at.
    Vector getPointingPos() const;

    bool isKickCountChanged() const { return kickCount != prevKickCount; }
    bool isDashCountChanged() const { return dashCount != prevDashCount; }
    bool isTurnCountChanged() const { return turnCount != prevTurnCount; }
    bool isSayCountChanged() const { return sayCount != prevSayCount; }
    bool isTurnNeckCountChanged() const { return turnNeckCount != prevTurnNeckCount; }
    bool isCatchCountChanged() const { return catchCount != prevCatchCount; }
    bool isMoveCountChanged() const { return moveCount != prevMoveCount; }
    bool isChangeViewCountChanged() const { return changeViewCount != prevChangeViewCount; }
    bool isArmExpiresChanged() const { return armExpires != prevArmExpires; }
    bool isArmCountChanged() const { return armCount != prevArmCount; }
    bool isFocusCountChanged() const { return focusCount != prevFocusCount; }
    bool isTackleExpiresChanged() const { return tackleExpires != prevTackleExpires; }
    bool isTackleCountChanged() const { return tackleCount != prevTackleCount; }

    float getViewAngle() const { return viewAngle; }
    void setViewAngle(float angle) { viewAngle = angle; }
    TriAnswer getCollisionStatus() const { return collisionStatus; }
    // The last sense_body said the agent ran into the ball in the step before.
    bool isBallCollided() const { return ballCollided; }
    void setCollisionStatus(TriAnswer status) { collisionStatus = status; }
    float getEffort() const { return effort; }
    float getSpeedAmount() const { return speedAmount; }
    float getSpeedDir() const { return speedDir; }
    float getArmTargetDist() const { return armTargetDist; }
    float getArmTargetDir() const { return armTargetDir; }
    int getKickCount() const { return kickCount; }
    int getDashCount() const { return dashCount; }
    int getTurnCount() const { return turnCount; }
    int getSayCount() const { return sayCount; }
    int getTurnNeckCount() const { return turnNeckCount; }
    int getCatchCount() const { return catchCount; }
    int getMoveCount() const { return moveCount; }
    unsigned int getSenseBodyCycle() const { return senseBodyCycle; }
    int getChangeViewCount() const { return changeViewCount; }
    int getArmMovable() const { return armMovable; }
    int getArmExpires() const { return armExpires; }
    int getArmCount() const { return armCount; }
    int getTackleExpires() const { return tackleExpires; }
    int getTackleCount() const { return tackleCount; }
    int getFocusTargetUniNum() const { return focusTargetUniNum; }
    int getFocusCount() const { return focusCount; }
    int getFoulCharged() const { return foulCharged; }
    int getFoulCard() const { return foulCard; }
    TeamId getFocusTargetTeamId() const { return focusTargetTeamId; }
    ViewModeWidth getVMWidth() const { return vmWidth; }
    ViewModeQuality getVMQuality() const { return vmQuality; }
    float getVisibleDistance() const { return visibleDistance; }

private:
    float viewAngle = 0.0f;         // half the view cone, degrees
    TriAnswer collisionStatus = TA_UNKNOWN;
    bool ballCollided = false;
    float effort = 0.0f;
    float speedAmount = 0.0f;       // metres per cycle
    float speedDir = 0.0f;          // relative to the head, program's frame
    float armTargetDist = 0.0f;     // metres
    float armTargetDir = 0.0f;      // relative to the head, program's frame
    int kickCount = 0;
    int dashCount = 0;
    int turnCount = 0;
    int sayCount = 0;
    int turnNeckCount = 0;
    int catchCount = 0;
    int moveCount = 0;
    unsigned int senseBodyCycle = 0;
    int changeViewCount = 0;
    int armMovable = 0;
    int armExpires = 0;
    int armCount = 0;
    int tackleExpires = 0;          // cycles a tackle still keeps the agent from acting
    int tackleCount = 0;
    int focusTargetUniNum = 0;      // 0 when there is no attention target
    int focusCount = 0;
    int foulCharged = 0;
    int foulCard = 0;               // 0 none, 1 yellow, 2 red
    TeamId focusTargetTeamId = TI_TMM;
    ViewModeWidth vmWidth = VMW_NARROW;
    ViewModeQuality vmQuality = VMQ_LOW;
    // The counters of the sense_body before the last one.
    int prevKickCount = 0;
    int prevDashCount = 0;
    int prevTurnCount = 0;
    int prevSayCount = 0;
    int prevTurnNeckCount = 0;
    int prevCatchCount = 0;
    int prevMoveCount = 0;
    int prevChangeViewCount = 0;
    int prevArmExpires = 0;
    int prevArmCount = 0;
    int prevFocusCount = 0;
    int prevTackleExpires = 0;
    int prevTackleCount = 0;
    float visibleDistance = 0.0f;   // metres: objects within it are sensed in every direction
};

#endif
