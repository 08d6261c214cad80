#include "foundation/ConfigFile.h"

#include <fstream>
#include <iostream>

#include "foundation/Assert.h"
#include "foundation/CommandLine.h"

namespace
{

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

ConfigFile::ConfigFile(const std::string& path)
{
    readFile(path);
}

void ConfigFile::readFile(const std::string& path)
{
    using std::string;
    std::ifstream fin(path);
    ASSERT_SOURCE(fin, "Config");

    // Key lines before the first header belong to the group with the empty name.
    addGroup("");
    ConfigGroup* current = &groups.find("")->second;

    string line;
    while (std::getline(fin, line))
    {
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
            ASSERT_SOURCE(line[ve] == ']', "Config");
            const string name = line.substr(vs + 1, ve - vs - 1);
            addGroup(name);
            current = &groups.find(name)->second;
            continue;
        }

        const std::size_t qpos = line.find('=');
        ASSERT_SOURCE(qpos != string::npos && qpos < cpos, "Config");
        std::size_t keyEnd = qpos;
        while (keyEnd > vs && isBlank(line[keyEnd - 1]))
            --keyEnd;
        const string key = line.substr(vs, keyEnd - vs);
        ASSERT_SOURCE(!key.empty(), "Config");

        // Nothing but blanks or a comment behind the "=" stores the empty value.
        std::size_t valueStart = qpos + 1;
        while (valueStart <= ve && isBlank(line[valueStart]))
            ++valueStart;
        const string text = valueStart <= ve ? line.substr(valueStart, ve - valueStart + 1) : string();
        current->add(key, text);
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
