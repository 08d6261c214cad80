#ifndef DECISION_HEADDECISION_H
#define DECISION_HEADDECISION_H

#include <memory>

#include "decision/HeadDecisionForm.h"
#include "decision/TurnNeckMode.h"
#include "protocol/ChangeViewCommand.h"
#include "protocol/TurnNeckCommand.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/ViewMode.h"

class Command;
class SyncedAgent;
class WorldModel;

// Decides once per cycle where the player looks: one neck turn and one view change, aimed
// at the next cycle (body and ball predicted under the cycle's body command), following the
// head mode the body decision requested: a scan of the oldest and most crowded view parts,
// or a look at the ball (from its less recently seen side) or at the opponents' goalkeeper,
// or a sweep for a lost ball.
class HeadDecision
{
public:
    // Number of view parts the scan weighs.
    static constexpr unsigned VIEW_PARTS = 9;

    // Takes the world model and the view widths from the player's runtime.
    explicit HeadDecision(const SyncedAgent& agent);
    // Without a runtime (tools, tests): the world model given, the standard view widths.
    explicit HeadDecision(const WorldModel* worldModel);
    ~HeadDecision();

    HeadDecision(const HeadDecision&) = delete;
    HeadDecision& operator=(const HeadDecision&) = delete;

    // The cycle's head decision: makes one TurnNeckCommand and one ChangeViewCommand (creator
    // AT_HEAD_DECISION). `bodyCommand` is the cycle's body command (may be null); not kept.
    void decide(const Command* bodyCommand, const HeadDecisionForm& form);

    // Hand the commands of the last decide over to the caller (null afterwards).
    std::unique_ptr<TurnNeckCommand> getTurnNeckCommand() { return std::move(turnNeckCommand); }
    std::unique_ptr<ChangeViewCommand> getChangeViewCommand() { return std::move(changeViewCommand); }
    // The commands of the last decide, still held; null once handed over.
    const TurnNeckCommand* peekTurnNeckCommand() const { return turnNeckCommand.get(); }
    const ChangeViewCommand* peekChangeViewCommand() const { return changeViewCommand.get(); }

    // The mode the last decide ended in (after the situation rules and any hand-over).
    TurnNeckMode getResolvedMode() const { return resolvedMode; }
    // What the last scan computed for view part k (0..8).
    float getViewPartWeightOfLastScan(unsigned k) const { return viewPartWeights[k]; }
    int getViewPartObjectsNum(unsigned k) const { return viewPartObjectsNum[k]; }
    // The body and ball as predicted for the next cycle by the last decide.
    const Body& getNextBody() const { return nextBody; }
    const Ball& getNextBall() const { return nextBall; }

    // Set the scan's weighting factors (all three set the same values).
    void setWeightsForLookWide();
    void setWeightsForLookNormally();
    void setWeightsForLookCarefully();

private:
    // Look-beside-the-ball routines: aim the view so that the ball stays inside it with a
    // margin, on the side seen less recently; hand over to TNM_SCAN_NORMAL (written into
    // `mode`) when neither side can be reached.
    void decideForLookNormallyVusk(float halfViewAngle, TurnNeckMode& mode);
    void decideForLookNormallyToBall(float halfViewAngle, TurnNeckMode& mode);
    void decideForLookGoalieNormallyToBall(float halfViewAngle, TurnNeckMode& mode);
    void decideForLookGoalieWidllyToBall(float halfViewAngle, TurnNeckMode& mode);
    // Looks straight at the predicted ball.
    void decideForLookCarefullyToBall();
    // The ball lost: the neck's sweep from side to side, one step a cycle.
    void decideForLookForBall();
    // Looks straight at the opponents' goalkeeper; TNM_SCAN_NARROW when none is known.
    void decideForLookCarefullyToOppGoalie(TurnNeckMode& mode);
    // The scan: the neck angle (-90..90 around the predicted body) whose view covers the
    // heaviest view parts.
    void decideForTurnNeckCommand(float halfViewAngle);
    void updateViewPartObjectsNum();
    float getViewPartWeight(unsigned part) const;
    void logVariables() const;

    // The shared body of the look-beside-the-ball routines: margin m, reach limit L (degrees)
    // and the weight of the age look-up.
    void lookBesideBall(float halfViewAngle, float margin, float reachLimit, float ageWeight,
                        TurnNeckMode& mode);
    // The neck turn that brings the head to `bodyRelative` degrees off the next body
    // direction, or as near as the neck goes: a direction beyond its range is held at the
    // nearer limit. Turned round the other way, the server would stop the neck at the far
    // limit, the view on the side away from what it looks for.
    float neckTurnTo(float bodyRelative) const;
    // The view width of a mode, from the runtime when there is one.
    ViewModeWidth widthOf(TurnNeckMode mode) const;

    float viewPartWeights[VIEW_PARTS] = {};
    int viewPartObjectsNum[VIEW_PARTS] = {};
    Body nextBody;
    Ball nextBall;
    std::unique_ptr<TurnNeckCommand> turnNeckCommand;     // owned until handed over
    std::unique_ptr<ChangeViewCommand> changeViewCommand; // owned until handed over
    float nearBallFactor = 1.2f;
    float objectFactor = 7.0f;
    float objectAddend = 0.0f;
    TurnNeckMode resolvedMode = TNM_NONE;
    const SyncedAgent* agent = nullptr; // not owned; null without a runtime
    const WorldModel* worldModel;       // not owned
};

#endif
