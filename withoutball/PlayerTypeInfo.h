#ifndef WITHOUTBALL_PLAYERTYPEINFO_H
#define WITHOUTBALL_PLAYERTYPEINFO_H

#include <ostream>

// Index 0..8 of a formation's player-type (role) records; not the server's heterogeneous type.
enum PlayerT : int
{
    PT_0 = 0,
    PT_1,
    PT_2,
    PT_3,
    PT_4,
    PT_5,
    PT_6,
    PT_7,
    PT_8,
    PLAYER_TYPE_COUNT
};

// One role of a formation: how strongly a player of this role follows the ball, whether it
// stays behind the ball and the band of x (metres) it keeps to.
class PlayerTypeInfo
{
public:
    PlayerTypeInfo() = default;
    PlayerTypeInfo(PlayerT type, double attrX, double attrY, double minX, double maxX,
                   bool behindBall);

    bool setValues(PlayerT type, double attrX, double attrY, double minX, double maxX,
                   bool behindBall);

    bool setPlayerType(PlayerT type);
    PlayerT getPlayerType() const { return playerType; }
    bool setAttrX(double value);
    double getAttrX() const { return attrX; }
    bool setAttrY(double value);
    double getAttrY() const { return attrY; }
    bool setMinX(double value);
    double getMinX() const { return minX; }
    bool setMaxX(double value);
    double getMaxX() const { return maxX; }
    bool setBehindBall(bool value);
    bool getBehindBall() const { return behindBall; }

    // "(type, attrX, attrY, minX, maxX, behindBall)" and a new line; the flag as 0 or 1.
    void show(std::ostream& os) const;

private:
    PlayerT playerType = PT_0;
    double attrX = 1000.0; // share of the ball's x added to the home x
    double attrY = 1000.0; // share of the ball's y added to the home y
    double minX = 1000.0;  // metres
    double maxX = 1000.0;  // metres
    bool behindBall = false;
};

#endif
