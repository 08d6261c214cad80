#include "withoutball/GoaliePositioning.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "decision/Form.h"
#include "foundation/Config.h"
#include "foundation/ConfigFile.h"
#include "foundation/ConfigGroup.h"
#include "foundation/ConfigValue.h"
#include "foundation/Degree.h"
#include "foundation/Line.h"
#include "foundation/Logger.h"
#include "protocol/DashCommand.h"
#include "skills/BasicTurn.h"
#include "skills/DashNormalGotoPoint.h"
#include "skills/ForbiddenAreaGotoPoint.h"
#include "skills/PreciseGotoPoint.h"
#include "skills/TurnAngle.h"
#include "skills/TurnToPoint.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/KickModel.h"
#include "worldmodel/WorldModel.h"

namespace
{

const Point GOAL_CENTRE(-52.5f, 0.0f);
const Point UPPER_POST(-52.5f, 7.0f);
const Point LOWER_POST(-52.5f, -7.0f);
// The goalkeeper's home stays this close to the goal's centre line (metres).
constexpr float HOME_HALF_WIDTH = 6.7f;
// Below this stamina the goalkeeper's simulated dashes only use the stamina recovered.
constexpr float LOW_STAMINA = 2800.0f;
// A bound on the shot simulation, whatever the parameters (cycles).
constexpr int MAX_SHOT_CYCLES = 200;

bool isPenaltyMode(PlayMode mode)
{
    return mode == PENALTY_SETUP || mode == PENALTY_SETUP_OPP || mode == PENALTY_READY ||
           mode == PENALTY_READY_OPP;
}

// At the opponents' set plays the server keeps our players this far from the ball (metres);
// the goalkeeper waits this much farther out.
constexpr float SET_PLAY_CIRCLE = 9.15f;
constexpr float CIRCLE_MARGIN = 0.5f;
// The goalkeeper waits in front of its goal line: at this x or more (metres).
constexpr float FRONT_OF_GOAL_X = -52.0f;
// A ball believed farther off the pitch than this (metres) cannot be a set play's ball.
constexpr float PITCH_HALF_LENGTH = 52.5f;
constexpr float PITCH_HALF_WIDTH = 34.0f;
constexpr float OFF_PITCH_MARGIN = 1.0f;
// While it looks for the ball the goalkeeper faces the field (within this many degrees),
// its neck sweeping from side to side; after this many cycles without the ball it faces the
// other way, and back again.
constexpr float SEARCH_FACING_TOLERANCE = 10.0f;
constexpr unsigned int SEARCH_FLIP_CYCLES = 15;
// A set play's ball unseen for more cycles than this (two sees of the wide view missed) is
// looked for.
constexpr unsigned int UNSEEN_CYCLES = 6;
// A set play's ball believed this much inside the circle around it (metres) is no sight of it.
constexpr float INSIDE_CIRCLE_MARGIN = 2.0f;
// At the opponents' set plays the goalkeeper stands this far out from its goal (metres).
constexpr float STAND_OUT = 7.0f;
// Farther than this from the goal's centre (metres), the goalkeeper looks for the ball on
// its way back to the point STAND_OUT before the goal's centre.
constexpr float NEAR_GOAL_DISTANCE = 10.0f;
// In play the keeper runs to its home point facing it (or, near it, with its back to it) when
// the point lies within the first angle (degrees) of its body (or of its back), and not with the
// ball more than the second off its body: out of even the narrow view with the neck at its limit,
// and out of the catch.
constexpr float RUN_DASH_CONE = 20.0f;
constexpr float BALL_BEHIND_RUN = 120.0f;
// Waiting for the opponents' set play: nearer than this (metres) the goalkeeper steps to its
// point (backwards too) without turning away from the ball; within the second it has arrived
// and faces the ball, within the third degrees.
constexpr float WAIT_STEP_DISTANCE = 3.0f;
constexpr float WAIT_TOLERANCE = 0.5f;
constexpr float FACE_BALL_TOLERANCE = 10.0f;
constexpr float WAIT_ANGLE_TOLERANCE = 20.0f;
// Waiting, the keeper facing the ball: a point nearer than this (metres) but beside the line of
// its body is not stepped to.
constexpr float SIDE_TOLERANCE = 1.5f;
// The opponents' set play with the ball so near our goal that its circle reaches the front of
// the goal line: the keeper waits where the circle's rim meets that front while the point lies
// within the first distance of the line from the ball to the goal's centre, else on that line
// behind the goal line, the second distance outside the circle, but not behind the last x
// (metres; the server keeps players within 5 m of the field).
constexpr float BESIDE_LINE = 2.0f;
constexpr float BEHIND_MARGIN = 0.2f;
constexpr float BEHIND_LIMIT_X = -57.0f;
// Waiting there, the keeper counts as arrived within this many metres of its point.
constexpr float BEHIND_TOLERANCE = 0.2f;
// Within the first distance outside the circle kept clear around a set play's ball the keeper
// walks round it along its rim, in stretches to a point the second distance ahead, at least the
// third outside the circle (metres), turned outwards by the angle (degrees) from the rim's
// tangent while nearer the rim than the keeper waits.
constexpr float RIM_BAND = 2.0f;
constexpr float RIM_STEP = 3.0f;
constexpr float RIM_CHORD_MARGIN = 0.1f;
constexpr float RIM_OUTWARD_TILT = 10.0f;
// The walk dashes only when the body points within this many metres of the stretch's end.
constexpr float RIM_STEP_TOLERANCE = 0.3f;
// Behind the goal line the keeper weighs rim points this many degrees apart against slow shots
// (metres per cycle) at points across the goal mouth (metres apart, up to the last off its
// centre), followed for at most so many cycles. It runs once it sees that the ball moved, the
// cycle after the kick; first it turns when the ball's point lies more than the angle (degrees)
// off its body, which faces the ball, and more than the distance (metres) out of its reach.
constexpr float RIM_SEARCH_STEP = 2.0f;
constexpr float SAVE_SHOT_SPEED = 1.2f;
constexpr float SAVE_TARGET_STEP = 1.0f;
constexpr float SAVE_TARGET_HALF_WIDTH = 6.0f;
constexpr int SAVE_MAX_CYCLES = 30;
constexpr float RUN_WITHOUT_TURN_ANGLE = 15.0f;
constexpr float STEP_WITHOUT_TURN = 0.5f;
// A point off the line to the goal's centre is taken only when it reaches the hardest of those
// shots with this much to spare (metres): the reckoning is rough.
constexpr float REACH_ALL_MARGIN = 0.5f;
// Waiting there, the keeper faces away from the ball by at most this many degrees: the turn to a
// shot at the other post grows by as much, and a larger turn strays farther (the server's noise
// scales with it).
constexpr float FACING_MAX_TURN = 50.0f;
// The keeper's stance at home is turned this many degrees from across the ball's line to the
// goal towards the ball: the server's catch reaches only 90 degrees either side of the body, and
// a keeper standing square across that line could not catch a shot passing close behind it.
constexpr float STANCE_TILT = 45.0f;
// The goal is scored once the whole ball is behind this x (metres).
constexpr float GOAL_LINE_X = -52.5f - static_cast<float>(KickModel::BALL_SIZE);
// A set play's ball lies still: the keeper waits for the mean of its believed positions over up
// to so many cycles, begun again when the ball is believed the first distance elsewhere, and
// worked out again when that mean has moved the second (metres).
constexpr int WAIT_BALL_SAMPLES = 20;
constexpr float WAIT_BALL_MOVED = 0.5f;
constexpr float WAIT_MEAN_MOVED = 0.05f;
// In their free kicks, kick-ins and corner kicks the server holds our players a player's size
// beyond the circle every cycle. Seen from there the ball's distance is rounded to one that
// may be up to a twentieth nearer (about 0.45 m): a sighting nearer than the keeper can stand
// is taken at that distance, which the keeper held on the rim is at.
constexpr float HELD_OFF_BAND = 0.9f;

// A set play's ball this near the goal's centre (metres) may be shot at once: the keeper sees
// it every cycle (the narrow view), so that it meets the shot from its first cycle.
constexpr float SHOT_RANGE = 35.0f;

// Whether a set play's ball can lie at `ball`: on the pitch, and never behind our goal line.
bool isSetPlaySpot(const Point& ball)
{
    return ball.x >= -PITCH_HALF_LENGTH && ball.x <= PITCH_HALF_LENGTH + OFF_PITCH_MARGIN &&
           std::fabs(ball.y) <= PITCH_HALF_WIDTH + OFF_PITCH_MARGIN;
}

// `stance` turned towards the direction `toward` by at most STANCE_TILT (degrees).
float tiltTowards(float stance, float toward)
{
    const float off = Degree::normalizeAngle(toward - stance);
    return Degree::normalizeAngle(stance + std::clamp(off, -STANCE_TILT, STANCE_TILT));
}

bool isFinite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The point `distance` metres from `origin` in `direction` degrees.
Point polarFrom(const Point& origin, float distance, float direction)
{
    Vector offset;
    offset.setAsPolar(distance, direction);
    return Point(origin.x + offset.getX(), origin.y + offset.getY());
}

// The crossing of two lines; `fallback` when they are parallel (no finite crossing).
Point crossingOr(const Line& a, const Line& b, Point fallback)
{
    Point crossing;
    a.getLineIntersect(b, crossing);
    return isFinite(crossing) ? crossing : fallback;
}

Line verticalLine(float x)
{
    Line line;
    line.setBySourceDir(Point(x, 0.0f), 90.0f);
    return line;
}

// The direction (degrees) halving the angle under which `from` sees the goal.
float goalBisector(const Point& from)
{
    Vector toUpper;
    toUpper.setByPoints(from, UPPER_POST);
    Vector toLower;
    toLower.setByPoints(from, LOWER_POST);
    const float opening =
        std::fabs(Degree::normalizeAngle(toUpper.getDirection() - toLower.getDirection()));
    return Degree::normalizeAngle(toUpper.getDirection() + opening / 2.0f);
}

// The next point of a walk round the circle the server keeps clear around `ball`, from `agent`
// near its rim towards `target`, the shorter way round: a few metres along the rim's tangent,
// turned a little outwards while inside the walk's radius, else inwards as far as the line
// stays out of the circle.
Point stepRoundCircle(const Point& agent, const Point& target, const Point& ball)
{
    Vector toAgent;
    toAgent.setByPoints(ball, agent);
    Vector toTarget;
    toTarget.setByPoints(ball, target);
    const float remaining = Degree::getDeltaAngle(toTarget.getDirection(), toAgent.getDirection());
    const float side = remaining >= 0.0f ? 1.0f : -1.0f;
    const float distance = toAgent.getMagnitude();
    const float inner = SET_PLAY_CIRCLE + RIM_CHORD_MARGIN;
    float tilt = RIM_OUTWARD_TILT;
    if (distance >= SET_PLAY_CIRCLE + CIRCLE_MARGIN)
        tilt = -Degree::arcCos(std::min(1.0f, inner / distance));
    return polarFrom(agent, RIM_STEP, toAgent.getDirection() + side * (90.0f - tilt));
}

// Metres the keeper has run from rest by each cycle after the kick: its dashes begin the cycle
// after it (one cycle later when it turns first).
using RunTable = std::array<float, SAVE_MAX_CYCLES + 1>;

RunTable runDistances(const SaveKinematics& keeper, int firstDash)
{
    RunTable run{};
    float speed = 0.0f;
    // A dash in one cycle moves the keeper by the next.
    for (int cycle = 1; cycle < SAVE_MAX_CYCLES; ++cycle)
    {
        if (cycle >= firstDash)
            speed = std::min(speed + keeper.dashAccel, keeper.keeperSpeedMax);
        run[cycle + 1] = run[cycle] + speed;
        speed *= keeper.keeperDecay;
    }
    return run;
}

// Where a slow shot is, cycle by cycle after the kick, while it is in front of the goal line.
struct ShotPath
{
    std::array<Point, SAVE_MAX_CYCLES + 1> at;
    int cycles = 0; // at[1..cycles] are in front of the line
};

constexpr int SAVE_TARGETS = static_cast<int>(2.0f * SAVE_TARGET_HALF_WIDTH / SAVE_TARGET_STEP) + 1;

ShotPath shotPath(const Point& ball, float targetY, const SaveKinematics& keeper)
{
    Vector velocity;
    velocity.setByPoints(ball, Point(GOAL_CENTRE.x, targetY));
    velocity.setAsPolar(SAVE_SHOT_SPEED, velocity.getDirection());
    ShotPath path;
    Point at = ball;
    for (int cycle = 1; cycle <= SAVE_MAX_CYCLES; ++cycle)
    {
        at.x += velocity.getX();
        at.y += velocity.getY();
        velocity = Vector(velocity.getX() * keeper.ballDecay, velocity.getY() * keeper.ballDecay);
        if (at.x < GOAL_LINE_X)
            break;
        path.at[cycle] = at;
        path.cycles = cycle;
    }
    return path;
}

// The most (metres) by which a keeper waiting at `wait`, facing the point `facing`, gets within
// its reach of the shot along `path` before the ball is in the goal; negative when it never does.
float saveMargin(const Point& wait, const Point& facing, const ShotPath& path, float catchDistance,
                 const RunTable& straight, const RunTable& turned)
{
    const float facingX = facing.x - wait.x;
    const float facingY = facing.y - wait.y;
    const float facingLength = std::hypot(facingX, facingY);
    const float cosTurnFree = Degree::cos(RUN_WITHOUT_TURN_ANGLE);
    float best = -std::numeric_limits<float>::infinity();
    for (int cycle = 1; cycle <= path.cycles; ++cycle)
    {
        const float dx = path.at[cycle].x - wait.x;
        const float dy = path.at[cycle].y - wait.y;
        const float distance = std::hypot(dx, dy);
        const float need = std::max(0.0f, distance - catchDistance);
        const bool turn = need > STEP_WITHOUT_TURN &&
                          dx * facingX + dy * facingY < cosTurnFree * distance * facingLength;
        best = std::max(best, (turn ? turned : straight)[cycle] - need);
    }
    return best;
}

// The slow shots from `ball` across the goal mouth and how far the keeper runs after them.
struct SaveShots
{
    RunTable straight;
    RunTable turned;
    std::array<ShotPath, SAVE_TARGETS> shots;

    SaveShots(const Point& ball, const SaveKinematics& keeper)
        : straight(runDistances(keeper, 1)), turned(runDistances(keeper, 2))
    {
        for (int i = 0; i < SAVE_TARGETS; ++i)
            shots[i] = shotPath(ball, -SAVE_TARGET_HALF_WIDTH + i * SAVE_TARGET_STEP, keeper);
    }

    // The margin at the hardest of the shots, from `wait` facing `facing`; the count stops
    // once it falls below `enough`.
    float worstMargin(const Point& wait, const Point& facing, float catchDistance,
                      float enough = -std::numeric_limits<float>::infinity()) const
    {
        float worst = std::numeric_limits<float>::infinity();
        for (int i = 0; i < SAVE_TARGETS && worst >= enough; ++i)
            worst = std::min(worst, saveMargin(wait, facing, shots[i], catchDistance, straight, turned));
        return worst;
    }
};

// The rim point behind the goal line from which a keeper reaches the slow shots from `ball`
// across the goal mouth with the most to spare at the hardest of them, of those nearest
// `preferred` (degrees from the ball); none when no point has REACH_ALL_MARGIN to spare.
std::optional<Point> rimPointReachingAll(const Point& ball, float preferred, const SaveKinematics& keeper)
{
    const SaveShots shots(ball, keeper);
    const float radius = SET_PLAY_CIRCLE + BEHIND_MARGIN;
    std::optional<Point> best;
    float bestMargin = 0.0f;
    float bestOff = 0.0f;
    for (float direction = 90.0f; direction <= 270.0f; direction += RIM_SEARCH_STEP)
    {
        const Point wait = polarFrom(ball, radius, direction);
        if (wait.x < BEHIND_LIMIT_X || wait.x > FRONT_OF_GOAL_X)
            continue;
        const float worst = shots.worstMargin(wait, ball, keeper.catchDistance, REACH_ALL_MARGIN);
        const float off = std::fabs(Degree::getDeltaAngle(direction, preferred));
        if (worst >= REACH_ALL_MARGIN &&
            (!best || worst > bestMargin || (worst == bestMargin && off < bestOff)))
        {
            best = wait;
            bestMargin = worst;
            bestOff = off;
        }
    }
    return best;
}

LogStream& mainLog() { return *logger.mainLog; }

void logWall(const char* text, float wallX, float lineX)
{
    LogStream& log = mainLog();
    if (log.isOutValid())
        log << text << wallX << " " << lineX << " " << -50.5f << std::endl;
}

void logHome(int step, const Point& home)
{
    LogStream& log = mainLog();
    if (log.isOutValid())
        log << "goalieHomePoint " << step << " : " << home << std::endl;
}

} // namespace

GoaliePositioning::GoaliePositioning(const WorldModel* worldModel) : AdvancedAction(worldModel) {}

GoaliePositioning::~GoaliePositioning() = default;

bool GoaliePositioning::isLatestTrick()
{
    // The configuration does not change while the agent plays: looked up on first use only.
    if (!latestTrick)
    {
        const Config& registry = config;
        latestTrick = registry["Agent"]["Public"]["LatestTrick"].asBool();
    }
    return *latestTrick;
}

float GoaliePositioning::getValue(const Library&)
{
    const WorldModel& wm = *worldModel;
    const Body& body = wm.getBody();
    const Ball& ball = wm.getBall();
    const PlayMode mode = wm.getPlayMode();
    const bool penalty = isPenaltyMode(mode);

    const bool setPlay = isOpponentsSetPlay(mode);
    searching = setPlay && isBallLost();
    watchingKick = setPlay && !searching && ball.getPos().asPoint().getDistance(GOAL_CENTRE) < SHOT_RANGE;
    if (searching)
    {
        // A target from an old sight of the ball would be wrong (behind the goal for a ball
        // still believed in the net after the last goal). Look for the ball, the neck sweeping
        // (execute asks the head for it): on the way back when away from the goal, else facing
        // the field, turning about when a while of sweeping has not found it.
        const unsigned int cycle = wm.getCurCycle();
        const bool away = body.getPos().asPoint().getDistance(GOAL_CENTRE) > NEAR_GOAL_DISTANCE;
        // The turn about counts from the search in place.
        if (cycle > lastSearchCycle + 1 || away)
            searchStart = cycle;
        lastSearchCycle = cycle;
        if (away)
        {
            const Point standBy(FRONT_OF_GOAL_X + STAND_OUT, 0.0f);
            preparedCommand.reset(
                DashNormalGotoPoint(AT_GOALIE_POSITIONING, standBy, 1.0f, body, 100.0f).getCommand());
            return 10.0f;
        }
        Vector toCentre;
        toCentre.setByPoints(body.getPos(), Point(0.0f, 0.0f));
        float facing = toCentre.getDirection();
        if ((cycle - searchStart) / SEARCH_FLIP_CYCLES % 2 == 1)
            facing += 180.0f;
        const float turn = Degree::normalizeAngle(facing - body.getBodyDir());
        preparedCommand.reset(TurnAngle(AT_GOALIE_POSITIONING,
                                        std::fabs(turn) > SEARCH_FACING_TOLERANCE ? turn : 0.0f,
                                        body, 0.0f)
                                  .getCommand());
        return 10.0f;
    }

    if (penalty)
        setGoalieParams();
    else
        setGoalieParamsLineMode();
    if (setPlay)
        goalieHomePoint = clearOfBall(goalieHomePoint, ball.getPos());

    // The opponents' free kicks, kick-ins and corner kicks: wait between the ball and the
    // goal, facing the ball. So too in the calls of our faults that end in their free kick
    // there, with the ball so near that the keeper waits behind its goal line.
    const Point ballPos = ball.getPos();
    const Point target = setPlay ? getWaitPoint(ballPos) : ballPos;
    if (mode == KICK_IN_OPP || mode == FREE_KICK_OPP || mode == CORNER_KICK_OPP ||
        (setPlay && target.x < FRONT_OF_GOAL_X))
    {
        const Point facing = setPlay && waitFacing ? *waitFacing : ballPos;
        const float distance = body.getPos().asPoint().getDistance(target);
        // Behind the goal line every decimetre nearer the ball counts: settle closer there.
        const float tolerance = target.x < FRONT_OF_GOAL_X ? BEHIND_TOLERANCE : WAIT_TOLERANCE;
        // A point a little beside the body line is left there: the turn to step sideways
        // would face the keeper away from the ball, maybe as it is kicked (the point moves
        // with every sight of the ball, by a few decimetres).
        Vector toTarget;
        toTarget.setByPoints(body.getPos().asPoint(), target);
        const float off = std::fabs(Degree::normalizeAngle(toTarget.getDirection() - body.getBodyDir()));
        const bool alongBody = off <= WAIT_ANGLE_TOLERANCE || off >= 180.0f - WAIT_ANGLE_TOLERANCE;
        if (distance < tolerance || (distance < SIDE_TOLERANCE && !alongBody))
            preparedCommand.reset(
                TurnToPoint(AT_GOALIE_POSITIONING, facing, body, FACE_BALL_TOLERANCE).getCommand());
        else if (distance < WAIT_STEP_DISTANCE)
            preparedCommand.reset(PreciseGotoPoint(AT_GOALIE_POSITIONING, target, tolerance,
                                                   body, true, WAIT_ANGLE_TOLERANCE)
                                      .getCommand());
        else if (ballPos.getDistanceToSegment(body.getPos().asPoint(), target) >= SET_PLAY_CIRCLE)
            preparedCommand.reset(
                DashNormalGotoPoint(AT_GOALIE_POSITIONING, target, WAIT_TOLERANCE, body, 100.0f)
                    .getCommand());
        else if (body.getPos().asPoint().getDistance(ballPos) < SET_PLAY_CIRCLE + RIM_BAND)
            // Along the rim, the shorter way round: a straight line to a point on it cuts
            // into the circle.
            preparedCommand.reset(DashNormalGotoPoint(AT_GOALIE_POSITIONING,
                                                      stepRoundCircle(body.getPos().asPoint(),
                                                                      target, ballPos),
                                                      RIM_STEP_TOLERANCE, body, 100.0f)
                                      .getCommand());
        else
        {
            // Round the circle the server keeps clear: a straight run through it is put back
            // on its rim every cycle.
            ForbiddenAreaGotoPoint go(AT_GOALIE_POSITIONING, target, ballPos, SET_PLAY_CIRCLE,
                                      body, false);
            preparedCommand.reset(go.getCommand());
        }
        if (!preparedCommand)
            preparedCommand.reset(
                TurnToPoint(AT_GOALIE_POSITIONING, facing, body, FACE_BALL_TOLERANCE).getCommand());
        return 10.0f;
    }

    // Across the line from the ball to the goal, so that a dash along the body meets a shot at
    // either post, turned towards the ball by up to STANCE_TILT.
    const auto stance = [&ball](float across) {
        return ball.isValid() ? tiltTowards(across, ball.getAbsVec().getDirection()) : across;
    };
    const float across = Degree::normalizeAngle(midAngleDirection - 90.0f);
    const float preferred = stance(across);
    const float opposite = stance(Degree::normalizeAngle(across - 180.0f));
    const float rel1 = Degree::normalizeAngle(preferred - body.getBodyDir());
    const float rel2 = Degree::normalizeAngle(opposite - body.getBodyDir());

    const float tolerance =
        getPositioningTolerance(body.getDistance(ball), body.getStamina(), mode);

    const Point agentPos = body.getPos();
    const float homeDistance = agentPos.getDistance(goalieHomePoint);
    const float goalDistance = agentPos.getDistance(GOAL_CENTRE);

    if (homeDistance < tolerance)
    {
        // At home: the preferred stance when one turn comes within 15 degrees of it.
        const float maxTurn = BasicTurn::getTurnAngle(179.0f, body);
        const float turn = std::fabs(rel1) - 15.0f < maxTurn ? rel1 : rel2;
        preparedCommand.reset(TurnAngle(AT_GOALIE_POSITIONING, turn, body, 0.0f).getCommand());
        return 10.0f;
    }

    const bool near = homeDistance < 10.0f && goalDistance <= 15.0f;
    const float ballOff = ballOffRunTo(goalieHomePoint);
    if (mode == OFFSIDE || mode == FREE_KICK_FAULT || mode == CATCH_FAULT || mode == BACK_PASS ||
        mode == FOUL_CHARGE)
    {
        // The opponents' free kick after our fault or foul: keep out of the circle around the
        // ball.
        ForbiddenAreaGotoPoint go(AT_GOALIE_POSITIONING, goalieHomePoint, ball.getPos(), 9.15f,
                                  body, false);
        std::unique_ptr<Command> run(go.getCommand());
        if (go.getStatus() != 0)
            preparedCommand = std::move(run);
        else
            preparedCommand.reset(
                TurnToPoint(AT_GOALIE_POSITIONING, ball.getPos(), body, 5.0f).getCommand());
    }
    else if (near && ballOff > BALL_BEHIND_RUN)
    {
        // A run facing home would turn the keeper's back to the ball: it runs there backwards,
        // facing the ball, first turning its back to home.
        Vector toHome;
        toHome.setByPoints(agentPos, goalieHomePoint);
        const float back = Degree::normalizeAngle(toHome.getDirection() + 180.0f - body.getBodyDir());
        if (std::fabs(back) < RUN_DASH_CONE)
            preparedCommand.reset(PreciseGotoPoint(AT_GOALIE_POSITIONING, goalieHomePoint, tolerance,
                                                   body, true, RUN_DASH_CONE)
                                      .getCommand());
        else
            preparedCommand.reset(TurnAngle(AT_GOALIE_POSITIONING, back, body, 0.0f).getCommand());
    }
    else
    {
        // Backward dashes only close to the home point and the goal, and not with the ball
        // behind the keeper's back.
        const bool backward = near && !(ballOff >= 0.0f && 180.0f - ballOff > BALL_BEHIND_RUN);
        preparedCommand.reset(PreciseGotoPoint(AT_GOALIE_POSITIONING, goalieHomePoint, tolerance,
                                               body, backward, RUN_DASH_CONE)
                                  .getCommand());
    }
    LogStream& log = mainLog();
    if (log.isOutValid())
        log << "GOALIE PrecideGTP 1 Stamina : " << body.getStamina() << std::endl;
    return 10.0f;
}

float GoaliePositioning::ballOffRunTo(const Point& target) const
{
    const WorldModel& wm = *worldModel;
    const Ball& ball = wm.getBall();
    Vector toTarget;
    toTarget.setByPoints(wm.getBody().getPos(), target);
    if (!ball.isValid() || !(toTarget.getMagnitude() > 0.0f))
        return -1.0f;
    return std::fabs(Degree::getDeltaAngle(ball.getAbsVec().getDirection(), toTarget.getDirection()));
}

bool GoaliePositioning::isBallLost() const
{
    const WorldModel& wm = *worldModel;
    const Ball& ball = wm.getBall();
    // Believed where no set play's ball lies: typically still in the net after the last goal.
    if (!ball.isValid() || !isSetPlaySpot(ball.getPos()))
        return true;
    // The server keeps the goalkeeper out of the circle around a set play's ball: believed
    // well inside it and not seen now, the ball is an old sight (one that was at the keeper's
    // feet and no longer felt is put just beyond the visible distance).
    const float distance = ball.getAbsVec().getMagnitude();
    if (distance < SET_PLAY_CIRCLE - INSIDE_CIRCLE_MARGIN && ball.getSeeTime() != wm.getCurTime())
        return true;
    // Within the visible distance it is sensed all around.
    if (distance <= wm.getBody().getVisibleDistance())
        return false;
    // Not seen for a while, or believed where a see since its last sighting looked, and not in
    // it: the ball was laid elsewhere (after a catch, or a shot that stopped short).
    const unsigned int now = wm.getCurTime();
    const unsigned int ballAge = now > ball.getSeeTime() ? now - ball.getSeeTime() : 0;
    return ballAge > UNSEEN_CYCLES ||
           wm.getSeeDeltaCycle(ball.getAbsVec().getDirection(), 0.0f) < static_cast<float>(ballAge);
}

Point GoaliePositioning::getSetPlayWaitPoint(const Point& ball, const SaveKinematics& keeper)
{
    // Out from the goal towards the ball, in front of the goal line.
    const Point anchor(FRONT_OF_GOAL_X, 0.0f);
    Vector toBall;
    toBall.setByPoints(anchor, ball);
    Point wait =
        polarFrom(anchor, STAND_OUT, toBall.getMagnitude() > 0.0f ? toBall.getDirection() : 0.0f);
    wait.x = std::max(wait.x, FRONT_OF_GOAL_X);
    const float radius = SET_PLAY_CIRCLE + CIRCLE_MARGIN;
    if (wait.getDistance(ball) >= radius)
        return wait;

    // The ball nearer: on the rim of the circle the server keeps clear, on the line from the
    // ball to the goal's centre, or where the rim meets the front of the goal line nearest
    // that line.
    Vector toGoal;
    toGoal.setByPoints(ball, GOAL_CENTRE);
    const float direction = toGoal.getMagnitude() > 0.0f ? toGoal.getDirection() : 180.0f;
    wait = polarFrom(ball, radius, direction);
    if (wait.x >= FRONT_OF_GOAL_X)
        return wait;
    const float dx = FRONT_OF_GOAL_X - ball.x;
    const float dy = std::sqrt(std::max(0.0f, radius * radius - dx * dx));
    const Point upper(FRONT_OF_GOAL_X, ball.y + dy);
    const Point lower(FRONT_OF_GOAL_X, ball.y - dy);
    Vector toUpper;
    toUpper.setByPoints(ball, upper);
    Vector toLower;
    toLower.setByPoints(ball, lower);
    const Point front = std::fabs(Degree::getDeltaAngle(toUpper.getDirection(), direction)) <=
                                std::fabs(Degree::getDeltaAngle(toLower.getDirection(), direction))
                            ? upper
                            : lower;
    // Farther beside the line than that, the circle covers the goal mouth in front of the goal
    // line: wait on the line behind the goal line instead (the server lets a player stand there
    // and puts one pushed off the ball there itself). The server moves a player inside the
    // circle onto its rim along this line, so a small margin suffices.
    Line toCentre;
    toCentre.setByPoints(ball, GOAL_CENTRE);
    const Point behind = polarFrom(ball, SET_PLAY_CIRCLE + BEHIND_MARGIN, direction);
    if (toCentre.getPointDist(front) <= BESIDE_LINE || behind.x < BEHIND_LIMIT_X)
        return front;
    // On the line to the goal's centre the keeper stands off the shots at the ball's own post;
    // a point straighter behind the ball reaches them too where the ball lies far enough out.
    return rimPointReachingAll(ball, direction, keeper).value_or(behind);
}

Point GoaliePositioning::getSetPlayWaitFacing(const Point& ball, const Point& wait,
                                              const SaveKinematics& keeper)
{
    if (wait.x >= GOAL_LINE_X || ball.y == 0.0f)
        return ball;
    // The shot at the ball's own post comes soonest: facing where it is met, the keeper runs at
    // once, without a turn first. Only where the shots are all reached, and still all reached
    // so.
    const SaveShots shots(ball, keeper);
    if (shots.worstMargin(wait, ball, keeper.catchDistance, REACH_ALL_MARGIN) < REACH_ALL_MARGIN)
        return ball;
    const ShotPath& ownPost = shots.shots[ball.y < 0.0f ? 0 : SAVE_TARGETS - 1];
    if (ownPost.cycles == 0)
        return ball;
    const Point met = ownPost.at[ownPost.cycles];
    Vector toBall;
    toBall.setByPoints(wait, ball);
    Vector toMet;
    toMet.setByPoints(wait, met);
    if (std::fabs(Degree::getDeltaAngle(toMet.getDirection(), toBall.getDirection())) > FACING_MAX_TURN)
        return ball;
    return shots.worstMargin(wait, met, keeper.catchDistance, REACH_ALL_MARGIN) >= REACH_ALL_MARGIN ? met : ball;
}

Point GoaliePositioning::getHeldOffBall(const Point& ball) const
{
    const WorldModel& wm = *worldModel;
    const PlayMode mode = wm.getPlayMode();
    if (mode != FREE_KICK_OPP && mode != KICK_IN_OPP && mode != CORNER_KICK_OPP && mode != OFFSIDE)
        return ball;
    const Body& body = wm.getBody();
    const float size = body.getSize() > 0.0f ? body.getSize() : static_cast<float>(KickModel::PLAYER_SIZE);
    const float held = SET_PLAY_CIRCLE + size;
    const Point self = body.getPos().asPoint();
    const float distance = self.getDistance(ball);
    // Only a sighting as far off as the seen distance's rounding goes: one much nearer is no
    // rounding of a ball on the rim.
    if (distance >= held || distance < held * HELD_OFF_BAND)
        return ball;
    const float stretch = held / distance;
    return Point(self.x + (ball.x - self.x) * stretch, self.y + (ball.y - self.y) * stretch);
}

Point GoaliePositioning::getWaitPoint(const Point& rawBall)
{
    const Point ball = getHeldOffBall(rawBall);
    if (!waitBall || waitBall->getDistance(ball) > WAIT_BALL_MOVED)
    {
        waitBall = ball;
        waitBallSamples = 0;
    }
    waitBallSamples = std::min(waitBallSamples + 1, WAIT_BALL_SAMPLES);
    const float weight = 1.0f / static_cast<float>(waitBallSamples);
    waitBall = Point(waitBall->x + (ball.x - waitBall->x) * weight,
                     waitBall->y + (ball.y - waitBall->y) * weight);
    if (waitPointBall && waitPointBall->getDistance(*waitBall) <= WAIT_MEAN_MOVED)
        return waitPoint;
    const Body& body = worldModel->getBody();
    SaveKinematics keeper;
    const float dashAccel = body.getDashPowerRate() * body.getEffort() * body.getMaxPower();
    // Before the server's parameters have come the defaults stand.
    if (dashAccel > 0.0f && body.getSpeedMax() > 0.0f && body.getDecay() > 0.0f)
    {
        keeper.dashAccel = dashAccel;
        keeper.keeperDecay = body.getDecay();
        keeper.keeperSpeedMax = body.getSpeedMax();
        keeper.catchDistance = KickModel::getCatchableDistance(body);
    }
    const float ballDecay = worldModel->getBall().getDecay();
    if (ballDecay > 0.0f)
        keeper.ballDecay = ballDecay;
    waitPointBall = waitBall;
    waitPoint = getSetPlayWaitPoint(*waitBall, keeper);
    const Point facing = getSetPlayWaitFacing(*waitBall, waitPoint, keeper);
    waitFacing.reset();
    if (facing.getDistance(*waitBall) > 0.0f)
        waitFacing = facing;
    return waitPoint;
}

Point GoaliePositioning::clearOfBall(Point target, const Point& ball)
{
    const float radius = SET_PLAY_CIRCLE + CIRCLE_MARGIN;
    if (ball.getDistance(target) < radius)
    {
        // Out along the line from the ball; towards the own goal for a target on the ball.
        Vector away;
        away.setByPoints(ball, target);
        const float direction =
            away.getMagnitude() > 0.0f ? away.getDirection() : 180.0f;
        Vector out;
        out.setAsPolar(radius, direction);
        target = Point(ball.x + out.getX(), ball.y + out.getY());
    }
    if (target.x < FRONT_OF_GOAL_X)
    {
        // Onto the goal line's front, and along it out of the circle where it cuts the line.
        target.x = FRONT_OF_GOAL_X;
        const float dx = FRONT_OF_GOAL_X - ball.x;
        if (std::fabs(dx) < radius)
        {
            const float dy = std::sqrt(radius * radius - dx * dx);
            if (std::fabs(target.y - ball.y) < dy)
                target.y = ball.y + (target.y >= ball.y ? dy : -dy);
        }
    }
    return target;
}

float GoaliePositioning::getPositioningTolerance(float ballDistance, float stamina, PlayMode mode)
{
    if (isPenaltyMode(mode))
        return 0.2f;
    float tolerance;
    if (ballDistance < 15.0f)
        tolerance = 0.08f;
    else if (ballDistance <= 35.0f)
        tolerance = 0.08f + 1.42f * (ballDistance - 15.0f) / 20.0f;
    else
        tolerance = 1.5f;
    if (stamina < 2000.0f)
        tolerance = (tolerance + 1.3f) * 1.2f;
    if (mode != PLAY_ON)
        tolerance = (tolerance + 1.3f) * 1.2f;
    return tolerance;
}

void GoaliePositioning::execute(Form& form, const Library&)
{
    command = std::move(preparedCommand);
    // The neck sweeps while the ball is looked for; a search the cycle's earlier decision
    // asked for ends when this one has found the ball.
    TurnNeckMode& headMode = form.headDecisionForm.tnMode;
    if (searching)
        headMode = TNM_LOOK_FOR_BALL;
    else if (watchingKick)
        headMode = TNM_LOOK_CAREFULLY_TO_BALL;
    else if (headMode == TNM_LOOK_FOR_BALL)
        headMode = TNM_BY_BALL_DISTANCE;
}

void GoaliePositioning::setGoalieParamsLineMode()
{
    const WorldModel& wm = *worldModel;
    const Ball& ball = wm.getBall();
    const Body& body = wm.getBody();
    const float agentX = body.getPos().getX();

    float lineX = -47.0f;
    if (!isPenaltyMode(wm.getPlayMode()) && isLatestTrick() && ball.getPos().getX() > -3.0f)
        lineX = -34.0f;

    const Point q(ball.getPos().getX() + ball.getVel().getX(),
                  ball.getPos().getY() + ball.getVel().getY());

    // A goalkeeper already between its line and the ball's reach stays on its own x.
    float wallX = lineX;
    const float c = std::max((q.x + 52.5f) / 2.8f - 52.5f, -50.8f);
    const bool ownX = agentX < lineX && agentX > c;
    if (ownX)
        wallX = agentX;
    logWall("Goalie LOG 1 : ", wallX, lineX);

    Vector goalToBall;
    goalToBall.setByPoints(GOAL_CENTRE, q);
    Vector fromUpperPost;
    fromUpperPost.setByPoints(UPPER_POST, q);
    Vector fromLowerPost;
    fromLowerPost.setByPoints(LOWER_POST, q);
    const float upperAngle = std::fabs(Degree::normalizeAngle(fromUpperPost.getDirection() - 90.0f));
    const float lowerAngle = std::fabs(Degree::normalizeAngle(fromLowerPost.getDirection() + 90.0f));
    const float deltaAngleToGoal =
        q.y > 0.0f ? std::fabs(Degree::normalizeAngle(goalToBall.getDirection() - 90.0f))
                   : std::fabs(Degree::normalizeAngle(goalToBall.getDirection() + 90.0f));

    LogStream& log = mainLog();
    // Near the goal line beside the goal, or near the goal at a flat angle, the bisector
    // placement is finer.
    if (ball.getPos().getY() > 0.0f && upperAngle < 45.0f && fromUpperPost.getMagnitude() < 20.0f)
    {
        if (log.isOutValid())
            log << "GOALIE Change Function 1" << std::endl;
        setGoalieParams();
        return;
    }
    logWall("Goalie LOG 2 : ", wallX, lineX);
    if (ball.getPos().getY() < 0.0f && lowerAngle < 45.0f && fromLowerPost.getMagnitude() < 20.0f)
    {
        if (log.isOutValid())
            log << "GOALIE Change Function 2" << std::endl;
        setGoalieParams();
        return;
    }
    logWall("Goalie LOG 3 : ", wallX, lineX);
    if (log.isOutValid())
    {
        log << "deltaAngleToGoal : " << deltaAngleToGoal << std::endl;
        log << "goalToBall.Length : " << goalToBall.getMagnitude() << std::endl;
    }
    if (deltaAngleToGoal < 45.0f && goalToBall.getMagnitude() < 35.0f)
    {
        if (log.isOutValid())
            log << "GOALIE Change Function 3" << std::endl;
        setGoalieParams();
        return;
    }

    if (!ownX && std::fabs(agentX - lineX) < 1.0f)
    {
        wallX = agentX;
        logWall("Goalie LOG 5 : ", wallX, lineX);
    }

    Line bisector;
    bisector.setBySourceDir(q, goalBisector(q));
    // A bisector parallel to the wall has no crossing: stand level with the ball point.
    Point home = crossingOr(bisector, verticalLine(wallX), Point(wallX, q.y));
    home.y = std::clamp(home.y, -HOME_HALF_WIDTH, HOME_HALF_WIDTH);
    goalieHomePoint = home;
    midAngleDirection = ball.getPos().getY() >= 0.0f ? 180.0f : 0.0f;
}

void GoaliePositioning::setGoalieParams()
{
    const WorldModel& wm = *worldModel;
    const Ball& ball = wm.getBall();
    const Body& body = wm.getBody();
    const Point agentPos = body.getPos();
    const PlayMode mode = wm.getPlayMode();

    float x = -47.0f;
    float margin = 0.9f;
    if (isPenaltyMode(mode))
    {
        x = -40.0f;
        margin = 2.0f;
    }
    else if (isLatestTrick() && ball.getPos().getX() > -3.0f)
        x = -40.0f;

    // Where the ball will be next cycle, never behind the goal line.
    Point p(ball.getPos().getX() + ball.getVel().getX() * ball.getDecay(),
            ball.getPos().getY() + ball.getVel().getY() * ball.getDecay());
    if (p.x < -52.4f)
        p.x = -52.4f;

    if (ball.getPos().getX() < -25.0f && agentPos.x < x)
    {
        const float c = (p.x + 52.5f) / 2.8f - 52.5f;
        x = agentPos.x > c ? agentPos.x : std::min(x, c);
    }
    x = std::max(x, -48.5f);
    if (std::fabs(agentPos.x - x) < margin)
        x = agentPos.x;
    const float virtualGoalieX = x;

    const Line directWallLine = verticalLine(virtualGoalieX);
    Line upperSideLine;
    upperSideLine.setByPoints(Point(virtualGoalieX, HOME_HALF_WIDTH), Point(-52.5f, HOME_HALF_WIDTH));
    Line lowerSideLine;
    lowerSideLine.setByPoints(Point(virtualGoalieX, -HOME_HALF_WIDTH),
                              Point(-52.5f, -HOME_HALF_WIDTH));
    const float mid = goalBisector(p);
    Line midAngleLine;
    midAngleLine.setBySourceDir(p, mid);

    LogStream& log = mainLog();
    if (log.isOutValid())
    {
        log << "directWallLine : a, b, c = " << directWallLine.getA() << "," << directWallLine.getB()
            << "," << directWallLine.getC() << std::endl;
        log << "midAngleLine : a, b, c = " << midAngleLine.getA() << "," << midAngleLine.getB()
            << "," << midAngleLine.getC() << std::endl;
        log << "midAngleLine : direction = " << mid << std::endl;
        log << "virtualGoalieX = " << virtualGoalieX << std::endl;
    }

    // Parallel lines have no crossing; the fallbacks keep the home point finite.
    Point home = crossingOr(midAngleLine, directWallLine,
                            Point(virtualGoalieX, std::clamp(p.y, -HOME_HALF_WIDTH, HOME_HALF_WIDTH)));
    logHome(1, home);
    if (home.y > HOME_HALF_WIDTH)
    {
        home = crossingOr(midAngleLine, upperSideLine, Point(home.x, HOME_HALF_WIDTH));
        logHome(2, home);
    }
    else if (home.y < -HOME_HALF_WIDTH)
    {
        home = crossingOr(midAngleLine, lowerSideLine, Point(home.x, -HOME_HALF_WIDTH));
        logHome(3, home);
    }
    midAngleDirection = mid;

    // Facing the home point (or away from it) and nearly level with it: keep the own y, so
    // that a straight dash gets there without a turn.
    Vector toHome;
    toHome.setByPoints(agentPos, home);
    const float rel = std::fabs(Degree::normalizeAngle(toHome.getDirection() - body.getBodyDir()));
    if ((rel <= 15.0f || rel >= 165.0f) && std::fabs(home.y - agentPos.y) <= 0.9f)
        home.y = agentPos.y;
    logHome(4, home);

    const float stance = Degree::normalizeAngle(mid - 90.0f);
    Line stanceLine;
    stanceLine.setBySourceDir(agentPos, stance);
    Line upperShotLine;
    upperShotLine.setByPoints(p, UPPER_POST);
    Line lowerShotLine;
    lowerShotLine.setByPoints(p, LOWER_POST);
    logHome(5, home);

    const float ballDistance = body.getDistance(ball);
    float snap;
    if (ballDistance < 10.0f)
        snap = 0.3f;
    else if (ballDistance < 30.0f)
        snap = 0.3f + 0.05f * (ballDistance - 10.0f);
    else
        snap = 1.2f;
    if (mode != PLAY_ON)
        snap = 5.0f;

    // Ball beside the goal: where a goalkeeper from the near post gets while a shot at it travels.
    if (mid >= -122.0f && mid <= 0.0f)
    {
        home = shootToTirSimulate(UPPER_POST, home, stance, 0.0f, 6.0f, snap);
        logHome(6, home);
    }
    else if (mid > 0.0f && mid <= 122.0f)
    {
        home = shootToTirSimulate(LOWER_POST, home, stance, 0.0f, 6.0f, snap);
        logHome(7, home);
    }

    if (agentPos.getDistance(home) < 3.0f)
    {
        if (mid > -160.0f && mid < -122.0f)
        {
            const Point start = crossingOr(stanceLine, upperShotLine, agentPos);
            home = shootToTirSimulate(start, home, stance, 0.0f, 7.0f, 0.3f);
            logHome(8, home);
        }
        else if (mid > 122.0f && mid < 160.0f)
        {
            const Point start = crossingOr(stanceLine, lowerShotLine, agentPos);
            home = shootToTirSimulate(start, home, stance, 0.0f, 7.0f, 0.3f);
            logHome(9, home);
        }
    }
    logHome(10, home);

    // Close to home: reach it by dashing along the stance.
    if (agentPos.getDistance(home) < 1.2f)
    {
        Line homeToBall;
        homeToBall.setByPoints(home, p);
        home = crossingOr(stanceLine, homeToBall, home);
    }
    logHome(11, home);

    if (home.x < -51.3f)
        home.x = -51.3f;
    logHome(12, home);
    goalieHomePoint = home;
}

Point GoaliePositioning::shootToTirSimulate(Point start, Point, float facing, float offset,
                                            float maxDistance, float snapDistance) const
{
    // The simulated goalkeeper never faces its own goal line.
    if (std::fabs(facing) > 90.0f)
        facing = Degree::normalizeAngle(facing + 180.0f);

    const Body& agent = worldModel->getBody();
    Body keeper = agent;
    Ball shot = worldModel->getBall();
    const float power = agent.getStamina() < LOW_STAMINA ? agent.getStaminaIncMax() : 100.0f;
    const DashCommand dash(AT_GOALIE_POSITIONING, power);

    Vector shift;
    shift.setAsPolar(offset, facing);
    keeper.setPos() = Vector(start) + shift;
    keeper.setVel() = Vector(0.0f, 0.0f);
    keeper.setBodyDir(facing);

    // A full-speed shot at the start point.
    Vector toStart;
    toStart.setByPoints(shot.getPos(), start);
    shot.setVel().setAsPolar(shot.getSpeedMax(), toStart.getDirection());
    shot.simulateByDynamics(keeper, 0, BS_NONE, Ball::FORWARD_SIMULATION);

    for (int cycle = 0; cycle < MAX_SHOT_CYCLES && shot.getPos().getX() > start.x &&
                        keeper.getDistance(start) < maxDistance;
         ++cycle)
    {
        shot.simulateByDynamics(keeper, 0, BS_NONE, Ball::FORWARD_SIMULATION);
        keeper.simulateByAction(&dash, false);
        keeper.simulateByDynamics(false);
    }

    const Point reached = keeper.getPos();
    const Point agentPos = agent.getPos();
    return reached.getDistance(agentPos) < snapDistance ? agentPos : reached;
}
