/*
 * Rates a kick that gets the ball away and prepares its command in the same pass, so that execute
 * only hands over what getValue left behind. getValue picks the branch: a refusal when the ball is
 * out of reach, defense when no opponent is at the ball, otherwise a shot or a quick kick by the
 * distance to the goal. defense simulates a kick to each point and lets both teams race for it;
 * the other two skip the race and ask to act at once.
 */
#include "withball/Clear.h"

#include <cmath>

#include "decision/Form.h"
#include "decision/Library.h"
#include "foundation/Basics.h"
#include "foundation/Logger.h"
#include "protocol/KickCommand.h"
#include "skills/FastKickToPoint.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/InterceptCalculate.h"
#include "worldmodel/Player.h"
#include "worldmodel/WorldModel.h"

namespace
{
// Start of the searches for the best weight, below every real weight.
constexpr float SEARCH_START = -655350.0f;
// Near the opponents' goal (metres from its centre) a contested ball is shot beside the keeper.
constexpr float NEAR_GOAL_DIST = 16.0f;
const Point OPP_GOAL(52.5f, 0.0f);

// Ranks a clearance that a teammate reaches first, by the x of the meeting point. The flat 25 on
// top lifts it over the scale of otherFirstWeight: below x = -36 it gives -10 + 25 = 15, against
// -50 there.
float teammateFirstWeight(float x)
{
    float base;
    if (x < -36.0f)
        base = -10.0f;
    else if (x < -25.0f)
        base = Basics::reRate(x, -36.0f, -25.0f, -10.0f, 45.0f, RRM_ASCENDING);
    else
        base = Basics::reRate(x, -25.0f, 10.0f, 45.0f, 70.0f, RRM_ASCENDING);
    return base + 25.0f;
}

// For a ball not won by a teammate. Neighbouring branches share their end values, -50 at x = -36
// and 5 at x = -25, so the weight does not jump.
float otherFirstWeight(float x)
{
    if (x < -36.0f)
        return -50.0f;
    if (x < -25.0f)
        return Basics::reRate(x, -36.0f, -25.0f, -50.0f, 5.0f, RRM_ASCENDING);
    return Basics::reRate(x, -25.0f, 10.0f, 5.0f, 25.0f, RRM_ASCENDING);
}
} // namespace

Clear::Clear(const WorldModel* worldModel)
    : AdvancedAction(worldModel), race(std::make_unique<InterceptCalculate>())
{
}

// Defined here, where InterceptCalculate is complete: the header only forward-declares it, and
// std::unique_ptr needs the full type to delete it.
Clear::~Clear() = default;

void Clear::prepareKickTo(const Point& target)
{
    preparedCommand.reset(
        FastKickToPoint(AT_CLEAR, target, worldModel->getBall(), worldModel->getBody()).getCommand());
}

void Clear::prepareSideKick()
{
    const float direction = worldModel->getBody().getPos().getY() >= 0.0f ? 50.0f : -50.0f;
    preparedCommand = std::make_unique<KickCommand>(AT_CLEAR, 100.0f, direction);
}

float Clear::getValue(const Library&)
{
    receiverNumber = 0;
    selectedPoint = -1;
    // A refusal leaves nothing prepared, so an execute after it hands over nothing stale.
    preparedCommand.reset();
    *logger.mainLog << "Clear::getValue" << std::endl;
    if (!worldModel->isBallKickable())
        return AD_MIN_VALUE;

    const BallStatus status = worldModel->getBallStatus();
    if (status != BS_KICKABLE_OPP && status != BS_KICKABLE_BODY_OPP)
        return defense();
    if (worldModel->getBall().getDistance(OPP_GOAL) < NEAR_GOAL_DIST)
        return shootBesideKeeper();
    return quickKick();
}

float Clear::defense()
{
    LogStream& log = *logger.mainLog;
    log << "Clear::defense" << std::endl;

    const Body& body = worldModel->getBody();
    const Ball& ball = worldModel->getBall();
    const Point agent = body.getPos().asPoint();
    const Point points[CLEAR_POINTS] = {
        Point(0.0f, 20.0f),   Point(0.0f, 10.0f),   Point(0.0f, 0.0f),
        Point(0.0f, -10.0f),  Point(0.0f, -20.0f),  Point(-14.0f, 30.0f),
        Point(-14.0f, -30.0f), Point(0.0f, agent.y), Point(agent.x, agent.y > 0.0f ? 30.0f : -30.0f)};

    // Everybody races for each cleared ball; both teams react one cycle late.
    race->startSession(1, nullptr, nullptr);
    race->setTmmSlowDashPower(20.0f);
    race->setTmmFastDashPower(80.0f);
    race->setTmmDirectDashPower(100.0f);
    race->setTmmSeeBallDelay(1);
    race->setTmmPosDevRate(0.8f);
    race->setOppSlowDashPower(20.0f);
    race->setOppFastDashPower(90.0f);
    race->setOppDirectDashPower(100.0f);
    race->setOppSeeBallDelay(1);
    race->setOppPosDevRate(0.8f);
    // The players are loaded once for all nine trials; inside the loop only the virtual ball
    // changes.
    race->updateByWorldModel(worldModel, false, false, false);

    bool teammateFirst[CLEAR_POINTS] = {};
    for (unsigned i = 0; i < CLEAR_POINTS; ++i)
    {
        FastKickToPoint kick(AT_CLEAR, points[i], ball, body);
        if (!kick.isPossible())
        {
            // An impossible kick still gets a weight, as getPointWeight reports it and the search
            // below has to recognise the case where every point failed.
            pointWeights[i] = AD_MIN_VALUE;
            continue;
        }
        const std::unique_ptr<Command> kickCommand(kick.getCommand());
        Ball kicked = ball;
        kicked.simulateByAction(body, kickCommand.get(), false);
        race->setVirtualBall(kicked);
        race->run();
        const InterceptPlayer* first = race->getFastestInterPlayer();
        // Nobody reaches this ball: 20 ranks it above an opponent's win deep in our half, yet
        // below a teammate's win further up.
        if (!first)
            pointWeights[i] = 20.0f;
        else
        {
            const float x = first->getInterPoint().x;
            teammateFirst[i] = first->getPlayer() && first->getPlayer()->getTeamId() == TI_TMM;
            pointWeights[i] = teammateFirst[i] ? teammateFirstWeight(x) : otherFirstWeight(x);
        }
        log << "Clear: point " << i << " " << points[i] << " weight " << pointWeights[i] << std::endl;
    }

    float bestWeight = SEARCH_START;
    unsigned best = 0;
    // The strict comparison keeps the earlier point on a tie. An impossible point still beats
    // SEARCH_START, so bestWeight ends at AD_MIN_VALUE only when no point was possible.
    for (unsigned i = 0; i < CLEAR_POINTS; ++i)
        if (pointWeights[i] > bestWeight)
        {
            bestWeight = pointWeights[i];
            best = i;
        }

    if (bestWeight <= AD_MIN_VALUE)
    {
        log << "Clear: all not possible" << std::endl;
        prepareSideKick();
        return -60.0f;
    }

    selectedPoint = static_cast<int>(best);
    log << "Clear::selected = " << best << " " << points[best] << std::endl;
    prepareKickTo(points[best]);

    float weight = bestWeight;
    // Most of the 25 added for ranking is taken back once the point is chosen, leaving a
    // teammate's ball 10 ahead: a meeting point at x = -40 ranks as 15 and counts as 0 here.
    if (teammateFirst[best])
        weight -= 15.0f;
    weight += Basics::reRate(ball.getPos().getX(), -53.0f, -34.0f, 2.0f, 20.0f, RRM_DESCENDING);
    // Opponents close around the agent make the clearance more urgent.
    for (unsigned i = 0; i < WorldModel::TEAM_SIZE; ++i)
    {
        const Player& opp = worldModel->getFullPlayer(TI_OPP, i);
        if (!opp.isValid())
            continue;
        const Vector& pos = opp.getPos();
        // The box reaches 2.5 m behind the agent, 5 m ahead and 7 m to each side; for an agent at
        // (-40, 0) it spans x from -42.5 to -35. Each opponent inside adds its own share, so
        // several of them add up.
        if (agent.x - 2.5f < pos.getX() && pos.getX() < agent.x + 5.0f && agent.y - 7.0f < pos.getY() &&
            pos.getY() < agent.y + 7.0f)
            weight += Basics::reRate(body.getDistance(opp), 0.0f, 9.0f, 1.0f, 4.0f, RRM_DESCENDING);
    }
    log << "Clear: weight " << weight << std::endl;

    if (body.isGoalie() || weight > 75.0f)
        return AD_TAKE_AT_ONCE;
    return weight;
}

float Clear::shootBesideKeeper()
{
    *logger.mainLog << "Clear::TwoKickable model 1" << std::endl;
    // The far side from the keeper; without a keeper, the side the ball is on.
    float y;
    if (const Player* keeper = worldModel->getOppGoalie())
        y = keeper->getPos().getY() > 0.0f ? -5.5f : 5.5f;
    else
        y = worldModel->getBall().getPos().getY() > 0.0f ? 5.5f : -5.5f;
    prepareKickTo(Point(52.5f, y));
    return AD_TAKE_AT_ONCE;
}

float Clear::quickKick()
{
    LogStream& log = *logger.mainLog;
    log << "Clear::TwoKickable model 2" << std::endl;

    const Body& body = worldModel->getBody();
    const Ball& ball = worldModel->getBall();

    // How close the nearest opponent is to having the ball: 1 at the edge of its reach.
    float minRate = 100.0f;
    const auto press = [&](const Player& opp) {
        if (!opp.isValid())
            return;
        // The gap between the two rims as a share of the opponent's kickable margin: 0 when they
        // touch, 1 at the limit of reach. Larger rates are dropped, which leaves minRate at 100 if
        // nobody is in reach.
        const float rate = (opp.getDistance(ball) - opp.getSize() - ball.getSize()) / opp.getKickableMargin();
        if (rate <= 1.0f && rate < minRate)
            minRate = rate;
    };
    for (unsigned i = 0; i < WorldModel::TEAM_SIZE; ++i)
        press(worldModel->getFullPlayer(TI_OPP, i));
    for (unsigned i = 0; i < WorldModel::HALF_PLAYERS_PER_TEAM; ++i)
        press(worldModel->getHalfPlayer(TI_OPP, i));
    // Scales the lead given to a receiver. An opponent at rate 0.25 gives 0.75, hence a target 8 *
    // 0.75 = 6 m ahead of the mate; with nobody in reach, 0.1 gives 0.8 m.
    const float multiplier = minRate > 10.0f ? 0.1f : 1.0f - minRate;
    log << "Clear:oppBallRateMin(multiplier)= " << multiplier << std::endl;

    float bestWeight = SEARCH_START;
    Point bestTarget;
    int bestReceiver = 0;
    const auto consider = [&](const Point& target, float weight, int receiver) {
        // Impossible targets get AD_MIN_VALUE, which can pass the comparison below but fails the
        // test after the search, so such a target is never kicked at.
        if (!FastKickToPoint(AT_CLEAR, target, ball, body).isPossible())
        {
            weight = AD_MIN_VALUE;
            log << "Clear:not possible " << receiver << std::endl;
        }
        if (weight > bestWeight)
        {
            bestWeight = weight;
            bestTarget = target;
            bestReceiver = receiver;
        }
    };

    // Teammates 2 to 11, the agent among them: a kick a little ahead of each.
    for (unsigned i = 1; i < WorldModel::TEAM_SIZE; ++i)
    {
        const Player& mate = worldModel->getFullPlayer(TI_TMM, i);
        if (!mate.isValid())
            continue;
        const Vector& pos = mate.getPos();
        const float d = body.getDistance(mate);
        float dw;
        // The distance part peaks just short of 20 m and then drops to 9, so longer kicks have to
        // win by the forward part.
        if (d < 2.0f)
            dw = 10.0f;
        else if (d < 20.0f)
            dw = Basics::reRate(d, 2.0f, 20.0f, 10.0f, 100.0f, RRM_ASCENDING);
        else
            dw = 9.0f;
        const float ow = Basics::reRate(pos.getX() - body.getPos().getX(), -10.0f, 18.0f, 0.0f, 100.0f,
                                        RRM_ASCENDING);
        log << "Clear:addPlayer " << i + 1 << " dw,ow=" << dw << " " << ow << std::endl;
        consider(Point(pos.getX() + 8.0f * multiplier, pos.getY()), 0.5f * dw + 1.1f * ow,
                 static_cast<int>(i + 1));
    }
    // Forward onto the goal line; its y is the agent's x.
    log << "Clear:addDummy " << std::endl;
    consider(Point(52.5f, body.getPos().getX()), 1.0f, 0);

    if (bestWeight > AD_MIN_VALUE)
    {
        prepareKickTo(bestTarget);
        receiverNumber = bestReceiver;
        return AD_TAKE_AT_ONCE;
    }
    log << "Clear::all not possible =" << bestWeight << std::endl;
    prepareSideKick();
    return AD_TAKE_AT_ONCE;
}

void Clear::execute(Form& form, const Library&)
{
    *logger.mainLog << "Clear::execute" << std::endl;
    // Moving leaves preparedCommand null, so each rating can be executed once.
    command = std::move(preparedCommand);
    form.sayDecisionForm.beforePass = true;
    form.sayDecisionForm.receiverNum = static_cast<unsigned>(receiverNumber);
}
