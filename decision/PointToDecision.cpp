#include "decision/PointToDecision.h"

#include "foundation/Logger.h"
#include "protocol/EmptyCommand.h"
#include "protocol/PointToCommand.h"
#include "worldmodel/Body.h"
#include "worldmodel/WorldModel.h"

PointToDecision::PointToDecision(const WorldModel* worldModel) : worldModel(worldModel)
{
}

void PointToDecision::decide(const Command* /*command*/)
{
    *logger.mainLog << "PointToDecision::decide" << std::endl;
    // The heard number and point last only for the cycle in which the message came.
    const Vector* point = worldModel->getHeardThroughPassPos();
    if (point != nullptr && worldModel->getBody().getUniNum() == worldModel->getHearedInterceptNum())
        pointToPoint(*point);
    else
        pointToCommand = std::make_unique<EmptyCommand>(AT_POINT_TO_DECISION);
}

void PointToDecision::pointToPoint(Vector point)
{
    const Body& body = worldModel->getBody();
    Vector toPoint;
    toPoint.setByPoints(body.getPos(), point);
    // Relative to the head, not normalised: the wire text negates it as it stands.
    const float direction = toPoint.getDirection() - body.getHeadDir();
    pointToCommand =
        std::make_unique<PointToCommand>(AT_POINT_TO_DECISION, toPoint.getMagnitude(), direction);
}
