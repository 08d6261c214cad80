#ifndef FOUNDATION_CONFIGFILE_H
#define FOUNDATION_CONFIGFILE_H

#include <map>
#include <string>

#include "foundation/ConfigGroup.h"

// One named configuration: its groups, filled by defaults, a file and the command line.
class ConfigFile
{
public:
    ConfigFile() = default;
    // Empty configuration, then `readFile(path)`.
    explicit ConfigFile(const std::string& path);
    virtual ~ConfigFile() = default;

    // Reads an INI-like file of "[Group]" headers and "key = value" lines into this
    // configuration; a key already present takes the file's value. A file that cannot be
    // opened or a malformed line is fatal.
    virtual void readFile(const std::string& path);

    void setByFile(const std::string& path) { readFile(path); }

    // `path`, when it can be opened for reading; otherwise the process ends as for a
    // configuration file that cannot be opened, with a message naming it and its folder.
    static std::string requireReadable(const std::string& path);

    // Adds an empty group; an existing group stays as it is.
    void addGroup(const std::string& name);

    // The group `name`; a missing group is fatal.
    ConfigGroup& operator[](const std::string& name);
    const ConfigGroup& operator[](const std::string& name) const;

    // Applies the command-line options to the groups "Public" and "Server"; false (after
    // the usage text, or an error naming the option and the usage text) after "--help" or
    // when an argument is not accepted.
    bool setByArguments(int argc, char** argv);
    // Writes the usage text to standard output.
    void argumentsError(const std::string& programName);

    std::map<std::string, ConfigGroup> groups;
};

#endif
