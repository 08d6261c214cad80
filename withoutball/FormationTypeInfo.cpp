/*
 * Stores one formation as plain tables and guards every indexed access, so callers can pass
 * numbers read from a file unchecked. A player leads to a role through playerType, and the role
 * leads to its record in playerTypeInfo. Rejected writes leave the old entry in place.
 */
#include "withoutball/FormationTypeInfo.h"

#include <cstdio>

bool FormationTypeInfo::setFormationType(FormationT type)
{
    formationType = type;
    return true;
}

bool FormationTypeInfo::setPosHome(Point pos, int player)
{
    if (!isPlayerIndex(player))
        return false;
    posHome[player] = pos;
    return true;
}

bool FormationTypeInfo::setXPosHome(double x, int player)
{
    if (!isPlayerIndex(player))
        return false;
    posHome[player].x = static_cast<float>(x);
    return true;
}

bool FormationTypeInfo::setYPosHome(double y, int player)
{
    if (!isPlayerIndex(player))
        return false;
    posHome[player].y = static_cast<float>(y);
    return true;
}

Point FormationTypeInfo::getPosHome(int player) const
{
    return isPlayerIndex(player) ? posHome[player] : Point();
}

bool FormationTypeInfo::setPlayerType(PlayerT type, int player)
{
    // Both indices are checked, so playerType holds only roles that have a record in
    // playerTypeInfo.
    if (!isPlayerIndex(player) || !isTypeIndex(type))
        return false;
    playerType[player] = type;
    return true;
}

PlayerT FormationTypeInfo::getPlayerType(int player) const
{
    return isPlayerIndex(player) ? playerType[player] : PT_0;
}

bool FormationTypeInfo::setPlayerTypeInfo(const PlayerTypeInfo& info, int type)
{
    if (!isTypeIndex(type))
        return false;
    playerTypeInfo[type] = info;
    return true;
}

const PlayerTypeInfo& FormationTypeInfo::getPlayerTypeInfo(int type) const
{
    if (isTypeIndex(type))
        return playerTypeInfo[type];
    // Reset on each bad index, so values written through an earlier out-of-range reference do not
    // show up here as defaults. Both overloads share this object, so a reference kept from one bad
    // call changes with the next.
    outOfRange = PlayerTypeInfo();
    return outOfRange;
}

PlayerTypeInfo& FormationTypeInfo::setPlayerTypeInfo(int type)
{
    if (isTypeIndex(type))
        return playerTypeInfo[type];
    outOfRange = PlayerTypeInfo();
    return outOfRange;
}

const PlayerTypeInfo& FormationTypeInfo::getPlayerTypeInfoOfPlayer(int player) const
{
    // A player out of range reads as PT_0, so the result is then the stored record of role 0, not
    // a default record.
    return getPlayerTypeInfo(getPlayerType(player));
}

void FormationTypeInfo::show(std::ostream& os) const
{
    char text[64];
    auto real = [&](double value) {
        // snprintf cuts off a number too long for text instead of writing past its end.
        std::snprintf(text, sizeof text, "%3.2f ", value);
        os << text;
    };
    auto integer = [&](int value) {
        std::snprintf(text, sizeof text, "%5d ", value);
        os << text;
    };
    // The rows follow positions 1 to 8 of Formations::readDataLine: home x, home y, role, both
    // attractions, behind-ball flag, lowest x, highest x. The slot number that opens a record in
    // the file is not written.
    for (const Point& p : posHome)
        real(p.x);
    os << '\n';
    for (const Point& p : posHome)
        real(p.y);
    os << '\n';
    for (PlayerT t : playerType)
        integer(t);
    os << '\n';
    for (const PlayerTypeInfo& r : playerTypeInfo)
        real(r.getAttrX());
    os << '\n';
    for (const PlayerTypeInfo& r : playerTypeInfo)
        real(r.getAttrY());
    os << '\n';
    for (const PlayerTypeInfo& r : playerTypeInfo)
        integer(r.getBehindBall() ? 1 : 0);
    os << '\n';
    for (const PlayerTypeInfo& r : playerTypeInfo)
        real(r.getMinX());
    os << '\n';
    for (const PlayerTypeInfo& r : playerTypeInfo)
        real(r.getMaxX());
    os << '\n';
}
