#ifndef COACH_TYPEINFO_H
#define COACH_TYPEINFO_H

#include "foundation/Vector.h"
#include "worldmodel/Side.h"

class ConfigGroup;

// The parameters of one heterogeneous player type, and whether one observed dash, turn
// or kick between two consecutive cycles could come from a player of this type.
// The "able" tests answer 0 (impossible), 1 (only within the widened noise margin) or 2.
class TypeInfo
{
public:
    // The server parameters the tests below use, read once by name.
    struct ServerValues
    {
        ServerValues() = default;
        explicit ServerValues(const ConfigGroup& serverParam);

        float playerRand = 0;
        float maxPower = 0;
        float minPower = 0;
        float maxMoment = 0;  // degrees
        float minMoment = 0;  // degrees
        float ballSize = 0;   // metres
        float kickPowerRate = 0;
        float kickRandFactorLeft = 0;
        float kickRandFactorRight = 0;
    };

    void setByPlayerType(const ConfigGroup& playerType);

    int isAbleToDash(Vector velNew, Vector velOld, float bodyDir, const ServerValues& server) const;
    bool isMaxDash(Vector velNew, Vector velOld, float bodyDir, const ServerValues& server) const;
    // turnAngle: the absolute body turn, degrees.
    int isAbleToTurn(Vector vel, float turnAngle, const ServerValues& server) const;
    bool isMaxTurn(Vector vel, float turnAngle, const ServerValues& server) const;
    // The kicker is an opponent of the coach's side `ownSide`.
    int isAbleToKick(Vector playerPos, Vector ballPos, float bodyDir, Vector ballAccel, Side ownSide,
                     const ServerValues& server) const;

    float playerSpeedMax = 0;
    float staminaIncMax = 0;
    float playerDecay = 0;
    float inertiaMoment = 0;
    float dashPowerRate = 0;
    float playerSize = 0;
    float kickableMargin = 0;
    float kickRand = 0;
    float extraStamina = 0;
    float effortMax = 0;
    float effortMin = 0;

private:
    // The dash power that explains the change, and the acceleration's left component.
    bool dashPower(Vector velNew, Vector velOld, float bodyDir, float& power, float& leftAccel) const;
};

#endif
