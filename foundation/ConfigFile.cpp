#include "foundation/ConfigFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <system_error>

#include "foundation/Assert.h"
#include "foundation/CommandLine.h"

namespace
{

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The folder a configuration file was looked for in, as an absolute path where it can be
// made one.
std::string folderOf(const std::string& path)
{
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    if (failed)
        return std::filesystem::path(path).parent_path().string();
    return absolute.lexically_normal().parent_path().string();
}

// A configuration file that cannot be used ends the process with a message naming it.
[[noreturn]] void fileError(const std::string& path, int lineNumber, const std::string& what)
{
    std::cerr << "Configuration file \"" << path << "\", line " << lineNumber << ": " << what << std::endl;
    std::exit(1);
}

// A file the process needs cannot be opened: it ends, naming the file and its folder.
[[noreturn]] void cannotOpen(const std::string& path)
{
    std::cerr << "Cannot open configuration file \"" << path << "\" (looked in " << folderOf(path) << ")." << std::endl;
    std::exit(1);
}

} // namespace

std::string ConfigFile::requireReadable(const std::string& path)
{
    if (!std::ifstream(path))
        cannotOpen(path);
    return path;
}

ConfigFile::ConfigFile(const std::string& path)
{
    readFile(path);
}

void ConfigFile::readFile(const std::string& path)
{
    using std::string;
    std::ifstream fin(path);
    if (!fin)
        cannotOpen(path);

    // Key lines before the first header belong to the group with the empty name.
    addGroup("");
    ConfigGroup* current = &groups.find("")->second;
    string currentName;

    string line;
    int lineNumber = 0;
    while (std::getline(fin, line))
    {
        ++lineNumber;
        const std::size_t cpos = line.find('#');
        const std::size_t limit = cpos == string::npos ? line.size() : cpos;

        std::size_t vs = 0;
        while (vs < line.size() && isBlank(line[vs]))
            ++vs;
        if (vs == line.size())
            continue;

        // Content end: last non-blank before the comment. A line that opens with "#" ends
        // on it; a line with only blanks before its "#" has no end and reads as a key line.
        std::size_t ve = string::npos;
        if (cpos == 0)
            ve = 0;
        else
            for (std::size_t i = limit; i > 0; --i)
                if (!isBlank(line[i - 1]))
                {
                    ve = i - 1;
                    break;
                }
        if (vs >= ve)
            continue;

        if (line[vs] == '[')
        {
            if (line[ve] != ']')
                fileError(path, lineNumber, "a group header \"[\" without its closing \"]\"");
            const string name = line.substr(vs + 1, ve - vs - 1);
            addGroup(name);
            current = &groups.find(name)->second;
            currentName = name;
            continue;
        }

        const std::size_t qpos = line.find('=');
        if (qpos == string::npos || qpos >= cpos)
            fileError(path, lineNumber, "expected \"[group]\" or \"key = value\"");
        std::size_t keyEnd = qpos;
        while (keyEnd > vs && isBlank(line[keyEnd - 1]))
            --keyEnd;
        const string key = line.substr(vs, keyEnd - vs);
        if (key.empty())
            fileError(path, lineNumber, "a value without a key before its \"=\"");

        // Nothing but blanks or a comment behind the "=" stores the empty value.
        std::size_t valueStart = qpos + 1;
        while (valueStart <= ve && isBlank(line[valueStart]))
            ++valueStart;
        const string text = valueStart <= ve ? line.substr(valueStart, ve - valueStart + 1) : string();
        current->add(key, text, std::make_shared<const ConfigOrigin>(ConfigOrigin{path, lineNumber, currentName, key}));
    }
}

void ConfigFile::addGroup(const std::string& name)
{
    groups.try_emplace(name);
}

ConfigGroup& ConfigFile::operator[](const std::string& name)
{
    const auto it = groups.find(name);
    ASSERT_SOURCE(it != groups.end(), "Config");
    return it->second;
}

const ConfigGroup& ConfigFile::operator[](const std::string& name) const
{
    const auto it = groups.find(name);
    ASSERT_SOURCE(it != groups.end(), "Config");
    return it->second;
}

bool ConfigFile::setByArguments(int argc, char** argv)
{
    return CommandLine::apply(*this, argc, argv);
}

void ConfigFile::argumentsError(const std::string& programName)
{
    CommandLine::printUsage(std::cout, programName);
}
