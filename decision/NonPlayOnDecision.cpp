#include "decision/NonPlayOnDecision.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "decision/Form.h"
#include "decision/Library.h"
#include "protocol/MoveCommand.h"
#include "skills/DashNormalGotoPoint.h"
#include "skills/TurnToPoint.h"
#include "withball/Clear.h"
#include "withball/Pass.h"
#include "withoutball/GoalieCatch.h"
#include "withoutball/GoaliePositioning.h"
#include "withoutball/Positioning.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/WorldModel.h"

namespace
{
// Our penalty area as the server draws it (16.5 m deep, 40.32 m wide), program's frame.
bool inOurPenaltyArea(const Point& p)
{
    return p.x <= -36.0f && std::fabs(p.y) <= 20.16f;
}

// Where each uniform number stands at kick-off (own goal at x = -52.5).
const Point KICK_OFF_PLACES[11] = {
    {-44.0f, 0.0f},   {-16.0f, -11.0f}, {-16.0f, -2.5f}, {-16.0f, 2.5f},
    {-16.0f, 11.0f},  {-5.0f, 9.0f},    {-5.0f, -9.0f},  {-10.0f, -0.5f},
    {-1.0f, 0.01f},   {-6.0f, -25.5f},  {-6.0f, 25.5f}};

bool createdBy(const Command* command, ActionType creator)
{
    return command && command->getCreator() == creator;
}

// Decisions a player near the ball looks around before it may kick.
constexpr int LOOK_AROUND_DECISIONS = 139;
// After a catch the goalkeeper turns where it caught the ball, then moves to its kicking
// place and waits there.
constexpr int GOALIE_TURN_DECISIONS = 162;
constexpr int GOALIE_MOVE_DECISIONS = 8;
// Cycles kept free before the server drops the ball, for cycles the agent misses.
constexpr int DROP_MARGIN = 20;
// Cycles a kicker within a metre of the ball needs after looking around: to step within
// half a metre and kick.
constexpr int KICKER_TAIL = 5;
// Decisions the goalkeeper's kick-out needs besides its turns and its move: the first turn
// and the kick.
constexpr int GOALIE_TAIL = 2;
// Cycles a field player nearest the ball is given to reach it and kick when the designated
// kicker may not come.
constexpr int BACKUP_RUN = 60;
// Our field players' uniform numbers (the goalkeeper wears 1).
constexpr const char* FIELD_PLAYERS = "23456789AB";

} // namespace

NonPlayOnDecision::NonPlayOnDecision(const WorldModel* worldModel)
    : worldModel(worldModel),
      goaliePositioning(std::make_unique<GoaliePositioning>(worldModel)),
      goalieCatch(std::make_unique<GoalieCatch>(worldModel)),
      pass(std::make_unique<Pass>(worldModel)),
      clear(std::make_unique<Clear>(worldModel))
{
}

NonPlayOnDecision::~NonPlayOnDecision() = default;

unsigned int NonPlayOnDecision::designatedKicker(const Point& ball)
{
    if (ball.x <= -36 && std::fabs(ball.y) <= 15)
        return 1;
    if (ball.x > 0)
        return ball.y >= 0 ? 6 : 7;
    if (ball.y >= 21)
        return 5;
    if (ball.y >= 0)
        return 4;
    if (ball.y >= -21)
        return 3;
    return 2;
}

NonPlayOnDecision::SetPlayLimits NonPlayOnDecision::setPlayLimits(unsigned int dropBallTime)
{
    SetPlayLimits limits{LOOK_AROUND_DECISIONS, GOALIE_TURN_DECISIONS,
                         GOALIE_TURN_DECISIONS + GOALIE_MOVE_DECISIONS, INT_MAX};
    if (dropBallTime == 0)
        return limits;
    // The server drops the ball when a set play waits `dropBallTime` cycles: every wait ends
    // early enough that the kick comes DROP_MARGIN cycles before that. A wait is cut only as
    // far as the drop asks; the goalkeeper keeps its move and turns less. Counts are
    // decisions, at least one a cycle, so a decision count never lags the cycles by more than
    // the cycles the agent misses.
    const int kickBy = static_cast<int>(std::min(dropBallTime, 100000u)) - DROP_MARGIN;
    limits.lookAround = std::min(limits.lookAround, kickBy - KICKER_TAIL);
    limits.goalieMoves = std::min(limits.goalieMoves, kickBy - GOALIE_TAIL);
    limits.goalieTurns = std::min(limits.goalieTurns, std::max(0, limits.goalieMoves - GOALIE_MOVE_DECISIONS));
    limits.backupAfter = std::max(0, kickBy - BACKUP_RUN);
    return limits;
}

bool NonPlayOnDecision::isBackupKicker(int setPlayCycles, const SetPlayLimits& limits) const
{
    // The designated kicker may not reach the ball before the drop (far away, short of
    // stamina) or may not know it is meant (two players see the ball on either side of a
    // boundary of the kicker table). Late enough in a set play the server drops, the field
    // player nearest the ball in its own view goes too; a goalkeeper nearer the ball does
    // not take that place.
    if (setPlayCycles < limits.backupAfter || worldModel->getBody().isGoalie())
        return false;
    const Player* nearest =
        worldModel->getNearestTmmToPointFromList(worldModel->getBall().getPos(), FIELD_PLAYERS, "");
    return nearest != nullptr && nearest->isBody();
}

Point NonPlayOnDecision::aheadOfAgent() const
{
    const Vector& pos = worldModel->getBody().getPos();
    return Point(pos.getX() + 1, pos.getY());
}

void NonPlayOnDecision::turnTo(ActionType creator, const Point& point)
{
    command.reset(TurnToPoint(creator, point, worldModel->getBody(), 0).getCommand());
}

void NonPlayOnDecision::passOrClear(Form& form, const Library& library, bool goalKick)
{
    // The server keeps our goal kick going until the ball has left our penalty area, and
    // till then our players only take their places: a pass met inside the area rolls on
    // to whoever waits at its edge, so the ball is cleared instead.
    const bool worth = pass->getValue(library) >= 0;
    if (worth && !(goalKick && inOurPenaltyArea(pass->getKickedPoint().interceptPoint)))
    {
        pass->execute(form, library);
        command = pass->getCommand();
        return;
    }
    clearBall(form, library);
}

void NonPlayOnDecision::clearBall(Form& form, const Library& library)
{
    clear->getValue(library);
    clear->execute(form, library);
    command = clear->getCommand();
}

void NonPlayOnDecision::position(Form& form, const Library& library, bool asFieldPlayer)
{
    const Body& body = worldModel->getBody();
    if (asFieldPlayer || !body.isGoalie())
    {
        const Positioning& positioning = *library.positioning;
        command = positioning.getPositioningCommand(positioning.getHomePoint(body.getUniNum()));
        return;
    }
    goaliePositioning->getValue(library);
    goaliePositioning->execute(form, library);
    command = goaliePositioning->getCommand();
    if (!command)
        turnTo(AT_NONE, Point(50, worldModel->getBall().getPos().getY()));
}

void NonPlayOnDecision::takePlace(Form& form, const Library& library)
{
    command.reset();
    // A catch is no kick: the server's rule for the set play's taker is about kicks.
    if (worldModel->getBody().isGoalie() && goalieCatch->getValue(library) >= AD_TAKE_AT_ONCE)
    {
        goalieCatch->execute(form, library);
        command = goalieCatch->getCommand();
        return;
    }
    position(form, library, false);
}

void NonPlayOnDecision::decide(Form& form, Library& library)
{
    command.reset();
    const int cycle = static_cast<int>(worldModel->getCurCycle());
    if (lastDecideCycle < cycle - 2)
        setPlayCount = 1;
    else
        ++setPlayCount;
    lastDecideCycle = cycle;

    // The waits are cut, and a backup kicker sent, only where the server drops the ball.
    const SetPlayLimits limits =
        setPlayLimits(worldModel->isSetPlayDropped() ? worldModel->getDropBallTime() : 0);
    // The counts are decisions; where a count falls behind the set play's own cycles
    // (cycles the agent missed, or a gap that restarted it), it counts the cycles instead,
    // so that the server's drop never comes first.
    const int setPlayCycles = static_cast<int>(std::min(worldModel->getDroppedSetPlayCycles(), 100000u));
    const Body& body = worldModel->getBody();
    const Ball& ball = worldModel->getBall();
    const Vector& ballPos = ball.getPos();
    const bool goalie = body.isGoalie();
    const Command* last = library.lastBodyCycleCommand;
    const bool afterCatch = createdBy(last, AT_GOALIE_CATCH);
    const bool goalieMoving = createdBy(last, AT_GOALIE_MOVE);

    // Near the ball, look around before the set play is taken.
    if (std::max(setPlayCount, setPlayCycles) <= limits.lookAround && ball.getAbsVec().getMagnitude() <= 1.0f
        && !afterCatch && !goalieMoving)
    {
        if (cycle % 2 == 0)
            turnTo(AT_NONE, goalie ? aheadOfAgent() : Point(50, 0));
        else if (std::fabs(ballPos.getY()) > 20 && ballPos.getX() > 20)
            turnTo(AT_NONE, Point(body.getPos().getX(), 0));
        else
            turnTo(AT_NONE, aheadOfAgent());
        return;
    }

    const PlayMode playMode = worldModel->getPlayMode();
    if (playMode == BEFORE_KICK_OFF || playMode == KICK_OFF || playMode == KICK_OFF_OPP
        || playMode == GOAL || playMode == GOAL_OPP)
    {
        const unsigned number = body.getUniNum();
        if (number >= 1 && number <= 11)
            command = std::make_unique<MoveCommand>(AT_NONE, KICK_OFF_PLACES[number - 1]);
        return;
    }

    if (goalie && worldModel->isBallKickable() && (afterCatch || goalieMoving))
    {
        if (afterCatch)
        {
            // The keeper holds the ball where it caught it, in its goal, until it moves to its
            // kicking place: should play restart before its kick, the goal is not empty.
            goalieHoldCount = 0;
            kickPlaceMoveMade = false;
            turnTo(AT_GOALIE_MOVE, aheadOfAgent());
        }
        else if (std::max(++goalieHoldCount, setPlayCycles) <= limits.goalieTurns)
            turnTo(AT_GOALIE_MOVE, aheadOfAgent());
        else if (std::max(goalieHoldCount, setPlayCycles) <= limits.goalieMoves)
        {
            // The server lets a goalkeeper move twice with the caught ball ("goalie_max_moves"
            // 2) and answers every further move with an error: one move to the kicking place,
            // then it waits turned ahead.
            if (!kickPlaceMoveMade)
                command = std::make_unique<MoveCommand>(AT_GOALIE_MOVE, Point(-42, -18));
            else
                turnTo(AT_GOALIE_MOVE, aheadOfAgent());
            kickPlaceMoveMade = true;
        }
        else
            passOrClear(form, library);
        return;
    }

    switch (playMode)
    {
    // Offside, free-kick fault and back pass are our faults: the opponents kick, and our
    // players take their places (the default below) instead of running to the ball.
    case FREE_KICK:
    case KICK_IN:
    case CORNER_KICK:
        if (ball.getAbsVec().getMagnitude() <= 0.5f)
            passOrClear(form, library);
        else if (body.getUniNum() == designatedKicker(ballPos) || isBackupKicker(setPlayCycles, limits))
            command.reset(DashNormalGotoPoint(AT_NONE, ballPos, 0.3f, body, 50, 98).getCommand());
        else
            position(form, library, false);
        return;
    case CATCH_FAULT:
        if (afterCatch)
        {
            goalieHoldCount = 0;
            command = std::make_unique<MoveCommand>(AT_GOALIE_MOVE, Point(-40, -5));
        }
        else if (++goalieHoldCount <= 170)
            turnTo(AT_NONE, aheadOfAgent());
        else if ((body.getPos() - Vector(-42, -17)).getMagnitude() < 2)
            clearBall(form, library);
        else
            command = std::make_unique<MoveCommand>(AT_GOALIE_MOVE, Point(-42, -18));
        return;
    case GOAL_KICK:
    {
        const unsigned kicker = ballPos.getY() > 0 ? 4 : 3;
        if (body.getUniNum() != kicker && !isBackupKicker(setPlayCycles, limits))
            position(form, library, true);
        else if (ball.getAbsVec().getMagnitude() > 0.5f)
            command.reset(DashNormalGotoPoint(AT_NONE, ballPos, 0.3f, body, 98).getCommand());
        else
            passOrClear(form, library, true);
        return;
    }
    default:
        position(form, library, false);
        return;
    }
}
