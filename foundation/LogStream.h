#ifndef FOUNDATION_LOGSTREAM_H
#define FOUNDATION_LOGSTREAM_H

#include <iomanip>
#include <memory>
#include <ostream>
#include <string>

#include "foundation/Timer.h"

// A named log's sink: writes lines prefixed with the milliseconds of the cycle.
class LogStream
{
public:
    // `out` (not owned) may be null for a stream that writes nothing; `timer` (not owned)
    // may be null, which reads as 0 ms and cycle 0.
    LogStream(std::ostream* out, const Timer* timer);
    virtual ~LogStream() = default;

    LogStream(const LogStream&) = delete;
    LogStream& operator=(const LogStream&) = delete;

    // Writes one value with the stream's own formatting, after the line prefix
    // "  <ms, 4 digits>. " when a line begins.
    template <typename T>
    LogStream& operator<<(const T& value)
    {
        if (out == nullptr)
            return *this;
        if (lineStart)
        {
            lineStart = false;
            writePrefix();
        }
        *out << value;
        return *this;
    }

    // Applies a stream manipulator; std::endl ends the log line.
    LogStream& operator<<(std::ostream& (*manipulator)(std::ostream&));
    // Applies a format manipulator.
    LogStream& operator<<(std::ios_base& (*manipulator)(std::ios_base&));

    // Writes an empty line and "[<cycle, 4 digits>]" on its own line.
    void newCycle();

    bool isOutValid() const { return out != nullptr; }

protected:
    std::ostream* out;
    const Timer* timer;
    bool lineStart = true;

private:
    void writePrefix();
};

// Log stream that accepts everything and writes nothing.
class LogNull : public LogStream
{
public:
    LogNull();
};

// Log stream onto standard output.
class LogStdOut : public LogStream
{
public:
    explicit LogStdOut(const Timer* timer);
};

// Log stream onto standard error.
class LogStdErr : public LogStream
{
public:
    explicit LogStdErr(const Timer* timer);
};

#endif
