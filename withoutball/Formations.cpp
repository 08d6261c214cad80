/*
 * Loads formation tables from a text file and turns them into a target position for a player,
 * given where the ball is. The reader treats the lines that are not skipped as records of nine: a
 * slot number, then eight data rows that readDataLine spreads over that slot. Lookups go through
 * slotOf, which falls back on curFormation, and a player of -1 stands for playerInFormation. Both
 * are therefore shared defaults that should be set before such lookups.
 */
#include "withoutball/Formations.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <iostream>

#include "foundation/Parse.h"

namespace
{
// Comment lines start with "#" in the first column; empty lines and lines of white space
// only are skipped too.
bool isSkippedLine(const char* line)
{
    if (line[0] == '#')
        return true;
    // The cast is needed because isspace is undefined for negative values, which bytes above 127
    // give where char is signed. A lone carriage return counts as white space, so the line is
    // skipped.
    for (const char* c = line; *c != '\0'; ++c)
        if (!std::isspace(static_cast<unsigned char>(*c)))
            return false;
    return true;
}

// The half width of the field (metres), the base of the strategic y limit.
constexpr double HALF_FIELD_WIDTH = 0.5 * 68.0;
} // namespace

Formations::Formations() = default;

Formations::Formations(const char* fileName, FormationT current, int player)
{
    if (fileName == nullptr || fileName[0] == '\0')
    {
        std::cerr << "(Formations::Formations) No Filename given" << std::endl;
        return;
    }
    if (!readFormations(fileName))
        std::cerr << "(Formations::Formations) Error reading file " << fileName << std::endl;
    setFormation(current);
    setPlayerInFormation(player);
}

bool Formations::loadFormations(const char* fileName, FormationT current, int player)
{
    if (fileName == nullptr || fileName[0] == '\0')
    {
        std::cerr << "(Formations::Formations) No Filename given" << std::endl;
        return false;
    }
    // The reader writes straight into formations and only a file that cannot be opened fails. A
    // file that ends early still counts as loaded, and entries it does not reach keep their former
    // values.
    if (!readFormations(fileName))
    {
        std::cerr << "(Formations::Formations) Error reading file " << fileName << std::endl;
        return false;
    }
    setFormation(current);
    setPlayerInFormation(player);
    return true;
}

bool Formations::readFormations(const char* fileName)
{
    std::ifstream in(fileName == nullptr ? "" : fileName);
    if (!in)
    {
        std::cerr << "(readValues::readValues) Could not open file '"
                  << (fileName == nullptr ? "" : fileName) << "'" << std::endl;
        return false;
    }
    // One line plus its terminating NUL; getline fails on a longer line, which ends the
    // reading like the end of the file.
    char line[MAX_LINE_LENGTH + 1];
    int position = 0;
    FormationTypeInfo* info = nullptr;
    while (in.getline(line, sizeof line))
    {
        if (isSkippedLine(line))
            continue;
        if (position == 0)
        {
            char* cursor = line;
            const int slot = Parse::parseFirstInt(&cursor);
            // With a bad slot number info becomes null, but the next eight lines are still
            // counted, so the following record starts at position 0 again.
            info = (slot >= 0 && slot < FORMATION_SLOTS) ? &formations[slot] : nullptr;
        }
        else
            readDataLine(line, position, info);
        // Skipped lines never get here, so comments and blank lines may stand anywhere, even
        // inside a record, without shifting the rows.
        position = (position + 1) % 9;
    }
    return true;
}

void Formations::readDataLine(char* line, int position, FormationTypeInfo* info)
{
    char* cursor = line;
    // Rows 1 to 3 hold eleven numbers, one per player. Rows 4 to 8 hold nine, one per role, so a
    // role's record is filled column by column over five lines.
    switch (position)
    {
    case 1:
    case 2:
        for (int p = 0; p < FormationTypeInfo::PLAYER_COUNT; ++p)
        {
            const double value = Parse::parseFirstDouble(&cursor);
            if (info == nullptr)
                continue;
            if (position == 1)
                info->setXPosHome(value, p);
            else
                info->setYPosHome(value, p);
        }
        break;
    case 3:
        for (int p = 0; p < FormationTypeInfo::PLAYER_COUNT; ++p)
        {
            const int type = Parse::parseFirstInt(&cursor);
            // A role out of 0..8 would index past the role table: the entry keeps its value.
            if (info != nullptr)
                info->setPlayerType(static_cast<PlayerT>(type), p);
        }
        break;
    default:
        for (int t = 0; t < PLAYER_TYPE_COUNT; ++t)
        {
            if (position == 6)
            {
                const int flag = Parse::parseFirstInt(&cursor);
                if (info != nullptr)
                    info->setPlayerTypeInfo(t).setBehindBall(flag == 1);
                continue;
            }
            const double value = Parse::parseFirstDouble(&cursor);
            if (info == nullptr)
                continue;
            // This overload returns the stored record by reference, so the setters below change
            // the formation itself.
            PlayerTypeInfo& record = info->setPlayerTypeInfo(t);
            if (position == 4)
                record.setAttrX(value);
            else if (position == 5)
                record.setAttrY(value);
            else if (position == 7)
                record.setMinX(value);
            else
                record.setMaxX(value);
        }
        break;
    }
}

// FORMATION_CURRENT is 0 and passes the range check, so here it selects slot 0 rather than keeping
// the current one. The result is true even when the value is ignored.
bool Formations::setFormation(FormationT formation)
{
    // A slot out of range keeps the current formation.
    if (formation >= 0 && formation < FORMATION_SLOTS)
        curFormation = formation;
    return true;
}

bool Formations::setPlayerInFormation(int player)
{
    playerInFormation = player;
    return true;
}

int Formations::getPlayerInFormation(ObjectT object) const
{
    return object == OBJECT_SELF ? playerInFormation : getPlayerIndex(object);
}

int Formations::slotOf(FormationT formation) const
{
    // With curFormation 2, an argument of 0 or 5 gives slot 2 and an argument of 3 gives slot 3.
    // Slot 0 can thus be read only while it is the current formation.
    if (formation == FORMATION_CURRENT || formation < 0 || formation >= FORMATION_SLOTS)
        return curFormation;
    return formation;
}

PlayerT Formations::getPlayerType(int player, FormationT formation) const
{
    if (player == -1)
        player = playerInFormation;
    return formations[slotOf(formation)].getPlayerType(player);
}

PlayerT Formations::getPlayerType(ObjectT object, FormationT formation) const
{
    // Only the players' ids (and the agent's) name a player; any other id reads role 0.
    const bool isPlayer = object == OBJECT_SELF
                          || (object >= OBJECT_PLAYER_SIDE_B_FIRST && object <= 71)
                          || (object >= OBJECT_PLAYER_SIDE_A_FIRST && object <= 83);
    // This must come before the index lookup: getPlayerIndex also numbers goals, lines and flags,
    // and its -1 for unknown ids would be taken as the player in formation.
    if (!isPlayer)
        return PT_0;
    return getPlayerType(getPlayerInFormation(object), formation);
}

// Each kind of object is numbered from its own base, so indices overlap: 73, 61, 1 and 4 all give
// 0, while flags 8 to 60 give 2 to 54. The agent's own id gives -1, which is why
// getPlayerInFormation handles it first.
int Formations::getPlayerIndex(ObjectT object)
{
    const int id = object;
    if (id >= 73 && id <= 83)
        return id - 73;
    if (id >= 61 && id <= 71)
        return id - 61;
    if (id >= 1 && id <= 2)
        return id - 1;
    if (id >= 8 && id <= 60)
        return id - 6;
    if (id >= 4 && id <= 7)
        return id - 4;
    return -1;
}

Point Formations::getStrategicPosition(int player, Point ball, double maxXInPlayMode,
                                       bool /*inBallPossession*/, double maxYFraction,
                                       FormationT formation) const
{
    const FormationTypeInfo& info = formations[slotOf(formation)];
    if (player == -1)
        player = playerInFormation;
    const PlayerTypeInfo& role = info.getPlayerTypeInfoOfPlayer(player);
    const Point home = info.getPosHome(player);

    // For a home of (-10, 5), a ball at (20, -10) and attractions of 0.5 in x and 0.25 in y, this
    // gives y = 2.5 and x = 0.
    double y = home.y + ball.y * role.getAttrY();
    double x = home.x + ball.x * role.getAttrX();
    const double maxY = maxYFraction * HALF_FIELD_WIDTH;
    // Limits the size of y and keeps its sign: a fraction of 0.8 allows 27.2 metres, so -30
    // becomes -27.2.
    if (std::fabs(y) > maxY)
        y = y > 0.0 ? maxY : (y < 0.0 ? -maxY : 0.0);
    // The order of the x limits decides which one wins. With the ball at -40, x = -30 is first
    // drawn back to -40, but a role minimum of -35 then puts the player ahead of the ball again.
    // The play-mode limit comes last and overrides even that minimum.
    if (role.getBehindBall() && x > ball.x)
        x = ball.x;
    if (x > role.getMaxX())
        x = role.getMaxX();
    else if (x < role.getMinX())
        x = role.getMinX();
    if (x > maxXInPlayMode)
        x = maxXInPlayMode;
    return Point(static_cast<float>(x), static_cast<float>(y));
}

const FormationTypeInfo& Formations::getFormationTypeInfo(FormationT formation) const
{
    // The reference points into this object, so a later load shows through it.
    return formations[slotOf(formation)];
}

void Formations::show(std::ostream& os) const
{
    for (const FormationTypeInfo& info : formations)
        info.show(os);
    os << "Current formation: " << static_cast<int>(curFormation) << '\n';
    os << "Player nr in formation: " << playerInFormation;
}
