#ifndef TESTS_SUPPORT_TEXTFILES_H
#define TESTS_SUPPORT_TEXTFILES_H

// Whole-file reading and writing for tests that look at what a program wrote.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace textfiles
{

// The file's bytes; empty when it cannot be read.
inline std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the file's contents with `text`.
inline void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace textfiles

#endif
