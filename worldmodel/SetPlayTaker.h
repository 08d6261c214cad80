#ifndef WORLDMODEL_SETPLAYTAKER_H
#define WORLDMODEL_SETPLAYTAKER_H

#include "foundation/Vector.h"
#include "worldmodel/PlayMode.h"

class WorldModel;

// Whether the agent, having taken one of our set plays, may play the ball again. The
// server calls a free-kick fault when the taker kicks again after a dash before another
// player touched the ball: kicks without a dash between them (one kick in several parts)
// are allowed, and a new play mode other than play-on makes the ball free for everybody.
class SetPlayTaker
{
public:
    virtual ~SetPlayTaker() = default;

    // Our kick-offs, free kicks (also after their faults and after our keeper's catch),
    // kick-ins, corner kicks and goal kicks: the play modes in which one of ours kicks first.
    static bool isOurSetPlay(PlayMode mode);

    // At each sense_body, for the step it ends: `stepMode` the play mode the step began in
    // (the server calls a play mode at the end of a step, before the next sense_body);
    // `kicked` the agent's kick or tackle was carried out in it, `dashed` its dash.
    void afterStep(PlayMode stepMode, bool kicked, bool dashed);
    // The referee's call of `mode`.
    void playModeChanged(PlayMode mode);
    // Another player kicked or tackled the ball.
    void touchedByOther();

    bool isTaker() const { return taker; }
    // The taker has dashed since its kick: kicking now would be the fault.
    bool isSecondTouchBanned() const { return taker && dashedSinceKick; }

    // Whether the ball seen now moves otherwise than `predictedVel` (metres per cycle, carried
    // on from its sighting at `previousSeeTime`) says, or, too far for the see to give its
    // velocity, lies away from `predictedPos`, beside another player who can have played it.
    // Only a ball also seen within the last cycles, and a step without the agent's own kick,
    // tackle or collision, tells that.
    static bool isPlayedByOther(const WorldModel& worldModel, const Vector& predictedPos,
                                const Vector& predictedVel, unsigned int previousSeeTime);

private:
    bool taker = false;
    bool dashedSinceKick = false;
};

#endif
