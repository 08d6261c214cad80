#ifndef WITHOUTBALL_FORMATIONS_H
#define WITHOUTBALL_FORMATIONS_H

#include <array>
#include <ostream>

#include "foundation/Point.h"
#include "withoutball/FormationTypeInfo.h"
#include "withoutball/PlayerTypeInfo.h"

// World-object ids as far as the formations use them: the two sides' players, the goals,
// flags and lines, and the agent itself.
enum ObjectT : int
{
    OBJECT_ILLEGAL = -1,
    OBJECT_GOAL_FIRST = 1,           // 1..2
    OBJECT_LINE_FIRST = 4,           // 4..7
    OBJECT_FLAG_FIRST = 8,           // 8..60
    OBJECT_PLAYER_SIDE_B_FIRST = 61, // 61..71
    OBJECT_PLAYER_SIDE_A_FIRST = 73, // 73..83
    OBJECT_SELF = 89
};

// The team formations of the formation file (up to five): each player's home point and role,
// and the strategic position of a player for a ball position.
class Formations
{
public:
    static constexpr int FORMATION_SLOTS = FORMATION_COUNT;
    // Longest line of the formation file, in characters; a longer line ends the reading.
    static constexpr int MAX_LINE_LENGTH = 255;

    // Every formation at its defaults.
    Formations();
    // The defaults, then the file; messages on standard error when there is no name or the
    // file cannot be read. `current` and `playerInFormation` are set whenever a name is given.
    Formations(const char* fileName, FormationT current, int playerInFormation);

    // Reads the file into the formations as they stand; on success sets the current
    // formation and the player, else writes the constructor's messages and leaves them.
    bool loadFormations(const char* fileName, FormationT current, int playerInFormation);
    // The reader; false only when the file cannot be opened.
    bool readFormations(const char* fileName);

    bool setFormation(FormationT formation);
    FormationT getFormation() const { return curFormation; }
    bool setPlayerInFormation(int player);
    int getPlayerInFormation(ObjectT object = OBJECT_SELF) const;

    // The role of player (0..10; -1 for the player in formation) in the formation
    // (FORMATION_CURRENT for the current one); PT_0 for an index out of range.
    PlayerT getPlayerType(int player = -1, FormationT formation = FORMATION_CURRENT) const;
    PlayerT getPlayerType(ObjectT object, FormationT formation = FORMATION_CURRENT) const;
    // Index of an object id by the table of ids; -1 for any other id.
    static int getPlayerIndex(ObjectT object);

    // The player's home point drawn towards the ball by its role's attractions, kept inside
    // the role's x band, behind the ball when the role says so, within maxYFraction of the
    // half width and not beyond maxXInPlayMode. `inBallPossession` does not enter.
    Point getStrategicPosition(int player, Point ball, double maxXInPlayMode,
                               bool inBallPossession, double maxYFraction,
                               FormationT formation = FORMATION_CURRENT) const;

    const FormationTypeInfo& getFormationTypeInfo(FormationT formation) const;

    void show(std::ostream& os) const;

private:
    // The formation slot a getter means: FORMATION_CURRENT is the current one.
    int slotOf(FormationT formation) const;
    // One data line at position `position` (0..8) of the record into `info` (null for a
    // record whose slot is out of range: the line is read and nothing stored).
    static void readDataLine(char* line, int position, FormationTypeInfo* info);

    std::array<FormationTypeInfo, FORMATION_SLOTS> formations{};
    FormationT curFormation = FORMATION_CURRENT;
    int playerInFormation = 0;
};

#endif
