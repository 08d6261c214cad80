#ifndef WORLDMODEL_SITUATIONJUDGE_H
#define WORLDMODEL_SITUATIONJUDGE_H

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "foundation/Vector.h"
#include "worldmodel/BallStatus.h"

class InterceptCalculate;
class Player;
class WorldModel;

// The judgements the world model keeps for the decision layer: who can kick or will get
// the ball (ball status), which opponents mark the agent, whether a teammate played the
// ball last (back pass), and who owns the ball.
class SituationJudge
{
public:
    // Positions (oldest first, at most MAX_HISTORY) of one opponent near the agent and
    // the cycle it was last recorded.
    using PosHistory = std::pair<std::vector<Vector>, unsigned int>;
    using PosHistories = std::map<unsigned int, PosHistory>;

    // Positions kept per opponent and for the agent.
    static constexpr std::size_t MAX_HISTORY = 10;
    // Opponents within this distance of the agent (metres) are recorded.
    static constexpr float MARKING_DISTANCE = 7.0f;
    // A player this near the ball (metres) is within reach of it: it may be playing it.
    static constexpr float BALL_CLOSE_DISTANCE = 1.2f;
    // How far off (metres per metre of distance from the agent) the seen places of the ball
    // and a player beside it may be from each other: the see's quantized distances, both.
    static constexpr float SIGHT_ERROR_RATE = 0.1f;

    // The ball status from the kick tests and the intercept race `race` (the world
    // model's); writes "ballStatus: <name>" to the main log.
    static BallStatus getBallStatus(const WorldModel& worldModel, const InterceptCalculate& race);

    // Records the opponents near the agent at `curCycle` and rebuilds `markers`.
    static void updateMarkingPlayers(const WorldModel& worldModel, unsigned int curCycle,
                                     PosHistories& oppPosHistories,
                                     std::vector<Vector>& bodyPosHistory,
                                     std::set<unsigned int>& markers);

    // A change of the ball's velocity (metres per cycle) beyond what the sight of a moving
    // ball and the server's ball noise explain: this much, plus a share of its speed.
    static constexpr float MOTION_CHANGE_SPEED = 0.2f;
    static constexpr float MOTION_CHANGE_RATE = 0.1f;
    // Sightings of the ball's velocity at most this many cycles apart show a kick between
    // them and whose it was.
    static constexpr unsigned int MAX_MOTION_GAP = 3;
    // Up to this many cycles apart a change still shows where the ball was last turned, but
    // not that nobody else touched it in the gap: traced to our player it sets the flag, else
    // the ball is judged as with no change seen (a flag cleared wrongly gives a free kick by
    // our goal away). From a longer gap the keeper cannot tell whether the ball was kicked.
    static constexpr unsigned int MAX_UNSEEN_GAP = 5;

    // The back-pass flag after a sense_body: whether our side played the ball last as far as
    // the agent knows. False while the opponents restart play (the server clears its back
    // passer then), true after the agent's own kick or tackle (the server counts a keeper's
    // own kick as its side's); else `backPass`.
    static bool getBackPass(const WorldModel& worldModel, bool backPass);
    // The back-pass flag after a see in which the ball was seen. `velocityBefore` is the
    // ball's velocity the model held before the see, `velocityGap` the cycles since its
    // velocity was last seen before (0: never). When its velocity was seen in this see and
    // at most MAX_MOTION_GAP cycles before, a change of it names the kicker (seen at most
    // MAX_UNSEEN_GAP cycles before, only a kicker that gives true): a teammate seen
    // kicking or tackling by where the ball was kicked (its path traced back over the gap)
    // gives true; an opponent seen kicking there (or tackling, when the change came in the
    // one step this see shows), with every player by it that may be ours seen with its body
    // and no mark, false (a tackle reaches farther than a kick); the agent alone nearest to
    // that place (the ball bounced off it) `backPass`; for a change as strong as our tackles
    // give, over one step with no opponent by it marked, each seen with its body, a teammate
    // seen facing it within reach true (our tackles go out as fouls, which beside an opponent
    // show no mark), over more steps with no opponent seen kicking or tackling there a
    // teammate seen facing one of the places within reach true (a kick's mark shows only in
    // the see right after the touch); else the player nearest to that place where it stood
    // then (one seen running taken back along its pace), when within reach of it: a teammate
    // nearer than every opponent gives true, an opponent nearer than every teammate false,
    // nobody `backPass`; reach is BALL_CLOSE_DISTANCE plus the sight error of both seen from
    // afar. With no change seen (or one over the longer gap that gives no true), a teammate
    // at the ball the same way but within BALL_CLOSE_DISTANCE as seen may be playing it: true;
    // with its velocity not seen in this see (too far), an opponent so at it false; else
    // `backPass`. Players 2 to 11 of ours, every opponent, whose position is known.
    static bool getBackPassAfterSee(const WorldModel& worldModel, bool backPass,
                                    const Vector& velocityBefore, unsigned int velocityGap);
    // Whether an opponent whose position is known is near the ball: it could be playing it.
    static bool isOpponentNearBall(const WorldModel& worldModel);

    // The player in possession of the ball, or null.
    static const Player* getBallOwner(const WorldModel& worldModel);

private:
    // Appends `pos`, dropping the oldest when MAX_HISTORY are held.
    static void record(std::vector<Vector>& history, const Vector& pos);
};

#endif
