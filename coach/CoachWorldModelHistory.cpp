/*
 * Keeps a sliding window of world model copies, oldest first, that can be read by absolute time or
 * by distance from the newest. Lookup by time is plain subtraction from startTime, so it finds the
 * right copy only if saves come with consecutive times.
 */
#include "coach/CoachWorldModelHistory.h"

#include <algorithm>

#include "foundation/Assert.h"
#include "foundation/Logger.h"

CoachWorldModelHistory::~CoachWorldModelHistory() = default;

void CoachWorldModelHistory::saveWorldModel(const CoachWorldModel* model, unsigned int time)
{
    ASSERT_SOURCE(model != nullptr, "CoachWorldModel");
    LogStream& log = *logger.mainLog;
    log << "Saving WorldModel time= " << time << std::endl;
    ASSERT_SOURCE(size <= 100, "CoachWorldModel");

    const int newTime = static_cast<int>(time);
    if (size == CAPACITY)
    {
        log << "Shifting history" << std::endl;
        // The oldest copy's object moves to the newest slot and is overwritten: a full
        // history allocates no further models.
        std::rotate(models.begin(), models.begin() + 1, models.end());
        models[CAPACITY - 1]->copyFrom(*model, true);
        // Relies on consecutive saves: a save at time 150 into a full history makes 51 the oldest.
        startTime = newTime - (CAPACITY - 1);
    }
    else
    {
        log << "insert to history" << std::endl;
        models[static_cast<std::size_t>(size)] = std::make_unique<CoachWorldModel>(*model);
        if (startTime == -1)
            startTime = newTime;
        ++size;
    }
    curTime = newTime;
    log << "Now history size is " << size << std::endl;
    log << "curTime " << curTime << std::endl;
    log << "startTime " << startTime << std::endl;
}

const CoachWorldModel* CoachWorldModelHistory::operator[](int time) const
{
    if (time < 0)
    {
        // Written without negating `time`, which cannot overflow this way.
        if (!(time >= 1 - size))
            fatalError("-time <= size - 1", "CoachWorldModel", __func__);
        // With 5 copies, -1 gives slot 3 and -4 slot 0; -5 stops the process. The newest copy is
        // reached only by its absolute time, as 0 is absolute too.
        return models[static_cast<std::size_t>(size - 1 + time)].get();
    }
    ASSERT_SOURCE(time <= curTime, "CoachWorldModel");
    ASSERT_SOURCE(time >= startTime, "CoachWorldModel");
    return models[static_cast<std::size_t>(time - startTime)].get();
}
