/*
 * Chooses where the agent stands or runs while defending or waiting, starting from its home point
 * and moving that point to mark an opponent, cover the goal or support the teammate nearest to the
 * ball. getValue tries these choices in a fixed order; some return early with their own run,
 * otherwise the positioning command for the final homePoint is taken. homePoint and openPlay are
 * shared state that getValue refreshes before the marking helpers work with them. execute hands
 * over what the latest getValue prepared, so it has to come after it.
 */
#include "withoutball/Defense.h"

#include <algorithm>
#include <cmath>

#include "decision/Library.h"
#include "foundation/Basics.h"
#include "foundation/Degree.h"
#include "foundation/Line.h"
#include "foundation/Logger.h"
#include "foundation/Vector.h"
#include "skills/DashNormalGotoPoint.h"
#include "skills/PreciseGotoPoint.h"
#include "skills/TurnAngle.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/Player.h"
#include "worldmodel/WorldModel.h"
#include "withoutball/Positioning.h"

namespace
{
Point midpoint(Point a, Point b) { return Point((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f); }

// The point `dist` metres from `origin` along `direction` (degrees).
Point along(Point origin, float dist, float direction)
{
    return Point(origin.x + dist * Degree::cos(direction), origin.y + dist * Degree::sin(direction));
}

// 4 r^3 / (1 + r^3) metres with r the ratio of the ball's distances to the post and to
// the inner end: 0 with the ball at the post, 4 at the inner end (the limit), 2 far away.
float guardShift(Point ball, Point post, Point inner)
{
    const float toInner = ball.getDistance(inner);
    // With the ball on the inner end the ratio would divide by zero, so the limit is returned
    // directly.
    if (!(toInner > 0.0f))
        return 4.0f;
    // A ball twice as far from the post as from the inner end has r = 2 and shifts 4 * 8 / 9,
    // about 3.56 m; equal distances shift 2 m.
    const float r = ball.getDistance(post) / toInner;
    const float r3 = r * r * r;
    // An overflowing cube would make the quotient infinity over infinity, which is not a number,
    // hence the limit instead.
    return std::isinf(r3) ? 4.0f : 4.0f * r3 / (1.0f + r3);
}

// Most candidates weighed for one mark.
constexpr unsigned int MAX_MARK_CANDIDATES = 20;
} // namespace

Defense::Defense(const WorldModel* worldModel) : AdvancedAction(worldModel) {}

Defense::~Defense() = default;

// Takes ownership of newCommand and destroys the command prepared before it, so the latest choice
// wins.
void Defense::prepare(Command* newCommand) { preparedCommand.reset(newCommand); }

std::string Defense::getStringUniNum(int number)
{
    // The range is checked while the number is still signed, so a negative one cannot wrap to a
    // large unsigned value. Outside 1..11 the result is an empty string.
    if (number < 1 || number > 11)
        return std::string();
    return std::string(1, Basics::uniNumToChar(static_cast<unsigned int>(number)));
}

// The argument is ignored: the answer is the agent's own point as the latest getValue left it,
// after any marking or support shift. A rush to the ball by number 2 or 3 does not change it.
Point Defense::getHomePoint(int) const { return homePoint; }

// The score is 10 on every path, so only the prepared command and homePoint tell the choices
// apart. Some tests go by post and others by uniform number; the two are read separately and must
// not be swapped.
float Defense::getValue(const Library& library)
{
    LogStream& log = *logger.mainLog;
    log << worldModel->getCurCycle() << "\t" << "Defense::getValue" << std::endl;

    const Body& body = worldModel->getBody();
    const Ball& ball = worldModel->getBall();
    const Point ballPos = ball.getPos().asPoint();
    const Point bodyPos = body.getPos().asPoint();
    const unsigned int post = body.getPostNum();
    const unsigned int number = body.getUniNum();
    const Positioning& positioning = *library.positioning;
    const bool oppSetPlay = isOpponentsSetPlay(worldModel->getPlayMode());

    const Point home = positioning.getHomePoint(number);
    homePoint = home;

    // Marking window (metres) around the home point, by post and the ball's depth.
    const bool ballForward = ballPos.x > -20.0f;
    // Posts without a case below keep zero ranges. The strict comparison in checkMarkPlayer then
    // accepts nobody, so post 1 goes through the marking branch with its home point unchanged.
    float xRange = 0.0f;
    float yRange = 0.0f;
    switch (post)
    {
    case 2:
    case 5:
        xRange = 5.0f;
        yRange = ballForward ? 2.5f : 5.0f;
        break;
    case 3:
    case 4:
        xRange = 4.0f;
        yRange = ballForward ? 1.2f : 1.8f;
        break;
    case 6:
    case 7:
    case 9:
    case 10:
    case 11:
        xRange = 13.0f;
        yRange = 13.0f;
        break;
    case 8:
        xRange = 8.0f;
        yRange = 4.0f;
        break;
    default:
        break;
    }

    // This comes before the marking below, so the window is centred on the point already moved
    // back.
    if ((post == 6 || post == 7) && ballPos.x > 15.0f && oppSetPlay)
        homePoint.x -= 8.0f;
    // Has to be set before the first checkMarkPlayer call, because makeMarkPoint picks the side of
    // the opponent by it.
    openPlay = !oppSetPlay;

    if (post >= 1 && post <= 5)
    {
        // Central balls lead to marking, deep wide ones to the fixed cover of getDefPoint. In the
        // two mixed cases, such as a ball at (-40, 3) or (-20, 15), neither applies and the home
        // point stands.
        if (ballPos.x > -36.0f && std::fabs(ballPos.y) < 10.0f)
        {
            checkMarkPlayer(homePoint, xRange, yRange);
            // Until the ball is deep, only the y of the mark is kept, which holds the back at its
            // home depth: home x -35 and a mark at (-28, 4) give (-35, 4).
            if (ballPos.x > -34.0f)
                homePoint.x = home.x;
        }
        else if (ballPos.x <= -36.0f && std::fabs(ballPos.y) >= 10.0f)
        {
            homePoint = getDefPoint(library);
            prepare(DashNormalGotoPoint(AT_DEFENSE, homePoint, 1.0f, body, 100.0f).getCommand());
            return 10.0f;
        }
    }
    if (post >= 9 && post <= 11 && oppSetPlay)
        checkMarkPlayer(homePoint, xRange, yRange);
    if ((post == 6 || post == 7) && (ballPos.x < -30.0f || oppSetPlay))
        checkMarkPlayer(homePoint, xRange, yRange);
    if (post == 8 && ballPos.x < 10.0f)
    {
        checkMarkPlayer(homePoint, xRange, yRange);
        if (ballPos.x > -34.0f)
            homePoint.x = home.x;
    }

    // Support of the teammate nearest to the ball by the attacking players.
    const Player* oppOnBall = worldModel->getNearestOppToBall();
    // Reached only if no earlier choice returned. A support run chosen here replaces any mark
    // found above.
    if (number >= 6 && number <= 11 && oppOnBall != nullptr)
    {
        const Player* nearest = worldModel->getNearestTmmToBall();
        const Point t = nearest->getPos().asPoint();
        const Point o = oppOnBall->getPos().asPoint();
        // A strip 9 m long and 2 m wide straight ahead of the agent towards their goal.
        const bool oppInLane = o.x > bodyPos.x + 1.0f && o.x < bodyPos.x + 10.0f
                               && o.y > bodyPos.y - 1.0f && o.y < bodyPos.y + 1.0f;
        if (ballPos.x > 10.0f && (t.x > worldModel->getOppOffsideLine(true) || !oppInLane)
            && nearest->getUniNum() != 9)
        {
            const std::string tChar = getStringUniNum(static_cast<int>(nearest->getUniNum()));
            const Player* supporter = worldModel->getNearestTmmToPointFromList(t, "6789AB", tChar);
            if (supporter == nullptr)
                supporter = worldModel->getNearestTmmToPoint(t);
            // The agent goes only when the choice falls on its own number; otherwise it may still
            // be the second supporter below.
            if (supporter->getUniNum() == number)
            {
                // The supporter stays 10 m nearer to the pitch's long axis than the ball, but does
                // not cross it: ball y 14 gives 4, -14 gives -4, and anything between -10 and 10
                // gives 0.
                float y = 0.0f;
                if (ballPos.y >= 10.0f)
                    y = ballPos.y - 10.0f;
                else if (ballPos.y <= -10.0f)
                    y = ballPos.y + 10.0f;
                homePoint = Point(t.x, y);
                prepare(DashNormalGotoPoint(AT_DEFENSE, homePoint, 1.0f, body, 100.0f).getCommand());
                return 10.0f;
            }
            const std::string out =
                getStringUniNum(static_cast<int>(supporter->getUniNum())) + tChar;
            const Player* second = worldModel->getNearestTmmToPointFromList(t, "678", out);
            if (second != nullptr && second->getUniNum() == number)
            {
                // The second supporter trails 6 m behind the ball, at a y halfway between the
                // other two.
                homePoint = Point(ballPos.x - 6.0f, (t.y + supporter->getPos().getY()) / 2.0f);
                prepare(DashNormalGotoPoint(AT_DEFENSE, homePoint, 1.0f, body, 85.0f).getCommand());
                return 10.0f;
            }
        }
    }

    // Numbers 2 and 3 rush to a ball close to both; the strictly nearer one goes.
    const Player& player2 = worldModel->getFullPlayer(TI_TMM, 1);
    const Player& player3 = worldModel->getFullPlayer(TI_TMM, 2);
    const float dist2 = player2.getDistance(ballPos);
    const float dist3 = player3.getDistance(ballPos);
    if (dist2 < 5.0f && dist3 < 5.0f)
    {
        // Equal distances give 0, which matches no player: then neither rushes and both go on to
        // normal positioning.
        const unsigned int rusher = dist2 < dist3 ? 2 : (dist3 < dist2 ? 3 : 0);
        if (rusher != 0 && rusher == number)
        {
            prepare(DashNormalGotoPoint(AT_DEFENSE, ballPos, 0.2f, body, 100.0f).getCommand());
            return 10.0f;
        }
    }

    // Number 9 never waits more than 10 m behind their offside line.
    if (number == 9)
    {
        // Applied after marking, so it also pulls a mark forward: with the line at 30, a point at
        // x 12 becomes 20. The support runs above have returned by then and are not limited.
        const float limit = worldModel->getOppOffsideLine(true) - 10.0f;
        if (homePoint.x < limit)
            homePoint.x = limit;
    }

    preparedCommand = positioning.getPositioningCommand(homePoint);
    return 10.0f;
}

void Defense::execute(Form&, const Library&)
{
    *logger.mainLog << "Defense::execute" << std::endl;
    // The move leaves preparedCommand empty, so a second execute without a new getValue hands over
    // nothing, and the null test below covers that.
    command = std::move(preparedCommand);
    if (command)
        command->setCreator(AT_DEFENSE);
}

// Moves point to the cheapest mark among opponents seen inside the window around it, and leaves it
// as it was when there is none. The result is 0 either way, so callers learn the outcome only from
// point.
int Defense::checkMarkPlayer(Point& point, float xRange, float yRange)
{
    const InterceptCalculate& race = worldModel->getCurInterCalculate();
    const Player* fastestOpp = race.existFastestOppPlayer() ? race.getFastestOppPlayer() : nullptr;
    // The opponent who reaches the ball first is not marked. It is recognised by uniform number,
    // so the quarter players further down are not compared with it.
    const bool leaveOneAlone = fastestOpp != nullptr;
    const unsigned int leftAlone = leaveOneAlone ? fastestOpp->getUniNum() : 0;
    const Point agent = worldModel->getBody().getPos().asPoint();

    Point marks[MAX_MARK_CANDIDATES];
    float costs[MAX_MARK_CANDIDATES];
    unsigned int count = 0;
    auto consider = [&](const Player& player) {
        // Keeps the writes inside both arrays. Full players are offered first, then half and
        // quarter ones, so the latter are the first to be dropped when the list is full.
        if (count >= MAX_MARK_CANDIDATES)
            return;
        const Point pos = player.getPos().asPoint();
        // The window tests the opponent's position, not the mark's, and its edges are excluded.
        // The negated form also rejects a position that is not a number.
        if (!(std::fabs(pos.x - point.x) < xRange) || !(std::fabs(pos.y - point.y) < yRange))
            return;
        const Point mark = makeMarkPoint(pos);
        marks[count] = mark;
        // The cost adds the agent's run to the mark and the mark's distance from the original
        // point, so a near mark that pulls the agent far out of place can lose to a farther one.
        costs[count] = mark.getDistance(agent) + point.getDistance(mark);
        ++count;
    };
    for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
    {
        const Player& opp = worldModel->getFullPlayer(TI_OPP, i);
        if (opp.isValid() && !(leaveOneAlone && opp.getUniNum() == leftAlone))
            consider(opp);
    }
    for (unsigned int i = 0; i < WorldModel::HALF_PLAYERS_PER_TEAM; ++i)
    {
        const Player& opp = worldModel->getHalfPlayer(TI_OPP, i);
        if (opp.isValid() && !(leaveOneAlone && opp.getUniNum() == leftAlone))
            consider(opp);
    }
    for (unsigned int i = 0; i < WorldModel::QUARTER_PLAYER_COUNT; ++i)
    {
        const Player& unknown = worldModel->getQuarterPlayer(i);
        if (unknown.isValid())
            consider(unknown);
    }

    LogStream& log = *logger.mainLog;
    if (count == 0)
    {
        log << "I did not mark any player" << std::endl;
        return 0;
    }
    unsigned int best = 0;
    // The strict comparison keeps the earlier candidate on a tie.
    for (unsigned int i = 1; i < count; ++i)
        if (costs[i] < costs[best])
            best = i;
    log << "I am marking a point that is : " << marks[best] << std::endl;
    point = marks[best];
    return 0;
}

Point Defense::makeMarkPoint(Point opponent) const
{
    const Point agent = worldModel->getBody().getPos().asPoint();
    const Point ball = worldModel->getBall().getPos().asPoint();
    const unsigned int post = worldModel->getBody().getPostNum();
    // The gap grows with the agent's distance but is capped: 5 m away gives 2.5 m, and 10 m or
    // more gives 3 m.
    const float back = std::min(agent.getDistance(opponent) / 10.0f + 2.0f, 3.0f);
    if (!openPlay && ball.x > -10.0f && post > 5 && post != 8)
    {
        // At their set play the midfielders and forwards stand between opponent and ball.
        Vector toBall;
        toBall.setByPoints(opponent, ball);
        return along(opponent, 3.0f, toBall.getDirection());
    }
    // Smaller x is towards our goal, so the mark lies on the goal side at the opponent's own y.
    return Point(opponent.x - back, opponent.y);
}

// Numbers 2 and 5, and 3 and 4, swap roles with the ball's side. getValue calls this only with the
// ball at least 10 m off the axis, so the line from goal to ball does meet the side line.
Point Defense::getDefPoint(const Library&) const
{
    const Point goal(-51.0f, 0.0f);
    const Point ball = worldModel->getBall().getPos().asPoint();
    const bool upper = ball.y >= 0.0f;
    const float s = upper ? 1.0f : -1.0f;

    Line toBall;
    toBall.setByPoints(goal, ball);
    Line side;
    side.setByPoints(Point(51.0f, 10.0f * s), Point(-51.0f, 10.0f * s));
    Point crossing(0.0f, 0.0f);
    toBall.getLineIntersect(side, crossing);
    // For a ball at (-41, 20) the crossing is (-46, 10) and d is about 11.2 m; numbers 3 and 4
    // then stand on an arc of that radius around the goal.
    const float d = goal.getDistance(crossing);

    const Point goalie = worldModel->getFullPlayer(TI_TMM, 0).getPos().asPoint();
    switch (worldModel->getBody().getUniNum())
    {
    case 2: return upper ? midpoint(goalie, Point(-51.0f, -7.0f)) : crossing;
    case 3: return upper ? along(goal, d, 0.0f) : along(goal, d, -25.0f);
    case 4: return upper ? along(goal, d, 25.0f) : along(goal, d, 0.0f);
    case 5: return upper ? crossing : midpoint(goalie, Point(-51.0f, 7.0f));
    default: return crossing;
    }
}

void Defense::gotoTir(Point target, float bodyAngle)
{
    const Body& body = worldModel->getBody();
    const float dist = body.getDistance(target);
    // Matches the 0.2 m tolerance of the precise run below, so an agent that has arrived starts
    // turning to bodyAngle.
    if (dist <= 0.2f)
        prepare(TurnAngle(AT_DEFENSE, Degree::normalizeAngle(bodyAngle - body.getBodyDir()), body,
                          0.0f)
                    .getCommand());
    else if (dist < 6.0f)
        prepare(PreciseGotoPoint(AT_DEFENSE, target, 0.2f, body, true, 20.0f).getCommand());
    else
        prepare(DashNormalGotoPoint(AT_DEFENSE, target, 1.5f, body, 100.0f).getCommand());
}

void Defense::checkForGoal(Point& point, const Library& library)
{
    const unsigned int post = worldModel->getBody().getPostNum();
    const Point home = library.positioning->getHomePoint(worldModel->getBody().getUniNum());
    const Point ball = worldModel->getBall().getPos().asPoint();

    // The guard point slides along the goal line between the post (ball at the post) and
    // 2 m inside it (ball far away); r is the ratio of the ball's distances to the two
    // ends, and a ball exactly on the inner end takes the limit of the ratio.
    float targetY = 0.0f;
    if (post == 5 && std::fabs(home.x + 52.5f) < 11.0f && std::fabs(home.y - 7.0f) < 7.0f)
    {
        targetY = 7.0f - guardShift(ball, Point(-52.5f, 7.0f), Point(-52.5f, 3.0f));
    }
    else if (post == 2 && std::fabs(home.x + 52.5f) < 13.0f && std::fabs(home.y + 7.0f) < 7.0f)
    {
        targetY = guardShift(ball, Point(-52.5f, -7.0f), Point(-52.5f, -3.0f)) - 7.0f;
    }
    else
        return;

    const float agentX = worldModel->getBody().getPos().getX();
    // An agent already between the two depths keeps its own x and only has to move along the goal
    // line.
    const float targetX = (agentX < -51.0f && agentX > -52.0f) ? agentX : -51.0f;
    const float facing = ball.y >= targetY ? 90.0f : -90.0f;
    point = Point(targetX, targetY);
    gotoTir(point, facing);
}

void Defense::checkGoalDist(Point& point) const
{
    const unsigned int post = worldModel->getBody().getPostNum();
    const Point anchor = post == 5 ? Point(-52.5f, 5.0f)
                                   : (post == 2 ? Point(-52.5f, -5.0f) : Point(0.0f, 0.0f));
    const Ball& ball = worldModel->getBall();
    const Vector predicted = ball.getPos() + ball.getVel() * ball.getDecay();
    const float d = predicted.asPoint().getDistance(anchor);
    if (d >= 20.0f && ball.getPos().getX() >= -30.0f)
        return;
    // The point may lie at most half as far from the anchor as the predicted ball: with d = 16, a
    // point 12 m out is drawn in to 8 m in the same direction.
    if (point.getDistance(anchor) > d / 2.0f)
    {
        Vector toPoint;
        toPoint.setByPoints(anchor, point);
        point = along(anchor, d / 2.0f, toPoint.getDirection());
    }
}
