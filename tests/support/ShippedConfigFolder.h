#ifndef TESTS_SUPPORT_SHIPPEDCONFIGFOLDER_H
#define TESTS_SUPPORT_SHIPPEDCONFIGFOLDER_H

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

// A temporary working folder holding a copy of the shipped Configs/ files a player reads
// (from `configsDir`); the test runs inside it and the folder is removed afterwards.
class ShippedConfigFolder
{
public:
    // Makes "/tmp/<prefix>-XXXXXX" with the copies in Configs/, then enters it.
    ShippedConfigFolder(const std::string& prefix, const std::string& configsDir)
    {
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        const char* made = mkdtemp(pattern.data());
        folder = made ? made : "/tmp";
        std::filesystem::create_directories(folder + "/Configs");
        for (const char* name : {"Agent.conf", "Formation.conf", "BlockPriorityWeights", "DFSensitivityWeights"})
            std::filesystem::copy_file(configsDir + "/" + name, folder + "/Configs/" + name);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }
    ~ShippedConfigFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
        std::filesystem::remove_all(folder, ignored);
    }
    ShippedConfigFolder(const ShippedConfigFolder&) = delete;
    ShippedConfigFolder& operator=(const ShippedConfigFolder&) = delete;

private:
    std::string folder;
    std::filesystem::path previous;
};

#endif
