/*
 * Keeps one process-wide registry of named configurations behind lightweight handles. Every Config
 * object forwards to the same static registry, so a configuration added through one handle is
 * visible through all others. A name has to be added before it is looked up.
 */
#include "foundation/Config.h"

#include "foundation/Assert.h"

// Null is a constant initializer, so it is in place before any static object's constructor runs. A
// handle built early in another source file can therefore create the registry without having it
// reset later.
Config::ConfigFiles* Config::configFiles = nullptr;

Config config;

void Config::ConfigFiles::add(const std::string& name)
{
    if (files.find(name) == files.end())
        files.emplace(name, std::make_unique<ConfigFile>());
}

void Config::ConfigFiles::add(const std::string& name, const std::string& path)
{
    // Reading into an existing configuration merges: keys absent from the file keep their values,
    // and references already handed out stay valid.
    const auto it = files.find(name);
    if (it != files.end())
        it->second->readFile(path);
    else
        files.emplace(name, std::make_unique<ConfigFile>(path));
}

ConfigFile& Config::ConfigFiles::operator[](const std::string& name)
{
    const auto it = files.find(name);
    ASSERT_SOURCE(it != files.end(), "Config");
    return *it->second;
}

const ConfigFile& Config::ConfigFiles::operator[](const std::string& name) const
{
    const auto it = files.find(name);
    ASSERT_SOURCE(it != files.end(), "Config");
    return *it->second;
}

Config::Config()
{
    // Deliberately never deleted: configurations are read until the process ends,
    // also from other static objects' destructors.
    if (configFiles == nullptr)
        configFiles = new ConfigFiles;
}

void Config::add(const std::string& name)
{
    ASSERT_SOURCE(configFiles, "Config");
    configFiles->add(name);
}

void Config::add(const std::string& name, const std::string& path)
{
    ASSERT_SOURCE(configFiles, "Config");
    configFiles->add(name, path);
}

ConfigFile& Config::operator[](const std::string& name)
{
    ASSERT_SOURCE(configFiles, "Config");
    return (*configFiles)[name];
}

const ConfigFile& Config::operator[](const std::string& name) const
{
    ASSERT_SOURCE(configFiles, "Config");
    return (*configFiles)[name];
}
