/*
 * Checks that settings are found by configuration name, group and key, that files merge into
 * settings already present, and that a missing name or file ends the process. The tests work on
 * the global `config`, whose registry is shared by the whole process, so they register names of
 * their own. A typical test adds a configuration, fills it by calls or from a temporary file, then
 * reads values back as text, int or bool.
 */
#include "foundation/Config.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

// Creates a file under /tmp, writes content to it and returns its path. mkstemp replaces the six X
// in pattern with a unique name; the caller removes the file.
std::string writeTempFile(const std::string& content)
{
    char pattern[] = "/tmp/config-registry-XXXXXX";
    const int fd = mkstemp(pattern);
    EXPECT_GE(fd, 0);
    if (fd >= 0)
        close(fd);
    // The temporary stream is flushed and closed at the end of this statement, before a caller can
    // read the file.
    std::ofstream(pattern) << content;
    return pattern;
}

TEST(ConfigTest, DefaultsThenFileOverrideKeyByKey)
{
    config.add("TestDefaultsThenFile");
    ConfigFile& agent = config["TestDefaultsThenFile"];
    agent.addGroup("Server");
    agent["Server"].add("HostName", "localhost");
    agent["Server"].add("PlayerPort", "6000");

    // The file leaves out HostName, which must keep its default, and names AgentLog, a group not
    // created by addGroup.
    const std::string path = writeTempFile("[Server]\nPlayerPort = 6100\n[AgentLog]\nMainLogToFile = true\n");
    agent.setByFile(path);
    std::remove(path.c_str());

    const Config& readOnly = config;
    EXPECT_EQ(readOnly["TestDefaultsThenFile"]["Server"]["HostName"].asString(), "localhost");
    EXPECT_EQ(readOnly["TestDefaultsThenFile"]["Server"]["PlayerPort"].asInt(), 6100);
    EXPECT_TRUE(readOnly["TestDefaultsThenFile"]["AgentLog"]["MainLogToFile"].asBool());
}

TEST(ConfigTest, AddKeepsAnExistingConfigurationAndReadsFilesIntoIt)
{
    config.add("TestAddKeeps");
    config["TestAddKeeps"].addGroup("G");
    config["TestAddKeeps"]["G"].add("k", "1");
    config.add("TestAddKeeps");
    EXPECT_EQ(config["TestAddKeeps"]["G"]["k"].asInt(), 1);

    const std::string path = writeTempFile("[G]\nj = 2\n");
    config.add("TestAddKeeps", path);
    config.add("TestAddFromFile", path);
    std::remove(path.c_str());

    EXPECT_EQ(config["TestAddKeeps"]["G"]["k"].asInt(), 1);
    EXPECT_EQ(config["TestAddKeeps"]["G"]["j"].asInt(), 2);
    EXPECT_EQ(config["TestAddFromFile"]["G"]["j"].asInt(), 2);
    EXPECT_EQ(config["TestAddFromFile"].groups.count("G"), 1u);
}

TEST(ConfigTest, HandlesShareOneRegistry)
{
    Config::ConfigFiles* const registry = Config::configFiles;
    {
        Config other;
        other.add("TestSharedRegistry");
        EXPECT_EQ(Config::configFiles, registry);
    }
    // The registry outlives every handle.
    EXPECT_EQ(Config::configFiles, registry);
    EXPECT_EQ(config["TestSharedRegistry"].groups.size(), 0u);
}

TEST(ConfigTest, UnregisteredConfigurationIsFatal)
{
    const Config& readOnly = config;
    // EXPECT_EXIT runs the statement in a child process, so the exit does not end this run. The
    // name must stay unregistered in the whole test program.
    EXPECT_EXIT(config["agent"], ::testing::ExitedWithCode(1),
                "Assertion failed: \\(it != files.end\\(\\)\\), file Config, function operator\\[\\]");
    EXPECT_EXIT(readOnly["NeverAdded"], ::testing::ExitedWithCode(1), "\\(it != files.end\\(\\)\\)");
    EXPECT_EXIT(config.add("TestMissingFile", "/nonexistent/folder/Agent.conf"), ::testing::ExitedWithCode(1),
                "^Cannot open configuration file \"/nonexistent/folder/Agent\\.conf\" "
                "\\(looked in /nonexistent/folder\\)");
}

} // namespace
