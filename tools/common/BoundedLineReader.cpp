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
            const int c = source ? source->sbumpc() : std::char_traits<char>::eof();
            if (c == std::char_traits<char>::eof())
            {
                in.setstate(std::ios::eofbit);
                break;
            }
            any = true;
            if (c == '\n')
                break;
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
