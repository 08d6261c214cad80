#include "withball/Shoot.h"

#include <cmath>

#include "decision/Form.h"
#include "decision/Library.h"
#include "foundation/Line.h"
#include "foundation/Logger.h"
#include "foundation/Rect.h"
#include "skills/FastKickToPoint.h"
#include "skills/KickToPointVelocity.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/Player.h"
#include "worldmodel/Predictor.h"
#include "worldmodel/WorldModel.h"

namespace
{
constexpr float GOAL_X = 52.5f;
// The goal-line targets: y from -6.5 to 6.5 in steps of 0.5 (metres).
constexpr unsigned SHOOT_POINTS = 27;
constexpr float FIRST_Y = -6.5f;
constexpr float STEP_Y = 0.5f;
// Each partial score is capped here, so a score is at most 0.4.
constexpr float PART_MAX = 0.1f;
// Cycles after which a kicked ball has rolled all but a few centimetres of its way.
constexpr int BALL_ROLL_CYCLES = 100;

// Moves the ball `cycles` cycles on its own. A ball whose position no longer changes in
// float precision stays where it is, so the loop ends there even for a huge count.
void moveBall(Ball& ball, const Body& body, int cycles)
{
    for (int i = 0; i < cycles; ++i)
    {
        const Vector before = ball.getPos();
        ball.simulateByDynamics(body, 0, BS_NONE, Ball::FORWARD_SIMULATION);
        if (ball.getPos().getX() == before.getX() && ball.getPos().getY() == before.getY())
            break;
    }
}

// Whether the ball, left to roll, crosses the goal line within `cycles` cycles.
bool rollsOverGoalLine(Ball ball, const Body& body, int cycles)
{
    for (int i = 0; i < cycles && ball.getPos().getX() < GOAL_X; ++i)
        ball.simulateByDynamics(body, 0, BS_NONE, Ball::FORWARD_SIMULATION);
    return ball.getPos().getX() >= GOAL_X;
}

bool anyOppInside(const WorldModel& wm, const Rect& rect)
{
    for (unsigned i = 0; i < WorldModel::TEAM_SIZE; ++i)
    {
        const Vector& pos = wm.getFullPlayer(TI_OPP, i).getPos();
        if (rect.isInside(VecPosition(pos.getX(), pos.getY())))
            return true;
    }
    return false;
}

bool anyOppValid(const WorldModel& wm)
{
    for (unsigned i = 0; i < WorldModel::TEAM_SIZE; ++i)
        if (wm.getFullPlayer(TI_OPP, i).isValid())
            return true;
    return false;
}
} // namespace

bool m_sort(const shootStr& a, const shootStr& b)
{
    return a.score < b.score;
}

Shoot::Shoot(const WorldModel* worldModel)
    : AdvancedAction(worldModel), predictor(std::make_unique<Predictor>(worldModel))
{
    candidates.reserve(SHOOT_POINTS);
}

Shoot::~Shoot() = default;

void Shoot::resteRates()
{
    keeperDistanceRate = 0;
    keeperDirectionRate = 0;
    sideRate = 0;
    interceptRate = 0;
}

float Shoot::calcNoise(const shootStr& candidate) const
{
    const float dist = worldModel->getBody().getDistance(Point(candidate.x, candidate.y));
    return -1.88f * std::log(1.0f - dist / 45.0f);
}

Ball Shoot::kickedBall(const Point& target) const
{
    const Body& body = worldModel->getBody();
    Ball ball = worldModel->getBall();
    FastKickToPoint kick(AT_SHOOT, target, ball, body);
    const std::unique_ptr<Command> kickCommand(kick.getCommand());
    ball.simulateByAction(body, kickCommand.get(), false);
    return ball;
}

bool Shoot::isPossible(const shootStr& candidate, const Ball& kicked) const
{
    const Body& body = worldModel->getBody();
    const float threshold = body.getKickRand() > 0.07f ? 1.68f : 1.28f;
    if (candidate.goalkeeperDistance < threshold)
        return false;
    const Player& keeper = worldModel->getFullPlayer(TI_OPP, 0);
    const Point target(candidate.x, candidate.y);
    const int keeperCycles = predictor->predictRealNrCycleToPoint(keeper, target);
    // Over the line before the keeper can stand on the target.
    Ball ball = kicked;
    moveBall(ball, body, keeperCycles - 1);
    return ball.getPos().getX() >= candidate.x;
}

float Shoot::scoring(const shootStr& candidate, const Ball& kicked)
{
    resteRates();
    if (!isPossible(candidate, kicked))
        return 0;

    const Body& body = worldModel->getBody();
    const Player& keeper = worldModel->getFullPlayer(TI_OPP, 0);
    const Point target(candidate.x, candidate.y);
    Line shotLine;
    shotLine.setByPoints(body.getPos().asPoint(), target);

    keeperDistanceRate = std::fmin(shotLine.getPointDist(keeper.getPos().asPoint()) / 100.0f, PART_MAX);

    // Whether the shot crosses the 20 metres the keeper faces.
    Vector ahead;
    ahead.setAsPolar(20.0f, keeper.getBodyDir());
    const Point keeperPos = keeper.getPos().asPoint();
    const Point keeperAhead = (keeper.getPos() + ahead).asPoint();
    Line facing;
    facing.setByPoints(keeperPos, keeperAhead);
    Point crossing;
    shotLine.getLineIntersect(facing, crossing);
    keeperDirectionRate = facing.isInBetween(crossing, keeperPos, keeperAhead) ? 0.0f : PART_MAX;

    const float agentY = body.getPos().getY();
    sideRate = (agentY > 0 && candidate.y > 0) || (agentY <= 0 && candidate.y <= 0) ? PART_MAX : 0.0f;

    const Player* cutter = worldModel->getNearestOppToLine(shotLine);
    if (!cutter)
        interceptRate = 0.01f;
    else
    {
        const Point foot = shotLine.getPointOnLineClosestTo(cutter->getPos().asPoint());
        const int cycles = worldModel->getPredictor().predictNrCycleToPoint(*cutter, foot);
        Ball ball = kicked;
        moveBall(ball, body, cycles);
        const float dx = ball.getPos().getX() - foot.x;
        if (!(dx >= 0.4f))
            return 0;
        float rate = dx / 100.0f;
        if (rate > PART_MAX)
            rate /= 10.0f;
        interceptRate = std::fmin(std::fmax(rate, 0.0f), PART_MAX);
    }
    return keeperDistanceRate + keeperDirectionRate + sideRate + interceptRate;
}

bool Shoot::addShootPoints()
{
    const Point ballPos = worldModel->getBall().getPos().asPoint();
    const Point keeperPos = worldModel->getFullPlayer(TI_OPP, 0).getPos().asPoint();
    for (unsigned i = 0; i < SHOOT_POINTS; ++i)
    {
        shootStr candidate;
        candidate.x = GOAL_X;
        candidate.y = FIRST_Y + STEP_Y * static_cast<float>(i);
        Line line;
        line.setByPoints(ballPos, Point(candidate.x, candidate.y));
        candidate.goalkeeperDistance = line.getPointDist(keeperPos);
        candidate.mark = -1;
        candidate.score = scoring(candidate, kickedBall(Point(candidate.x, candidate.y)));
        candidates.push_back(candidate);
    }
    return true;
}

bool Shoot::rush() const
{
    const float agentX = worldModel->getBody().getPos().getX();
    return anyOppInside(*worldModel, Rect(VecPosition(agentX - 2.0f, 10.0), VecPosition(52.0, -10.0)));
}

std::unique_ptr<Command> Shoot::TurnBall(float angle, float speed) const
{
    const Body& body = worldModel->getBody();
    const Ball& ball = worldModel->getBall();
    Vector offset;
    offset.setAsPolar(0.6f, ball.getAbsVec().getDirection() + angle);
    const Point point = (body.getPos() + offset).asPoint();
    KickToPointVelocity kick(AT_SHOOT, point, speed, ball, body, 0.0f);
    return std::unique_ptr<Command>(kick.getCommand());
}

float Shoot::getValue(const Library&)
{
    // A refusal leaves nothing prepared, so an execute after it hands over nothing stale.
    preparedCommand.reset();

    const Body& body = worldModel->getBody();
    const Ball& ball = worldModel->getBall();
    const Player& keeper = worldModel->getFullPlayer(TI_OPP, 0);
    const float keeperDist = body.getDistance(keeper);

    if (worldModel->getPlayMode() == PENALTY_READY &&
        (keeperDist > 15.0f || body.getPos().getX() < 25.0f))
        return AD_MIN_VALUE;

    if (!worldModel->isBallKickable() || !anyOppValid(*worldModel))
    {
        // With nobody known to stop it the shot is taken at once, but only where the kicked
        // ball can roll over the goal line: from farther out (our kick-off, taken before the
        // taker has seen the other half) it only hands the ball to them.
        const Point centre(GOAL_X, 0.0f);
        if (worldModel->isBallKickable() &&
            !rollsOverGoalLine(kickedBall(centre), body, BALL_ROLL_CYCLES))
            return AD_MIN_VALUE;
        preparedCommand.reset(FastKickToPoint(AT_SHOOT, centre, ball, body).getCommand());
        return AD_TAKE_AT_ONCE;
    }

    candidates.clear();
    addShootPoints();
    // Stable, so that among equal scores the lower target comes first.
    for (unsigned i = 1; i < candidates.size(); ++i)
        for (unsigned j = i; j > 0 && m_sort(candidates[j], candidates[j - 1]); --j)
            std::swap(candidates[j], candidates[j - 1]);
    unsigned bestIndex = static_cast<unsigned>(candidates.size()) - 1;
    while (bestIndex > 0 && candidates[bestIndex - 1].score == candidates.back().score)
        --bestIndex;
    const shootStr& best = candidates[bestIndex];

    if (best.score > 0)
    {
        // Aim a wide target back towards the middle by the kick's noise.
        float aimY = best.y;
        const double noise = worldModel->getKickRand(100);
        if (best.y > 6.0f && noise >= 0.5)
            aimY = best.y - static_cast<float>(noise);
        else if (best.y < -6.0f && noise >= 0.5)
            aimY = best.y + static_cast<float>(noise);
        preparedCommand.reset(FastKickToPoint(AT_SHOOT, Point(best.x, aimY), ball, body).getCommand());
    }
    else
    {
        if (anyOppInside(*worldModel, Rect(VecPosition(34.0, 20.0), VecPosition(52.0, -20.0))) ||
            keeperDist >= 4.0f)
            return AD_MIN_VALUE;
        preparedCommand = TurnBall(90.0f, 6.0f);
    }

    const Vector& agentPos = body.getPos();
    if ((keeperDist <= 8.0f || rush()) && keeperDist <= 10.0f && agentPos.getX() >= 34.0f &&
        std::fabs(agentPos.getY()) <= 10.0f)
        return AD_TAKE_AT_ONCE;
    return 10.0f;
}

void Shoot::execute(Form&, const Library&)
{
    *logger.mainLog << "Shoot::execute" << std::endl;
    command = std::move(preparedCommand);
}
