/*
 * Rates keeping the ball close while moving on, and prepares the one command that does it: a dash,
 * a kick or a turn. getValue fills twelve rows of directions around the body, picks one by how
 * crowded it is, and simulates one cycle with and without a dash to choose between dashing and
 * kicking. checkDribbleTarget then seeks the freest way ahead and may replace that command. The
 * order matters: setDribblePoints resets the rows, target and weights that later steps change, and
 * keptBody and keptBall must be stored before checkDribbleTarget reads them.
 */
#include "withball/Dribble.h"

#include <algorithm>
#include <cmath>

#include "decision/Form.h"
#include "decision/Library.h"
#include "foundation/Basics.h"
#include "foundation/Degree.h"
#include "foundation/Logger.h"
#include "foundation/Vector.h"
#include "protocol/DashCommand.h"
#include "skills/KickToPointCycles.h"
#include "skills/TurnAngle.h"
#include "withball/Pass.h"
#include "worldmodel/Player.h"
#include "worldmodel/WorldModel.h"

namespace
{

// Below this stamina the dribble dashes only with what the agent recovers per cycle.
constexpr float LOW_STAMINA = 1400.0f;
// A ball faster than this (metres per cycle) is dribbled with deeper points.
constexpr float FAST_BALL_SPEED = 1.2f;
// Radius (metres) of the crowd scans that choose the row, and of the crowd term.
constexpr float CROWD_SCAN_RADIUS = 2.0f;
constexpr float INLINE_CROWD_RADIUS = 2.8f;
// Distance (metres) within which an opponent can kick the kept ball.
constexpr float OPP_KICKABLE_DIST = 1.2f;
// How far ahead (metres) the target moves in its best direction.
constexpr float TARGET_STEP = 10.0f;
// Turns of more than this (degrees) towards the target replace the prepared command.
constexpr float TURN_LIMIT = 30.0f;

// One row of a fill: depths and powers that differ between the fills.
struct FillValues
{
    // Depths are metres inwards from the rim of the kickable area, so a larger depth puts the
    // place nearer to the agent.
    float pointDepth;
    float kickDepth;
    float dashPower;
    float nearFactor;
};

// Columns that are the same in both fills.
struct FixedValues
{
    float direction; // degrees relative to the body
    int rank;
    float stayMargin; // metres
    // At 180 the two-cycle kick is ruled out, since the size of a normalised angle does not exceed
    // 180.
    float angleLimit; // degrees
};

// The order carries meaning: two mirrored directions share each index / 2, which getValue turns
// into its base value, and rows 0 and 1 are handled as the front pair. The fills below are read
// with the same index, so a row moved here has to move in each of them.
constexpr FixedValues FIXED[Dribble::ROWS] = {
    {30.0f, 6, 0.1f, 180.0f},  {-30.0f, 6, 0.1f, 180.0f}, {70.0f, 5, 0.2f, 70.0f},
    {-70.0f, 5, 0.2f, 70.0f},  {15.0f, 4, 0.1f, 180.0f},  {-15.0f, 4, 0.1f, 70.0f},
    {105.0f, 3, 0.2f, 70.0f},  {-105.0f, 3, 0.2f, 180.0f}, {135.0f, 2, 0.1f, 180.0f},
    {-135.0f, 2, 0.1f, 180.0f}, {165.0f, 1, 0.1f, 180.0f}, {-165.0f, 1, 0.1f, 180.0f},
};

// Normal fill for a slow ball and for a fast one.
constexpr FillValues NORMAL_SLOW[Dribble::ROWS] = {
    {0.1f, 0.1f, 100.0f, 1.6f}, {0.1f, 0.1f, 100.0f, 1.6f}, {0.3f, 0.4f, 80.0f, 0.3f},
    {0.3f, 0.4f, 80.0f, 0.3f},  {0.1f, 0.3f, 100.0f, 0.7f}, {0.1f, 0.3f, 100.0f, 0.7f},
    {0.3f, 0.4f, 60.0f, 0.4f},  {0.3f, 0.4f, 60.0f, 0.4f},  {0.2f, 0.3f, 60.0f, 0.4f},
    {0.2f, 0.3f, 60.0f, 0.4f},  {0.2f, 0.5f, 0.0f, 0.4f},   {0.2f, 0.5f, 0.0f, 0.4f},
};
constexpr FillValues NORMAL_FAST[Dribble::ROWS] = {
    {0.3f, 0.5f, 100.0f, 1.6f}, {0.3f, 0.5f, 100.0f, 1.6f}, {0.5f, 0.5f, 80.0f, 0.3f},
    {0.5f, 0.5f, 80.0f, 0.3f},  {0.3f, 0.5f, 100.0f, 0.7f}, {0.3f, 0.5f, 100.0f, 0.7f},
    {0.5f, 0.5f, 60.0f, 0.4f},  {0.5f, 0.5f, 60.0f, 0.4f},  {0.4f, 0.5f, 60.0f, 0.4f},
    {0.4f, 0.5f, 60.0f, 0.4f},  {0.4f, 0.5f, 0.0f, 0.4f},   {0.4f, 0.5f, 0.0f, 0.4f},
};
// Crowded fill: shallower points, and the ball never counts as near a dribble point
// except straight ahead.
constexpr FillValues CROWDED[Dribble::ROWS] = {
    {0.1f, 0.3f, 100.0f, 0.4f}, {0.1f, 0.3f, 100.0f, 0.4f}, {0.2f, 0.4f, 80.0f, 0.0f},
    {0.2f, 0.4f, 80.0f, 0.0f},  {0.1f, 0.3f, 100.0f, 0.0f}, {0.1f, 0.3f, 100.0f, 0.0f},
    {0.2f, 0.4f, 60.0f, 0.0f},  {0.2f, 0.4f, 60.0f, 0.0f},  {0.1f, 0.3f, 60.0f, 0.0f},
    {0.1f, 0.3f, 60.0f, 0.0f},  {0.1f, 0.4f, 50.0f, 0.0f},  {0.1f, 0.4f, 50.0f, 0.0f},
};

// Share of the way to the kick target of rows 0 and 1.
constexpr float NORMAL_KICK_SHARE = 0.58f;

Vector polar(float magnitude, float direction)
{
    Vector v;
    v.setAsPolar(magnitude, direction);
    return v;
}

// Direction (degrees) from one point to another; no vector (and no length) is built.
float directionTo(const Point& from, const Point& to)
{
    return Degree::arcTan2(to.y - from.y, to.x - from.x);
}

} // namespace

Dribble::Dribble(const WorldModel* worldModel) : AdvancedAction(worldModel)
{
}

Dribble::~Dribble() = default;

void Dribble::execute(Form&, const Library&)
{
    *logger.mainLog << "Dribble::execute" << std::endl;
    command = std::move(preparedCommand);
}

// Distance between the centres of agent and ball at which the ball is just in reach; compare it
// with centre distances only.
float Dribble::kickableRadius() const
{
    const Body& body = worldModel->getBody();
    return body.getSize() + body.getKickableMargin() + worldModel->getBall().getSize();
}

// Takes ownership and deletes the command prepared before, which is how a later step overrules an
// earlier one.
void Dribble::prepare(Command* newCommand)
{
    preparedCommand.reset(newCommand);
}

void Dribble::setTargetAndFlags()
{
    const Ball& ball = worldModel->getBall();
    const float ballX = ball.getPos().getX();
    const float ballY = ball.getPos().getY();
    // A ball at (30, 12) is taken straight ahead to (51, 12); from x = 42 on the way bends to the
    // goal's centre, so (45, 12) gives (51, 0).
    float y = ballX < 42.0f ? ballY : 0.0f;
    // Our penalty kick: aim past the goalkeeper towards a corner of the area.
    if (worldModel->getPlayMode() == PENALTY_READY &&
        worldModel->getVirtualPlayMode() == PENALTY_TAKEN && ballX > 33.0f && ballX < 42.0f)
    {
        if (ballY > 0.0f)
            y = 34.0f;
        else if (ballY < 0.0f)
            y = -34.0f;
    }
    nominalTarget = Point(51.0f, y);
    target = nominalTarget;

    nearOppFlag = 0.0f;
    targetDirsNum = 36;
    corridorLength = 12.0f;
    angleFactor = 1.6f;
    crowdFactor = 8.0f;
    targetDirs.fill(0.0f);
    targetWeights.fill(0.0f);
}

void Dribble::finishFill()
{
    // Every dribble point lies around the same agent one cycle ahead: simulate it once.
    Body next = worldModel->getBody();
    next.simulateByDynamics(false);
    for (unsigned int i = 0; i < ROWS; ++i)
        dribblePoints[i] = pointAround(next, rows[i].direction, rows[i].pointDepth);
    // The scans only subtract, so scores from an earlier fill would be counted twice.
    crowdScores.fill(0.0f);
}

void Dribble::writeRows(bool crowded)
{
    const FillValues* values = CROWDED;
    if (!crowded)
        values = worldModel->getBall().getVel().getMagnitude() > FAST_BALL_SPEED ? NORMAL_FAST
                                                                                   : NORMAL_SLOW;
    // Only the normal fill kicks rows 0 and 1 part of the way.
    const float frontKickShare = crowded ? 1.0f : NORMAL_KICK_SHARE;
    // Every field is written again, because getValue changes kickShare and nearFactor in the row
    // it picks.
    for (unsigned int i = 0; i < ROWS; ++i)
    {
        DirectionRow& row = rows[i];
        row.direction = FIXED[i].direction;
        row.rank = FIXED[i].rank;
        row.stayMargin = FIXED[i].stayMargin;
        row.angleLimit = FIXED[i].angleLimit;
        row.pointDepth = values[i].pointDepth;
        row.kickDepth = values[i].kickDepth;
        row.dashPower = values[i].dashPower;
        row.nearFactor = values[i].nearFactor;
        row.kickCycles = 1.0f;
        row.kickShare = i < 2 ? frontKickShare : 1.0f;
    }
}

void Dribble::setDribblePoints()
{
    setTargetAndFlags();
    crowdFlag = 0;
    writeRows(false);
    finishFill();
}

void Dribble::setDribbleArgumentsByOpponent()
{
    setTargetAndFlags();
    writeRows(true);
    finishFill();
}

Point Dribble::setByPointInformation(float direction, float depth) const
{
    Body next = worldModel->getBody();
    next.simulateByDynamics(false);
    return pointAround(next, direction, depth);
}

Point Dribble::pointAround(const Body& next, float direction, float depth) const
{
    // The direction is relative to the body and is made global here: a body at 170 degrees and a
    // row at 30 give 200, normalised to -160.
    const Vector point = next.getPos() +
        polar(kickableRadius() - depth, Degree::normalizeAngle(next.getBodyDir() + direction));
    return point.asPoint();
}

// Takes radius minus distance off a point's score for every player nearer than radius, teammates
// included: with radius 2, a player 0.5 m away costs 1.5. Scores therefore never rise above 0, and
// 0 means nobody is near.
void Dribble::setOpponentInWeight(float radius)
{
    crowdFlag = 0;
    const WorldModel& wm = *worldModel;
    auto scan = [&](const Player& player) {
        for (unsigned int k = 0; k < ROWS; ++k)
        {
            const float d = player.getDistance(dribblePoints[k]);
            if (d < radius)
            {
                crowdScores[k] -= radius - d;
                crowdFlag = 1;
            }
        }
    };
    for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
    {
        const Player& player = wm.getFullPlayer(TI_TMM, i);
        if (player.isValid() && !player.isBody())
            scan(player);
    }
    for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
        if (wm.getFullPlayer(TI_OPP, i).isValid())
            scan(wm.getFullPlayer(TI_OPP, i));
    for (unsigned int i = 0; i < WorldModel::HALF_PLAYERS_PER_TEAM; ++i)
        if (wm.getHalfPlayer(TI_TMM, i).isValid())
            scan(wm.getHalfPlayer(TI_TMM, i));
    for (unsigned int i = 0; i < WorldModel::HALF_PLAYERS_PER_TEAM; ++i)
        if (wm.getHalfPlayer(TI_OPP, i).isValid())
            scan(wm.getHalfPlayer(TI_OPP, i));
    for (unsigned int i = 0; i < WorldModel::QUARTER_PLAYER_COUNT; ++i)
        if (wm.getQuarterPlayer(i).isAlive())
            scan(wm.getQuarterPlayer(i));
}

unsigned int Dribble::bestDribblePoint()
{
    setOpponentInWeight(CROWD_SCAN_RADIUS);
    if (crowdFlag != 0)
    {
        setDribbleArgumentsByOpponent();
        setOpponentInWeight(CROWD_SCAN_RADIUS);
    }

    // Equal scores keep the earlier row, so with nobody near, row 0 stays and the tie-break below
    // decides between the two front rows.
    unsigned int best = 0;
    for (unsigned int j = 1; j < ROWS; ++j)
        if (crowdScores[j] > crowdScores[best] ||
            (rows[j].rank > rows[best].rank && crowdScores[j] + 0.09f > crowdScores[best]))
            best = j;

    if (best == 0 && crowdScores[0] == crowdScores[1])
    {
        // Nothing tells the two front rows apart: dribble on the side the ball is rolling to.
        Body next = worldModel->getBody();
        next.simulateByDynamics(false);
        Ball ball = worldModel->getBall();
        ball.simulateByDynamics(next, 0, BS_NONE, Ball::FORWARD_SIMULATION);
        // Rows 0 and 1 point to +30 and -30 degrees, so a ball at a negative angle to the body
        // takes row 1.
        best = ball.getBodyVec().getDirection() <= 0.0f ? 1 : 0;
    }
    return best;
}

float Dribble::getValue(const Library&)
{
    LogStream& log = *logger.mainLog;
    log << "Dribble::getValue" << std::endl;
    const WorldModel& wm = *worldModel;
    const Body& body = wm.getBody();
    const Ball& ball = wm.getBall();

    setDribblePoints();
    const unsigned int b = bestDribblePoint();
    // A reference, not a copy: nearFactor and kickShare changed below are stored in the row, and
    // checkDribbleTarget reads nearFactor from there.
    DirectionRow& row = rows[b];
    const Point ballNow = ball.getPos().asPoint();
    const float radius = kickableRadius();

    float power = row.dashPower;
    if (body.getStamina() < LOW_STAMINA)
        power = body.getStaminaIncMax();
    const DashCommand trialDash(AT_DRIBBLE, power);

    // The agent and the ball one cycle ahead, with the dash (D, BD) and without (S, BS).
    Body dashed = body;
    dashed.simulateByAction(&trialDash, false);
    dashed.simulateByDynamics(false);
    Body still = body;
    still.simulateByDynamics(false);
    Ball ballDashed = ball;
    ballDashed.simulateByDynamics(dashed, 0, BS_NONE, Ball::FORWARD_SIMULATION);
    Ball ballStill = ball;
    ballStill.simulateByDynamics(still, 0, BS_NONE, Ball::FORWARD_SIMULATION);
    const float stillDist = ballStill.getBodyVec().getMagnitude();
    const float dashedDist = ballDashed.getBodyVec().getMagnitude();

    const float u = Degree::normalizeAngle(body.getBodyDir() + row.direction);
    Vector dribblePoint;
    Vector kickTarget;
    // The side and rear rows measure nearness at one depth and kick to another. The front rows
    // start from one place for both, but may kick only part of the way: with a share of 0.58 and
    // the ball 1 m off, the kick aims 0.58 m along.
    if (b >= 2)
    {
        dribblePoint = still.getPos() + polar(radius - row.pointDepth, u);
        kickTarget = still.getPos() + polar(radius - row.kickDepth, u);
    }
    else
    {
        const Vector q = still.getPos() + polar(radius - row.kickDepth, u);
        dribblePoint = q;
        kickTarget = ball.getPos() + (q - ball.getPos()) * row.kickShare;
        // A partial kick that would not end at least 0.1 m inside the rim is stretched to the full
        // way, as the ball could otherwise slip out of reach.
        if (still.getDistance(kickTarget.asPoint()) + 0.1f >= radius)
        {
            row.kickShare = 1.0f;
            kickTarget = q;
        }
    }

    float cycles = row.kickCycles;
    const float wayDir = (dribblePoint - ballStill.getPos()).getDirection();
    // The ball may take two cycles when it has to travel at a wide angle to the body and would
    // stay in reach by itself; otherwise one kick has to bring it there.
    if (std::fabs(Degree::normalizeAngle(wayDir - body.getBodyDir())) > row.angleLimit &&
        stillDist + row.stayMargin < radius)
        cycles = 2.0f;

    if (ballInOppKickable())
        row.nearFactor = 0.0f;

    const float e = dribblePoint.asPoint().getDistance(ballNow);
    const float n = radius * row.nearFactor;
    // Three cases. If the ball stays in reach anyway, a dash also has to keep it there and leave
    // it more than 0.4 m from the agent. If only the dash keeps it in reach, being near the point
    // is enough. If neither does, dash stays false and the ball is kicked.
    bool dash = false;
    if (stillDist + 0.1f < radius)
        dash = e <= n && dashedDist + 0.1f < radius &&
               dashed.getDistance(ballDashed) > 0.4f;
    else if (dashedDist + row.stayMargin < radius)
        dash = e < n;
    if (dash)
        prepare(new DashCommand(AT_DRIBBLE, power));
    else
    {
        KickToPointCycles kick(AT_DRIBBLE, kickTarget.asPoint(), cycles, ball, body, 0.0f);
        prepare(kick.getCommand());
    }

    keptBody = still;
    keptBall = ballStill;

    // Has to come before the rating below, because it moves target, from which the deviation is
    // measured.
    checkDribbleTarget(b);

    // Integer division gives both rows of a pair the same base: 35 for rows 0 and 1, 24 for 2 and
    // 3, then 13 - 20 = -7, 2, -9 and -20.
    float base = 35.0f - 11.0f * static_cast<float>(b / 2);
    if (b == 4 || b == 5)
        base -= 20.0f;
    const Point agent = body.getPos().asPoint();
    const float deviation = std::fabs(
        Degree::normalizeAngle(directionTo(agent, target) - directionTo(agent, nominalTarget)));
    const float targetTerm = deviation < 40.0f ? 40.0f - deviation : 0.0f;

    const float inline_ = getInlineDribbleWeight(b, INLINE_CROWD_RADIUS);
    // Squaring drops the sign of the sum, which is 0 or negative, and makes close opponents count
    // far more. One opponent 1.8 m from the point gives -1 with the radius of 2.8, so 3 * 3.6 *
    // 3.6 = 38.88 is taken off.
    const float crowd = 3.0f * (3.6f * inline_) * (3.6f * inline_);
    log << "inlineDribbleWeight : " << crowd << std::endl;

    return base + targetTerm - crowd + getBlockedWeight() + getBodyCrossWeight() + 5.0f;
}

float Dribble::getInlineDribbleWeight(unsigned int row, float radius)
{
    const WorldModel& wm = *worldModel;
    const Point& point = dribblePoints[row];
    float sum = 0.0f;
    // Only fully known opponents mark the dribble as crowded.
    auto weigh = [&](const Player& player, bool marksCrowd) {
        const float d = player.getDistance(point);
        if (d < radius)
        {
            sum -= radius - d;
            if (marksCrowd)
                crowdFlag = 1;
        }
    };
    for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
        if (wm.getFullPlayer(TI_OPP, i).isValid())
            weigh(wm.getFullPlayer(TI_OPP, i), true);
    for (unsigned int i = 0; i < WorldModel::HALF_PLAYERS_PER_TEAM; ++i)
        if (wm.getHalfPlayer(TI_OPP, i).isValid())
            weigh(wm.getHalfPlayer(TI_OPP, i), false);
    for (unsigned int i = 0; i < WorldModel::QUARTER_PLAYER_COUNT; ++i)
        if (wm.getQuarterPlayer(i).isAlive())
            weigh(wm.getQuarterPlayer(i), false);
    return sum;
}

bool Dribble::ballInOppKickable() const
{
    const WorldModel& wm = *worldModel;
    for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
    {
        const Player& player = wm.getFullPlayer(TI_OPP, i);
        if (player.isValid() && player.getDistance(keptBall) <= OPP_KICKABLE_DIST)
            return true;
    }
    for (unsigned int i = 0; i < WorldModel::QUARTER_PLAYER_COUNT; ++i)
    {
        const Player& player = wm.getQuarterPlayer(i);
        if (player.isAlive() && player.getDistance(keptBall) <= OPP_KICKABLE_DIST)
            return true;
    }
    return false;
}

// The worst single player decides instead of a sum. With no player known the weight stays 60; one
// beyond 5 m already lowers it to 25.
float Dribble::getBlockedWeight() const
{
    const WorldModel& wm = *worldModel;
    float weight = 60.0f;
    for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
        if (wm.getFullPlayer(TI_OPP, i).isValid())
            weight = std::min(weight, getPlayerBlockWeight(wm.getFullPlayer(TI_OPP, i)));
    for (unsigned int i = 0; i < WorldModel::HALF_PLAYERS_PER_TEAM; ++i)
        if (wm.getHalfPlayer(TI_OPP, i).isValid())
            weight = std::min(weight, getPlayerBlockWeight(wm.getHalfPlayer(TI_OPP, i)));
    for (unsigned int i = 0; i < WorldModel::QUARTER_PLAYER_COUNT; ++i)
        if (wm.getQuarterPlayer(i).isValid())
            weight = std::min(weight, getPlayerBlockWeight(wm.getQuarterPlayer(i)));
    *logger.mainLog << "DribbleBlockedWeight: " << weight << std::endl;
    return weight;
}

float Dribble::getPlayerBlockWeight(const Player& player) const
{
    const float d = player.getAbsVec().getMagnitude();
    if (d > 5.0f)
        return 25.0f;
    LogStream& log = *logger.mainLog;
    log << "Dribble::getPlayerBlockWeight" << std::endl;
    log << "Player: " << static_cast<int>(player.getTeamId()) << " " << player.getUniNum()
        << std::endl;
    if (d < 2.5f && std::fabs(player.getBodyVec().getDirection()) > 125.0f)
    {
        // Close behind the agent: it cannot shield the ball from this player.
        log << "MIN_WEIGHT: in forbidden area." << std::endl;
        return -35.0f;
    }
    // Angle between the player's movement and the line to the agent: 0 is running straight at it.
    // A player at 0.2 m per cycle or slower has no useful direction and keeps 180, as if moving
    // away.
    float approach = 180.0f;
    if (player.getVel().getMagnitude() > 0.2f)
        approach = std::fabs(Degree::getDeltaAngle((-player.getAbsVec()).getDirection(),
                                                   player.getVel().getDirection()));
    const float distPart = Basics::reRate(d, 2.0f, 5.0f, 0.0f, 45.0f, RRM_ASCENDING);
    const float dirPart = Basics::reRate(approach, 20.0f, 80.0f, 0.0f, 15.0f, RRM_ASCENDING);
    const float weight = distPart + dirPart - 35.0f;
    log << "deltaAngle: " << approach << std::endl;
    log << "distValue: " << d << std::endl;
    log << "dist from 1.2 to " << 2.236067f << std::endl;
    log << "distWeight: " << distPart << std::endl;
    log << "dirWeight: " << dirPart << std::endl;
    log << "Weight: " << weight << std::endl;
    return weight;
}

float Dribble::getBodyCrossWeight() const
{
    const Point agent = worldModel->getBody().getPos().asPoint();
    const float shoot = Pass::getShootDirValue(agent, worldModel);
    const float goalDist = agent.getDistance(Point(52.5f, 4.0f));
    // The first 10 m to the goal are free, each further metre costs 1.15: at 30 m a shot value of
    // 33 leaves 33 - 23 = 10, doubled to 20. Negative results are cut to 0, so this term cannot
    // lower the rating.
    const float w = shoot - 1.15f * std::max(goalDist - 10.0f, 0.0f);
    const float result = std::max(0.0f, 2.0f * w);
    *logger.mainLog << "DribbleShootWeight: " << result << std::endl;
    return result;
}

// --- Target direction: the freest way ahead. ---

void Dribble::setDribbleTarget(unsigned int)
{
    const WorldModel& wm = *worldModel;
    const Point agent = wm.getBody().getPos().asPoint();
    const Point ballPos = wm.getBall().getPos().asPoint();
    // target is still the nominal one here, so index 0 is the straight way and the others turn
    // away from it in steps of 10 degrees.
    const float start = directionTo(agent, target);
    for (int i = 0; i < targetDirsNum; ++i)
    {
        targetDirs[i] = Degree::normalizeAngle(start + 10.0f * static_cast<float>(i));
        // The crowd weight comes first because it sets nearOppFlag, which the angle weight reads.
        setCraudWeight(static_cast<unsigned int>(i));
        setAngleWeight(static_cast<unsigned int>(i));
    }

    // Rule out ways over a side line or the opponents' goal line.
    for (int i = 0; i < targetDirsNum; ++i)
    {
        // 1000 outweighs what crowd and angle can add up to, so a ruled-out way loses to any that
        // is not. In the last metre, ways parallel to the line go too: at y = 31.5 a direction of
        // 0 along the side line is still open, at y = 32 it is not.
        const float dir = targetDirs[i];
        if (ballPos.y >= 31.0f && (dir > 0.0f || (ballPos.y >= 32.0f && dir == 0.0f)))
            targetWeights[i] -= 1000.0f;
        if (ballPos.y <= -31.0f && (dir < 0.0f || (ballPos.y <= -32.0f && dir == 0.0f)))
            targetWeights[i] -= 1000.0f;
        if (ballPos.x >= 50.0f &&
            (std::fabs(dir) < 90.0f || (ballPos.x >= 51.0f && std::fabs(dir) == 90.0f)))
            targetWeights[i] -= 1000.0f;
    }

    int best = 0;
    for (int i = 1; i < targetDirsNum; ++i)
        if (targetWeights[i] > targetWeights[best])
            best = i;
    target = (wm.getBody().getPos() + polar(TARGET_STEP, targetDirs[best])).asPoint();
}

void Dribble::setCraudWeight(unsigned int i)
{
    const WorldModel& wm = *worldModel;
    // The frame whose y axis points along direction i.
    const float axis = Degree::normalizeAngle(targetDirs[i] - 90.0f);
    float worst = 0.0f;
    auto weigh = [&](const Player& player) {
        // A player exactly in direction i gets r = 90, hence v = (0, d): y is the distance along
        // the way and x the offset to the side.
        const float r = Degree::normalizeAngle(player.getAbsVec().getDirection() - axis);
        const float d = player.getAbsVec().getMagnitude();
        const Vector v = polar(d, r);
        if (d < 1.2f * corridorLength)
            nearOppFlag = 1.0f;
        const float side = std::fabs(v.getX());
        if (v.getY() > 0.0f && v.getY() <= corridorLength && side <= 0.25f * corridorLength)
        {
            float w = (side / corridorLength * 4.0f) * (side - v.getY());
            // Closeness raises the weight: a factor of 3 at 2 m, and at least 1.5 anywhere inside
            // 5 m.
            if (d < 5.0f)
                w *= std::max(1.5f, 5.0f - d);
            // A player further to the side than ahead would come out positive; being there must
            // not count as a gain.
            w = std::min(w, 0.0f);
            worst = std::min(worst, w);
        }
    };
    for (unsigned int k = 0; k < WorldModel::TEAM_SIZE; ++k)
        if (wm.getFullPlayer(TI_OPP, k).isValid())
            weigh(wm.getFullPlayer(TI_OPP, k));
    for (unsigned int k = 0; k < WorldModel::QUARTER_PLAYER_COUNT; ++k)
        if (wm.getQuarterPlayer(k).isAlive())
            weigh(wm.getQuarterPlayer(k));
    targetWeights[i] += worst * crowdFactor;
}

void Dribble::setAngleWeight(unsigned int i)
{
    const float r = Degree::normalizeAngle(targetDirs[i] - targetDirs[0]);
    // 0.9 for the nominal way, 0 for the opposite one, thus 0.005 per degree. Small beside the
    // crowd weights, it mainly settles ways that are equally free.
    float g = (180.0f - std::fabs(r)) / 30.0f * 0.15f;
    const float bodyDir = worldModel->getBody().getBodyDir();
    if (nearOppFlag != 0.0f &&
        std::fabs(Degree::normalizeAngle(targetDirs[i] - bodyDir)) < 20.0f &&
        targetDirs[i] != 0.0f)
        g += 0.04f;
    targetWeights[i] += g * angleFactor;
}

void Dribble::setTargetWeight(unsigned int i)
{
    setCraudWeight(i);
    setAngleWeight(i);
}

// Returns true when the command prepared by getValue may stand and false when it was replaced by a
// kick or a turn.
bool Dribble::checkDribbleTarget(unsigned int rowIndex)
{
    const WorldModel& wm = *worldModel;
    const Body& body = wm.getBody();
    const Ball& ball = wm.getBall();
    const DirectionRow& row = rows[rowIndex];
    setDribbleTarget(rowIndex);

    const Point agent = body.getPos().asPoint();
    const float bodyDir = body.getBodyDir();
    const float rel = Degree::normalizeAngle(directionTo(agent, target) - bodyDir);

    // Facing out over a side line, or forward at the goal line: any deviation counts.
    float turnLimit = TURN_LIMIT;
    if ((agent.y > 31.0f && bodyDir > 0.0f && rel < 0.0f) ||
        (agent.y < -31.0f && bodyDir < 0.0f && rel > 0.0f) ||
        (agent.x > 50.0f && std::fabs(bodyDir) < 90.0f))
        turnLimit = 0.0f;

    const float radius = kickableRadius();
    const Point placing = (keptBody.getPos() +
                           polar(radius - row.pointDepth - 0.2f,
                                 Degree::normalizeAngle(bodyDir + row.direction)))
                              .asPoint();

    const Point ballPos = ball.getPos().asPoint();
    const bool nearEdge = std::fabs(ballPos.x) > 49.5f || std::fabs(ballPos.y) > 32.0f;
    // Extra reach demanded before a turn: a ball above 0.5 m per cycle near the edge of the pitch
    // needs 0.35 m on top of the row's stayMargin, a slow one in the open none.
    float margin = 0.0f;
    if (ball.getVel().getMagnitude() > 0.5f)
        margin = nearEdge ? 0.35f : 0.1f;
    else
        margin = nearEdge ? 0.25f : 0.0f;

    if (std::fabs(rel) <= turnLimit)
        return true;

    if (keptBall.getDistance(keptBody) + row.stayMargin + margin >= radius)
    {
        // The ball would leave the kickable area during the turn: keep it close first.
        KickToPointCycles kick(AT_DRIBBLE, placing, 1.0f, ball, body, 0.0f);
        prepare(kick.getCommand());
        return false;
    }
    const Vector freeBall = ball.getPos() + ball.getVel() * ball.getDecay();
    // In a crowd the ball also has to lie close to the placing before the agent turns. The limit
    // does not fall below 0.2 m, even for a row with nearFactor 0.
    if (crowdFlag != 0 &&
        placing.getDistance(freeBall.asPoint()) > std::max(0.2f, radius * row.nearFactor))
    {
        KickToPointCycles kick(AT_DRIBBLE, placing, 1.0f, ball, body, 0.0f);
        prepare(kick.getCommand());
        return false;
    }
    // Reached only when the ball stays in reach without a touch, since the cycle spent turning
    // cannot kick.
    TurnAngle turn(AT_DRIBBLE, rel, body, 0.0f);
    prepare(turn.getCommand());
    return false;
}
