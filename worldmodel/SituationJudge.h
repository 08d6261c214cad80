#ifndef WORLDMODEL_SITUATIONJUDGE_H
#define WORLDMODEL_SITUATIONJUDGE_H

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "foundation/Vector.h"
#include "worldmodel/BackPassJudge.h"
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
    // ball and the server's ball noise explain: this much, plus a part per metre of its
    // distance (the see's velocity grows coarser with distance) and a part of its speed.
    static constexpr float MOTION_CHANGE_SPEED = 0.2f;
    static constexpr float MOTION_CHANGE_PER_METRE = 0.01f;
    static constexpr float MOTION_CHANGE_RATE = 0.1f;
    // Whether the ball's velocity seen now, `now`, shows a touch since `before` was carried on
    // (both metres per cycle), the ball `distance` metres from the agent.
    static bool isBallMotionChanged(const Vector& before, const Vector& now, float distance);

    // The back-pass flag (whether our side played the ball last as far as the agent knows;
    // see BackPassJudge) after a sense_body, and after a see in which the ball was seen:
    // `velocityBefore` the ball's velocity the model held before the see, `velocityGap` the
    // cycles since its velocity was last seen before (0: never), `heard` the teammate's kick
    // that announced that velocity since (none: seen or reckoned), `markedKick` a kick an
    // earlier see within that gap showed by its mark.
    static bool getBackPass(const WorldModel& worldModel, bool backPass);
    static bool getBackPassAfterSee(const WorldModel& worldModel, bool backPass, const Vector& velocityBefore,
                                    unsigned int velocityGap,
                                    const BackPassJudge::HeardKick& heard = BackPassJudge::HeardKick(),
                                    const BackPassJudge::MarkedKick& markedKick = BackPassJudge::MarkedKick());
    // Whether an opponent whose position is known is near the ball: it could be playing it.
    static bool isOpponentNearBall(const WorldModel& worldModel);

    // The player in possession of the ball, or null.
    static const Player* getBallOwner(const WorldModel& worldModel);

private:
    // Appends `pos`, dropping the oldest when MAX_HISTORY are held.
    static void record(std::vector<Vector>& history, const Vector& pos);
};

#endif
