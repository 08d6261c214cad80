#ifndef TESTS_SUPPORT_CONFIGFOLDER_H
#define TESTS_SUPPORT_CONFIGFOLDER_H

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/TextFiles.h"

// A temporary working folder holding one configuration file in Configs/ (the player's or
// the coach's); the test runs inside it and the folder is removed afterwards.
class ConfigFolder
{
public:
    // One key of the configuration file.
    struct Setting
    {
        std::string group;
        std::string key;
        std::string value;
    };

    // Makes "/tmp/<prefix>-XXXXXX" with Configs/<fileName> holding `settings`, then enters it.
    ConfigFolder(const std::string& prefix, std::string fileName, const std::vector<Setting>& settings)
        : configName(std::move(fileName))
    {
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        const char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        folder = made ? made : "/tmp";
        std::filesystem::create_directories(folder + "/Configs");
        writeSettings(settings);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }
    ~ConfigFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
        std::filesystem::remove_all(folder, ignored);
    }
    ConfigFolder(const ConfigFolder&) = delete;
    ConfigFolder& operator=(const ConfigFolder&) = delete;

    const std::string& path() const { return folder; }

    // Writes the configuration file again: a comment line, then "[group]" and "key = value"
    // for each setting.
    void writeSettings(const std::vector<Setting>& settings) const
    {
        std::string text = "# written by a test\n";
        for (const Setting& setting : settings)
            text += "[" + setting.group + "]\n" + setting.key + " = " + setting.value + "\n";
        textfiles::writeText(folder + "/Configs/" + configName, text);
    }

private:
    std::string configName;
    std::string folder;
    std::filesystem::path previous;
};

#endif
