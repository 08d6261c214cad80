#ifndef FOUNDATION_CONFIG_H
#define FOUNDATION_CONFIG_H

#include <map>
#include <memory>
#include <string>

#include "foundation/ConfigFile.h"
#include "foundation/ConfigGroup.h"
#include "foundation/ConfigValue.h"

// Handle on the process's registry of named configurations ("Agent", ...).
class Config
{
public:
    // The registry: configurations by name, owned until the process ends.
    class ConfigFiles
    {
    public:
        virtual ~ConfigFiles() = default;

        // Registers an empty configuration unless `name` is registered already.
        void add(const std::string& name);
        // Reads `path` into configuration `name`, registering it first when absent.
        void add(const std::string& name, const std::string& path);
        // The configuration `name`; a name not registered is fatal.
        ConfigFile& operator[](const std::string& name);
        const ConfigFile& operator[](const std::string& name) const;

        std::map<std::string, std::unique_ptr<ConfigFile>> files;
    };

    // The first handle creates the registry; later ones share it.
    Config();
    // Leaves the registry alone: it lives until the process ends.
    virtual ~Config() = default;

    void add(const std::string& name);
    void add(const std::string& name, const std::string& path);
    ConfigFile& operator[](const std::string& name);
    const ConfigFile& operator[](const std::string& name) const;

    static ConfigFiles* configFiles;
};

// The process's configuration store.
extern Config config;

#endif
