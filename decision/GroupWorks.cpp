/*
 * Coordinates which teammate goes for the ball and what the agent does without it. The shared
 * state is interceptNum, the uniform number of the chosen teammate, with blockFlag telling whether
 * that player blocks the opponent instead of intercepting; the race results, heard messages and
 * pass says all write it. updateInterceptNum has to run before getWithoutBallSelection and
 * signInterceptNum, which only read that state. Two small nets, loaded once in the constructor,
 * rate the danger of a point and the fitness of a blocker.
 */
#include "decision/GroupWorks.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>
#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

#include "decision/Library.h"
#include "decision/SayDecisionForm.h"
#include "foundation/Assert.h"
#include "foundation/Basics.h"
#include "foundation/Degree.h"
#include "foundation/Logger.h"
#include "foundation/Vector.h"
#include "protocol/Command.h"
#include "withoutball/Positioning.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/InterceptCalculate.h"
#include "worldmodel/Player.h"
#include "worldmodel/WorldModel.h"

namespace
{

// Our goal: its line and the y of its posts (metres).
constexpr float OWN_GOAL_X = -52.5f;
constexpr float GOAL_POST_Y = 7.01f;
// Largest intercept number a say may carry: 1..11 intercept, 12..22 block.
constexpr unsigned int MAX_SAID_INTERCEPT_NUM = 2 * WorldModel::TEAM_SIZE;

constexpr const char* HYPHENS_35 = "-----------------------------------";

// Relies on the kickable statuses standing together in the enum: an enumerator inserted between
// these bounds would count as kickable too.
bool isKickableStatus(BallStatus status)
{
    return status >= BS_KICKABLE_TMM && status <= BS_KICKABLE_BODY_OPP;
}

bool isOpponentStatus(BallStatus status)
{
    return status == BS_KICKABLE_OPP || status == BS_FREE_BALL_OPP ||
           status == BS_FREE_BALL_BODY_OPP || status == BS_FREE_BALL_TMM_OPP;
}

// Signed difference of two cycle counts.
long cyclesBetween(unsigned int later, unsigned int earlier)
{
    // Both counts are converted before subtracting, so an earlier `later` gives a small negative
    // number (3 and 5 give -2) instead of a huge unsigned one.
    return static_cast<long>(later) - static_cast<long>(earlier);
}

// `from` moved `distance` metres towards `to` (away from it when negative; unchanged when
// both coincide).
Point moveTowards(const Point& from, const Point& to, float distance)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::hypot(dx, dy);
    if (length <= 0.0f)
        return from;
    return Point(from.x + dx / length * distance, from.y + dy / length * distance);
}

Point midpoint(const Point& a, const Point& b) { return Point((a.x + b.x) / 2, (a.y + b.y) / 2); }

} // namespace

// Both nets start empty and a file that fails leaves its net empty, so the object stays usable
// without them. The input counts 3 and 2 must match the arrays that getBlockPriority and
// getDefensiveSensitivity feed in.
GroupWorks::GroupWorks(const WorldModel* worldModel, const std::string& configsDir)
    : sensitivityNet(0, nullptr, nullptr, true),
      blockPriorityNet(0, nullptr, nullptr, true),
      worldModel(worldModel)
{
    const std::string priorityFile = configsDir + "/" + BLOCK_PRIORITY_FILE;
    const std::string sensitivityFile = configsDir + "/" + SENSITIVITY_FILE;
    const std::string priorityProblem = loadNet(blockPriorityNet, priorityFile, 3);
    if (!priorityProblem.empty())
        reportNetProblem(priorityFile, priorityProblem);
    const std::string sensitivityProblem = loadNet(sensitivityNet, sensitivityFile, 2);
    if (!sensitivityProblem.empty())
        reportNetProblem(sensitivityFile, sensitivityProblem);
}

GroupWorks::~GroupWorks() = default;

// Returns an empty string on success, else the end of a sentence that reportNetProblem completes.
// RestoreNet gives only 0 for a failure, so the causes are tested afterwards one by one, and the
// text format is blamed only when none of the others holds.
std::string GroupWorks::loadNet(BPN& net, const std::string& fileName, int inputs)
{
    if (net.RestoreNet(fileName.c_str(), 0) == 0)
    {
        // Tell the reader which of the reasons that the reader refuses a file holds.
        struct stat info;
        if (::stat(fileName.c_str(), &info) != 0)
            return std::string("cannot be read: ") + std::strerror(errno);
        if (!S_ISREG(info.st_mode))
            return "is not a regular file";
        if (::access(fileName.c_str(), R_OK) != 0)
            return std::string("cannot be read: ") + std::strerror(errno);
        if (static_cast<std::size_t>(info.st_size) >= BPN::FILE_BUFFER_SIZE)
            return "is longer than " + std::to_string(BPN::FILE_BUFFER_SIZE - 1) + " characters";
        return "is not a net in the expected text format";
    }
    // The callers feed exactly `inputs` values and read one: a net of another shape
    // would read or write past them.
    if (net.getInputCount() != inputs || net.getOutputCount() != 1)
    {
        // The text is built before the net is emptied, because it reads the counts from the net.
        const std::string shape = "has " + std::to_string(net.getInputCount()) + " inputs and " +
                                  std::to_string(net.getOutputCount()) + " outputs where " +
                                  std::to_string(inputs) + " inputs and 1 output are needed";
        net = BPN(0, nullptr, nullptr, true);
        return shape;
    }
    return std::string();
}

// The problem goes to the error stream at once and is also kept, since the main log is not open
// yet; updateAfterSenseBody writes it there later.
void GroupWorks::reportNetProblem(const std::string& fileName, const std::string& reason)
{
    const std::string line = "Net file \"" + fileName + "\" not used: it " + reason +
                             "; its net rates every input 0.";
    std::cerr << line << std::endl;
    netProblems.push_back(line);
}

void GroupWorks::updateAfterSenseBody()
{
    // The main log opens only once the server has given the agent its number, after the
    // nets were read.
    if (netProblems.empty())
        return;
    LogStream& mainLog = *logger.mainLog;
    for (const std::string& line : netProblems)
        mainLog << line << std::endl;
    // Cleared so that each problem is logged once, not in each cycle.
    netProblems.clear();
}

double GroupWorks::simulate(BPN& net, const double* in)
{
    // An empty net writes nothing, so this initial value is then the result. After the callers'
    // scaling it becomes (0 - 0.1) * 1.25 = -0.125 for whatever input.
    double out = 0.0;
    net.SimulateNet(in, &out);
    return out;
}

void GroupWorks::logFlags(const char* text) const
{
    *logger.mainLog << text << " " << (blockFlag ? 1 : 0) << " " << (sayFlag ? 1 : 0) << " "
                      << interceptNum << std::endl;
}

// With interceptNum 0 the agent no longer counts as the chosen player, so
// getChangeInterceptNumPermission does not hold back the next choice. lastSrpDribbleTime is left
// as it is.
void GroupWorks::resetByChangePlayMode()
{
    interceptNum = 0;
    blockFlag = false;
    sayFlag = false;
    sayTime = 0;
}

// Keeps the agent from dropping its own claim too early: the choice is locked only while
// interceptNum is its own number. After a say at cycle 100 the lock opens at 103 if the ball was
// seen in this or the last cycle and somebody can kick it, otherwise at 105.
bool GroupWorks::getChangeInterceptNumPermission() const
{
    if (interceptNum != worldModel->getBody().getUniNum())
        return true;
    const unsigned int now = worldModel->getCurTime();
    const long sinceSay = cyclesBetween(now, sayTime);
    // Without the test now >= 2 the unsigned now - 2 would wrap around in the first cycles.
    const bool ballSeenLately = now >= 2 && worldModel->getBall().getSeeTime() > now - 2;
    if (ballSeenLately && sinceSay > 2 && isKickableStatus(worldModel->getBallStatus()))
        return true;
    return sinceSay > 4;
}

// Tries three cases in order: the agent has the ball and claims it; the choice is locked and
// stays; or the race decides. In the last case either the fastest teammate intercepts or, when an
// opponent wins the race clearly enough, the best rated teammate blocks.
void GroupWorks::updateInterceptNum(const Library& library)
{
    const unsigned int now = worldModel->getCurTime();
    // The command belongs to the previous cycle, hence now - 1. getWithoutBallSelection uses the
    // time to keep the agent on the ball for some cycles after such a dribble.
    if (library.lastBodyCycleCommand &&
        library.lastBodyCycleCommand->getCreator() == AT_SRP_DRIBBLE)
        lastSrpDribbleTime = now > 0 ? now - 1 : 0;

    const BallStatus status = worldModel->getBallStatus();
    // The taker of our set play who may not touch the ball again does not claim it.
    const bool ownBall = status == BS_KICKABLE_BODY || status == BS_KICKABLE_BODY_TMM ||
                         status == BS_KICKABLE_BODY_OPP;
    if (ownBall && !worldModel->isSecondTouchBanned())
    {
        *logger.mainLog << "I have the ball now !" << std::endl;
        blockFlag = false;
        // Lets signInterceptNum announce the claim. sayTime is not renewed here, so the lock still
        // counts from the last pass say.
        sayFlag = true;
        interceptNum = worldModel->getBody().getUniNum();
        logFlags("final interceptNum (Bl, Sy, Pn):");
        return;
    }

    if (!getChangeInterceptNumPermission())
    {
        *logger.mainLog << "Changing interceptNum is not permitted." << std::endl;
        logFlags("final interceptNum (Bl, Sy, Pn):");
        return;
    }

    const InterceptCalculate& race = worldModel->getCurInterCalculate();
    const Player* fastest = race.getFastestPlayer();
    const InterceptPlayer* fastestRunner = race.getFastestInterPlayer();
    const InterceptPlayer* tmmRunner = race.getFastestTmmInterPlayer();
    bool blockMode = false;
    if (fastest && fastestRunner && fastest->getTeamId() == TI_OPP)
    {
        // The opponent is first, so the question is whether racing still makes sense. With the
        // opponent at 6 cycles, a teammate at 8 keeps intercepting (8 - 5 = 3 is not above 6),
        // while one at 12 gives up the race and blocking starts (7 > 6). A teammate below 5 cycles
        // also means blocking.
        const long tFast = fastestRunner->getInterTime();
        blockMode = !tmmRunner || tmmRunner->getInterTime() < 5 ||
                    static_cast<long>(tmmRunner->getInterTime()) - 5 > tFast ||
                    status == BS_KICKABLE_OPP;
    }

    if (!blockMode)
    {
        blockFlag = false;
        const Player* tmm = race.getFastestTmmPlayer();
        // 0 stands for nobody and is also what signInterceptNum treats as nothing to say.
        interceptNum = tmm ? tmm->getUniNum() : 0;
        return;
    }

    blockFlag = true;
    // Stays 0 while blockFlag is true when no candidate beats NO_PRIORITY, for example when there
    // is no fastest opponent.
    interceptNum = 0;
    float best = NO_PRIORITY;
    const Player* opponent = race.getFastestOppPlayer();
    auto consider = [&](const Player& candidate) {
        if (!candidate.isValid() || candidate.isGoalie())
            return;
        const float priority = getBlockPriority(library, &candidate, opponent);
        // Strictly greater, so on equal priorities the earlier candidate stays. With an empty
        // priority net the candidates all rate alike and the first accepted one is kept.
        if (priority > best)
        {
            best = priority;
            interceptNum = candidate.getUniNum();
        }
    };
    for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
        consider(worldModel->getFullPlayer(TI_TMM, i));
    for (unsigned int i = 0; i < WorldModel::HALF_PLAYERS_PER_TEAM; ++i)
        consider(worldModel->getHalfPlayer(TI_TMM, i));
}

// Turns the situation into three net inputs: the danger of the opponent's position, how far
// blocking draws the teammate from home, and the way to the opponent. The last two are divided by
// 45, so a home distance of 27 m gives 27 / 1.2 / 45 = 0.5.
float GroupWorks::getBlockPriority(const Library& library, const Player* teammate,
                                   const Player* opponent)
{
    if (!teammate || !opponent)
        return NO_PRIORITY;
    const Point t = teammate->getPos();
    const Point o = opponent->getPos();
    const Point home = library.positioning
                           ? library.positioning->getHomePoint(teammate->getUniNum())
                           : t;
    const Point blockPoint = getBlockPosition(teammate);

    float reach = t.getDistance(o) / 1.2f;
    // The smaller of two distances is used, so when getBlockPosition has only its far-away point
    // to give, the opponent's own position decides.
    const float homeDist = std::min(blockPoint.getDistance(home), o.getDistance(home));
    const float dx = o.x - t.x;
    if (dx < 0)
    {
        // Running back towards our goal costs more the wider the opponent is.
        const float ay = std::fabs(o.y);
        const float f = ay < 5.5f ? 1.3f + 0.3f * ay / 5.5f : 1.6f + 8.4f * ay / 20.0f;
        reach += std::fabs(dx / f);
    }

    const float sensitivity = getDefensiveSensitivity(o);
    const double priorityIn[3] = {sensitivity, homeDist / 1.2 / 45.0, reach / 45.0};
    // Stretches the net's output so that 0.1 becomes 0 and 0.9 becomes 1; values outside that span
    // are not clipped.
    return static_cast<float>((simulate(blockPriorityNet, priorityIn) - 0.1) * 1.25);
}

// Finds where the blocker can cut the opponent's way to goal. It predicts where the opponent gets
// the ball, draws a line from there to a point in the goal mouth, and solves for the first place
// on it that both reach at the same time. Where no such place is found before the goal, the middle
// of the line is taken.
Point GroupWorks::getBlockPosition(const Player* blocker) const
{
    const InterceptCalculate& race = worldModel->getCurInterCalculate();
    const Player* opponent = race.getFastestOppPlayer();
    const InterceptPlayer* runner = race.getFastestOppInterPlayer();
    // A point far off the pitch stands for "no block point"; callers compare distances to it, so
    // it loses against real points without a special case.
    if (!blocker || !opponent || !runner)
        return Point(1000.0f, 1000.0f);

    // An opponent who can already kick starts from where it is, with no time to wait. Otherwise it
    // starts from its interception point, and the blocker gains the cycles until then.
    Point o = opponent->getPos();
    float t = 0.0f;
    if (worldModel->getBallStatus() != BS_KICKABLE_OPP)
    {
        o = runner->getInterPoint();
        t = static_cast<float>(runner->getInterTime());
    }
    const float v = blocker->getSpeedMax();
    // How far the blocker can run before the opponent sets off, at least 1 m.
    const float headStart = std::max(1.0f, t * v);

    // The point of the goal mouth that splits it in the ratio of the distances to the posts.
    const float d1 = o.getDistance(Point(OWN_GOAL_X, -GOAL_POST_Y));
    const float d2 = o.getDistance(Point(OWN_GOAL_X, GOAL_POST_Y));
    // An opponent 10 m from the negative-y post and 30 m from the other gives (10 / 40 - 0.5) *
    // 14.02 = -3.5, which shifts the target towards the nearer post. The posts are apart, so d1 +
    // d2 cannot be 0.
    const Point goal(OWN_GOAL_X, (d1 / (d1 + d2) - 0.5f) * 2 * GOAL_POST_Y);
    const Point start = moveTowards(o, goal, 1.0f);
    const Point p = blocker->getPos();
    const float l = p.getDistance(start);

    Point k = start;
    // A blocker that reaches the start within its head start blocks right there. The speed test
    // keeps the ratio below from dividing by almost zero.
    if (!(l <= headStart || 0.75f * v < 0.01f))
    {
        // The blocker is taken 4/3 times as fast as the opponent, who runs at 0.75 of the
        // blocker's top speed: where along start -> goal can it be first?
        const float ratio = v / (0.75f * v);
        const float d = Vector(p.x - start.x, p.y - start.y).getDirection() -
                        Vector(goal.x - start.x, goal.y - start.y).getDirection();
        // For a meeting point s metres along the line, the blocker's way is headStart + ratio * s.
        // Setting this equal to its distance by the law of cosines and squaring gives a*s*s - b*s
        // + c = 0. With l = 10, headStart = 1 and a right angle, b is 2.67, c is 99 and the usable
        // root is about 9.7 m; the other is negative.
        const float a = 1.0f - ratio * ratio;
        const float b = 2 * ratio * headStart + 2 * l * Degree::cos(d);
        const float c = l * l - headStart * headStart;
        const float disc = b * b - 4 * a * c;
        if (disc < 0)
            k = midpoint(start, goal);
        else
        {
            const float root = std::sqrt(disc);
            const float x1 = (b - root) / (2 * a);
            const float x2 = (b + root) / (2 * a);
            const float goalDist = start.getDistance(goal);
            if (x1 < 0 && x2 < 0)
                k = midpoint(start, goal);
            else
            {
                // Only a positive root lies on the way to goal. Here a is negative and c positive,
                // so the roots have opposite signs and the greater one is taken.
                const float s = (x1 > 0 && x2 > 0) ? std::min(x1, x2) : std::max(x1, x2);
                if (goalDist <= 0.0f)
                    k = start; // the opponent stands on the goal mouth
                else if (s < goalDist + 0.01f)
                    k = Point(start.x + s / goalDist * (goal.x - start.x),
                              start.y + s / goalDist * (goal.y - start.y));
                else
                    k = midpoint(start, goal);
            }
        }
    }
    // Half a metre beyond, on the opponent's line to the block point.
    return moveTowards(k, o, -0.5f);
}

// Starts from interceptNum and blockFlag, then lets the situation override them: a recent dribble,
// a ball the opponent holds, or an opponent arriving near the agent's home point. The post number,
// not the uniform number, decides which zone rules apply. What is still positioning at the end
// becomes offense or defense.
WithoutBallSelection GroupWorks::getWithoutBallSelection(const Library& library) const
{
    LogStream& log = *logger.mainLog;
    const InterceptCalculate& race = worldModel->getCurInterCalculate();
    const Body& body = worldModel->getBody();
    const Ball& ball = worldModel->getBall();
    const BallStatus status = worldModel->getBallStatus();
    const unsigned int own = body.getUniNum();
    const unsigned int post = body.getPostNum();
    const unsigned int now = worldModel->getCurTime();

    const InterceptPlayer* oppRunner = race.getFastestOppInterPlayer();
    const Player* fastestOpp = race.getFastestOppPlayer();
    const Point oppInter = oppRunner ? oppRunner->getInterPoint() : Point(1000.0f, 1000.0f);
    const Point home = library.positioning ? library.positioning->getHomePoint(own)
                                           : Point(body.getPos());
    const Player* nearOpp = worldModel->getNearestOppToPoint(home);
    const Point blockPoint = getBlockPosition(&body);

    bool blockAllowed = true;
    // Blocking is refused if it would leave another opponent free near home. With the block point
    // 10 m from home, such an opponent closer than 14 m keeps the agent there.
    if (nearOpp && nearOpp != fastestOpp &&
        1.4f * blockPoint.getDistance(home) > nearOpp->getDistance(home))
        blockAllowed = false;
    const Player* fastest = race.getFastestPlayer();
    if (fastest && fastest->getTeamId() == TI_TMM)
        blockAllowed = false;

    WithoutBallSelection selection = WOBS_POSITIONING;
    if (!ball.isValid())
        selection = WOBS_LOOKFORBALL;
    else if (interceptNum == own)
        selection = blockFlag ? WOBS_BLOCK : WOBS_INTERCEPT;

    // While the agent's own claim is locked, the overrides below are skipped, so a selection made
    // from a say is not undone in the next cycle.
    if (!getChangeInterceptNumPermission())
    {
        SpecifyOffenseDefense(selection);
        return selection;
    }

    // True for a dribble in the last four cycles, and it replaces whatever was selected so far.
    // The test now >= 5 keeps the unsigned subtraction from wrapping.
    if (now >= 5 && lastSrpDribbleTime > now - 5)
        selection = WOBS_INTERCEPT;
    else if (selection == WOBS_POSITIONING && status == BS_FREE_BALL_BODY)
        selection = WOBS_INTERCEPT;

    const float ballX = ball.getPos().getX();
    const float ballY = ball.getPos().getY();
    // Chasing a ball the opponent controls turns into blocking, but only with the ball in our half
    // or for posts up to 5.
    if (selection == WOBS_INTERCEPT && blockAllowed && (ballX < 0 || post <= 5))
    {
        if (status == BS_KICKABLE_OPP || status == BS_FREE_BALL_OPP)
            selection = WOBS_BLOCK;
        else if (post <= 5 && (status == BS_FREE_BALL_BODY_OPP || status == BS_FREE_BALL_TMM_OPP))
            selection = WOBS_BLOCK;
    }

    if (selection == WOBS_POSITIONING && blockAllowed && fastestOpp && isOpponentStatus(status))
    {
        // Offset from home to the place where the opponent gets the ball; the zone rules below
        // measure how far it intrudes on the agent's area.
        const float dX = oppInter.x - home.x;
        const float dY = oppInter.y - home.y;
        // Also true when the opponent gets the ball behind the agent, however far ahead of home
        // that is.
        const bool near = dX < 6 || body.getPos().getX() > oppInter.x;
        const bool firstGroup = (post >= 1 && post <= 5) ||
                                (post == 8 && ballX < 5 && status != BS_FREE_BALL_BODY_OPP);
        if (firstGroup)
        {
            log << "Plivex2005 : aaaaah : homePoint : " << home << std::endl;
            log << "Plivex2005 Intelligent Section of GrourWorks :" << HYPHENS_35 << std::endl;
            log << "DeltaX : " << dX << std::endl;
            log << "DeltaY : " << dY << std::endl;
            log << HYPHENS_35 << HYPHENS_35 << std::endl;
            const char* text = nullptr;
            switch (post)
            {
            case 2:
                // The limit is one-sided: an opponent further towards negative y is followed at
                // whatever distance, unless player 7 is already chosen. Post 5 mirrors this with
                // player 6.
                if (interceptNum != 7 && dY < 6)
                    text = "Plivex2005 intelligent su..1 ";
                break;
            case 3:
                // The sideways limit is 6 m when the opponent gets the ball in its own half,
                // widens to 10 m in ours, and narrows to 6 m again once the ball is deeper than x
                // = -24. Post 4 does the same but looks at the ball's x.
                if (oppInter.x > 0)
                {
                    if (std::fabs(dY) < 6)
                        text = "Plivex2005 intelligent su..2 ";
                }
                else if (std::fabs(dY) < (ballX < -24 ? 6 : 10))
                    text = "Plivex2005 intelligent su..3 ";
                break;
            case 4:
                if (ballX > 0)
                {
                    if (std::fabs(dY) < 6)
                        text = "Plivex2005 intelligent su..4 ";
                }
                else if (std::fabs(dY) < (ballX < -24 ? 6 : 10))
                    text = "Plivex2005 intelligent su..5 ";
                break;
            case 5:
                if (interceptNum != 6 && dY > -6)
                    text = "Plivex2005 intelligent su..6 ";
                break;
            case 8:
                if (std::fabs(dY) < 10)
                    text = "Plivex2005 intelligent su..7 ";
                break;
            default:
                break; // post 1 only logs
            }
            if (text && near)
            {
                log << text << std::endl;
                selection = WOBS_BLOCK;
            }
        }
        // Posts 6 and 7 block only if none of the rules above applied, and only with the ball more
        // than 4.5 m out on their side.
        if (selection == WOBS_POSITIONING && (post == 6 || post == 7) && dX > -10 &&
            home.x - body.getPos().getX() > -14 && dY > -10)
        {
            if (post == 6 && ballY > 4.5f)
            {
                log << "Plivex2005 intelligent su..7 " << std::endl;
                selection = WOBS_BLOCK;
            }
            else if (post == 7 && ballY < -4.5f)
            {
                log << "Plivex2005 intelligent su..8 " << std::endl;
                selection = WOBS_BLOCK;
            }
        }
    }

    SpecifyOffenseDefense(selection);
    log << "GroupWorks::getWithoutBallSelection > return: " << selection << std::endl;
    return selection;
}

// Splits positioning into offense and defense; lookforball, block and intercept pass through
// unchanged. blockFlag gives the first guess, which the player's number, its x and the race can
// then overturn.
void GroupWorks::SpecifyOffenseDefense(WithoutBallSelection& selection) const
{
    if (selection == WOBS_POSITIONING)
        selection = blockFlag ? WOBS_DEFENSE : WOBS_OFFENSE;

    const Body& body = worldModel->getBody();
    const float x = body.getPos().getX();
    // Shifts the race in favour of attacking up front and of caution at the back. With the
    // opponent at 10 cycles, a teammate at 11 still counts as ahead when x > 30, but when x < -30
    // even 8 is not enough (8 + 2 is not below 10).
    const long margin = x > 30 ? 2 : x < -30 ? -2 : 0;

    const InterceptCalculate& race = worldModel->getCurInterCalculate();
    const Player* fastest = race.getFastestPlayer();
    const InterceptPlayer* fastestRunner = race.getFastestInterPlayer();
    const InterceptPlayer* tmmRunner = race.getFastestTmmInterPlayer();
    bool ahead = true;
    if (fastest && fastestRunner && fastest->getTeamId() == TI_OPP)
    {
        // Cycles are counted unsigned: with the margin 2 a teammate cycle below 2 is
        // never ahead.
        const long tTmm = tmmRunner ? static_cast<long>(tmmRunner->getInterTime()) : 0;
        ahead = tmmRunner && tTmm >= margin &&
                tTmm - margin < static_cast<long>(fastestRunner->getInterTime());
    }

    const unsigned int number = body.getUniNum();
    // The two corrections cannot undo each other: for the players in "678" their conditions
    // exclude one another. At x = 0 the race decides; at x = 10 with the race lost neither applies
    // and the first guess stays.
    if (selection == WOBS_DEFENSE)
    {
        if (Basics::isInPlayers(number, "B9A") ||
            (Basics::isInPlayers(number, "678") && ((x >= -20 && ahead) || x >= 25)))
            selection = WOBS_OFFENSE;
    }
    if (selection == WOBS_OFFENSE)
    {
        if (Basics::isInPlayers(number, "5432") ||
            (Basics::isInPlayers(number, "678") && ((x < 5 && !ahead) || x < -25)))
            selection = WOBS_DEFENSE;
    }
}

// Takes over the number from a pass say and restarts the lock through sayTime. Numbers above the
// team size mean a block: 15 sets interceptNum 4 with blockFlag true. 0 clears the choice.
void GroupWorks::setInterceptNumByPassSay(unsigned int n)
{
    if (n > MAX_SAID_INTERCEPT_NUM)
        return; // names no teammate
    sayFlag = true;
    sayTime = worldModel->getCurTime();
    blockFlag = n > WorldModel::TEAM_SIZE;
    interceptNum = blockFlag ? n - WorldModel::TEAM_SIZE : n;
    logFlags("setting interceptNum (Bl, Sy, Pn):");
}

// The reverse of setInterceptNumByPassSay: player 4 blocking is said as 15. interceptPlayerNum is
// filled in even when nothing is to be said.
void GroupWorks::signInterceptNum(SayDecisionForm& form) const
{
    if (interceptNum == 0 || interceptNum > WorldModel::TEAM_SIZE)
    {
        form.interceptNumToSay = 0;
        form.interceptPlayerNum = 0;
        return;
    }
    form.interceptPlayerNum = interceptNum;
    // The range test above keeps the index interceptNum - 1 valid. The agent needs no deviation
    // test for itself; another player must be located well enough, or the number is not passed on.
    const bool playerKnown =
        interceptNum == worldModel->getBody().getUniNum() ||
        worldModel->getFullPlayer(TI_TMM, interceptNum - 1).getPosDeviation() < 2;
    if (playerKnown && worldModel->getBall().getPosDeviation() < 2 && sayFlag)
        form.interceptNumToSay = blockFlag ? interceptNum + WorldModel::TEAM_SIZE : interceptNum;
    else
        form.interceptNumToSay = 0;
}

// Decides whether to believe a teammate's choice. A message from the currently chosen player, or
// with the agent itself as sender, is adopted as it is, even 0. From others a number is taken if
// it names the agent, if the named player is poorly located, or if it is better located than the
// current choice; their block numbers 12..22 are ignored. sayTime stays unchanged.
void GroupWorks::changeInterceptNumByHear(unsigned int sender, unsigned int suggested)
{
    if (!getChangeInterceptNumPermission())
    {
        *logger.mainLog << "Changing interceptNum is not permitted." << std::endl;
        return;
    }
    *logger.mainLog << "suggested interceptNum: " << suggested << std::endl;
    if (suggested > MAX_SAID_INTERCEPT_NUM)
        return; // names no teammate
    const unsigned int own = worldModel->getBody().getUniNum();
    auto deviation = [this](unsigned int number) {
        return worldModel->getFullPlayer(TI_TMM, number - 1).getPosDeviation();
    };
    bool adopt = sender == interceptNum || sender == own;
    if (!adopt && suggested != 0)
    {
        if (suggested == own)
            adopt = true;
        else if (suggested <= WorldModel::TEAM_SIZE)
            adopt = deviation(suggested) > 2 ||
                    (interceptNum >= 1 && interceptNum <= WorldModel::TEAM_SIZE &&
                     deviation(interceptNum) > deviation(suggested));
    }
    if (!adopt)
        return;
    sayFlag = true;
    blockFlag = suggested > WorldModel::TEAM_SIZE;
    interceptNum = blockFlag ? suggested - WorldModel::TEAM_SIZE : suggested;
    logFlags("setting interceptNum (Bl, Sy, Pn):");
}

// Scales the point by half the pitch length and width. The absolute y makes both wings rate the
// same: (-52.5, -34) and (-52.5, 34) both give (-1, 1).
float GroupWorks::getDefensiveSensitivity(const Point& point)
{
    const double in[2] = {point.x / 52.5, std::fabs(point.y) / 34.0};
    return static_cast<float>((simulate(sensitivityNet, in) - 0.1) * 1.25);
}

// Starts at 100 and loses one per metre of distance and 0.15 per degree between the directions to
// the point from our goal and from the player. A player 10 m away and 40 degrees off gets 100 - 10
// - 6 = 84.
float GroupWorks::getBlockWeight(const Point& point, const Player& player) const
{
    const float fromGoal = Vector(point.x - OWN_GOAL_X, point.y).getDirection();
    const Point pos = player.getPos();
    const float fromPlayer = Vector(point.x - pos.x, point.y - pos.y).getDirection();
    return 100.0f - player.getDistance(point) -
           0.15f * std::fabs(Degree::normalizeAngle(fromGoal - fromPlayer));
}

std::ostream& operator<<(std::ostream& out, WithoutBallSelection const& selection)
{
    switch (selection)
    {
    case WOBS_LOOKFORBALL:
        return out << "WOBS_LOOKFORBALL";
    case WOBS_BLOCK:
        return out << "WOBS_BLOCK";
    case WOBS_INTERCEPT:
        return out << "WOBS_INTERCEPT";
    case WOBS_POSITIONING:
        return out << "WOBS_POSITIONING";
    case WOBS_OFFENSE:
        return out << "WOBS_OFFENSE";
    case WOBS_DEFENSE:
        return out << "WOBS_DEFENSE";
    }
    // Reached only by a value outside the enumerators. No return follows, so fatalError must not
    // come back.
    fatalError("0", "GroupWorks", __PRETTY_FUNCTION__);
}
