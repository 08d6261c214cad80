/*
 * Stores the pointers a trainer works with, owning none of them, and logs the construction.
 */
#include "coach/Trainer.h"

#include "foundation/Logger.h"

Trainer::Trainer(const CoachWorldModel* worldModel, const CoachWorldModelHistory* history,
                 Connection* connection)
    : worldModel(worldModel), history(history), connection(connection)
{
    *logger.mainLog << "TRAINER::@constructor" << std::endl;
}

Trainer::~Trainer() = default;
