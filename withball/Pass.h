#ifndef WITHBALL_PASS_H
#define WITHBALL_PASS_H

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "decision/AdvancedAction.h"
#include "foundation/Point.h"
#include "protocol/KickCommand.h"
#include "withball/Balance.h"
#include "withball/PassPoint.h"

class InterceptCalculate;
class KickInterceptCalculate;
class Player;
class WorldModel;

// Passes the ball to a teammate: gathers direct, leading and through-pass candidates,
// rates them, compares the best with keeping the ball, and leaves the pass announcement
// for the say decision. Every kick it prepares carries the creator AT_PASS.
class Pass : public AdvancedAction
{
public:
    // Indices of the weights of getPointRate.
    enum RateWeight : unsigned int
    {
        W_FORWARD = 0,         // w0: how far forward the interception point lies
        W_GOAL_NEAR = 1,       // w1: how close it is to the opponent goal
        W_SAFETY = 2,          // w2: safety from opponents
        W_BEYOND_OFFSIDE = 3,  // w3: beyond the opponents' offside line
        W_BACKWARDS = 4,       // w4: penalty for passing backwards
        W_RECEIVER = 5,        // w5: freshness of the receiver, nearness to its home point
        W_SHORT = 6,           // w6: penalty for very short passes
        W_LENGTH = 7,          // w7: pass length (negative: shorter is better)
        W_GOAL_FRONT = 8,      // w8: interception point in front of the opponent goal
        W_OPEN_ANGLE = 9,      // w9: open goal angle from there
        W_RECEIVER_TIME = 10,  // w10: how soon the receiver gets there
        W_OWN_GOAL_FRONT = 11, // w11: penalty for the zone in front of the own goal
        RATE_WEIGHT_COUNT = 12
    };
    // Parts of the through-pass rating.
    enum ThroughPart : unsigned int
    {
        TP_WIDTH = 0,    // p0: 0..0.15
        TP_CROWDING = 1, // p1: 0..0.25
        TP_LENGTH = 2,   // p2: 0..0.1
        TP_LEAD = 3,     // p3: 0..0.15
        TP_RACE = 4,     // p4: 0..0.25
        THROUGH_PART_COUNT = 5
    };

    // A through pass is taken when its rate exceeds this.
    static constexpr float THROUGH_PASS_MIN_RATE = 0.38f;
    // The opponent goal posts (program's frame).
    static constexpr float GOAL_POST_X = 52.5f;
    static constexpr float GOAL_POST_Y = 7.01f;

    // Sets the rating weights from the ball's x now and from whether the agent is the
    // goalkeeper, and fills the weight ramps of getKICRate.
    explicit Pass(const WorldModel* worldModel);
    ~Pass() override;

    // 800: pass now; 10: keeping the ball (or running with it) is as good; -65535: nothing
    // to pass. Prepares the chosen kick.
    float getValue(const Library& library) override;
    // Hands over the chosen kick and leaves the say requests: a through pass sets
    // throughPass, throughPassPoint and receiverNum; any other pass beforePass and receiverNum.
    void execute(Form& form, const Library& library) override;

    // --- Cycle set-up (the first steps of getValue): configures the pass's own intercept
    // race for a kick by the agent and stores the offside and defense lines. ---
    void prepareCycle();

    // --- Candidates. Each does nothing when the receiver or the list is null. ---
    // At most one direct pass, aimed at the receiver itself.
    void addDirectPassPointFor(const Player* receiver, std::vector<PassPoint>* out);
    // The lines along which leading-pass points are tried for the receiver.
    void getLeadingPassPointsFor(const Player* receiver, std::vector<PassLine>* out) const;
    // The leading passes found along the receiver's lines (the first teammate to reach
    // each ball becomes that candidate's receiver).
    void addLeadingPassPointFor(const Player* receiver, std::vector<PassPoint>* out);
    // The kick (creator AT_PASS) that sends the ball to `point` for the receiver.
    KickCommand getPassCommandFor(const Player* receiver, Point point) const;
    // The rated through-pass grid for one teammate, or nothing.
    void addThroughPassPointFor(const Player* receiver, std::vector<PassPoint>* out);

    // --- Rating. ---
    // Weighted mean of the candidate's terms; 0 without a kick, without a receiver, or for
    // a through pass.
    float getPointRate(const PassPoint& point, const Library& library) const;
    // Rate of a through-pass candidate; 0 when the pass is not possible. Leaves its parts
    // in getThroughParts.
    float getThroughPassRate(const PassPoint& point);
    // Whether the agent has room to run with the ball.
    bool runAway() const;
    // The widest open angle (degrees) from p into the opponent goal, with their goalkeeper
    // (when known) standing in it.
    static float getShootDirValue(const Point& p, const WorldModel* worldModel);

    // --- Offered operations that the decisions do not call. ---
    // Rates every candidate of the list (storing the rates) and returns the best one; null
    // for an empty list.
    const PassPoint* getBestPoint(const Library& library);
    // The through pass's arrive speed for the agent's kick strength.
    float calcArriveVel() const;
    // The through-pass parts at their start values.
    void resetRate();
    // Alternative rating of a raced trial kick with the weight ramps; writes the first
    // catcher's number and the cycle to standard output.
    float getKICRate(const KickInterceptCalculate& kic);

    // --- Read access (the decisions and tests). ---
    const PassPoint& getChosenPoint() const { return bestPoint; }
    // The candidate that execute kicks: the through pass when one was taken, else the
    // chosen pass.
    bool isThroughPassTaken() const { return throughPoint.rate > THROUGH_PASS_MIN_RATE; }
    const PassPoint& getKickedPoint() const { return isThroughPassTaken() ? throughPoint : bestPoint; }
    const PassPoint& getThroughPoint() const { return throughPoint; }
    const std::vector<PassPoint>& getPassPoints() const { return passPoints; }
    float getOppOffsideLine() const { return oppOffsideLine; }
    float getTmmDefenseLine() const { return tmmDefenseLine; }
    float getRateWeight(unsigned int i) const { return i < RATE_WEIGHT_COUNT ? rateWeights[i] : 0.0f; }
    float getThroughPart(unsigned int i) const { return i < THROUGH_PART_COUNT ? throughParts[i] : 0.0f; }

private:
    // Whether the teammate may receive a direct or leading pass (`checkSeeTime` false:
    // a through pass, which ignores how recently it was seen).
    bool passesFilter(const Player& player, bool checkSeeTime) const;
    // The opponent values of a candidate meeting the ball at `point` in `cycle`.
    void setOppValuesByNearest(PassPoint& candidate, const Point& point, int receiverCycles) const;
    // The self pass (keeping the ball) rated against the chosen pass.
    PassPoint makeSelfPass() const;
    // x of the ball after the kick and `cycles` one-cycle moves, for the through-pass lead.
    float simulatedBallX(const KickCommand& kick, int cycles) const;

    std::vector<PassPoint> passPoints;      // the direct and leading candidates of the call
    std::vector<PassPoint> throughPoints;   // the through-pass grid of the call (no kicks)
    mutable std::vector<PassLine> passLines; // per-receiver leading lines (reused)
    std::vector<const Player*> receivers;   // teammates passing the filter (reused)
    std::unique_ptr<InterceptCalculate> interCalculate;         // the pass's own race
    std::unique_ptr<KickInterceptCalculate> kickInterCalculate; // one leading-pass trial
    Balance balance;
    float oppOffsideLine = 0.0f; // metres, with the ball counted
    float tmmDefenseLine = 0.0f; // metres
    std::array<float, RATE_WEIGHT_COUNT> rateWeights{};
    std::array<float, THROUGH_PART_COUNT> throughParts{};
    PassPoint bestPoint;    // the chosen direct or leading candidate
    PassPoint throughPoint; // the chosen through pass; rate -1 when the call found none
};

#endif
