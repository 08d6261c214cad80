#include "withoutball/Block.h"

#include <cmath>

#include "decision/Library.h"
#include "foundation/Degree.h"
#include "foundation/Logger.h"
#include "foundation/Vector.h"
#include "protocol/EmptyCommand.h"
#include "skills/PreciseGotoPoint.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/Player.h"
#include "worldmodel/WorldModel.h"
#include "withoutball/Positioning.h"

namespace
{
constexpr float OUR_GOAL_LINE_X = -52.5f; // metres
} // namespace

Block::Block(const WorldModel* worldModel) : AdvancedAction(worldModel) {}

Block::~Block() = default;

float Block::getValue(const Library& library)
{
    LogStream& log = *logger.mainLog;
    log << "Block::getValue" << std::endl;

    const InterceptCalculate& race = worldModel->getCurInterCalculate();
    const Player* fastest = race.existFastestPlayer() ? race.getFastestPlayer() : nullptr;
    if (fastest == nullptr)
    {
        log << "BLOCK AD_MIN_VALUE 1" << std::endl;
        return AD_MIN_VALUE;
    }
    preparedCommand.reset();

    const Ball& ball = worldModel->getBall();
    const Body& body = worldModel->getBody();
    const Point ballPos = ball.getPos().asPoint();
    const Point bodyPos = body.getPos().asPoint();
    const unsigned int post = body.getPostNum();

    // The player on the ball is taken to dribble straight at our goal; deep in our half
    // at its centre, and faster.
    Point dribbleTarget(OUR_GOAL_LINE_X, ballPos.y);
    float speed = 0.85f; // metres per cycle
    if (!(ballPos.x > -30.0f))
    {
        dribbleTarget = Point(OUR_GOAL_LINE_X, 0.0f);
        speed = 1.1f;
    }
    Vector goalVector;
    goalVector.setByPoints(ballPos, dribbleTarget);
    const float goalDir = goalVector.getDirection();
    Vector blockedBallVel;
    blockedBallVel.setAsPolar(speed, goalDir);

    blockCalculate.startSession(0, nullptr, fastest);
    if (ballPos.x > -35.0f)
    {
        blockCalculate.setTmmSeeBallDelay(2);
        blockCalculate.setTmmSlowDashPower(15.0f);
        blockCalculate.setTmmDirectDashPower(15.0f);
    }
    else
    {
        blockCalculate.setTmmSeeBallDelay(1);
        blockCalculate.setTmmSlowDashPower(20.0f);
        blockCalculate.setTmmDirectDashPower(90.0f);
    }
    // The race takes the ball's size into the runners' reach when they are added, so the
    // ball comes first.
    blockCalculate.setVirtualBall(ball);
    blockCalculate.addPlayer(body, false, false, true);
    blockCalculate.addPlayer(*fastest, false, true, true);

    // Slower and slower dribbles until the agent meets one; the last run (speed just below
    // 0) models a ball that stays where the player on it reaches it. The race lets the ball
    // run on 4 m past the lines, but a meeting on or behind our goal line comes after the
    // goal: no meeting.
    for (;;)
    {
        blockCalculate.setBlockedBallVel(blockedBallVel);
        blockCalculate.run();
        if (blockCalculate.existFastestPlayer() && blockCalculate.getFastestInterPlayer() != nullptr
            && blockCalculate.getFastestInterPlayer()->getInterPoint().x > OUR_GOAL_LINE_X)
            break;
        if (speed < 0.0f)
        {
            log << "BLOCK RETURN AD_MIN_VALUE 2 " << std::endl;
            return AD_MIN_VALUE;
        }
        speed = static_cast<float>(speed - 0.05);
        blockedBallVel.setAsPolar(speed, goalDir);
        blockCalculate.setVirtualBall(ball);
    }

    blockPoint = blockCalculate.getFastestInterPlayer()->getInterPoint();

    // Where the agent stands seen from the block point, measured from the dribble's
    // direction: near 0 means between the block point and the goal.
    Vector toBody;
    toBody.setByPoints(blockPoint, bodyPos);
    const float dist = toBody.getMagnitude();
    Vector blockAbsVector;
    blockAbsVector.setAsPolar(dist, Degree::getDeltaAngle(goalDir, toBody.getDirection()));

    const bool logging = log.isOutValid();
    if (logging)
    {
        Vector ahead;
        ahead.setAsPolar(10.0f, goalDir);
        log << "worldModel->getCurInterCalculate().getFastestPlayer().getPos() : "
            << fastest->getPos() << std::endl;
        log << "maxBasicDist : " << dist / 5.0f + 1.5f << std::endl;
        log << "blockPoint : " << blockPoint << std::endl;
        log << "changedBlockPoint : " << (body.getPos() + ahead) << std::endl;
    }

    // Corrections by post: the backs do not chase beyond their home, the wide midfielders
    // not behind our last line.
    if (post >= 1 && post <= 5)
    {
        const Point home = library.positioning->getHomePoint(body.getUniNum());
        if (blockPoint.x > home.x + 5.0f && ballPos.x > -38.0f)
            blockPoint.x = home.x + 5.0f;
    }
    else if (post == 6 || post == 7)
    {
        const float line = worldModel->getTmmOffsideLine(true);
        if (blockPoint.x < line && bodyPos.x != line)
        {
            log << "RUREVER TOF" << std::endl;
            blockPoint.x = line;
        }
    }
    if (logging && post >= 1 && (post <= 5 || post == 8))
    {
        const Point home = library.positioning->getHomePoint(body.getUniNum());
        log << "PLIVEX 2005 ZIVIRU : blockPoint , homePoint : " << blockPoint << " " << home
            << std::endl;
        log << "library.lastBodyCycleCommand->getCreator() : "
            << (library.lastBodyCycleCommand != nullptr
                    ? static_cast<int>(library.lastBodyCycleCommand->getCreator())
                    : static_cast<int>(AT_NONE))
            << std::endl;
        log << "AT_BLOCK = " << static_cast<int>(AT_BLOCK) << std::endl;
        log << "PLIVEX : BLOCK : deltaX , deltaY : " << home.x - blockPoint.x << " "
            << home.y - blockPoint.y << std::endl;
        log << "PLIVEX2005 : BLOCK : deltaBodyX , deltaBodyY : " << bodyPos.x - blockPoint.x
            << " " << bodyPos.y - blockPoint.y << std::endl;
        log << "PLIVEX : BLOCK : localHomePoint : " << home << std::endl;
    }
    if (logging)
    {
        log << "BLOCK fabs(blockAbsVector.getDirection() ( > 110) : "
            << std::fabs(blockAbsVector.getDirection()) << std::endl;
        log << "BLOCK fabs(blockAbsVector.getY()) : ( < 8 )" << std::fabs(blockAbsVector.getY())
            << std::endl;
        log << "------- -- PLIVEX 2005 Block New method -- ----------" << std::endl;
        log << "distance to blockPoint : " << dist << std::endl;
        log << "-----------------------------------------------------" << std::endl;
    }

    // Close to the block point and on the goal side: go for the player on the ball itself.
    float near = 1.8f;
    if ((post == 3 && bodyPos.y > blockPoint.y) || (post == 4 && bodyPos.y < blockPoint.y))
        near = 2.4f;
    const float absDir = std::fabs(blockAbsVector.getDirection());
    const bool close = dist < 2.8f && (absDir < 45.0f || (absDir < 60.0f && dist < near));
    float tolerance = 1.0f;
    if (close && worldModel->getBallStatus() == BS_KICKABLE_OPP
        && (post > 5 || fastest->getPos().getX() <= 0.0f))
    {
        log << "Plivex2005 blockPoint is changed to enemy position " << std::endl;
        blockPoint = fastest->getPos().asPoint();
        log << "Plivex2005 changed blockPoint : " << blockPoint << std::endl;
        tolerance = 0.4f;
    }

    log << "latest blockPoint : " << blockPoint << std::endl;
    PreciseGotoPoint go(AT_BLOCK, blockPoint, tolerance, body, false, 20.0f);
    preparedCommand.reset(go.getCommand());
    if (!preparedCommand)
        preparedCommand = std::make_unique<EmptyCommand>(AT_BLOCK);
    return AD_TAKE_AT_ONCE;
}

void Block::execute(Form&, const Library&)
{
    *logger.mainLog << "Block::execute" << std::endl;
    if (preparedCommand)
        command = std::move(preparedCommand);
    else
        command = std::make_unique<EmptyCommand>(AT_BLOCK);
}
