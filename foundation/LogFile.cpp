/*
 * Opens a log file and puts a buffered stream on its descriptor, to which the LogStream base
 * writes. open runs first and returns the buffer and stream as a pair, or an empty pair on
 * failure, which leaves the base with a null stream. Text collects in a fixed array and reaches
 * the file when that is full, on a flush or at destruction.
 */
#include "foundation/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

LogFile::LogFile(const std::string& path, const Timer* timer)
    : LogFile(open(path), path, timer)
{
}

LogFile::LogFile(Output opened, const std::string& path, const Timer* timer)
    : LogStream(opened.stream.get(), timer), output(std::move(opened)), fileName(path)
{
}

LogFile::~LogFile()
{
    if (output.stream)
        output.stream->flush();
}

LogFile::Output LogFile::open(const std::string& path)
{
    Output result;
    // O_NONBLOCK: opening a FIFO without a reader must fail, not wait. O_NOFOLLOW: a symbolic
    // link as the last component is refused.
    const int descriptor =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    // Saved at once, because later calls may change errno.
    int error = errno;
    if (descriptor >= 0)
    {
        struct stat status{};
        // Checking the descriptor rather than the path examines the very file that was opened.
        if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        {
            error = EINVAL;
            ::close(descriptor);
        }
        else
        {
            // Non-blocking mode was needed only for the open.
            fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
            result.buffer = std::make_unique<DescriptorBuffer>(descriptor);
            result.stream = std::make_unique<std::ostream>(result.buffer.get());
            return result;
        }
    }
    std::cerr << "Cannot open log file \"" << path << "\": "
              << (error == EINVAL ? "not a regular file" : std::strerror(error)) << std::endl;
    return result;
}

LogFile::DescriptorBuffer::~DescriptorBuffer()
{
    // The base destructor does not write pending text, so it must go out before the descriptor
    // closes.
    flushSpace();
    ::close(descriptor);
}

LogFile::DescriptorBuffer::int_type LogFile::DescriptorBuffer::overflow(int_type c)
{
    if (!flushSpace())
        return traits_type::eof();
    // An eof argument asks only for a flush, and not_eof reports its success.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize LogFile::DescriptorBuffer::xsputn(const char* text, std::streamsize count)
{
    if (count <= 0)
        return 0;
    const std::size_t size = static_cast<std::size_t>(count);
    const std::size_t room = static_cast<std::size_t>(epptr() - pptr());
    if (size <= room)
    {
        std::memcpy(pptr(), text, size);
        pbump(static_cast<int>(size));
        return count;
    }
    // Older text must go out first to keep the order. With 50 bytes of room, 100 bytes are then
    // buffered, while 5000 skip the buffer and are written directly.
    if (!flushSpace())
        return 0;
    if (size < sizeof space)
    {
        std::memcpy(pptr(), text, size);
        pbump(static_cast<int>(size));
        return count;
    }
    return writeAll(text, size) ? count : 0;
}

int LogFile::DescriptorBuffer::sync()
{
    // A result of -1 makes the stream's flush set its bad bit.
    return flushSpace() ? 0 : -1;
}

bool LogFile::DescriptorBuffer::flushSpace()
{
    const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
    const bool written = writeAll(pbase(), pending);
    // The buffer is emptied even after a failed write, so that text is dropped and not tried
    // again.
    setp(space, space + sizeof space);
    return written;
}

bool LogFile::DescriptorBuffer::writeAll(const char* text, std::size_t count)
{
    while (count > 0)
    {
        const ssize_t written = ::write(descriptor, text, count);
        if (written < 0)
        {
            // A signal handler may interrupt the write: try again.
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take only part: after 1000 of 4096 bytes the loop goes on with the remaining
        // 3096.
        text += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}
