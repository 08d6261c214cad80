#ifndef COACH_SCENARIO_H
#define COACH_SCENARIO_H

#include "coach/Trainer.h"

// A training exercise's life cycle: starts when its start condition holds, is monitored
// every step from the next one on, and once its end condition holds concludes, restores
// the players and waits to start again.
class Scenario : public Trainer
{
public:
    Scenario(const CoachWorldModel* worldModel, const CoachWorldModelHistory* history,
             Connection* connection);
    ~Scenario() override;

    // One step of the life cycle; only a trainer may call it.
    void execute(bool isTrainer) override;

    virtual bool startCondition() = 0;
    virtual bool endCondition() = 0;
    virtual void setUp() = 0;
    virtual void monitor() = 0;
    virtual void conclude() = 0;
    // Restores the players: "(recover)".
    virtual void cleanUp();

    bool running() const { return isRunning; }

protected:
    bool isRunning = false;
};

#endif
