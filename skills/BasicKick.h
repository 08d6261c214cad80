#ifndef SKILLS_BASICKICK_H
#define SKILLS_BASICKICK_H

#include <memory>
#include <optional>

#include "foundation/Vector.h"
#include "protocol/KickCommand.h"
#include "skills/BasicAction.h"

class Ball;
class Body;

// Base of the kick skills: the server's kick physics and what every kick reports (its
// kick and trajectory vectors and whether the power limit allows it). A kick that is not
// possible still builds its command; callers ask isPossible where it matters.
class BasicKick : public BasicAction
{
public:
    explicit BasicKick(ActionType creator) : BasicAction(creator) {}
    ~BasicKick() override;

    KickCommand* getCommand() override = 0;

    // The server's reduction of kick power with the ball's distance from the body's edge
    // and its direction off the body direction: 1 for a ball touching the body straight
    // ahead, 0.5 at the far corner of the kickable area behind; 0 or less out of reach.
    static float getPositionFactor(const Body& body, const Ball& ball);
    // The acceleration (metres per cycle) divided by the position factor; divided once more
    // by kick_power_rate it becomes a power.
    static float needKick(float acceleration, const Body& body, const Ball& ball);
    // Start speed (metres per cycle) with which the ball covers the distance (metres) and
    // ends at the end speed.
    static float getKickSpeedToTravel(float distance, float endSpeed, const Ball& ball);
    // Field direction (degrees) in which a kick of that power must push the ball so that
    // its resulting velocity points in `direction`.
    static float directionOfMaxPowerKick(float direction, const Body& body, const Ball& ball,
                                         float power);
    // For a wanted velocity (`speed` metres per cycle along `direction`, degrees, field frame)
    // that a kick of `power` cannot give: the field direction of the kick of that power after
    // which the ball moves along `direction` at the speed nearest the wanted one. That is the
    // push of directionOfMaxPowerKick when even it leaves the ball slower than wanted, and
    // its twin that brakes along the direction when even braking leaves the ball faster.
    // None when no kick of that power keeps the ball on that direction (its speed across it
    // is more than the kick can cancel, or the ball would end up going backwards), and when
    // the wanted velocity is within the kick's reach after all.
    static std::optional<float> directionOfKickAlong(float direction, float speed,
                                                     const Body& body, const Ball& ball,
                                                     float power);

    // The kick the wanted velocity needs: power as magnitude (also above maxpower, where the
    // command sent carries less), direction relative to the body; set only by the core kick.
    Vector getKickVec() const { return kickVec; }
    // Direction of the wanted ball velocity; magnitude: the needed velocity change / (1 - decay).
    Vector getTrajVec() const { return trajVec; }
    bool isPossible() const { return possible; }

protected:
    // Takes over another kick's command (null once handed over), flag and trajectory.
    void takeOver(BasicKick& inner);

    Vector kickVec;
    Vector trajVec;
    bool possible = false;
    std::unique_ptr<KickCommand> command; // owned until getCommand hands it over
};

#endif
