#ifndef WITHBALL_TACKLE_H
#define WITHBALL_TACKLE_H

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
};

#endif
