/*
 * Parses a log line by taking recognised pieces off the front of a string_view, so no characters
 * are copied and the view holds what is still unread. read builds a local result and assigns it to
 * `out` just before returning true, so a rejected line leaves `out` as it was. nextCommand can
 * then be called repeatedly on a client's text to split it into commands.
 */
#include "tools/common/TextLogLine.h"

namespace
{

// A decimal number of at most nine digits at the front of `text`, which it then leaves.
bool takeNumber(std::string_view& text, int& value)
{
    std::size_t i = 0;
    value = 0;
    // Nine digits, at most 999999999, fit a 32-bit int; a tenth digit makes the number fail below
    // instead of being split in two.
    while (i < text.size() && i < 9 && text[i] >= '0' && text[i] <= '9')
        value = value * 10 + (text[i++] - '0');
    if (i == 0 || (i < text.size() && text[i] >= '0' && text[i] <= '9'))
        return false;
    text.remove_prefix(i);
    return true;
}

bool takePrefix(std::string_view& text, std::string_view prefix)
{
    if (text.substr(0, prefix.size()) != prefix)
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

} // namespace

bool TextLogLine::read(std::string_view line, TextLogLine& out)
{
    TextLogLine result;
    if (!takeNumber(line, result.cycle) || !takePrefix(line, ",") || !takeNumber(line, result.stop)
        || !takePrefix(line, "\t"))
        return false;

    // From here the line must end in the closing parenthesis, and the mode must be one word:
    // "(referee kick_in_l)" gives "kick_in_l".
    if (takePrefix(line, "(referee "))
    {
        if (line.empty() || line.back() != ')')
            return false;
        result.kind = Kind::Referee;
        result.text = line.substr(0, line.size() - 1);
        if (result.text.empty() || result.text.find_first_of(" ()") != std::string_view::npos)
            return false;
        out = result;
        return true;
    }

    if (!takePrefix(line, "Recv "))
        return false;
    const std::size_t colon = line.find(": ");
    if (colon == std::string_view::npos)
        return false;
    const std::string_view client = line.substr(0, colon);
    if (client == "Coach")
    {
        result.kind = Kind::Trainer;
        result.text = line.substr(colon + 2);
        out = result;
        return true;
    }
    // The client is TEAM_UNUM or TEAM_Coach; the team name may hold "_" itself.
    const std::size_t underscore = client.rfind('_');
    if (underscore == std::string_view::npos || underscore == 0)
        return false;
    result.team = client.substr(0, underscore);
    std::string_view who = client.substr(underscore + 1);
    if (who == "Coach")
    {
        result.kind = Kind::Coach;
    }
    else
    {
        result.kind = Kind::Player;
        // The number must use up the whole suffix: "Reds_A_7" is player 7 of "Reds_A", while
        // "Reds_7x" and "Reds_12" are rejected.
        if (!takeNumber(who, result.number) || !who.empty() || result.number < 1 || result.number > 11)
            return false;
    }
    result.text = line.substr(colon + 2);
    out = result;
    return true;
}

bool TextLogLine::nextCommand(std::string_view& rest, std::string_view& command)
{
    const std::size_t open = rest.find('(');
    if (open == std::string_view::npos)
        return false;
    // Depth returns to zero at the parenthesis that closes the first one, so "(a (b))(c)" yields
    // "(a (b))" and leaves "(c)".
    int depth = 0;
    for (std::size_t end = open; end < rest.size(); ++end)
    {
        depth += rest[end] == '(' ? 1 : rest[end] == ')' ? -1 : 0;
        if (depth == 0)
        {
            command = rest.substr(open, end - open + 1);
            rest.remove_prefix(end + 1);
            return true;
        }
    }
    return false;
}
