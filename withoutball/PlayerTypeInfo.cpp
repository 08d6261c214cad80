/*
 * Stores the values of one formation role and prints them as a single line.
 */
#include "withoutball/PlayerTypeInfo.h"

PlayerTypeInfo::PlayerTypeInfo(PlayerT type, double attrX, double attrY, double minX,
                               double maxX, bool behindBall)
{
    setValues(type, attrX, attrY, minX, maxX, behindBall);
}

// Replaces the whole record at once. The values are taken as given: minX is not compared with
// maxX, and the result is true for any input, as in the single setters.
bool PlayerTypeInfo::setValues(PlayerT type, double newAttrX, double newAttrY, double newMinX,
                               double newMaxX, bool newBehindBall)
{
    playerType = type;
    attrX = newAttrX;
    attrY = newAttrY;
    minX = newMinX;
    maxX = newMaxX;
    behindBall = newBehindBall;
    return true;
}

bool PlayerTypeInfo::setPlayerType(PlayerT type)
{
    playerType = type;
    return true;
}

bool PlayerTypeInfo::setAttrX(double value)
{
    attrX = value;
    return true;
}

bool PlayerTypeInfo::setAttrY(double value)
{
    attrY = value;
    return true;
}

bool PlayerTypeInfo::setMinX(double value)
{
    minX = value;
    return true;
}

bool PlayerTypeInfo::setMaxX(double value)
{
    maxX = value;
    return true;
}

bool PlayerTypeInfo::setBehindBall(bool value)
{
    behindBall = value;
    return true;
}

// The role is cast to int so that its index is printed, which also keeps the output independent of
// any stream operator for the enum.
void PlayerTypeInfo::show(std::ostream& os) const
{
    os << "(" << static_cast<int>(playerType) << ", " << attrX << ", " << attrY << ", " << minX
       << ", " << maxX << ", " << (behindBall ? 1 : 0) << ")" << '\n';
}
