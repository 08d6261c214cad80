#ifndef WORLDMODEL_BACKPASSJUDGE_H
#define WORLDMODEL_BACKPASSJUDGE_H

#include "foundation/Vector.h"
#include "worldmodel/TeamId.h"

class Ball;
class WorldModel;

// Whether our side played the ball last, as far as the agent can tell: our keeper's catch of
// such a ball is a back pass. The server's referee notes after each step which sides touched
// the ball (a kick, a tackle, a player running into it); one side's touch makes it that side's
// ball, both sides' touches in one step make it nobody's, and the opponents' restart clears it.
// The agent sees few touches: each see gives places and marks, gathered once into evidence
// about where the ball was turned, and judged by an ordered list of rules.
class BackPassJudge
{
public:
    virtual ~BackPassJudge() = default;

    // Sightings of the ball's velocity at most this many cycles apart show a kick between
    // them and whose it was.
    static constexpr unsigned int MAX_MOTION_GAP = 3;
    // Up to this many cycles apart a change still shows where the ball was last turned, but
    // not that nobody else touched it in the gap: traced to our player it sets the flag, to
    // both sides at once it clears it, else the ball is judged as with no change seen (a flag
    // cleared wrongly gives a free kick by our goal away). From a longer gap the keeper cannot
    // tell whether the ball was kicked.
    static constexpr unsigned int MAX_UNSEEN_GAP = 5;

    // A kick an earlier see showed by its mark at the ball, since the ball's velocity was last
    // seen: `gap` cycles before now (0: none), the ball where that see placed it.
    struct MarkedKick
    {
        unsigned int gap = 0;
        Vector ball;
    };

    // A teammate's kick heard as it kicked: its number (0: none heard), whether afterKickHeard
    // left the flag clear for an opponent by the ball, whether none of theirs was within a
    // tackle of it (see isUnchallenged), whether the see comes in the step the kick's message
    // tells of, so that the ball seen is the kick's own result, and whether it was a tackle
    // with an opponent by the ball (the flag set all the same).
    struct HeardKick
    {
        unsigned int kicker = 0;
        bool beside = false;
        bool unchallenged = false;
        bool inKickStep = false;
        bool tackledBeside = false;
        // The flag as it stood before the message, and the ball's velocity the model held then
        // when its velocity was seen at most a step before (`runKnown`).
        bool flagBefore = false;
        bool runKnown = false;
        Vector runBefore{0.0f, 0.0f};
    };

    // A teammate's routine report of the ball: its number (0: none heard) and where it said the
    // ball stands a step on, its own command carried out.
    struct ReportedBall
    {
        unsigned int reporter = 0;
        Vector ball;
    };

    // A teammate's routine reports heard for every step from `since` to `until`, the steps its
    // commands went out in (0: none). A teammate whose kick or tackle sends the ball into our
    // penalty area, or leaves it there, says so instead, so in none of those steps did it send
    // the ball there as it reckoned the ball.
    struct RoutineRun
    {
        unsigned int since = 0;
        unsigned int until = 0;
    };

    // Whether `ball`, rolling on from where it is until it stops, enters our penalty area or
    // lies in it, the area taken `inset` metres inside its lines. Our player's kick or tackle
    // that leaves the ball so is said as a clear; the keeper's judgement reads that back.
    static bool rollsIntoOurArea(const Ball& ball, float inset);

    // The run after a teammate's routine report of its command in `step`. A step missed (its
    // message was another, or not heard) starts a new run.
    static RoutineRun afterRoutineReport(const RoutineRun& run, unsigned int step);

    // The flag after a sense_body: false while the opponents restart play, true after the
    // agent's own kick or tackle (the server counts a keeper's own kick as its side's), else
    // `backPass`.
    static bool afterSenseBody(const WorldModel& worldModel, bool backPass);
    // The flag after a see in which the ball was seen. `velocityBefore` is the ball's velocity
    // the model held before the see, `velocityGap` the cycles since its velocity was last seen
    // before (0: never), `heard` the teammate's kick that announced `velocityBefore` since
    // then (none: the velocity was seen or reckoned), `markedKick` a kick seen by its mark
    // within that gap.
    static bool afterSee(const WorldModel& worldModel, bool backPass, const Vector& velocityBefore,
                         unsigned int velocityGap, const HeardKick& heard, const MarkedKick& markedKick);
    // Whether this see, which showed the ball, showed a kick at it by its mark: a player seen
    // with a kick mark by the ball names the side that kicked it in the step before.
    static bool isKickMarkedAtBall(const WorldModel& worldModel);

    // The flag after a see in which the ball was not seen: a player seen with a kick mark by
    // the ball where the model holds it (a teammate's report places it) kicked it in the step
    // before, unless the model holds it too coarsely.
    static bool afterSeeWithoutBall(const WorldModel& worldModel, bool backPass);

    // Whether an opponent seen lately stood at the ball at `kickedFrom` as our teammate kicked
    // it, within the sight's error of it; one seen frozen by its tackle before the kick's step
    // did not.
    static bool isBesideThem(const WorldModel& worldModel, const Vector& kickedFrom);
    // The flag after a teammate's kick heard as it kicked: set, unless `besideThem`
    // (isBesideThem). Their player at a ball kicks it, and both sides' kicks in one step leave it
    // nobody's. A `tackle` sets it there too: our tackle's charge voids their kick in that step
    // when the server takes the tackle first, and in matches it was ours alone about three times
    // in four.
    static bool afterKickHeard(bool besideThem, bool tackle);

    // Whether none of theirs could have touched the ball at `kickedFrom` as our teammate kicked
    // it: none seen lately within a tackle's reach of it (within the sight's error), nor any
    // the model holds that near, give or take how coarsely it holds it.
    static bool isUnchallenged(const WorldModel& worldModel, const Vector& kickedFrom);

    // The flag at the first see of the ball's velocity `steps` cycles after a teammate's kick
    // heard beside their player (afterKickHeard left it clear), `said` the velocity the kick
    // announced: both sides' kicks in one step add up, so the ball running on as said shows
    // that theirs did not kick it then, nor anyone since. Else as it was.
    static bool afterKickBesideThem(const WorldModel& worldModel, bool backPass, const Vector& said,
                                    unsigned int steps);
    // The same after a teammate's tackle heard beside their player (afterKickHeard set the
    // flag): the ball running far off what the tackle said, beyond what the tackle's own
    // reckoning and the sight miss by, was kicked by theirs in that step too, and is nobody's.
    // Else as it was.
    static bool afterTackleBesideThem(const WorldModel& worldModel, bool backPass, const Vector& said,
                                      unsigned int steps);

    // The flag after a see that showed the ball, `report` heard in this step from the teammate
    // the see shows kicking by the ball: the report is of that kick. The ball seen off where it
    // said, beyond the sight's error and the kick's noise, with their player within a tackle of
    // the kicker, was touched by theirs in that step too (their foul tackle shows no mark), and
    // both sides' touches in one step leave it nobody's. Else as it was.
    static bool afterKickReported(const WorldModel& worldModel, bool backPass, const ReportedBall& report);

    // The distance (metres) from `spot` of the nearest of a team's players 2 to 11 (every
    // number with `withGoalie`) whose position is known, or seen in this see without its
    // number, where it stood `stepsBack` cycles before now; infinity when there is none.
    static float nearestKnownTo(const WorldModel& worldModel, const Vector& spot, TeamId team,
                                bool withGoalie, unsigned int stepsBack = 0);
};

#endif
