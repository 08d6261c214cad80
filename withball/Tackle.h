#ifndef WITHBALL_TACKLE_H
#define WITHBALL_TACKLE_H

#include <memory>

#include "decision/AdvancedAction.h"

// Tackles the ball away from an opponent who has it or is about to get it, when the
// tackle's chance of success is high enough.
class Tackle : public AdvancedAction
{
public:
    explicit Tackle(const WorldModel* worldModel);
    ~Tackle() override;

    float getValue(const Library& library) override;
    void execute(Form& form, const Library& library) override;

private:
    // Prepares the tackle towards the computed angle.
    float prepare();

    // The server's tackle parameters, read once (they arrive after construction).
    void readServerParams();

    bool serverParamsRead = false;
    float tackleDist = 0.0f;      // metres ahead
    float tackleBackDist = 0.0f;  // metres behind
    float tackleWidth = 0.0f;     // metres to the side
    float tackleExponent = 0.0f;
    float tacklePowerRate = 0.0f;
    float tackleAngle = 0.0f;                 // degrees, carried by the tackle command
    std::unique_ptr<Command> preparedCommand; // owned until execute hands it over
};

#endif
