#ifndef FOUNDATION_LOGFILE_H
#define FOUNDATION_LOGFILE_H

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "foundation/LogStream.h"

// A player's or coach's log file: created empty as a regular file, never through a symbolic
// link and never on a FIFO or device, so that a log path cannot be turned against another
// file. A file that cannot be opened is reported on standard error and the stream then
// writes nothing (isOutValid() is false).
class LogFile : public LogStream
{
public:
    LogFile(const std::string& path, const Timer* timer);
    ~LogFile() override;

    const std::string& getFileName() const { return fileName; }

private:
    // Buffered output onto a file descriptor; flushed at every end of line (std::endl).
    class DescriptorBuffer : public std::streambuf
    {
    public:
        explicit DescriptorBuffer(int descriptor) : descriptor(descriptor)
        {
            setp(space, space + sizeof space);
        }
        ~DescriptorBuffer() override;

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;
        int sync() override;

    private:
        bool flushSpace();
        bool writeAll(const char* text, std::size_t count);

        int descriptor;  // owned, closed by the destructor
        char space[4096];
    };

    struct Output
    {
        std::unique_ptr<DescriptorBuffer> buffer;
        std::unique_ptr<std::ostream> stream;
    };

    LogFile(Output output, const std::string& path, const Timer* timer);
    static Output open(const std::string& path);

    Output output;
    std::string fileName;
};

#endif
