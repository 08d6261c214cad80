/*
 * Plays a race for the ball cycle by cycle and lists, in order, the runners who reach it.
 * startSession() sets the handicaps, then updateByWorldModel() loads the ball and the players, or
 * addPlayer() adds them singly, and run() plays the race. Runners sit in slots of interPlayers;
 * checkedList holds the catchers' slots in the order they got there, and the queries after the run
 * read both. A result is therefore either a slot or a rank in checkedList, and the two must not be
 * mixed.
 */
#include "worldmodel/InterceptCalculate.h"

#include <cmath>
#include <cstdlib>

#include "foundation/Assert.h"
#include "foundation/Degree.h"
#include "foundation/Logger.h"
#include "worldmodel/Body.h"
#include "worldmodel/WorldModel.h"

namespace
{
// The run ends when nobody runs and the ball has almost stopped (metres per cycle).
constexpr float OWNERLESS_BALL_SPEED = 0.05f;
// The run ends when the ball lies farther than this outside the field (metres).
constexpr float BALL_OUT_DISTANCE = 4.0f;
// Players of the world model's tables that take part in its race.
constexpr unsigned int FULL_PLAYERS = 11;
constexpr unsigned int HALF_PLAYERS = 20;
} // namespace

// kickCycles must be stored before initTeamsProps(), which picks the handicaps by it. The ball and
// blockedBallVel stay as they were and have to be set separately.
void InterceptCalculate::startSession(unsigned int kicks, const Player* kicker,
                                      const Player* blocked)
{
    logging = false;
    playersNum = 0;
    kickCycles = kicks;
    kickPlayer = kicker;
    blockedPlayer = blocked;
    shareCycles = 2;
    initTeamsProps();
}

void InterceptCalculate::initTeamsProps()
{
    // For a ball about to be kicked, teammates are handicapped and slow to react, and
    // opponents get a larger head start: a kick must be safe, not hopeful.
    const bool kicked = kickCycles >= 1;
    kickerSeeBallDelay = 0;
    // The rates turn a player's position deviation into a head start. With a deviation of 2 m
    // before a kick, a teammate gets 2 * -0.75 = -1.5 m and an opponent 2 * 0.5 = 1 m.
    tmmPosDevRate = kicked ? -0.75f : -0.3f;
    tmmSlowDashPower = kicked ? 0.0f : 30.0f;
    tmmFastDashPower = 100.0f;
    tmmDirectDashPower = kicked ? 0.0f : 30.0f;
    tmmGoalieDirectDashPower = kicked ? 0.0f : 30.0f;
    tmmSeeBallDelay = kicked ? 2 : 0;
    tmmGoalieSeeBallDelay = 0;
    oppPosDevRate = kicked ? 0.5f : 0.3f;
    oppSlowDashPower = kicked ? 45.0f : 50.0f;
    oppFastDashPower = 100.0f;
    oppDirectDashPower = kicked ? 60.0f : 90.0f;
    oppGoalieDirectDashPower = 100.0f;
    oppSeeBallDelay = 0;
    oppGoalieSeeBallDelay = 0;
}

// Sets up the next free slot with the handicaps of the player's role. The current virtualBall goes
// into that setup, so the ball has to be in place first. A full table refuses the player and keeps
// the slots already filled.
bool InterceptCalculate::addPlayer(const Player& player, bool isKicker, bool isBlocked,
                                   bool goalieCatchOnlyInArea)
{
    if (playersNum >= MAX_PLAYERS)
    {
        *logger.mainLog << "InterceptCalculate: no room for player "
                          << static_cast<int>(player.getTeamId()) << " " << player.getUniNum()
                          << ", refused" << std::endl;
        return false;
    }
    InterceptPlayer& runner = interPlayers[playersNum];
    runner.setLogging(logging);
    runner.setExtraCatched(false);
    // Tested before the team, so a kicker of either team, or of an unknown one, gets no deviation
    // bonus and runs with his own maximum power.
    if (isKicker)
    {
        runner.init(player, virtualBall, true, kickCycles, kickerSeeBallDelay, 0.0f,
                    player.getMaxPower(), 0.0f, 0.0f, false, goalieCatchOnlyInArea);
    }
    else if (player.getTeamId() == TI_TMM)
    {
        const bool goalie = player.isGoalie();
        runner.init(player, virtualBall, false, kickCycles,
                    goalie ? tmmGoalieSeeBallDelay : tmmSeeBallDelay, tmmSlowDashPower,
                    tmmFastDashPower, goalie ? tmmGoalieDirectDashPower : tmmDirectDashPower,
                    player.getPosDeviation() * tmmPosDevRate, isBlocked, goalieCatchOnlyInArea);
    }
    else if (player.getTeamId() == TI_OPP)
    {
        const bool goalie = player.isGoalie();
        runner.init(player, virtualBall, false, kickCycles,
                    goalie ? oppGoalieSeeBallDelay : oppSeeBallDelay, oppSlowDashPower,
                    oppFastDashPower, goalie ? oppGoalieDirectDashPower : oppDirectDashPower,
                    player.getPosDeviation() * oppPosDevRate, isBlocked, goalieCatchOnlyInArea);
    }
    else
    {
        // A player of unknown team can only run as the kicker.
        fatalError("0", "InterceptCalculate", "InterceptCalculate::addPlayer");
    }
    ++playersNum;
    return true;
}

// Appends to the slots already filled, the agent first. Runners who reach the ball in the same
// cycle are listed by slot, so the order of adding decides ties.
void InterceptCalculate::updateByWorldModel(const WorldModel* worldModel, bool skipBody,
                                            bool skipTeammates, bool skipOpponents)
{
    virtualBall = worldModel->getBall();
    const Body& body = worldModel->getBody();
    // Kicker and blocked player are recognised by address: startSession() must have been given
    // pointers to these very objects, since a copy would run as an ordinary player. The result of
    // addPlayer() is dropped, so players beyond the table's size are simply left out.
    auto add = [this](const Player& player) {
        addPlayer(player, &player == kickPlayer, &player == blockedPlayer, true);
    };
    if (!skipBody)
        add(body);
    for (unsigned int i = 0; i < FULL_PLAYERS; ++i)
    {
        const Player& teammate = worldModel->getFullPlayer(TI_TMM, i);
        // Without the isBody() test the agent could run twice, or run in spite of skipBody.
        if (!skipTeammates && teammate.isValid() && !teammate.isBody())
            add(teammate);
        const Player& opponent = worldModel->getFullPlayer(TI_OPP, i);
        if (!skipOpponents && opponent.isValid())
            add(opponent);
    }
    for (unsigned int i = 0; i < HALF_PLAYERS; ++i)
    {
        const Player& teammate = worldModel->getHalfPlayer(TI_TMM, i);
        if (!skipTeammates && teammate.isValid())
            add(teammate);
        const Player& opponent = worldModel->getHalfPlayer(TI_OPP, i);
        if (!skipOpponents && opponent.isValid())
            add(opponent);
    }
}

// Clears the results of an earlier run but not the ball. run() leaves virtualBall where the race
// ended, so a second run goes on from there unless the ball is set again.
void InterceptCalculate::getReadyToRun()
{
    playMode = PLAY_ON;
    checkedPlayersNum = 0;
    fastestPlayerNum = NONE;
    fastestTmmPlayerNum = NONE;
    fastestOppPlayerNum = NONE;
    fastestCheckedPlayerNum = NONE;
    fastestTmmCheckedPlayerNum = NONE;
    fastestOppCheckedPlayerNum = NONE;
    for (unsigned int i = 0; i < playersNum; ++i)
        interPlayers[i].getReadyToRun();
}

void InterceptCalculate::simulateVirtualBall()
{
    // The move uses the velocity before decay: at 2 m per cycle and decay 0.9 the ball goes 2 m,
    // then 1.8 m. run() repeats this order, so both must change together.
    virtualBall.setPos() += virtualBall.getVel();
    virtualBall.setVel() *= virtualBall.getDecay();
}

void InterceptCalculate::setBlockedBall()
{
    virtualBall.setVel() = blockedBallVel;
    // With decay 1 the ball keeps its new velocity instead of slowing down.
    virtualBall.setDecay(1.0f);
}

// Lists a catcher and, for the first one, opens the period in which others may still join. Returns
// true when the race must end at once: the list is full or a goalie has the ball. Stopping on a
// full list is what keeps the next write inside checkedList.
bool InterceptCalculate::appendCatcher(unsigned int slot, bool& shareOn, unsigned int& shareTimer)
{
    checkedList[checkedPlayersNum++] = slot;
    if (!shareOn)
    {
        shareOn = true;
        shareTimer = 0;
    }
    const Player* player = interPlayers[slot].getPlayer();
    return checkedPlayersNum == MAX_CHECKED || (player != nullptr && player->isGoalie());
}

// In each cycle the runners move, then the ball, and only then are catches tested, so both are
// compared at the same moment.
void InterceptCalculate::run()
{
    if (logging)
        *logger.mainLog << "Running Intercepts." << std::endl;
    unsigned int countdown = kickCycles;
    getReadyToRun();
    bool shareOn = false;
    unsigned int shareTimer = 0;
    bool finished = false;

    // The ball moves in plain numbers during the run and is written back at its end; the
    // arithmetic is the one of simulateVirtualBall and setBlockedBall.
    float ballX = virtualBall.getPos().getX();
    float ballY = virtualBall.getPos().getY();
    float velX = virtualBall.getVel().getX();
    float velY = virtualBall.getVel().getY();
    float decay = virtualBall.getDecay();
    bool blockedBall = false;
    auto redirect = [&]() {
        velX = blockedBallVel.getX();
        velY = blockedBallVel.getY();
        decay = 1.0f;
        blockedBall = true;
    };

    // This is cycle 0: a ball already in play may be within someone's reach before anything moves.
    // While a kick is still to come the test is skipped.
    if (kickCycles == 0 && playersNum > 0)
    {
        const Point ball(ballX, ballY);
        for (unsigned int i = 0; i < playersNum && !finished; ++i)
        {
            InterceptPlayer& runner = interPlayers[i];
            if (!runner.isBallKickable(ball))
                continue;
            runner.finalizeIntercept(ball, 0);
            if (runner.isBlocked())
            {
                redirect();
                continue;
            }
            finished = appendCatcher(i, shareOn, shareTimer);
        }
    }

    LogStream* log = logging ? &*logger.mainLog : nullptr;
    for (unsigned int cycle = 1; !finished; ++cycle)
    {
        if (shareOn)
            ++shareTimer;
        if (log != nullptr)
        {
            *log << "Time: " << cycle << " - " << "FinishTime: " << (shareOn ? shareTimer : NONE)
                 << " ---------------------" << std::endl;
            *log << "Simulating objects..." << std::endl;
        }
        for (unsigned int i = 0; i < playersNum; ++i)
            if (!interPlayers[i].isCatchBall())
                interPlayers[i].simulate();

        // A kicked ball starts to move in cycle kickCycles.
        bool moves = true;
        // With kickCycles 3 the ball rests in cycles 1 and 2 and first moves in cycle 3; with 0 or
        // 1 it moves from cycle 1 on.
        if (countdown > 0)
        {
            --countdown;
            moves = countdown == 0;
        }
        if (moves)
        {
            ballX += velX;
            ballY += velY;
            velX *= decay;
            velY *= decay;
        }
        const Point ball(ballX, ballY);
        if (log != nullptr)
        {
            *log << "Ball:" << " Pos" << ball << " Vel" << Point(velX, velY) << std::endl;
            *log << "Checking for catches..." << std::endl;
        }

        for (unsigned int i = 0; i < playersNum; ++i)
        {
            InterceptPlayer& runner = interPlayers[i];
            // A runner who has the ball is no longer moved and cannot be listed again; he is only
            // tested for an extra catch until one is recorded.
            if (runner.isCatchBall())
            {
                if (!runner.isExtraCatched())
                    runner.checkForExtraCatch(ball);
                continue;
            }
            if (!runner.checkCatchBall(ball))
                continue;
            runner.finalizeIntercept(ball, cycle);
            // A blocked runner turns the ball but never enters checkedList. Only the velocity
            // changes, so later slots are still tested at this cycle's ball position and the new
            // course shows from the next cycle.
            if (runner.isBlocked())
            {
                redirect();
                continue;
            }
            // Slots after this one are not tested in the final cycle, even if they would reach the
            // ball too.
            if (appendCatcher(i, shareOn, shareTimer))
            {
                finished = true;
                break;
            }
        }
        if (finished)
            break;

        // With shareCycles 2 and a first catch in cycle 10, the timer is 1 in cycle 11 and 2 in
        // cycle 12, so catches up to and including cycle 12 are listed.
        if (shareOn && shareTimer >= shareCycles)
        {
            if (log != nullptr)
                *log << "*** Finish : finishTimer overflow ***" << std::endl;
            break;
        }
        // Bounds the loop when no other end condition is met.
        if (cycle >= MAX_CYCLE)
        {
            if (log != nullptr)
                *log << "*** Finish : interceptCycles overflow ***" << std::endl;
            break;
        }
        if (playersNum == 0 && std::hypot(static_cast<double>(velX), static_cast<double>(velY)) <
                                   static_cast<double>(OWNERLESS_BALL_SPEED))
        {
            if (log != nullptr)
                *log << "*** Finish : Ownerless ball in the field ***" << std::endl;
            break;
        }
        // Tested last, so a race that ends for another reason in the same cycle keeps PLAY_ON
        // although the ball is out.
        if (WorldModel::getOutDistance(ball) > BALL_OUT_DISTANCE)
        {
            if (log != nullptr)
                *log << "*** Finish : The ball goes out ***" << std::endl;
            // A ball that left the field is marked with play mode 5 for the readers.
            playMode = KICK_OFF_OPP;
            break;
        }
    }

    // The velocity written back already includes the decay of the last move. The decay itself
    // changes only if a blocked runner turned the ball.
    virtualBall.setPos().setAsCartesian(ballX, ballY);
    virtualBall.setVel().setAsCartesian(velX, velY);
    if (blockedBall)
        virtualBall.setDecay(1.0f);
    finalizeIntercepts();
}

void InterceptCalculate::finalizeIntercepts()
{
    if (checkedPlayersNum == 0)
        return;
    // checkedList is in order of arrival, so its first entry is the fastest and the first hit per
    // team is that team's fastest. For slots {7, 2}, an opponent and then a teammate, the
    // teammate's slot is 2 and his rank 1. With no catcher all results stay NONE.
    fastestPlayerNum = checkedList[0];
    fastestCheckedPlayerNum = 0;
    for (unsigned int k = 0; k < checkedPlayersNum; ++k)
    {
        const Player* player = interPlayers[checkedList[k]].getPlayer();
        if (player == nullptr)
            continue;
        if (player->getTeamId() == TI_TMM && fastestTmmPlayerNum == NONE)
        {
            fastestTmmPlayerNum = checkedList[k];
            fastestTmmCheckedPlayerNum = k;
        }
        else if (player->getTeamId() == TI_OPP && fastestOppPlayerNum == NONE)
        {
            fastestOppPlayerNum = checkedList[k];
            fastestOppCheckedPlayerNum = k;
        }
    }
}

unsigned int InterceptCalculate::getTmmCheckedPlayersNum() const
{
    unsigned int count = 0;
    for (unsigned int k = 0; k < checkedPlayersNum; ++k)
    {
        const Player* player = interPlayers[checkedList[k]].getPlayer();
        if (player != nullptr && player->getTeamId() == TI_TMM)
            ++count;
    }
    return count;
}

unsigned int InterceptCalculate::getOppCheckedPlayersNum() const
{
    unsigned int count = 0;
    for (unsigned int k = 0; k < checkedPlayersNum; ++k)
        if (isOpponentRunner(checkedList[k]))
            ++count;
    return count;
}

// Gives the player's rank among the catchers, 0 for the first, or NONE. Model, team and number are
// compared instead of addresses, so a copy of the player is found as well.
unsigned int InterceptCalculate::getCheckedListNum(const Player& player) const
{
    for (unsigned int k = 0; k < checkedPlayersNum; ++k)
    {
        const Player* catcher = interPlayers[checkedList[k]].getPlayer();
        if (catcher != nullptr && catcher->getModel() == player.getModel() &&
            catcher->getTeamId() == player.getTeamId() &&
            catcher->getUniNum() == player.getUniNum())
            return k;
    }
    return NONE;
}

bool InterceptCalculate::isFastestPlayer(const Player& player) const
{
    return checkedPlayersNum > 0 && getCheckedListNum(player) == 0;
}

bool InterceptCalculate::isOpponentRunner(unsigned int slot) const
{
    const Player* player = interPlayers[slot].getPlayer();
    return player != nullptr && player->getTeamId() == TI_OPP;
}

// Tells how closely opponents threaten the point where the fastest runner gets the ball. Both
// results are NONE without a catcher or without opponents in the race, and 0 when an opponent is
// among the catchers.
void InterceptCalculate::getNearestOppDistDirToFastest(float& dist, float& dir) const
{
    dist = static_cast<float>(NONE);
    dir = static_cast<float>(NONE);
    if (!existFastestPlayer())
        return;
    if (existFastestOppPlayer())
    {
        dist = 0.0f;
        dir = 0.0f;
        return;
    }
    const Point& target = interPlayers[fastestPlayerNum].getInterPoint();
    bool found = false;
    for (unsigned int i = 0; i < playersNum; ++i)
    {
        if (!isOpponentRunner(i))
            continue;
        const InterceptPlayer& runner = interPlayers[i];
        const Vector& pos = runner.getPlayerCopy().getPos();
        // How far it stays from the point after running until the end of the run.
        const float rating = pos.asPoint().getDistance(target) - runner.getDashDist();
        // An opponent 12 m away with a dash distance of 9 m rates 3; one who could run past the
        // point rates below zero. The flag lets the first opponent replace the NONE placeholder
        // whatever his rating.
        if (!found || rating < dist)
        {
            found = true;
            dist = rating;
            // Points from the interception point towards the opponent, not the other way round.
            dir = Degree::arcTan2(pos.getY() - target.y, pos.getX() - target.x);
        }
    }
}

unsigned int InterceptCalculate::getOppPlayersBeforeLine(float x) const
{
    unsigned int count = 0;
    for (unsigned int i = 0; i < playersNum; ++i)
        if (isOpponentRunner(i) && interPlayers[i].getPlayerCopy().getPos().getX() <= x)
            ++count;
    return count;
}

unsigned int InterceptCalculate::getOppPlayersBetweenLines(float x1, float x2) const
{
    const unsigned int before1 = getOppPlayersBeforeLine(x1);
    const unsigned int before2 = getOppPlayersBeforeLine(x2);
    return before1 > before2 ? before1 - before2 : before2 - before1;
}

// Depends on the main log being open, not on the session's logging flag. Each row holds rank,
// team, number and interception time.
void InterceptCalculate::logCheckedPlayers() const
{
    LogStream& log = *logger.mainLog;
    if (!log.isOutValid())
        return;
    log << "InterceptCalculate checked players:" << std::endl;
    for (unsigned int k = 0; k < checkedPlayersNum; ++k)
    {
        const InterceptPlayer& runner = interPlayers[checkedList[k]];
        const Player* player = runner.getPlayer();
        log << "\t" << k << ": " << static_cast<int>(player ? player->getTeamId() : TI_UNKNOWN)
            << " " << (player ? player->getUniNum() : 0u) << " " << runner.getInterTime()
            << std::endl;
    }
}
