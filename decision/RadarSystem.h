#ifndef DECISION_RADARSYSTEM_H
#define DECISION_RADARSYSTEM_H

struct Form;
struct Library;
class Player;
class WorldModel;

// The radar partnership between fixed post numbers: when the teammate nearest to the ball
// is about to play it, his partner reports in "R" say messages where a possible receiver
// and the opponents closest to the pass line will be next cycle; the player on the ball
// attends to his partner so that he hears it.
class RadarSystem
{
public:
    static constexpr int MAX_SAYINGS = 3;
    static constexpr int MAX_ANGLE_PLAYERS = 31;

    explicit RadarSystem(const WorldModel* worldModel);

    RadarSystem(const RadarSystem&) = delete;
    RadarSystem& operator=(const RadarSystem&) = delete;

    // Acts as the partner: may request a normal look at the ball and a radar report.
    void sender(Form& form, const Library& library);
    // Acts as the player on the ball: attends to the partner.
    void receiver(Form& form, const Library& library);
    // Whether `player` was reported in the previous cycle.
    bool isSaid(const Player& player) const;

    // The players reported by the last sender call in this cycle.
    int getSayingsNum() const { return sayingsNum; }
    const Player* getSaying(int i) const { return sayings[i]; }
    int getStarredIndex() const { return starredIndex; }

private:
    // The starred candidate of slot `slot` for the pair of posts, or null.
    const Player* starredCandidate(unsigned agentPost, unsigned targetPost, int slot) const;
    // Whether the pair of posts forms a partnership.
    static bool isPartnership(unsigned agentPost, unsigned targetPost);

    const WorldModel* worldModel; // not owned
    // The players reported in the previous cycle and in this one (pointers into the world
    // model's tables, compared by identity only).
    const Player* lastSayings[MAX_SAYINGS] = {};
    const Player* sayings[MAX_SAYINGS] = {};
    int lastSayingsNum = 0;
    int sayingsNum = 0;
    int angPlayersNum = 0;
    float anglesList[MAX_ANGLE_PLAYERS] = {};            // degrees from the pass line
    const Player* angPlayer[MAX_ANGLE_PLAYERS] = {};
    int starredIndex = 0;                                 // 0..2
    unsigned lastTime = 0;
    const Player* lastTargetPlayer = nullptr;
};

#endif
