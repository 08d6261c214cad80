/*
 * Decides whether and how the agent should pass the ball. An evaluation first refreshes the
 * interception race and the two defence lines, then gathers direct and leading candidates, each
 * with its kick, and, near the opponents' offside line, a grid of through passes. A through pass
 * that rates high enough wins outright; otherwise the best rated candidate is compared with
 * keeping the ball. The choice is stored in the object, and execution later hands its kick over
 * once and fills in what is to be said to the teammates. Execution therefore relies on an
 * evaluation made before it in the same cycle.
 */
#include "withball/Pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>

#include "decision/Form.h"
#include "decision/Library.h"
#include "foundation/Degree.h"
#include "foundation/Geometry.h"
#include "foundation/Line.h"
#include "foundation/LineQor.h"
#include "foundation/VecPosition.h"
#include "foundation/Vector.h"
#include "skills/KickToPointArriveVelocity.h"
#include "skills/QorKickToPoint.h"
#include "withoutball/Positioning.h"
#include "worldmodel/Areas.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/InterceptCalculate.h"
#include "worldmodel/KickInterceptCalculate.h"
#include "worldmodel/Player.h"
#include "worldmodel/WorldModel.h"

namespace
{
// Values of a candidate whose interception point no opponent is known near.
constexpr unsigned int NO_OPP_CYCLE_MARGIN = 5;
constexpr float NO_OPP_DIST = 5.0f;
// Value of a pass to be taken now, and of a pass no better than keeping the ball.
constexpr float WEAK_VALUE = 10.0f;

// Candidate buffers are sized once: eleven direct races plus the points of a few lines
// per teammate, and the twelve-point through grid per teammate.
constexpr std::size_t PASS_POINTS_RESERVE = 256;
constexpr std::size_t THROUGH_POINTS_RESERVE = 12 * 11;
constexpr std::size_t PASS_LINES_RESERVE = 8;

// Leading lines never reach beyond this x (metres), nor wider than this |y| on the wings.
constexpr float LEADING_MAX_X = 47.0f;
// Through passes only from x >= this (metres).
constexpr float THROUGH_MIN_AGENT_X = -15.0f;

float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// A cycle difference as the candidate's unsigned margin: an opponent faster than the
// receiver leaves no margin at all.
unsigned int marginOf(int cycles)
{
    return cycles > 0 ? static_cast<unsigned int>(cycles) : 0u;
}

// Whole cycles between the world model's time and a see time; never negative.
float ageOf(unsigned int now, unsigned int seeTime)
{
    return now > seeTime ? static_cast<float>(now - seeTime) : 0.0f;
}
} // namespace

// The rating weights are fixed from the ball position and the agent's role at construction, and an
// evaluation does not renew them. A ball at x = 25 or more lowers the forward and goal weights
// from 3 to 2 and raises the backwards weight from 4 to 6; a goalkeeper gives safety 16 instead of
// 3.
Pass::Pass(const WorldModel* worldModel)
    : AdvancedAction(worldModel), interCalculate(std::make_unique<InterceptCalculate>()),
      kickInterCalculate(std::make_unique<KickInterceptCalculate>())
{
    const float ballX = worldModel->getBall().getPos().getX();
    const bool goalie = worldModel->getBody().isGoalie();
    rateWeights[W_FORWARD] = ballX >= 25.0f ? 2.0f : 3.0f;
    rateWeights[W_GOAL_NEAR] = rateWeights[W_FORWARD];
    rateWeights[W_SAFETY] = goalie ? 16.0f : 3.0f;
    rateWeights[W_BEYOND_OFFSIDE] = 8.0f;
    rateWeights[W_BACKWARDS] = ballX >= 25.0f ? 6.0f : 4.0f;
    rateWeights[W_RECEIVER] = goalie ? 8.0f : 3.0f;
    rateWeights[W_SHORT] = 0.6f;
    // The negative sign means that shorter is better. getPointRate takes the absolute value
    // itself, because its term helper drops weights that are not positive.
    rateWeights[W_LENGTH] = -0.6f;
    rateWeights[W_GOAL_FRONT] = 8.0f;
    rateWeights[W_OPEN_ANGLE] = 5.0f;
    rateWeights[W_RECEIVER_TIME] = 1.2f;
    rateWeights[W_OWN_GOAL_FRONT] = 3.0f;

    throughParts = {0.25f, 0.25f, 0.1f, 0.0f, 0.0f};

    // The first argument is the key under which getKICRate looks up its measure, so a change of
    // number here has to be made there too.
    balance.addWeightObject(1, WeightObject(3, -53, 53, false));
    balance.addWeightObject(2, WeightObject(3, -20, 10, false));
    balance.addWeightObject(3, WeightObject(3, 0, 1, true));
    balance.addWeightObject(4, WeightObject(3, 0, 10, false));
    balance.addWeightObject(5, WeightObject(3, 0, 15, false));
    balance.addWeightObject(6, WeightObject(3, 0, 45, false));
    balance.addWeightObject(7, WeightObject(3, 0, 30, false));
    balance.addWeightObject(8, WeightObject(3, 0, 120, false));
    balance.addWeightObject(9, WeightObject(3, 0, 25, true));
    balance.addWeightObject(10, WeightObject(3, 1, 25, true));
    balance.addWeightObject(11, WeightObject(3, 0, 10, true));
    balance.addWeightObject(12, WeightObject(3, 0, 7, true));
    balance.addWeightObject(13, WeightObject(3, -25, 0, false));
    balance.addWeightObject(14, WeightObject(3, 0, 111, false));
    balance.addWeightObject(15, WeightObject(3, 0, 34, false));
    balance.addWeightObject(16, WeightObject(3, 0, 3, false));
    balance.addWeightObject(17, WeightObject(0, 15, 30, true));

    passPoints.reserve(PASS_POINTS_RESERVE);
    throughPoints.reserve(THROUGH_POINTS_RESERVE);
    passLines.reserve(PASS_LINES_RESERVE);
    receivers.reserve(WorldModel::TEAM_SIZE);
}

Pass::~Pass() = default;

// ---------------------------------------------------------------------------------------
// Value and execution
// ---------------------------------------------------------------------------------------

void Pass::prepareCycle()
{
    const Body& body = worldModel->getBody();
    InterceptCalculate& race = *interCalculate;
    // The race settings differ for teammates and opponents and are made before updateByWorldModel,
    // so that the update works with them. The leading passes later start their own trial races
    // from this one.
    race.startSession(1, &body, nullptr);
    race.setShareCycles(0);
    race.setKickerSeeBallDelay(1);
    race.setTmmPosDevRate(-0.3f);
    race.setTmmSlowDashPower(0.0f);
    race.setTmmFastDashPower(100.0f);
    race.setTmmDirectDashPower(0.0f);
    race.setTmmSeeBallDelay(2);
    race.setOppPosDevRate(0.5f);
    race.setOppSlowDashPower(10.0f);
    race.setOppFastDashPower(100.0f);
    race.setOppDirectDashPower(60.0f);
    race.setOppGoalieDirectDashPower(100.0f);
    race.setOppSeeBallDelay(0);
    race.setOppGoalieSeeBallDelay(0);
    race.updateByWorldModel(worldModel, false, false, false);

    // Both lines are kept for the whole evaluation: passesFilter, the leading lines and the
    // ratings read them, which is why this method has to run before any candidate is gathered.
    oppOffsideLine = worldModel->getOppOffsideLine(true);
    tmmDefenseLine = worldModel->getTmmDefenseLine();
}

// Drops the agent itself, the goalkeeper, players beyond the offside line and those close to the
// edge of the field. A player exactly on the offside line is kept. Through passes call it without
// the see time check, so that they also consider teammates not seen lately.
bool Pass::passesFilter(const Player& player, bool checkSeeTime) const
{
    if (!player.isValid() || player.isBody() || player.isGoalie())
        return false;
    const float x = player.getPos().getX();
    const float y = player.getPos().getY();
    if (x > oppOffsideLine || std::fabs(x) >= 52.0f || std::fabs(y) > 33.5f)
        return false;
    if (!checkSeeTime)
        return true;
    // Seen within the last six cycles; in the first six cycles of the clock nobody is.
    const unsigned int now = worldModel->getCurTime();
    // The first test also guards the unsigned subtraction: at time 4, now - 6 would wrap to a huge
    // number. At time 100 a player seen at 94 is accepted and one seen at 93 is not.
    return now >= 6 && player.getSeeTime() >= now - 6;
}

// Leaves its choice in throughPoint or bestPoint and returns how urgent it is: the minimum without
// any candidate, WEAK_VALUE when running or keeping the ball looks at least as useful,
// AD_TAKE_AT_ONCE otherwise. A weak result still leaves a pass prepared, so execute works for it
// too.
float Pass::getValue(const Library& library)
{
    // The rate goes below anything getThroughPassRate returns, as that is 0 or more, so an earlier
    // evaluation's through pass no longer counts by its rate.
    throughPoint.rate = -1.0f;
    prepareCycle();

    passPoints.clear();
    bestPoint.reset();

    receivers.clear();
    for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
    {
        const Player& player = worldModel->getFullPlayer(TI_TMM, i);
        if (passesFilter(player, true))
            receivers.push_back(&player);
    }
    // All direct candidates are stored before the leading ones. getBestPoint keeps the first of
    // equal rates, so a tie goes to the direct pass.
    for (const Player* receiver : receivers)
        addDirectPassPointFor(receiver, &passPoints);
    for (const Player* receiver : receivers)
        addLeadingPassPointFor(receiver, &passPoints);

    const Body& body = worldModel->getBody();
    // The grid is worth its cost only when the agent is less than 15 m short of the offside line
    // or beyond it; with the line at 30, from x > 15.
    if (body.getPos().getX() > oppOffsideLine - 15.0f)
    {
        throughPoints.clear();
        for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
        {
            const Player& player = worldModel->getFullPlayer(TI_TMM, i);
            if (passesFilter(player, false))
                addThroughPassPointFor(&player, &throughPoints);
        }
        const PassPoint* best = nullptr;
        for (const PassPoint& candidate : throughPoints)
            if (best == nullptr || candidate.rate > best->rate)
                best = &candidate;
        if (best != nullptr && best->rate > THROUGH_PASS_MIN_RATE)
        {
            // Copied out because best points into throughPoints, which is cleared below.
            throughPoint = *best;
            // Grid candidates carry a rate but no command. The kick is built only for the winner,
            // with an arrival speed suited to the agent's kicking strength.
            KickToPointArriveVelocity kick(AT_PASS, throughPoint.target, calcArriveVel(),
                                           worldModel->getBall(), body, 0.0f);
            const std::unique_ptr<KickCommand> through(kick.getCommand());
            if (through != nullptr)
                throughPoint.command = *through;
            throughPoints.clear();
            // With open space in front, the agent may do better by running with the ball, so the
            // pass gets only the weak value.
            return runAway() ? WEAK_VALUE : AD_TAKE_AT_ONCE;
        }
        throughPoints.clear();
    }

    const PassPoint* best = getBestPoint(library);
    if (best == nullptr)
        return AD_MIN_VALUE;
    // A copy again, since getBestPoint returns a pointer into passPoints. It is made before the
    // returns below, so that execute finds the pass whichever value is given.
    bestPoint = *best;
    // Outside normal play the ball is not compared with being kept: the best pass is taken
    // whatever its rate.
    if (worldModel->getPlayMode() != PLAY_ON)
        return AD_TAKE_AT_ONCE;

    // Keeping the ball is rated as a pass to oneself, by the same formula, so the two rates
    // compare directly. On equal rates the pass is taken. A meeting point in front of the own
    // goal, such as (-40, 10), gets the weak value however good its rate.
    const PassPoint self = makeSelfPass();
    const float selfRate = getPointRate(self, library);
    const Point& meet = bestPoint.interceptPoint;
    if (selfRate > bestPoint.rate || (meet.x < -36.0f && std::fabs(meet.y) < 18.0f))
        return WEAK_VALUE;
    return AD_TAKE_AT_ONCE;
}

PassPoint Pass::makeSelfPass() const
{
    const Ball& ball = worldModel->getBall();
    const Body& body = worldModel->getBody();
    // The point takes its x from the ball and its y from the agent, each moved on by one cycle of
    // its decayed velocity.
    const Point point(ball.getPos().getX() + ball.getVel().getX() * ball.getDecay(),
                      body.getPos().getY() + body.getVel().getY() * body.getDecay());

    PassPoint self;
    self.target = point;
    self.interceptPoint = point;
    self.type = PT_DIRECT_PASS;
    self.receiver = &body;
    QorKickToPoint kick(AT_PASS, point, 0.4f, ball, body);
    const std::unique_ptr<KickCommand> keep(kick.getCommand());
    // Without a kick the command stays empty and getPointRate then gives 0, so keeping the ball
    // cannot beat the pass.
    if (keep != nullptr)
        self.command = *keep;

    const InterceptCalculate& current = worldModel->getCurInterCalculate();
    const InterceptPlayer* fastestOpp = current.getFastestOppInterPlayer();
    const Player* fastestOppPlayer = current.getFastestOppPlayer();
    if (current.existFastestOppPlayer() && fastestOpp != nullptr && fastestOppPlayer != nullptr)
    {
        // The margin is the opponent's whole time to the ball: the agent already has it, so no
        // receiver time is taken off. The race's fastest opponent is preferred, then the nearest
        // to the point, then the fixed values for no known opponent.
        self.cycleMargin = fastestOpp->getInterTime();
        self.oppDist = fastestOppPlayer->getDistance(point);
    }
    else if (const Player* nearest = worldModel->getNearestOppToPoint(point))
    {
        self.cycleMargin =
            marginOf(worldModel->getPredictor().predictRealNrCycleToPoint(*nearest, point));
        self.oppDist = nearest->getDistance(point);
    }
    else
    {
        self.cycleMargin = NO_OPP_CYCLE_MARGIN;
        self.oppDist = NO_OPP_DIST;
    }
    return self;
}

// At most one of the two passes is filled per evaluation, since getValue resets bestPoint first
// and returns before setting it when a through pass wins. The kick is copied into command and the
// stored one reset, so it cannot be handed over twice.
void Pass::execute(Form& form, const Library&)
{
    SayDecisionForm& say = form.sayDecisionForm;
    if (isThroughPassTaken())
    {
        // The kick is handed over once; a second execute in the same cycle has none.
        if (!throughPoint.command.has_value() || throughPoint.receiver == nullptr)
            return;
        command = std::make_unique<KickCommand>(*throughPoint.command);
        throughPoint.command.reset();
        say.throughPass = true;
        say.throughPassPoint = Vector(throughPoint.target);
        say.receiverNum = throughPoint.receiver->getUniNum();
        return;
    }
    if (bestPoint.command.has_value() && bestPoint.receiver != nullptr)
    {
        command = std::make_unique<KickCommand>(*bestPoint.command);
        bestPoint.command.reset();
        say.beforePass = true;
        say.receiverNum = bestPoint.receiver->getUniNum();
        passPoints.clear();
    }
}

// ---------------------------------------------------------------------------------------
// Direct and leading candidates
// ---------------------------------------------------------------------------------------

void Pass::setOppValuesByNearest(PassPoint& candidate, const Point& point, int receiverCycles) const
{
    const Player* nearest = worldModel->getNearestOppToPoint(point);
    if (nearest == nullptr)
    {
        candidate.cycleMargin = NO_OPP_CYCLE_MARGIN;
        candidate.oppDist = NO_OPP_DIST;
        return;
    }
    candidate.oppDist = nearest->getDistance(point);
    // An opponent needing 9 cycles against the receiver's 6 leaves a margin of 3; one needing 4
    // leaves 0, not a negative number.
    candidate.cycleMargin = marginOf(
        worldModel->getPredictor().predictRealNrCycleToPoint(*nearest, point) - receiverCycles);
}

// Finds out by simulation whether the receiver gets to a ball kicked just ahead of it. The kick
// comes from the kick skill, its effect from the predictor, and the ball is then rolled on step by
// step. Nothing is added when no kick is found, its effect cannot be predicted, or an opponent
// wins.
void Pass::addDirectPassPointFor(const Player* receiver, std::vector<PassPoint>* out)
{
    if (receiver == nullptr || out == nullptr)
        return;
    const Ball& ball = worldModel->getBall();
    const Body& body = worldModel->getBody();
    const Predictor& predictor = worldModel->getPredictor();

    // Aim half the receiver's speed ahead of it, towards the opponent goal.
    const Point target(receiver->getPos().getX() + 0.5f * receiver->getVel().getMagnitude(),
                       receiver->getPos().getY());
    const float endSpeed = ball.getDistance(target) < 10.0f ? 1.6f : 1.8f;
    QorKickToPoint skill(AT_PASS, target, endSpeed, ball, body);
    const std::unique_ptr<KickCommand> kick(skill.getCommand());
    if (kick == nullptr)
        return;

    Vector p;
    Vector v;
    if (!predictor.predictBallInfoAfterCommand(kick.get(), &p, &v))
        return;
    const float decay = ball.getDecay();
    v *= decay;

    // Race the rolling ball, one of its positions per step: m is the fewest cycles anybody
    // needs to this step's position; the receiver must beat the opponents there by two
    // cycles. The race ends once the ball has rolled longer than that step's m, or stops,
    // or leaves; whoever won the last step has the ball. Once the receiver has won a step,
    // its own time counts as m, so that the race ends where it meets the ball.
    int i = 0;
    // The initial 100 means that nobody has been found yet; the step limit below ends the race
    // even if that never changes.
    int m = 100;
    const Player* marked = nullptr;
    Point interceptPoint(PassPoint::NO_POINT, PassPoint::NO_POINT);
    for (;;)
    {
        // Each step starts afresh: an opponent quick to the ball's first positions must
        // not end the race while the ball runs away from it.
        m = 100;
        // Read before the opponents are weighed, because they may overwrite marked in this step. A
        // step that nobody wins leaves the earlier winner in place.
        const bool receiverWonBefore = marked == receiver;
        for (unsigned int k = 0; k < WorldModel::TEAM_SIZE; ++k)
        {
            const Player& opp = worldModel->getFullPlayer(TI_OPP, k);
            if (!opp.isValid() || !opp.isAlive())
                continue;
            // Distance over top speed is a quick lower estimate of the time needed. Only an
            // opponent that could beat m by it is worth the full prediction.
            if (opp.getDistance(p.asPoint()) / opp.getSpeedMax() < static_cast<float>(m))
            {
                const int c = predictor.predictNrCycleToPoint(opp, p.asPoint());
                if (c < m)
                {
                    m = c;
                    marked = &opp;
                }
            }
        }
        if (static_cast<float>(m) > receiver->getDistance(p.asPoint()) / receiver->getSpeedMax() + 2.0f)
        {
            const int c = predictor.predictNrCycleToPoint(*receiver, p.asPoint());
            // With whole cycles the strict test asks for at least three fewer: 5 against 8 wins, 5
            // against 7 does not.
            if (c + 2 < m)
            {
                // On the first win m stays the opponents' time, so the ball may roll on. Suppose
                // that at step 4 the receiver wins again and needs 4 cycles: m becomes 4, i grows
                // to 5, and 5 > 4 ends the race with this point as the meeting point.
                if (receiverWonBefore)
                    m = c;
                interceptPoint = p.asPoint();
                marked = receiver;
            }
        }
        p += v;
        v *= decay;
        if (v.getMagnitude() < 0.000001f || std::fabs(p.getY()) > 34.0f || std::fabs(p.getX()) > 52.5f)
        {
            // After the loop i serves as the receiver's time to the meeting point. For a ball that
            // stops or leaves the field the number of steps does not tell that, so the last m is
            // used.
            i = m;
            break;
        }
        ++i;
        if (i > 99 || i > m)
            break;
    }
    if (marked != receiver)
        return;

    PassPoint candidate;
    candidate.type = PT_DIRECT_PASS;
    candidate.receiver = receiver;
    candidate.target = target;
    candidate.interceptPoint = interceptPoint;
    candidate.command = *kick;
    // The margin is taken against the nearest opponent to the meeting point, who need not be the
    // one who came closest to winning the race.
    setOppValuesByNearest(candidate, interceptPoint, i);
    out->push_back(candidate);
}

// Describes where a receiver could be led to as line segments with a step, depending on the area
// it stands in. At most one area branch applies; the sideways lines at the end are added to
// whatever it gave. A receiver in none of the areas may thus get no line at all.
void Pass::getLeadingPassPointsFor(const Player* receiver, std::vector<PassLine>* out) const
{
    if (receiver == nullptr || out == nullptr)
        return;
    const Point r = receiver->getPos().asPoint();
    const Point b = worldModel->getBall().getPos().asPoint();
    const Vector& rv = receiver->getVel();
    const float o = oppOffsideLine;
    // Shifts of a y value by 3 m towards and away from the ball's side of the receiver.
    const float towards = r.y > b.y ? -3.0f : 3.0f;
    const float away = -towards;

    if (Areas::isInArea(AREA_1, r))
    {
        // The run starts no wider than |y| = 25, so a receiver on the touch line is led along a
        // line further inside.
        const Point begin(r.x, std::clamp(r.y, -25.0f, 25.0f));
        Point end(begin.x + 10.0f, begin.y);
        if (std::fabs(r.y - b.y) > 3.0f)
            end.y += towards;
        out->emplace_back(begin, end, 1.5f);
    }
    else if (Areas::isInArea(AREA_2, r))
    {
        Point end(r.x + 10.0f, r.y);
        float step = 1.0f;
        // The closer the receiver is to the offside line, the further it is sent: with 3 m left 20
        // m ahead in steps of 0.5, with 6 m left 15 m, with 10 m left 10 m. The limit on x is
        // applied afterwards, so it holds for all three.
        if (o - r.x < 4.0f)
        {
            end.x += 10.0f;
            step = 0.5f;
        }
        else if (o - r.x < 8.0f)
            end.x += 5.0f;
        if (std::fabs(r.y - b.y) > 3.0f)
            end.y += towards;
        end.x = std::min(end.x, LEADING_MAX_X);
        out->emplace_back(r, end, step);
        const Point q(r.x + rv.getX(), r.y + rv.getY());
        // A second, short line around the receiver's next position covers passes almost to its
        // feet.
        out->emplace_back(Point(q.x - 0.5f, q.y), Point(q.x + 3.5f, q.y), 1.0f);
    }
    else if (Areas::isInArea(AREA_3A, r) || Areas::isInArea(AREA_3B, r))
    {
        Point end(std::min(r.x + 20.0f, LEADING_MAX_X), r.y + towards);
        if (std::fabs(end.y) > 23.0f)
            end.y = sign(end.y) * 23.0f;
        out->emplace_back(r, end, 1.0f);
    }
    else if (Areas::isInArea(AREA_4A, r) || Areas::isInArea(AREA_4B, r))
    {
        // Close to the offside line the run bends 3 m away from the ball's side, otherwise out to
        // the wing. A receiver at y = 10 with the ball at y = 0 is led to y = 13 with 3 m left,
        // and to y = 22 with 6 m left.
        Point end(std::min(r.x + 10.0f, LEADING_MAX_X),
                  o - r.x < 4.0f ? r.y + away : sign(r.y) * 22.0f);
        end.y = std::clamp(end.y, -23.0f, 23.0f);
        out->emplace_back(r, end, 1.0f);
    }
    else if (Areas::isInArea(AREA_5A, r) || Areas::isInArea(AREA_5B, r))
    {
        // The run always cuts inside: from y = 25 to 22, from y = 20 to 18, mirrored on the other
        // wing.
        const Point end(LEADING_MAX_X, sign(r.y) * (std::fabs(r.y) > 22.0f ? 22.0f : 18.0f));
        out->emplace_back(Point(r.x - 0.5f, r.y), end, 1.0f);
    }
    else if (Areas::isInArea(AREA_6, r))
    {
        const Point upper(GOAL_POST_X, GOAL_POST_Y);
        const Point lower(GOAL_POST_X, -GOAL_POST_Y);
        const Point post = r.getDistance(upper) < r.getDistance(lower) ? upper : lower;
        // Where the line from the receiver to the nearer post crosses x = 49.
        constexpr float CROSS_X = 49.0f;
        // The test keeps the divisor positive and leaves out a receiver level with or behind the
        // posts, for whom there is no line towards goal.
        if (post.x - r.x > 0.0f)
        {
            const float t = (CROSS_X - r.x) / (post.x - r.x);
            out->emplace_back(r, Point(CROSS_X, r.y + (post.y - r.y) * t), 0.5f);
        }
        out->emplace_back(Point(r.x - 2.0f, r.y), Point(std::max(r.x, CROSS_X), r.y), 0.5f);
    }

    // Short sideways lines at the receiver's next position, once it is well forward.
    if (r.x > std::min(36.0f, b.x))
    {
        const Point q(r.x + rv.getX(), r.y + rv.getY());
        // Each side gives two points, 1 m and 2 m from the receiver. The bound of 30 keeps the
        // outer one within |y| < 32.
        if (q.y < 30.0f)
            out->emplace_back(Point(q.x, q.y + 1.0f), Point(q.x, q.y + 2.0f), 1.0f);
        if (q.y > -30.0f)
            out->emplace_back(Point(q.x, q.y - 1.0f), Point(q.x, q.y - 2.0f), 1.0f);
    }
}

// Tries every point on the receiver's lines with a kick of its own and a full trial race. The race
// decides who gets the ball, so the candidate's receiver may be another teammate than the one the
// line was drawn for.
void Pass::addLeadingPassPointFor(const Player* receiver, std::vector<PassPoint>* out)
{
    if (receiver == nullptr || out == nullptr)
        return;
    passLines.clear();
    getLeadingPassPointsFor(receiver, &passLines);
    const Predictor& predictor = worldModel->getPredictor();

    for (const PassLine& line : passLines)
    {
        // Written as a negation so that a step that is not a number is skipped too; a zero step
        // would never let the loop below end.
        if (!(line.step > 0.0f))
            continue;
        Vector u(line.end.x - line.begin.x, line.end.y - line.begin.y);
        const float length = u.getMagnitude();
        u.normalize();
        // From the far end back to the begin; counted in whole steps so no drift creeps in.
        for (unsigned int k = 0;; ++k)
        {
            // A 10 m line with step 1.5 gives 10, 8.5 and so on down to 1, seven points. The begin
            // itself is tried only when the length is a whole multiple of the step.
            const float d = length - static_cast<float>(k) * line.step;
            if (d < 0.0f)
                break;
            const Point point(line.begin.x + d * u.getX(), line.begin.y + d * u.getY());
            const KickCommand kick = getPassCommandFor(receiver, point);
            KickInterceptCalculate& trial = *kickInterCalculate;
            // The trial builds on the race prepared for this cycle, so prepareCycle must have run.
            // One trial object is reused, and everything needed from it is copied into the
            // candidate before the next init.
            trial.init(worldModel, &kick, *interCalculate);
            if (!trial.isValid() || !trial.existFastestPlayer())
                continue;
            const Player* first = trial.getFastestPlayer();
            const KickInterceptPlayer* firstTmm = trial.getFastestTmmInterPlayer();
            // The pass counts only if the first player to the ball is a teammate other than the
            // goalkeeper and the agent. The last test makes sure that the meeting point and time
            // read below belong to that same player.
            if (first == nullptr || firstTmm == nullptr || first->getTeamId() != TI_TMM ||
                first->isGoalie() || first->isBody() || firstTmm->getPlayer() != first)
                continue;

            PassPoint candidate;
            candidate.type = PT_LEADING_PASS;
            candidate.target = point;
            candidate.command = kick;
            candidate.receiver = first;
            candidate.interceptPoint = firstTmm->getInterPoint();
            const Point& meet = candidate.interceptPoint;
            const Player* nearest = worldModel->getNearestOppToPoint(meet);
            const KickInterceptPlayer* firstOpp = trial.getFastestOppInterPlayer();
            if (trial.existFastestOppPlayer() && firstOpp != nullptr)
            {
                // Both times are made signed before subtracting, so that an opponent who is faster
                // gives a negative number, which marginOf turns into 0, and not a huge unsigned
                // one.
                candidate.cycleMargin = marginOf(static_cast<int>(firstOpp->getInterTime()) -
                                                 static_cast<int>(firstTmm->getInterTime()));
                // The distance is measured from the opponent nearest to the meeting point, who may
                // be a different one from the opponent that sets the margin.
                candidate.oppDist = nearest != nullptr ? nearest->getDistance(meet) : NO_OPP_DIST;
            }
            else
                setOppValuesByNearest(candidate, meet,
                                      predictor.predictRealNrCycleToPoint(*first, meet));
            out->push_back(candidate);
        }
    }
}

// Computes one kick directly, without a kick skill. It picks an arrival speed that suits the
// receiver's running time, derives the ball velocity needed at the start, keeps the ball clear of
// the agent and turns the change of velocity into power and angle. Without a receiver the running
// time is taken as 0.
KickCommand Pass::getPassCommandFor(const Player* receiver, Point point) const
{
    const Ball& ball = worldModel->getBall();
    const Body& body = worldModel->getBody();
    const Predictor& predictor = worldModel->getPredictor();
    const double decay = ball.getDecay();
    const double ballSize = ball.getSize();

    const float d = ball.getDistance(point);
    const float t = receiver != nullptr
                        ? static_cast<float>(predictor.predictRealNrCycleToPoint(*receiver, point))
                        : 0.0f;
    // The first speed with which a ball slowing by decay covers d in t cycles. The cap of 2.7
    // bounds it for near points and short times.
    double s = Geometry::getFirstGeomSeries(d, decay, t);
    if (!(s <= 2.7))
        s = 2.7; // also a zero-cycle series, which has no finite first term
    // The speed left on arrival. At a decay of 0.94, a start of 2.7 and 5 cycles leave about 1.98,
    // which is then cut to 1.05 because the receiver runs for more than 2 cycles. An arrival at
    // 0.8 after 12 cycles becomes 0.6, while 1.5 after 1 cycle to a receiver just seen stays as it
    // is. The first branch goes first, so a fast arrival after a long run gets 1.05, not 0.6.
    float e = static_cast<float>(s * std::pow(decay, static_cast<double>(t)));
    const float unseen = receiver != nullptr ? ageOf(worldModel->getCurTime(), receiver->getSeeTime()) : 0.0f;
    if (e > 1.05f && (unseen > 2.0f || t > 2.0f))
        e = 1.05f;
    else if (t > 10.0f || e < 0.6f)
        e = 0.6f;

    const VecPosition ballPos(ball.getPos());
    const VecPosition toPoint = VecPosition(point) - ballPos;
    const double a = toPoint.getDirection();
    // From here on w is the wanted ball velocity, and so also its displacement in the first cycle.
    VecPosition w = VecPosition::getVecPositionFromPolar(
        predictor.predictKickSpeedToTravel(static_cast<float>(toPoint.getMagnitude()), e), a);

    // A ball that would end on the agent is sent just past or just short of it.
    const VecPosition agentNext = VecPosition(body.getPos()) + VecPosition(body.getVel());
    if ((ballPos + w).getDistanceTo(agentNext) < 2.0 * ballSize)
    {
        const LineQor path = LineQor::makeLineFromTwoPoints(ballPos, ballPos + w);
        const VecPosition foot = path.getPointOnLineClosestTo(VecPosition(body.getPos()));
        const double g = ballPos.getDistanceTo(foot);
        // Which side is chosen depends on the point of the path closest to the agent. With a ball
        // size of 0.085 and that point at 0.8 m, a displacement of 0.7 is shortened to 0.63 and
        // one of 0.75 likewise; one of 0.9 is lengthened to 0.97.
        w.setMagnitude(g > w.getMagnitude() ? g - 2.0 * ballSize : g + 2.0 * ballSize);
    }

    // The ball keeps its present velocity, so the kick only has to supply the difference to the
    // wanted one.
    const VecPosition change = w - VecPosition(ball.getVel());
    const double needed = change.getMagnitude();
    if (needed < 100.0)
    {
        const float power = predictor.predictKickPowerForSpeed(static_cast<float>(needed));
        if (power <= 100.0f)
            return KickCommand(AT_PASS, power,
                               Degree::normalizeAngle(static_cast<float>(change.getDirection()) -
                                                      body.getBodyDir()));
    }
    // Full power, aimed so that the ball's present velocity across the wanted direction
    // is cancelled.
    const double aw = w.getDirection();
    VecPosition across(ball.getVel());
    across.rotate(-aw);
    const double k = predictor.predictActualKickPowerRate();
    // After the rotation y is the part of the ball's velocity across the wanted direction. If full
    // power gives 2.0 and the ball drifts sideways at 0.5, the aim shifts by asin(0.25), about
    // 14.5 degrees, to the opposite side. The body direction comes off last, as kick angles are
    // relative to the body.
    const double direction = aw - asinDeg(across.getY() / (k * 100.0)) - body.getBodyDir();
    return KickCommand(AT_PASS, 100.0f, Degree::normalizeAngle(static_cast<float>(direction)));
}

// ---------------------------------------------------------------------------------------
// Through pass
// ---------------------------------------------------------------------------------------

void Pass::addThroughPassPointFor(const Player* receiver, std::vector<PassPoint>* out)
{
    if (receiver == nullptr || out == nullptr)
        return;
    const Point a = worldModel->getBody().getPos().asPoint();
    const Point r = receiver->getPos().asPoint();
    // The receiver may be at most 2 m behind the agent and must be at least half a metre short of
    // the offside line. Together with the smallest x offset of 7 this puts each target at least 5
    // m ahead of the agent, which the comparisons by x in the rating rely on.
    if (r.x < a.x - 2.0f || r.x > oppOffsideLine - 0.5f || receiver->isBody() ||
        !receiver->isValid() || a.x < THROUGH_MIN_AGENT_X)
        return;

    // The grid leans towards the ball's side of the receiver.
    static constexpr float X_OFFSETS[3] = {7.0f, 13.0f, 20.5f};
    static constexpr float Y_BALL_BELOW[4] = {2.0f, 0.0f, -2.0f, -4.0f};
    static constexpr float Y_OTHERWISE[4] = {-2.0f, 0.0f, 2.0f, 4.0f};
    const float* yOffsets =
        worldModel->getBall().getPos().getY() < r.y ? Y_BALL_BELOW : Y_OTHERWISE;
    for (float dx : X_OFFSETS)
        for (unsigned int k = 0; k < 4; ++k)
        {
            PassPoint candidate;
            candidate.type = PT_THROUGH_PASS;
            candidate.receiver = receiver;
            candidate.target = Point(r.x + dx, r.y + yOffsets[k]);
            // Rated at once, unlike the other candidates, which wait for getBestPoint. Shorter
            // runs come first in the grid, and getValue keeps the first of equal rates.
            candidate.rate = getThroughPassRate(candidate);
            out->push_back(candidate);
        }
}

void Pass::resetRate()
{
    throughParts = {0.15f, 0.25f, 0.1f, 0.0f, 0.0f};
}

// Gives the ball's x after the kick and the given number of further cycles. It works on a copy of
// the ball, so the world model stays untouched and the method can be called for one opponent after
// another.
float Pass::simulatedBallX(const KickCommand& kick, int cycles) const
{
    const Body& body = worldModel->getBody();
    Ball ball = worldModel->getBall();
    ball.simulateByAction(body, &kick, false);
    for (int c = 0; c < cycles; ++c)
    {
        // A stopped ball moves no more: the rest of the steps would change nothing.
        if (ball.getVel().getMagnitude() == 0.0f)
            break;
        ball.simulateByDynamics(body, 0, BS_NONE, Ball::FORWARD_SIMULATION);
    }
    return ball.getPos().getX();
}

// Adds up small shares for space, length, lead over the nearest opponent, the race to the target
// and width. Any knock-out test on the way returns 0, which getValue never accepts as a through
// pass. The shares live in a member, so each call starts by resetting them.
float Pass::getThroughPassRate(const PassPoint& point)
{
    resetRate();
    if (point.receiver == nullptr)
        return 0.0f;
    const Point t = point.target;
    const Point r = point.receiver->getPos().asPoint();
    const Point a = worldModel->getBody().getPos().asPoint();

    // Cheap refusals first: their goalkeeper's spot, the goal front, too deep, a receiver
    // far behind, the touch lines.
    if (worldModel->getFullPlayer(TI_OPP, 0).getPos().asPoint().getDistance(t) < 2.0f)
        return 0.0f;
    if ((t.x > 38.0f && std::fabs(t.y) < 18.0f) || t.x > 44.0f || a.x - r.x > 5.0f ||
        std::fabs(t.y) > 30.0f)
        return 0.0f;

    // Crowding: opponents in the box from the two players up to beyond their line.
    const float offside = worldModel->getOppOffsideLine(true);
    // The box follows the two players and the offside line. With the agent at x = 10, the receiver
    // at 15 and the line at 20, it runs from 8 to 15 + 5 + 10 = 30, and 5 m beyond both players in
    // y.
    const float frontX = std::max(a.x, r.x);
    const float minX = std::min(a.x, r.x) - 2.0f;
    const float maxX = frontX + std::fabs(frontX - offside) + 10.0f;
    const float minY = std::min(a.y, r.y) - 5.0f;
    const float maxY = std::max(a.y, r.y) + 5.0f;
    for (unsigned int k = 1; k < WorldModel::TEAM_SIZE; ++k)
    {
        const Vector& pos = worldModel->getFullPlayer(TI_OPP, k).getPos();
        if (pos.getX() > minX && pos.getX() < maxX && pos.getY() > minY && pos.getY() < maxY)
            throughParts[TP_CROWDING] -= 0.04f;
    }
    // Many opponents can use up the share for space but not eat into the other shares.
    throughParts[TP_CROWDING] = std::max(0.0f, throughParts[TP_CROWDING]);

    const float length = t.getDistance(a);
    if (length < 1.0f)
        return 0.0f;
    // A 35 m pass earns 0.05; from 70 m on the share would stay at 0.1.
    throughParts[TP_LENGTH] = std::min(0.1f, length / 700.0f);

    Line path;
    path.setByPoints(t, a);
    KickToPointArriveVelocity skill(AT_PASS, t, 0.8f, worldModel->getBall(),
                                    worldModel->getBody(), 0.0f);
    const std::unique_ptr<KickCommand> kick(skill.getCommand());
    if (kick == nullptr)
        return 0.0f;
    // The distance of the opponent nearest to the path sets the range for the loop below: those
    // more than 4 m further from the path than this one are passed over to save simulations.
    const Player* nearest = worldModel->getNearestOppToLine(path);
    const float nearestDist = nearest != nullptr ? path.getPointDist(nearest->getPos()) : 0.0f;
    const Predictor& predictor = worldModel->getPredictor();

    // Any opponent near the path who gets to it before the ball has passed kills the pass.
    for (unsigned int k = 1; k < WorldModel::TEAM_SIZE; ++k)
    {
        const Player& opp = worldModel->getFullPlayer(TI_OPP, k);
        const Point pos = opp.getPos().asPoint();
        if (!path.isInBetween(pos, path.getFirstPoint(), path.getSecondPoint()) ||
            path.getPointDist(pos) > nearestDist + 4.0f)
            continue;
        const Point foot = path.getPointOnLineClosestTo(pos);
        const int cycles = predictor.predictNrCycleToPoint(opp, foot);
        // The target lies ahead of the agent, so a larger x means that the ball has come further.
        // If an opponent reaches its point at x = 20 in 4 cycles and the ball is only at 20.3 by
        // then, 20.3 < 20.4 refuses the pass.
        if (simulatedBallX(*kick, cycles) < foot.x + 0.4f)
            return 0.0f;
    }

    if (nearest == nullptr)
        throughParts[TP_LEAD] = 0.05f;
    else
    {
        const Point foot = path.getPointOnLineClosestTo(nearest->getPos());
        const int cycles = predictor.predictNrCycleToPoint(*nearest, foot);
        // The nearest opponent needs a stricter 0.7 m of clearance. A lead of 1 m earns 0.1, 4 m
        // earns the full 0.15, but 12 m falls to 0.12, since values above 1 are divided by ten
        // once more.
        const float dx = simulatedBallX(*kick, cycles) - foot.x;
        if (dx < 0.7f)
            return 0.0f;
        float lead = dx / 10.0f;
        if (lead > 1.0f)
            lead /= 10.0f;
        throughParts[TP_LEAD] = std::clamp(lead, 0.0f, 0.15f);
    }

    const Player* racer = worldModel->getNearestOppToPoint(t);
    if (racer != nullptr && racer->isValid())
    {
        // The receiver gets two cycles in hand. If the opponent needs 8 and the receiver 9, (8 - 9
        // + 2) / 10 gives 0.1; a receiver faster by one cycle or more already gets the full 0.25.
        const float race = static_cast<float>(predictor.predictNrCycleToPoint(*racer, t) -
                                              predictor.predictNrCycleToPoint(*point.receiver, t) + 2) /
                           10.0f;
        throughParts[TP_RACE] = std::clamp(race, 0.0f, 0.25f);
    }

    throughParts[TP_WIDTH] = std::min(0.15f, std::fabs(a.y - r.y) / 150.0f);

    // Width is left out of the threshold test: it can rank good passes but cannot lift a poor one
    // over the limit.
    const float core = throughParts[TP_CROWDING] + throughParts[TP_LENGTH] +
                       throughParts[TP_LEAD] + throughParts[TP_RACE];
    if (core < THROUGH_PASS_MIN_RATE)
        return 0.0f;
    return throughParts[TP_WIDTH] + core;
}

// True when no opponent from index 1 on stands in a box reaching 10 m ahead of the agent and 3.5 m
// to either side. Beyond x = 44 there is too little field left to run, so the answer is no.
bool Pass::runAway() const
{
    const Point a = worldModel->getBody().getPos().asPoint();
    if (a.x > 44.0f)
        return false;
    for (unsigned int k = 1; k < WorldModel::TEAM_SIZE; ++k)
    {
        const Vector& pos = worldModel->getFullPlayer(TI_OPP, k).getPos();
        if (pos.getX() > a.x - 0.5f && pos.getX() < a.x + 10.0f && pos.getY() > a.y - 3.5f &&
            pos.getY() < a.y + 3.5f)
            return false;
    }
    return true;
}

// The harder the agent can kick, the slower the ball may arrive: 1.0 below 1.8, 0.7 above 2.2, and
// 0.8 from 1.8 to 2.2 inclusive.
float Pass::calcArriveVel() const
{
    const double accel = worldModel->getBodyMaxKickAccle();
    if (accel < 1.8)
        return 1.0f;
    if (accel > 2.2)
        return 0.7f;
    return 0.8f;
}

// ---------------------------------------------------------------------------------------
// Rating
// ---------------------------------------------------------------------------------------

namespace
{

// The open angle (degrees) from p into the opponent goal. With `insideArcOnly` their
// goalkeeper narrows it only when its direction lies strictly inside the arc between the
// posts' directions; otherwise whenever it is not strictly on one side of both, which also
// counts a goalkeeper standing behind p.
float openGoalAngle(const Point& p, const WorldModel* worldModel, bool insideArcOnly)
{
    const float toUpper = Degree::arcTan2(Pass::GOAL_POST_Y - p.y, Pass::GOAL_POST_X - p.x);
    const float toLower = Degree::arcTan2(-Pass::GOAL_POST_Y - p.y, Pass::GOAL_POST_X - p.x);
    if (const Player* goalie = worldModel->getOppGoalie())
    {
        const Vector& g = goalie->getPos();
        const float toGoalie = Degree::arcTan2(g.getY() - p.y, g.getX() - p.x);
        const float a1 = Degree::getDeltaAngle(toGoalie, toUpper);
        const float a2 = Degree::getDeltaAngle(toGoalie, toLower);
        bool narrows = false;
        if (insideArcOnly)
        {
            // The arc runs counter-clockwise from the lower post to the upper one when p is
            // in front of the goal line, clockwise behind it.
            const float arc = Degree::getDeltaAngle(toUpper, toLower);
            narrows = arc > 0.0f ? (a2 > 0.0f && a1 < 0.0f) : (a2 < 0.0f && a1 > 0.0f);
        }
        else
        {
            const bool sameSide = (a1 > 0.0f && a2 > 0.0f) || (a1 < 0.0f && a2 < 0.0f);
            narrows = !sameSide;
        }
        // The goalkeeper splits the goal and the larger part counts. With the posts at +10 and -10
        // degrees and the goalkeeper at 4, the parts are 6 and 14, so the result is 14, not the
        // full 20.
        if (narrows)
            return std::max(std::fabs(a1), std::fabs(a2));
    }
    return std::fabs(Degree::getDeltaAngle(toUpper, toLower));
}

} // namespace

float Pass::getShootDirValue(const Point& p, const WorldModel* worldModel)
{
    return openGoalAngle(p, worldModel, false);
}

// A weighted mean of values between 0 and 1, in which terms that do not apply are left out of both
// sums. A candidate without a command or receiver gets 0, and so does a through pass, which has
// its own rating. The offside line comes from prepareCycle.
float Pass::getPointRate(const PassPoint& point, const Library& library) const
{
    if (!point.command.has_value() || point.receiver == nullptr || point.type == PT_THROUGH_PASS)
        return 0.0f;
    const Point i = point.interceptPoint;
    const Point b = worldModel->getBall().getPos().asPoint();
    const float o = oppOffsideLine;
    // The offside line is set by their defenders, not by the ball.
    const bool byDefenders = o < 38.0f && o != b.x;
    const bool self = point.receiver->isBody();
    const float passLength = i.getDistance(b);

    float sum = 0.0f;
    float total = 0.0f;
    const auto term = [&sum, &total](float weight, float value) {
        if (weight > 0.0f)
        {
            sum += weight * value;
            total += weight;
        }
    };
    // A penalty adds weight without value and so pulls the mean down. With sum 6 and total 9 the
    // rate is 6 / 12 = 0.5; a penalty of 4 makes it 6 / 16 = 0.375.
    const auto penalty = [&total](float weight) {
        if (weight > 0.0f)
            total += weight;
    };

    // Time and room count equally, each full at 20. A margin of 4 cycles and an opponent 6 m away
    // give (0.2 + 0.3) / 2 = 0.25.
    term(rateWeights[W_SAFETY],
         (clamp01(static_cast<float>(point.cycleMargin) / 20.0f) + clamp01(point.oppDist / 20.0f)) / 2.0f);
    term(rateWeights[W_FORWARD], byDefenders ? clamp01((i.x + 52.5f) / 105.0f)
                                             : clamp01((i.x + 52.5f) / 94.0f));
    {
        float v;
        float weight = rateWeights[W_GOAL_NEAR];
        // Here v is a distance, and the term takes 1 - v. A meeting point at (43.5, 0) has 9 / 30
        // = 0.3 and scores 0.7. Further back v is usually 1, so the weight still counts in the
        // divisor but adds nothing.
        if (i.x > 33.0f)
        {
            weight += 1.5f;
            v = std::fabs(i.y) > 8.0f
                    ? i.getDistance(Point(GOAL_POST_X, sign(i.y) * GOAL_POST_Y)) / 30.0f
                    : (52.5f - i.x) / 30.0f;
        }
        else
            v = (o == b.x && b.x <= i.x) ? std::fabs(i.y) / 34.0f : 1.0f;
        term(weight, 1.0f - clamp01(v));
    }
    // Playing the ball back is forgiven when it ends in front of the opponents' goal.
    if (i.x < b.x && !(Areas::isInArea(AREA_6, i) && i.x >= 35.0f))
        penalty(rateWeights[W_BACKWARDS]);
    if (i.x < -36.0f && std::fabs(i.y) < 20.0f)
        penalty(rateWeights[W_OWN_GOAL_FRONT]);
    if (self)
        term(rateWeights[W_RECEIVER], 0.8f);
    else
    {
        const float age = ageOf(worldModel->getCurTime(), point.receiver->getSeeTime());
        const float fresh = 1.0f - clamp01(age / 7.0f);
        float value = fresh;
        const unsigned int number = point.receiver->getUniNum();
        if (age >= 2.0f && library.positioning != nullptr && number >= 1 &&
            number <= WorldModel::TEAM_SIZE)
        {
            const float home = point.receiver->getDistance(library.positioning->getHomePoint(number));
            // A teammate not seen for two cycles or more may have moved, so half of the value then
            // comes from how near its home point it is believed to be. Unseen for 3.5 and 1.5 m
            // from home, it would get 0.25 + 0.5 = 0.75; one within reach of its home is easier to
            // count on.
            value = fresh / 2.0f + (1.0f - clamp01((home - 1.5f) / 12.0f)) / 2.0f;
        }
        term(rateWeights[W_RECEIVER], value);
    }
    if (Areas::isInArea(AREA_6, i))
    {
        term(rateWeights[W_GOAL_FRONT], 1.0f);
        term(rateWeights[W_OPEN_ANGLE], clamp01(openGoalAngle(i, worldModel, true) / 120.0f));
    }
    if (!self && rateWeights[W_LENGTH] != 0.0f)
    {
        // A negative weight: the shorter the pass, the better.
        const float weight = std::fabs(rateWeights[W_LENGTH]);
        // Added by hand because of the negative weight. A 10 m pass scores 0.6 of its weight, and
        // one of 25 m or more scores 0.
        sum += weight * (1.0f - clamp01(passLength / 25.0f));
        total += weight;
    }
    if (!self && passLength <= 4.0f)
        penalty(rateWeights[W_SHORT]);
    if (byDefenders && i.x > o)
        term(rateWeights[W_BEYOND_OFFSIDE], 1.0f);
    if (!byDefenders || (i.x < o && (std::fabs(i.y) < 18.0f || point.oppDist < 7.0f)))
    {
        // When defenders set the line, this term and the one for getting beyond it exclude each
        // other. Short of the line, the receiver's time matters only in the middle of the field or
        // with an opponent nearer than 7 m.
        const int cycles = worldModel->getPredictor().predictRealNrCycleToPoint(*point.receiver, i);
        term(rateWeights[W_RECEIVER_TIME], 1.0f - clamp01(static_cast<float>(cycles) / 15.0f));
    }

    // Keeping the ball in front of their goal is worth most.
    if (self && b.x > 35.0f && std::fabs(b.y) < 9.0f)
        sum += 3.0f;

    // The 3 acts as a further term of weight 3 that scores nothing, except for keeping the ball
    // close to their goal, where the bonus above scores it in full. It also keeps the divisor from
    // being 0.
    const float divisor = total + 3.0f;
    return divisor == 0.0f ? 0.0f : sum / divisor;
}

// Writes a fresh rate into each stored candidate and returns the highest, the first one on a tie,
// or null for an empty list. The pointer goes into passPoints and is valid only until that list
// changes.
const PassPoint* Pass::getBestPoint(const Library& library)
{
    PassPoint* best = nullptr;
    for (PassPoint& candidate : passPoints)
    {
        candidate.rate = getPointRate(candidate, library);
        if (best == nullptr || candidate.rate > best->rate)
            best = &candidate;
    }
    return best;
}

// Rates a finished kick race through the balance table set up in the constructor: each measure is
// weighted under its key and the sum divided by the levels of the keys used. An invalid race, or
// one not won by a teammate, gives 0. tmmDefenseLine and oppOffsideLine must be current.
float Pass::getKICRate(const KickInterceptCalculate& kic)
{
    if (!kic.isValid())
        return 0.0f;
    const Player* first = kic.getFastestPlayer();
    const KickInterceptPlayer* catcher = kic.getFastestInterPlayer();
    if (first == nullptr || catcher == nullptr || first->getTeamId() != TI_TMM)
        return 0.0f;

    const Point i = catcher->getInterPoint();
    const Point b = worldModel->getBall().getPos().asPoint();
    const bool inGoalFront = Areas::isInArea(AREA_6, i);

    // The first opponent catcher, else the nearest opponent to the catch, as distance and
    // direction from the catch point.
    const KickInterceptPlayer* oppCatcher = kic.getFastestOppInterPlayer();
    const Player* oppCatcherPlayer = oppCatcher != nullptr ? oppCatcher->getPlayer() : nullptr;
    float oppDist;
    float oppDir;
    bool oppKnown;
    if (oppCatcherPlayer != nullptr)
    {
        const Vector rel(oppCatcherPlayer->getPos().getX() - i.x, oppCatcherPlayer->getPos().getY() - i.y);
        oppDist = rel.getMagnitude();
        oppDir = rel.getDirection();
        oppKnown = true;
    }
    else
    {
        oppDist = kic.getNearestOppToFastestDist();
        oppDir = kic.getNearestOppToFastestDir();
        oppKnown = oppDist < KickInterceptCalculate::NO_NEAREST_OPP_DIST;
    }

    float sum = 0.0f;
    float total = 0.0f;
    // A key that the table does not hold as valid changes neither sum, so a measure can be taken
    // out without shifting the others.
    const auto add = [this, &sum, &total](int key, float value) {
        if (balance.isValid(key))
        {
            sum += balance.getWeight(key, value);
            total += balance.getEffectLevel(key);
        }
    };

    add(1, i.x);
    add(2, i.x - tmmDefenseLine);
    add(3, static_cast<float>(kic.getOppCheckedPlayersNum()));
    // Opponents left behind count only for a ball that is not played back.
    add(4, b.x > i.x ? 0.0f : static_cast<float>(kic.getPassedOppPlayers()));
    {
        float value = oppCatcherPlayer != nullptr ? oppDist : oppDist + catcher->getDashDist();
        // An opponent more than 4 m away in a direction beyond 120 degrees counts as twice as far:
        // 5 m becomes 10.
        if (value > 4.0f && std::fabs(kic.getNearestOppToFastestDir()) > 120.0f)
            value *= 2.0f;
        add(5, value);
    }
    if (balance.isValid(6))
    {
        // An opponent far from the catch, or none, leaves the full level.
        const float level = balance.getEffectLevel(6);
        sum += (!oppKnown || oppDist > 4.0f) ? level : balance.getWeight(6, std::fabs(oppDir));
        total += level;
    }
    add(7, i.x - oppOffsideLine);
    add(8, inGoalFront ? getShootDirValue(i, worldModel) : 0.0f);
    // In front of goal this is the distance to the goal mouth, straight ahead within |y| < 6 and
    // to its edge outside. From (48, 2) it is 4.5. The 1000 elsewhere lies far past the 25 this
    // key is set up with.
    add(9, inGoalFront ? (std::fabs(i.y) < 6.0f ? 52.5f - i.x
                                                : i.getDistance(Point(52.5f, sign(i.y) * 6.0f)))
                       : 1000.0f);
    {
        const float deviation = first->getPosDeviation();
        // Squared, so that doubt about the receiver's position weighs more the larger it gets: 1
        // stays 1, 3 becomes 9.
        add(10, deviation * deviation);
    }
    add(11, catcher->getDashDist());
    {
        const float d = worldModel->getSeeDeltaCycle(kic.getFirstBall().getVel().getDirection(), 0.3f);
        // Grows faster than the cycles themselves: 1 gives about 1.3 and 3 gives about 6.
        add(12, d + 0.333f * d * d);
    }
    add(13, inGoalFront ? 0.0f : i.x - b.x);
    balance.isValid(14); // tested only: it measures nothing
    // The same length goes in under two keys with different ranges, so it is judged once at the
    // short end and once between 15 and 30.
    add(16, i.getDistance(b));
    add(17, i.getDistance(b));

    // Rating also prints to standard output, though a race refused above prints nothing.
    std::cout << first->getUniNum() << " : " << worldModel->getCurCycle() << " : ";
    // With no level in use the plain sum is returned, which avoids a division by zero.
    return total == 0.0f ? sum : sum / total;
}
