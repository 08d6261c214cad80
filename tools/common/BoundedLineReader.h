#ifndef TOOLS_BOUNDEDLINEREADER_H
#define TOOLS_BOUNDEDLINEREADER_H

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

// Reads a text file line by line for the match report, skipping lines longer than a bound
// so that a damaged file cannot make it hold an unbounded line.
class BoundedLineReader
{
public:
    // Lines longer than `maxLength` characters are skipped whole.
    explicit BoundedLineReader(std::istream& in, std::size_t maxLength = 1 << 20);

    // The next line without its end ("\n", and a "\r" before it); false at the end of the
    // input, and at a read error, which leaves the stream bad. The view holds until the next
    // call.
    bool next(std::string_view& line);

private:
    std::istream& in;
    std::size_t maxLength;
    std::string buffer;
};

#endif
