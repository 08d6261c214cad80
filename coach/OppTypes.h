#ifndef COACH_OPPTYPES_H
#define COACH_OPPTYPES_H

#include "coach/Task.h"
#include "coach/TypeInfo.h"
#include "foundation/Vector.h"

class Player;

// The coach's task that works out each opponent's heterogeneous type from the dashes,
// turns and kicks it is seen to make, and tells our players in the freeform text
// "(T " + eleven digits + ")".
class OppTypes : public Task
{
public:
    static constexpr int OPPONENTS = 11;
    static constexpr int TYPE_SLOTS = 18;
    // Types that take part in the deduction: 0 to CANDIDATE_TYPES - 1.
    static constexpr int CANDIDATE_TYPES = 7;

    OppTypes(const CoachWorldModel* worldModel, const CoachWorldModelHistory& history);
    ~OppTypes() override;

    // The cycle's observation and, when a reported type changed, the freeform text.
    // Always true.
    bool execute(bool isTrainer) override;
    // The opponent with this uniform number (1 to 11) changed type: forget what was seen.
    void informOppChangePlayerType(unsigned int uniformNumber) override;

    // Builds the freeform text from the reported types (nothing in the cycle calls it).
    void setFreeForm();

    bool isTypeExcluded(int opponent, int type) const { return typeExcluded[opponent][type]; }
    float getTypeScore(int opponent, int type) const { return typeScore[opponent][type]; }
    bool isFoundSure(int opponent) const { return foundSure[opponent]; }
    int getFoundOppType(int opponent) const { return foundOppType[opponent]; }
    bool isInitialized() const { return initialized; }
    float getMaxPlayerDecay() const { return maxPlayerDecay; }
    float getMaxKickableDistance() const { return maxKickableDistance; }

private:
    // Whether the server has announced every candidate type.
    bool candidateTypesReceived() const;
    void initialize();
    void resetPlayerForFirstTime(int i);
    void resetPlayer(int i);
    void checkForTurns();
    void checkForDashes();
    void checkForKicks();
    void informTurn(int i, unsigned int t);
    void informMaxTurn(int i, unsigned int t);
    void informDash(int i, unsigned int t);
    void informMaxDash(int i, unsigned int t);
    void informKick(int i, unsigned int t, Vector ballAccel);
    // Calls visit(i, first, then, now) for each opponent not yet settled that is alive now
    // and in the history entry before (then) and, with back 2, the one before that (first;
    // null with back 1).
    template <typename Visit>
    void forEachWatched(int back, Visit visit) const;
    // True (and logged) in the cycles after the referee spoke and in the play modes where
    // nothing can be learned; otherwise logs that the check runs.
    bool isIgnoredByPlayMode(unsigned int refereeWindow, const char* check) const;
    // Chooses each opponent's reported type; true when one changed.
    bool find();
    // Opponent i in the history copy of own time t, and in the one after it.
    const Player& opponentAt(int i, unsigned int t) const;
    const Player& opponentAfter(int i, unsigned int t) const;

    bool typeExcluded[OPPONENTS][TYPE_SLOTS];
    float typeScore[OPPONENTS][TYPE_SLOTS];
    bool foundSure[OPPONENTS];
    int foundOppType[OPPONENTS];
    TypeInfo typeInfos[TYPE_SLOTS];
    bool initialized = false;
    float maxPlayerDecay = 0;
    float maxKickableDistance = 0;
    // Server parameters, read once with the player types.
    TypeInfo::ServerValues serverValues;
    float ballDecay = 0;
    float tackleDist = 0; // metres
};

#endif
