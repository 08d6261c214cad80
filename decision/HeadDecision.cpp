/*
 * Works out the neck turn and view change that go with the body command already chosen for the
 * cycle. decide() first predicts body and ball one cycle ahead, then settles the mode, and the
 * handler for that mode either aims the neck or hands over to a scan. A scan rates every view part
 * by its age and by what lies there, then picks the neck angle whose view collects the highest
 * score. The handlers share nextBody and nextBall, so these must be predicted before any of them
 * runs. The scan also needs its factors set and its object counts refreshed before parts are
 * weighted.
 */
#include "decision/HeadDecision.h"

#include <algorithm>
#include <cmath>

#include "foundation/Assert.h"
#include "foundation/Degree.h"
#include "foundation/Logger.h"
#include "protocol/Command.h"
#include "runtime/SyncedAgent.h"
#include "worldmodel/Player.h"
#include "worldmodel/PlayMode.h"
#include "worldmodel/WorldModel.h"

namespace
{

// An object within this many degrees of a view part's centre counts for that part.
constexpr float PART_HALF_WIDTH = 22.0f;
// A view covers a part whose coverage value is at least this.
constexpr float PART_COVERED = 0.75f;
// The scan tries neck angles from -90 to 90 in steps of 5 degrees.
constexpr int SCAN_CANDIDATES = 37;
constexpr float SCAN_STEP = 5.0f;
constexpr float SCAN_FIRST = -90.0f;
// The search for the ball: the neck's angles (degrees from the body) one a cycle. Five
// steps: no see period (one to three cycles) divides them, so the sees come at every step
// in turn and look to both sides.
constexpr float SEARCH_NECK[] = {-90.0f, -45.0f, 0.0f, 45.0f, 90.0f};
constexpr unsigned int SEARCH_STEPS = sizeof SEARCH_NECK / sizeof SEARCH_NECK[0];
// Ball distances (metres) of the mode chosen by the ball distance.
constexpr float FAR_BALL = 25.0f;
constexpr float NEAR_BALL = 7.5f;

// The scan's fixed weighting factors.
constexpr float NEAR_BALL_FACTOR = 1.2f;
constexpr float OBJECT_FACTOR = 7.0f;
// With an addend of 0 the number of objects in a part makes no difference, only whether there is
// one: 1 object and 5 objects both give the factor 7.
constexpr float OBJECT_ADDEND = 0.0f;

// For these modes decide() finds the neck turn by scoring after its switch; every other mode must
// have made its turn command in its own handler. A new scan mode has to be listed here, or it
// would end without a neck turn.
bool isScan(TurnNeckMode mode)
{
    return mode == TNM_SCAN_WIDE || mode == TNM_SCAN_NORMAL || mode == TNM_SCAN_NARROW;
}

bool withinPart(float direction, float partDir)
{
    return std::fabs(Degree::getDeltaAngle(direction, partDir)) <= PART_HALF_WIDTH;
}

} // namespace

// Keeps a pointer to the agent, which must outlive this object. widthOf() tests that pointer to
// choose between the agent's synced widths and the plain enumerators.
HeadDecision::HeadDecision(const SyncedAgent& agent) : HeadDecision(agent.getWorldModel())
{
    this->agent = &agent;
}

HeadDecision::HeadDecision(const WorldModel* worldModel) : worldModel(worldModel)
{
}

HeadDecision::~HeadDecision() = default;

void HeadDecision::setWeightsForLookWide()
{
    nearBallFactor = NEAR_BALL_FACTOR;
    objectFactor = OBJECT_FACTOR;
    objectAddend = OBJECT_ADDEND;
}

void HeadDecision::setWeightsForLookNormally()
{
    setWeightsForLookWide();
}

void HeadDecision::setWeightsForLookCarefully()
{
    setWeightsForLookWide();
}

// The default branch returns no value, so it relies on fatalError not coming back.
// TNM_BY_BALL_DISTANCE has no case here, so decide() must replace it with a real mode first.
ViewModeWidth HeadDecision::widthOf(TurnNeckMode mode) const
{
    int narrow = VMW_NARROW;
    int normal = VMW_NORMAL;
    int wide = VMW_WIDE;
    if (agent != nullptr)
    {
        narrow = agent->getSyncedNarrow();
        normal = agent->getSyncedNormal();
        wide = agent->getSyncedWide();
    }
    switch (mode)
    {
    case TNM_SCAN_WIDE:
    case TNM_LOOK_GOALIE_WIDLLY_TO_BALL:
        return static_cast<ViewModeWidth>(wide);
    case TNM_LOOK_NORMALLY:
    case TNM_SCAN_NORMAL:
    case TNM_LOOK_NORMALLY_TO_BALL:
    case TNM_LOOK_GOALIE_NORMALLY_TO_BALL:
        return static_cast<ViewModeWidth>(normal);
    case TNM_SCAN_NARROW:
    case TNM_LOOK_CAREFULLY_TO_BALL:
    case TNM_LOOK_CAREFULLY_TO_OPP_GOALIE:
    case TNM_LOOK_FOR_BALL:
        return static_cast<ViewModeWidth>(narrow);
    default:
        // No mode outside the table is ever requested.
        fatalError("0", __FILE__, "void HeadDecision::decide(const Command*, const HeadDecisionForm&)");
    }
}

void HeadDecision::decide(const Command* bodyCommand, const HeadDecisionForm& form)
{
    LogStream& log = *logger.mainLog;
    TurnNeckMode mode = form.tnMode;
    log << "HeadDecision::decide" << std::endl;
    log << "TurnNeckMode: " << static_cast<int>(mode) << std::endl;

    const Body& body = worldModel->getBody();
    const Ball& ball = worldModel->getBall();

    // The neck turn and the view change act together with the body command: aim at the
    // next cycle.
    nextBody = body;
    // Order matters: the command acts before the movement step, and the body must be finished
    // before the ball, whose own movement step takes nextBody. The ball's action step takes the
    // present body instead, since a kick happens from where the player stands now.
    nextBody.simulateByAction(bodyCommand, false);
    nextBody.simulateByDynamics(false);
    nextBall = ball;
    nextBall.simulateByAction(body, bodyCommand, false);
    nextBall.simulateByDynamics(nextBody, 1, worldModel->getBallStatus(), worldModel->getCurTime());

    const PlayMode playMode = worldModel->getPlayMode();
    // Overrides whatever the form asked for, so a goalie at these two play modes passes the
    // TNM_NONE check below even when no mode was given.
    if (body.isGoalie() && (playMode == FREE_KICK || playMode == GOAL_KICK))
        mode = TNM_SCAN_WIDE;
    else if (mode == TNM_BY_BALL_DISTANCE)
    {
        // Uses the present distance, not the predicted one. A ball at 30 gives the wide look, at
        // 10 the normal look and at 5 the narrow scan; exactly 25 or 7.5 falls in the middle case.
        const float distance = ball.getAbsVec().getMagnitude();
        if (distance > FAR_BALL)
            mode = TNM_LOOK_GOALIE_WIDLLY_TO_BALL;
        else if (distance < NEAR_BALL)
            mode = TNM_SCAN_NARROW;
        else
            mode = TNM_LOOK_NORMALLY;
    }
    // A ball that will be sensed anyway needs no look of its own.
    if (nextBall.getAbsVec().getMagnitude() < body.getVisibleDistance() &&
        (mode == TNM_LOOK_NORMALLY_TO_BALL || mode == TNM_LOOK_CAREFULLY_TO_BALL))
        mode = TNM_SCAN_NARROW;

    if (mode == TNM_NONE)
        fatalError("tnMode != TNM_NONE", __FILE__,
                   "void HeadDecision::decide(const Command*, const HeadDecisionForm&)");

    turnNeckCommand.reset();
    changeViewCommand.reset();
    // Runs at most twice: handlers only hand over to scan modes, and a scan never changes the
    // mode. The second pass is needed because width and view angle belong to the new mode.
    for (;;)
    {
        const ViewModeWidth width = widthOf(mode);
        const float halfViewAngle = body.viewWidthToViewAngle(width);
        const TurnNeckMode requested = mode;
        switch (mode)
        {
        case TNM_SCAN_WIDE:
        case TNM_SCAN_NORMAL:
        case TNM_SCAN_NARROW:
            // All three scan modes use the same factors and differ only in the view width from
            // widthOf().
            setWeightsForLookWide();
            break;
        case TNM_LOOK_NORMALLY:
            decideForLookNormallyVusk(halfViewAngle, mode);
            break;
        case TNM_LOOK_NORMALLY_TO_BALL:
            decideForLookNormallyToBall(halfViewAngle, mode);
            break;
        case TNM_LOOK_CAREFULLY_TO_BALL:
            decideForLookCarefullyToBall();
            break;
        case TNM_LOOK_CAREFULLY_TO_OPP_GOALIE:
            decideForLookCarefullyToOppGoalie(mode);
            break;
        case TNM_LOOK_GOALIE_NORMALLY_TO_BALL:
            decideForLookGoalieNormallyToBall(halfViewAngle, mode);
            break;
        case TNM_LOOK_GOALIE_WIDLLY_TO_BALL:
            decideForLookGoalieWidllyToBall(halfViewAngle, mode);
            break;
        case TNM_LOOK_FOR_BALL:
            decideForLookForBall();
            break;
        default:
            fatalError("0", __FILE__,
                       "void HeadDecision::decide(const Command*, const HeadDecisionForm&)");
        }
        if (mode != requested)
            continue; // handed over: a look that cannot be done becomes a scan
        // Made only once the mode is settled, so that the width sent is the one the neck angle was
        // worked out for.
        changeViewCommand = std::make_unique<ChangeViewCommand>(AT_HEAD_DECISION, VMQ_HIGH, width);
        if (isScan(mode))
            decideForTurnNeckCommand(halfViewAngle);
        // May differ from the mode in the form, after an override, a distance choice or a
        // handover.
        resolvedMode = mode;
        logVariables();
        return;
    }
}

// Aims the view's centre to one side of the ball, so that the same look also refreshes the field
// beside it. Of the two possible sides it takes the one with the larger age from getSeeDeltaCycle.
// When both centres are out of reach it changes `mode` and leaves without a command.
void HeadDecision::lookBesideBall(float halfViewAngle, float margin, float reachLimit,
                                  float ageWeight, TurnNeckMode& mode)
{
    const float bodyDir = nextBody.getBodyDir();
    const float neck = nextBody.getRelativeHeadDir();
    float turn = 0.0f;
    if (!worldModel->getBall().isValid())
        turn = Degree::normalizeAngle(-neck); // head back in line with the body
    else
    {
        const float ballDir = nextBall.getAbsVec().getDirection();
        // With a half angle of 60, a margin of 30 and the ball at 10 degrees, the spread is 30 and
        // the centres are 40 and -20. The ball then lies 30 degrees inside the edge of either
        // view.
        const float spread = halfViewAngle - margin;
        const float dirA = ballDir + spread;
        const float dirB = ballDir - spread;
        // One reachable side is enough to go on. The age may still favour the other side, in which
        // case neckTurnTo() stops the neck at its limit.
        if (std::fabs(Degree::getDeltaAngle(bodyDir, dirB)) >= reachLimit &&
            std::fabs(Degree::getDeltaAngle(bodyDir, dirA)) >= reachLimit)
        {
            mode = TNM_SCAN_NORMAL;
            return;
        }
        const float ageA = worldModel->getSeeDeltaCycle(dirA, ageWeight);
        const float ageB = worldModel->getSeeDeltaCycle(dirB, ageWeight);
        const float chosen = ageA > ageB ? dirA : dirB;
        // The argument order gives the sign of the turn here, while the reach test above drops the
        // sign and works either way round.
        turn = neckTurnTo(Degree::getDeltaAngle(chosen, bodyDir));
    }
    turnNeckCommand = std::make_unique<TurnNeckCommand>(AT_HEAD_DECISION, turn);
}

void HeadDecision::decideForLookNormallyToBall(float halfViewAngle, TurnNeckMode& mode)
{
    *logger.mainLog << "HeadDecision::decideForLookNormallyToBall" << std::endl;
    lookBesideBall(halfViewAngle, 30.0f, 120.0f, 2.0f, mode);
}

void HeadDecision::decideForLookNormallyVusk(float halfViewAngle, TurnNeckMode& mode)
{
    *logger.mainLog << "HeadDecision::decideForLook" << std::endl;
    // A margin above the half angle makes the spread negative, which only swaps the two centres:
    // half angle 60 gives -30, so a ball at 10 has A at -20 and B at 40. B wins when the ages are
    // equal.
    lookBesideBall(halfViewAngle, 90.0f, 120.0f, 2.0f, mode);
}

void HeadDecision::decideForLookGoalieNormallyToBall(float halfViewAngle, TurnNeckMode& mode)
{
    *logger.mainLog << "HeadDecision::decideForLookGaolieNormallyToBall" << std::endl;
    // Same figures as the field player's look, but decide() does not turn this mode into a narrow
    // scan when the ball is close enough to be sensed.
    lookBesideBall(halfViewAngle, 30.0f, 120.0f, 2.0f, mode);
}

void HeadDecision::decideForLookGoalieWidllyToBall(float halfViewAngle, TurnNeckMode& mode)
{
    *logger.mainLog << "HeadDecision::decideForLookGaolieWidllyToBall" << std::endl;
    // The limit of 180 accepts centres well behind the body, such as 150 degrees off, that the
    // other looks would hand over to a scan.
    lookBesideBall(halfViewAngle, 40.0f, 180.0f, 3.0f, mode);
}

void HeadDecision::decideForLookCarefullyToBall()
{
    *logger.mainLog << "HeadDecision::decideForLookCarefullyToBall" << std::endl;
    // Puts the ball in the centre of the view. The plain difference may leave the half circle,
    // which neckTurnTo() normalises before clamping.
    const float turn = neckTurnTo(nextBall.getAbsVec().getDirection() - nextBody.getBodyDir());
    turnNeckCommand = std::make_unique<TurnNeckCommand>(AT_HEAD_DECISION, turn);
}

void HeadDecision::decideForLookForBall()
{
    *logger.mainLog << "HeadDecision::decideForLookForBall" << std::endl;
    // The step comes from the cycle number, so no search state is kept and a search can start
    // anywhere in the table: cycle 7 gives step 2, straight ahead.
    const float target = SEARCH_NECK[worldModel->getCurCycle() % SEARCH_STEPS];
    const float turn = target - nextBody.getRelativeHeadDir();
    turnNeckCommand = std::make_unique<TurnNeckCommand>(AT_HEAD_DECISION, turn);
}

void HeadDecision::decideForLookCarefullyToOppGoalie(TurnNeckMode& mode)
{
    *logger.mainLog << "HeadDecision::decideForLookCarefullyToOppGoalie" << std::endl;
    const Player* goalie = worldModel->getOppGoalie();
    if (goalie == nullptr)
    {
        // Both modes use the narrow width, so only the choice of neck angle changes.
        mode = TNM_SCAN_NARROW;
        return;
    }
    // Predicts on a copy, which leaves the world model's goalie as it was.
    Player next(PM_FULL);
    next = *goalie;
    next.simulateByDynamics(nextBody);
    const float turn = neckTurnTo(next.getAbsVec().getDirection() - nextBody.getBodyDir());
    turnNeckCommand = std::make_unique<TurnNeckCommand>(AT_HEAD_DECISION, turn);
}

// Takes a wanted direction relative to the body and returns the change of neck angle, not the
// angle itself. With a neck limit of 90 and the head at 30, a wanted 120 is cut to 90 and gives a
// turn of 60.
float HeadDecision::neckTurnTo(float bodyRelative) const
{
    const float target = std::clamp(Degree::normalizeAngle(bodyRelative), nextBody.getMinNeckAng(),
                                    nextBody.getMaxNeckAng());
    return target - nextBody.getRelativeHeadDir();
}

// Counts afresh for each view part what is worth looking at. An object can count for two parts
// when their centres are no more than 44 degrees apart. Players count by their present direction,
// the ball by its predicted one.
void HeadDecision::updateViewPartObjectsNum()
{
    const Body& body = worldModel->getBody();
    const Ball& ball = worldModel->getBall();
    const float ballDistance = ball.getAbsVec().getMagnitude();
    const bool nextBallFar = nextBall.getAbsVec().getMagnitude() > body.getVisibleDistance();

    // Near the opponents' goal with the ball at the foot, the goal posts matter too.
    Vector toUpperPost;
    // Filled only when postsCount holds, so they may be read only under that same test.
    Vector toLowerPost;
    const bool postsCount = ballDistance < 5.0f && body.getPos().getX() > 30.0f;
    if (postsCount)
    {
        toUpperPost.setByPoints(body.getPos(), Point(52.0f, 5.5f));
        toLowerPost.setByPoints(body.getPos(), Point(52.0f, -5.5f));
    }
    // Keeps the part around direction 0 from counting as empty while the ball is close. Between x
    // 30 and 35 this can apply together with the goal posts.
    const bool forwardCounts = ballDistance < 3.0f && body.getPos().getX() < 35.0f;

    for (unsigned k = 0; k < VIEW_PARTS; ++k)
    {
        const float partDir = worldModel->getViewPartDir(k);
        int count = 0;
        for (unsigned i = 0; i < WorldModel::TEAM_SIZE; ++i)
        {
            const Player& mate = worldModel->getFullPlayer(TI_TMM, i);
            if (mate.isAlive() && !mate.isBody() && withinPart(mate.getAbsVec().getDirection(), partDir))
                ++count;
            const Player& opp = worldModel->getFullPlayer(TI_OPP, i);
            if (opp.isAlive() && withinPart(opp.getAbsVec().getDirection(), partDir))
                ++count;
        }
        // Counting from one team to the other relies on the two enumerators being neighbours.
        for (int team = TI_TMM; team <= TI_OPP; ++team)
            for (unsigned i = 0; i < WorldModel::HALF_PLAYERS_PER_TEAM; ++i)
            {
                const Player& half = worldModel->getHalfPlayer(static_cast<TeamId>(team), i);
                if (half.isAlive() && withinPart(half.getAbsVec().getDirection(), partDir))
                    ++count;
            }
        for (unsigned i = 0; i < WorldModel::QUARTER_PLAYER_COUNT; ++i)
        {
            const Player& quarter = worldModel->getQuarterPlayer(i);
            if (quarter.isAlive() && withinPart(quarter.getAbsVec().getDirection(), partDir))
                ++count;
        }
        // A ball that will be too far to be sensed is something to look for.
        if (nextBallFar && withinPart(nextBall.getAbsVec().getDirection(), partDir))
            ++count;
        if (postsCount)
        {
            if (withinPart(toUpperPost.getDirection(), partDir))
                ++count;
            if (withinPart(toLowerPost.getDirection(), partDir))
                ++count;
        }
        if (forwardCounts && withinPart(0.0f, partDir))
            ++count;
        viewPartObjectsNum[k] = count;
    }
}

// Needs viewPartObjectsNum and the factors to be up to date. A part of age 4 with the predicted
// ball and two objects gets 5 * 1.2 * 7 = 42.
float HeadDecision::getViewPartWeight(unsigned part) const
{
    const float partDir = worldModel->getViewPartDir(part);
    // The added 1 keeps a part of age 0 from weighing nothing, which would also cancel the factors
    // below.
    float weight = static_cast<float>(worldModel->getViewPartCycle(part)) + 1.0f;
    if (withinPart(nextBall.getAbsVec().getDirection(), partDir))
        weight *= nearBallFactor;
    if (viewPartObjectsNum[part] != 0)
        weight *= objectFactor;
    return weight + static_cast<float>(viewPartObjectsNum[part]) * objectAddend;
}

void HeadDecision::decideForTurnNeckCommand(float halfViewAngle)
{
    updateViewPartObjectsNum();
    for (unsigned k = 0; k < VIEW_PARTS; ++k)
        viewPartWeights[k] = getViewPartWeight(k);

    const float bodyDir = nextBody.getBodyDir();
    int best = 0;
    // Below any possible score, since sums of squares are not negative, so the first candidate is
    // always taken.
    float bestScore = -1.0f;
    for (int c = 0; c < SCAN_CANDIDATES; ++c)
    {
        const float viewDir = bodyDir + SCAN_FIRST + SCAN_STEP * static_cast<float>(c);
        float score = 0.0f;
        // Squaring favours one pressing part over several middling ones: a single 42 scores 1764,
        // while two parts of 28 score only 1568.
        for (unsigned k = 0; k < VIEW_PARTS; ++k)
            if (worldModel->getSeeViewPartValue(k, viewDir, halfViewAngle) >= PART_COVERED)
                score += viewPartWeights[k] * viewPartWeights[k];
        // Ties keep the first, rightmost candidate.
        if (score > bestScore)
        {
            bestScore = score;
            best = c;
        }
    }
    const float targetNeck = SCAN_FIRST + SCAN_STEP * static_cast<float>(best);
    const float turn = targetNeck - worldModel->getBody().getRelativeHeadDir();
    turnNeckCommand = std::make_unique<TurnNeckCommand>(AT_HEAD_DECISION, turn);
}

// Only a scan refreshes the object counts and weights, so after any other look the logged values
// are those of an earlier scan.
void HeadDecision::logVariables() const
{
    LogStream& log = *logger.mainLog;
    if (!log.isOutValid())
        return;
    log << "HeadDecision View Parts:" << std::endl;
    for (unsigned i = 0; i < VIEW_PARTS; ++i)
        log << "\tVP[" << i << "] >" << " Cyc:" << worldModel->getViewPartCycle(i)
            << " ObN:" << viewPartObjectsNum[i] << " Wei:" << viewPartWeights[i] << std::endl;
}
