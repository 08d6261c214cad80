#ifndef WORLDMODEL_KICKCALCULATE_H
#define WORLDMODEL_KICKCALCULATE_H

#include <memory>

#include "protocol/KickCommand.h"
#include "worldmodel/KickInterceptCalculate.h"

class InterceptCalculate;
class WorldModel;

// The trial kicks of a cycle in which the agent can kick: 5 powers in 72 directions around
// the body and 3 speeds along it, each raced against the present players.
//
// Ownership: the calculator that ran init owns its trials and its race. A copy (of a world
// model copy) carries the source's trials to read, never owns, frees or updates them, and
// must not outlive the source while it reads them.
class KickCalculate
{
public:
    static constexpr unsigned int SIMULATES_NUM = 363;
    // Trials 0 to 359 are the grid; 360 to 362 the kicks along the body.
    static constexpr unsigned int GRID_KICKS = 360;
    static constexpr unsigned int NONE = 65278;

    KickCalculate();
    // Carries the other's trials without owning them.
    KickCalculate(const KickCalculate& other);
    // Releases what this one owns, then carries the other's trials without owning them.
    KickCalculate& operator=(const KickCalculate& other);
    virtual ~KickCalculate();

    // Creates the trials and the race once; this calculator owns them from then on.
    void init();
    // Recomputes every trial for the present situation. Refused (and logged) by a
    // calculator that does not own its trials.
    void update(const WorldModel* worldModel);

    bool isValid() const { return valid; }
    bool isInited() const { return inited; }
    unsigned int getUpdateTime() const { return updateTime; }
    unsigned int getSimulatesNum() const { return simulatesNum; }
    void setValid(bool value) { valid = value; }
    void setInited(bool value) { inited = value; }
    // Whether this calculator owns the trials it reads.
    bool ownsSimulates() const { return ownedSimulates != nullptr; }

    // Trial i; null for i not below getSimulatesNum().
    const KickInterceptCalculate* getSimulate(unsigned int i) const
    {
        return (simulates != nullptr && i < simulatesNum) ? &simulates[i] : nullptr;
    }
    // The first trials of another power whose direction is 5 degrees more (first) and
    // 5 degrees less (second) than trial `index`'s; NONE when there is none.
    void getNeighboursByDir(unsigned int index, unsigned int& first, unsigned int& second) const;

private:
    bool valid = false;
    bool inited = false;
    unsigned int updateTime = 0;
    unsigned int simulatesNum = 0;
    // The trials this calculator owns (null for a carrier of another's).
    std::unique_ptr<KickInterceptCalculate[]> ownedSimulates;
    // The trials read: the owned ones, or those of the source of a copy.
    const KickInterceptCalculate* simulates = nullptr;
    // The one race of all trials, kept from update to update.
    std::unique_ptr<InterceptCalculate> race;
    // The one grid kick, re-aimed for every grid trial.
    KickCommand gridKick;
};

#endif
