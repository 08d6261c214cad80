#include "decision/PenaltyDecision.h"

#include <algorithm>
#include <utility>

#include "decision/Form.h"
#include "foundation/Degree.h"
#include "foundation/Vector.h"
#include "protocol/EmptyCommand.h"
#include "protocol/KickCommand.h"
#include "protocol/TurnCommand.h"
#include "skills/ExactGotoPoint.h"
#include "withball/Dribble.h"
#include "withball/Shoot.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/KickModel.h"
#include "worldmodel/Player.h"
#include "worldmodel/WorldModel.h"

namespace
{
// The kicker's walk to the ball ends this far inside its own kickable area (metres): where it
// stops it can kick, also with the sight's error on the ball's place.
constexpr float INSIDE_KICKABLE_AREA = 0.15f;
// At "penalty_ready" the server ("pen_coach_moves_players") puts a taker of its choice 2 m
// from the ball when none stands there and moves the kicking side's goalkeeper out of the
// penalty area; field players already in the centre circle stay where they are. Ours wait
// on circlePoint, 12 m or more from the spot: a player this near the ball is the one to kick.
constexpr float PUT_AT_BALL = 5.0f;
// Rounds of ours in which every player kicks once, the goalkeeper last.
constexpr int ROUNDS_IN_TURN = 11;
// Our goalkeeper as the taker shoots at this far from the goal's middle (metres), on the side
// away from the opponents' goalkeeper.
constexpr float GOALIE_SHOT_Y = 5.0f;
} // namespace

PenaltyDecision::PenaltyDecision(const WorldModel* worldModel)
    : BodyDecision(worldModel),
      shoot(std::make_unique<Shoot>(worldModel)),
      dribble(std::make_unique<Dribble>(worldModel))
{
}

PenaltyDecision::~PenaltyDecision() = default;

unsigned int PenaltyDecision::selectPlayerkicker(unsigned int index) const
{
    std::pair<float, unsigned int> order[10];
    for (unsigned i = 1; i <= 10; ++i)
        order[i - 1] = {worldModel->getFullPlayer(TI_TMM, i).getKickRand(), i + 1};
    // This exchange order fixes how equal randomness is ordered (11, 10, ..., 2).
    for (unsigned c = 1; c < 10; ++c)
        for (unsigned d = 0; d < c; ++d)
            if (!(order[d].first < order[c].first))
                std::swap(order[d], order[c]);
    return order[index % 10].second;
}

int PenaltyDecision::selectBallKicker()
{
    const PlayMode playMode = worldModel->getPlayMode();
    if (pmPrev != PENALTY_SETUP && playMode == PENALTY_SETUP)
        ++kickerRound;
    pmPrev = playMode;
    const Body& body = worldModel->getBody();
    // The server lets nobody kick a second time before all eleven have kicked (at the
    // eleventh round it puts our goalkeeper at the ball): every eleventh round of ours is
    // the goalkeeper's, the others go round the field players.
    if (kickerRound > 0 && kickerRound % ROUNDS_IN_TURN == 0)
        return body.isGoalie() ? 2 : 1;
    const int fieldRound = kickerRound - kickerRound / ROUNDS_IN_TURN;
    return body.getUniNum() == selectPlayerkicker(static_cast<unsigned>(fieldRound) % 10) ? 2 : 1;
}

bool PenaltyDecision::kicksWhenReady(bool designated) const
{
    const Body& body = worldModel->getBody();
    const Ball& ball = worldModel->getBall();
    if (!ball.isValid() || worldModel->getNearestTmmToBall() != &body)
        return false;
    // The designated kicker away from the ball was moved off by the server only when it put
    // another there; a teammate seen nearer the ball has been ruled out above.
    return designated || ball.getAbsVec().getMagnitude() < PUT_AT_BALL;
}

Point PenaltyDecision::circlePoint(unsigned int uniNum)
{
    const float angle = 14.0f * uniNum + 90.0f;
    return Point(5 * Degree::cos(angle), 5 * Degree::sin(angle));
}

Point PenaltyDecision::keeperPlace(const Point& aim) const
{
    // Until the taker kicks, the server keeps the goalkeeper within its distance of the goal
    // line; afterwards it may go anywhere.
    if (worldModel->getVirtualPlayMode() == PENALTY_TAKEN_OPP)
        return aim;
    const float farthestX = -52.5f + worldModel->getPenMaxGoalieDistX();
    return Point(std::min(aim.x, farthestX), aim.y);
}

std::unique_ptr<Command> PenaltyDecision::goalieShot() const
{
    // The field stays as it is for the goalkeeper: the shoot-out's goal is its own, at
    // x = -52.5. The shoot and dribble behaviours aim at the other one.
    const Player* keeper = worldModel->getOppGoalie();
    const float y = keeper != nullptr && keeper->getPos().getY() > 0.0f ? -GOALIE_SHOT_Y : GOALIE_SHOT_Y;
    Vector aim;
    aim.setByPoints(worldModel->getBall().getPos().asPoint(), Point(-52.5f, y));
    return kickAlong(aim.getDirection(), worldModel->getBody().getMaxPower());
}

std::unique_ptr<Command> PenaltyDecision::kickAlong(float direction, float power) const
{
    return std::make_unique<KickCommand>(AT_PENALTY, power,
                                         Degree::normalizeAngle(direction - worldModel->getBody().getBodyDir()));
}

std::unique_ptr<Command> PenaltyDecision::walkTo(const Point& target, float tolerance) const
{
    return std::unique_ptr<Command>(
        ExactGotoPoint(AT_PENALTY, target, tolerance, worldModel->getBody(), false).getCommand());
}

void PenaltyDecision::decide(int, Form& form, const Library& library)
{
    const Body& body = worldModel->getBody();
    const Ball& ball = worldModel->getBall();
    const bool goalie = body.isGoalie();
    form.headDecisionForm.tnMode = goalie ? TNM_LOOK_CAREFULLY_TO_BALL : TNM_LOOK_CAREFULLY_TO_OPP_GOALIE;

    const float atBall = KickModel::getKickableDistance(ball, body) - INSIDE_KICKABLE_AREA;
    auto orWait = [](std::unique_ptr<Command> walk) {
        return walk ? std::move(walk) : std::make_unique<EmptyCommand>(AT_PENALTY);
    };

    switch (worldModel->getPlayMode())
    {
    case PENALTY_SETUP:
        if (selectBallKicker() == 2)
        {
            command = walkTo(ball.getPos(), atBall); // null once at the ball
            // On the way it watches the ball: its place is then known by sight, whatever
            // the agent believed of it when the setup began.
            if (command)
                form.headDecisionForm.tnMode = TNM_LOOK_CAREFULLY_TO_BALL;
        }
        else
            command = orWait(walkTo(goalie ? Point(-54, -12) : circlePoint(body.getUniNum()), 1.0f));
        return;
    case PENALTY_SETUP_OPP:
        command = orWait(walkTo(goalie ? Point(-40, 0) : circlePoint(body.getUniNum()), 1.0f));
        return;
    case PENALTY_READY:
    {
        const bool designated = selectBallKicker() == 2;
        if (designated && !ball.isValid())
            command = std::make_unique<TurnCommand>(AT_PENALTY, 45.0f);
        else if (!kicksWhenReady(designated))
            command = std::make_unique<EmptyCommand>(AT_PENALTY);
        else if (!worldModel->isBallKickable())
            command = walkTo(ball.getPos(), atBall);
        else if (goalie)
            command = goalieShot();
        else
        {
            const float shootValue = shoot->getValue(library);
            const float dribbleValue = dribble->getValue(library);
            AdvancedAction& chosen = (shootValue > AD_MIN_VALUE || !(dribbleValue > shootValue))
                                         ? static_cast<AdvancedAction&>(*shoot)
                                         : static_cast<AdvancedAction&>(*dribble);
            chosen.execute(form, library);
            command = chosen.getCommand();
        }
        return;
    }
    case PENALTY_READY_OPP:
        if (!goalie)
        {
            command = std::make_unique<EmptyCommand>(AT_PENALTY);
            return;
        }
        // Once the taker has kicked, the server calls a touch by anyone else the taker's foul,
        // a miss: the goalkeeper kicks the ball away from its goal. Not a tackle: when the
        // taker's kick went first in the same cycle a tackle met the taker instead of the ball
        // and the server called the goalkeeper's foul, a goal, without the foul flag too; a
        // kick at a ball gone out of reach does nothing.
        if (worldModel->isBallCatchable() && worldModel->isBallKickable())
        {
            Vector away;
            away.setByPoints(Point(-52.5f, 0.0f), ball.getPos().asPoint());
            command = kickAlong(away.getDirection(), body.getMaxPower());
        }
        else
            command = orWait(walkTo(keeperPlace(ball.isValid() ? Point(ball.getPos()) : Point(-50, 0)), 0.5f));
        return;
    default:
        command = std::make_unique<EmptyCommand>(AT_PENALTY);
        return;
    }
}
