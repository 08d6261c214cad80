/*
 * Checks how settings are validated on their way out of the global config. A value goes in as
 * text, and the AgentSettings readers either hand it back, as text or as a number, or end the
 * process with status 1 and a message naming key and group. The checks isTeamName and isVersion
 * take their text directly, while the readers need setSetting first, because config is shared by
 * the tests in the process.
 */
#include <gtest/gtest.h>

#include "foundation/CommandLine.h"
#include "foundation/Config.h"
#include "runtime/AgentSettings.h"
#include "runtime/BasicAgent.h"

namespace
{

// Runs the defaults first and adds the key last, so the value under test is the one the reader
// finds.
void setSetting(const char* group, const char* key, const std::string& value)
{
    BasicAgent::setConfigDefaults();
    config["Agent"][group].add(key, value);
}

TEST(AgentSettings, TeamNameIsOneToFifteenLettersDigitsDashOrUnderscore)
{
    struct Case
    {
        const char* text;
        bool valid;
    };
    // The length limit sits between the 15 letters ending in O and the 16 ending in P. A trailing
    // newline, a slash or an accented letter refuses the whole name.
    const Case cases[] = {
        {"Zelvan", true},           {"a", true},
        {"Team-2_b", true},         {"ABCDEFGHIJKLMNO", true},
        {"ABCDEFGHIJKLMNOP", false}, {"", false},
        {"Zel van", false},         {"Zel)van", false},
        {"../etc", false},          {"Zel/van", false},
        {"Zelvan\n", false},        {"Zélvan", false},
        {"\"Zelvan\"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandLine::isTeamName(c.text), c.valid) << "team name \"" << c.text << "\"";
}

TEST(AgentSettings, VersionIsDigitsWithOptionalFraction)
{
    struct Case
    {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"13.1", true}, {"13", true},   {"9.0", true},   {"", false},    {".1", false},
        {"13.", false}, {"13.1.2", false}, {"13.1)", false}, {"1 3", false}, {"-13", false},
        {"13.1 (goalie)", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AgentSettings::isVersion(c.text), c.valid) << "version \"" << c.text << "\"";
}

TEST(AgentSettings, CheckedValuesAreReturnedAsConfigured)
{
    setSetting("Public", "TeamName", "Alpha_1");
    EXPECT_EQ(AgentSettings::teamName(), "Alpha_1");
    setSetting("Server", "Version", "9");
    EXPECT_EQ(AgentSettings::version(), "9");
    struct Case
    {
        const char* text;
        int number;
    };
    // A sign is accepted, so -3 passes and +7 reads as 7. The upper limit is 11, since 12 is
    // refused in the death test below.
    const Case numbers[] = {{"0", 0}, {"1", 1}, {"11", 11}, {"-3", -3}, {"+7", 7}};
    for (const Case& c : numbers)
    {
        setSetting("Public", "UniformNum", c.text);
        EXPECT_EQ(AgentSettings::uniformNumber(), c.number) << "UniformNum \"" << c.text << "\"";
    }
    // Hexadecimal is read too: 0x1770 is 4096 + 1792 + 112 = 6000.
    const Case ports[] = {{"1", 1}, {"6000", 6000}, {"65535", 65535}, {"0x1770", 6000}};
    for (const Case& c : ports)
    {
        setSetting("Server", "PlayerPort", c.text);
        EXPECT_EQ(AgentSettings::port("PlayerPort"), c.number) << "PlayerPort \"" << c.text << "\"";
    }
}

TEST(AgentSettingsDeathTest, BadValueIsAConfigurationErrorNamingTheKey)
{
    struct Case
    {
        const char* group;
        const char* key;
        const char* value;
        // Lambdas without captures convert to this plain function pointer. The string readers are
        // reduced to a size so that the rows share one type.
        int (*read)();
    };
    const Case cases[] = {
        {"Public", "TeamName", "Much_Too_Long_Team", [] { return static_cast<int>(AgentSettings::teamName().size()); }},
        {"Public", "TeamName", "a/b", [] { return static_cast<int>(AgentSettings::teamName().size()); }},
        {"Server", "Version", "13.1) (goalie", [] { return static_cast<int>(AgentSettings::version().size()); }},
        {"Public", "UniformNum", "12", [] { return AgentSettings::uniformNumber(); }},
        {"Public", "UniformNum", "seven", [] { return AgentSettings::uniformNumber(); }},
        {"Public", "UniformNum", "99999999999999999999", [] { return AgentSettings::uniformNumber(); }},
        // Ports as the command line takes them: a whole number from 1 to 65535.
        {"Server", "PlayerPort", "99999", [] { return AgentSettings::port("PlayerPort"); }},
        {"Server", "PlayerPort", "abc", [] { return AgentSettings::port("PlayerPort"); }},
        {"Server", "PlayerPort", "6000abc", [] { return AgentSettings::port("PlayerPort"); }},
        {"Server", "CoachPort", "0", [] { return AgentSettings::port("CoachPort"); }},
        {"Server", "TrainerPort", "-6001", [] { return AgentSettings::port("TrainerPort"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        // The statement runs in a child process, so neither the bad value nor the exit reaches the
        // next row.
        EXPECT_EXIT(
            {
                setSetting(c.group, c.key, c.value);
                c.read();
            },
            testing::ExitedWithCode(1),
            std::string("Configuration error: \"") + c.key + "\" of group \"" + c.group + "\"");
    }
}

} // namespace
