/*
 * Moves the agent to the home point that the library's positioning holds for its uniform number.
 * The positioning must already have computed its home points for the cycle, since execute only
 * looks one up and asks for the command that leads there.
 */
#include "withoutball/Offense.h"

#include "decision/Library.h"
#include "foundation/Logger.h"
#include "withoutball/Positioning.h"
#include "worldmodel/InterceptCalculate.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/WorldModel.h"

Offense::Offense(const WorldModel* worldModel)
    : AdvancedAction(worldModel), interCalculate(std::make_unique<InterceptCalculate>())
{
}

Offense::~Offense() = default;

float Offense::getValue(const Library&)
{
    LogStream& log = *logger.mainLog;
    if (log.isOutValid())
        log << "Offense::getValue" << std::endl;
    return AD_MIN_VALUE;
}

void Offense::execute(Form&, const Library& library)
{
    LogStream& log = *logger.mainLog;
    if (log.isOutValid())
        log << "Offense::execute" << std::endl;
    // Without a positioning there is no target, so `command` stays as it was; getHomePoint itself
    // does not test the pointer and relies on this check.
    if (!library.positioning)
        return;
    const Point home = getHomePoint(static_cast<int>(worldModel->getBody().getUniNum()), library);
    command = library.positioning->getPositioningCommand(home);
    // The positioning builds its command untagged; the run is the offense's own.
    if (command)
        command->setCreator(AT_OFFENSE);
}

Point Offense::getHomePoint(int uniformNumber, const Library& library) const
{
    return library.positioning->getHomePoint(static_cast<unsigned int>(uniformNumber));
}
