/*
 * Tries out a fixed set of kicks by the agent and lets one shared intercept race judge them all.
 * Slots hold a grid of powers and directions first and three kicks along the body last. The object
 * that ran init owns the trials; copies merely point at them, can read them and are refused by
 * update. So init comes before update, and the owner has to outlive its copies.
 */
#include "worldmodel/KickCalculate.h"

#include <cmath>

#include "foundation/Degree.h"
#include "foundation/Logger.h"
#include "skills/KickToDirectionVelocity.h"
#include "worldmodel/Body.h"
#include "worldmodel/InterceptCalculate.h"
#include "worldmodel/WorldModel.h"

namespace
{
// Grid: powers 20 to 100 in steps of 20 for each direction, directions 5 degrees apart.
constexpr unsigned int GRID_POWERS = 5;
constexpr float POWER_STEP = 20.0f;
constexpr float DIRECTION_STEP = 5.0f;
// Ball speeds (metres per cycle) of the kicks along the body.
constexpr float BODY_KICK_SPEEDS[] = {0.75f, 1.0f, 1.25f};
} // namespace

KickCalculate::KickCalculate() : gridKick(AT_KICK_CALCULATE, 100.0f, 0.0f)
{
}

// Shares the trials without owning them and gets no race, which is what makes update refuse on a
// copy.
KickCalculate::KickCalculate(const KickCalculate& other)
    : valid(other.valid), inited(other.inited), updateTime(other.updateTime),
      simulatesNum(other.simulatesNum), simulates(other.simulates), gridKick(other.gridKick)
{
}

KickCalculate& KickCalculate::operator=(const KickCalculate& other)
{
    if (this == &other)
        return *this;
    // Assigning a carrier of our own trials keeps them ours.
    if (other.simulates != ownedSimulates.get())
        ownedSimulates.reset();
    valid = other.valid;
    inited = other.inited;
    updateTime = other.updateTime;
    simulatesNum = other.simulatesNum;
    simulates = other.simulates;
    return *this;
}

KickCalculate::~KickCalculate() = default;

// A repeated call frees the former trials, so copies taken before it must be assigned anew. The
// race is kept and reused.
void KickCalculate::init()
{
    inited = true;
    simulatesNum = SIMULATES_NUM;
    ownedSimulates = std::make_unique<KickInterceptCalculate[]>(SIMULATES_NUM);
    simulates = ownedSimulates.get();
    if (!race)
        race = std::make_unique<InterceptCalculate>();
}

void KickCalculate::update(const WorldModel* worldModel)
{
    LogStream& log = *logger.mainLog;
    log << "KickCalculate::update" << std::endl;
    if (!ownedSimulates || !race)
    {
        log << "KickCalculate::update refused: the trials are not this calculator's" << std::endl;
        return;
    }
    valid = true;
    updateTime = worldModel->getCurTime();

    // One race for all trials: the agent kicks, everybody known runs; only the ball
    // changes from trial to trial.
    const Body& body = worldModel->getBody();
    // Opening the session comes first: it drops the old runners and sets the share cycles to 2,
    // which the next line overrides.
    race->startSession(1, &body, nullptr);
    race->setShareCycles(1);
    race->updateByWorldModel(worldModel, false, false, false);

    KickInterceptCalculate* trials = ownedSimulates.get();
    // Leaves the last three slots to the body kicks; adding 3 on the left avoids unsigned
    // wrap-around for small counts. Power varies fastest: slot 7 gets power 60 (7 % 5 + 1 = 3
    // steps) and direction 5 degrees (7 / 5 = 1 step).
    for (unsigned int i = 0; i + 3 < simulatesNum; ++i)
    {
        gridKick.setPower(POWER_STEP * static_cast<float>(i % GRID_POWERS + 1));
        gridKick.setDirection(
            Degree::normalizeAngle(DIRECTION_STEP * static_cast<float>(i / GRID_POWERS)));
        trials[i].init(worldModel, &gridKick, *race);
    }

    for (unsigned int k = 0; k < 3 && GRID_KICKS + k < simulatesNum; ++k)
    {
        KickToDirectionVelocity skill(AT_KICK_CALCULATE, body.getBodyDir(), BODY_KICK_SPEEDS[k],
                                      worldModel->getBall(), body, 0.0f);
        const std::unique_ptr<KickCommand> kick(skill.getCommand());
        // An impossible kick is passed as null, so its slot is still set up again in this update.
        trials[GRID_KICKS + k].init(worldModel, skill.isPossible() ? kick.get() : nullptr, *race);
    }
}

void KickCalculate::getNeighboursByDir(unsigned int index, unsigned int& first,
                                       unsigned int& second) const
{
    // Both results stay NONE when the index has no trial or the trial has no kick.
    first = NONE;
    second = NONE;
    const KickInterceptCalculate* trial = getSimulate(index);
    if (trial == nullptr || trial->getKickCommand() == nullptr)
        return;
    const float power = trial->getKickCommand()->getPower();
    const float direction = trial->getKickCommand()->getDirection();
    for (unsigned int i = 0; i < simulatesNum && (first == NONE || second == NONE); ++i)
    {
        const KickCommand* kick = simulates[i].getKickCommand();
        if (kick == nullptr || kick->getPower() == power)
            continue;
        const float delta = Degree::getDeltaAngle(kick->getDirection(), direction);
        // Exact comparison works for the grid because multiples of 5 are exact in float. The
        // lowest matching slot wins on each side, and the loop ends once both are found.
        if (delta == DIRECTION_STEP && first == NONE)
            first = i;
        else if (delta == -DIRECTION_STEP && second == NONE)
            second = i;
    }
}
