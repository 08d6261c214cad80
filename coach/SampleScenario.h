#ifndef COACH_SAMPLESCENARIO_H
#define COACH_SAMPLESCENARIO_H

#include "coach/Scenario.h"

// The trainer's one exercise: puts player 1 of the configured team and the ball in
// motion, starts play, and restores the players every 200 server cycles.
class SampleScenario : public Scenario
{
public:
    SampleScenario(const CoachWorldModel* worldModel, const CoachWorldModelHistory* history,
                   Connection* connection);
    ~SampleScenario() override;

    bool startCondition() override { return true; }
    bool endCondition() override { return false; }
    void setUp() override;
    void monitor() override;
    void conclude() override;
    void cleanUp() override;
};

#endif
