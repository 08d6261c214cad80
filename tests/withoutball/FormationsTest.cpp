// The formation file reader and the strategic position of the formations.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "withoutball/Formations.h"

namespace
{

// A formation file in the test's temporary folder, removed when the test ends.
class FormationFile
{
public:
    explicit FormationFile(const std::string& content)
    {
        // mkstemp overwrites the six X characters with the name it chose, so this has to be a
        // writable array and not a pointer to a literal.
        char name[] = "/tmp/formationXXXXXX";
        const int fd = mkstemp(name);
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_GE(fd, 0);
        if (fd >= 0)
            close(fd);
        path = name;
        // The temporary stream is closed at the end of the statement, so the content is on disk
        // before a reader opens the file. Binary mode passes the bytes through unchanged.
        std::ofstream(path, std::ios::binary) << content;
    }
    ~FormationFile() { std::remove(path.c_str()); }
    // The pointer is valid only while this object lives, so tests keep the file in a named
    // variable.
    const char* name() const { return path.c_str(); }

private:
    std::string path;
};

// One complete record for slot `slot`: player p at (p, -p), type p % 9; role t with
// attractions t/10 and t/20, behind-ball flags 1 0 2 1 -1 0 0 0 1, bounds -t and t.
std::string record(int slot)
{
    // A record is nine lines: slot, home x, home y, player types, x attraction, y attraction,
    // behind-ball flags, min x, max x. Tests that cut or extend a record by hand rely on this
    // order and count.
    std::ostringstream out;
    out << slot << "\n";
    for (int p = 0; p < 11; ++p)
        out << p << " ";
    out << "\n";
    for (int p = 0; p < 11; ++p)
        out << -p << " ";
    out << "\n";
    // There are nine roles for eleven players, so players 9 and 10 wrap round to types 0 and 1.
    for (int p = 0; p < 11; ++p)
        out << p % 9 << " ";
    out << "\n";
    for (int t = 0; t < 9; ++t)
        out << t / 10.0 << " ";
    out << "\n";
    for (int t = 0; t < 9; ++t)
        out << t / 20.0 << " ";
    // The leading newline ends the y attraction row; the flags include 2 and -1 to show how values
    // other than 0 and 1 are read.
    out << "\n1 0 2 1 -1 0 0 0 1\n";
    for (int t = 0; t < 9; ++t)
        out << -t << " ";
    out << "\n";
    for (int t = 0; t < 9; ++t)
        out << t << " ";
    out << "\n";
    return out.str();
}

// True when the slot looks untouched by any record: homes at (0, 0), type PT_0, attractions and x
// bounds all 1000, no behind-ball flag. One differing value is enough for false, so a partly
// filled slot is noticed too.
bool isDefaultFormation(const FormationTypeInfo& info)
{
    for (int p = 0; p < 11; ++p)
        if (info.getPosHome(p).x != 0.0f || info.getPosHome(p).y != 0.0f
            || info.getPlayerType(p) != PT_0)
            return false;
    for (int t = 0; t < 9; ++t)
    {
        const PlayerTypeInfo& r = info.getPlayerTypeInfo(t);
        if (r.getAttrX() != 1000.0 || r.getAttrY() != 1000.0 || r.getMinX() != 1000.0
            || r.getMaxX() != 1000.0 || r.getBehindBall())
            return false;
    }
    return true;
}

// Reads a formation of the object by its slot number, also slot 0.
const FormationTypeInfo& slot(Formations& formations, int number)
{
    // Selects the slot and then reads the current one. The selection stays in force afterwards, so
    // later calls with FORMATION_CURRENT see `number`.
    formations.setFormation(static_cast<FormationT>(number));
    return formations.getFormationTypeInfo(FORMATION_CURRENT);
}

TEST(FormationsTest, OneRecordFillsItsSlotAndLeavesTheOthersAtTheirDefaults)
{
    // The comment, the empty line and the line of blanks must be skipped without counting as rows;
    // otherwise the slot number and all rows after it would shift.
    const FormationFile file("# a comment\n\n   \t \n" + record(1));
    Formations formations(file.name(), FORMATION_1, 4);
    EXPECT_EQ(formations.getFormation(), FORMATION_1);
    EXPECT_EQ(formations.getPlayerInFormation(), 4);

    const FormationTypeInfo& f1 = formations.getFormationTypeInfo(FORMATION_1);
    for (int p = 0; p < 11; ++p)
    {
        EXPECT_FLOAT_EQ(f1.getPosHome(p).x, static_cast<float>(p)) << "player " << p;
        EXPECT_FLOAT_EQ(f1.getPosHome(p).y, static_cast<float>(-p)) << "player " << p;
        EXPECT_EQ(f1.getPlayerType(p), p % 9) << "player " << p;
    }
    // Only the value 1 sets the flag: the 2 of type 2 and the -1 of type 4 both read as false.
    const bool behind[9] = {true, false, false, true, false, false, false, false, true};
    for (int t = 0; t < 9; ++t)
    {
        const PlayerTypeInfo& r = f1.getPlayerTypeInfo(t);
        EXPECT_DOUBLE_EQ(r.getAttrX(), t / 10.0) << "type " << t;
        EXPECT_DOUBLE_EQ(r.getAttrY(), t / 20.0) << "type " << t;
        EXPECT_EQ(r.getBehindBall(), behind[t]) << "type " << t;
        EXPECT_DOUBLE_EQ(r.getMinX(), -t) << "type " << t;
        EXPECT_DOUBLE_EQ(r.getMaxX(), t) << "type " << t;
    }
    for (int other : {0, 2, 3, 4})
        EXPECT_TRUE(isDefaultFormation(slot(formations, other))) << "slot " << other;
}

TEST(FormationsTest, CommentOnlyInTheFirstColumnAndShortLinesReadAsZero)
{
    // " # 7" is a data line (the formation slot 7 is out of range: the record is read and
    // dropped); then slot 2 with a short x line and a line of text.
    std::string content = " # 7\n" + record(0).substr(2) + "2\n1.5 2.5\nnothing here\n";
    // Six rows of zeros complete the record of slot 2: types, both attractions, flags, min x and
    // max x. The text line before them serves as the y row.
    for (int line = 0; line < 6; ++line)
        content += "0\n";
    const FormationFile file(content);
    Formations formations(file.name(), FORMATION_2, 0);
    // Were " # 7" skipped as a comment, the x row of the next record, which starts with 0, would
    // be taken for a slot line and its rows could land in slot 0.
    EXPECT_TRUE(isDefaultFormation(slot(formations, 0)));
    const FormationTypeInfo& f2 = slot(formations, 2);
    EXPECT_FLOAT_EQ(f2.getPosHome(0).x, 1.5f);
    EXPECT_FLOAT_EQ(f2.getPosHome(1).x, 2.5f);
    EXPECT_FLOAT_EQ(f2.getPosHome(2).x, 0.0f);
    EXPECT_FLOAT_EQ(f2.getPosHome(0).y, 0.0f);
}

TEST(FormationsTest, MalformedFilesNeverBreakTheReader)
{
    struct Case
    {
        const char* name;
        std::string content;
        bool slot1Filled; // the record of slot 1 was read whole
    };
    const std::string longLine(300, '7');
    const std::string hugeLine(1 << 20, '9');
    // The short record stops within the y row, after player 4. Out-of-range slots 9 and -1 must
    // still be consumed as nine lines each, or the record of slot 1 behind them would be misread.
    // The binary bytes carry an explicit length because a plain literal would end at its NUL.
    const std::vector<Case> cases = {
        {"empty file", "", false},
        {"record cut short", record(1).substr(0, 40), false},
        {"line over 255 characters ends the reading", record(1) + longLine + "\n" + record(2),
         true},
        {"a megabyte without newline", hugeLine, false},
        {"binary bytes", std::string("\x01\xff\x80\n\0\n-\n.\ne\n", 11), false},
        {"type out of range and numbers out of range",
         "1\n1e999 -1e999 nan1 -\n0\n99 -4 2147483648\n", false},
        {"slot out of range", record(9) + record(-1) + record(1), true},
        {"no final newline", record(1).substr(0, record(1).size() - 1), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const FormationFile file(c.content);
        Formations formations(file.name(), FORMATION_1, 0);
        const FormationTypeInfo& f1 = formations.getFormationTypeInfo(FORMATION_1);
        if (c.slot1Filled)
        {
            // The last value of the y row; the default would be 0, so -10 shows that the record
            // arrived.
            EXPECT_FLOAT_EQ(f1.getPosHome(10).y, -10.0f);
        }
        for (int p = 0; p < 11; ++p)
        {
            // The type selects a role record, so it has to stay in range whatever the file held,
            // 99 and -4 included.
            EXPECT_GE(f1.getPlayerType(p), PT_0);
            EXPECT_LT(f1.getPlayerType(p), PLAYER_TYPE_COUNT);
        }
        // A strategic position can be asked for any player of any formation.
        for (int p = -1; p <= 11; ++p)
            formations.getStrategicPosition(p, Point(10.0f, 10.0f), 30.0, true, 0.8);
    }
    // The line over 255 characters stops the reading: slot 2 stays at its defaults.
    const FormationFile file(record(1) + longLine + "\n" + record(2));
    Formations formations(file.name(), FORMATION_1, 0);
    EXPECT_TRUE(isDefaultFormation(slot(formations, 2)));
}

TEST(FormationsTest, MissingFileOrNameKeepsTheDefaultsWithMessages)
{
    // Google Test allows one stderr capture at a time, so each one is fetched before the next
    // begins.
    testing::internal::CaptureStderr();
    Formations missing("/nonexistent/Formation.conf", FORMATION_3, 7);
    const std::string missingErr = testing::internal::GetCapturedStderr();
    EXPECT_NE(missingErr.find("(readValues::readValues) Could not open file "
                              "'/nonexistent/Formation.conf'"),
              std::string::npos)
        << missingErr;
    EXPECT_NE(missingErr.find("(Formations::Formations) Error reading file "
                              "/nonexistent/Formation.conf"),
              std::string::npos)
        << missingErr;
    // The constructor keeps the requested formation and player even though the file could not be
    // read, unlike loadFormations below.
    EXPECT_EQ(missing.getFormation(), FORMATION_3);
    EXPECT_EQ(missing.getPlayerInFormation(), 7);
    EXPECT_TRUE(isDefaultFormation(missing.getFormationTypeInfo(FORMATION_3)));

    testing::internal::CaptureStderr();
    Formations unnamed("", FORMATION_2, 3);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("(Formations::Formations) No Filename given"),
              std::string::npos);
    EXPECT_TRUE(isDefaultFormation(unnamed.getFormationTypeInfo(FORMATION_CURRENT)));

    // loadFormations leaves the current formation and player when reading fails.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(unnamed.loadFormations("/nonexistent/Formation.conf", FORMATION_4, 9));
    // Fetched only to end the capture; the text is not checked.
    testing::internal::GetCapturedStderr();
    EXPECT_NE(unnamed.getFormation(), FORMATION_4);
}

TEST(FormationsTest, StrategicPositionFollowsTheRoleAndItsLimits)
{
    // Player 0 of formation 1 at home (-10, 5); role 0 attractions (0.5, 0.25), band
    // [-20, 10]; role 1 (player 1) the defaults; role 2 (player 2, home (0, 0)) behind
    // the ball, min x above max x (30 and 20).
    const std::string content =
        "1\n-10 0 0 0 0 0 0 0 0 0 0\n5 0 0 0 0 0 0 0 0 0 0\n0 1 2 0 0 0 0 0 0 0 0\n"
        "0.5 1000 1 0 0 0 0 0 0\n0.25 1000 1 0 0 0 0 0 0\n0 0 1 0 0 0 0 0 0\n"
        "-20 1000 30 0 0 0 0 0 0\n10 1000 20 0 0 0 0 0 0\n";
    const FormationFile file(content);
    Formations formations(file.name(), FORMATION_1, 0);
    struct Case
    {
        const char* name;
        int player;
        Point ball;
        // Applied after the role's own band, so it can push x below the band's minimum.
        double maxX;
        double maxYFraction;
        Point expected;
    };
    // The position is home plus ball times attraction: x -10 + 4 * 0.5 = -8, y 5 + 8 * 0.25 = 7.
    // Then x is held to the band (ball x 50 gives 15, cut to 10), then to the play-mode limit
    // (ball x 10 gives -5, cut to -15). y is held to the given fraction of the half width 34, so
    // 0.8 allows 27.2. With min 30 above max 20, x 25 exceeds the maximum and ends at 20, while x
    // 5 does not and is raised to 30.
    const Case cases[] = {
        {"attraction", 0, Point(4.0f, 8.0f), 50.0, 0.8, Point(-8.0f, 7.0f)},
        {"band's upper bound", 0, Point(50.0f, 0.0f), 50.0, 0.8, Point(10.0f, 5.0f)},
        {"band's lower bound", 0, Point(-40.0f, 0.0f), 50.0, 0.8, Point(-20.0f, 5.0f)},
        {"play-mode limit", 0, Point(10.0f, 0.0f), -15.0, 0.8, Point(-15.0f, 5.0f)},
        {"player in formation (-1)", -1, Point(4.0f, 8.0f), 50.0, 0.8, Point(-8.0f, 7.0f)},
        {"defaults: x 1000 cut to the play-mode limit", 1, Point(1.0f, 0.0f), 30.0, 0.8,
         Point(30.0f, 0.0f)},
        // x 0 lies below the default min x 1000, which the play-mode limit then cuts.
        {"defaults: y cut to 0.8 of the half width", 1, Point(0.0f, 1.0f), 30.0, 0.8,
         Point(30.0f, 27.2f)},
        {"defaults: negative y cut with its sign", 1, Point(0.0f, -1.0f), 30.0, 0.5,
         Point(30.0f, -17.0f)},
        {"behind the ball, then the upper bound first", 2, Point(25.0f, 0.0f), 50.0, 0.8,
         Point(20.0f, 0.0f)},
        {"below min x ends at min x", 2, Point(5.0f, 0.0f), 50.0, 0.8, Point(30.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        const Point p = formations.getStrategicPosition(c.player, c.ball, c.maxX, true,
                                                        c.maxYFraction, FORMATION_CURRENT);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4) << c.name;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4) << c.name;
    }
    EXPECT_EQ(formations.getPlayerType(-1, FORMATION_CURRENT), PT_0);
    // Index -1 and OBJECT_SELF both resolve to the stored player, so changing it changes the role
    // they give.
    formations.setPlayerInFormation(2);
    EXPECT_EQ(formations.getPlayerType(-1, FORMATION_CURRENT), PT_2);
    EXPECT_EQ(formations.getPlayerType(OBJECT_SELF), PT_2);
}

TEST(FormationsTest, ObjectIdsMapToIndices)
{
    struct Case
    {
        int id;
        int index;
    };
    // Ids 73 to 83 and 61 to 71 map to 0 to 10 by subtracting the first id; 72 and 84 just outside
    // give -1. Ids 8 and 60 are both lowered by 6. Zero, negative and too large ids give -1 as
    // well.
    const Case cases[] = {{73, 0}, {83, 10}, {61, 0}, {71, 10}, {72, -1}, {84, -1}, {1, 0},
                          {2, 1},  {3, -1}, {4, 0},  {7, 3},   {8, 2},   {60, 54}, {0, -1},
                          {-5, -1}, {89, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(Formations::getPlayerIndex(static_cast<ObjectT>(c.id)), c.index) << "id " << c.id;
    Formations formations;
    formations.setPlayerInFormation(6);
    EXPECT_EQ(formations.getPlayerInFormation(OBJECT_SELF), 6);
    EXPECT_EQ(formations.getPlayerInFormation(static_cast<ObjectT>(75)), 2);
    // Ids that are no player read role 0 rather than some player's role.
    EXPECT_EQ(formations.getPlayerType(static_cast<ObjectT>(20)), PT_0);
}

TEST(FormationsTest, ShowWritesTheRowsInFileOrder)
{
    Formations formations;
    std::ostringstream out;
    formations.show(out);
    const std::string text = out.str();
    EXPECT_NE(text.find("0.00 0.00 "), std::string::npos);
    EXPECT_NE(text.find("    0     0 "), std::string::npos);
    EXPECT_NE(text.find("1000.00 "), std::string::npos);
    EXPECT_NE(text.find("Current formation: 0\nPlayer nr in formation: 0"), std::string::npos);
    std::ostringstream record;
    // The printed order is type, x attraction, y attraction, min x, max x and the flag as 0 or 1,
    // matching the constructor's argument order.
    PlayerTypeInfo(PT_3, 0.5, 0.25, -10, 10, true).show(record);
    EXPECT_EQ(record.str(), "(3, 0.5, 0.25, -10, 10, 1)\n");
}

TEST(FormationsTest, ShippedFileLoadsWithoutMessages)
{
    testing::internal::CaptureStderr();
    Formations formations(CONFIGS_DIR "/Formation.conf", FORMATION_1, 0);
    // Silence matters here because the reader reports a failed load on stderr and carries on with
    // the defaults.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (int number : {0, 1})
    {
        const FormationTypeInfo& f = formations.getFormationTypeInfo(static_cast<FormationT>(number));
        formations.setFormation(static_cast<FormationT>(number));
        EXPECT_FALSE(isDefaultFormation(f)) << "formation " << number;
        // The goalkeeper in its goal, the field players on the field, every role used
        // with bounds inside the field.
        EXPECT_NEAR(f.getPosHome(0).x, -50.0f, 1e-4);
        for (int p = 0; p < 11; ++p)
        {
            const Point home = f.getPosHome(p);
            EXPECT_TRUE(std::fabs(home.x) <= 52.5f && std::fabs(home.y) <= 34.0f)
                << "formation " << number << " player " << p;
            const PlayerTypeInfo& r = f.getPlayerTypeInfoOfPlayer(p);
            // Crossed bounds would make the position jump, as with 30 and 20 in the strategic
            // position test.
            EXPECT_LE(r.getMinX(), r.getMaxX()) << "formation " << number << " player " << p;
            // This also rules out a role left at its default of 1000.
            EXPECT_LE(std::fabs(r.getMaxX()), 52.5) << "formation " << number << " player " << p;
        }
    }
    // Formation 1 follows the built-in home points: the backs at x -33, y -15 .. 15.
    const FormationTypeInfo& f1 = formations.getFormationTypeInfo(FORMATION_1);
    EXPECT_FLOAT_EQ(f1.getPosHome(1).x, -33.0f);
    EXPECT_FLOAT_EQ(f1.getPosHome(1).y, -15.0f);
    EXPECT_FLOAT_EQ(f1.getPosHome(4).y, 15.0f);
}

} // namespace
