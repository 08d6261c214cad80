/*
 * Precomputes a runner's reach per cycle and tests ball positions against it, so a race pays for
 * the motion model once in init and then does table lookups. Two tables run side by side: dashing
 * along the body at once, and turning to the ball first. The catch tests read the entry at
 * curEntry, which the race moves on through simulate, so ball and entry have to advance together.
 * Position, body direction and kickable radius stay as init found them, however the world model's
 * player changes later.
 */
#include "worldmodel/InterceptPlayer.h"

#include <cmath>

#include "foundation/Degree.h"
#include "foundation/Logger.h"
#include "worldmodel/Ball.h"
#include "worldmodel/KickModel.h"

namespace
{
// A goalkeeper inside its own penalty area catches instead of kicking (metres).
constexpr float PENALTY_AREA_X = 36.4f;
constexpr float PENALTY_AREA_HALF_WIDTH = 19.6f;
// A ball this close (degrees) to the body axis, ahead or behind, needs no turn.
constexpr float ON_AXIS_ANGLE = 5.0f;
// Slack (metres) of the squared-distance pre-test: far above the float rounding of the
// exact test, so that the pre-test only rejects what the exact test rejects too.
constexpr float PRETEST_SLACK = 0.001f;
} // namespace

// Makes an empty slot, so that runners can sit in a fixed array until init fills them.
InterceptPlayer::InterceptPlayer() : playerCopy(PM_FULL)
{
}

// Logging has to be switched on before this call for the starting values to reach the log.
void InterceptPlayer::init(const Player& runner, const Ball& ball, bool isKicking,
                           unsigned int kickCycles, unsigned int delay, float slowDashPower,
                           float fastDashPower, float directDashPower, float initialDist,
                           bool isBlocked, bool goalieCatchOnlyInArea)
{
    playerCopy = runner;
    player = &runner;
    blocked = isBlocked;
    kicking = isKicking;
    seeBallDelay = delay;

    const Vector& pos = runner.getPos();
    startX = pos.getX();
    startY = pos.getY();
    bodyDir = runner.getBodyDir();

    // The teammates' own goal lies at negative x and the opponents' at positive x: a teammate
    // goalkeeper at (-40, 10) is inside its area, one at (-30, 10) is not.
    const bool inOwnArea =
        (runner.getTeamId() == TI_TMM && startX < -PENALTY_AREA_X &&
         std::fabs(startY) < PENALTY_AREA_HALF_WIDTH) ||
        (runner.getTeamId() == TI_OPP && startX > PENALTY_AREA_X &&
         std::fabs(startY) < PENALTY_AREA_HALF_WIDTH);
    // A goalkeeper's catch holds the ball anywhere in its box, up to the box's far corner.
    if (runner.isGoalie() && (!goalieCatchOnlyInArea || inOwnArea))
        kickableRadius = KickModel::getCatchableDistance(runner);
    else
        kickableRadius = runner.getSize() + runner.getKickableMargin() + ball.getSize();

    const float accelRate = runner.getDashPowerRate() * runner.getEffortMax();
    slowDashAccel = accelRate * slowDashPower;
    fastDashAccel = accelRate * fastDashPower;
    directDashAccel = accelRate * directDashPower;

    // The turning table starts from rest; the other keeps the current speed as if it all pointed
    // along the run. The head start or handicap enters both tables at entry 0 and so shifts every
    // later entry.
    withTurnVel[0] = 0.0f;
    noTurnVel[0] = runner.getVel().getMagnitude();
    withTurnDist[0] = initialDist;
    noTurnDist[0] = initialDist;

    // Cycles before the player reacts to the ball.
    const unsigned int react = kickCycles + seeBallDelay;
    const float speedMax = runner.getSpeedMax();
    const float decay = runner.getDecay();
    // Each cycle accelerates, caps at the maximum speed, moves and then decays. With acceleration
    // 0.6, decay 0.4 and a start from rest, cycle 1 covers 0.6 and leaves speed 0.24; cycle 2
    // moves 0.84, for 1.44 in total. With react = 2, cycles 1 and 2 use the early dashes, cycle 3
    // is the turn, in which the turning runner only glides, and cycle 4 is its first fast dash.
    for (unsigned int i = 1; i < TABLE_SIZE; ++i)
    {
        float noTurn = noTurnVel[i - 1];
        float withTurn = withTurnVel[i - 1];
        if (i <= react)
        {
            // Before reacting: a direct or slow dash; the kicker stands at the ball.
            if (!kicking)
            {
                noTurn += directDashAccel;
                if (noTurn > speedMax)
                    noTurn = speedMax;
                withTurn += slowDashAccel;
                if (withTurn > speedMax)
                    withTurn = speedMax;
            }
        }
        else
        {
            noTurn += fastDashAccel;
            if (noTurn > speedMax)
                noTurn = speedMax;
            // The first cycle after reacting is spent turning.
            if (i >= react + 2)
            {
                withTurn += fastDashAccel;
                if (withTurn > speedMax)
                    withTurn = speedMax;
            }
        }
        // The distance takes the speed before decay; the stored velocity is what the next cycle
        // starts from.
        withTurnDist[i] = withTurnDist[i - 1] + withTurn;
        noTurnDist[i] = noTurnDist[i - 1] + noTurn;
        withTurnVel[i] = withTurn * decay;
        noTurnVel[i] = noTurn * decay;
    }

    if (logging)
    {
        LogStream& log = *logger.mainLog;
        log << "NewP: " << static_cast<int>(runner.getTeamId()) << " " << runner.getUniNum()
            << " Pos" << playerCopy.getPos() << " ----------" << std::endl;
        log << "WithTurnDashVel[0]: " << withTurnDist[0] << " " << withTurnVel[0] << std::endl;
        log << "NoTurnDashVel[0]: " << noTurnDist[0] << " " << noTurnVel[0] << std::endl;
    }
}

float InterceptPlayer::distanceTo(const Point& ballPos) const
{
    // The differences are taken in float and only then widened, as in the pre-tests, so both tests
    // start from the same values.
    return static_cast<float>(std::hypot(static_cast<double>(startX - ballPos.x),
                                         static_cast<double>(startY - ballPos.y)));
}

void InterceptPlayer::logHeader(const char* tag) const
{
    const unsigned int c = curEntry;
    LogStream& log = *logger.mainLog;
    log << "Player: " << static_cast<int>(playerCopy.getTeamId()) << " "
        << playerCopy.getUniNum() << " Pos" << playerCopy.getPos() << tag << std::endl;
    log << "WithTurnDashVel: " << withTurnDist[c] << " " << withTurnVel[c] << std::endl;
}

bool InterceptPlayer::checkCatchBall(const Ball& ball)
{
    return checkCatchBall(ball.getPos().asPoint());
}

// The reach without a turn gates both cases: a ball beyond it is rejected before the turning table
// is looked at.
bool InterceptPlayer::checkCatchBall(const Point& ballPos)
{
    const unsigned int c = curEntry;
    // Skipped while logging, so that rejected runners get their log lines too.
    if (!logging)
    {
        // Most runners are far from the ball in most cycles: reject them on the squared
        // distance, without the square root, when the exact test surely rejects too.
        const float bound = kickableRadius + noTurnDist[c] + PRETEST_SLACK;
        // A handicap can make the reach negative. Squaring would lose the sign and let near balls
        // through to the exact test.
        if (bound < 0.0f)
            return false;
        const double dx = static_cast<double>(startX - ballPos.x);
        const double dy = static_cast<double>(startY - ballPos.y);
        const double limit = static_cast<double>(bound);
        if (dx * dx + dy * dy > limit * limit)
            return false;
    }

    const float d = distanceTo(ballPos);
    if (logging)
    {
        logHeader(" ----------");
        LogStream& log = *logger.mainLog;
        log << "NoTurnDashVel: " << noTurnDist[c] << " " << noTurnVel[c] << std::endl;
        log << "NoTurnBallDist: " << d - noTurnDist[c] << std::endl;
    }
    if (d - noTurnDist[c] >= kickableRadius)
        return false;

    // A runner whose body direction is unknown is treated as having to turn.
    bool reached = false;
    bool withTurn = true;
    if (bodyDir != UNKNOWN_DIRECTION)
    {
        // Half the angle the kickable circle covers at this distance.
        const float halfAngle = d > 0.0f ? Degree::arcTan(kickableRadius / d) : 90.0f;
        const float toBall = Degree::arcTan2(ballPos.y - startY, ballPos.x - startX);
        const float ahead = std::fabs(Degree::getDeltaAngle(toBall, bodyDir));
        const float behind = std::fabs(Degree::getDeltaAngle(toBall, bodyDir + 180.0f));
        if (ahead <= halfAngle || ahead <= ON_AXIS_ANGLE || behind <= halfAngle ||
            behind <= ON_AXIS_ANGLE)
        {
            // The no-turn distance was already tested above, so alignment alone decides here. A
            // ball behind counts with the same table as one ahead.
            reached = true;
            withTurn = false;
        }
    }
    if (withTurn)
    {
        if (logging)
            *logger.mainLog << "WithTurnBallDist: " << d - withTurnDist[c] << std::endl;
        reached = d - withTurnDist[c] < kickableRadius;
    }
    if (reached && logging)
        *logger.mainLog << "*** I catched the ball ***" << std::endl;
    return reached;
}

void InterceptPlayer::checkForExtraCatch(const Ball& ball)
{
    checkForExtraCatch(ball.getPos().asPoint());
}

// Ignores the body direction and tests the turning reach alone, which is stricter for a runner
// already facing the ball. A miss leaves the flag as it was, so one hit in a run of calls is
// enough to keep it set.
void InterceptPlayer::checkForExtraCatch(const Point& ballPos)
{
    const unsigned int c = curEntry;
    if (!logging)
    {
        const float bound = kickableRadius + withTurnDist[c] + PRETEST_SLACK;
        if (bound < 0.0f)
            return;
        const double dx = static_cast<double>(startX - ballPos.x);
        const double dy = static_cast<double>(startY - ballPos.y);
        const double limit = static_cast<double>(bound);
        if (dx * dx + dy * dy > limit * limit)
            return;
    }
    const float difference = distanceTo(ballPos) - withTurnDist[c];
    if (logging)
    {
        logHeader(" ----EC----");
        *logger.mainLog << "WithTurnBallDist: " << difference << std::endl;
    }
    if (difference < kickableRadius)
    {
        extraCatched = true;
        if (logging)
            *logger.mainLog << "*** I extra catched the ball ***" << std::endl;
    }
}

void InterceptPlayer::finalizeIntercept(const Ball& ball, unsigned int cycle)
{
    finalizeIntercept(ball.getPos().asPoint(), cycle);
}

bool InterceptPlayer::isBallKickable(const Ball& ball) const
{
    return isBallKickable(ball.getPos().asPoint());
}

// Measures from the world model's player, not from the copied start position, so the answer
// follows the player's updates. The limit itself counts as kickable here, while the catch tests
// need a distance strictly below it.
bool InterceptPlayer::isBallKickable(const Point& ballPos) const
{
    return player != nullptr && player->getDistance(ballPos) <= kickableRadius;
}
