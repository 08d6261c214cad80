/*
 * Takes characters straight from the stream's buffer into one reused string, so a line's stored
 * part stays within the bound. Because this bypasses the stream's own extraction, next sets eofbit
 * and badbit itself, and its outer loop ends on them at a later call.
 */
#include "tools/common/BoundedLineReader.h"

BoundedLineReader::BoundedLineReader(std::istream& in, std::size_t maxLength) : in(in), maxLength(maxLength) {}

bool BoundedLineReader::next(std::string_view& line)
{
    while (in)
    {
        buffer.clear();
        bool tooLong = false;
        bool any = false;
        std::streambuf* source = in.rdbuf();
        for (;;)
        {
            int c = std::char_traits<char>::eof();
            try
            {
                if (source)
                    c = source->sbumpc();
            }
            catch (const std::ios_base::failure&)
            {
                // The file buffer throws on a read error (a folder given for a file): the
                // input ends there, marked bad for the caller to tell.
                in.setstate(std::ios::badbit);
                return false;
            }
            if (c == std::char_traits<char>::eof())
            {
                in.setstate(std::ios::eofbit);
                break;
            }
            // Tells an empty line, which is returned, from the end of input; a last line without a
            // newline also counts.
            any = true;
            if (c == '\n')
                break;
            // The rest of a long line is still consumed, so the next read starts at a line's
            // beginning.
            if (buffer.size() < maxLength)
                buffer.push_back(static_cast<char>(c));
            else
                tooLong = true;
        }
        if (!any)
            return false;
        if (tooLong)
            continue;
        if (!buffer.empty() && buffer.back() == '\r')
            buffer.pop_back();
        line = buffer;
        return true;
    }
    return false;
}
