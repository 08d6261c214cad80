#ifndef RUNTIME_AGENTSETTINGS_H
#define RUNTIME_AGENTSETTINGS_H

#include <string>

// Reads the settings of the configuration "Agent" that go into the server's init command and
// into file names, and checks them where they are read: a bad value ends the process with a
// configuration error that names the key (exit status 1).
class AgentSettings
{
public:
    AgentSettings() = delete;

    // "TeamName" of group "Public": 1 to 15 letters, digits, "-" or "_".
    static std::string teamName();
    // "Version" of group "Server": digits, optionally "." and digits ("13.1").
    static std::string version();
    // "UniformNum" of group "Public" as a whole number no greater than 11. Values below 1
    // (the default 0 among them) are returned as they are: they mean "not given".
    static int uniformNumber();

    // The port `key` of group "Server" ("PlayerPort", "CoachPort", "TrainerPort"): a whole
    // number from 1 to 65535, as the command line's port options take.
    static int port(const char* key);

    static bool isVersion(const std::string& text);

    // Writes "Configuration error: ..." naming the key, its group, where its value was set
    // (file and line) and the value to standard error and ends the process with exit status 1.
    [[noreturn]] static void configurationError(const char* group, const char* key, const char* expected);
};

#endif
