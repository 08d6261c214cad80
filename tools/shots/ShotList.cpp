/*
 * Reads a shot list from text and refuses it whole on the first fault. The reader collects one
 * line at a time, strips the comment, splits the rest into words and turns exactly four of them
 * into a shot, which must then pass the field and speed bounds. Shots gather in a local list that
 * reaches the caller only when the entire input was good, so a failed read leaves the caller's
 * list untouched.
 */
#include "tools/shots/ShotList.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <string_view>

namespace
{

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// The next blank-separated word of `text`, which it then leaves; empty at the end.
std::string_view takeWord(std::string_view& text)
{
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    std::size_t end = start;
    while (end < text.size() && !isBlank(text[end]))
        ++end;
    const std::string_view word = text.substr(start, end - start);
    text.remove_prefix(end);
    return word;
}

// A finite decimal number that is the whole word (locale-proof).
bool toNumber(std::string_view word, double& value)
{
    const char* end = word.data() + word.size();
    const std::from_chars_result result = std::from_chars(word.data(), end, value, std::chars_format::general);
    // All three tests are needed: "1.5x" parses but stops before the x, and "inf" parses to the
    // end but is not finite.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

} // namespace

double Shot::distance() const
{
    // Adding 52.5 measures x from the goal line: a shot from (-36.5, 12) gives hypot(16, 12) = 20
    // m.
    return std::hypot(x + ShotList::FIELD_HALF_LENGTH, y);
}

bool ShotList::read(std::istream& in, const std::string& name, std::vector<Shot>& shots, std::string& error)
{
    std::vector<Shot> result;
    std::string text;
    int lineNumber = 0;
    const auto bad = [&](const std::string& what) {
        error = name + ":" + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    for (;;)
    {
        // A line is read to its end in pieces, so that a huge one is never held whole.
        text.clear();
        bool tooLong = false;
        bool any = false;
        char c = 0;
        while (in.get(c))
        {
            // Tells an empty line, which still counts in the numbering, from the end of the input.
            // A last line without a newline is read as well.
            any = true;
            if (c == '\n')
                break;
            // Exactly 1000 characters still pass. The limit counts the comment too, as that is cut
            // off only later.
            if (text.size() < MAX_LINE)
                text.push_back(c);
            else
                tooLong = true;
        }
        if (!any)
            break;
        ++lineNumber;
        if (tooLong)
            return bad("line longer than " + std::to_string(MAX_LINE) + " characters");

        std::string_view line = text;
        const std::size_t comment = line.find('#');
        if (comment != std::string_view::npos)
            line = line.substr(0, comment);
        std::string_view rest = line;
        const std::string_view first = takeWord(rest);
        if (first.empty())
            continue;

        double values[4] = {};
        static const char* const names[4] = {"x", "y", "vx", "vy"};
        // Starts again from the whole line, because the test for a blank line already took the
        // first word.
        rest = line;
        for (int i = 0; i < 4; ++i)
        {
            const std::string_view word = takeWord(rest);
            if (word.empty())
                return bad("expected 4 numbers \"X Y VX VY\", found " + std::to_string(i));
            if (!toNumber(word, values[i]))
                return bad(std::string(names[i]) + " is not a number: '" + std::string(word) + "'");
        }
        if (!takeWord(rest).empty())
            return bad("expected 4 numbers \"X Y VX VY\", found more");
        Shot shot{lineNumber, values[0], values[1], values[2], values[3]};
        if (std::fabs(shot.x) > FIELD_HALF_LENGTH || std::fabs(shot.y) > FIELD_HALF_WIDTH)
            return bad("start point outside the field");
        const double speed = std::hypot(shot.vx, shot.vy);
        // The small slack lets a shot at exactly top speed, such as (1.8, 2.4), survive rounding
        // in hypot.
        if (speed > MAX_SPEED + 1e-9)
            return bad("speed " + std::to_string(speed) + " above the ball's top speed 3.0");
        if (speed <= 0.0)
            return bad("no velocity");
        result.push_back(shot);
    }
    if (result.empty())
    {
        error = name + ": no shot in the file";
        return false;
    }
    shots = std::move(result);
    return true;
}

bool ShotList::readFile(const std::string& path, std::vector<Shot>& shots, std::string& error)
{
    std::ifstream in(path);
    if (!in)
    {
        error = path + ": cannot open the file";
        return false;
    }
    return read(in, path, shots, error);
}
