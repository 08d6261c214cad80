/*
 * Passes log output to a stream it does not own and tracks line starts, so that the first value on
 * each line gets a time prefix. With a null stream the calls do nothing.
 */
#include "foundation/LogStream.h"

#include <iostream>

LogStream::LogStream(std::ostream* out, const Timer* timer) : out(out), timer(timer)
{
    // These settings stay on the stream, so they also affect other users of std::cout or
    // std::cerr.
    if (out != nullptr)
        *out << std::fixed << std::setprecision(2);
}

LogStream& LogStream::operator<<(std::ostream& (*manipulator)(std::ostream&))
{
    if (out == nullptr)
        return *this;
    manipulator(*out);
    // Only std::endl starts a new prefixed line; a newline inside a value does not.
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
    // setw holds for one value, so it is given each time: 7 ms prints as 0007.
    const unsigned int ms = timer ? static_cast<unsigned int>(timer->now()) : 0u;
    *out << "  " << std::setw(4) << std::setfill('0') << ms << ". ";
}

LogNull::LogNull() : LogStream(nullptr, nullptr)
{
}

LogStdOut::LogStdOut(const Timer* timer) : LogStream(&std::cout, timer)
{
}

LogStdErr::LogStdErr(const Timer* timer) : LogStream(&std::cerr, timer)
{
}
