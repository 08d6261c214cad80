/*
 * Checks how ConfigFile reads group headers and key lines, and where it stops the process on an
 * error. Tests write text to a file in a temporary folder, load it with readFile() and look values
 * up by group and key. Keys before the first header, or after an empty "[]", belong to the group
 * with the empty name. A missing file or malformed line is fatal during reading; an unknown name
 * is fatal at lookup, and an unsuitable value only when it is converted.
 */
#include "foundation/ConfigFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

// Writes configuration texts to files in a temporary folder of its own.
class ConfigFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp() replaces the X characters in place, so this must be a writable array, copied
        // to folder only afterwards.
        char pattern[] = "/tmp/config-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }

    // rmdir() removes only an empty folder, so the files go first. A file made without write()
    // would leave the folder behind.
    void TearDown() override
    {
        for (const std::string& path : written)
            std::remove(path.c_str());
        rmdir(folder.c_str());
    }

    std::string write(const std::string& content)
    {
        // The number of files so far makes each name new: file0.conf, then file1.conf.
        const std::string path = folder + "/file" + std::to_string(written.size()) + ".conf";
        // The stream is a temporary, closed at the end of this statement, so the text is complete
        // on disk before anyone reads it. Binary mode keeps carriage returns and NUL bytes as
        // given.
        std::ofstream(path, std::ios::binary) << content;
        written.push_back(path);
        return path;
    }

    std::string folder;
    std::vector<std::string> written;
};

TEST_F(ConfigFileTest, KeyLinesStoreTrimmedKeyAndValueText)
{
    struct Row
    {
        const char* line;
        const char* key;
        const char* text;
    };
    // The first "=" splits the line, so "x = a = b" has the value "a = b". A "#" cuts off the rest
    // even without a blank before it. Blanks and tabs are trimmed from both ends, but a carriage
    // return is not.
    const Row rows[] = {
        {"a = 1", "a", "1"},
        {"  key  =  some value here  # note", "key", "some value here"},
        {"x = a = b", "x", "a = b"},
        {"\tk\t=\tv\t", "k", "v"},
        {"two words = v", "two words", "v"},
        {"n=5\r", "n", "5\r"},
        {"empty =", "empty", ""},
        {"empty = # only a comment", "empty", ""},
        {"k=v#c", "k", "v"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.line);
        ConfigFile file;
        file.readFile(write(std::string(row.line) + "\n"));
        const ConfigGroup& group = file[""];
        // Checked first because looking up a missing key would end the process.
        ASSERT_EQ(group.values.count(row.key), 1u);
        EXPECT_EQ(group[row.key].asString(), row.text);
    }
}

TEST_F(ConfigFileTest, HeadersSelectGroupsAndLaterValuesWin)
{
    ConfigFile file;
    // Values set in code before reading act as defaults: the file replaces HostName and leaves
    // Kept alone. Returning to [Server] later adds to the same group, and the second Port wins.
    file.addGroup("Server");
    file["Server"].add("HostName", "localhost");
    file["Server"].add("Kept", "yes");
    file.readFile(write("top = 0\n"
                        "[Server]\n"
                        "HostName = 10.0.0.1\n"
                        "[ Group ]   # blanks stay in the name\n"
                        "g = 1\n"
                        "[Server]\n"
                        "Port = 6000\n"
                        "Port = 6001\n"
                        "[]\n"
                        "late = 2\n"
                        "last = no line feed"));
    EXPECT_EQ(file[""]["top"].asString(), "0");
    EXPECT_EQ(file[""]["late"].asString(), "2");
    EXPECT_EQ(file[""]["last"].asString(), "no line feed");
    EXPECT_EQ(file["Server"]["HostName"].asString(), "10.0.0.1");
    EXPECT_EQ(file["Server"]["Kept"].asString(), "yes");
    EXPECT_EQ(file["Server"]["Port"].asInt(), 6001);
    EXPECT_EQ(file[" Group "]["g"].asInt(), 1);
    EXPECT_EQ(file.groups.count("Group"), 0u);
    // The three are the empty name, "Server" and " Group " with its blanks.
    EXPECT_EQ(file.groups.size(), 3u);
}

TEST_F(ConfigFileTest, IgnoredLinesAddNothing)
{
    // Lines with at most one visible character are skipped, even "=" or a lone "[", and so are
    // lines that start with "#".
    const char* lines[] = {"", "#", "#text", "\t\t", "   ", "x", "  [  ", "=", "#a = b", "\x01"};
    for (const char* line : lines)
    {
        SCOPED_TRACE(std::string("line '") + line + "'");
        ConfigFile file;
        file.readFile(write(std::string(line) + "\n"));
        // The group with the empty name exists even when nothing was stored.
        ASSERT_EQ(file.groups.size(), 1u);
        EXPECT_TRUE(file[""].values.empty());
    }
}

TEST_F(ConfigFileTest, CarriageReturnStaysInValues)
{
    ConfigFile file;
    file.readFile(write("n = 5\r\nflag = true\r\n"));
    // The number conversion stops at the carriage return, while asBool() needs the exact word, so
    // "true\r" is fatal.
    EXPECT_EQ(file[""]["n"].asInt(), 5);
    EXPECT_EQ(file[""]["flag"].asString(), "true\r");
    EXPECT_EXIT(file[""]["flag"].asBool(), ::testing::ExitedWithCode(1), "file Str, function asBool");
}

// A value read from a file that does not convert stays fatal, and the message names the
// file, the line, the group, the key and the value first.
TEST_F(ConfigFileTest, ValueThatDoesNotConvertIsNamedWithItsFileAndLine)
{
    ConfigFile file;
    const std::string path = write("[Public]\nIsGoalie = maybe\n[Server]\n  PlayerPort = abc # port\nx = \nc = ab\n");
    file.addGroup("Public");
    // Set in code, in a group that the file also fills: the origin belongs to the value, not to
    // the group.
    file["Public"].add("Default", "maybe");
    file.readFile(path);
    const std::string where = "Configuration error: " + path + ", line ";
    // Two lines are expected: first the place and the wanted form, then the assertion of the
    // failed conversion.
    EXPECT_EXIT(file["Public"]["IsGoalie"].asBool(), ::testing::ExitedWithCode(1),
                where + "2: \"IsGoalie\" of group \"Public\" is \"maybe\"; expected true, false, 1 or 0\\.\n"
                        "Assertion failed: .*, file Str, function asBool\\.");
    EXPECT_EXIT(file["Server"]["PlayerPort"].asInt(), ::testing::ExitedWithCode(1),
                where + "4: \"PlayerPort\" of group \"Server\" is \"abc\"; expected a whole number\\.\n"
                        "Assertion failed: \\(end != value.c_str\\(\\)\\), file Str, function asInt\\.");
    EXPECT_EXIT(file["Server"]["x"].asFloat(), ::testing::ExitedWithCode(1),
                where + "5: \"x\" of group \"Server\" is \"\"; expected a number\\.\n");
    EXPECT_EXIT(file["Server"]["c"].asChar(), ::testing::ExitedWithCode(1),
                where + "6: \"c\" of group \"Server\" is \"ab\"; expected one character\\.\n");
    // A value set in code has no file to name: the failed conversion alone.
    EXPECT_EXIT(file["Public"]["Default"].asBool(), ::testing::ExitedWithCode(1),
                "^Assertion failed: .*, file Str, function asBool\\.\n$");
}

TEST_F(ConfigFileTest, MalformedLinesAreFatal)
{
    struct Row
    {
        const char* line;
        const char* message; // regular expression of the fatal message
    };
    const char* const pair = "line 2: expected \"\\[group\\]\" or \"key = value\"";
    const char* const key = "line 2: a value without a key before its \"=\"";
    const char* const header = "line 2: a group header \"\\[\" without its closing \"\\]\"";
    // "[Server]\r" fails because the bracket must be the last character once blanks and comments
    // are gone. An indented "# note" is not skipped as a comment line would be.
    const Row rows[] = {
        {"ab", pair},       {"   # note", pair}, {"key value", pair},    {"key # = value", pair},
        {"= value", key},   {"  = value", key},  {"[Server", header},    {"[Server]\r", header},
        {"[Server] x", header},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string("line '") + row.line + "'");
        const std::string path = write(std::string("ok = 1\n") + row.line + "\n");
        ConfigFile file;
        EXPECT_EXIT(file.readFile(path), ::testing::ExitedWithCode(1),
                    "^Configuration file \"" + path + "\", " + row.message + "\n$");
    }
}

TEST_F(ConfigFileTest, FileThatCannotBeOpenedIsFatal)
{
    ConfigFile file;
    // The message names the file and the folder it was looked for in.
    const std::string message = "^Cannot open configuration file \"" + folder + "/missing.conf\" \\(looked in " + folder
                                + "\\)\\.\n$";
    EXPECT_EXIT(file.readFile(folder + "/missing.conf"), ::testing::ExitedWithCode(1), message);
    // The constructor that takes a path reads at once, so it fails with the same message.
    EXPECT_EXIT(ConfigFile(folder + "/missing.conf"), ::testing::ExitedWithCode(1), message);
}

TEST_F(ConfigFileTest, BinaryContentIsReadWithoutHarm)
{
    ConfigFile file;
    const char content[] = "k = a\0b\n[G\0]\nz=\xff\xfe\n";
    // The explicit length keeps the NUL bytes, where a plain conversion would stop after "k = a".
    // The -1 drops the literal's own terminator.
    file.readFile(write(std::string(content, sizeof content - 1)));
    EXPECT_EQ(file[""]["k"].asString(), std::string("a\0b", 3));
    EXPECT_EQ(file[std::string("G\0", 2)]["z"].asString(), "\xff\xfe");
}

TEST(ConfigGroupTest, MissingGroupOrKeyIsFatal)
{
    ConfigFile file;
    file.addGroup("Public");
    file["Public"].add("TeamName", "Blue");
    // The const reference selects the read-only operator[], whose message differs for a missing
    // key.
    const ConfigFile& readOnly = file;

    // Group names are case-sensitive, so "public" does not find "Public".
    EXPECT_EXIT(file["public"], ::testing::ExitedWithCode(1),
                "\\(it != groups.end\\(\\)\\), file Config, function operator\\[\\]");
    EXPECT_EXIT(readOnly["Server"], ::testing::ExitedWithCode(1), "\\(it != groups.end\\(\\)\\)");
    // The read-only lookup names the missing key first; the modifiable one does not.
    EXPECT_EXIT(readOnly["Public"]["Teamname"], ::testing::ExitedWithCode(1),
                "^TeamnameAssertion failed: \\(it != values.end\\(\\)\\), file Config, function operator\\[\\]");
    EXPECT_EXIT(file["Public"]["Teamname"], ::testing::ExitedWithCode(1),
                "^Assertion failed: \\(it != values.end\\(\\)\\), file Config");
}

TEST(ConfigGroupTest, AddingKeepsExistingGroupsAndReplacesValues)
{
    ConfigFile file;
    file.addGroup("Public");
    file["Public"].add("UniformNum", "3");
    // Adding the group again must not empty it, or the next lookup would be fatal.
    file.addGroup("Public");
    EXPECT_EQ(file["Public"]["UniformNum"].asInt(), 3);

    file["Public"].add("UniformNum", "7 8");
    EXPECT_EQ(file["Public"]["UniformNum"].asString(), "7 8");
    // Counts the items separated by blanks, not the three characters.
    EXPECT_EQ(file["Public"]["UniformNum"].size(), 2);
}

} // namespace
