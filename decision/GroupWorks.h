#ifndef DECISION_GROUPWORKS_H
#define DECISION_GROUPWORKS_H

#include <iosfwd>
#include <string>
#include <vector>

#include "decision/BPN.h"
#include "decision/WithoutBallSelection.h"
#include "foundation/Point.h"

class Player;
class WorldModel;
struct Library;
struct SayDecisionForm;

// Team roles without the ball: which teammate goes for the ball (the intercept number),
// whether it is to block instead, whether the number may be announced, and the agent's
// own selection (block, intercept, offense, defense); blockers are ranked by two nets.
class GroupWorks
{
public:
    // Folder of the two net files.
    static constexpr const char* DEFAULT_CONFIGS_DIR = "./Configs";
    static constexpr const char* BLOCK_PRIORITY_FILE = "BlockPriorityWeights";
    static constexpr const char* SENSITIVITY_FILE = "DFSensitivityWeights";
    // Priority of a blocker that cannot be rated.
    static constexpr float NO_PRIORITY = -1000.0f;

    // Reads "<configsDir>/BlockPriorityWeights" and "<configsDir>/DFSensitivityWeights".
    // A file that is missing, invalid or of the wrong shape (the sensitivity net takes 2
    // inputs, the block-priority net 3, each gives 1 output) leaves that net empty; an
    // empty net rates every input 0. Each such file is named, with the reason, on standard
    // error at once and in the main log at the first sense_body.
    explicit GroupWorks(const WorldModel* worldModel,
                        const std::string& configsDir = DEFAULT_CONFIGS_DIR);
    ~GroupWorks();

    GroupWorks(const GroupWorks&) = delete;
    GroupWorks& operator=(const GroupWorks&) = delete;

    // A referee message, or a lost pass: nobody goes for the ball, nothing to announce.
    void resetByChangePlayMode();
    // Writes the net files' problems to the main log the first time it is called.
    void updateAfterSenseBody();
    void decide() {}

    // Chooses the intercept number and the block flag (body and say decisions).
    void updateInterceptNum(const Library& library);
    // The agent's own selection; never WOBS_POSITIONING.
    WithoutBallSelection getWithoutBallSelection(const Library& library) const;
    // Takes the number from a teammate's pass say (n > 11: block, number n - 11).
    void setInterceptNumByPassSay(unsigned int n);
    // Writes the number to announce into the say form.
    void signInterceptNum(SayDecisionForm& form) const;
    // Whether the intercept number may change now.
    bool getChangeInterceptNumPermission() const;
    // Splits positioning into offense and defense and moves players between the two by post.
    void SpecifyOffenseDefense(WithoutBallSelection& selection) const;
    // Rating of `teammate` as the blocker of `opponent`; NO_PRIORITY when either is missing.
    float getBlockPriority(const Library& library, const Player* teammate, const Player* opponent);
    // Where `blocker` meets the fastest opponent on its way to our goal; (1000, 1000) when
    // no opponent reaches the ball.
    Point getBlockPosition(const Player* blocker) const;
    // The sensitivity net's rating of a field point.
    float getDefensiveSensitivity(const Point& point);
    // A hand-made rating of `player` as the defender of `point`.
    float getBlockWeight(const Point& point, const Player& player) const;
    // Adopts a teammate's suggested intercept number when it is more trustworthy.
    void changeInterceptNumByHear(unsigned int sender, unsigned int suggested);

    unsigned int getInterceptNum() const { return interceptNum; }
    bool isBlockFlag() const { return blockFlag; }
    bool isSayFlag() const { return sayFlag; }
    unsigned int getSayTime() const { return sayTime; }
    unsigned int getLastSrpDribbleTime() const { return lastSrpDribbleTime; }
    bool hasSensitivityNet() const { return !sensitivityNet.isEmpty(); }
    bool hasBlockPriorityNet() const { return !blockPriorityNet.isEmpty(); }

private:
    // Restores `net` from the file; leaves it empty unless it has the given shape. Returns
    // why the file was not used, or nothing.
    static std::string loadNet(BPN& net, const std::string& fileName, int inputs);
    // Names the unusable net file and the reason on standard error and keeps the line for
    // the main log.
    void reportNetProblem(const std::string& fileName, const std::string& reason);
    // The net's single output for the inputs; 0 for an empty net.
    static double simulate(BPN& net, const double* in);
    void logFlags(const char* text) const;

    bool sayFlag = false;        // the number may be announced
    bool blockFlag = false;      // the intercept player is to block
    unsigned int interceptNum = 0; // uniform number going for the ball, 0 nobody
    unsigned int sayTime = 0;    // cycle the number was last taken from a pass say
    BPN sensitivityNet;          // 2 inputs, 1 output
    BPN blockPriorityNet;        // 3 inputs, 1 output
    const WorldModel* worldModel; // not owned
    std::vector<std::string> netProblems; // lines for the main log, written once
    unsigned int lastSrpDribbleTime = 0; // cycle of the last SRP-dribble body command
};

// Writes the selection's enumerator name; a value outside 0..5 stops the process.
std::ostream& operator<<(std::ostream& out, WithoutBallSelection const& selection);

#endif
