#ifndef WITHOUTBALL_FORMATIONTYPEINFO_H
#define WITHOUTBALL_FORMATIONTYPEINFO_H

#include <array>
#include <ostream>

#include "foundation/Point.h"
#include "withoutball/PlayerTypeInfo.h"

// Formation slot 0..4 as numbered in the formation file; FORMATION_CURRENT stands for the
// current formation in the getters that take one.
enum FormationT : int
{
    FORMATION_CURRENT = 0,
    FORMATION_1 = 1,
    FORMATION_2 = 2,
    FORMATION_3 = 3,
    FORMATION_4 = 4,
    FORMATION_COUNT = 5
};

// One formation of the formation file: every player's home point and role, and the records
// of the nine roles. Player indices out of 0..10 and role indices out of 0..8 are ignored
// by the setters (result false) and read the defaults in the getters.
class FormationTypeInfo
{
public:
    static constexpr int PLAYER_COUNT = 11;

    FormationTypeInfo() = default;

    bool setFormationType(FormationT type);
    FormationT getFormationType() const { return formationType; }

    bool setPosHome(Point pos, int player);
    bool setXPosHome(double x, int player);
    bool setYPosHome(double y, int player);
    Point getPosHome(int player) const;

    bool setPlayerType(PlayerT type, int player);
    PlayerT getPlayerType(int player) const;

    bool setPlayerTypeInfo(const PlayerTypeInfo& info, int type);
    const PlayerTypeInfo& getPlayerTypeInfo(int type) const;
    PlayerTypeInfo& setPlayerTypeInfo(int type);
    const PlayerTypeInfo& getPlayerTypeInfoOfPlayer(int player) const;

    // The eight data rows in the file's order, reals as "%3.2f ", integers as "%5d ".
    void show(std::ostream& os) const;

    static bool isPlayerIndex(int player) { return player >= 0 && player < PLAYER_COUNT; }
    static bool isTypeIndex(int type) { return type >= 0 && type < PLAYER_TYPE_COUNT; }

private:
    FormationT formationType = FORMATION_CURRENT;
    std::array<Point, PLAYER_COUNT> posHome{};                // metres
    std::array<PlayerT, PLAYER_COUNT> playerType{};           // all PT_0
    std::array<PlayerTypeInfo, PLAYER_TYPE_COUNT> playerTypeInfo{};
    // Returned for an index out of range; writes to it are thrown away on the next call.
    mutable PlayerTypeInfo outOfRange;
};

#endif
