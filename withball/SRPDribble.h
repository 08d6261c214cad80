#ifndef WITHBALL_SRPDRIBBLE_H
#define WITHBALL_SRPDRIBBLE_H

#include <array>
#include <memory>

#include "decision/AdvancedAction.h"
#include "foundation/Point.h"
#include "foundation/Vector.h"
#include "protocol/Command.h"

class KickInterceptPlayer;

// The second dribble: rates the world model's trial kicks by where and how soon the agent
// itself gets the ball again, and kicks the ball ahead along a parabola ending at the
// centre of the opponents' goal.
class SRPDribble : public AdvancedAction
{
public:
    // Candidates the tables hold (the kick calculator has fewer).
    static constexpr unsigned int MAX_CANDIDATES = 1000;
    static constexpr unsigned int TERMS = 8;
    static constexpr unsigned int ALPHAS = 13;

    explicit SRPDribble(const WorldModel* worldModel);
    ~SRPDribble() override;

    // Hands the prepared kick over, re-tagged AT_SRP_DRIBBLE; nothing when none is prepared.
    void execute(Form& form, const Library& library) override;
    // -10000 for a poor best rating, 10000 for a positive one with nobody in the box ahead,
    // else the rating; the library is not read.
    float getValue(const Library& library) override;

    // Index and rating of the best candidate of the last getValue.
    int getBestIndex() const { return bestIndex; }
    float getRating(unsigned int i) const { return i < MAX_CANDIDATES ? ratings[i] : 0.0f; }

protected:
    // The terms, in the order of the weights; each fills its table for every candidate.
    enum Term
    {
        DANGER_ACTION = 0,
        NEXT_STATUS,
        SEE_INFORMATION,
        PATH,
        SPEED,
        DANGER_FIELD,
        BREAK_DEFENSE_LINE,
        OPP_BALL_VECTOR
    };

    void getDangerActionValue();
    void getNextStatusValue();
    void getSeeInformationValue();
    void getPathValue();
    void getSpeedValue();
    void getDangerFieldValue();
    void getBreakDefenseLineValue();
    void getOppBallVectorValue();
    void getQuantomicStaminaValue();
    // Fills the parabola coefficients.
    void setAlpha();
    // The point of the goal parabola about `xStep` metres ahead of `position`.
    Point getNextBallPos(const Vector& position, float xStep) const;

    // Number of candidates of this cycle's kick calculator (at most MAX_CANDIDATES).
    unsigned int candidatesNum() const;
    // Looks up, once per getValue, whether each trial is valid and reached by someone and
    // the agent's catcher record in it; the terms read these instead of searching again.
    void findOwnCatchers();
    // The agent's record of trial i when the trial is valid and reached, else null.
    const KickInterceptPlayer* caughtByBody(unsigned int i) const;

    std::unique_ptr<Command> preparedCommand; // owned until execute hands it over
    std::array<std::array<float, MAX_CANDIDATES>, TERMS> termValues{};
    std::array<float, MAX_CANDIDATES> ratings{};
    std::array<bool, MAX_CANDIDATES> staminaFlags{};
    std::array<float, MAX_CANDIDATES> bodyInterTimes{}; // cycles
    std::array<float, MAX_CANDIDATES> oppInterTimes{};  // cycles
    std::array<Point, MAX_CANDIDATES> catchPoints{};
    std::array<bool, MAX_CANDIDATES> reached{};                         // valid, someone catches
    std::array<const KickInterceptPlayer*, MAX_CANDIDATES> ownCatchers{}; // null: not the agent
    std::array<float, TERMS> termWeights{};
    int bestIndex = 0;
    std::array<float, ALPHAS> alphas{};
};

#endif
