#include "withball/Tackle.h"

#include <cmath>

#include "decision/Form.h"
#include "decision/Library.h"
#include "foundation/Degree.h"
#include "foundation/Line.h"
#include "foundation/Logger.h"
#include "protocol/TackleCommand.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/Player.h"
#include "worldmodel/WorldModel.h"

namespace
{
// The tackle is made only above this chance of success.
constexpr float MIN_SUCCESS = 0.9f;
// |ball direction| off the body (degrees) below which the ball can be tackled, and
// |body direction| below which the agent faces the opponents' half.
constexpr float MAX_BALL_DIR = 85.0f;
// A ball sent along the body towards the own goal line within this |y| (metres) is not
// tackled while an opponent still reaches it.
constexpr float GOAL_DANGER_Y = 9.0f;
constexpr float OWN_GOAL_X = -52.5f;
} // namespace

Tackle::Tackle(const WorldModel* worldModel) : AdvancedAction(worldModel) {}

Tackle::~Tackle() = default;

void Tackle::readServerParams()
{
    if (serverParamsRead)
        return;
    const ConfigGroup& server = worldModel->getServerParam();
    tackleDist = server["tackle_dist"].asFloat();
    tackleBackDist = server["tackle_back_dist"].asFloat();
    tackleWidth = server["tackle_width"].asFloat();
    tackleExponent = server["tackle_exponent"].asFloat();
    tacklePowerRate = server["tackle_power_rate"].asFloat();
    serverParamsRead = true;
}

float Tackle::prepare()
{
    // In play the tackle goes out with the foul flag, "(tackle DIR true)": the referee calls
    // such a tackle only with the server's "foul_detect_probability".
    preparedCommand = std::make_unique<TackleCommand>(AT_TACKLE, tackleAngle, true);
    return AD_TAKE_AT_ONCE;
}

float Tackle::getValue(const Library&)
{
    // A refusal leaves nothing prepared, so an execute after it hands over nothing stale.
    preparedCommand.reset();

    const Body& body = worldModel->getBody();
    const Ball& ball = worldModel->getBall();
    const Point agentPos = body.getPos();

    // Towards the opponent nearest to the ball, measured from the agent's own body
    // direction: the server pushes the ball along the tackler's body plus the argument.
    const Player* nearestOpp = worldModel->getNearestOppToPoint(ball.getPos());
    const Point oppPos = nearestOpp ? Point(nearestOpp->getPos()) : Point(52.0f, 0.0f);
    Vector facing;
    facing.setAsPolar(1.0f, body.getBodyDir());
    tackleAngle = Degree::getDegree(oppPos, agentPos, (Vector(agentPos) + facing).asPoint());

    switch (worldModel->getPlayMode())
    {
    case PENALTY_SETUP:
    case PENALTY_SETUP_OPP:
    case PENALTY_READY:
    case PENALTY_READY_OPP:
        *logger.mainLog << "TACKLE : penalty AD_MIN_VALUE" << std::endl;
        return AD_MIN_VALUE;
    default:
        break;
    }

    const BallStatus status = worldModel->getBallStatus();
    const bool oppHasBall = status == BS_KICKABLE_OPP || status == BS_FREE_BALL_OPP;
    if (!oppHasBall || !(std::fabs(ball.getBodyVec().getDirection()) < MAX_BALL_DIR))
    {
        *logger.mainLog << "TACKLE : AD_MIN_VALUE" << std::endl;
        return AD_MIN_VALUE;
    }

    // The ball in the body frame: x ahead, y to the left.
    Vector rel = ball.getPos() - body.getPos();
    rel.rotate(-body.getBodyDir());

    readServerParams();
    const float reach = rel.getX() > 0.06f ? tackleDist : tackleBackDist;
    if (std::fabs(reach) <= 0.00001f)
        return AD_MIN_VALUE;
    const float fail = std::pow(std::fabs(rel.getX()) / reach, tackleExponent) +
                       std::pow(std::fabs(rel.getY()) / tackleWidth, tackleExponent);
    // Written so that a not-a-number chance is refused too.
    if (!(fail <= 1.0f) || !(1.0f - fail > MIN_SUCCESS))
        return AD_MIN_VALUE;

    if (std::fabs(body.getBodyDir()) < MAX_BALL_DIR)
        return prepare();

    // Facing the own half: the tackle pushes the ball towards the own goal, so it must
    // take the ball out of the fastest opponent's reach or send it wide of the goal.
    const float theta = std::fabs(rel.getDirection());
    const float push = 100.0f * (1.0f - theta / 180.0f) * tacklePowerRate *
                       (1.0f - 0.5f * theta / 180.0f);
    Vector pushVec;
    pushVec.setAsPolar(push, body.getBodyDir());
    const Point target = (ball.getPos() + pushVec).asPoint();

    const InterceptCalculate& race = worldModel->getCurInterCalculate();
    const Player* fastestOpp = race.existFastestOppPlayer() ? race.getFastestOppPlayer() : nullptr;
    if (!fastestOpp)
        return prepare();
    const float oppReach =
        fastestOpp->getSize() + fastestOpp->getKickableMargin() + ball.getSize() + 0.1f;
    if (fastestOpp->getDistance(target) > oppReach)
        return prepare();

    Line path;
    path.setBySourceDir(ball.getPos().asPoint(), body.getBodyDir());
    Line goalLine;
    goalLine.setByPoints(Point(OWN_GOAL_X, -1.0f), Point(OWN_GOAL_X, 1.0f));
    Point crossing;
    path.getLineIntersect(goalLine, crossing);
    // A path parallel to the goal line never meets it: the tackle is safe then.
    if (!std::isfinite(crossing.y) || std::fabs(crossing.y) > GOAL_DANGER_Y)
        return prepare();
    return AD_MIN_VALUE;
}

void Tackle::execute(Form&, const Library&)
{
    *logger.mainLog << "Tackle::execute" << std::endl;
    command = std::move(preparedCommand);
}
