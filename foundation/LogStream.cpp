#include "foundation/LogStream.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

LogStream::LogStream(std::ostream* out, const Timer* timer) : out(out), timer(timer)
{
    if (out != nullptr)
        *out << std::fixed << std::setprecision(2);
}

LogStream& LogStream::operator<<(std::ostream& (*manipulator)(std::ostream&))
{
    if (out == nullptr)
        return *this;
    manipulator(*out);
    if (manipulator == static_cast<std::ostream& (*)(std::ostream&)>(std::endl))
        lineStart = true;
    return *this;
}

LogStream& LogStream::operator<<(std::ios_base& (*manipulator)(std::ios_base&))
{
    if (out != nullptr)
        manipulator(*out);
    return *this;
}

void LogStream::newCycle()
{
    if (out == nullptr)
        return;
    const unsigned int cycle = timer ? static_cast<unsigned int>(timer->getCycle()) : 0u;
    *out << std::endl << '[' << std::setw(4) << std::setfill('0') << cycle << ']' << std::endl;
}

void LogStream::writePrefix()
{
    const unsigned int ms = timer ? static_cast<unsigned int>(timer->now()) : 0u;
    *out << "  " << std::setw(4) << std::setfill('0') << ms << ". ";
}

namespace
{

std::unique_ptr<std::ofstream> openLogFile(const std::string& path)
{
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!file->is_open())
    {
        const int error = errno;
        std::cerr << "Cannot open log file \"" << path << "\": " << std::strerror(error) << std::endl;
    }
    return file;
}

} // namespace

LogFile::LogFile(const std::string& path, const Timer* timer) : LogFile(openLogFile(path), path, timer)
{
}

LogFile::LogFile(std::unique_ptr<std::ofstream> opened, const std::string& path, const Timer* timer)
    : LogStream(opened->is_open() ? opened.get() : nullptr, timer), file(std::move(opened)), fileName(path)
{
}

LogFile::~LogFile() = default;

LogNull::LogNull() : LogStream(nullptr, nullptr)
{
}

LogStdOut::LogStdOut(const Timer* timer) : LogStream(&std::cout, timer)
{
}

LogStdErr::LogStdErr(const Timer* timer) : LogStream(&std::cerr, timer)
{
}
