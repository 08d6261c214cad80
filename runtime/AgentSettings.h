#ifndef RUNTIME_AGENTSETTINGS_H
#define RUNTIME_AGENTSETTINGS_H

#include <cstddef>
#include <string>

// Reads the settings of the configuration "Agent" that go into the server's init command and
// into file names, and checks them where they are read: a bad value ends the process with a
// configuration error that names the key (exit status 1).
class AgentSettings
{
public:
    AgentSettings() = delete;

    // Longest team name the server accepts.
    static constexpr std::size_t MAX_TEAM_NAME_LENGTH = 15;

    // "TeamName" of group "Public": 1 to 15 letters, digits, "-" or "_".
    static std::string teamName();
    // "Version" of group "Server": digits, optionally "." and digits ("13.1").
    static std::string version();
    // "UniformNum" of group "Public" as a whole number no greater than 11. Values below 1
    // (the default 0 among them) are returned as they are: they mean "not given".
    static int uniformNumber();

    static bool isTeamName(const std::string& text);
    static bool isVersion(const std::string& text);

    // Writes "Configuration error: ..." naming the key, its group and the value to standard
    // error and ends the process with exit status 1.
    [[noreturn]] static void configurationError(const char* group, const char* key,
                                                const std::string& value, const char* expected);
};

#endif
